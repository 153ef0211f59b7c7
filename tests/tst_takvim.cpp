// The hearing calendar: the entries of each day of a month against real
// case files, the lawyer filter, the month and week views driven by their
// buttons, a double click opening the case card from the main window, and
// the calendar file read back by an independent parser (python3-icalendar).
#include "cases/takvim/durusmatakvimi.h"
#include "cases/takvim/icalendar.h"
#include "data/card/cardbase.h"
#include "data/widgets/datebox.h"
#include "loginfixture.h"
#include "shell/anamenu.h"
#include "testdb.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace ruvo;

namespace {

// Name of the test database. initTestCase creates it once, and each ProgramFolder in init connects
// to it, so every test function sees the same seeded rows.
const char *const kDb = "ruvo_tst_takvim";
// init installs this as the context's notion of today. The calendar therefore opens on March 2026,
// and its week view on Monday 9 to Sunday 15 March.
const QDate kToday(2026, 3, 11); // a Wednesday

// The calendar file as python3-icalendar reads it: the zones and, per
// event, UID, start and end (ISO, with offset for timed events), the
// texts, the sequence and any parse errors.
const char *const kParser = R"PY(
import sys, json, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = {'zones': [str(z['TZID']) for z in cal.walk('VTIMEZONE')], 'errors': list(map(str, cal.errors)), 'events': []}
for ev in cal.walk('VEVENT'):
    start, end = ev.decoded('DTSTART'), ev.decoded('DTEND')
    out['events'].append({
        'uid': str(ev['UID']), 'start': start.isoformat(), 'end': end.isoformat(),
        'tzid': ev['DTSTART'].params.get('TZID', ''),
        'summary': str(ev['SUMMARY']), 'location': str(ev.get('LOCATION', '')),
        'description': str(ev.get('DESCRIPTION', '')), 'sequence': int(ev.get('SEQUENCE', 0)),
        'errors': list(map(str, ev.errors))})
print(json.dumps(out, ensure_ascii=False))
)PY";

// Runs the script through python3 -c, which makes the path sys.argv[1]. On a timeout of 30 seconds
// or a non-zero exit it logs stderr and returns an empty object, which callers detect with isEmpty
// or by later compares failing.
QJsonObject parseIcs(const QString &path)
{
    // Kept local, so the child process is waited for and cleaned up within this call.
    QProcess p;
    p.start("/usr/bin/python3", {"-c", kParser, path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("python3-icalendar: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Indexes the parsed events by UID. Duplicate UIDs collapse to the last one, which is why
// calendarFile checks that both the array and this hash hold 8 events.
QHash<QString, QJsonObject> byUid(const QJsonObject &calendar)
{
    QHash<QString, QJsonObject> out;
    for (const QJsonValue &v : calendar["events"].toArray())
        out.insert(v["uid"].toString(), v.toObject());
    return out;
}

// A null list gives an empty result, so a data row can expect no entries whether the day has no
// cell or an empty one.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; list && i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// An empty name selects index 0, the all-lawyers item. A name the box lacks makes findText return
// -1 and fails the check; that QVERIFY returns from this helper only, but the test is already
// marked failed.
void chooseLawyer(Tdurusmatakvimi &t, const QString &lawyer)
{
    QComboBox *box = t.lawyerBox();
    const int i = lawyer.isEmpty() ? 0 : box->findText(lawyer);
    QVERIFY2(i >= 0, qPrintable(lawyer));
    box->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for user choices. The signal is
    // emitted here so the screen reacts as if the user had picked the lawyer.
    emit box->activated(i);
}

} // namespace

// The seeded database is shared by the whole run; the program folder is rebuilt for each test
// function and data row.
class tst_Takvim : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    // Replaced in init and dropped in cleanup, so changes to today, openCaseFile or the dialog
    // queues never carry over to the next test.
    std::unique_ptr<ProgramFolder> folder;
    // Holds every exported .ics file for the run and is removed with the fixture.
    QTemporaryDir out;

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        // Created once; any test that changes rows must put them back, as calendarFile and
        // crowdedDay do.
        db = TestDb::create(kDb);
        QSqlQuery q(db);
        // Prepared once and rebound for each fixture row.
        QVERIFY_SQL(q, prepare("insert into muvekkil (BURONO, MUVEKIL1, MAHKEME, AVUKAT, ESASNO, KARARNO, "
                               "DURUSMATARIHI, DURUSMASAATI, KESIFTARIHI, KESIFSAATI, ARAKARARTARIHI) "
                               "values (?,?,?,?,?,?,?,?,?,?,?)"));
        // Typed null variants, so an empty date or time column is stored as SQL NULL.
        const QVariant noDate(QMetaType(QMetaType::QDate)), noTime(QMetaType(QMetaType::QTime));
        // Six files. For March 2026 they give 7 entries: three for 2026/1 (hearing and inspection
        // on the 11th, interim decision on the 20th), one each for 2026/2 and 2026/6 on the 11th,
        // the untimed hearing of 2026/3 on the 31st, and 2026/4's decision on 1 March. The 28
        // February hearing and the 1 April inspection fall outside, and 2026/5 has no dates.
        const QList<QVariantList> rows{
            {"2026/1", "AYŞE KILIÇ", "İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ", "AV. SELİN AKGÜL", "2025/77 E.", "",
             QDate(2026, 3, 11), QTime(9, 30), QDate(2026, 3, 11), QTime(14, 0), QDate(2026, 3, 20)},
            {"2026/2", "ÖMER DOĞAN", "ANKARA 5. İŞ; ÇANKAYA, ADLİYE \\ B BLOK", "AV. CAN ÖZ", "2024/9", "2025/12",
             QDate(2026, 3, 11), QTime(8, 45), noDate, noTime, noDate},
            // stored in lower case: the lawyer filter still finds it
            {"2026/3", "ZEYNEP ÜNAL", "İZMİR 2. SULH HUKUK MAHKEMESİ", "av. selin akgül", "2026/3", "",
             QDate(2026, 3, 31), noTime, QDate(2026, 4, 1), QTime(10, 0), noDate},
            {"2026/4", "MEHMET ÖZ", "KONYA 4. İCRA DAİRESİ", "AV. CAN ÖZ", "2023/1", "",
             QDate(2026, 2, 28), QTime(11, 0), noDate, noTime, QDate(2026, 3, 1)},
            {"2026/5", "CEMİL TUNA", "BURSA 1. AĞIR CEZA MAHKEMESİ", "AV. CAN ÖZ", "", "",
             noDate, noTime, noDate, noTime, noDate},
            {"2026/6", "GÜLSÜM KOÇ", "KADIKÖY 2. AİLE MAHKEMESİ", "AV. SELİN AKGÜL", "2026/66", "",
             QDate(2026, 3, 11), QTime(9, 30), noDate, noTime, noDate},
        };
        // Positional binds overwrite the previous row's values before each exec.
        for (const QVariantList &r : rows) {
            for (int i = 0; i < r.size(); ++i)
                q.bindValue(i, r.at(i));
            QVERIFY_SQL(q, exec());
        }
        // Şule Demir exists only in the definition table, Can Öz only on files, and Selin Akgül in
        // both. This lets lawyerList show the merge and entriesPerDay show a lawyer with no
        // entries.
        TestDb::exec(db, "insert into avukat (AVUKAT) values ('AV. SELİN AKGÜL'), ('AV. ŞULE DEMİR')");
        QVERIFY(out.isValid());
    }
    void init()
    {
        // Each test gets a fresh folder bound to the shared database.
        folder = std::make_unique<ProgramFolder>(kDb);
        // Tests that need another day reassign this before they construct the screen.
        folder->context.today = [] { return kToday; };
    }
    void cleanup() { folder.reset(); }

    // Each day of March 2026 lists its entries in time order, entries
    // without a time first; days outside the month stay empty.
    void entriesPerDay_data()
    {
        // An empty lawyer means all lawyers, which chooseLawyer maps to the first combo item.
        QTest::addColumn<QString>("lawyer");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("shown");
        // The count of entries for the whole visible month, not for the day.
        QTest::addColumn<int>("total");

        // A default-constructed, empty QString selects all lawyers.
        const QString all;
        // Lines read "HH:mm  office no  client · court". The two 09:30 hearings are expected as
        // 2026/1 then 2026/6, and the 14:00 inspection of 2026/1 comes last.
        QTest::newRow("a busy day") << all << QDate(2026, 3, 11)
            << QStringList{"08:45  2026/2  ÖMER DOĞAN · ANKARA 5. İŞ; ÇANKAYA, ADLİYE \\ B BLOK",
                           "09:30  2026/1  AYŞE KILIÇ · İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ",
                           "09:30  2026/6  GÜLSÜM KOÇ · KADIKÖY 2. AİLE MAHKEMESİ",
                           "14:00  2026/1  AYŞE KILIÇ · İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ"}
            << 7;
        // The 1 March interim decision has no time, so its line carries no time prefix.
        QTest::newRow("interim decision, no time") << all << QDate(2026, 3, 1)
            << QStringList{"2026/4  MEHMET ÖZ · KONYA 4. İCRA DAİRESİ"} << 7;
        QTest::newRow("hearing without a time") << all << QDate(2026, 3, 31)
            << QStringList{"2026/3  ZEYNEP ÜNAL · İZMİR 2. SULH HUKUK MAHKEMESİ"} << 7;
        // 2026/4 has a hearing on 28 February, but February is not the shown month.
        QTest::newRow("day before the month") << all << QDate(2026, 2, 28) << QStringList{} << 7;
        // The 1 April inspection of 2026/3 is not listed while March is shown.
        QTest::newRow("day after the month") << all << QDate(2026, 4, 1) << QStringList{} << 7;
        QTest::newRow("quiet day") << all << QDate(2026, 3, 12) << QStringList{} << 7;
        // Selin Akgül's total of 5 is 2026/1's three entries, 2026/3's hearing and 2026/6's
        // hearing; 2026/2 on the same day is filtered out.
        QTest::newRow("one lawyer") << "AV. SELİN AKGÜL" << QDate(2026, 3, 11)
            << QStringList{"09:30  2026/1  AYŞE KILIÇ · İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ",
                           "09:30  2026/6  GÜLSÜM KOÇ · KADIKÖY 2. AİLE MAHKEMESİ",
                           "14:00  2026/1  AYŞE KILIÇ · İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ"}
            << 5;
        QTest::newRow("one lawyer, stored in lower case") << "AV. SELİN AKGÜL" << QDate(2026, 3, 31)
            << QStringList{"2026/3  ZEYNEP ÜNAL · İZMİR 2. SULH HUKUK MAHKEMESİ"} << 5;
        // Can Öz's total of 2 is 2026/2's hearing and 2026/4's decision; 2026/5 has no dates.
        QTest::newRow("the other lawyer") << "AV. CAN ÖZ" << QDate(2026, 3, 11)
            << QStringList{"08:45  2026/2  ÖMER DOĞAN · ANKARA 5. İŞ; ÇANKAYA, ADLİYE \\ B BLOK"} << 2;
        // A name from the definition table alone, with no file, gives an empty month.
        QTest::newRow("a lawyer without files") << "AV. ŞULE DEMİR" << QDate(2026, 3, 11) << QStringList{} << 0;
    }
    void entriesPerDay()
    {
        QFETCH(QString, lawyer);
        QFETCH(QDate, day);
        QFETCH(QStringList, shown);
        QFETCH(int, total);

        // Constructed per row, so each row starts from the default month view.
        Tdurusmatakvimi t(folder->context);
        t.show();
        QCOMPARE(t.firstDay(), QDate(2026, 3, 1));
        QCOMPARE(t.lastDay(), QDate(2026, 3, 31));
        chooseLawyer(t, lawyer);
        QCOMPARE(t.lawyer(), lawyer);
        QCOMPARE(t.entries().size(), total);
        QCOMPARE(texts(t.dayList(day)), shown);
        // No message dialog was raised while loading or filtering.
        QVERIFY(folder->dialogs.messages.isEmpty());

        // The data layer gives the same, whatever the screen does.
        const Result<QVector<takvim::Entry>> direct =
            takvim::entries(db, QDate(2026, 3, 1), QDate(2026, 3, 31), lawyer);
        QVERIFY2(direct, qPrintable(direct.message()));
        QCOMPARE(direct->size(), total);
    }

    void lawyerList()
    {
        // The definition table and every other name on a file, once each.
        const Result<QStringList> names = takvim::lawyers(db);
        QVERIFY2(names, qPrintable(names.message()));
        // Three names, each once: the lowercase spelling on 2026/3 does not add a fourth entry.
        QCOMPARE(names.value(), (QStringList{"AV. CAN ÖZ", "AV. SELİN AKGÜL", "AV. ŞULE DEMİR"}));
        Tdurusmatakvimi t(folder->context);
        t.show();
        // The all-lawyers item plus the three names.
        QCOMPARE(t.lawyerBox()->count(), 4);
        QCOMPARE(t.lawyerBox()->itemText(0), QString("Tüm Avukatlar"));
    }

    void monthAndWeek()
    {
        Tdurusmatakvimi t(folder->context);
        t.show();
        QCOMPARE(t.windowTitle(), QString("Duruşma Takvimi"));
        QCOMPARE(t.title()->text(), QString("Mart 2026"));
        QStringList weekdays;
        // The weekday labels share one object name and come back in creation order, Monday first.
        for (QLabel *l : t.findChildren<QLabel *>("haftaGunu"))
            weekdays << l->text();
        QCOMPARE(weekdays, (QStringList{"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"}));
        // Today is marked, and only today.
        QVERIFY(t.dayHeader(kToday)->property("bugun").toBool());
        QVERIFY(!t.dayHeader(kToday.addDays(1))->property("bugun").toBool());
        QCOMPARE(t.dayHeader(QDate(2026, 3, 1))->text(), QString("1 Mart"));
        // The export range follows the visible month until the user edits it.
        QCOMPARE(t.exportFrom()->date(), QDate(2026, 3, 1));
        QCOMPARE(t.exportTo()->date(), QDate(2026, 3, 31));

        QTest::mouseClick(t.nextButton(), Qt::LeftButton);
        QCOMPARE(t.title()->text(), QString("Nisan 2026"));
        QCOMPARE(texts(t.dayList(QDate(2026, 4, 1))),
                 QStringList{"10:00  2026/3  ZEYNEP ÜNAL · İZMİR 2. SULH HUKUK MAHKEMESİ"});
        // Two steps back from April reach February.
        QTest::mouseClick(t.previousButton(), Qt::LeftButton);
        QTest::mouseClick(t.previousButton(), Qt::LeftButton);
        QCOMPARE(t.title()->text(), QString("Şubat 2026"));
        QCOMPARE(t.entries().size(), 1); // the hearing of 28 February
        // Returns to the month of context.today, whatever the month shown before.
        QTest::mouseClick(t.todayButton(), Qt::LeftButton);
        QCOMPARE(t.title()->text(), QString("Mart 2026"));

        // The week of today: Monday to Sunday, entries on three lines.
        QTest::mouseClick(t.weekButton(), Qt::LeftButton);
        QCOMPARE(t.view(), Tdurusmatakvimi::View::Week);
        // 11 March 2026 is a Wednesday, so its week starts on Monday the 9th.
        QCOMPARE(t.firstDay(), QDate(2026, 3, 9));
        QCOMPARE(t.lastDay(), QDate(2026, 3, 15));
        QCOMPARE(t.title()->text(), QString("9 – 15 Mart 2026"));
        // 2026/1's hearing and inspection, 2026/2 and 2026/6, all on the 11th; the 20 March
        // decision is in the next week.
        QCOMPARE(t.entries().size(), 4);
        QCOMPARE(texts(t.dayList(kToday)).first(), QString("08:45  2026/2\nÖMER DOĞAN\nANKARA 5. İŞ; ÇANKAYA, ADLİYE \\ B BLOK"));
        // In week view, a day outside the week has no list at all, so a null pointer is expected.
        QVERIFY(!t.dayList(QDate(2026, 3, 16)));
        QVERIFY(t.dayHeader(kToday)->property("bugun").toBool());
        // Switching views moves the export range to the visible week.
        QCOMPARE(t.exportFrom()->date(), QDate(2026, 3, 9));
        QTest::mouseClick(t.nextButton(), Qt::LeftButton);
        QCOMPARE(t.title()->text(), QString("16 – 22 Mart 2026"));
        QCOMPARE(t.entries().size(), 1); // the interim decision of 20 March
        // Two more weeks from 16–22 March reach 30 March – 5 April, which crosses the month
        // boundary, so the title names both months.
        QTest::mouseClick(t.nextButton(), Qt::LeftButton);
        QTest::mouseClick(t.nextButton(), Qt::LeftButton);
        QCOMPARE(t.title()->text(), QString("30 Mart – 5 Nisan 2026"));
        // 2026/3's untimed hearing on 31 March and its inspection on 1 April.
        QCOMPARE(t.entries().size(), 2);
        // Two of its days are in March and five in April. This week was reached by paging;
        // monthWeekMonthStays covers a week opened straight from a month.
        QTest::mouseClick(t.monthButton(), Qt::LeftButton); // the month of most of its days
        QCOMPARE(t.title()->text(), QString("Nisan 2026"));
    }

    // Month to week and back stays where the user is, and the export range
    // follows: a week that crosses into another month goes back to the
    // month it was opened from.
    void monthWeekMonthStays_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("weekFrom");
        QTest::addColumn<QString>("month");
        // The Monday before Friday 1 January 2027 is 28 December 2026, yet returning from that
        // week must show January 2027.
        QTest::newRow("1 January, a Friday") << QDate(2027, 1, 1) << QDate(2026, 12, 28) << "Ocak 2027";
        // The week of 30 March is mostly April, but since it was opened from March the month view
        // goes back to March.
        QTest::newRow("31 March, a Tuesday") << QDate(2026, 3, 31) << QDate(2026, 3, 30) << "Mart 2026";
        QTest::newRow("mid-month") << kToday << QDate(2026, 3, 9) << "Mart 2026";
    }
    void monthWeekMonthStays()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, weekFrom);
        QFETCH(QString, month);
        // Set before construction, because the screen chooses its first month from today when it
        // is built.
        folder->context.today = [today] { return today; };
        Tdurusmatakvimi t(folder->context);
        t.show();
        QCOMPARE(t.title()->text(), month);
        // A second round shows the round trip does not drift by a week or a month.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(t.weekButton(), Qt::LeftButton);
            QCOMPARE(t.firstDay(), weekFrom);
            QCOMPARE(t.exportFrom()->date(), weekFrom);
            QCOMPARE(t.exportTo()->date(), weekFrom.addDays(6));
            QTest::mouseClick(t.monthButton(), Qt::LeftButton);
            QCOMPARE(t.title()->text(), month);
            // Back in month view, the export range covers the whole month again, from the 1st to
            // daysInMonth.
            QCOMPARE(t.exportFrom()->date(), QDate(today.year(), today.month(), 1));
            QCOMPARE(t.exportTo()->date(), QDate(today.year(), today.month(), today.daysInMonth()));
        }
    }

    // A day with 40 entries: its cell shows what fits and "+N daha" for the
    // rest, which opens the day with all 40; an entry there opens its case card.
    void crowdedDay()
    {
        // The fixture has nothing in May, so this day holds only the 40 rows added here.
        const QDate day(2026, 5, 13);
        QSqlQuery q(db);
        // Only the columns the calendar needs; the other columns are left to the database.
        QVERIFY_SQL(q, prepare("insert into muvekkil (BURONO, MUVEKIL1, MAHKEME, DURUSMATARIHI, DURUSMASAATI) "
                               "values (?,?,?,?,?)"));
        for (int i = 0; i < 40; ++i) {
            // Office numbers are padded to two digits, 2026/K00 to 2026/K39, so the delete pattern
            // matches them all.
            q.addBindValue(QStringLiteral("2026/K%1").arg(i, 2, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("MÜVEKKİL %1").arg(i));
            q.addBindValue(QStringLiteral("ANKARA %1. ASLİYE HUKUK").arg(i + 1));
            q.addBindValue(day);
            // Ten minutes apart from 08:00: entry 39 starts 390 minutes later, at 14:30.
            q.addBindValue(QTime(8, 0).addSecs(60 * 10 * i));
            QVERIFY_SQL(q, exec());
        }
        // Deletes the 40 rows on every exit, failed checks included, so May stays empty for
        // calendarFileRefusals.
        auto drop = qScopeGuard([this] { TestDb::exec(db, "delete from muvekkil where BURONO like '2026/K%'"); });
        QStringList opened;
        folder->context.today = [day] { return day; };
        // Records the requested office number instead of opening a card.
        folder->context.openCaseFile = [&opened](const QString &buroNo) { opened << buroNo; };
        Tdurusmatakvimi t(folder->context);
        // A fixed size keeps the cell small enough that some, but not all, of the 40 entries fit.
        t.resize(1366, 768);
        t.show();
        // Geometry is only real once the window is exposed; the fit count below depends on it.
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QListWidget *list = t.dayList(day);
        QVERIFY(list);
        QCOMPARE(list->count(), 40);
        QPushButton *more = t.moreButton(day);
        QVERIFY(more);
        // Polled, since the button's visibility is set after layout.
        QTRY_VERIFY(more->isVisible());
        int fits = 0;
        // Counts rows whose bottom edge lies inside the viewport. If 6 fit, the button must read
        // "+34 daha".
        for (int row = 0; row < list->count(); ++row)
            if (list->visualItemRect(list->item(row)).bottom() < list->viewport()->height())
                ++fits;
        QVERIFY(fits > 0 && fits < 40);
        QCOMPARE(more->text(), QStringLiteral("+%1 daha").arg(40 - fits));
        // The button exists even for a day without overflow, only hidden.
        QVERIFY(!t.moreButton(day.addDays(1))->isVisible());   // a day whose entries fit says nothing

        QTest::mouseClick(more, Qt::LeftButton);
        auto *window = t.findChild<QWidget *>("gunPenceresi");
        QVERIFY(window && window->isVisible());
        // The window title gives the date, the weekday and the full count.
        QCOMPARE(window->windowTitle(), QString("13 Mayıs 2026 Çarşamba – 40 kayıt"));
        auto *all = window->findChild<QListWidget *>();
        QCOMPARE(all->count(), 40);
        // Only the first line is compared: the time and office number of the last entry.
        QCOMPARE(all->item(39)->text().section('\n', 0, 0), QString("14:30  2026/K39"));
        // Key clicks reach the list only once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(all, Qt::Key_End);
        // End selects the last entry, and Return opens its case file through openCaseFile.
        QTest::keyClick(all, Qt::Key_Return);
        QCOMPARE(opened, QStringList{"2026/K39"});
        QTest::keyClick(all, Qt::Key_Escape);
        // Polled, since the window may go away only after the event loop runs.
        QTRY_VERIFY(!t.findChild<QWidget *>("gunPenceresi"));
    }

    // From the main window's "Rapor" menu to the case card of the entry
    // double-clicked.
    void doubleClickOpensCaseCard()
    {
        // Default company details are enough to build the main window.
        TSirketBilgileri info;
        Tanamenu m(folder->context, info);
        // The menu item is looked up by its object name as it stands.
        QAction *item = m.menuItem("DurumaTakvimi1");
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->text().remove('&'), QString("Duruşma Takvimi"));
        // Menu texts carry & mnemonics, so they are stripped before comparing.
        QMenu *rapor = nullptr;
        for (QAction *a : m.menuBar()->actions())
            if (a->text().remove('&') == "Rapor")
                rapor = a->menu();
        QVERIFY(rapor && rapor->actions().contains(item));
        QPushButton *button = m.navigationButton("dxButton17");
        QVERIFY(button && button->isEnabled());
        QCOMPARE(button->text(), QString("Duruşma Takvimi"));
        // The button sits on the first page of the navigation bar.
        QCOMPARE(m.navigationBar()->widget(0), button->parentWidget()); // RAPORLAR

        // Opening the calendar makes it the first open screen.
        item->trigger();
        auto *t = qobject_cast<Tdurusmatakvimi *>(m.openScreens().value(0));
        QVERIFY(t);
        QListWidget *list = t->dayList(kToday);
        QVERIFY(list);
        // On 11 March the order is 08:45 2026/2, 09:30 2026/1, 09:30 2026/6, so index 2 is 2026/6.
        // UserRole carries the office number that opens the card.
        QListWidgetItem *entry = list->item(2);
        QCOMPARE(entry->data(Qt::UserRole).toString(), QString("2026/6"));
        // Scrolled into view so the click point lies inside the viewport.
        list->scrollToItem(entry);
        const QPoint at = list->visualItemRect(entry).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(m.openScreens().size(), 1); // a single click only selects
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);

        // The double click opens the card as the second screen, keyed by the entry's office
        // number.
        auto *card = qobject_cast<CardBase *>(m.openScreens().value(1));
        QVERIFY(card);
        QCOMPARE(card->metaObject()->className(), "ruvo::Tfirmaf");
        QCOMPARE(card->keyBox()->text(), QString("2026/6"));
        QCOMPARE(card->record().text("MUVEKIL1"), QString("GÜLSÜM KOÇ"));
        QVERIFY(folder->dialogs.messages.isEmpty());
    }

    // "Takvime Aktar": one event per entry, read back by python3-icalendar;
    // a later export keeps every UID, so an import updates the events.
    void calendarFile()
    {
        Tdurusmatakvimi t(folder->context);
        t.show();
        // Extends the export to 1 April so 2026/3's inspection is included: 7 March entries plus 1
        // make 8.
        t.exportTo()->setDate(QDate(2026, 4, 1));
        const QString first = out.filePath("mart.ics");
        // The stubbed save dialog returns this queued name.
        folder->dialogs.fileNames.enqueue(first);
        QTest::mouseClick(t.exportButton(), Qt::LeftButton);
        QCOMPARE(folder->dialogs.messages, QStringList());
        QCOMPARE(folder->dialogs.saveDialogs.size(), 1);
        QCOMPARE(folder->dialogs.saveDialogs[0].defaultSuffix, QString("ics"));
        // The default name is built from the export range as yyyyMMdd dates.
        QCOMPARE(folder->dialogs.saveDialogs[0].defaultName, QString("durusma-takvimi-20260301-20260401"));
        QCOMPARE(t.note()->text(), QString("8 kayıt aktarıldı"));

        // Lines end in CRLF and are folded after 75 octets.
        QFile raw(first);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        QVERIFY(bytes.endsWith("END:VCALENDAR\r\n"));
        // Splitting on '\n' leaves an empty piece after the final CRLF, which the isEmpty test
        // accepts.
        for (const QByteArray &line : bytes.split('\n')) {
            QVERIFY2(line.isEmpty() || line.endsWith('\r'), line.constData());
            // 76 bytes is 75 octets of content plus the '\r'.
            QVERIFY2(line.size() <= 76, line.constData());
            // Re-encoding equals the original only if no UTF-8 sequence was split by a fold.
            QVERIFY(QString::fromUtf8(line).toUtf8() == line); // no character cut in two
        }

        const QJsonObject cal = parseIcs(first);
        // An empty object means python3 or the parse failed; that failure is logged by parseIcs.
        QVERIFY(!cal.isEmpty());
        QCOMPARE(cal["errors"].toArray().size(), 0);
        QCOMPARE(cal["zones"].toArray(), QJsonArray{"Europe/Istanbul"});
        const QHash<QString, QJsonObject> events = byUid(cal);
        QCOMPARE(cal["events"].toArray().size(), 8);
        // Equal to the array size, so no two events share a UID.
        QCOMPARE(events.size(), 8);

        struct Expected {
            const char *uid, *start, *end, *summary, *location;
        };
        // The UID is kind, percent-encoded office number and a fixed domain; "/" becomes %2F.
        // Timed events last one hour at +03:00. Untimed hearings and interim decisions are all-day
        // events whose end is the next day.
        const Expected expected[] = {
            {"durusma-2026%2F1@ruvo-vavad", "2026-03-11T09:30:00+03:00", "2026-03-11T10:30:00+03:00",
             "Duruşma: AYŞE KILIÇ", "İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ"},
            {"kesif-2026%2F1@ruvo-vavad", "2026-03-11T14:00:00+03:00", "2026-03-11T15:00:00+03:00",
             "Keşif: AYŞE KILIÇ", "İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ"},
            {"arakarar-2026%2F1@ruvo-vavad", "2026-03-20", "2026-03-21", "Ara Karar: AYŞE KILIÇ",
             "İSTANBUL 3. ASLİYE HUKUK MAHKEMESİ"},
            {"durusma-2026%2F2@ruvo-vavad", "2026-03-11T08:45:00+03:00", "2026-03-11T09:45:00+03:00",
             "Duruşma: ÖMER DOĞAN", "ANKARA 5. İŞ; ÇANKAYA, ADLİYE \\ B BLOK"},
            {"durusma-2026%2F3@ruvo-vavad", "2026-03-31", "2026-04-01", "Duruşma: ZEYNEP ÜNAL",
             "İZMİR 2. SULH HUKUK MAHKEMESİ"},
            {"kesif-2026%2F3@ruvo-vavad", "2026-04-01T10:00:00+03:00", "2026-04-01T11:00:00+03:00",
             "Keşif: ZEYNEP ÜNAL", "İZMİR 2. SULH HUKUK MAHKEMESİ"},
            {"arakarar-2026%2F4@ruvo-vavad", "2026-03-01", "2026-03-02", "Ara Karar: MEHMET ÖZ",
             "KONYA 4. İCRA DAİRESİ"},
            {"durusma-2026%2F6@ruvo-vavad", "2026-03-11T09:30:00+03:00", "2026-03-11T10:30:00+03:00",
             "Duruşma: GÜLSÜM KOÇ", "KADIKÖY 2. AİLE MAHKEMESİ"},
        };
        for (const Expected &e : expected) {
            const QJsonObject ev = events.value(e.uid);
            QVERIFY2(!ev.isEmpty(), e.uid);
            QCOMPARE(ev["start"].toString(), QString(e.start));
            QCOMPARE(ev["end"].toString(), QString(e.end));
            // A date-only start is 10 characters (YYYY-MM-DD); only timed events name the zone.
            QCOMPARE(ev["tzid"].toString(), QString(strlen(e.start) > 10 ? "Europe/Istanbul" : ""));
            QCOMPARE(ev["summary"].toString(), QString::fromUtf8(e.summary));
            QCOMPARE(ev["location"].toString(), QString::fromUtf8(e.location));
            QCOMPARE(ev["errors"].toArray().size(), 0);
        }
        // 2026/2's court holds ';', ',' and '\', which must survive escaping; the location compare
        // above shows they do. Its description lists the file's fields line by line.
        QCOMPARE(events.value("durusma-2026%2F2@ruvo-vavad")["description"].toString(),
                 QString("Büro No: 2026/2\nEsas No: 2024/9\nKarar No: 2025/12\nMüvekkil: ÖMER DOĞAN\nAvukat: AV. CAN ÖZ"));

        // The hearing moves; the next export of the same days carries the
        // same UIDs, the moved hearing at its new time.
        TestDb::exec(db, "update muvekkil set DURUSMATARIHI='2026-03-12', DURUSMASAATI='10:15' where BURONO='2026/1'");
        const QString second = out.filePath("mart-2.ics");
        folder->dialogs.fileNames.enqueue(second);
        QTest::mouseClick(t.exportButton(), Qt::LeftButton);
        const QHash<QString, QJsonObject> again = byUid(parseIcs(second));
        // The same UIDs in both exports let a calendar import update events instead of duplicating
        // them.
        QCOMPARE(QSet<QString>(again.keyBegin(), again.keyEnd()), QSet<QString>(events.keyBegin(), events.keyEnd()));
        QCOMPARE(again.value("durusma-2026%2F1@ruvo-vavad")["start"].toString(), QString("2026-03-12T10:15:00+03:00"));
        // Restored because the fixture is seeded only once and later tests expect the original
        // rows.
        TestDb::exec(db, "update muvekkil set DURUSMATARIHI='2026-03-11', DURUSMASAATI='09:30' where BURONO='2026/1'");

        // One lawyer's file holds that lawyer's entries only.
        chooseLawyer(t, "AV. CAN ÖZ");
        const QString third = out.filePath("can.ics");
        folder->dialogs.fileNames.enqueue(third);
        QTest::mouseClick(t.exportButton(), Qt::LeftButton);
        const QHash<QString, QJsonObject> can = byUid(parseIcs(third));
        QCOMPARE(QSet<QString>(can.keyBegin(), can.keyEnd()),
                 (QSet<QString>{"durusma-2026%2F2@ruvo-vavad", "arakarar-2026%2F4@ruvo-vavad"}));
    }

    void calendarFileRefusals_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing in the range") << QDate(2026, 5, 1) << QDate(2026, 5, 31)
                                              << "Seçilen aralıkta aktarılacak kayıt yok";
        QTest::newRow("end before start") << QDate(2026, 3, 31) << QDate(2026, 3, 1)
                                          << "Geçerli bir tarih aralığı giriniz";
        // A null QDate stands for a cleared end box.
        QTest::newRow("no end") << QDate(2026, 3, 1) << QDate() << "Geçerli bir tarih aralığı giriniz";
    }
    void calendarFileRefusals()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        Tdurusmatakvimi t(folder->context);
        t.show();
        t.exportFrom()->setDate(from);
        t.exportTo()->setDate(to);
        QTest::mouseClick(t.exportButton(), Qt::LeftButton);
        // Exactly one message, and no save dialog, so nothing is written.
        QCOMPARE(folder->dialogs.messages, QStringList{message});
        QVERIFY(folder->dialogs.saveDialogs.isEmpty());
    }

    // Writer details the screen does not show: an office number stored
    // twice, text escaping, folding and the growing sequence.
    void writer()
    {
        // Built in memory, so the writer is tested without the database.
        takvim::Entry e;
        e.kind = takvim::Kind::Hearing;
        e.date = QDate(2026, 6, 1);
        e.time = QTime(9, 0);
        // A space, a slash and a non-ASCII letter all end up percent-encoded in the UID, the
        // letter as its UTF-8 bytes.
        e.buroNo = "A B/Ç";
        // 8 × 15 characters trimmed to 119, many of them two bytes in UTF-8, so the SUMMARY must
        // be folded.
        e.client = QString("ŞÜKRÜ ÇAĞLAYAN ").repeated(8).trimmed();
        e.court = "X";
        const QString path = out.filePath("writer.ics");
        // A fixed stamp keeps the output repeatable between runs.
        const QDateTime stamp(QDate(2026, 3, 11), QTime(12, 0), Qt::UTC);
        // The same entry twice: the second UID gets "-2", so both events stay distinct.
        QVERIFY(takvim::writeICalendar(path, {e, e}, stamp));
        const QJsonObject cal = parseIcs(path);
        const QJsonArray events = cal["events"].toArray();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].toObject()["uid"].toString(), QString("durusma-A%20B%2F%C3%87@ruvo-vavad"));
        QCOMPARE(events[1].toObject()["uid"].toString(), QString("durusma-A%20B%2F%C3%87-2@ruvo-vavad"));
        QCOMPARE(events[0].toObject()["summary"].toString(), "Duruşma: " + e.client);
        const int sequence = events[0].toObject()["sequence"].toInt();
        // Written again one minute later: the expected rise of 60 matches the 60 seconds between
        // the two stamps.
        QVERIFY(takvim::writeICalendar(path, {e}, stamp.addSecs(60)));
        QCOMPARE(parseIcs(path)["events"].toArray()[0].toObject()["sequence"].toInt(), sequence + 60);
    }
};

// The widgets need a full application object, which QTEST_MAIN creates before running the slots.
QTEST_MAIN(tst_Takvim)
#include "tst_takvim.moc"
