#pragma once
// Generated case files for the benchmarks: a fresh database on the private
// server (RUVO_TEST_* variables, as the tests) filled with N rows of
// `muvekkil`, every column of the table description filled with plausible
// Turkish text, dates and times (some clients and dates left NULL).
#include "cases/muvekkil.h"
#include "testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

namespace bench {

inline QString words(const char *const *list, int n, const QString &k)
{
    QStringList w;
    for (int i = 0; i < n; ++i)
        w << "'" + QString::fromUtf8(list[i]) + "'";
    return QStringLiteral("elt(1 + (%1) %% %2, %3)").arg(k).arg(n).arg(w.join(',')).replace("%%", "%");
}

// The value expression of one column for row number `seq`.
inline QString expression(const ruvo::ColumnDesc &c, int index)
{
    static const char *const firsts[] = {"AYŞE", "MEHMET", "ŞULE", "İBRAHİM", "ÇAĞLA", "HÜSEYİN", "FATMA",
                                         "OĞUZHAN", "GÜLSÜM", "IRMAK", "ÖMER FARUK", "ZEYNEP", "KEMAL"};
    static const char *const lasts[] = {"KILIÇ", "ÖZTÜRK", "DOĞAN", "GÜNEŞ", "ÜNAL", "DEMİRTAŞ", "ÖZGÜR",
                                        "KOÇ", "ERDOĞAN", "ŞİMŞEK", "YILDIZ", "ÇELİK", "AKSOY", "TUNA"};
    static const char *const cities[] = {"KADIKÖY / İSTANBUL", "ÇANKAYA / ANKARA", "KARŞIYAKA / İZMİR",
                                         "NİLÜFER / BURSA", "SELÇUKLU / KONYA", "ŞİŞLİ / İSTANBUL"};
    static const char *const streets[] = {"BAHARİYE CAD. NO:", "ATATÜRK BLV. NO:", "İSTİKLAL CAD. NO:",
                                          "GÜZELYALI MAH. 2. SOK. NO:", "ŞEHİT MUHTAR MAH. NO:"};
    static const char *const courts[] = {"İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ", "ANKARA 5. İŞ MAHKEMESİ",
                                         "İZMİR 2. SULH HUKUK MAHKEMESİ", "BURSA 1. AĞIR CEZA MAHKEMESİ",
                                         "KONYA 4. İCRA DAİRESİ", "KADIKÖY 2. AİLE MAHKEMESİ"};
    static const char *const types[] = {"HUKUK", "İŞ DAVASI", "KİRA", "CEZA", "İCRA", "TİCARET", "AİLE", "İDARE"};
    static const char *const lawyers[] = {"AV. AHMET YILMAZ", "AV. SELİN AKGÜL", "AV. ŞULE DOĞAN", "AV. İLKER ÇAKIR"};
    const QString k = QStringLiteral("seq * 7 + %1").arg(index);
    const QString n = c.name;
    QString e;
    switch (c.kind) {
    case ruvo::ColumnKind::Date:
        e = QStringLiteral("date '2019-01-01' + interval ((%1) %% 2500) day").arg(k).replace("%%", "%");
        break;
    case ruvo::ColumnKind::Time:
        e = QStringLiteral("sec_to_time(32400 + ((%1) %% 36) * 900)").arg(k).replace("%%", "%");
        break;
    case ruvo::ColumnKind::Memo:
        e = "concat('_', seq, '_dava dilekcesi.pdf/_', seq, '_tapu kaydi.pdf')";
        break;
    default:
        if (n == "BURONO")
            e = "concat(2015 + seq % 11, '-', lpad(seq, 6, '0'))";
        else if (n == "MAHKEME" || n == "ICRAD")
            e = words(courts, 6, k);
        else if (n == "DOSYA")
            e = words(types, 8, "seq");
        else if (n == "AVUKAT")
            e = words(lawyers, 4, "seq div 3");
        else if (n.endsWith("ADRES"))
            e = "concat(" + words(streets, 5, k) + ", 1 + seq % 240)";
        else if (n.endsWith("SEMT"))
            e = words(cities, 6, k);
        else if (n.endsWith("TELEFON"))
            e = "concat('05', 30 + seq % 20, ' ', lpad(seq % 1000, 3, '0'), ' ', lpad(seq % 97, 2, '0'))";
        else if (n.startsWith("MUVEKIL") || n.startsWith("KARSI") || n.startsWith("VEKIL"))
            e = "concat(" + words(firsts, 13, k) + ", ' ', " + words(lasts, 14, "seq div 13 + " + QString::number(index)) + ")";
        else
            e = "concat('" + n.left(3) + "-', seq)";
        e = QStringLiteral("left(%1, %2)").arg(e).arg(c.width);
        break;
    }
    // The second and third parties, and every other date, are often empty.
    if (n.contains("2") || n.contains("3") || c.kind == ruvo::ColumnKind::Date)
        e = QStringLiteral("if(seq %% %1 = 0, null, %2)").arg(2 + index % 3).arg(e).replace("%%", "%");
    return e;
}

// A fresh database `name` on the private server with `rows` case files,
// opened as connection "KORVEL". Exits the program on failure.
inline QSqlDatabase createCaseFiles(const QString &name, int rows)
{
    if (!TestDb::available()) {
        std::fprintf(stderr, "set RUVO_TEST_HOST/PORT/USER/PASSWORD (see scripts/test.sh)\n");
        std::exit(2);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "KORVEL");
    db.setHostName(TestDb::host());
    db.setPort(TestDb::port());
    db.setUserName(TestDb::user());
    db.setPassword(TestDb::password());
    auto fail = [](const QString &what) {
        std::fprintf(stderr, "%s\n", qPrintable(what));
        std::exit(1);
    };
    if (!db.open())
        fail(db.lastError().text());
    QSqlQuery q(db);
    if (!q.exec("drop database if exists `" + name + "`")
        || !q.exec("create database `" + name + "` character set utf8mb4 collate utf8mb4_turkish_ci"))
        fail(q.lastError().text());
    db.close();
    const QString err = TestDb::runFile(name, "db/schema.sql");
    if (!err.isEmpty())
        fail(err);
    db.setDatabaseName(name);
    if (!db.open())
        fail(db.lastError().text());
    QStringList cols, values;
    const ruvo::TableDesc &t = ruvo::muvekkil::table();
    for (int i = 0; i < t.count(); ++i) {
        cols << t.columns()[i].name;
        values << expression(t.columns()[i], i);
    }
    QSqlQuery fillQ(db);
    const QString sql = QStringLiteral("insert into muvekkil (%1) select %2 from seq_1_to_%3")
                            .arg(cols.join(", "), values.join(",\n "))
                            .arg(rows);
    if (!fillQ.exec(sql))
        fail(fillQ.lastError().text() + "\n" + sql);
    return db;
}

} // namespace bench
