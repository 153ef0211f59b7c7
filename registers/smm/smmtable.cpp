#include "registers/smm/smmtable.h"

namespace ruvo::smm {

namespace sql {
const char *const bySmmNo = "select * from  smm\nwhere\nSMMNO=:ABURONO";
const char *const all = "select * from  smm";
const char *const byClient = "select * from  smm ORDER BY MUVVEKIL ";
} // namespace sql

const TableDesc &table()
{
    using C = ColumnDesc;
    static const TableDesc t(QStringLiteral("smm"),
                             {C::text("MAHKEME", 100, QStringLiteral("MAHKEME/ İCRA DAİRESİ")),
                              C::text("EESASNO", 50, QStringLiteral("ESKİ ESAS NO")),
                              C::text("YESASNO", 50, QStringLiteral("YENİ ESAS NO"), true),
                              C::of("KAPANISTARIHI", ColumnKind::Date, QStringLiteral("KAPANIŞ TARİHİ")),
                              C::text("MUVVEKIL", 100, QStringLiteral("MÜVEKKİL")),
                              C::text("KARSITARAF", 100, QStringLiteral("KARŞI TARAF")),
                              C::text("AVUKAT", 100, QStringLiteral("AVUKAT"), true),
                              C::of("TARIH", ColumnKind::Date, QStringLiteral("TARİH")),
                              C::text("SMMNO", 50, QStringLiteral("SMM NO")),
                              C::amount("TUTAR", QStringLiteral("TUTAR"))},
                             {QStringLiteral("SMMNO")});
    return t;
}

const KeyedTable &bySmmNo()
{
    static const KeyedTable k(table(), QStringLiteral("SMMNO"), QStringLiteral("ABURONO"),
                              QString::fromLatin1(sql::bySmmNo));
    return k;
}

} // namespace ruvo::smm
