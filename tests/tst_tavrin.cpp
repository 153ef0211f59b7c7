// The administration tool's main window and data module, against the
// private database.
#include "admin/dataset.h"
#include "admin/kaynak.h"
#include "admin/kontrol.h"
#include "cutproxy.h"
#include "data/password.h"
#include "data/widgets/hesapmakinasi.h"
#include "loginfixture.h"
#include "testdb.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace ruvo;

// Each test function builds a new program folder, data module and main window, and cleanup
// destroys them, so no connection or open screen carries over between rows.
class tst_Tavrin : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> folder;
    // The data module that kontrol is built on; it is created in open(), not in init.
    std::unique_ptr<TKaynak> kaynak;
    // Built from folder's context and *kaynak, so cleanup resets kontrol first, then kaynak, then
    // folder.
    std::unique_ptr<Tkontrol> kontrol;

    // Creates the data module and the main window and shows it; true when
    // the connection was made.
    bool open()
    {
        kaynak = std::make_unique<TKaynak>();
        kontrol = std::make_unique<Tkontrol>(folder->context, *kaynak);
        // The spy is attached before show() because showing the window is what starts the
        // connection.
        QSignalSpy connected(kontrol.get(), &Tkontrol::connected);
        kontrol->show();
        // Up to 40 seconds for connected; if it never comes, open() reports failure.
        if (!connected.wait(40000))
            return false;
        // The signal's first argument is true when the connection was made.
        return connected.first().first().toBool();
    }
    // The recording dialogs belong to the folder, so a new set comes with each test function.
    FakeDialogs &dialogs() { return folder->dialogs; }

private slots:
    void initTestCase()
    {
        // Runs once: the "setup" connection is the test's own, separate from the tool's, for
        // preparing and checking rows.
        REQUIRE_TESTDB();
        QSqlDatabase db = TestDb::create("t_tavrin", "setup");
        // Companies are inserted as 002 before 001, so finding 001 first in SIRKETT shows the set
        // sorts by code.
        TestDb::exec(db, "INSERT INTO sirket (SIRKOD, ADI, STOKKODUKONTROL) VALUES ('002','İZMİR ŞUBE','0'), "
                         "('001','ADALET HUKUK BÜROSU','3')");
        // Users are inserted as 002/1, 001/2, 001/1, out of key order, for the same reason.
        TestDb::exec(db, "INSERT INTO user (SIRKOD, KODU, ADI, SIFRE) VALUES ('002','1','ZEYNEP ÖZ','x'), "
                         "('001','2','ŞULE KAYA','y'), ('001','1','AHMET YILMAZ','z')");
    }

    // A fresh folder per test function, whose connection name matches the data module's, so
    // startupFailures can break its settings without touching other tests.
    void init() { folder = std::make_unique<ProgramFolder>("t_tavrin", TKaynak::connectionName()); }

    void cleanup()
    {
        kontrol.reset();
        kaynak.reset();
        folder.reset();
    }

    void showConnectsAndOpensTheDataModule()
    {
        QVERIFY(open());
        QVERIFY(dialogs().messages.isEmpty());
        QCOMPARE(kontrol->windowTitle(), QString("Yönetim"));
        QVERIFY(kaynak->isConnected());
        // SIRKETT in code order, kullanici in company and user code order.
        QCOMPARE(kaynak->SIRKETT()->count(), 2);
        // Row 0 is 001 although 002 was inserted first.
        QCOMPARE(kaynak->SIRKETT()->row(0).text("SIRKOD"), QString("001"));
        QStringList users;
        for (int i = 0; i < kaynak->kullanici()->count(); ++i)
            users << kaynak->kullanici()->row(i).text("SIRKOD") + "/" + kaynak->kullanici()->row(i).text("KODU");
        // Sorted first by company code, then by user code.
        QCOMPARE(users, QStringList({"001/1", "001/2", "002/1"}));
        // The company set carries the columns up to CEKSENETUYARI only.
        QVERIFY(kaynak->SIRKETT()->desc().contains("CEKSENETUYARI"));
        QVERIFY(!kaynak->SIRKETT()->desc().contains("PARA"));
    }

    void menusAndStatusBar()
    {
        QVERIFY(open());
        QStringList captions;
        for (QAction *a : kontrol->menuBar()->actions())
            captions << a->text() + (a->isVisible() ? "" : " (gizli)");
        QCOMPARE(captions, QStringList({"&Tanımlar", "&Kullanıcı Yetkilendirme (gizli)"}));
        QStringList items;
        for (QAction *a : kontrol->topMenu("Tanmlar1")->actions())
            items << a->text();
        QCOMPARE(items, QStringList({"&Şirket Bilgi Girişi", "&Kullanıcı Tanımı", "Şi&fre Değiştirme"}));
        QCOMPARE(kontrol->menuItem("YetkiGirii1")->text(), QString("&Yetki Girişi"));
        // Status panels are numbered from 1, so panel i has width widths[i - 1]: panel 1 is 350
        // and panel 4 is 80.
        const int widths[] = {350, 220, 250, 80};
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(kontrol->statusPanel(i)->width(), widths[i - 1]);
        QVERIFY(kontrol->statusPanel(3)->text().startsWith("Tarih ve Saat : "));
        // A one-second timer that runs from the start.
        QCOMPARE(kontrol->Timer1()->interval(), 1000);
        QVERIFY(kontrol->Timer1()->isActive());
        // The exit button keeps to the right end of the top panel.
        for (int width : {900, 1200}) {
            kontrol->resize(width, 600);
            // geometry().right() is x + width - 1, so panel width - right - 1 is the free space
            // right of the button. For example, a 900-wide panel with the button ending at 894
            // gives 900 - 894 - 1 = 5. QTRY because the layout settles after the resize.
            QTRY_COMPARE(kontrol->topPanel()->width() - kontrol->exitButton()->geometry().right() - 1, 5);
        }
    }

    void startupFailures_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // part of the message
        // expected is only a part of the message, such as the missing file's name or the rejected
        // value.
        QTest::newRow("no settings file") << "file" << "" << "server.mdb";
        QTest::newRow("port with letters") << "serverport" << "33a6" << "33a6";
        QTest::newRow("refused login") << "password" << "yanlış" << "Access denied";
        QTest::newRow("unknown database") << "databasename" << "yok_boyle_db" << "yok_boyle_db";
    }
    void startupFailures()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // "file" removes server.mdb; every other field writes one broken value into it.
        if (field == "file")
            QVERIFY(QFile::remove(serverMdbPath(folder->dir.path())));
        else {
            (field == "serverport" ? folder->settings.serverport
             : field == "password" ? folder->settings.password
                                   : folder->settings.databasename) = value;
            folder->write();
        }
        QVERIFY(!open());
        QCOMPARE(dialogs().messages.size(), 1);
        QVERIFY2(dialogs().messages.first().contains(expected), qPrintable(dialogs().messages.first()));
        QVERIFY(!kaynak->isConnected());
        QVERIFY(!kaynak->SIRKETT()->isOpen());
        // The failed start leaves the main window open.
        QVERIFY(kontrol->isVisible()); // the window stays; a double-click tries again
        // A command without a connection says so instead of opening a screen.
        QVERIFY(!kontrol->runCommand("KullancTanm1"));
        QCOMPARE(dialogs().messages.size(), 2);
        QVERIFY(kontrol->openScreens().isEmpty());
        // A second failure on a double-click gives the message again.
        QTest::mouseDClick(kontrol->background(), Qt::LeftButton);
        QCOMPARE(dialogs().messages.size(), 3);
        // The retry on double-click fails the same way and repeats the first message word for
        // word.
        QCOMPARE(dialogs().messages.at(2), dialogs().messages.at(0));
    }

    void doubleClickReconnectsWithTheSettingsReadAtShow()
    {
        QVERIFY(open());
        // server.mdb changed while the tool runs: not read again.
        folder->settings.databasename = "yok_boyle_db";
        folder->write();
        // Closing the connection makes the double-click do a real reconnect.
        kaynak->ERP().close();
        QSignalSpy connected(kontrol.get(), &Tkontrol::connected);
        QTest::mouseDClick(kontrol->background(), Qt::LeftButton);
        // Counted straight after the click with no wait, so the reconnect has finished by the time
        // the click returns.
        QCOMPARE(connected.size(), 1);
        QVERIFY(connected.first().first().toBool());
        QVERIFY(dialogs().messages.isEmpty());
        QVERIFY(kaynak->isConnected());
        // All three users from initTestCase are read again after reconnecting.
        QCOMPARE(kaynak->kullanici()->count(), 3);
    }

    void exitPaths_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("ends");
        // Only the exit button asks; a No must not end the program.
        QTest::newRow("exit button, No") << "button" << false << 1 << false;
        QTest::newRow("exit button, Yes") << "button" << true << 1 << true;
        QTest::newRow("Esc") << "esc" << true << 0 << true;
        QTest::newRow("close box") << "close" << true << 0 << true;
    }
    void exitPaths()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(bool, ends);
        QVERIFY(open());
        // The window must be active for the Esc key to reach it.
        QVERIFY(QTest::qWaitForWindowActive(kontrol.get()));
        QSignalSpy ended(kontrol.get(), &Tkontrol::endProgram);
        // Queued for every path; questions shows which paths actually ask.
        dialogs().answers.enqueue(answer);
        if (how == "button")
            QTest::mouseClick(kontrol->exitButton(), Qt::LeftButton);
        else if (how == "esc")
            QTest::keyClick(kontrol.get(), Qt::Key_Escape);
        else
            kontrol->close();
        QCOMPARE(dialogs().questions.size(), questions);
        if (questions) {
            QCOMPARE(dialogs().questions.first().title, QString("UYARI"));
            QCOMPARE(dialogs().questions.first().text, QString("Program Kapatılacaktır. Eminmisiniz ? ! "));
        }
        // endProgram is emitted once when the program is to end, and not at all after No.
        QCOMPARE(ended.size(), ends ? 1 : 0);
    }

    void commandsOpenNewWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("companies") << "irketBilgiGirii1" << "Şirket Bilgileri Girişi";
        QTest::newRow("users") << "KullancTanm1" << "Kullanıcı Tanımı";
        QTest::newRow("passwords") << "ifreDeitirme1" << "Kullanıcı Şifre Değiştirme";
    }
    void commandsOpenNewWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QVERIFY(open());
        kontrol->menuItem(item)->trigger();
        // value(0) gives null when no screen is open, which the QVERIFY below catches.
        QWidget *first = kontrol->openScreens().value(0);
        // Running the same command again opens a second, separate window rather than reusing the
        // first.
        QWidget *second = kontrol->runCommand(item);
        QVERIFY(first && second && first != second);
        QCOMPARE(first->windowTitle(), caption);
        // A top-level window with no parent, so closing the main window's children cannot take it
        // along.
        QVERIFY(first->isWindow() && !first->parentWidget());
        QPointer<QWidget> gone(first);
        first->close();
        // QPointer turns null once the closed window is deleted; QTRY waits for that.
        QTRY_VERIFY(!gone);
        // The closed window leaves the list and the other one stays.
        QCOMPARE(kontrol->openScreens(), QList<QWidget *>{second});
        // Esc inside a screen does not end the program.
        QSignalSpy ended(kontrol.get(), &Tkontrol::endProgram);
        second->activateWindow();
        QTest::keyClick(second, Qt::Key_Escape);
        QCOMPARE(ended.size(), 0);
    }

    // The windows carry the captions of their own, with no program name
    // appended, and a password box masks with "*".
    void captionsAndPasswordMask()
    {
        // Called before any window exists, as program start-up would be.
        Tkontrol::setUpApplication();
        // Unset, the platform appends nothing to a window's caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QVERIFY(open());
        QWidget *users = kontrol->runCommand("KullancTanm1");
        QWidget *passwords = kontrol->runCommand("ifreDeitirme1");
        QVERIFY(users && passwords);
        // Looked up by object name: one box on the user screen, two on the password screen.
        const QList<QLineEdit *> boxes{users->findChild<QLineEdit *>("DBEdit2"), passwords->findChild<QLineEdit *>("Edit3"),
                                       passwords->findChild<QLineEdit *>("Edit4")};
        for (QLineEdit *box : boxes) {
            QVERIFY(box);
            box->setFocus();
            QTest::keyClicks(box, "abc");
            // Three typed letters show as three "*" characters.
            QCOMPARE(box->displayText(), QString("***"));
        }
    }

    // The tool's changes are recorded under the operating-system account,
    // also when neither USER nor USERNAME is set.
    void historyNamesTheAccount()
    {
        // Saved so they can be put back; qgetenv returns a null array for an unset variable.
        const QByteArray user = qgetenv("USER"), username = qgetenv("USERNAME");
        qunsetenv("USER");
        qunsetenv("USERNAME");
        // The connection is made with neither variable set.
        const bool opened = open();
        // Restored before the QVERIFY, so a failed open cannot leave later tests without USER or
        // USERNAME; only variables that were set are put back.
        if (!user.isNull())
            qputenv("USER", user);
        if (!username.isNull())
            qputenv("USERNAME", username);
        QVERIFY(opened);
        // The expected name comes from the effective user id, not from the environment.
        const passwd *account = getpwuid(geteuid());
        QVERIFY(account);
        DataSet *companies = kaynak->SIRKETT();
        QVERIFY(companies->moveTo(0));
        companies->setValue("ACIKLAMA", "kim yazdı");
        // Posting a change to row 0 is what should add the history row.
        QVERIFY(companies->post());
        QSqlQuery q(QSqlDatabase::database("setup"));
        // The newest history row is the one with the highest NO.
        QVERIFY(q.exec("select KULLANICI, PROGRAM from degisiklik order by NO desc limit 1") && q.next());
        QCOMPARE(q.value(0).toString(), QString::fromLocal8Bit(account->pw_name));
        QCOMPARE(q.value(1).toString(), QString("tavrin"));
    }

    // Two administrators, each with a data set on a connection of their
    // own: the one here works on the data module's set while the other
    // changes, deletes or stores the same row.
    void dataSetClash_data()
    {
        QTest::addColumn<bool>("users");
        QTest::addColumn<QString>("mine");   // "save": a typed change, "new": a new row, "delete"
        QTest::addColumn<QString>("theirs"); // "change", "delete", "create"
        QTest::addColumn<QList<int>>("answers"); // ClashAnswer, one a question
        QTest::addColumn<bool>("thirdChange");   // the row changes again while the question is open
        QTest::addColumn<bool>("done");          // post/remove came back ok
        QTest::addColumn<QString>("stored");     // ADI stored afterwards; empty: no row
        QTest::addColumn<QString>("held");       // ADI of the row in the set; empty: not in the set
        QTest::addColumn<bool>("modified");      // the typed changes are still pending
        // Answers are kept as ints in the data table and cast back with ClashAnswer(a) in the
        // test.
        const int O = int(ClashAnswer::Overwrite), R = int(ClashAnswer::Reload), C = int(ClashAnswer::Cancel);
        using L = QList<int>;
        QTest::newRow("changed, overwrite") << false << "save" << "change" << L{O} << false << true << "BENİM" << "BENİM" << false;
        QTest::newRow("changed, reload") << false << "save" << "change" << L{R} << false << false << "ONUN" << "ONUN" << false;
        QTest::newRow("changed, cancel") << false << "save" << "change" << L{C} << false << false << "ONUN" << "BENİM" << true;
        QTest::newRow("changed twice, overwrite") << false << "save" << "change" << L{O, O} << true << true << "BENİM" << "BENİM" << false;
        // Overwrite is answered first, but the row changes again to ÜÇÜNCÜ while the question is
        // open; the second question is cancelled, so ÜÇÜNCÜ stays stored, the set still holds
        // BENİM and the typed change is pending.
        QTest::newRow("changed twice, cancel") << false << "save" << "change" << L{O, C} << true << false << "ÜÇÜNCÜ" << "BENİM" << true;
        QTest::newRow("deleted, overwrite") << false << "save" << "delete" << L{O} << false << true << "BENİM" << "BENİM" << false;
        QTest::newRow("deleted, reload") << false << "save" << "delete" << L{R} << false << false << "" << "" << false;
        QTest::newRow("deleted, cancel") << false << "save" << "delete" << L{C} << false << false << "" << "BENİM" << true;
        QTest::newRow("created, overwrite") << false << "new" << "create" << L{O} << false << true << "BENİM" << "BENİM" << false;
        QTest::newRow("created, reload") << false << "new" << "create" << L{R} << false << false << "ONUN" << "ONUN" << false;
        QTest::newRow("created, cancel") << false << "new" << "create" << L{C} << false << false << "ONUN" << "BENİM" << true;
        QTest::newRow("delete changed, delete anyway") << false << "delete" << "change" << L{O} << false << true << "" << "" << false;
        QTest::newRow("delete changed, reload") << false << "delete" << "change" << L{R} << false << false << "ONUN" << "ONUN" << false;
        // Cancelling a delete leaves the set's row as read, ESKİ, with nothing pending.
        QTest::newRow("delete changed, cancel") << false << "delete" << "change" << L{C} << false << false << "ONUN" << "ESKİ" << false;
        // Deleting a row that is already gone asks nothing and succeeds.
        QTest::newRow("delete deleted") << false << "delete" << "delete" << L{} << false << true << "" << "" << false;
        QTest::newRow("user changed, overwrite") << true << "save" << "change" << L{O} << false << true << "BENİM" << "BENİM" << false;
        QTest::newRow("user changed, reload") << true << "save" << "change" << L{R} << false << false << "ONUN" << "ONUN" << false;
        QTest::newRow("user deleted, overwrite") << true << "save" << "delete" << L{O} << false << true << "BENİM" << "BENİM" << false;
        QTest::newRow("user deleted, cancel") << true << "save" << "delete" << L{C} << false << false << "" << "BENİM" << true;
        QTest::newRow("user created, overwrite") << true << "new" << "create" << L{O} << false << true << "BENİM" << "BENİM" << false;
        QTest::newRow("user delete changed, delete anyway") << true << "delete" << "change" << L{O} << false << true << "" << "" << false;
    }
    void dataSetClash()
    {
        QFETCH(bool, users);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(QList<int>, answers);
        QFETCH(bool, thirdChange);
        QFETCH(bool, done);
        QFETCH(QString, stored);
        QFETCH(QString, held);
        QFETCH(bool, modified);

        const QString table = users ? "user" : "sirket";
        // The key is the company code alone, or the company and user codes for a user row.
        const QVariantMap key = users ? QVariantMap{{"SIRKOD", "009"}, {"KODU", "7"}} : QVariantMap{{"SIRKOD", "009"}};
        const QString where = users ? "SIRKOD='009' AND KODU='7'" : "SIRKOD='009'";
        const QString typedPassword = "yeni şifre 7";
        QSqlDatabase setup = QSqlDatabase::database("setup");
        // Any row left from an earlier run is removed first.
        TestDb::exec(setup, "DELETE FROM " + table + " WHERE " + where);
        // Every case except "create" starts from a stored row named ESKİ; a user row also gets a
        // hashed password.
        if (theirs != "create") {
            QVariantMap row = key;
            row.insert("ADI", "ESKİ");
            if (users)
                row.insert("SIFRE", hashPassword("eski şifre"));
            QVERIFY(TestDb::insert(setup, table, row));
        }
        // Reads back ADI, and SIFRE for users; both stay empty when the row no longer exists.
        const auto storedRow = [&](QString &adi, QString &sifre) {
            QSqlQuery q(setup);
            QVERIFY(q.exec(QString("SELECT ADI%1 FROM ").arg(users ? ", SIFRE" : "") + table + " WHERE " + where));
            adi = q.next() ? q.value(0).toString() : QString();
            // isValid() holds only when next() found a row, so a missing row never reads value(1).
            sifre = users && q.isValid() ? q.value(1).toString() : QString();
        };
        // Its destructor deletes the test row even when a QVERIFY returns early.
        struct Cleanup {
            QString sql;
            ~Cleanup() { QSqlQuery(QSqlDatabase::database("setup")).exec(sql); }
        } cleanupRow{"DELETE FROM " + table + " WHERE " + where};

        QVERIFY(open());
        // Clash questions from the data module go to the recording dialogs, where answers are
        // queued.
        kaynak->askThrough(&dialogs());
        DataSet *set = users ? kaynak->kullanici() : kaynak->SIRKETT();
        {
            const QString name = QStringLiteral("B");
            // The clone is opened in its own scope so this handle is released before Drop removes
            // connection "B".
            QSqlDatabase b = QSqlDatabase::cloneDatabase(kaynak->ERP(), name);
            QVERIFY(b.open());
        }
        struct Drop {
            ~Drop() { QSqlDatabase::removeDatabase("B"); }
        } dropB;
        {
            // The other administrator's set on the same table, keyed like this one, with no sort
            // columns.
            DataSet other(users ? userTable() : sirketTable(), key.keys(), {});
            other.setConnection("B");
            QVERIFY(other.open());

            // This administrator's typing on the row (or a new row).
            if (mine == "new") {
                // A new row carrying the same key the other administrator will also store.
                QVERIFY(set->append());
                for (auto it = key.cbegin(); it != key.cend(); ++it)
                    set->setValue(it.key(), it.value());
            } else {
                QVERIFY(set->locate(key).value());
            }
            if (mine != "delete") {
                set->setValue("ADI", "BENİM");
                if (users)
                    set->setValue("SIFRE", typedPassword);
            }

            // The other administrator's write, stored before this one's.
            if (theirs == "create") {
                QVERIFY(other.append());
                for (auto it = key.cbegin(); it != key.cend(); ++it)
                    other.setValue(it.key(), it.value());
                other.setValue("ADI", "ONUN");
                QVERIFY(other.post());
            } else {
                QVERIFY(other.locate(key).value());
                if (theirs == "delete") {
                    QVERIFY(other.remove());
                } else {
                    other.setValue("ADI", "ONUN");
                    QVERIFY(other.post());
                }
            }
        }

        for (int a : answers)
            dialogs().clashAnswers.enqueue(ClashAnswer(a));
        if (thirdChange)
            dialogs().whileClashAsked = [&] {
                if (dialogs().clashQuestions().size() == 1)
                    TestDb::exec(setup, "UPDATE " + table + " SET ADI='ÜÇÜNCÜ' WHERE " + where);
            };
        // The outcome, the questions asked and the rows left are checked below.
        const Status s = mine == "delete" ? set->remove() : set->post();
        QCOMPARE(bool(s), done);
        if (!s)
            QCOMPARE(s.message(), QString()); // the user has answered: nothing more to tell
        QVERIFY(dialogs().messages.isEmpty());

        const QList<FakeDialogs::Question> asked = dialogs().clashQuestions();
        // One question for each queued answer, no more and no fewer.
        QCOMPARE(asked.size(), answers.size());
        const QString happened = theirs == "create" ? "kaydedildi" : theirs == "delete" ? "silindi" : "değiştirildi";
        const QString name = users ? "009 kodlu şirketin 7 kodlu kullanıcısı" : "009 kodlu şirket";
        QString adi, sifre;
        storedRow(adi, sifre);
        for (const FakeDialogs::Question &q : asked) {
            QCOMPARE(q.action, mine == "delete" ? ClashAction::Delete : ClashAction::Save);
            QVERIFY2(q.text.startsWith(name + ", siz açtıktan sonra başka bir kullanıcı tarafından " + happened), qPrintable(q.text));
            // Neither the typed password nor a stored hash is ever shown.
            QVERIFY(!q.text.contains(typedPassword));
            // A stored hash contains "$", so no question text may show one.
            QVERIFY(!q.text.contains("$"));
        }

        QCOMPARE(adi, stored);
        if (users && done && mine != "delete") {
            // Written over the other user's row, the typed password is still stored as its hash.
            QVERIFY(isPasswordHash(sifre));
            QVERIFY(verifyPassword(typedPassword, sifre));
        }
        QString inSet;
        // Scans the set for rows with the test key: at most one may exist, it must be the current
        // row, and its ADI must match held; no match leaves inSet empty.
        for (int i = 0; i < set->count(); ++i) {
            const Record &r = set->row(i);
            if (std::all_of(key.keyBegin(), key.keyEnd(), [&](const QString &k) { return r.text(k) == key.value(k).toString(); })) {
                QVERIFY2(inSet.isEmpty(), "the row is in the set twice");
                inSet = r.text("ADI");
                QCOMPARE(i, set->currentIndex());
            }
        }
        QCOMPARE(inSet, held);
        QCOMPARE(set->isModified(), modified);
    }

    // A write whose connection is cut while it commits: the data set reads
    // the row back, tells what it found, and never writes it twice.
    void dataSetWriteCutOff_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("reachesServer");
        // Each write is cut once before its commit reaches the server and once after it does, six
        // rows in all.
        for (const char *write : {"update", "insert", "delete"}) {
            QTest::addRow("%s, commit lost", write) << write << false;
            QTest::addRow("%s, answer lost", write) << write << true;
        }
    }
    void dataSetWriteCutOff()
    {
        QFETCH(QString, write);
        QFETCH(bool, reachesServer);
        QSqlDatabase setup = QSqlDatabase::database("setup");
        TestDb::exec(setup, "DELETE FROM sirket WHERE SIRKOD='077'");
        if (write != "insert")
            QVERIFY(TestDb::insert(setup, "sirket", {{"SIRKOD", "077"}, {"ADI", "ESKİ"}}));
        // Declared before proxy and the set, so it runs last: deletes the row and removes the
        // "CUT" connection.
        struct Cleanup {
            ~Cleanup()
            {
                QSqlQuery(QSqlDatabase::database("setup")).exec("DELETE FROM sirket WHERE SIRKOD='077'");
                QSqlDatabase::removeDatabase("CUT");
            }
        } cleanup;

        // The proxy sits between the program's connection and the server so the connection can be
        // cut at a chosen point.
        CutProxy proxy(TestDb::host(), TestDb::port());
        const Status connected = proxy.connectProgram("CUT", "t_tavrin");
        QVERIFY2(connected, qPrintable(connected.message()));
        {
            DataSet set(sirketTable(), {"SIRKOD"}, {"SIRKOD"});
            set.setConnection("CUT");
            // Gives the set the row name used in messages, such as "077 kodlu şirket".
            set.setRowName(&companyName);
            QVERIFY(set.open());
            if (write == "insert") {
                QVERIFY(set.append());
                set.setValue("SIRKOD", "077");
            } else {
                QVERIFY(set.locate({{"SIRKOD", "077"}}).value());
            }
            if (write != "delete")
                set.setValue("ADI", "YENİ");

            // AfterCommit lets the commit reach the server and drops only the answer; BeforeCommit
            // drops the commit itself.
            proxy.cut(reachesServer ? CutProxy::Cut::AfterCommit : CutProxy::Cut::BeforeCommit);
            const Status s = write == "delete" ? set.remove() : set.post();
            // Exactly one cut happened, during this write.
            QCOMPARE(proxy.cuts(), 1);
            QVERIFY(!s);
            // With the answer lost, the set reports the outcome as unknown rather than as done or
            // failed.
            QCOMPARE(s.fault(), Fault::OutcomeUnknown);
            // Named, and what the read-back found.
            QVERIFY2(s.message().contains("077 kodlu şirket"), qPrintable(s.message()));
            // The message states what reading the row back found: deleted or not, and written or
            // not.
            const QString found = write == "delete" ? (reachesServer ? "silinmiş" : "silinmemiş")
                                                    : (reachesServer ? "bilgileriniz yazılmış" : "yazılmamış");
            QVERIFY2(s.message().contains(found), qPrintable(s.message()));

            // The table holds exactly what one write (or none) left.
            QSqlQuery q(setup);
            QVERIFY_SQL(q, exec("SELECT ADI FROM sirket WHERE SIRKOD='077'"));
            QStringList stored;
            while (q.next())
                stored << q.value(0).toString();
            const QStringList before = write == "insert" ? QStringList() : QStringList{"ESKİ"};
            const QStringList after = write == "delete" ? QStringList() : QStringList{"YENİ"};
            // One write's result when the commit got through, the untouched row when it did not;
            // never a doubled insert.
            QCOMPARE(stored, reachesServer ? after : before);

            // Done: the set holds the row as stored. Not done: the typed
            // values stay, and storing them again works on the healed connection.
            if (reachesServer) {
                QVERIFY(!set.isModified());
                // After a delete that reached the server, the row is gone from the set as well.
                QCOMPARE(set.locate({{"SIRKOD", "077"}}).value(), write != "delete");
            } else {
                // Not done: the key and the typed ADI are still in the set and still pending.
                QCOMPARE(set.text("SIRKOD"), QString("077"));
                if (write != "delete") {
                    QCOMPARE(set.text("ADI"), QString("YENİ"));
                    QVERIFY(set.isModified());
                }
                // The same set stores its values again over the healed connection, leaving exactly
                // one row, or none after a delete.
                const Status again = write == "delete" ? set.remove() : set.post();
                QVERIFY2(again, qPrintable(again.message()));
                QVERIFY_SQL(q, exec("SELECT COUNT(*) FROM sirket WHERE SIRKOD='077'"));
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toInt(), write == "delete" ? 0 : 1);
            }
        }
    }

    void f12OpensTheCalculator()
    {
        QVERIFY(open());
        QVERIFY(QTest::qWaitForWindowActive(kontrol.get()));
        QString title;
        // The calculator is modal, so keyClick only returns once it closes. The timer fires inside
        // its event loop, reads the title and rejects the dialog; if no calculator opened, title
        // stays empty and the comparison fails.
        QTimer::singleShot(200, this, [&] {
            if (auto *calc = qobject_cast<Thesapmakinasi *>(QApplication::activeModalWidget())) {
                title = calc->windowTitle();
                calc->reject();
            }
        });
        // F12 is sent to the main window itself.
        QTest::keyClick(kontrol.get(), Qt::Key_F12);
        QCOMPARE(title, QString("Hesap Makinası"));
    }
};

QTEST_MAIN(tst_Tavrin)
#include "tst_tavrin.moc"
