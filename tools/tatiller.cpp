// tatiller: prints the rows of the holiday table `tatil` for db/schema.sql
// and db/upgrade.sql, computed by publicHolidays() for 2000-2050.
//
//   tatiller schema    the INSERT of a new database
//   tatiller upgrade   the INSERT that adds to an older database the rows it
//                      lacks (by computed date and name), so that a date
//                      the office corrected stays as corrected
//
// Paste each output over the block between the "tatil rows" markers of its
// file; tests/tst_sure.cpp checks that a new database holds exactly these.
//
// Exit status: 0 done, 2 bad arguments.

#include "data/deadlines/holidays.h"

#include <QStringList>
#include <QTextStream>

#include <cstring>

int main(int argc, char **argv)
{
    const bool schema = argc == 2 && std::strcmp(argv[1], "schema") == 0;
    const bool upgrade = argc == 2 && std::strcmp(argv[1], "upgrade") == 0;
    if (!schema && !upgrade) {
        QTextStream(stderr) << "usage: tatiller schema|upgrade\n";
        return 2;
    }
    QStringList rows;
    for (int year = 2000; year <= 2050; ++year)
        for (const ruvo::Holiday &h : ruvo::publicHolidays(year))
            rows << QStringLiteral("  ('%1', '%2', %3, '%1')")
                        .arg(h.date.toString(Qt::ISODate),
                             QString(h.name).replace(QLatin1Char('\''), QStringLiteral("''")))
                        .arg(h.halfDay ? 1 : 0);
    QTextStream out(stdout);
    if (schema) {
        out << "INSERT INTO `tatil` (`TARIH`, `ADI`, `YARIM`, `HESAPTARIHI`) VALUES\n" << rows.join(",\n") << ";\n";
    } else {
        out << "INSERT INTO `tatil` (`TARIH`, `ADI`, `YARIM`, `HESAPTARIHI`)\n"
               "WITH `hesap` (`TARIH`, `ADI`, `YARIM`, `HESAPTARIHI`) AS (VALUES\n"
            << rows.join(",\n")
            << ")\nSELECT `TARIH`, `ADI`, `YARIM`, `HESAPTARIHI` FROM `hesap`\n"
               " WHERE NOT EXISTS (SELECT 1 FROM `tatil` `t` WHERE `t`.`HESAPTARIHI` = `hesap`.`HESAPTARIHI`"
               " AND `t`.`ADI` = `hesap`.`ADI`);\n";
    }
    return 0;
}
