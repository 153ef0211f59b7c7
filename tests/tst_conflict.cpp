#include "cases/firmaf.h"
#include "cases/muvekkil.h"
#include "data/changelog.h"
#include "data/definitions/definitionscreen.h"
#include "data/grid/datagrid.h"
#include "data/openrow.h"
#include "registers/adres/adresdefteri.h"
#include "registers/smm/smmdokum.h"
#include "shell/screens.h"
#include "support/cutproxy.h"
#include "support/gridtools.h"
#include "support/cardkeys.h"
#include "support/loginfixture.h"
#include "support/listwait.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

using namespace ruvo;

Q_DECLARE_METATYPE(ruvo::Clash)
Q_DECLARE_METATYPE(ruvo::ClashAnswer)

// Two users, each with a case card on a connection of their own, working
// on the same case file: no save or delete passes over the other's work
// without asking.
class TestConflict : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void save_data();
    void save();
    void remove_data();
    void remove();
    void leavingForAnotherKeyAsks();
    void overwriteCatchesAThirdChange();
    void firstSavesRacing();
    void definitionScreen_data();
    void definitionScreen();
    void addressBook_data();
    void addressBook();
    void editableGrid_data();
    void editableGrid();
    void cutWhileWriting_data();
    void cutWhileWriting();

private:
    QSqlDatabase db;   // the test's own look at the table
    std::unique_ptr<ProgramFolder> folderA, folderB;
    std::unique_ptr<Tfirmaf> a, b;

    std::unique_ptr<Tfirmaf> open(ProgramFolder &folder);
    static void use(Tfirmaf *card);
    static void load(Tfirmaf *card, const QString &key);
    static void type(Tfirmaf *card, const QString &column, const QString &text);
    static void save(Tfirmaf *card);
    static void remove(Tfirmaf *card, FakeDialogs &dialogs);
    static QString shown(Tfirmaf *card, const QString &column);
    void insertRow(const QString &buroNo, const QString &mahkeme);
    QStringList rows(); // BURONO=MAHKEME, sorted
    QStringList column(const QString &sql); // first column of every row, sorted
    template <class Screen>
    Screen *openScreen(const QString &windowClass, ProgramFolder &folder);
    QList<QPointer<QWidget>> screens_;
    static void answers_data();
    // The question's paragraphs between what happened and the answers.
    static QString details(const QString &question);
    std::unique_ptr<CutProxy> proxy;
    std::unique_ptr<ProgramFolder> folderC;
    int cuts = 0;
};

void TestConflict::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create("t_conflict", "TEST");
    QVERIFY(db.isOpen());
    QVERIFY(TestDb::exec(db, "insert into dosyaturu (TURU) values ('DAVA')"));
    for (const char *name : {"A", "B"}) {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(db, QString::fromLatin1(name));
        QVERIFY2(c.open(), qPrintable(c.lastError().text()));
    }
    // The users the change history names.
    QVERIFY(TestDb::exec(db, "delete from user"));
    QVERIFY(TestDb::insert(db, "user", {{"SIRKOD", "001"}, {"KODU", "7"}, {"ADI", "AHMET YILMAZ"}}));
    QVERIFY(TestDb::insert(db, "user", {{"SIRKOD", "001"}, {"KODU", "8"}, {"ADI", "ZEYNEP ÇELİK"}}));
    changelog::setWriter("A", {"001", "8", "kadrion"});
    changelog::setWriter("B", {"001", "7", "kadrion"});
    folderA = std::make_unique<ProgramFolder>("t_conflict", "A");
    folderB = std::make_unique<ProgramFolder>("t_conflict", "B");
    // A third user whose network path can fail in the middle of a commit.
    proxy = std::make_unique<CutProxy>(TestDb::host(), TestDb::port());
    const Status connected = proxy->connectProgram("C", "t_conflict");
    QVERIFY2(connected, qPrintable(connected.message()));
    folderC = std::make_unique<ProgramFolder>("t_conflict", "C");
}

void TestConflict::init()
{
    if (!db.isOpen())
        QSKIP("no private database");
    QVERIFY(TestDb::exec(db, "delete from muvekkil"));
    folderA->dialogs.clear();
    folderB->dialogs.clear();
    a = open(*folderA);
    b = open(*folderB);
}

void TestConflict::cleanup()
{
    a.reset();
    b.reset();
    for (const QPointer<QWidget> &w : std::as_const(screens_))
        delete w;
    screens_.clear();
}

template <class Screen>
Screen *TestConflict::openScreen(const QString &windowClass, ProgramFolder &folder)
{
    const ScreenFactory make = screenFactory(windowClass);
    if (!make)
        return nullptr;
    auto *screen = qobject_cast<Screen *>(make(folder.context, nullptr));
    screens_ << screen;
    screen->show();
    screen->activateWindow();
    QApplication::setActiveWindow(screen);
    return QTest::qWaitForWindowActive(screen) ? screen : nullptr;
}

QString TestConflict::details(const QString &question)
{
    return question.section(QStringLiteral("\n\n"), 1, -2);
}

QStringList TestConflict::column(const QString &sql)
{
    QStringList out;
    QSqlQuery q(sql, db);
    while (q.next())
        out << q.value(0).toString();
    out.sort();
    return out;
}

void TestConflict::answers_data()
{
    QTest::addColumn<ClashAnswer>("answer");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("shown");   // what the first user's screen shows afterwards
}

std::unique_ptr<Tfirmaf> TestConflict::open(ProgramFolder &folder)
{
    auto card = std::make_unique<Tfirmaf>(folder.context, nullptr);
    card->show();
    use(card.get());
    return card;
}

void TestConflict::use(Tfirmaf *card)
{
    card->activateWindow();
    QApplication::setActiveWindow(card);
    QVERIFY(QTest::qWaitForWindowActive(card));
}

void TestConflict::load(Tfirmaf *card, const QString &key)
{
    use(card);
    CardKeys::loadKey(card, key);
}

void TestConflict::type(Tfirmaf *card, const QString &column, const QString &text)
{
    use(card);
    if (qobject_cast<QComboBox *>(card->box("DOSYA"))->currentIndex() < 0)
        qobject_cast<QComboBox *>(card->box("DOSYA"))->setCurrentIndex(0);
    CardKeys::typeText(card->box(column), text);
}

void TestConflict::save(Tfirmaf *card)
{
    use(card);
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
}

void TestConflict::remove(Tfirmaf *card, FakeDialogs &dialogs)
{
    use(card);
    dialogs.answers.enqueue(true); // "Kaydı Silmek İstiyormusunuz  ? "
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
}

QString TestConflict::shown(Tfirmaf *card, const QString &column)
{
    return qobject_cast<QLineEdit *>(card->box(column))->text();
}

void TestConflict::insertRow(const QString &buroNo, const QString &mahkeme)
{
    QVERIFY(TestDb::insert(db, "muvekkil", {{"BURONO", buroNo}, {"MAHKEME", mahkeme}, {"DOSYA", "DAVA"}}));
}

QStringList TestConflict::rows()
{
    QStringList out;
    QSqlQuery q("select BURONO, MAHKEME from muvekkil order by BURONO, MAHKEME", db);
    while (q.next())
        out << q.value(0).toString() + "=" + q.value(1).toString();
    return out;
}

void TestConflict::save_data()
{
    QTest::addColumn<Clash>("clash");
    QTest::addColumn<ClashAnswer>("answer");
    QTest::addColumn<QStringList>("rows");     // stored afterwards
    QTest::addColumn<QString>("cardShows");    // MAHKEME on A's card afterwards ("" also for a fresh card)
    QTest::addColumn<bool>("cardCleared");     // A's save went through: the card starts again
    QTest::addColumn<QString>("told");         // the question's details (a pattern)
    QTest::addColumn<QStringList>("bTypes");   // the box B types into and what
    const QString changed = QStringLiteral("Farklı alanlar:\nMahkeme: ekranda \"A\", kayıtlı \"B\" "
                                           "\\(AHMET YILMAZ, (\\d\\d\\.\\d\\d\\.\\d{4} )?\\d\\d:\\d\\d\\)");
    const QString deleted = QStringLiteral("Silen: AHMET YILMAZ, (\\d\\d\\.\\d\\d\\.\\d{4} )?\\d\\d:\\d\\d");

    // A and B both open 2025-1 (stored as "ESKİ"); B saves "B", then A saves "A".
    QTest::newRow("changed, overwrite") << Clash::Changed << ClashAnswer::Overwrite << QStringList{"2025-1=A"} << "" << true << changed << QStringList{"MAHKEME", "B"};
    QTest::newRow("changed, reload") << Clash::Changed << ClashAnswer::Reload << QStringList{"2025-1=B"} << "B" << false << changed << QStringList{"MAHKEME", "B"};
    QTest::newRow("changed, cancel") << Clash::Changed << ClashAnswer::Cancel << QStringList{"2025-1=B"} << "A" << false << changed << QStringList{"MAHKEME", "B"};
    // B deletes 2025-1, then A saves "A".
    QTest::newRow("deleted, overwrite") << Clash::Deleted << ClashAnswer::Overwrite << QStringList{"2025-1=A"} << "" << true << deleted << QStringList();
    QTest::newRow("deleted, reload") << Clash::Deleted << ClashAnswer::Reload << QStringList{} << "" << false << deleted << QStringList();
    QTest::newRow("deleted, cancel") << Clash::Deleted << ClashAnswer::Cancel << QStringList{} << "A" << false << deleted << QStringList();
    // A and B both open the new number 2025-1; B saves "B" first.
    QTest::newRow("created, overwrite") << Clash::Created << ClashAnswer::Overwrite << QStringList{"2025-1=A"} << "" << true << changed << QStringList{"MAHKEME", "B"};
    QTest::newRow("created, reload") << Clash::Created << ClashAnswer::Reload << QStringList{"2025-1=B"} << "B" << false << changed << QStringList{"MAHKEME", "B"};
    QTest::newRow("created, cancel") << Clash::Created << ClashAnswer::Cancel << QStringList{"2025-1=B"} << "A" << false << changed << QStringList{"MAHKEME", "B"};
    // B moves the hearing, A changes the court: the question says that the
    // other user changed only another field, and how to keep both.
    const QString other = QStringLiteral(
        "Duruşma Tarihi AHMET YILMAZ tarafından (\\d\\d\\.\\d\\d\\.\\d{4} )?\\d\\d:\\d\\d'[dt][ae] değiştirildi; sizin "
        "değiştirdiğiniz alanlara dokunulmadı\\. İkisini birlikte kaydetmek için Yeniden Yükle'yi seçip kendi "
        "değişikliklerinizi yeniden yazın\\.\n\n"
        "Farklı alanlar:\nMahkeme: ekranda \"A\", kayıtlı \"ESKİ\"\n"
        "Duruşma Tarihi: ekranda \\(boş\\), kayıtlı 21\\.12\\.2026 \\(AHMET YILMAZ, (\\d\\d\\.\\d\\d\\.\\d{4} )?\\d\\d:\\d\\d\\)");
    QTest::newRow("other field, overwrite") << Clash::Changed << ClashAnswer::Overwrite << QStringList{"2025-1=A"} << "" << true << other << QStringList{"DURUSMATARIHI", "21122026"};
    QTest::newRow("other field, reload") << Clash::Changed << ClashAnswer::Reload << QStringList{"2025-1=ESKİ"} << "ESKİ" << false << other << QStringList{"DURUSMATARIHI", "21122026"};
}

void TestConflict::save()
{
    QFETCH(Clash, clash);
    QFETCH(ClashAnswer, answer);
    QFETCH(QStringList, rows);
    QFETCH(QString, cardShows);
    QFETCH(bool, cardCleared);
    QFETCH(QString, told);
    QFETCH(QStringList, bTypes);

    if (clash != Clash::Created)
        insertRow("2025-1", "ESKİ");
    load(a.get(), "2025-1");
    load(b.get(), "2025-1");
    if (clash == Clash::Deleted) {
        remove(b.get(), folderB->dialogs);
    } else {
        type(b.get(), bTypes[0], bTypes[1]);
        save(b.get());
    }
    QVERIFY(folderB->dialogs.clashQuestions().isEmpty());
    QVERIFY2(folderB->dialogs.messages.isEmpty(), qPrintable(folderB->dialogs.messages.join('\n')));

    type(a.get(), "MAHKEME", "A");
    folderA->dialogs.clashAnswers.enqueue(answer);
    save(a.get());

    const QList<FakeDialogs::Question> asked = folderA->dialogs.clashQuestions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].action, ClashAction::Save);
    // The fields that differ, by caption, with who stored them when.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(told)).match(details(asked[0].text)).hasMatch(),
             qPrintable(asked[0].text));
    QCOMPARE(asked[0].text,
             clashQuestionText(clash, "2025-1 numaralı dosya", ClashAction::Save, details(asked[0].text)));
    const char *happened = clash == Clash::Changed ? "değiştirildi" : clash == Clash::Deleted ? "silindi" : "kaydedildi";
    QVERIFY2(asked[0].text.startsWith(QStringLiteral("2025-1 numaralı dosya, siz açtıktan sonra başka bir kullanıcı "
                                                     "tarafından %1.").arg(QString::fromUtf8(happened))),
             qPrintable(asked[0].text));
    QVERIFY2(folderA->dialogs.messages.isEmpty(), qPrintable(folderA->dialogs.messages.join('\n')));
    QCOMPARE(this->rows(), rows);
    QCOMPARE(shown(a.get(), "MAHKEME"), cardShows);
    QCOMPARE(a->keyBox()->text(), cardCleared ? QString() : QStringLiteral("2025-1"));
    if (cardCleared)
        return;
    // Reloaded, the card holds the stored row as its own; kept, the typed
    // values are still unsaved and a second save asks again.
    QCOMPARE(a->isModified(), answer == ClashAnswer::Cancel);
    if (answer == ClashAnswer::Cancel) {
        folderA->dialogs.clashAnswers.enqueue(ClashAnswer::Cancel);
        save(a.get());
        QCOMPARE(folderA->dialogs.clashQuestions().size(), 2);
        QCOMPARE(this->rows(), rows);
    } else {
        // Saving the reloaded row again is an ordinary save.
        type(a.get(), "MAHKEME", "C");
        save(a.get());
        QCOMPARE(folderA->dialogs.clashQuestions().size(), 1);
        QCOMPARE(this->rows(), QStringList{"2025-1=C"});
    }
}

void TestConflict::remove_data()
{
    QTest::addColumn<ClashAnswer>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("cardShows");

    QTest::newRow("delete anyway") << ClashAnswer::Overwrite << QStringList{} << "";
    QTest::newRow("reload") << ClashAnswer::Reload << QStringList{"2025-1=B"} << "B";
    QTest::newRow("cancel") << ClashAnswer::Cancel << QStringList{"2025-1=B"} << "ESKİ";
}

void TestConflict::remove()
{
    QFETCH(ClashAnswer, answer);
    QFETCH(QStringList, rows);
    QFETCH(QString, cardShows);

    insertRow("2025-1", "ESKİ");
    load(a.get(), "2025-1");
    load(b.get(), "2025-1");
    type(b.get(), "MAHKEME", "B");
    save(b.get());

    folderA->dialogs.clashAnswers.enqueue(answer);
    remove(a.get(), folderA->dialogs);
    const QList<FakeDialogs::Question> asked = folderA->dialogs.clashQuestions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].action, ClashAction::Delete);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                    "Farklı alanlar:\nMahkeme: ekranda \"ESKİ\", kayıtlı \"B\" \\(AHMET YILMAZ, .*\\)"))
                 .match(details(asked[0].text))
                 .hasMatch(),
             qPrintable(asked[0].text));
    QCOMPARE(asked[0].text, clashQuestionText(Clash::Changed, "2025-1 numaralı dosya", ClashAction::Delete,
                                              details(asked[0].text)));
    QCOMPARE(this->rows(), rows);
    QCOMPARE(shown(a.get(), "MAHKEME"), cardShows);

    // A row deleted by the other user already is no question: the card
    // just starts again.
    if (answer == ClashAnswer::Reload) {
        load(b.get(), "2025-1");
        remove(b.get(), folderB->dialogs);
        QCOMPARE(this->rows(), QStringList{});
        remove(a.get(), folderA->dialogs);
        QCOMPARE(folderA->dialogs.clashQuestions().size(), 1);
        QVERIFY(a->keyBox()->text().isEmpty());
        QVERIFY(a->note()->text().contains(QStringLiteral("silinmişti")));
    }
}

void TestConflict::leavingForAnotherKeyAsks()
{
    // Leaving a changed card for another number stores it first: through
    // the same check. Vazgeç keeps the user on the first number.
    insertRow("2025-1", "ESKİ");
    load(a.get(), "2025-1");
    load(b.get(), "2025-1");
    type(b.get(), "MAHKEME", "B");
    save(b.get());

    type(a.get(), "MAHKEME", "A");
    folderA->dialogs.threeWayAnswers.enqueue(Answer::Yes);   // "Değişiklikler kaydedilsin mi?"
    folderA->dialogs.clashAnswers.enqueue(ClashAnswer::Cancel);
    load(a.get(), "2025-2");
    QCOMPARE(folderA->dialogs.clashQuestions().size(), 1);
    QCOMPARE(a->keyBox()->text(), QStringLiteral("2025-1"));
    QCOMPARE(shown(a.get(), "MAHKEME"), QStringLiteral("A"));
    QCOMPARE(rows(), QStringList{"2025-1=B"});

    // Closing the card asks the same way; Overwrite stores A's values and
    // lets the card close.
    folderA->dialogs.threeWayAnswers.enqueue(Answer::Yes);
    folderA->dialogs.clashAnswers.enqueue(ClashAnswer::Overwrite);
    QVERIFY(a->close());
    QCOMPARE(folderA->dialogs.clashQuestions().size(), 2);
    QCOMPARE(rows(), QStringList{"2025-1=A"});
}

void TestConflict::overwriteCatchesAThirdChange()
{
    // While A's question is open, B changes the row once more: A's
    // Overwrite was meant for B's first change, so the second one is asked
    // about again instead of being written over.
    insertRow("2025-1", "ESKİ");
    load(a.get(), "2025-1");
    load(b.get(), "2025-1");
    type(b.get(), "MAHKEME", "B1");
    save(b.get());
    load(b.get(), "2025-1");
    type(b.get(), "MAHKEME", "B2");

    type(a.get(), "MAHKEME", "A");
    folderA->dialogs.whileClashAsked = [this] {
        folderA->dialogs.whileClashAsked = nullptr;
        save(b.get());
    };
    folderA->dialogs.clashAnswers << ClashAnswer::Overwrite << ClashAnswer::Cancel;
    save(a.get());
    QCOMPARE(folderA->dialogs.clashQuestions().size(), 2);
    QCOMPARE(rows(), QStringList{"2025-1=B2"});
    QCOMPARE(shown(a.get(), "MAHKEME"), QStringLiteral("A"));

    // Overwrite without a further change: A's values are stored.
    folderA->dialogs.clashAnswers << ClashAnswer::Overwrite;
    save(a.get());
    QCOMPARE(folderA->dialogs.clashQuestions().size(), 3);
    QCOMPARE(rows(), QStringList{"2025-1=A"});
}

// Both users save the same new number at the same moment: both saves wait
// behind a lock until both are on their way, then run. One row is stored
// and exactly one of the two is asked.
void TestConflict::firstSavesRacing()
{
    QSqlDatabase locker = QSqlDatabase::cloneDatabase(db, "LOCKER");
    QVERIFY(locker.open());
    QVERIFY(TestDb::exec(locker, "lock tables muvekkil write"));

    std::atomic<int> questions{0};
    QStringList failures;
    QMutex failuresLock;
    auto saveInThread = [&](const QString &name, const QString &mahkeme) {
        return QThread::create([&, name, mahkeme] {
            {
                QSqlDatabase c = QSqlDatabase::addDatabase("QMYSQL", name);
                c.setHostName(TestDb::host());
                c.setPort(TestDb::port());
                c.setUserName(TestDb::user());
                c.setPassword(TestDb::password());
                c.setDatabaseName("t_conflict");
                Result<OpenRow::Done> done = Status::failure(c.lastError().text());
                if (c.open()) {
                    OpenRow row(muvekkil::byBuroNo());
                    Record now(muvekkil::byBuroNo().desc());
                    now.setValue("MAHKEME", mahkeme);
                    now.setValue("DOSYA", "DAVA");
                    done = row.save(c, "2025-9", now, [&](Clash clash, ClashAction, const QString &) {
                        ++questions;
                        if (clash != Clash::Created) {
                            QMutexLocker l(&failuresLock);
                            failures << "unexpected clash";
                        }
                        return ClashAnswer::Cancel;
                    });
                }
                if (!done) {
                    QMutexLocker l(&failuresLock);
                    failures << done.message();
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
    };
    std::unique_ptr<QThread> one(saveInThread("RACE1", "BİR")), two(saveInThread("RACE2", "İKİ"));
    one->start();
    two->start();
    // Both are held at the lock before it goes.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            QSqlQuery q(locker);
            q.exec("select count(*) from information_schema.processlist "
                   "where db = 't_conflict' and state like 'Waiting for table%'");
            return q.next() ? q.value(0).toInt() : -1;
        }(),
        2, 20000);
    QVERIFY(TestDb::exec(locker, "unlock tables"));
    QVERIFY(one->wait(60000));
    QVERIFY(two->wait(60000));
    locker.close();

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QCOMPARE(questions.load(), 1);
    const QStringList stored = rows();
    QCOMPARE(stored.size(), 1);
    QVERIFY(stored[0] == "2025-9=BİR" || stored[0] == "2025-9=İKİ");
}

// A lawyer renamed on one definition screen while another screen renames
// the same row: the row it loaded is gone (renamed or deleted, the table
// has no key to tell), and the second user is asked.
void TestConflict::definitionScreen_data()
{
    answers_data();
    QTest::newRow("overwrite") << ClashAnswer::Overwrite << QStringList{"A", "B2", "C"} << "";
    QTest::newRow("reload") << ClashAnswer::Reload << QStringList{"A", "B2"} << "";
    QTest::newRow("cancel") << ClashAnswer::Cancel << QStringList{"A", "B2"} << "C";
}

void TestConflict::definitionScreen()
{
    QFETCH(ClashAnswer, answer);
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    QVERIFY(TestDb::exec(db, "delete from avukat"));
    QVERIFY(TestDb::exec(db, "insert into avukat (AVUKAT) values ('A'), ('B')"));
    DefinitionScreen *first = openScreen<DefinitionScreen>("Tavukat", *folderA);
    DefinitionScreen *second = openScreen<DefinitionScreen>("Tavukat", *folderB);
    QVERIFY(first && second);
    auto rename = [](DefinitionScreen *s, const QString &name) {
        s->activateWindow();
        QApplication::setActiveWindow(s);
        QTreeView *view = s->grid()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        CardKeys::typeText(s->edit(), name);
        QTest::mouseClick(s->saveButton(), Qt::LeftButton);
    };
    rename(second, "B2");
    QCOMPARE(column("select AVUKAT from avukat"), (QStringList{"A", "B2"}));

    folderA->dialogs.clashAnswers << answer;
    rename(first, "C");
    const QList<FakeDialogs::Question> asked = folderA->dialogs.clashQuestions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, clashQuestionText(Clash::Gone, "\"B\"", ClashAction::Save));
    QVERIFY(asked[0].text.contains(QStringLiteral("değiştirildi ya da silindi")));
    QCOMPARE(column("select AVUKAT from avukat"), stored);
    QCOMPARE(first->edit()->text(), shown);
    QCOMPARE(folderA->dialogs.messages, QStringList());
}

// Two address book screens change one contact. The contact is known by
// its row number, so Overwrite writes over the other user's change and
// Reload shows that contact as stored now.
void TestConflict::addressBook_data()
{
    answers_data();
    QTest::newRow("overwrite") << ClashAnswer::Overwrite << QStringList{"A ADRES"} << "";
    QTest::newRow("reload") << ClashAnswer::Reload << QStringList{"B ADRES"} << "B ADRES";
    QTest::newRow("cancel") << ClashAnswer::Cancel << QStringList{"B ADRES"} << "A ADRES";
}

void TestConflict::addressBook()
{
    QFETCH(ClashAnswer, answer);
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    QVERIFY(TestDb::exec(db, "delete from adres"));
    QVERIFY(TestDb::insert(db, "adres", {{"ADISOYADI", "AYŞE KILIÇ"}, {"ADRES", "ESKİ ADRES"}}));
    auto *first = openScreen<Tadresdefteri>("Tadresdefteri", *folderA);
    auto *second = openScreen<Tadresdefteri>("Tadresdefteri", *folderB);
    QVERIFY(first && second);
    auto change = [](Tadresdefteri *s, const QString &address) {
        s->activateWindow();
        QApplication::setActiveWindow(s);
        QVERIFY(s->grid()->setCurrentRow(0));
        QCOMPARE(s->currentRow(), 0);
        CardKeys::typeText(s->box("ADRES"), address);
        QTest::mouseClick(s->button("dxButton1"), Qt::LeftButton);
    };
    change(second, "B ADRES");
    QCOMPARE(column("select ADRES from adres"), QStringList{"B ADRES"});

    folderA->dialogs.clashAnswers << answer;
    change(first, "A ADRES");
    const QList<FakeDialogs::Question> asked = folderA->dialogs.clashQuestions();
    QCOMPARE(asked.size(), 1);
    // The contact's history is found by its row number too: the question
    // names the other user's change.
    QVERIFY2(asked[0].text.startsWith(QStringLiteral("\"AYŞE KILIÇ\", siz açtıktan sonra başka bir kullanıcı "
                                                     "tarafından değiştirildi.")),
             qPrintable(asked[0].text));
    QVERIFY2(asked[0].text.contains(QStringLiteral("Adres: ekranda \"A ADRES\", kayıtlı \"B ADRES\" (")),
             qPrintable(asked[0].text));
    QCOMPARE(column("select ADRES from adres"), stored);
    QCOMPARE(qobject_cast<QLineEdit *>(first->box("ADRES"))->text(), shown);
    QCOMPARE(folderA->dialogs.messages, QStringList());
}

// Two receipt listings edited in place change one receipt: the row is
// known by its number, so Overwrite writes over the other user's row.
void TestConflict::editableGrid_data()
{
    answers_data();
    QTest::newRow("overwrite") << ClashAnswer::Overwrite << QStringList{"10=AYŞE", "20=A"} << "A";
    QTest::newRow("reload") << ClashAnswer::Reload << QStringList{"10=AYŞE", "20=B"} << "B";
    QTest::newRow("cancel") << ClashAnswer::Cancel << QStringList{"10=AYŞE", "20=B"} << "A";
}

void TestConflict::editableGrid()
{
    QFETCH(ClashAnswer, answer);
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    QVERIFY(TestDb::exec(db, "delete from smm"));
    QVERIFY(TestDb::insert(db, "smm", {{"SMMNO", "10"}, {"MUVVEKIL", "AYŞE"}, {"TUTAR", 1}}));
    QVERIFY(TestDb::insert(db, "smm", {{"SMMNO", "20"}, {"MUVVEKIL", "MEHMET"}, {"TUTAR", 2}}));
    auto *first = new Tsmmdokum(folderA->context);
    auto *second = new Tsmmdokum(folderB->context);
    screens_ << first << second;
    first->show();
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QVERIFY(QTest::qWaitForWindowExposed(second));
    QVERIFY(rowsSettled(first));
    QVERIFY(rowsSettled(second));
    auto change = [](Tsmmdokum *s, const QString &client) {
        DataGrid *grid = s->grid();
        typeInto(grid, rowOf(grid, "SMMNO", "20"), "MUVVEKIL", client);
        QVERIFY(grid->setCurrentRow(rowOf(grid, "SMMNO", "10")));   // leaving the row writes it
    };
    auto rows = [this] {
        QStringList out;
        for (const QString &r : column("select concat(SMMNO, '=', MUVVEKIL) from smm"))
            out << r;
        return out;
    };
    change(second, "B");
    QCOMPARE(rows(), (QStringList{"10=AYŞE", "20=B"}));

    folderA->dialogs.clashAnswers << answer;
    change(first, "A");
    const QList<FakeDialogs::Question> asked = folderA->dialogs.clashQuestions();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].text.contains(QStringLiteral("başka bir kullanıcı tarafından değiştirildi.")),
             qPrintable(asked[0].text));
    QCOMPARE(rows(), stored);
    DataGrid *grid = first->grid();
    QTRY_COMPARE(grid->value(rowOf(grid, "SMMNO", "20"), "MUVVEKIL").toString(), shown);
    if (answer == ClashAnswer::Cancel)   // back on the row, still unwritten
        QTRY_COMPARE(grid->currentRow(), rowOf(grid, "SMMNO", "20"));
    QCOMPARE(folderA->dialogs.messages, QStringList());
    folderA->dialogs.answers << true;   // closing drops what stays unwritten
    first->reject();
}

QTEST_MAIN(TestConflict)
#include "tst_conflict.moc"

void TestConflict::cutWhileWriting_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("reachesServer");  // the commit was done, only its answer was lost
    QTest::addColumn<QStringList>("rows");    // stored afterwards
    QTest::addColumn<QString>("told");        // what the read-back found, in the message

    QTest::newRow("save, commit lost") << "save" << false << QStringList{"2025-1=ESKİ"} << "bilgileriniz yazılmamış";
    QTest::newRow("save, answer lost") << "save" << true << QStringList{"2025-1=A"} << "bilgileriniz yazılmış";
    QTest::newRow("new, commit lost") << "new" << false << QStringList{} << "bilgileriniz yazılmamış";
    QTest::newRow("new, answer lost") << "new" << true << QStringList{"2025-1=A"} << "bilgileriniz yazılmış";
    QTest::newRow("delete, commit lost") << "delete" << false << QStringList{"2025-1=ESKİ"} << "silinmemiş";
    QTest::newRow("delete, answer lost") << "delete" << true << QStringList{} << "silinmiş";
}

// The connection ends while a card's write commits: the card reads the row
// back, tells what it found, keeps what was typed, and never sends the
// write again by itself.
void TestConflict::cutWhileWriting()
{
    QFETCH(QString, write);
    QFETCH(bool, reachesServer);
    QFETCH(QStringList, rows);
    QFETCH(QString, told);

    folderC->dialogs.clear();
    std::unique_ptr<Tfirmaf> c = open(*folderC);
    if (write != "new")
        insertRow("2025-1", "ESKİ");
    load(c.get(), "2025-1");
    proxy->cut(reachesServer ? CutProxy::Cut::AfterCommit : CutProxy::Cut::BeforeCommit);
    if (write == "delete") {
        remove(c.get(), folderC->dialogs);
    } else {
        type(c.get(), "MAHKEME", "A");
        save(c.get());
    }
    QCOMPARE(proxy->cuts(), ++cuts);
    QCOMPARE(folderC->dialogs.messages.size(), 1);
    const QString message = folderC->dialogs.messages.first();
    QVERIFY2(message.startsWith("Veritabanı bağlantısı 2025-1 numaralı dosya"), qPrintable(message));
    QCOMPARE(this->rows(), rows);
    QVERIFY2(message.contains(told), qPrintable(message));
    QVERIFY(folderC->dialogs.clashQuestions().isEmpty());
    if (write == "delete") {
        // Deleted after all, the card is cleared as after any delete; not
        // deleted, it still shows the file.
        QCOMPARE(c->keyBox()->text(), reachesServer ? QString() : QStringLiteral("2025-1"));
        QCOMPARE(shown(c.get(), "MAHKEME"), reachesServer ? QString() : QStringLiteral("ESKİ"));
        return;
    }
    // The card still shows what was typed under its key.
    QCOMPARE(c->keyBox()->text(), QStringLiteral("2025-1"));
    QCOMPARE(shown(c.get(), "MAHKEME"), QStringLiteral("A"));
    // Written: the card holds it as saved. Not written: saving again (the
    // connection made anew) stores it, without a question.
    QCOMPARE(c->isModified(), !reachesServer);
    save(c.get());
    QCOMPARE(folderC->dialogs.messages.size(), 1);
    QVERIFY(folderC->dialogs.clashQuestions().isEmpty());
    QCOMPARE(this->rows(), QStringList{"2025-1=A"});
}
