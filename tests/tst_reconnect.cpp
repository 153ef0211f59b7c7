// The program and its database server when things go wrong: every error of
// the server reaches the user as a Turkish sentence with the server's own
// text below it; after the server restarts the next action goes on; a
// write whose outcome is unknown is not sent again; a server that stops
// answering never holds a card's window, and a list hears of it after the
// read time-out. The tests run
// against a MariaDB server of their own (in a temporary folder, on a port
// of their own), so that they can stop, restart and pause it without
// disturbing other tests.
#include "cases/firmaf.h"
#include "cases/firmag.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/dialogs.h"
#include "data/servercalls.h"
#include "data/grid/datagrid.h"
#include "data/lists/searchbox.h"
#include "cardkeys.h"
#include "gridtools.h"
#include "loginfixture.h"
#include "testdb.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QProcess>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <functional>
#include <signal.h>

using namespace ruvo;

namespace {

// A MariaDB server in a temporary folder, started and stopped through the
// same script functions as the shared test server.
class PrivateServer {
public:
    explicit PrivateServer(const QString &dir) : dir_(dir)
    {
        port_ = 42000 + int(QCoreApplication::applicationPid() % 1000);
    }
    ~PrivateServer() { stop(); }

    int port() const { return port_; }

    // Runs `commands` in bash with scripts/lib.sh sourced; empty on success,
    // else what it printed.
    QString script(const QString &commands, const QString &input = QString()) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (!input.isEmpty())
            p.setStandardInputFile(input);
        p.start("bash", {"-c", QString("source '%1/scripts/lib.sh'; D='%2'; P=%3; %4")
                                  .arg(RUVO_SOURCE_DIR, dir_, QString::number(port_), commands)});
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return commands + ": did not finish";
        }
        return p.exitCode() == 0 ? QString() : commands + ": " + QString::fromUtf8(p.readAll());
    }
    QString start() { return script("db_start \"$D\" $P"); }
    QString stop() { return script("db_stop \"$D\""); }
    QString sql(const QString &statements) const
    {
        return script(QString("db_sql \"$D\" -e \"$1\"").replace("$1", QString(statements).replace('"', "\\\"")));
    }
    qint64 pid() const
    {
        QFile f(dir_ + "/mysqld.pid");
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    // Stops the server and returns once the system shows it stopped (a
    // signal reaches a busy machine's threads a moment after kill returns);
    // false when it never did.
    bool freeze() const
    {
        const qint64 id = pid();
        if (id <= 0 || ::kill(pid_t(id), SIGSTOP) != 0)
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            QFile stat(QString("/proc/%1/stat").arg(id));
            if (stat.open(QIODevice::ReadOnly)) {
                // "pid (name) S ...": the state follows the name's closing parenthesis.
                const QByteArray line = stat.readAll();
                const int at = line.lastIndexOf(')');
                if (at > 0 && line.size() > at + 2 && (line[at + 2] == 'T' || line[at + 2] == 't'))
                    return true;
            }
            QThread::msleep(5);
        }
        return false;
    }

private:
    QString dir_;
    int port_ = 0;
};

// The longest time the event loop did not run between start() and stop(),
// measured by a timer ticking every 10 ms.
class LoopGaps {
public:
    LoopGaps()
    {
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.elapsed() - last_);
            last_ = clock_.elapsed();
        });
    }
    void start()
    {
        last_ = longest_ = 0;
        clock_.start();
        tick_.start(10);
    }
    qint64 stop()
    {
        tick_.stop();
        return longest_;
    }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0, longest_ = 0;
};

} // namespace

class tst_Reconnect : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<PrivateServer> server_;
    std::unique_ptr<ProgramFolder> folder_;

    // A connection of its own to the private server, without the program's
    // connection options.
    QSqlDatabase plain(const QString &name, const QString &user = "ruvotest", const QString &password = "ruvotest")
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase("QMYSQL", name);
        db.close();
        db.setHostName("127.0.0.1");
        db.setPort(server_->port());
        db.setUserName(user);
        db.setPassword(password);
        db.setDatabaseName("t_reconnect");
        if (!db.open())
            qWarning("%s: %s", qPrintable(name), qPrintable(db.lastError().text()));
        return db;
    }

    static int connectionId(const QSqlDatabase &db)
    {
        QSqlQuery q(db);
        return q.exec("select connection_id()") && q.next() ? q.value(0).toInt() : -1;
    }

    // Starts `statement` on the server through the command-line client after
    // `delay` seconds, while the caller runs something that blocks.
    std::unique_ptr<QProcess> later(double delay, const QString &statement)
    {
        auto p = std::make_unique<QProcess>();
        p->start("mariadb", {"--no-defaults", "-h", "127.0.0.1", "-P", QString::number(server_->port()), "-u",
                             "ruvotest", "-pruvotest", "-e", QString("do sleep(%1); %2").arg(delay).arg(statement)});
        p->waitForStarted();
        return p;
    }

    // The program's own connection, opened from server.mdb as at login.
    QSqlDatabase program()
    {
        QSqlDatabase db = createConnection("KORVEL");
        const Status s = ConnectFromSettingsFile(db, folder_->context.appDir);
        if (!s)
            qWarning("connecting: %s", qPrintable(s.message()));
        return db;
    }

    // A case file's court as stored, read on a connection of its own.
    QString storedCourt(const QString &buroNo)
    {
        QSqlDatabase db = plain("check");
        QSqlQuery q(db);
        q.prepare("select MAHKEME from muvekkil where BURONO = ?");
        q.addBindValue(buroNo);
        return q.exec() && q.next() ? q.value(0).toString() : QString("<no row>");
    }

    QStringList &messages() { return folder_->dialogs.messages; }

    // The case files of a test in place of any earlier ones; empty on success.
    QString storeCaseFiles(const QString &values) const
    {
        return server_->sql("delete from t_reconnect.muvekkil;"
                            "insert into t_reconnect.muvekkil (BURONO, MAHKEME, DOSYA) values " + values + ";");
    }
    // Shows the case card and loads `key` on it; false when it never showed.
    bool openCard(Tfirmaf &card, const QString &key)
    {
        card.show();
        if (!QTest::qWaitForWindowExposed(&card))
            return false;
        CardKeys::loadKey(&card, key);
        return true;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("mariadbd", {"/usr/sbin"}).isEmpty())
            QSKIP("no MariaDB server installed");
        QVERIFY(dir_.isValid());
        server_ = std::make_unique<PrivateServer>(dir_.filePath("server"));
        QCOMPARE(server_->start(), QString());
        QCOMPARE(server_->script("db_create \"$D\" t_reconnect ruvotest ruvotest \"" RUVO_SOURCE_DIR
                                 "/db/schema.sql\""),
                 QString());
        QCOMPARE(server_->sql("CREATE TABLE t_reconnect.t (id int primary key, v varchar(5));"
                              "CREATE USER 'kisitli'@'127.0.0.1' IDENTIFIED BY 'kisitli';"
                              "GRANT SELECT ON t_reconnect.t TO 'kisitli'@'127.0.0.1';"
                              "CREATE TABLE t_reconnect.log (v int);"
                              // The application's rights are granted table by table: the
                              // test's own tables and the sequence tables need theirs.
                              "GRANT SELECT ON t_reconnect.* TO 'ruvotest'@'127.0.0.1';"
                              "GRANT SELECT, INSERT, UPDATE, DELETE ON t_reconnect.t TO 'ruvotest'@'127.0.0.1';"
                              "GRANT SELECT, INSERT, UPDATE, DELETE ON t_reconnect.log TO 'ruvotest'@'127.0.0.1';"
                              "INSERT INTO t_reconnect.dosyaturu (TURU) VALUES ('DAVA');"),
                 QString());
        folder_ = std::make_unique<ProgramFolder>("t_reconnect");
        folder_->settings.Host_IP = "127.0.0.1";
        folder_->settings.serverport = QString::number(server_->port());
        folder_->settings.username = "ruvotest";
        folder_->settings.password = "ruvotest";
        QVERIFY(folder_->write());
    }

    void cleanupTestCase()
    {
        if (server_)
            server_->stop();
    }

    void init()
    {
        setConnectionTimeouts(Timeouts());
        if (folder_)
            folder_->dialogs.clear();
    }

    void cleanup()
    {
        if (server_ && server_->pid() > 0)
            ::kill(pid_t(server_->pid()), SIGCONT);
        setConnectionTimeouts(Timeouts());
    }

    // Real errors of the server and of the client library, each with the
    // kind it is given and the Turkish sentence the user reads, the server's
    // own text below it.
    void errorsInTurkish()
    {
        QSqlDatabase db = plain("user");
        QSqlDatabase other = plain("other");
        QVERIFY(db.isOpen() && other.isOpen());
        QVERIFY(TestDb::exec(db, "delete from t"));
        QVERIFY(TestDb::exec(db, "insert into t values (1, 'a')"));

        auto failing = [](const QSqlDatabase &on, const QString &sql) {
            QSqlQuery q(on);
            if (q.exec(sql))
                return Status();
            return dbFailure(q);
        };
        struct Case {
            const char *name;
            Fault fault;
            std::function<Status()> run;
        };
        const QList<Case> cases{
            {"duplicate key", Fault::DuplicateKey, [&] { return failing(db, "insert into t values (1, 'b')"); }},
            {"value too long", Fault::TooLong, [&] { return failing(db, "insert into t values (2, 'ÇOK UZUN')"); }},
            {"no right on the table", Fault::AccessDenied,
             [&] { return failing(plain("limited", "kisitli", "kisitli"), "insert into t values (3, 'c')"); }},
            {"wrong password", Fault::AccessDenied,
             [&] {
                 QSqlDatabase wrong = createConnection("wrong");
                 TServerSettings settings = folder_->settings;
                 settings.password = "yanlış";
                 return ConnectDatabase(wrong, settings);
             }},
            {"row locked by another user", Fault::LockWait,
             [&] {
                 TestDb::exec(other, "begin");
                 TestDb::exec(other, "select * from t where id = 1 for update");
                 TestDb::exec(db, "set session innodb_lock_wait_timeout = 1");
                 const Status s = failing(db, "update t set v = 'x' where id = 1");
                 TestDb::exec(other, "rollback");
                 return s;
             }},
            {"read-only server", Fault::ReadOnly,
             [&] {
                 server_->sql("set global read_only = 1");
                 const Status s = failing(db, "insert into t values (4, 'd')");
                 server_->sql("set global read_only = 0");
                 return s;
             }},
            {"read-only transaction", Fault::ReadOnly,
             [&] {
                 TestDb::exec(db, "start transaction read only");
                 const Status s = failing(db, "insert into t values (5, 'e')");
                 TestDb::exec(db, "rollback");
                 return s;
             }},
            {"statement time-out", Fault::TimedOut,
             [&] {
                 return failing(db, "set statement max_statement_time = 0.2 for "
                                    "select max(sha2(seq, 256)) from seq_1_to_100000000");
             }},
            {"stopped by the user", Fault::Cancelled,
             [&] {
                 const auto killer = later(0.3, QString("kill query %1").arg(connectionId(db)));
                 const Status s = failing(db, "select max(sha2(seq, 256)) from seq_1_to_100000000");
                 killer->waitForFinished();
                 return s;
             }},
            {"connection gone", Fault::ConnectionLost,
             [&] {
                 QSqlDatabase victim = plain("victim");
                 TestDb::exec(other, QString("kill %1").arg(connectionId(victim)));
                 return failing(victim, "select count(*) from t");
             }},
            {"server not running", Fault::ConnectionLost,
             [&] {
                 QSqlDatabase nowhere = createConnection("nowhere");
                 TServerSettings settings = folder_->settings;
                 settings.serverport = QString::number(server_->port() + 1);
                 return ConnectDatabase(nowhere, settings);
             }},
        };
        for (const Case &c : cases) {
            const Status s = c.run();
            QVERIFY2(!s.ok(), c.name);
            QVERIFY2(s.fault() == c.fault, qPrintable(QString("%1: %2").arg(c.name, s.message())));
            QVERIFY2(!s.detail().isEmpty(), c.name);
            // The sentence, the server's text below it.
            const QString shown = userMessage(c.fault, s.detail());
            QCOMPARE(shown, faultSentence(c.fault) + "\n\n" + s.detail());
            QVERIFY2(s.message().endsWith(shown), qPrintable(QString("%1: %2").arg(c.name, s.message())));
        }
    }

    // The server restarts under an open case card and case browser: their
    // next actions go on, without a message.
    void serverRestartUnderOpenCardAndList()
    {
        QVERIFY(program().isOpen());
        QCOMPARE(storeCaseFiles("('100', 'ESKİ', 'DAVA'), ('200', 'BAŞKA', 'DAVA')"), QString());
        Tfirmaf card(folder_->context);
        QVERIFY(openCard(card, "100"));
        QCOMPARE(qobject_cast<QLineEdit *>(card.box("MAHKEME"))->text(), QString("ESKİ"));
        Tfirmag list(folder_->context);
        list.show();
        QTRY_COMPARE(list.grid()->rowsInViewOrder().size(), 2);

        QCOMPARE(server_->stop(), QString());
        QCOMPARE(server_->start(), QString());

        // The card saves what was typed (its window active again, so that
        // the keys reach it rather than the browser opened after it)...
        card.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        CardKeys::typeText(card.box("MAHKEME"), "YENİ");
        card.findChild<QComboBox *>("DBComboBox4")->setCurrentIndex(0);
        CardKeys::press(Qt::Key_F2, &card);
        QCOMPARE(messages(), QStringList());
        QCOMPARE(storedCourt("100"), QString("YENİ"));
        // ... and loads another file.
        CardKeys::loadKey(&card, "200");
        QCOMPARE(qobject_cast<QLineEdit *>(card.box("MAHKEME"))->text(), QString("BAŞKA"));

        QCOMPARE(server_->stop(), QString());
        QCOMPARE(server_->start(), QString());

        // The browser narrows its rows as the user types.
        QTest::keyClicks(list.box("Edit1"), "2");
        QTRY_COMPARE(viewColumn(list.grid(), "BURONO"), QStringList{"200"});
        QCOMPARE(messages(), QStringList());

        // The connection made again has the program's session options.
        QSqlQuery session(folder_->context.db());
        QVERIFY_SQL(session, exec("select @@session.innodb_lock_wait_timeout"));
        QVERIFY(session.next());
        QCOMPARE(session.value(0).toInt(), Timeouts().lockWait);
    }

    // While the server is down an action fails with one Turkish message and
    // the card keeps what was typed; once it is back the same action works.
    void serverDownThenBack()
    {
        QVERIFY(program().isOpen());
        QCOMPARE(storeCaseFiles("('100', 'ESKİ', 'DAVA')"), QString());
        Tfirmaf card(folder_->context);
        QVERIFY(openCard(card, "100"));
        CardKeys::typeText(card.box("MAHKEME"), "DEĞİŞTİ");
        card.findChild<QComboBox *>("DBComboBox4")->setCurrentIndex(0);

        QCOMPARE(server_->stop(), QString());
        CardKeys::press(Qt::Key_F2, &card);
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().first().startsWith(faultSentence(Fault::ConnectionLost)), qPrintable(messages().first()));
        QCOMPARE(qobject_cast<QLineEdit *>(card.box("MAHKEME"))->text(), QString("DEĞİŞTİ"));

        QCOMPARE(server_->start(), QString());
        CardKeys::press(Qt::Key_F2, &card);
        QCOMPARE(messages().size(), 1);
        QCOMPARE(storedCourt("100"), QString("DEĞİŞTİ"));
    }

    // A write whose connection ends before its answer came may have been
    // done: it says so and is not sent again.
    void writeWithUnknownOutcomeIsNotRepeated()
    {
        setConnectionTimeouts({2, 2, 2, 1});
        QSqlDatabase db = program();
        QVERIFY(db.isOpen());
        QVERIFY(TestDb::exec(db, "delete from log"));
        QSqlQuery q(db);
        // Runs longer than the read time-out, then writes.
        QVERIFY(!q.exec("insert into log select sleep(3)"));
        const Status s = dbFailure(q);
        QVERIFY2(s.fault() == Fault::OutcomeUnknown, qPrintable(s.message()));
        QVERIFY(s.message().startsWith(faultSentence(Fault::OutcomeUnknown)));
        QTest::qWait(1500); // the server finishes the statement
        // The next statement makes the connection again and sees one row.
        QSqlQuery count(db);
        QVERIFY_SQL(count, exec("select count(*) from log"));
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 1);
    }

    // A server that stops answering (paused) never holds the case card:
    // its load, save or delete waits beside the window, which goes on
    // turning under the busy cursor, takes no keys meanwhile and soon offers
    // "Vazgeç". Waited out, the load is told after the read time-out;
    // given up on (with the mouse), the card stays as it was before the
    // command and a write is told as one whose outcome is unknown. Once the
    // server goes on, so does the card.
    void frozenServerNeverHoldsTheCard_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("giveUp");
        QTest::addColumn<QString>("waitingFor"); // the dialog's first line
        QTest::newRow("load waited out") << "load" << false << "200 numaralı dosya okunuyor";
        QTest::newRow("load given up") << "load" << true << "200 numaralı dosya okunuyor";
        QTest::newRow("save given up") << "save" << true << "100 numaralı dosya kaydediliyor";
        QTest::newRow("delete given up") << "delete" << true << "100 numaralı dosya siliniyor";
    }
    void frozenServerNeverHoldsTheCard()
    {
        QFETCH(QString, action);
        QFETCH(bool, giveUp);
        QFETCH(QString, waitingFor);
        setConnectionTimeouts({2, 2, 2, 1});
        QVERIFY(program().isOpen());
        QCOMPARE(storeCaseFiles("('100', 'ESKİ', 'DAVA'), ('200', 'BAŞKA', 'DAVA')"), QString());
        Tfirmaf card(folder_->context);
        QVERIFY(openCard(card, "100"));
        auto court = [&card] { return qobject_cast<QLineEdit *>(card.box("MAHKEME"))->text(); };
        if (action == "save")
            CardKeys::typeText(card.box("MAHKEME"), "DEĞİŞTİ");
        const QString courtBefore = court();
        const bool modifiedBefore = card.isModified();
        if (action == "delete")
            folder_->dialogs.answers << true;   // the delete question
        QCOMPARE(messages(), QStringList());

        // While the command waits: a timer of the window goes on ticking;
        // keys typed into the card and its F2 are dropped; the dialog
        // shows and, where the user gives up, is clicked.
        int ticks = 0;
        bool typedWhileBusy = false, busy = false;
        QString label;
        QTimer look;
        connect(&look, &QTimer::timeout, &card, [&] {
            ++ticks;
            if (!typedWhileBusy) {
                typedWhileBusy = true;
                busy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
                QTest::keyClicks(card.box("MAHKEME"), "X");
                QTest::keyClick(card.box("MAHKEME"), Qt::Key_F2);
            }
            auto *dialog = card.findChild<QProgressDialog *>(ServerCalls::dialogName());
            if (!dialog || !dialog->isVisible() || !label.isEmpty())
                return;
            label = dialog->labelText();
            auto *button = dialog->findChild<QPushButton *>();
            QVERIFY(button);
            QCOMPARE(button->text(), QString("Vazgeç"));
            if (giveUp)
                QTest::mouseClick(button, Qt::LeftButton);
        });
        look.start(10);
        QVERIFY(server_->freeze());
        if (action == "load")
            CardKeys::loadKey(&card, "200");
        else
            CardKeys::press(action == "save" ? Qt::Key_F2 : Qt::Key_F3, &card);
        look.stop();
        QVERIFY2(ticks > 1, qPrintable(QString::number(ticks)));
        QVERIFY(busy);
        QVERIFY2(label.startsWith(waitingFor + "\n"), qPrintable(label));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!card.findChild<QProgressDialog *>(ServerCalls::dialogName()));

        if (!giveUp) {
            QCOMPARE(messages().size(), 1);
            QVERIFY2(messages().last().startsWith(faultSentence(Fault::ConnectionLost)),
                     qPrintable(messages().last()));
        } else if (action == "load") {
            QCOMPARE(messages(), QStringList());
            QCOMPARE(card.note()->text(), QString("200 numaralı dosya okunamadı: beklemekten vazgeçildi"));
        } else {
            const ClashAction what = action == "save" ? ClashAction::Save : ClashAction::Delete;
            QCOMPARE(messages(), QStringList{unknownOutcomeText("100 numaralı dosya", what, false, false)});
        }
        // The card as before the command: file 100, as loaded or typed.
        QCOMPARE(court(), courtBefore);
        QCOMPARE(card.isModified(), modifiedBefore);
        QCOMPARE(card.keyBox()->text(), action == "load" && !giveUp ? QString("200") : QString("100"));

        ::kill(pid_t(server_->pid()), SIGCONT);
        messages().clear();
        // The dialog gone, the card has the keyboard again.
        QVERIFY(QTest::qWaitForWindowActive(&card));
        if (action == "load") {
            CardKeys::loadKey(&card, "200");
            QCOMPARE(court(), QString("BAŞKA"));
        } else if (action == "save") {
            CardKeys::press(Qt::Key_F2, &card);
            QCOMPARE(storedCourt("100"), QString("DEĞİŞTİ"));
        } else {
            folder_->dialogs.answers << true;
            CardKeys::press(Qt::Key_F3, &card);
            QCOMPARE(storedCourt("100"), QString("<no row>"));
        }
        QCOMPARE(messages(), QStringList());
        QCOMPARE(folder_->dialogs.clashQuestions().size(), 0);
    }

    // A server that stops answering under the case browser: while a search
    // or a load waits for it, the window goes on; the user is told once,
    // when the read time-out has passed (never after a new connection was
    // tried for the connect time-out as well: the newest search is not
    // sent again to a server that does not answer); once the server goes
    // on, the browser finds rows again.
    void frozenServerUnderTheBrowser_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::newRow("typing into a pattern box") << true;
        QTest::newRow("reading the list again") << false;
    }
    void frozenServerUnderTheBrowser()
    {
        QFETCH(bool, typing);
        setConnectionTimeouts({4, 2, 2, 1});
        QVERIFY(program().isOpen());
        QCOMPARE(storeCaseFiles("('100', 'ESKİ', 'DAVA'), ('200', 'BAŞKA', 'DAVA')"), QString());
        Tfirmag list(folder_->context);
        list.show();
        QTRY_COMPARE(list.grid()->rowsInViewOrder().size(), 2);

        LoopGaps gaps;
        QVERIFY(server_->freeze());
        gaps.start();
        if (typing) {
            // A second key while the first one's search waits.
            QTest::keyClicks(list.box("Edit1"), "1");
            QTest::qWait(300);
            QTest::keyClicks(list.box("Edit1"), "0");
        } else {
            QVERIFY(list.reload());
        }
        QVERIFY(list.isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(messages().size(), 1, 20000);
        QTest::qWait(500);
        const qint64 longest = gaps.stop();
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().first().startsWith(faultSentence(Fault::ConnectionLost)), qPrintable(messages().first()));
        QVERIFY2(longest < 500, qPrintable(QString::number(longest)));
        QVERIFY(!list.isLoading());
        QCOMPARE(list.grid()->rowsInViewOrder().size(), 2);   // the rows shown before stay

        ::kill(pid_t(server_->pid()), SIGCONT);
        list.box("Edit1")->clear();
        QTest::keyClicks(list.box("Edit1"), "2");
        QTRY_COMPARE_WITH_TIMEOUT(viewColumn(list.grid(), "BURONO"), QStringList{"200"}, 10000);
        QCOMPARE(messages().size(), 1);
    }
};

QTEST_MAIN(tst_Reconnect)
#include "tst_reconnect.moc"
