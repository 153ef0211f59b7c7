// Legal periods: the counting rules against worked cases, the religious
// holidays against the announced dates, the holiday and period-kind
// tables of a new and an upgraded database, and their two screens driven
// through the real grid.
#include "cases/sureler.h"
#include "data/deadlines/deadline.h"
#include "data/deadlines/deadlinetables.h"
#include "data/grid/datagrid.h"
#include "shell/screens.h"
#include "support/cardkeys.h"
#include "support/gridtools.h"
#include "support/listwait.h"
#include "support/loginfixture.h"
#include "testdb.h"

#include <QTreeView>
#include <memory>

#include <QSqlRecord>
#include <QtTest>

using namespace ruvo;
using CardKeys::typeText;

class tst_Sure : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void counting_data();
    void counting();
    void explanation_data();
    void explanation();
    void religiousHolidays_data();
    void religiousHolidays();
    void newDatabaseHoldsTheHolidays();
    void upgradeKeepsTheOfficesChanges();
    void eveRuleIsASetting_data();
    void eveRuleIsASetting();
    void officeCorrectsAHoliday();
    void officeChangesAKind();

private:
    HolidayCalendar holidays_;
};

void tst_Sure::initTestCase()
{
    holidays_ = HolidayCalendar::computed(2000, 2050);
}

static PeriodUnit unit(const QString &name)
{
    PeriodUnit u = PeriodUnit::Days;
    if (!unitFromName(name, &u))
        qFatal("unknown unit %s", qPrintable(name));
    return u;
}

// Each row worked out by hand from the rules of HMK 90-93 and 104, İYUK 8
// and CMK 39 and 331; weekdays from a printed calendar. The religious holidays
// of 2024-2026 are the announced ones (Ramazan Bayramı 10-12.04.2024,
// 30.03-01.04.2025, 20-22.03.2026; Kurban Bayramı 06-09.06.2025,
// 27-30.05.2026), their eves half days.
void tst_Sure::counting_data()
{
    QTest::addColumn<QDate>("event");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("recess");        // days past 31 August; 0: the recess does not apply
    QTest::addColumn<bool>("eveIsHoliday"); // the eve rule: false is the safe default
    QTest::addColumn<QDate>("lastDay");
    QTest::addColumn<bool>("eveWarning");

    const auto row = [](const char *name, const char *event, int amount, const char *unit, int recess,
                        const char *lastDay, bool eveIsHoliday = false, bool warning = false) {
        QTest::newRow(name) << QDate::fromString(event, Qt::ISODate) << amount << QString::fromUtf8(unit)
                            << recess << eveIsHoliday << QDate::fromString(lastDay, Qt::ISODate) << warning;
    };
    // Days begin the day after the event.
    row("1 day", "2026-03-02", 1, "gün", 0, "2026-03-03");
    row("7 days, plain", "2026-03-02", 7, "gün", 0, "2026-03-09");
    row("5 days into February", "2026-01-30", 5, "gün", 0, "2026-02-04");
    row("across New Year, 1 January counts", "2026-12-28", 7, "gün", 0, "2027-01-04");
    row("60 days (İYUK)", "2026-05-01", 60, "gün", 7, "2026-06-30");
    row("30 days onto Ramazan Bayramı", "2026-02-18", 30, "gün", 7, "2026-03-23");
    row("holidays inside count", "2026-03-16", 7, "gün", 0, "2026-03-23");
    // A last day off moves to the next working day.
    row("Saturday", "2026-02-28", 7, "gün", 0, "2026-03-09");
    row("Sunday", "2026-03-01", 7, "gün", 0, "2026-03-09");
    row("1 January", "2025-12-25", 7, "gün", 0, "2026-01-02");
    row("23 April", "2026-04-16", 7, "gün", 0, "2026-04-24");
    row("1 May", "2026-04-24", 7, "gün", 0, "2026-05-04");
    row("1 May 2008, not yet a holiday", "2008-04-24", 7, "gün", 0, "2008-05-01");
    row("19 May", "2026-05-12", 7, "gün", 0, "2026-05-20");
    row("15 July", "2026-07-08", 7, "gün", 0, "2026-07-16");
    row("15 July 2016, not yet a holiday", "2016-07-08", 7, "gün", 0, "2016-07-15");
    row("29 October", "2026-10-22", 7, "gün", 0, "2026-10-30");
    row("30 August on a Sunday, no recess", "2026-08-23", 7, "gün", 0, "2026-08-31");
    // Religious holidays: the chain runs over the holiday and the weekend.
    row("Ramazan Bayramı day 1, then the weekend", "2026-03-13", 7, "gün", 0, "2026-03-23");
    row("Ramazan Bayramı 2025, Sunday to Tuesday", "2025-03-23", 7, "gün", 0, "2025-04-02");
    row("Ramazan Bayramı 2024", "2024-04-03", 7, "gün", 0, "2024-04-15");
    row("Kurban Bayramı 2026, into the weekend", "2026-05-20", 7, "gün", 0, "2026-06-01");
    row("Kurban Bayramı 2025", "2025-05-30", 7, "gün", 0, "2025-06-10");
    // Eves: the safe reading ends on the eve with a warning; the other one
    // runs past the holiday.
    row("Ramazan eve, safe", "2026-03-12", 7, "gün", 0, "2026-03-19", false, true);
    row("Ramazan eve as holiday", "2026-03-12", 7, "gün", 0, "2026-03-23", true);
    row("Kurban eve, safe", "2026-05-19", 7, "gün", 0, "2026-05-26", false, true);
    row("Kurban eve 2025 as holiday", "2025-05-29", 7, "gün", 0, "2025-06-10", true);
    row("28 October, safe", "2026-10-21", 7, "gün", 0, "2026-10-28", false, true);
    row("28 October as holiday", "2026-10-21", 7, "gün", 0, "2026-10-30", true);
    row("eve on a Saturday: the weekend rule", "2025-03-22", 7, "gün", 0, "2025-04-02");
    // Weeks end on the same weekday.
    row("2 weeks before the recess", "2026-07-03", 2, "hafta", 7, "2026-07-17");
    row("2 weeks onto Ramazan Bayramı", "2026-03-06", 2, "hafta", 0, "2026-03-23");
    row("1 week onto 1 January", "2026-12-25", 1, "hafta", 0, "2027-01-04");
    // The judicial recess, 20 July to 31 August.
    row("recess, first day", "2026-07-06", 2, "hafta", 7, "2026-09-07");
    row("recess, first day, not applied", "2026-07-06", 2, "hafta", 0, "2026-07-20");
    row("recess, last day", "2026-08-17", 2, "hafta", 7, "2026-09-07");
    row("the day after the recess", "2026-08-18", 2, "hafta", 7, "2026-09-01");
    row("recess, 7 September a Sunday", "2025-07-28", 2, "hafta", 7, "2025-09-08");
    row("recess, criminal: 3 days", "2026-07-27", 2, "hafta", 3, "2026-09-03");
    row("recess, 60 days", "2026-06-01", 60, "gün", 7, "2026-09-07");
    row("recess, a month onto a Saturday", "2026-06-25", 1, "ay", 7, "2026-09-07");
    row("Sunday before the recess moves into it, not past it", "2026-07-05", 2, "hafta", 7, "2026-07-20");
    row("recess, 7 September a bayram day (computed)", "2043-08-03", 2, "hafta", 7, "2043-09-08");
    row("recess, 7 September an eve (computed), safe", "2049-08-10", 2, "hafta", 7, "2049-09-07", false, true);
    // Months and years: the corresponding day, or the month's last day.
    row("31 January + 1 month, on a Saturday", "2026-01-31", 1, "ay", 0, "2026-03-02");
    row("31 January + 1 month, leap year", "2024-01-31", 1, "ay", 0, "2024-02-29");
    row("31 March + 1 month", "2026-03-31", 1, "ay", 0, "2026-04-30");
    row("31 May + 1 month", "2026-05-31", 1, "ay", 0, "2026-06-30");
    row("15 January + 1 month, a Sunday", "2026-01-15", 1, "ay", 0, "2026-02-16");
    row("30 November + 3 months", "2025-11-30", 3, "ay", 0, "2026-03-02");
    row("31 December + 2 months, a Sunday", "2026-12-31", 2, "ay", 0, "2027-03-01");
    row("29 February + 1 year", "2024-02-29", 1, "yıl", 0, "2025-02-28");
    row("1 year into a leap year", "2023-03-15", 1, "yıl", 0, "2024-03-15");
    row("1 year onto 29 October", "2025-10-29", 1, "yıl", 0, "2026-10-30");
}

void tst_Sure::counting()
{
    QFETCH(QDate, event);
    QFETCH(int, amount);
    QFETCH(QString, unit);
    QFETCH(int, recess);
    QFETCH(bool, eveIsHoliday);
    QFETCH(QDate, lastDay);
    QFETCH(bool, eveWarning);

    const DeadlineCalculator calc(holidays_, eveIsHoliday ? EveRule::CountsAsHoliday : EveRule::EndsOnEve);
    const Deadline d = calc.compute(event, Period{amount, ::unit(unit), recess});
    QVERIFY2(d.lastDay == lastDay, qPrintable(d.explanation));
    QCOMPARE(d.eveWarning, eveWarning);
    QVERIFY(d.explanation.endsWith(DeadlineCalculator::dayText(lastDay))
            || (eveWarning && d.explanation.contains(DeadlineCalculator::dayText(lastDay))));
}

void tst_Sure::explanation_data()
{
    QTest::addColumn<QDate>("event");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("recess");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QDate(2026, 7, 3) << 2 << "hafta" << 7
                           << "2 hafta: 03.07.2026 → 17.07.2026 Cuma";
    QTest::newRow("recess") << QDate(2026, 7, 6) << 2 << "hafta" << 7
                            << "2 hafta: 06.07.2026 → 20.07.2026 Pazartesi; "
                               "adli tatile rastladı: 07.09.2026 Pazartesi";
    QTest::newRow("recess, then Sunday")
        << QDate(2025, 7, 28) << 2 << "hafta" << 7
        << "2 hafta: 28.07.2025 → 11.08.2025 Pazartesi; adli tatile rastladı: 07.09.2025 Pazar; "
           "Pazar tatil, sonraki iş günü: 08.09.2025 Pazartesi";
    QTest::newRow("bayram") << QDate(2026, 3, 13) << 7 << "gün" << 0
                            << "7 gün: 13.03.2026 → 20.03.2026 Cuma; "
                               "Ramazan Bayramı 1. Gün tatil, sonraki iş günü: 23.03.2026 Pazartesi";
    QTest::newRow("eve") << QDate(2026, 10, 21) << 7 << "gün" << 0
                         << "7 gün: 21.10.2026 → 28.10.2026 Çarşamba; "
                            "Cumhuriyet Bayramı Arifesi yarım gün: işlemi 13.00'ten önce yapın";
}

void tst_Sure::explanation()
{
    QFETCH(QDate, event);
    QFETCH(int, amount);
    QFETCH(QString, unit);
    QFETCH(int, recess);
    QFETCH(QString, text);
    const DeadlineCalculator calc(holidays_);
    QCOMPARE(calc.compute(event, Period{amount, ::unit(unit), recess}).explanation, text);
}

// The dates announced for Turkey; Umm al-Qura gives each of them (the
// civil form is a day late for 2025's both holidays).
void tst_Sure::religiousHolidays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("days");
    QTest::newRow("Ramazan 2024") << "Ramazan Bayramı" << QDate(2024, 4, 10) << 3;
    QTest::newRow("Ramazan 2025") << "Ramazan Bayramı" << QDate(2025, 3, 30) << 3;
    QTest::newRow("Ramazan 2026") << "Ramazan Bayramı" << QDate(2026, 3, 20) << 3;
    QTest::newRow("Kurban 2025") << "Kurban Bayramı" << QDate(2025, 6, 6) << 4;
    QTest::newRow("Kurban 2026") << "Kurban Bayramı" << QDate(2026, 5, 27) << 4;
}

void tst_Sure::religiousHolidays()
{
    QFETCH(QString, name);
    QFETCH(QDate, first);
    QFETCH(int, days);
    QVector<Holiday> want;
    want << Holiday{first.addDays(-1), name + " Arifesi", true};
    for (int i = 0; i < days; ++i)
        want << Holiday{first.addDays(i), name + QStringLiteral(" %1. Gün").arg(i + 1), false};
    QVector<Holiday> got;
    for (const Holiday &h : publicHolidays(first.year()))
        if (h.name.startsWith(name))
            got << h;
    QCOMPARE(got, want);
}

static QStringList tableRows(const QSqlDatabase &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i)
            f << q.value(i).toString();
        rows << f.join('|');
    }
    return rows;
}

static const char kHolidayRows[] = "SELECT TARIH, ADI, YARIM, HESAPTARIHI FROM tatil ORDER BY HESAPTARIHI, ADI";
static const char kKindRows[] = "SELECT * FROM sureturu ORDER BY ADI";

// A new database holds the computed holidays of 2000-2050: the SQL files
// were made by tools/tatiller from the code as it is.
void tst_Sure::newDatabaseHoldsTheHolidays()
{
    REQUIRE_TESTDB();
    const QSqlDatabase db = TestDb::create(QStringLiteral("t_sure"), QStringLiteral("sure"));
    QStringList want;
    for (int y = 2000; y <= 2050; ++y)
        for (const Holiday &h : publicHolidays(y))
            want << QStringLiteral("%1|%2|%3|%1").arg(h.date.toString(Qt::ISODate), h.name).arg(h.halfDay ? 1 : 0);
    std::sort(want.begin(), want.end());
    QStringList got = tableRows(db, kHolidayRows);
    std::sort(got.begin(), got.end());
    QCOMPARE(got, want);

    const Result<HolidayCalendar> read = readHolidays(db);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QVERIFY(read->isHoliday(QDate(2026, 3, 20)));
    QVERIFY(read->isHalfDay(QDate(2026, 10, 28)));
    QVERIFY(!read->isHalfDay(QDate(2023, 4, 23))); // 23 April and Ramazan Bayramı 3. Gün

    const Result<QVector<PeriodKind>> kinds = readPeriodKinds(db);
    QVERIFY2(kinds.ok(), qPrintable(kinds.message()));
    QCOMPARE(kinds->size(), tableRows(db, kKindRows).size()); // every unit is one the counting knows
    QVERIFY(kinds->size() >= 13);
}

// An older database gets the same rows; a second load leaves a corrected
// holiday and a deleted kind as the office left them.
void tst_Sure::upgradeKeepsTheOfficesChanges()
{
    REQUIRE_TESTDB();
    const QSqlDatabase fresh = TestDb::create(QStringLiteral("t_sure"), QStringLiteral("sure"));
    const QStringList holidays = tableRows(fresh, kHolidayRows);
    const QStringList kinds = tableRows(fresh, kKindRows);

    const QString name = QStringLiteral("t_sure_old");
    QSqlQuery q(fresh);
    QVERIFY_SQL(q, exec("DROP DATABASE IF EXISTS " + name));
    QVERIFY_SQL(q, exec("CREATE DATABASE " + name + " CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci"));
    QCOMPARE(TestDb::runFile(name, QStringLiteral("tests/schemas/schema-2026-12-13-f0705e4.sql")), QString());
    QCOMPARE(TestDb::runFile(name, QStringLiteral("db/upgrade.sql")), QString());
    QCOMPARE(tableRows(fresh, QString(kHolidayRows).replace("FROM tatil", "FROM " + name + ".tatil")), holidays);
    QCOMPARE(tableRows(fresh, QString(kKindRows).replace("FROM sureturu", "FROM " + name + ".sureturu")), kinds);

    QVERIFY_SQL(q, exec("UPDATE " + name + ".tatil SET TARIH = '2026-03-21' "
                        "WHERE HESAPTARIHI = '2026-03-20' AND ADI = 'Ramazan Bayramı 1. Gün'"));
    QVERIFY_SQL(q, exec("DELETE FROM " + name + ".sureturu WHERE ADI = 'Temyiz (CMK)'"));
    QCOMPARE(TestDb::runFile(name, QStringLiteral("db/upgrade.sql")), QString());
    QVERIFY_SQL(q, exec("SELECT COUNT(*), MIN(TARIH) FROM " + name + ".tatil WHERE ADI = 'Ramazan Bayramı 1. Gün' "
                        "AND YEAR(HESAPTARIHI) = 2026"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toDate(), QDate(2026, 3, 21));
    QCOMPARE(tableRows(fresh, QString(kKindRows).replace("FROM sureturu", "FROM " + name + ".sureturu")).size(),
             kinds.size() - 1);
    QVERIFY_SQL(q, exec("DROP DATABASE " + name));
}

// The office's setting, the safe reading unless it says 'tatil'.
void tst_Sure::eveRuleIsASetting_data()
{
    QTest::addColumn<QString>("change"); // run on a new database
    QTest::addColumn<QDate>("lastDay");  // of 7 days from 12.03.2026 (eve 19.03.2026)
    QTest::newRow("as shipped") << QString() << QDate(2026, 3, 19);
    QTest::newRow("tatil") << "UPDATE ayar SET DEGER = 'tatil' WHERE ANAHTAR = 'arife'" << QDate(2026, 3, 23);
    QTest::newRow("TATİL, upper case") << "UPDATE ayar SET DEGER = 'TATİL' WHERE ANAHTAR = 'arife'"
                                       << QDate(2026, 3, 23);
    QTest::newRow("anything else") << "UPDATE ayar SET DEGER = 'geç' WHERE ANAHTAR = 'arife'" << QDate(2026, 3, 19);
    QTest::newRow("row gone") << "DELETE FROM ayar" << QDate(2026, 3, 19);
}

void tst_Sure::eveRuleIsASetting()
{
    REQUIRE_TESTDB();
    QFETCH(QString, change);
    QFETCH(QDate, lastDay);
    const QSqlDatabase db = TestDb::create(QStringLiteral("t_sure"), QStringLiteral("sure"));
    if (!change.isEmpty())
        QVERIFY(TestDb::exec(db, change));
    const Result<EveRule> rule = readEveRule(db);
    QVERIFY2(rule.ok(), qPrintable(rule.message()));
    const Result<HolidayCalendar> holidays = readHolidays(db);
    QVERIFY2(holidays.ok(), qPrintable(holidays.message()));
    const DeadlineCalculator calc(*holidays, *rule);
    QCOMPARE(calc.compute(QDate(2026, 3, 12), Period{7, PeriodUnit::Days, 0}).lastDay, lastDay);
}

// "Tatil Günleri": a date typed over the computed one is stored when the
// cursor leaves the row, the counting goes by it and the history has it.
void tst_Sure::officeCorrectsAHoliday()
{
    REQUIRE_TESTDB();
    const QSqlDatabase db = TestDb::create(QStringLiteral("t_sure"), QStringLiteral("sure"));
    ProgramFolder folder(QStringLiteral("t_sure"), QStringLiteral("sure"));
    folder.context.tables = &clientTables();
    Ttatil list(folder.context);
    list.show();
    QVERIFY(rowsSettled(&list));
    DataGrid *grid = list.grid();
    // A year's holidays: 2026 has 17 (8 national days, the eve of 29
    // October among them; Ramazan Bayramı 3 days and Kurban Bayramı 4, each
    // with its eve).
    typeText(list.box("Edit2"), "2026");
    QVERIFY(rowsSettled(&list));
    QCOMPARE(grid->rowsInSourceOrder().size(), 17);
    int row = -1;
    for (int r : grid->rowsInSourceOrder())
        if (grid->value(r, "HESAPTARIHI").toDate() == QDate(2026, 3, 20))
            row = r;
    QVERIFY(row >= 0);
    QCOMPARE(grid->value(row, "ADI").toString(), QString("Ramazan Bayramı 1. Gün"));
    grid->setFocus();
    typeInto(grid, row, "TARIH", "23.03.2026");
    QVERIFY(grid->setCurrentRow(rowOf(grid, "HESAPTARIHI", QDate(2026, 1, 1))));
    QVERIFY2(folder.dialogs.messages.isEmpty(), qPrintable(folder.dialogs.messages.join('\n')));
    list.close();

    QSqlQuery q(db);
    QVERIFY_SQL(q, exec("SELECT TARIH FROM tatil WHERE HESAPTARIHI = '2026-03-20' AND ADI = 'Ramazan Bayramı 1. Gün'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDate(), QDate(2026, 3, 23));
    const Result<HolidayCalendar> holidays = readHolidays(db);
    QVERIFY(holidays.ok());
    QVERIFY(holidays->isHoliday(QDate(2026, 3, 23)));
    QVERIFY(!holidays->isHoliday(QDate(2026, 3, 20)));
    // The change history has it, like every other table's.
    QVERIFY_SQL(q, exec("SELECT ISLEM, ALANLAR FROM degisiklik WHERE TABLO = 'tatil'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QString("TARIH"));
}

// "Süre Türü Tanımı": a changed amount is stored under the kind's name.
void tst_Sure::officeChangesAKind()
{
    REQUIRE_TESTDB();
    const QSqlDatabase db = TestDb::create(QStringLiteral("t_sure"), QStringLiteral("sure"));
    ProgramFolder folder(QStringLiteral("t_sure"), QStringLiteral("sure"));
    Tsureturu list(folder.context);
    list.show();
    QVERIFY(rowsSettled(&list));
    DataGrid *grid = list.grid();
    const int row = rowOf(grid, "ADI", QString("Şikâyet (İİK)"));
    QVERIFY(row >= 0);
    grid->setFocus();
    typeInto(grid, row, "MIKTAR", "10");
    QVERIFY(grid->setCurrentRow(rowOf(grid, "ADI", QString("İstinaf (HMK)"))));
    QVERIFY2(folder.dialogs.messages.isEmpty(), qPrintable(folder.dialogs.messages.join('\n')));
    list.close();

    const Result<QVector<PeriodKind>> kinds = readPeriodKinds(db);
    QVERIFY(kinds.ok());
    int amount = 0;
    for (const PeriodKind &k : *kinds)
        if (k.name == QStringLiteral("Şikâyet (İİK)"))
            amount = k.period.amount;
    QCOMPARE(amount, 10);
}

QTEST_MAIN(tst_Sure)
#include "tst_sure.moc"
