/*
 * Drives the Tfirmaf case card through Qt Test against a private database, checking widgets, the
 * fake dialog log and the stored rows together. initTestCase creates the database and seeds two
 * file types and two lawyers. Before each test, init empties muvekkil, clears the recorded dialogs
 * and opens a fresh, active card, and cleanup destroys that card afterwards. Helpers seed and read
 * rows with plain SQL and send keys through CardKeys. FakeDialogs records each message, question
 * and opened document, and hands out answers queued before the key that asks. Each data-driven
 * test pairs a _data method, which declares columns and rows, with a test method that fetches
 * those columns by name.
 */
#include "cases/firmaf.h"
#include "cases/firmag.h"
#include "data/archive/archive.h"
#include "data/card/timebox.h"
#include "data/widgets/datebox.h"
#include "support/cardkeys.h"
#include "support/loginfixture.h"
#include "support/testdb.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ruvo;

// The case card driven through its real boxes against a private database.
class TestFirmaf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensEmptyOnFirstPage();
    void loadOnLeave_data();
    void loadOnLeave();
    void save_data();
    void save();
    void remove_data();
    void remove();
    void pick_data();
    void pick();
    void roundTrip_data();
    void roundTrip();
    void upperCaseAndWidth_data();
    void upperCaseAndWidth();
    void lawyerBoxes();
    void keysFromAnyBox_data();
    void keysFromAnyBox();
    void movement_data();
    void movement();
    void clientPageSendsCursorToAddress();
    void databaseErrorKeepsCard();
    void impossibleDateRefused();
    void leaving_data();
    void leaving();
    void dropDownTyping_data();
    void dropDownTyping();
    void openListTyping_data();
    void openListTyping();
    void storedTextKeepsItsCase();
    void storedValueNotListed();
    void dateAndTimeCheckedOnLeaving_data();
    void dateAndTimeCheckedOnLeaving();
    void notes();
    void enterCompletesDateAndTime_data();
    void enterCompletesDateAndTime();
    void storedNumberAsStored_data();
    void storedNumberAsStored();
    void charactersNotUnits_data();
    void charactersNotUnits();

private:
    // Stays closed when initTestCase could not create the database; init then skips every test
    // instead of running it against nothing.
    QSqlDatabase db;
    // Made once and shared by all tests. It supplies the card's context, the fake dialogs, the
    // settings that hold the archive root, and the folder where keysFromAnyBox expects the Tfirmag
    // layout file after F11.
    std::unique_ptr<ProgramFolder> folder;
    // Rebuilt by init for each test and reset by cleanup. openListTyping replaces it mid-test so
    // that file types inserted after init reach its lists.
    std::unique_ptr<Tfirmaf> card;

    // Every message, question and opened document lands here instead of on screen. A test pushes
    // its answers before pressing the key that asks, because the question is answered at the
    // moment it is put.
    FakeDialogs &dialogs() { return folder->dialogs; }
    // Looks the widget up by its column name; qobject_cast gives null when the widget is not a T,
    // which is why tests QVERIFY the pointer wherever the type matters.
    template <class T = QWidget> T *box(const QString &column) { return qobject_cast<T *>(card->box(column)); }
    // The file type drop-down, found by object name; movement_data uses the same name as a start
    // and a target.
    QComboBox *fileType() { return card->findChild<QComboBox *>("DBComboBox4"); }
    // Each seeded row also gets a two-name DOSYALAR list, so loading its number lists two
    // documents; dosya defaults to the seeded type "DAVA".
    void insertRow(const QString &buroNo, const QString &mahkeme, const QString &dosya = "DAVA");
    // BURONO=MAHKEME of every row, sorted.
    QStringList rows();
    // Gives the text "<no row>" when the query fails or finds no row, so a comparison against an
    // expected value fails with a readable value rather than on a null.
    QVariant stored(const QString &buroNo, const QString &column);
    // Types into the key box without leaving it, so the number is not loaded; save and movement
    // rely on this difference from loadKey.
    void typeKey(const QString &key);
    void loadKey(const QString &key); // types the key and leaves the box with Enter
    void typeInto(QWidget *box, const QString &text);
    void press(int key); // to the box that has the cursor
    QWidget *focused() { return QApplication::focusWidget(); }
    // Answers the modal picking list as soon as it shows.
    void answerPickingList(bool ok);
};

// Runs once before all tests; a failed QVERIFY here leaves db closed, and init then skips each
// test.
void TestFirmaf::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create("t_firmaf", "KORVEL");
    QVERIFY(db.isOpen());
    // These two file types and two lawyers are all the lists hold by default.
    // opensEmptyOnFirstPage expects a count of 2 and "AV. AYŞE" at index 1, and
    // storedValueNotListed expects the count to return to 2.
    QVERIFY(TestDb::exec(db, "insert into dosyaturu (TURU) values ('DAVA'), ('İCRA TAKİBİ')"));
    QVERIFY(TestDb::exec(db, "insert into avukat (AVUKAT) values ('AV. AHMET'), ('AV. AYŞE')"));
    folder = std::make_unique<ProgramFolder>("t_firmaf");
}

void TestFirmaf::init()
{
    // QSKIP ends this test as skipped, so no card is created and cleanup has only an empty pointer
    // to reset.
    if (!db.isOpen())
        QSKIP("no private database");
    // Only muvekkil is emptied. dosyaturu and avukat keep their seed for the whole run, so a test
    // that adds to them must remove the additions itself, as openListTyping does.
    QVERIFY(TestDb::exec(db, "delete from muvekkil"));
    // Drops what an earlier test recorded, so the counts of messages and questions a test compares
    // come from that test alone.
    dialogs().clear();
    // A fresh card per test, so no loaded record, changed box or focus carries over from the
    // previous test.
    card = std::make_unique<Tfirmaf>(folder->context, nullptr);
    card->show();
    // Key clicks and focus checks only reach an active window; without this wait the first
    // focused() comparison could see no widget.
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
}

void TestFirmaf::cleanup()
{
    // Destroys the card before the next init makes another one, so at most one card exists at a
    // time.
    card.reset();
}

void TestFirmaf::insertRow(const QString &buroNo, const QString &mahkeme, const QString &dosya)
{
    QSqlQuery q(db);
    QVERIFY_SQL(q, prepare("insert into muvekkil (BURONO, MAHKEME, DOSYA, DOSYALAR) values (?, ?, ?, ?)"));
    q.addBindValue(buroNo);
    q.addBindValue(mahkeme);
    q.addBindValue(dosya);
    // For buroNo "100" the list is "_100_dilekce.pdf/_100_karar.pdf"; loadOnLeave expects the card
    // to show these as the two names "_100_dilekce.pdf" and "_100_karar.pdf".
    q.addBindValue(QString("_%1_dilekce.pdf/_%1_karar.pdf").arg(buroNo));
    QVERIFY_SQL(q, exec());
}

QStringList TestFirmaf::rows()
{
    QStringList out;
    // Ordering by BURONO, then MAHKEME, makes the list comparable as a whole, for example
    // {"100=ESKİ", "200=BAŞKA"} whatever order the rows were written in.
    QSqlQuery q("select BURONO, MAHKEME from muvekkil order by BURONO, MAHKEME", db);
    while (q.next())
        out << q.value(0).toString() + "=" + q.value(1).toString();
    return out;
}

QVariant TestFirmaf::stored(const QString &buroNo, const QString &column)
{
    QSqlQuery q(db);
    q.prepare("select * from muvekkil where BURONO=?");
    q.addBindValue(buroNo);
    // Either failure gives the same marker, so a missing row and a failed query look alike to the
    // caller.
    if (!q.exec() || !q.next())
        return QVariant("<no row>");
    return q.record().value(column);
}

void TestFirmaf::typeKey(const QString &key) { CardKeys::typeKey(card.get(), key); }
void TestFirmaf::loadKey(const QString &key) { CardKeys::loadKey(card.get(), key); }
void TestFirmaf::typeInto(QWidget *box, const QString &text) { CardKeys::typeText(box, text); }
void TestFirmaf::press(int key) { CardKeys::press(key, card.get()); }

void TestFirmaf::answerPickingList(bool ok)
{
    // Parented to the test object and started before the key that opens the modal list, since that
    // key does not return until the list closes. The timer fires every 20 ms until a list is
    // showing.
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [timer, ok] {
        auto *list = qobject_cast<ListScreen *>(QApplication::activeModalWidget());
        // Until a ListScreen is the active modal widget, the tick does nothing and the timer keeps
        // running.
        if (!list)
            return;
        // Stops and deletes itself after the first list it answers, so it cannot also answer a
        // later list in the same test.
        timer->stop();
        timer->deleteLater();
        // accept takes the highlighted row onto the card; Escape closes the list and leaves the
        // card as it was.
        if (ok)
            list->accept();
        else
            QTest::keyClick(list, Qt::Key_Escape);
    });
    timer->start(20);
}

// ---- tests -------------------------------------------------------------------

void TestFirmaf::opensEmptyOnFirstPage()
{
    // Compared exactly, including the double blank and the trailing blank.
    QCOMPARE(card->windowTitle(), QString("Dosya  Takip "));
    QVERIFY(card->isWindow());
    QCOMPARE(card->pages()->currentIndex(), 0);
    QCOMPARE(card->pages()->tabText(0), QString("Müvekkil"));
    QCOMPARE(focused(), card->keyBox());
    // Both seeded file types are listed and none is chosen on an empty card.
    QCOMPARE(fileType()->count(), 2);
    QCOMPARE(fileType()->currentIndex(), -1);
    QCOMPARE(card->findChild<QComboBox *>("DBLookupComboBox1")->itemText(1), QString("AV. AYŞE"));
    QCOMPARE(card->findChild<QComboBox *>("DBComboBox5")->count(), 6);
    QVERIFY(dialogs().messages.isEmpty());
    // Each action is written as text and shortcut joined by "|". Actions without a shortcut end in
    // "|", and "Kaydet " keeps its trailing blank.
    QStringList menu;
    for (const QAction *a : card->popupMenu()->actions())
        menu << a->text() + "|" + a->shortcut().toString();
    QCOMPARE(menu, (QStringList{"Kaydet |F2", "Kayıt Sil|F3", "Cari Listesi|F11", "Değişiklik Geçmişi|", "Çıkış|"}));
    QCOMPARE(card->saveButton()->text(), QString("Kaydet"));
    QCOMPARE(card->exitButton()->text(), QString("Çıkış Esc"));
    QCOMPARE(card->documents()->title(), QString("Evraklar"));
    // Esc only hides the card.
    press(Qt::Key_Escape);
    // The card object still exists here and is destroyed only in cleanup; the check covers
    // visibility alone.
    QVERIFY(!card->isVisible());
}

void TestFirmaf::loadOnLeave_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mahkeme");   // shown after leaving the box
    QTest::addColumn<QStringList>("names"); // documents listed
    QTest::addColumn<bool>("leftBox");
    // This row's documents come from the DOSYALAR list that insertRow built from the number.
    QTest::newRow("stored number") << "100" << "ASLİYE HUKUK" << QStringList{"_100_dilekce.pdf", "_100_karar.pdf"} << true;
    QTest::newRow("new number") << "999" << "" << QStringList() << true;
    // A 20-character number loads whole; charactersNotUnits fills the same key box with 20
    // characters.
    QTest::newRow("20 characters") << "12345678901234567890" << "YİRMİ" << QStringList{"_12345678901234567890_dilekce.pdf", "_12345678901234567890_karar.pdf"} << true;
    // With an empty number the key box keeps the cursor, so the test skips the checks that need a
    // loaded record.
    QTest::newRow("empty box cannot be left") << "" << "" << QStringList() << false;
}

void TestFirmaf::loadOnLeave()
{
    QFETCH(QString, key);
    QFETCH(QString, mahkeme);
    QFETCH(QStringList, names);
    QFETCH(bool, leftBox);
    insertRow("100", "ASLİYE HUKUK");
    insertRow("12345678901234567890", "YİRMİ");
    // Something unsaved on the card is replaced by the stored row.
    box<QLineEdit>("MAHKEME")->setText("KAYDEDİLMEDİ");
    loadKey(key);
    // leftBox true means the cursor moved off the key box after Enter; false means it stayed
    // there.
    QCOMPARE(focused() == card->keyBox(), !leftBox);
    if (leftBox) {
        QCOMPARE(box<QLineEdit>("MAHKEME")->text(), mahkeme);
        QCOMPARE(card->documents()->names(), names);
        // Only a stored row brings a file type. insertRow stores "DAVA", so "100" shows DAVA,
        // while the new number "999" shows none.
        QCOMPARE(fileType()->currentText(), mahkeme.isEmpty() ? QString() : QString("DAVA"));
    }
    QVERIFY(dialogs().messages.isEmpty());
}

void TestFirmaf::save_data()
{
    QTest::addColumn<QString>("load");     // number loaded by leaving the box
    QTest::addColumn<QString>("typed");    // then typed without leaving ("" = unchanged)
    QTest::addColumn<bool>("chooseType");
    QTest::addColumn<QString>("mahkeme");  // typed into "Mahkeme" after loading
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");

    // Rows as seeded by save(). Every refused case must leave exactly these.
    const QStringList before{"100=ESKİ", "200=BAŞKA"};
    QTest::newRow("insert new number") << "300" << "" << true << "YENİ" << "" << QStringList{"100=ESKİ", "200=BAŞKA", "300=YENİ"};
    QTest::newRow("update stored number") << "100" << "" << true << "YENİ" << "" << QStringList{"100=YENİ", "200=BAŞKA"};
    // Nothing is loaded or typed, so F2 meets an empty number and only reports nothingToSave.
    QTest::newRow("empty number") << "" << "" << true << "" << CardBase::nothingToSave() << before;
    // chooseType false clears the file type to index -1. The card refuses to save and puts the
    // cursor on the file type.
    QTest::newRow("empty file type") << "300" << "" << false << "YENİ" << Tfirmaf::fileTypeRequired() << before;
    // F2 with a number typed but never loaded writes neither over its row
    // nor a copy under it: the number is loaded instead.
    const QString loadedFirst = "Önce %1 numaralı dosya ekrana getirildi; o kayda bir şey yazılmadı.\n"
                                "Bilgileri gözden geçirip yeniden kaydediniz.";
    // 200 is loaded, then 100 is typed but not loaded. F2 loads 100 instead of saving, names 100
    // in its message, and neither row gets DEĞİŞTİ.
    QTest::newRow("typed number has a row") << "200" << "100" << true << "DEĞİŞTİ" << loadedFirst.arg("100") << before;
    // 400 has no row: F2 loads it as new, and KOPYA typed for 200 is written nowhere.
    QTest::newRow("typed number is new") << "200" << "400" << true << "KOPYA" << loadedFirst.arg("400") << before;
}

void TestFirmaf::save()
{
    QFETCH(QString, load);
    QFETCH(QString, typed);
    QFETCH(bool, chooseType);
    QFETCH(QString, mahkeme);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    insertRow("100", "ESKİ");
    insertRow("200", "BAŞKA");
    // Loading, typing Mahkeme and choosing the file type happen only when a number is loaded; the
    // "empty number" row does none of these.
    if (!load.isEmpty()) {
        loadKey(load);
        if (!mahkeme.isEmpty())
            typeInto(box("MAHKEME"), mahkeme);
        // Index 0 is the seeded "DAVA"; -1 leaves no type chosen.
        fileType()->setCurrentIndex(chooseType ? 0 : -1);
    }
    // Changes the key box after loading without leaving it, which creates the loaded-versus-typed
    // mismatch the last two rows test.
    if (!typed.isEmpty())
        typeKey(typed);
    // Starts from page 2 so that the check below proves every outcome of F2 returns the card to
    // page 0.
    card->pages()->setCurrentIndex(2);
    press(Qt::Key_F2);

    QCOMPARE(dialogs().messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(this->rows(), rows);
    QCOMPARE(card->pages()->currentIndex(), 0);
    if (message.isEmpty()) {
        // Saved: the card starts again.
        QVERIFY(card->keyBox()->text().isEmpty());
        QVERIFY(box<QLineEdit>("MAHKEME")->text().isEmpty());
        QCOMPARE(focused(), card->keyBox());
        // The saved number has exactly one row. For "insert new number" the pattern "^300="
        // matches only "300=YENİ", which also shows no copy was written.
        QCOMPARE(this->rows().filter(QRegularExpression("^" + (typed.isEmpty() ? load : typed) + "=")).size(), 1);
    } else if (message == Tfirmaf::fileTypeRequired()) {
        QCOMPARE(focused(), static_cast<QWidget *>(fileType()));
    } else if (!typed.isEmpty()) {
        // The typed number's record is on the card now.
        QCOMPARE(card->keyBox()->text(), typed);
        QCOMPARE(box<QLineEdit>("MAHKEME")->text(), typed == "100" ? QString("ESKİ") : QString());
    } else {
        QCOMPARE(focused(), card->keyBox());
        if (!mahkeme.isEmpty()) // the card keeps what it shows
            QCOMPARE(box<QLineEdit>("MAHKEME")->text(), mahkeme);
    }
}

// questions is how many confirmation questions are expected: one for any non-empty number, even
// one without a row, and none when the number is empty.
void TestFirmaf::remove_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("yes") << "100" << true << QStringList() << 1 << QStringList{"200=BAŞKA"};
    QTest::newRow("no") << "100" << false << QStringList() << 1 << QStringList{"100=ESKİ", "200=BAŞKA"};
    QTest::newRow("empty number") << "" << true << QStringList{CardBase::nothingToDelete()} << 0
                                  << QStringList{"100=ESKİ", "200=BAŞKA"};
    // 555 is loaded as new with no row. Yes is answered, the card is cleared and the table stays
    // as it was.
    QTest::newRow("number without row") << "555" << true << QStringList() << 1 << QStringList{"100=ESKİ", "200=BAŞKA"};
}

void TestFirmaf::remove()
{
    QFETCH(QString, key);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, questions);
    QFETCH(QStringList, rows);
    insertRow("100", "ESKİ");
    insertRow("200", "BAŞKA");
    // For the empty key the box is not left, so F3 is pressed with nothing loaded.
    loadKey(key);
    // Kept so a No or a refused delete can be checked to leave Mahkeme as it was.
    const QString shown = box<QLineEdit>("MAHKEME")->text();
    // Queued before F3 because the question is answered as soon as it is put.
    dialogs().answers << answer;
    press(Qt::Key_F3);

    QCOMPARE(dialogs().messages, messages);
    QCOMPARE(dialogs().questions.size(), questions);
    if (questions) {
        QCOMPARE(dialogs().questions[0].title, QString("Dikkat"));
        // The common question, then the record it is about; No is the default.
        QVERIFY(dialogs().questions[0].text.startsWith("Kaydı Silmek İstiyormusunuz  ? "));
        QVERIFY2(dialogs().questions[0].text.endsWith(key + " numaralı dosya"), qPrintable(dialogs().questions[0].text));
        QCOMPARE(dialogs().questions[0].defaultAnswer, Answer::No);
    }
    QCOMPARE(this->rows(), rows);
    // Worked cases: "yes" gives true and true, so the card is cleared. "no" keeps 100 and ESKİ.
    // "empty number" has an empty key, so nothing is cleared and both boxes stay empty.
    const bool cleared = answer && !key.isEmpty();
    QCOMPARE(card->keyBox()->text(), cleared ? QString() : key);
    QCOMPARE(box<QLineEdit>("MAHKEME")->text(), cleared ? QString() : shown);
    // Only 100 has documents, and only while it was not deleted; "555" and "" list none.
    QCOMPARE(card->documents()->names().isEmpty(), cleared || key != "100");
}

void TestFirmaf::pick_data()
{
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mahkeme");
    QTest::newRow("ok takes the row") << true << true << "700" << "SEÇİLEN";
    QTest::newRow("esc leaves the card") << true << false << "100" << "ESKİ";
    QTest::newRow("ok on an empty list") << false << true << "" << "";
}

void TestFirmaf::pick()
{
    QFETCH(bool, withRow);
    QFETCH(bool, ok);
    QFETCH(QString, key);
    QFETCH(QString, mahkeme);
    // 100 is loaded first so that "esc leaves the card" has a record to keep.
    insertRow("100", "ESKİ");
    loadKey("100");
    if (withRow)
        QVERIFY(TestDb::exec(db, "update muvekkil set BURONO='700', MAHKEME='SEÇİLEN', DOSYALAR='_700_a.pdf'"));
    else
        QVERIFY(TestDb::exec(db, "delete from muvekkil"));
    // Armed before F11 because F11 blocks in the modal list until the timer answers it.
    answerPickingList(ok);
    press(Qt::Key_F11);

    QCOMPARE(card->keyBox()->text(), key);
    QCOMPARE(box<QLineEdit>("MAHKEME")->text(), mahkeme);
    // The card's record follows the boxes: 700 after OK, 100 after Esc, and empty after OK on an
    // empty list.
    QCOMPARE(card->record().text("BURONO"), key);
    if (ok && withRow) {
        QCOMPARE(card->documents()->names(), QStringList{"_700_a.pdf"});
        // Taken as loaded: F2 saves it straight back under its number.
        press(Qt::Key_F2);
        QCOMPARE(dialogs().messages, QStringList());
        // The picked row is saved under its own number with no copy, so the table holds one row.
        QCOMPARE(rows(), QStringList{"700=SEÇİLEN"});
    }
}

void TestFirmaf::roundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sql");   // value stored before, as SQL
    QTest::addColumn<QString>("shown"); // what the box shows
    // "-" leaves the box as loaded; "" empties it and types nothing.
    QTest::addColumn<QString>("typed"); // typed over it ("-" = untouched, "" = emptied)
    QTest::addColumn<QVariant>("saved");
    QTest::newRow("null date stays null") << "KARARTARIHI" << "NULL" << "" << "-" << QVariant();
    // Typed into the date mask as digits, "05032024" fills in 05.03.2024, which is stored as 5
    // March 2024.
    QTest::newRow("date typed") << "DURUSMATARIHI" << "NULL" << "" << "05032024" << QVariant(QDate(2024, 3, 5));
    QTest::newRow("date kept") << "KESIFTARIHI" << "'2023-12-31'" << "31.12.2023" << "-" << QVariant(QDate(2023, 12, 31));
    QTest::newRow("date emptied") << "DAVATARIHI" << "'2023-12-31'" << "31.12.2023" << "" << QVariant();
    QTest::newRow("null time stays null") << "DURUSMASAATI" << "NULL" << "" << "-" << QVariant();
    QTest::newRow("time typed") << "DURUSMASAATI" << "NULL" << "" << "0930" << QVariant(QTime(9, 30));
    // The stored seconds are not shown, yet an untouched box saves them back unchanged as
    // 14:05:30.
    QTest::newRow("time kept with seconds") << "KESIFSAATI" << "'14:05:30'" << "14:05" << "-" << QVariant(QTime(14, 5, 30));
    QTest::newRow("time emptied") << "KESIFSAATI" << "'14:05:00'" << "14:05" << "" << QVariant();
}

void TestFirmaf::roundTrip()
{
    QFETCH(QString, column);
    QFETCH(QString, sql);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QVariant, saved);
    insertRow("100", "ESKİ");
    // Sets the one column under test to the SQL literal, NULL or quoted, before the card loads the
    // row.
    QVERIFY(TestDb::exec(db, QString("update muvekkil set %1=%2").arg(column, sql)));
    loadKey("100");
    auto *edit = box<QLineEdit>(column);
    QVERIFY(edit);
    // Removes mask placeholders and separators from the box, and separators from the expected
    // text. An empty date mask then compares as "", and "31.12.2023" compares as "31122023".
    QCOMPARE(edit->displayText().remove(QRegularExpression("[_.:]")), QString(shown).remove(QRegularExpression("[.:]")));
    if (typed != "-") {
        // Selecting all and deleting empties the mask, and typing from position 0 makes the digits
        // fill it from its start.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, typed);
    }
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages, QStringList());
    const QVariant value = stored("100", column);
    // A NULL in the table must match an invalid expected value; the values themselves are compared
    // only when one is expected.
    QCOMPARE(value.isNull(), !saved.isValid());
    if (saved.typeId() == QMetaType::QTime) // the driver hands TIME over as text
        QCOMPARE(QTime::fromString(value.toString(), Qt::ISODate), saved.toTime());
    else if (saved.isValid())
        QCOMPARE(value, saved);
}

void TestFirmaf::upperCaseAndWidth_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("pasted");   // with Ctrl+V, else typed key by key
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Turkish casing is expected: "i" becomes "İ", while "ı" in the next row becomes "I".
    QTest::newRow("dotted i") << "MAHKEME" << false << "istanbul" << "İSTANBUL";
    QTest::newRow("dotless i") << "KONUSU" << false << "ılık şüphe çağrı" << "ILIK ŞÜPHE ÇAĞRI";
    QTest::newRow("client page") << "MUVEKIL1" << false << "ayşe öz" << "AYŞE ÖZ";
    QTest::newRow("counsel page") << "VEKIL3ADRES" << false << "izmir" << "İZMİR";
    // ESASNO is upper-cased, but KARARNO and BUROARSIVNO in the next rows keep what is typed.
    QTest::newRow("docket number") << "ESASNO" << false << "2024/12 e" << "2024/12 E";
    QTest::newRow("decision number keeps case") << "KARARNO" << false << "2024/5 k" << "2024/5 k";
    QTest::newRow("archive number keeps case") << "BUROARSIVNO" << false << "a-12" << "a-12";
    // 26 letters are cut to the box's 20 characters, "a" to "t", with "i" upper-cased to "İ".
    QTest::newRow("cut to width") << "SMM1" << false << "abcdefghijklmnopqrstuvwxyz" << "ABCDEFGHİJKLMNOPQRST";
    // Pasted rows go through Ctrl+V instead of key clicks and must end up the same as typed ones.
    QTest::newRow("pasted: dotted and dotless i") << "MAHKEME" << true << "istanbul ılık" << "İSTANBUL ILIK";
    QTest::newRow("pasted: client page") << "MUVEKIL1" << true << "ayşe öztürk" << "AYŞE ÖZTÜRK";
    QTest::newRow("pasted: keeps case") << "KARARNO" << true << "2024/5 k" << "2024/5 k";
    QTest::newRow("pasted: cut to width") << "SMM1" << true << "abcdefghijklmnopqrstuvwxyz" << "ABCDEFGHİJKLMNOPQRST";
}

void TestFirmaf::upperCaseAndWidth()
{
    QFETCH(QString, column);
    QFETCH(bool, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // No row is seeded, so 100 loads as a new number and the boxes start empty.
    loadKey("100");
    QWidget *edit = box(column);
    // Brings the page that holds the box to the front so the box can take focus.
    for (int page = 0; page < card->pages()->count(); ++page)
        if (card->pages()->widget(page)->isAncestorOf(edit))
            card->pages()->setCurrentIndex(page);
    if (pasted) {
        QApplication::clipboard()->setText(typed);
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeInto(edit, typed);
    }
    QCOMPARE(qobject_cast<QLineEdit *>(edit)->text(), shown);
    // The record follows the box as it changes, before any save.
    QCOMPARE(card->record().text(column), shown);
}

// A stored text is shown as stored, lower-case letters and all; what the
// user adds to it turns upper case.
void TestFirmaf::storedTextKeepsItsCase()
{
    insertRow("100", "Ankara asliye");
    loadKey("100");
    auto *edit = box<QLineEdit>("MAHKEME");
    QCOMPARE(edit->text(), QString("Ankara asliye"));
    edit->setFocus(Qt::MouseFocusReason);
    // The cursor goes to the end with nothing selected, so the added text is appended to the
    // stored text instead of replacing it.
    edit->end(false);
    for (const QChar c : QString(" iş")) {
        // Key code 0 with text only, so each character arrives as typed text, Turkish letters
        // included.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    QApplication::clipboard()->setText(" mahkemesi");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // Stored "Ankara asliye" keeps its case, while the typed " iş" becomes " İŞ" and the pasted "
    // mahkemesi" becomes " MAHKEMESİ".
    QCOMPARE(edit->text(), QString("Ankara asliye İŞ MAHKEMESİ"));
    QCOMPARE(card->record().text("MAHKEME"), edit->text());
}

void TestFirmaf::lawyerBoxes()
{
    loadKey("100");
    auto *lookup = card->findChild<QComboBox *>("DBLookupComboBox1");
    auto *free = card->findChild<QLineEdit *>("DBEdit48");
    // Index 1 is the seeded "AV. AYŞE"; choosing it copies the name into the free lawyer box.
    lookup->setCurrentIndex(1);
    QCOMPARE(free->text(), QString("AV. AYŞE"));
    typeInto(free, "AV. YENİ");
    // The list shows the typed lawyer too, as the one value it does not hold.
    QCOMPARE(lookup->currentText(), QString("AV. YENİ"));
    // Two seeded lawyers plus the typed one.
    QCOMPARE(lookup->count(), 3);
    // Index 1 is "İCRA TAKİBİ". No row was seeded, so F2 inserts 100 rather than updating it.
    fileType()->setCurrentIndex(1);
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(stored("100", "AVUKAT").toString(), QString("AV. YENİ"));
    QCOMPARE(stored("100", "DOSYA").toString(), QString("İCRA TAKİBİ"));
    // Reloading shows the stored free lawyer in both boxes, the list again holding it as an extra
    // entry.
    loadKey("100");
    QCOMPARE(free->text(), QString("AV. YENİ"));
    QCOMPARE(lookup->currentText(), QString("AV. YENİ"));
}

void TestFirmaf::keysFromAnyBox_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    QTest::newRow("F2 from a counsel page box") << "VEKIL2TELEFON" << 2 << int(Qt::Key_F2);
    QTest::newRow("F2 from the note") << "ACIKLAMA" << 0 << int(Qt::Key_F2);
    QTest::newRow("F2 from a date box") << "SOZTAR" << 0 << int(Qt::Key_F2);
    QTest::newRow("F2 from a drop-down") << "MUVEKILDURUMU" << 0 << int(Qt::Key_F2);
    QTest::newRow("F3 from an opposing party box") << "KARSI1" << 1 << int(Qt::Key_F3);
    QTest::newRow("F11 from a time box") << "KESIFSAATI" << 0 << int(Qt::Key_F11);
    QTest::newRow("Esc from a client box") << "MUVEKIL3SEMT" << 0 << int(Qt::Key_Escape);
}

void TestFirmaf::keysFromAnyBox()
{
    QFETCH(QString, column);
    QFETCH(int, page);
    QFETCH(int, key);
    insertRow("100", "ESKİ");
    loadKey("100");
    // Each box sits on the given page, so that page is shown before the box is given focus.
    card->pages()->setCurrentIndex(page);
    box(column)->setFocus();
    QCOMPARE(focused(), box(column));
    // Answers the F3 question; for the other keys the answer is never asked for.
    dialogs().answers << true;
    // F11 blocks in the picking list, so the timer is armed to close it with Esc.
    if (key == Qt::Key_F11)
        answerPickingList(false);
    press(key);
    switch (key) {
    case Qt::Key_F2:
        QCOMPARE(dialogs().messages, QStringList());
        QVERIFY(card->keyBox()->text().isEmpty()); // saved and cleared
        // Saving over 100 leaves its one row unchanged, since nothing on the card was edited.
        QCOMPARE(rows(), QStringList{"100=ESKİ"});
        break;
    case Qt::Key_F3:
        QCOMPARE(dialogs().questions.size(), 1);
        QCOMPARE(rows(), QStringList());
        break;
    case Qt::Key_F11:
        QCOMPARE(card->keyBox()->text(), QString("100")); // the list was shown and closed with Esc
        // The layout file exists in the program folder once the list has been shown.
        QVERIFY(QFile::exists(folder->dir.filePath(Tfirmag::LayoutFile)));
        break;
    default:
        // Esc from any box hides the card; no question comes because nothing was changed.
        QVERIFY(!card->isVisible());
    }
}

void TestFirmaf::movement_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // A name in these columns is either an object name or a column name that box() resolves.
    QTest::newRow("Enter from the number") << "BURONO" << int(Qt::Key_Return) << "DBComboBox4";
    QTest::newRow("Down from the number") << "BURONO" << int(Qt::Key_Down) << "DBComboBox4";
    QTest::newRow("Up to the number") << "DBEdit49" << int(Qt::Key_Up) << "DBComboBox4";
    QTest::newRow("Enter to the lawyer list") << "DBEdit49" << int(Qt::Key_Enter) << "DBLookupComboBox1";
    QTest::newRow("Right in the file type") << "DBComboBox4" << int(Qt::Key_Right) << "DBEdit49";
    QTest::newRow("Left in the file type") << "DBComboBox4" << int(Qt::Key_Left) << "Edit1";
    QTest::newRow("Enter leaves the file type") << "DBComboBox4" << int(Qt::Key_Return) << "DBEdit49";
    QTest::newRow("Enter leaves the lawyer list for the free box") << "DBLookupComboBox1" << int(Qt::Key_Return)
                                                                   << "DBEdit48";
    QTest::newRow("Enter leaves a typed drop-down") << "DBComboBox1" << int(Qt::Key_Return) << "DBDateEdit2";
    QTest::newRow("free lawyer box, then Mahkeme") << "DBEdit48" << int(Qt::Key_Return) << "DBedit1";
    QTest::newRow("Right from the state to the first client") << "DBComboBox5" << int(Qt::Key_Right) << "MUVEKIL1";
    QTest::newRow("Down inside a client block") << "MUVEKIL1TELEFON" << int(Qt::Key_Down) << "SMM1";
    // Enter from AUS3 skips the pages that are not shown and lands on ListBox1.
    QTest::newRow("hidden pages are passed over") << "AUS3" << int(Qt::Key_Return) << "ListBox1";
    QTest::newRow("Enter leaves a date box") << "DBDateEdit1" << int(Qt::Key_Return) << "DBDateEdit7";
    QTest::newRow("Enter leaves a time box") << "dxDBTimeEdit2" << int(Qt::Key_Enter) << "DBDateEdit6";
    // Down inside a date or time box keeps the cursor there, unlike Down elsewhere.
    QTest::newRow("Down in a date box stays") << "DBDateEdit1" << int(Qt::Key_Down) << "DBDateEdit1";
    QTest::newRow("Down in a time box stays") << "dxDBTimeEdit2" << int(Qt::Key_Down) << "dxDBTimeEdit2";
    QTest::newRow("Enter in the note stays") << "DBRichEdit1" << int(Qt::Key_Return) << "DBRichEdit1";
}

void TestFirmaf::movement()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    // Types a number without loading it. A non-empty key box lets the cursor leave, while an empty
    // one keeps it, as clientPageSendsCursorToAddress shows.
    typeKey("100");
    // Tries the object name first, then the column name, for example "MUVEKIL1TELEFON".
    QWidget *start = card->findChild<QWidget *>(from);
    if (!start)
        start = box(from);
    QVERIFY(start);
    start->setFocus();
    QCOMPARE(focused(), start);
    press(key);
    // Compares object names, so a target given as a column, such as "SMM1", must be the widget's
    // object name too.
    QCOMPARE(focused()->objectName(), to);
}

void TestFirmaf::clientPageSendsCursorToAddress()
{
    loadKey("100");
    // Focus is placed on page 1, then page 0 is brought back. The card sends the cursor to the
    // first client address, not to the box that had it last.
    card->pages()->setCurrentIndex(1);
    box("KARSI1")->setFocus();
    card->pages()->setCurrentIndex(0);
    QCOMPARE(focused(), box("MUVEKIL1ADRES"));
    // Enter from an empty number box goes nowhere.
    typeKey("");
    press(Qt::Key_Return);
    // Enter with an empty number leaves the cursor in the key box.
    QCOMPARE(focused(), card->keyBox());
    // With the number still empty, even a mouse click on another box leaves the cursor in the key
    // box.
    box("MAHKEME")->setFocus(Qt::MouseFocusReason);
    QCOMPARE(focused(), card->keyBox());
}

void TestFirmaf::databaseErrorKeepsCard()
{
    insertRow("100", "ESKİ");
    loadKey("100");
    typeInto(box("MAHKEME"), "DEĞİŞTİ");
    // With the table renamed, both the save and the reload that follows fail.
    QVERIFY(TestDb::exec(db, "rename table muvekkil to muvekkil_yok"));
    press(Qt::Key_F2);
    loadKey("100");
    // Renamed back before the checks, so a failing QCOMPARE cannot leave the table missing for the
    // tests that follow.
    QVERIFY(TestDb::exec(db, "rename table muvekkil_yok to muvekkil"));
    // One error for the failed save and one for the failed load; each names the table.
    QCOMPARE(dialogs().messages.size(), 2);
    for (const QString &m : dialogs().messages)
        QVERIFY2(m.contains("muvekkil"), qPrintable(m));
    // After both failures the card still shows the edit, keeps it in its record and lists the two
    // documents of 100, while the row stays as stored.
    QCOMPARE(box<QLineEdit>("MAHKEME")->text(), QString("DEĞİŞTİ"));
    QCOMPARE(card->record().text("MAHKEME"), QString("DEĞİŞTİ"));
    QCOMPARE(card->documents()->names().size(), 2);
    QCOMPARE(rows(), QStringList{"100=ESKİ"});
}

void TestFirmaf::impossibleDateRefused()
{
    // A new number with a file type chosen, so the impossible date is the only thing that can stop
    // the save.
    loadKey("300");
    fileType()->setCurrentIndex(0);
    auto *hearing = box<DateBox>("DURUSMATARIHI");
    QVERIFY(hearing);
    hearing->setFocus();
    hearing->selectAll();
    // Digits fill the date mask, so "31022024" is shown as 31.02.2024, a day that does not exist.
    QTest::keyClicks(hearing, "31022024");
    QCOMPARE(hearing->text(), QString("31.02.2024"));
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages.size(), 1);
    QVERIFY2(dialogs().messages.first().startsWith("Duruşma Tarihi kutusundaki tarih geçersiz: \"31.02.2024\""),
             qPrintable(dialogs().messages.first()));
    // The save is refused outright rather than storing the row with the date left empty.
    QCOMPARE(rows(), QStringList{}); // nothing stored, not even with an empty date
    QCOMPARE(focused(), static_cast<QWidget *>(hearing));
    QCOMPARE(hearing->text(), QString("31.02.2024")); // what was typed stays
}

// Leaving a record: Esc, another number, "Liste". The question comes only
// after a change; Esc inside an open list closes only the list.
void TestFirmaf::leaving_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");      // -1: no question expected
    QTest::addColumn<bool>("cardStays");
    QTest::addColumn<QString>("key");     // in the key box afterwards
    QTest::addColumn<QString>("mahkeme"); // shown afterwards
    QTest::addColumn<QString>("stored");  // MAHKEME of 100 afterwards
    // Answers are carried as ints so that -1 can mean no question at all.
    const int none = -1, yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
    QTest::newRow("Esc, unchanged") << "esc" << false << none << false << "100" << "ESKİ" << "ESKİ";
    QTest::newRow("Esc, Evet") << "esc" << true << yes << false << "100" << "DEĞİŞTİ" << "DEĞİŞTİ";
    QTest::newRow("Esc, Hayır") << "esc" << true << no << false << "100" << "DEĞİŞTİ" << "ESKİ";
    // Vazgeç keeps the card open with the edit on it and nothing saved.
    QTest::newRow("Esc, Vazgeç") << "esc" << true << cancel << true << "100" << "DEĞİŞTİ" << "ESKİ";
    QTest::newRow("exit button, Vazgeç") << "click exit" << true << cancel << true << "100" << "DEĞİŞTİ" << "ESKİ";
    // Esc in an open list closes only the list. Even though Mahkeme was changed, no question comes
    // and the card stays.
    QTest::newRow("Esc in the open file-type list") << "esc in list" << true << none << true << "100" << "DEĞİŞTİ" << "ESKİ";
    QTest::newRow("Esc in the open state list") << "esc in state list" << false << none << true << "100" << "ESKİ" << "ESKİ";
    QTest::newRow("another number, unchanged") << "200" << false << none << true << "200" << "BAŞKA" << "ESKİ";
    QTest::newRow("another number, Evet") << "200" << true << yes << true << "200" << "BAŞKA" << "DEĞİŞTİ";
    QTest::newRow("another number, Hayır") << "200" << true << no << true << "200" << "BAŞKA" << "ESKİ";
    // Vazgeç on another number puts 100 back in the key box and keeps the edit.
    QTest::newRow("another number, Vazgeç") << "200" << true << cancel << true << "100" << "DEĞİŞTİ" << "ESKİ";
    QTest::newRow("Liste, Vazgeç") << "liste" << true << cancel << true << "100" << "DEĞİŞTİ" << "ESKİ";
}

void TestFirmaf::leaving()
{
    QFETCH(QString, how);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, cardStays);
    QFETCH(QString, key);
    QFETCH(QString, mahkeme);
    QFETCH(QString, stored);
    insertRow("100", "ESKİ");
    insertRow("200", "BAŞKA");
    loadKey("100");
    // Typed in lower case and shown upper-cased, so the expected texts read "DEĞİŞTİ".
    if (changed)
        typeInto(box("MAHKEME"), "değişti");
    if (answer >= 0)
        dialogs().threeWayAnswers << Answer(answer);

    if (how.startsWith("esc in")) {
        QComboBox *list = how == "esc in list" ? fileType() : card->findChild<QComboBox *>("DBComboBox5");
        list->setFocus();
        // F4 opens the drop-down's list; QTRY waits for it to show.
        QTest::keyClick(list, Qt::Key_F4); // opens the list
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
    } else if (how == "esc") {
        press(Qt::Key_Escape);
    } else if (how == "click exit") {
        QTest::mouseClick(card->exitButton(), Qt::LeftButton);
    } else if (how == "liste") {
        press(Qt::Key_F11); // no list may open after Vazgeç
    } else {
        // Any other value of how is a number loaded from the key box.
        loadKey(how);
    }

    QCOMPARE(dialogs().questions.size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        // Leaving after a change asks with a Cancel choice, which the Vazgeç rows rely on.
        QVERIFY(dialogs().questions[0].withCancel);
        QCOMPARE(dialogs().questions[0].text, QString("Değişiklikler kaydedilsin mi?"));
    }
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(card->isVisible(), cardStays);
    QCOMPARE(card->keyBox()->text(), key);
    QCOMPARE(box<QLineEdit>("MAHKEME")->text(), mahkeme);
    // Only Evet writes DEĞİŞTİ to 100; Hayır and Vazgeç leave ESKİ.
    QCOMPARE(this->stored("100", "MAHKEME").toString(), stored);
}

void TestFirmaf::dropDownTyping_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("lawyer by the start") << "DBLookupComboBox1" << "av. ay" << "AV. AYŞE";
    // The typed text may match any part of an item, not only its start.
    QTest::newRow("lawyer by a part of the name") << "DBLookupComboBox1" << "ayş" << "AV. AYŞE";
    QTest::newRow("lawyer by a part, upper case") << "DBLookupComboBox1" << "AHM" << "AV. AHMET";
    QTest::newRow("a blank is part of the text") << "DBLookupComboBox1" << "v. ah" << "AV. AHMET";
    // 100 is a new number with no lawyer, so when nothing matches the choice stays empty.
    QTest::newRow("nothing matches: choice stays") << "DBLookupComboBox1" << "zz" << "";
    QTest::newRow("file type by a part") << "DBComboBox4" << "takib" << "İCRA TAKİBİ";
}

void TestFirmaf::dropDownTyping()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    loadKey("100");
    auto *list = card->findChild<QComboBox *>(boxName);
    list->setFocus(Qt::TabFocusReason);
    // Typing goes into the closed drop-down; blanks in the text must not open its list.
    typeInto(list, typed);
    QVERIFY(!list->view()->isVisible()); // a blank did not open the list
    QCOMPARE(list->currentText(), chosen);
    // The record's column follows the drop-down: DOSYA for the file type, AVUKAT for the lawyer.
    QCOMPARE(card->record().text(boxName == "DBComboBox4" ? "DOSYA" : "AVUKAT"), chosen);
    QCOMPARE(focused(), static_cast<QWidget *>(list));
}

// Typed into the open list, letters (Turkish ones too) highlight the item
// as they pick it in a closed one; Enter picks the highlighted item.
void TestFirmaf::openListTyping_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("İ and Ş") << "DBComboBox4" << "iş" << "İŞ DAVASI";
    QTest::newRow("upper case İ") << "DBComboBox4" << "İC" << "İCRA TAKİBİ";
    QTest::newRow("ı inside a word") << "DBComboBox4" << "ştır" << "KAMULAŞTIRMA";
    QTest::newRow("Ç") << "DBComboBox4" << "çek" << "ÇEK İPTALİ";
    QTest::newRow("Ö and Ü") << "DBComboBox4" << "ÖZÜ" << "ÖZÜR";
    QTest::newRow("Ğ") << "DBComboBox4" << "ğlı" << "SAĞLIK";
    QTest::newRow("lawyer") << "DBLookupComboBox1" << "ayş" << "AV. AYŞE";
}

void TestFirmaf::openListTyping()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    const char *const more = "('HUKUK'), ('İŞ DAVASI'), ('KAMULAŞTIRMA'), ('ÇEK İPTALİ'), ('ÖZÜR'), ('SAĞLIK')";
    // Adds six file types with Turkish letters so the typed text can pick among them.
    QVERIFY(TestDb::exec(db, QString("insert into dosyaturu (TURU) values %1").arg(more)));
    // Removes the additions when the test leaves by any route, including a failed check, so the
    // other tests see only the two seeded types.
    const auto restore = qScopeGuard([this] {
        TestDb::exec(db, "delete from dosyaturu where TURU not in ('DAVA', 'İCRA TAKİBİ')");
    });
    // The card from init was built before the insert, so a new card is built to list the added
    // types.
    card = std::make_unique<Tfirmaf>(folder->context, nullptr);
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    loadKey("100");
    auto *list = card->findChild<QComboBox *>(boxName);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_F4); // opens the list
    QTRY_VERIFY(list->view()->isVisible());
    for (const QChar c : typed) {
        // Text-only key events go to the open list's view, as typed letters do.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(list->view(), &press);
    }
    QVERIFY(list->view()->isVisible());
    // The letters highlight an item without closing the list; Return then takes it.
    QCOMPARE(list->view()->currentIndex().data().toString(), chosen);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(list->currentText(), chosen);
    QCOMPARE(card->record().text(boxName == "DBComboBox4" ? "DOSYA" : "AVUKAT"), chosen);
}

void TestFirmaf::storedValueNotListed()
{
    // A file whose type and lawyer were renamed in the definitions since.
    insertRow("100", "ESKİ", "ESKİ TÜR");
    QVERIFY(TestDb::exec(db, "update muvekkil set AVUKAT='AV. ESKİ' where BURONO='100'"));
    loadKey("100");
    // The loaded values are shown even though neither list holds them.
    QCOMPARE(fileType()->currentText(), QString("ESKİ TÜR"));
    QCOMPARE(card->findChild<QComboBox *>("DBLookupComboBox1")->currentText(), QString("AV. ESKİ"));
    typeInto(box("MAHKEME"), "yeni");
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(stored("100", "DOSYA").toString(), QString("ESKİ TÜR"));
    QCOMPARE(stored("100", "AVUKAT").toString(), QString("AV. ESKİ"));
    // Saving keeps the unlisted values, while the typed "yeni" is stored upper-cased.
    QCOMPARE(stored("100", "MAHKEME").toString(), QString("YENİ"));
    // The next file shows only the list.
    loadKey("200");
    // 200 has no row; the stale entry is gone and only the two seeded types remain, none chosen.
    QCOMPARE(fileType()->count(), 2);
    QCOMPARE(fileType()->currentIndex(), -1);
}

void TestFirmaf::dateAndTimeCheckedOnLeaving_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // afterwards
    QTest::addColumn<QString>("message"); // start of the message; empty: none
    QTest::newRow("impossible date") << "KARARTARIHI" << "31022026" << "31.02.2026"
                                     << "Karar Tarihi kutusundaki tarih geçersiz: \"31.02.2026\"";
    // A half-typed date keeps the mask placeholders where no digits were typed.
    QTest::newRow("half-typed date") << "DURUSMATARIHI" << "1509" << "15.09.____"
                                     << "Duruşma Tarihi kutusundaki tarih geçersiz";
    // The short form "5.9.26" is completed to 05.09.2026.
    QTest::newRow("short date") << "DAVATARIHI" << "5.9.26" << "05.09.2026" << "";
    QTest::newRow("full date") << "DAVATARIHI" << "01122025" << "01.12.2025" << "";
    QTest::newRow("impossible time") << "DURUSMASAATI" << "93:0" << "93:0"
                                     << "Duruşma Saati kutusundaki saat geçersiz: \"93:0\"";
    QTest::newRow("short time") << "DURUSMASAATI" << "930" << "09:30" << "";
    // Hours alone are completed with zero minutes.
    QTest::newRow("hours only") << "KESIFSAATI" << "14" << "14:00" << "";
    QTest::newRow("year after 2100") << "DURUSMATARIHI" << "05022710" << "05.02.2710"
                                     << "Duruşma Tarihi kutusundaki tarih \"05.02.2710\": yıl 1900 ile 2100 arasında";
    QTest::newRow("year before 1900") << "DAVATARIHI" << "31121899" << "31.12.1899"
                                      << "Dava Tarihi kutusundaki tarih \"31.12.1899\": yıl 1900 ile 2100 arasında";
    // 1900 and 2100 are both accepted; only years outside them are refused.
    QTest::newRow("first year") << "DAVATARIHI" << "01011900" << "01.01.1900" << "";
    QTest::newRow("last year") << "DAVATARIHI" << "31122100" << "31.12.2100" << "";
}

// Enter leaves a date or time box as Tab does, writing a short form out in
// full: what is typed next goes into the next box, never into the year.
void TestFirmaf::enterCompletesDateAndTime_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("next");   // the box the next keys go to
    QTest::newRow("hearing date") << "DURUSMATARIHI" << "5.2.27" << "05.02.2027" << QVariant(QDate(2027, 2, 5))
                                  << "DURUSMASAATI";
    QTest::newRow("inspection date") << "KESIFTARIHI" << "1.12.26" << "01.12.2026" << QVariant(QDate(2026, 12, 1))
                                     << "KESIFSAATI";
    QTest::newRow("inspection time") << "KESIFSAATI" << "930" << "09:30" << QVariant(QTime(9, 30)) << "ACIKLAMA";
}

void TestFirmaf::enterCompletesDateAndTime()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QVariant, stored);
    QFETCH(QString, next);
    loadKey("100");
    // A file type is chosen so that F2 is not refused for lacking one.
    fileType()->setCurrentIndex(0);
    auto *edit = box<QLineEdit>(column);
    edit->setFocus(Qt::TabFocusReason);
    // Typing from position 0 fills the mask from its start.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(focused(), box(next));
    // The next keys must go to the next box. QTRY then checks the left box still holds the
    // completed text, so "10" did not reach the year.
    QTest::keyClicks(focused(), "10");
    QTRY_COMPARE(edit->text(), shown);
    QCOMPARE(dialogs().messages, QStringList());
    press(Qt::Key_F2);
    QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
    const QVariant value = this->stored(QStringLiteral("100"), column);
    if (stored.typeId() == QMetaType::QTime)
        QCOMPARE(QTime::fromString(value.toString().left(5), "HH:mm"), stored.toTime());
    else
        QCOMPARE(value.toDate(), stored.toDate());
}

void TestFirmaf::dateAndTimeCheckedOnLeaving()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    loadKey("100");
    auto *edit = box<QLineEdit>(column);
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, typed);
    // Leave it with the mouse for the next box.
    QWidget *next = box("ACIKLAMA");
    // Clicking another box leaves the date or time box the way a user would.
    QTest::mouseClick(next, Qt::LeftButton);
    // Waits for whichever outcome is expected: a message, or the cursor in the next box.
    QTRY_VERIFY(!message.isEmpty() ? !dialogs().messages.isEmpty() : focused() == next);
    // A short extra wait, so a late message or focus change shows up before the checks.
    QTest::qWait(20);
    if (message.isEmpty()) {
        QCOMPARE(dialogs().messages, QStringList());
        QCOMPARE(focused(), next);
    } else {
        QCOMPARE(dialogs().messages.size(), 1);
        QVERIFY2(dialogs().messages[0].startsWith(message), qPrintable(dialogs().messages[0]));
        QCOMPARE(focused(), static_cast<QWidget *>(edit)); // the cursor stays there
    }
    QCOMPARE(edit->displayText(), shown);
}

void TestFirmaf::notes()
{
    insertRow("100", "ESKİ");
    loadKey("100");
    // A stored number and a new one give different notes.
    QCOMPARE(card->note()->text(), QString("100 numaralı dosya: kayıtlı"));
    loadKey("2025-001");
    QCOMPARE(card->note()->text(), QString("2025-001 numaralı dosya: yeni, henüz kaydedilmedi"));
    fileType()->setCurrentIndex(0);
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    // Only the start of the note is fixed; the rest is not compared.
    QVERIFY2(card->note()->text().startsWith("2025-001 kaydedildi, "), qPrintable(card->note()->text()));
    QVERIFY(card->note()->isVisible());
    // The save is reported in the note instead of in a message box.
    QCOMPARE(dialogs().messages, QStringList()); // nothing to click away
}

// The server finds "ab-1" and "AB-1 " as "AB-1": the card goes on under the
// stored number, opens its documents and saves over it without a second
// row or folder.
void TestFirmaf::storedNumberAsStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letter case") << "ab-1";
    QTest::newRow("trailing blank") << "AB-1 ";
    QTest::newRow("as stored") << "AB-1";
}

void TestFirmaf::storedNumberAsStored()
{
    QFETCH(QString, typed);
    // The archive root comes from the program folder's settings, and documents live under
    // ARSIV/DOSYALAR in it.
    const QString root = folder->settings.ARSIVYOLU;
    const QString kind = root + "/ARSIV/DOSYALAR";
    // Clears folders left by earlier rows, so the final folder listing sees only this test's
    // folder.
    QDir(root).removeRecursively();
    QVERIFY(QDir().mkpath(kind + "/_AB-1"));
    QFile doc(kind + "/_AB-1/_AB-1_dilekce.pdf");
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.close();
    insertRow("AB-1", "ASLİYE HUKUK");

    card->keyBox()->setFocus();
    // insert bypasses the typing that upper-cases, keeping the letter case and blanks as typed.
    card->keyBox()->insert(typed);   // as pasted: no upper case, blanks kept
    QTest::keyClick(card->keyBox(), Qt::Key_Return);
    // After Enter the key box shows the stored form "AB-1", whatever was typed.
    QCOMPARE(card->keyBox()->text(), QString("AB-1"));
    QCOMPARE(box<QLineEdit>("MAHKEME")->text(), QString("ASLİYE HUKUK"));
    card->documents()->list()->setCurrentRow(0);
    card->documents()->openButton()->click();
    QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
    // The document is opened under the stored number's folder, not one named after the typed text.
    QCOMPARE(dialogs().openedDocuments, QStringList{kind + "/_AB-1/_AB-1_dilekce.pdf"});

    typeInto(box("MAHKEME"), "SULH HUKUK");
    press(Qt::Key_F2);
    QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
    QSqlQuery q("select BURONO, MAHKEME from muvekkil", db);
    QVERIFY(q.next());
    // The row keeps the stored number exactly and is still the only row.
    QCOMPARE(q.value(0).toString(), QString("AB-1"));   // byte for byte
    QCOMPARE(q.value(1).toString(), QString("SULH HUKUK"));
    QVERIFY(!q.next());
    // No second folder was made for the typed form.
    QCOMPARE(QDir(kind).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"_AB-1"});
}

// Width limits count characters: 19 letters and an emoji fill a box of 20
// and are stored as typed; a longer paste is cut after a whole character.
void TestFirmaf::charactersNotUnits_data()
{
    // The emoji is one character but two UTF-16 units, so 19 letters plus the emoji make 20
    // characters in 21 units.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QTest::addColumn<QString>("column");    // BURONO: the key box
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("text box") << "SMM1" << "ABCDEFGHİJKLMNOPQRS" + emoji << "ABCDEFGHİJKLMNOPQRS" + emoji;
    // Two emoji make 21 characters; the cut keeps 20 and never splits the emoji's pair of units.
    QTest::newRow("text box, one too many") << "SMM1" << "ABCDEFGHİJKLMNOPQRS" + emoji + emoji
                                            << "ABCDEFGHİJKLMNOPQRS" + emoji;
    QTest::newRow("key box") << "BURONO" << "ABCDEFGHİJKLMNOPQRS" + emoji << "ABCDEFGHİJKLMNOPQRS" + emoji;
    QTest::newRow("editable drop-down") << "MUVEKILDURUMU" << "ABCDEFGHİJKLMNOPQRS" + emoji
                                        << "ABCDEFGHİJKLMNOPQRS" + emoji;
}

void TestFirmaf::charactersNotUnits()
{
    QFETCH(QString, column);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    // BURONO is filled in the key box itself; every other column is filled on a card loaded for
    // 500.
    const bool key = column == "BURONO";
    if (!key)
        loadKey("500");
    QLineEdit *edit = key ? card->keyBox() : box<QLineEdit>(column);
    // Where the column's widget is not a line edit, the editable drop-down's own line edit is
    // used.
    if (!edit)
        edit = box<QComboBox>(column)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    edit->insert(pasted);   // what a paste does
    QCOMPARE(edit->text(), kept);
    if (key) {
        // Enter loads the pasted number, so F2 saves under it.
        QTest::keyClick(card->keyBox(), Qt::Key_Return);
    } else {
        QCOMPARE(card->record().text(column), kept);
    }
    fileType()->setCurrentIndex(0);
    press(Qt::Key_F2);
    QVERIFY2(dialogs().messages.isEmpty(), qPrintable(dialogs().messages.join('\n')));
    // A single row is expected, so the first value read is the one saved.
    QSqlQuery q(QString("select %1 from muvekkil").arg(column), db);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), kept);
}

QTEST_MAIN(TestFirmaf)
#include "tst_firmaf.moc"
