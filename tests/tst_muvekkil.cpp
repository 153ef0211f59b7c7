#include "cases/muvekkil.h"
#include "support/testdb.h"

#include <QDate>
#include <QSqlRecord>
#include <QTime>
#include <QtTest>

using namespace ruvo;
namespace mk = ruvo::muvekkil;

class TestMuvekkil : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void splitDosyalar_data();
    void splitDosyalar();
    void joinDosyalar_data();
    void joinDosyalar();
    void cutToWidth_data();
    void cutToWidth();
    void captions_data();
    void captions();

    void columnsMatchTable();
    void statementsRun_data();
    void statementsRun();
    void searchRefusesUnknownColumn();
    void saveInsertsThenUpdatesOneRow();
    void sharedNumberTouchesOnlyFirstRow();
    void longNumberIsCutEverywhere();

private:
    QSqlDatabase db;
    QStringList buroNos(const QString &buroNo, const QString &column);
};

void TestMuvekkil::initTestCase()
{
    if (TestDb::available())
        db = TestDb::create("tst_muvekkil");
}

void TestMuvekkil::cleanup()
{
    if (db.isOpen())
        TestDb::exec(db, "delete from muvekkil");
}

// -- attachment list ------------------------------------------------------

void TestMuvekkil::splitDosyalar_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("null") << QVariant() << QStringList();
    QTest::newRow("null string") << QVariant(QMetaType::fromType<QString>()) << QStringList();
    QTest::newRow("empty") << QVariant("") << QStringList();
    QTest::newRow("one") << QVariant("_1_a.pdf") << QStringList{"_1_a.pdf"};
    QTest::newRow("two") << QVariant("a/b") << QStringList{"a", "b"};
    QTest::newRow("empty middle") << QVariant("a//b") << QStringList{"a", "", "b"};
    QTest::newRow("leading") << QVariant("/a") << QStringList{"", "a"};
    QTest::newRow("trailing") << QVariant("a/b/") << QStringList{"a", "b"};
    QTest::newRow("empty before trailing") << QVariant("a//") << QStringList{"a", ""};
    QTest::newRow("only separator") << QVariant("/") << QStringList{""};
    QTest::newRow("two separators") << QVariant("//") << QStringList{"", ""};
    QTest::newRow("blanks kept") << QVariant(" a / b ") << QStringList{" a ", " b "};
}

void TestMuvekkil::splitDosyalar()
{
    QFETCH(QVariant, value);
    QFETCH(QStringList, names);
    QCOMPARE(mk::splitDosyalar(value), names);
}

void TestMuvekkil::joinDosyalar_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("one") << QStringList{"_7_dilekce.pdf"} << "_7_dilekce.pdf";
    QTest::newRow("two") << QStringList{"_7_a.pdf", "_7_b.tif"} << "_7_a.pdf/_7_b.tif";
    QTest::newRow("empty first") << QStringList{"", "a"} << "/a";
    QTest::newRow("empty middle") << QStringList{"a", "", "b"} << "a//b";
}

// Joining never adds a separator at either end, and what it writes reads
// back as the same list.
void TestMuvekkil::joinDosyalar()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QCOMPARE(mk::joinDosyalar(names), text);
    QCOMPARE(mk::splitDosyalar(text), names);
}

// -- widths ---------------------------------------------------------------

void TestMuvekkil::cutToWidth_data()
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x84"); // one character, two UTF-16 units
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("number of 20 kept whole") << "BURONO" << QVariant("2015/123-ABCDEFGHIJK")
                                             << QVariant("2015/123-ABCDEFGHIJK");
    QTest::newRow("number of 21 cut") << "BURONO" << QVariant("2015/123-ABCDEFGHIJKL")
                                      << QVariant("2015/123-ABCDEFGHIJK");
    QTest::newRow("turkish letters count once") << "SMM1" << QVariant("ĞÜŞİÖÇğüşıöç12345678X")
                                                << QVariant("ĞÜŞİÖÇğüşıöç12345678");
    QTest::newRow("pair at the edge kept") << "AUS1" << QVariant(QString(19, 'x') + emoji)
                                           << QVariant(QString(19, 'x') + emoji);
    QTest::newRow("pair past the edge dropped") << "AUS1" << QVariant(QString(20, 'x') + emoji)
                                                << QVariant(QString(20, 'x'));
    QTest::newRow("null stays null") << "MAHKEME" << QVariant() << QVariant();
    QTest::newRow("long text column") << "ACIKLAMA" << QVariant(QString(300, 'a'))
                                      << QVariant(QString(255, 'a'));
    QTest::newRow("memo not cut") << "DOSYALAR" << QVariant(QString(5000, 'd'))
                                  << QVariant(QString(5000, 'd'));
    QTest::newRow("date untouched") << "SOZTAR" << QVariant(QDate(2024, 2, 29))
                                    << QVariant(QDate(2024, 2, 29));
}

void TestMuvekkil::cutToWidth()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    Record r = mk::newRecord();
    QVERIFY(r.setValue(column, value));
    r.cutToWidth();
    QCOMPARE(r.value(column), expected);
    if (column == "BURONO")
        QCOMPARE(mk::buroNo(value.toString()), expected.toString());
}

// The card's captions, where the table's shorthand had to be spelled out.
void TestMuvekkil::captions_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("upper");
    QTest::newRow("MUVEKIL1ADRES") << "MUVEKIL1ADRES" << "Adres  (1)" << true;
    QTest::newRow("MUVEKIL2") << "MUVEKIL2" << "Adı Soyadı (2)" << true;
    QTest::newRow("KARSI3SEMT") << "KARSI3SEMT" << "Semt/Şehir (3)" << true;
    QTest::newRow("VEKIL2TELEFON") << "VEKIL2TELEFON" << "Telefon (2)" << true;
    QTest::newRow("AUS1") << "AUS1" << "AÜS(1)" << true;
    QTest::newRow("AUS3") << "AUS3" << "AÜS (3)" << true;
    QTest::newRow("ICRADNO") << "ICRADNO" << "Dosya No" << false;
    QTest::newRow("AVUKAT") << "AVUKAT" << "Avukat" << false;
    QTest::newRow("ESASNO") << "ESASNO" << "Esas No" << true;
    QTest::newRow("KARARNO") << "KARARNO" << "Karar No" << false;
}

void TestMuvekkil::captions()
{
    QFETCH(QString, column);
    QFETCH(QString, caption);
    QFETCH(bool, upper);
    const ColumnDesc *c = mk::table().column(column);
    QVERIFY(c);
    QCOMPARE(c->caption, caption);
    QCOMPARE(c->upperCase, upper);
}

// -- against the database -------------------------------------------------

// The description is the table: same columns in the same order, same text
// widths, compatible kinds.
void TestMuvekkil::columnsMatchTable()
{
    REQUIRE_TESTDB();
    const TableDesc &t = mk::table();
    QCOMPARE(t.count(), 69);
    QSqlQuery q(db);
    QVERIFY_SQL(q, prepare("select COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH "
                           "from information_schema.COLUMNS where TABLE_SCHEMA=database() "
                           "and TABLE_NAME='muvekkil' order by ORDINAL_POSITION"));
    QVERIFY_SQL(q, exec());
    QStringList names;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QString type = q.value(1).toString().toLower();
        names << name;
        const ColumnDesc *c = t.column(name);
        if (!c)
            continue;
        switch (c->kind) {
        case ColumnKind::Text:
            QVERIFY2(type == "varchar" || type == "char", qPrintable(name + " " + type));
            QCOMPARE(q.value(2).toInt(), c->width);
            break;
        case ColumnKind::Memo:
            QVERIFY2(type.endsWith("text"), qPrintable(name + " " + type));
            break;
        case ColumnKind::Date:
            QCOMPARE(type, QString("date"));
            break;
        case ColumnKind::Time:
            QCOMPARE(type, QString("time"));
            break;
        default:
            break;
        }
    }
    QCOMPARE(names, t.columnNames());
}

void TestMuvekkil::statementsRun_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QVariantList>("values");
    const QDate day(2025, 3, 14);
    QTest::newRow("all") << QString(mk::sql::all) << QStringList() << QVariantList();
    QTest::newRow("byBuroNo") << QString(mk::sql::byBuroNo) << QStringList{":ABURONO"}
                              << QVariantList{"1"};
    QTest::newRow("baseList") << QString(mk::sql::baseList) << QStringList() << QVariantList();
    QTest::newRow("report") << QString(mk::sql::byLawyerAndType)
                            << QStringList{":XAVUKAT", ":XDOSYA"} << QVariantList{"AV", "CEZA"};
    QTest::newRow("hearing") << QString(mk::sql::hearingReminder) << QStringList{":VADE"}
                             << QVariantList{day};
    QTest::newRow("inspection") << QString(mk::sql::inspectionReminder) << QStringList{":VADE"}
                                << QVariantList{day};
    QTest::newRow("interim") << QString(mk::sql::interimReminder) << QStringList{":VADE"}
                             << QVariantList{day};
    QTest::newRow("search with quote") << mk::sql::search("MUVEKIL1").value()
                                       << QStringList{":PATTERN"} << QVariantList{"%O'BRİEN%"};
    QTest::newRow("insert") << mk::byBuroNo().insertSql() << QStringList() << QVariantList();
}

// Every statement is valid on the server and takes its values bound;
// only the one row below exists, so each lookup finds it exactly once.
void TestMuvekkil::statementsRun()
{
    REQUIRE_TESTDB();
    QFETCH(QString, statement);
    QFETCH(QStringList, params);
    QFETCH(QVariantList, values);
    Record r = mk::newRecord();
    r.setValue("MUVEKIL1", "O'BRİEN");
    r.setValue("AVUKAT", "AV");
    r.setValue("DOSYA", "CEZA");
    r.setValue("DURUSMATARIHI", QDate(2025, 3, 14));
    r.setValue("KESIFTARIHI", QDate(2025, 3, 14));
    r.setValue("ARAKARARTARIHI", QDate(2025, 3, 14));
    QVERIFY2(mk::byBuroNo().save(db, "1", r).ok(), "seed row");

    QSqlQuery q(db);
    QVERIFY_SQL(q, prepare(statement));
    r.setValue("KONUSU", "DEĞİŞİK");
    if (statement.startsWith("insert") || statement.startsWith("update"))
        r.bindTo(q);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(params[i], values[i]);
    QVERIFY_SQL(q, exec());
    if (q.isSelect()) {
        int rows = 0;
        while (q.next()) {
            ++rows;
            QCOMPARE(q.record().value("BURONO").toString(), QString("1"));
        }
        QCOMPARE(rows, 1);
    } else {
        QCOMPARE(q.numRowsAffected(), 1);
    }
}

void TestMuvekkil::searchRefusesUnknownColumn()
{
    QCOMPARE(mk::sql::search("muvekil1").value(), QString("select * from muvekkil where  MUVEKIL1 like :PATTERN"));
    QVERIFY(!mk::sql::search("MUVEKIL1 like '%' or 1=1 -- ").ok());
    QVERIFY(!mk::sql::search("").ok());
}

QStringList TestMuvekkil::buroNos(const QString &buroNo, const QString &column)
{
    QStringList out;
    QSqlQuery q(db);
    q.prepare("select " + column + " from muvekkil where BURONO=:B");
    q.bindValue(":B", buroNo);
    if (!q.exec())
        qWarning() << q.lastError().text();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A new number inserts one row; saving it again overwrites that row, empty
// dates and times included, and never adds a second one.
void TestMuvekkil::saveInsertsThenUpdatesOneRow()
{
    REQUIRE_TESTDB();
    const KeyedTable &t = mk::byBuroNo();
    Record r = mk::newRecord();
    r.setValue("MAHKEME", "İSTANBUL 3. ASLİYE HUKUK");
    r.setValue("DOSYA", "HUKUK");
    r.setValue("DURUSMATARIHI", QDate(2025, 11, 3));
    r.setValue("DURUSMASAATI", QTime(14, 30));
    r.setValue("DOSYALAR", mk::joinDosyalar({"_2015-7_a.pdf", "_2015-7_b.pdf"}));
    Result<bool> saved = t.save(db, "2015-7", r);
    QVERIFY2(saved.ok(), qPrintable(saved.message()));
    QVERIFY(*saved); // inserted

    Record back;
    Result<bool> found = t.load(db, "2015-7", back);
    QVERIFY2(found.ok(), qPrintable(found.message()));
    QVERIFY(*found);
    QCOMPARE(back.value("BURONO").toString(), QString("2015-7"));
    QCOMPARE(back.value("MAHKEME").toString(), QString("İSTANBUL 3. ASLİYE HUKUK"));
    QCOMPARE(back.value("DURUSMATARIHI").toDate(), QDate(2025, 11, 3));
    QCOMPARE(back.value("DURUSMASAATI").toTime(), QTime(14, 30));
    QVERIFY(back.isNull("KESIFTARIHI"));
    QVERIFY(back.isNull("KESIFSAATI"));
    QCOMPARE(mk::splitDosyalar(back.value("DOSYALAR")), (QStringList{"_2015-7_a.pdf", "_2015-7_b.pdf"}));
    QVERIFY(back == r);

    // Second save: the hearing date emptied, an inspection time set.
    back.setValue("DURUSMATARIHI", QVariant());
    back.setValue("KESIFSAATI", QTime(9, 5));
    back.setValue("KONUSU", "ALACAK");
    saved = t.save(db, "2015-7", back);
    QVERIFY2(saved.ok(), qPrintable(saved.message()));
    QVERIFY(!*saved); // updated
    QCOMPARE(buroNos("2015-7", "KONUSU"), QStringList{"ALACAK"});

    Record again;
    QVERIFY(*t.load(db, "2015-7", again));
    QVERIFY(again.isNull("DURUSMATARIHI"));
    QCOMPARE(again.value("KESIFSAATI").toTime(), QTime(9, 5));
    QCOMPARE(again.value("DURUSMASAATI").toTime(), QTime(14, 30));
    QVERIFY(again == back);

    // A number without a row: an empty record, no error.
    Record none;
    found = t.load(db, "YOK", none);
    QVERIFY(found.ok());
    QVERIFY(!*found);
    QVERIFY(none == mk::newRecord());
}

// Rows sharing one number: the lookup shows the first, save overwrites that
// one only, delete removes that one only.
void TestMuvekkil::sharedNumberTouchesOnlyFirstRow()
{
    REQUIRE_TESTDB();
    const KeyedTable &t = mk::byBuroNo();
    for (const char *name : {"BİRİNCİ", "İKİNCİ"}) {
        Record r = mk::newRecord();
        r.setValue("BURONO", "42");
        r.setValue("MUVEKIL1", QString::fromUtf8(name));
        QVERIFY(t.insert(db, r).ok());
    }
    Record first;
    QVERIFY(*t.load(db, "42", first));
    QCOMPARE(first.text("MUVEKIL1"), QString("BİRİNCİ"));

    first.setValue("MUVEKIL1", "DEĞİŞTİ");
    Result<bool> saved = t.save(db, "42", first);
    QVERIFY2(saved.ok(), qPrintable(saved.message()));
    QVERIFY(!*saved);
    QCOMPARE(buroNos("42", "MUVEKIL1"), (QStringList{"DEĞİŞTİ", "İKİNCİ"}));

    QVERIFY(t.remove(db, "42").ok());
    QCOMPARE(buroNos("42", "MUVEKIL1"), QStringList{"İKİNCİ"});
    QVERIFY(t.remove(db, "42").ok());
    QVERIFY(t.remove(db, "42").ok()); // nothing left: no error
    QCOMPARE(buroNos("42", "MUVEKIL1"), QStringList());
}

// A typed number longer than 20 characters is its first 20 characters for
// the lookup and the stored value alike.
void TestMuvekkil::longNumberIsCutEverywhere()
{
    REQUIRE_TESTDB();
    const KeyedTable &t = mk::byBuroNo();
    const QString typed = "ABCDEFGHIJ0123456789-FAZLA";
    const QString stored = "ABCDEFGHIJ0123456789";
    QCOMPARE(mk::buroNo(typed), stored);
    Record r = mk::newRecord();
    r.setValue("KONUSU", QString(250, 'K')); // over 200: cut, not refused
    Result<bool> saved = t.save(db, typed, r);
    QVERIFY2(saved.ok(), qPrintable(saved.message()));
    QCOMPARE(buroNos(stored, "BURONO"), QStringList{stored});
    Record back;
    QVERIFY(*t.load(db, typed, back));
    QCOMPARE(back.text("BURONO"), stored);
    QCOMPARE(back.text("KONUSU").size(), 200);
    QVERIFY(!*t.save(db, typed, back));
    QCOMPARE(buroNos(stored, "BURONO"), QStringList{stored});
}

QTEST_GUILESS_MAIN(TestMuvekkil)
#include "tst_muvekkil.moc"
