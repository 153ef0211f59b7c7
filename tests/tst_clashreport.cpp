#include "data/clashreport.h"

#include <QtTest>

using namespace ruvo;

// What the clash question and the note after a kept change say about a
// row that two users changed: fields by caption, values as the boxes show
// them, who stored what when.
class TestClashReport : public QObject {
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void atSuffix_data();
    void atSuffix();

private:
    static TableDesc desc();
    static Record row(const QVariantMap &values);
};

TableDesc TestClashReport::desc()
{
    return TableDesc(QStringLiteral("dava"),
                     {ColumnDesc::text("NO", 10, QStringLiteral("Dosya No")),
                      ColumnDesc::text("MAHKEME", 40, QStringLiteral("Mahkeme"), true),
                      ColumnDesc::of("DURUSMATARIHI", ColumnKind::Date, QStringLiteral("Duruşma Tarihi")),
                      ColumnDesc::of("DURUSMASAATI", ColumnKind::Time, QStringLiteral("Duruşma  Saati")),
                      ColumnDesc::amount("UCRET", QStringLiteral("Ücret")),
                      ColumnDesc{QStringLiteral("SIFRE"), ColumnKind::Text, 30, QStringLiteral("Şifre"), false, {},
                                 false, true},
                      ColumnDesc::rowNumberColumn("KAYITNO")},
                     {QStringLiteral("NO")});
}

Record TestClashReport::row(const QVariantMap &values)
{
    Record r(desc());
    for (auto it = values.begin(); it != values.end(); ++it)
        r.setValue(it.key(), it.value());
    return r;
}

void TestClashReport::report_data()
{
    QTest::addColumn<QVariantMap>("loaded");   // {"-": …}: opened as new
    QTest::addColumn<QVariantMap>("screen");
    QTest::addColumn<QVariantMap>("stored");   // {"-": …}: none stored
    QTest::addColumn<bool>("mergeable");
    QTest::addColumn<QString>("details");     // what the clash question says
    QTest::addColumn<QString>("note");
    QTest::addColumn<QVariantMap>("merged");   // the row a merge writes

    const QVariantMap none{{"-", true}};
    const QVariantMap base{{"NO", "1"}, {"MAHKEME", "ANKARA 1. ASLİYE"}, {"DURUSMATARIHI", QDate(2026, 12, 20)},
                           {"UCRET", 12345.67}};
    auto with = [](QVariantMap m, const QString &column, const QVariant &v) {
        m.insert(column, v);
        return m;
    };

    // AHMET moved the hearing (14:02 today), ZEYNEP the fee yesterday.
    QTest::newRow("other fields: kept, told who and when")
        << base << with(base, "MAHKEME", "ANKARA 2. ASLİYE")
        << with(with(base, "DURUSMATARIHI", QDate(2026, 12, 21)), "UCRET", 15000.0) << true
        << QStringLiteral("Duruşma Tarihi AHMET YILMAZ tarafından 14:02'de değiştirildi; "
                          "Ücret ZEYNEP ÇELİK tarafından 13.12.2026 09:30'da değiştirildi; sizin değiştirdiğiniz "
                          "alanlara dokunulmadı. İkisini birlikte kaydetmek için Yeniden Yükle'yi seçip kendi "
                          "değişikliklerinizi yeniden yazın.\n\n"
                          "Farklı alanlar:\n"
                          "Mahkeme: ekranda \"ANKARA 2. ASLİYE\", kayıtlı \"ANKARA 1. ASLİYE\"\n"
                          "Duruşma Tarihi: ekranda 20.12.2026, kayıtlı 21.12.2026 (AHMET YILMAZ, 14:02)\n"
                          "Ücret: ekranda 12.345,67, kayıtlı 15.000,00 (ZEYNEP ÇELİK, 13.12.2026 09:30)")
        << QStringLiteral("Duruşma Tarihi AHMET YILMAZ tarafından 14:02'de değiştirildi; "
                          "Ücret ZEYNEP ÇELİK tarafından 13.12.2026 09:30'da değiştirildi")
        << with(with(with(base, "DURUSMATARIHI", QDate(2026, 12, 21)), "UCRET", 15000.0), "MAHKEME",
                "ANKARA 2. ASLİYE");
    QTest::newRow("same field, same value: kept, nothing to tell")
        << base << with(base, "MAHKEME", "İZMİR") << with(base, "MAHKEME", "İZMİR") << true << QString()
        << QString() << with(base, "MAHKEME", "İZMİR");
    QTest::newRow("both emptied a field: an empty text and a null alike")
        << base << with(base, "MAHKEME", QString()) << with(with(base, "MAHKEME", QVariant()), "UCRET", 15000.0)
        << true
        << QStringLiteral("Farklı alanlar:\nÜcret: ekranda 12.345,67, kayıtlı 15.000,00 (ZEYNEP ÇELİK, 13.12.2026 09:30)")
        << QStringLiteral("Ücret ZEYNEP ÇELİK tarafından 13.12.2026 09:30'da değiştirildi")
        << with(with(base, "MAHKEME", QString()), "UCRET", 15000.0);
    QTest::newRow("same field: asked, every differing field listed")
        << base << with(base, "DURUSMATARIHI", QDate(2026, 12, 22))
        << with(with(base, "DURUSMATARIHI", QDate(2026, 12, 21)), "MAHKEME", "İZMİR") << false
        << QStringLiteral("Farklı alanlar:\n"
                          "Mahkeme: ekranda \"ANKARA 1. ASLİYE\", kayıtlı \"İZMİR\" (ZEYNEP ÇELİK, 13.12.2026 09:30)\n"
                          "Duruşma Tarihi: ekranda 22.12.2026, kayıtlı 21.12.2026 (AHMET YILMAZ, 14:02)")
        << QString() << QVariantMap();
    // The fee was changed by this user only: the stored value is the one
    // loaded, who stored it long ago is no news.
    QTest::newRow("amount, empty value and time as the boxes show them")
        << base << with(with(base, "UCRET", 99.5), "DURUSMATARIHI", QVariant())
        << with(with(base, "DURUSMATARIHI", QDate(2026, 12, 21)), "DURUSMASAATI", QTime(9, 5)) << false
        << QStringLiteral("Farklı alanlar:\n"
                          "Duruşma Tarihi: ekranda (boş), kayıtlı 21.12.2026 (AHMET YILMAZ, 14:02)\n"
                          "Duruşma Saati: ekranda (boş), kayıtlı 09:05 (ZEYNEP ÇELİK, 13.12.2026 09:30)\n"
                          "Ücret: ekranda 99,50, kayıtlı 12.345,67")
        << QString() << QVariantMap();
    QTest::newRow("secret column: named, values never shown")
        << base << with(base, "SIFRE", "yeni") << with(base, "SIFRE", "başka") << false
        << QStringLiteral("Farklı alanlar:\nŞifre: farklı") << QString() << QVariantMap();
    QTest::newRow("deleted: who deleted it")
        << base << with(base, "MAHKEME", "İZMİR") << none << false
        << QStringLiteral("Silen: MEHMET KAYA, 14:10") << QString() << QVariantMap();
    // The row number the server gave the other user's row is no field.
    QTest::newRow("created meanwhile: the other user's values")
        << none << with(base, "MAHKEME", "İZMİR") << with(base, "KAYITNO", 5) << false
        << QStringLiteral("Farklı alanlar:\nMahkeme: ekranda \"İZMİR\", kayıtlı \"ANKARA 1. ASLİYE\" (MEHMET KAYA, 14:10)")
        << QString() << QVariantMap();
}

void TestClashReport::report()
{
    QFETCH(QVariantMap, loaded);
    QFETCH(QVariantMap, screen);
    QFETCH(QVariantMap, stored);
    QFETCH(bool, mergeable);
    QFETCH(QString, details);
    QFETCH(QString, note);
    QFETCH(QVariantMap, merged);

    const Record l = row(loaded), s = row(stored);
    ClashReport report(loaded.contains("-") ? nullptr : &l, row(screen), stored.contains("-") ? nullptr : &s);
    report.setToday(QDate(2026, 12, 14));
    changelog::RowStamps stamps;
    const changelog::Stamp ahmet{"AHMET YILMAZ", QDateTime(QDate(2026, 12, 14), QTime(14, 2)), "Değişiklik"};
    const changelog::Stamp zeynep{"ZEYNEP ÇELİK", QDateTime(QDate(2026, 12, 13), QTime(9, 30, 12)), "Değişiklik"};
    const changelog::Stamp mehmet{"MEHMET KAYA", QDateTime(QDate(2026, 12, 14), QTime(14, 10)),
                                  stored.contains("-") ? "Silme" : "Ekleme"};
    if (loaded.contains("-") || stored.contains("-")) {
        stamps.row = mehmet;
        stamps.columns.insert("MAHKEME", mehmet);
    } else {
        stamps.row = ahmet;
        stamps.columns.insert("DURUSMATARIHI", ahmet);
        stamps.columns.insert("UCRET", zeynep);
        stamps.columns.insert("MAHKEME", zeynep);
        stamps.columns.insert("DURUSMASAATI", zeynep);
    }
    report.setStamps(stamps);

    QCOMPARE(report.mergeable(), mergeable);
    QCOMPARE(report.details(), details);
    if (!mergeable)
        return;
    QCOMPARE(report.mergeNote(), note);
    QVERIFY2(report.merged() == row(merged), "the merged row keeps both users' changes");
}

void TestClashReport::atSuffix_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("suffix");
    // The last word read out decides: "on dört iki", "on dört otuz", ...
    QTest::newRow("14:02 iki") << QTime(14, 2) << "'de";
    QTest::newRow("14:03 üç") << QTime(14, 3) << "'te";
    QTest::newRow("14:06 altı") << QTime(14, 6) << "'da";
    QTest::newRow("14:09 dokuz") << QTime(14, 9) << "'da";
    QTest::newRow("14:10 on") << QTime(14, 10) << "'da";
    QTest::newRow("14:20 yirmi") << QTime(14, 20) << "'de";
    QTest::newRow("14:40 kırk") << QTime(14, 40) << "'ta";
    QTest::newRow("14:50 elli") << QTime(14, 50) << "'de";
    QTest::newRow("14:00 dört") << QTime(14, 0) << "'te";
    QTest::newRow("10:00 on") << QTime(10, 0) << "'da";
    QTest::newRow("20:00 yirmi") << QTime(20, 0) << "'de";
    QTest::newRow("00:00 sıfır") << QTime(0, 0) << "'da";
    QTest::newRow("09:00 dokuz") << QTime(9, 0) << "'da";
}

void TestClashReport::atSuffix()
{
    QFETCH(QTime, time);
    QFETCH(QString, suffix);
    QCOMPARE(ClashReport::atSuffix(time), suffix);
}

QTEST_GUILESS_MAIN(TestClashReport)
#include "tst_clashreport.moc"
