// Only one copy of the client runs in a user's session: a second process is
// refused, and a second start of the program brings the running copy forward.
#include "data/singleinstance.h"
#include "loginfixture.h"
#include "shell/anamenu.h"
#include "shell/girisf.h"
#include "testdb.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QtTest>
#include <csignal>
#include <cstdio>

using namespace ruvo;

// Started as a child: holds the lock until its standard input closes; with
// `answer` it also answers a second start's request to show itself, and
// prints "shown" for each.
static int holdLock(const QString &name, bool answer)
{
    SingleInstanceLock lock(name);
    if (!lock.tryLock())
        return 3;
    if (answer && !lock.answerShowRequests([] {
            std::printf("shown\n");
            std::fflush(stdout);
            return QStringLiteral("holder");
        }))
        return 4;
    std::printf("locked\n");
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

// Started as a child: a second start's request; prints the answer.
static int askToShow(const QString &name)
{
    QString title;
    if (!SingleInstanceLock::askOwnerToShow(name, 10000, &title))
        return 5;
    std::printf("shown %s\n", title.toUtf8().constData());
    std::fflush(stdout);
    return 0;
}

class tst_SingleCopy : public QObject {
    Q_OBJECT

    QString lockName() const { return "ruvo-test-single-" + QString::number(QCoreApplication::applicationPid()); }

    // Starts a second process that takes the lock (and answers a second start).
    bool startHolder(QProcess &p, bool answer = false)
    {
        p.start(QCoreApplication::applicationFilePath(), {answer ? "--answer" : "--hold", lockName()});
        return p.waitForStarted() && p.waitForReadyRead(10000) && p.readAll().contains("locked");
    }

private slots:
    void secondProcessIsRefused()
    {
        QProcess holder;
        QVERIFY(startHolder(holder));
        SingleInstanceLock mine(lockName());
        QVERIFY(!mine.tryLock());

        holder.closeWriteChannel(); // the other copy ends
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(mine.tryLock());
        QVERIFY(mine.tryLock()); // taking it again in the same process is fine

        QProcess third;
        third.start(QCoreApplication::applicationFilePath(), {"--hold", lockName()});
        QVERIFY(third.waitForFinished(10000));
        QCOMPARE(third.exitCode(), 3);
    }

    // Each user's session (a desktop login, a browser session) has its own
    // runtime folder: a copy running in another session does not count.
    void copyInAnotherSessionDoesNotCount()
    {
        QTemporaryDir otherRuntime; // private (0700), like every runtime folder
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", otherRuntime.path());
        QProcess other;
        other.setProcessEnvironment(env);
        QVERIFY(startHolder(other));
        SingleInstanceLock mine(lockName());
        QVERIFY(!mine.path().startsWith(otherRuntime.path()));
        QVERIFY(mine.tryLock());

        QProcess secondInThatSession; // but that session still runs one copy
        secondInThatSession.setProcessEnvironment(env);
        secondInThatSession.start(QCoreApplication::applicationFilePath(), {"--hold", lockName()});
        QVERIFY(secondInThatSession.waitForFinished(10000));
        QCOMPARE(secondInThatSession.exitCode(), 3);
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
    }

    void lockOfACrashedCopyIsTakenOver()
    {
        QProcess holder;
        QVERIFY(startHolder(holder));
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished(10000));
        SingleInstanceLock mine(lockName());
        QVERIFY(mine.tryLock());
    }

    // The running copy is asked to come forward; where it cannot answer the
    // refusal stays as it was.
    void loginWindowRefusesSecondCopy_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("said");
        QTest::newRow("running copy does not answer") << false << "Ruvo Vavad  birden fazla açamazsınız!";
        // The running copy says so over its own window; this one ends quietly.
        QTest::newRow("running copy comes forward") << true << "";
    }
    void loginWindowRefusesSecondCopy()
    {
        QFETCH(bool, answers);
        QFETCH(QString, said);
        REQUIRE_TESTDB();
        TestDb::create("t_singlecopy", "setup");
        QProcess holder;
        QVERIFY(startHolder(holder, answers));

        ProgramFolder folder("t_singlecopy");
        TSirketBilgileri info;
        Tgirisf g(folder.context);
        Tanamenu m(folder.context, info);
        g.setAnamenu(&m);
        g.setLockName(lockName());
        QSignalSpy started(&g, &Tgirisf::started);
        QSignalSpy closed(&g, &Tgirisf::closed);
        g.show();
        QVERIFY(started.wait(40000));
        QVERIFY(g.startupFailed());
        QCOMPARE(folder.dialogs.messages, said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(closed.size(), 1);
        QVERIFY(m.KORVEL().isOpen()); // it had connected before it looked for the other copy
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.readAll().contains("shown"), answers);
    }

    // A second start asks the running copy, which brings forward the window
    // the user worked in last (restored when minimised), answers with its
    // title and shows a note over it.
    void runningCopyComesForward_data()
    {
        QTest::addColumn<bool>("screenOpen");   // a screen the user worked in, then minimised
        QTest::addColumn<QString>("shown");
        QTest::newRow("only the login window") << false << "Ruvo Vavad Giriş";
        QTest::newRow("a minimised screen") << true << "Dosya Takip";
    }
    void runningCopyComesForward()
    {
        QFETCH(bool, screenOpen);
        QFETCH(QString, shown);
        REQUIRE_TESTDB();
        TestDb::create("t_singlecopy", "setup");
        ProgramFolder folder("t_singlecopy");
        TSirketBilgileri info;
        Tgirisf g(folder.context);
        Tanamenu m(folder.context, info);
        g.setAnamenu(&m);
        g.setLockName(lockName());
        QSignalSpy started(&g, &Tgirisf::started);
        g.show();
        QVERIFY(started.wait(40000));
        QVERIFY(!g.startupFailed());
        QVERIFY(QTest::qWaitForWindowActive(&g));

        QLineEdit screen;
        screen.setWindowTitle("Dosya Takip");
        if (screenOpen) {
            screen.show();
            screen.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&screen));
            screen.setFocus();
            QTRY_VERIFY(screen.hasFocus());
            screen.showMinimized();
            QTRY_VERIFY(screen.isMinimized());
        }
        QWidget *expected = screenOpen ? static_cast<QWidget *>(&screen) : &g;

        // The second start, in a process of its own; this one answers meanwhile.
        QProcess second;
        QSignalSpy finished(&second, &QProcess::finished);
        second.start(QCoreApplication::applicationFilePath(), {"--ask", lockName()});
        QVERIFY(finished.wait(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), "shown " + shown);
        QVERIFY(!expected->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), expected);
        QTRY_COMPARE(folder.dialogs.messages, QStringList{Tgirisf::runningCopyShownText()});
    }

    // A holder that is gone (killed, its door left behind) answers nobody:
    // the second start goes on to its own login.
    void nobodyAnswersForADeadCopy()
    {
        QProcess holder;
        QVERIFY(startHolder(holder, true));
        QVERIFY(SingleInstanceLock::askOwnerToShow(lockName()));
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(!SingleInstanceLock::askOwnerToShow(lockName()));
        SingleInstanceLock mine(lockName());
        QVERIFY(mine.tryLock());
        QVERIFY(mine.answerShowRequests([] { return QString(); })); // the door left behind is taken over
    }

    // The real program started twice in one session (a runtime folder and
    // TMPDIR of its own): the second start ends by itself, successfully,
    // without a login window of its own, and the running copy answers with
    // the window it brought forward, over which it then shows its note (an
    // open box comes forward first: the answer names it). A copy that was
    // killed does not keep a new start out.
    void secondStartOfTheProgram()
    {
        REQUIRE_TESTDB();
        TestDb::create("t_singlecopy", "setup");
        ProgramFolder folder("t_singlecopy");
        const QString program = folder.dir.filePath("kadrion");
        QVERIFY(QFile::copy(QStringLiteral(RUVO_BINARY_DIR "/apps/kadrion/kadrion"), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
        QTemporaryDir runtime, tmp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("TMPDIR", tmp.path());
        const QString door = runtime.filePath(Tgirisf::defaultLockName() + ".door");
        // This test asks as a start in that session would.
        const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        auto back = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", ownRuntime); });
        const auto ask = [](QString *title) {
            return SingleInstanceLock::askOwnerToShow(Tgirisf::defaultLockName(), 10000, title);
        };

        QProcess first, second, third;
        auto stop = qScopeGuard([&] {
            for (QProcess *p : {&first, &second, &third})
                if (p->state() != QProcess::NotRunning) {
                    p->kill();
                    p->waitForFinished(5000);
                }
        });
        for (QProcess *p : {&first, &second, &third}) {
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        QString title;
        QVERIFY(!ask(&title));
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(door), 40000); // the start-up step has run
        QVERIFY(ask(&title));
        QCOMPARE(title, QString("Ruvo Vavad Giriş"));

        second.start(program, {});
        QVERIFY(second.waitForStarted());
        QVERIFY2(second.waitForFinished(30000), "the second start did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);   // 1: it went on to a login of its own and was refused
        QCOMPARE(first.state(), QProcess::Running);
        // The note stands over the login window: asked again, the running
        // copy brings the note forward (titled with the program's name).
        // (QTRY evaluates its condition once more at the end: each request
        // is sent until one is answered so, and no more.)
        bool noteForward = false;
        QTRY_VERIFY_WITH_TIMEOUT(noteForward || (noteForward = ask(&title) && title == "Korvel Yazılım"), 20000);
        QCOMPARE(first.state(), QProcess::Running);

        // Killed, the first copy leaves its lock and door behind; a new
        // start opens its login window all the same and answers in turn.
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(!ask(&title));
        third.start(program, {});
        QVERIFY(third.waitForStarted());
        bool answered = false;
        QTRY_VERIFY_WITH_TIMEOUT(answered || (answered = ask(&title)), 40000);
        QCOMPARE(title, QString("Ruvo Vavad Giriş"));
        QCOMPARE(third.state(), QProcess::Running);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && (QByteArray(argv[1]) == "--hold" || QByteArray(argv[1]) == "--answer")) {
        QCoreApplication app(argc, argv);
        return holdLock(QString::fromLocal8Bit(argv[2]), QByteArray(argv[1]) == "--answer");
    }
    if (argc == 3 && QByteArray(argv[1]) == "--ask") {
        QCoreApplication app(argc, argv);
        return askToShow(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    tst_SingleCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singlecopy.moc"
