// Only one copy of the client runs in a user's session: a second process is refused.
#include "data/singleinstance.h"
#include "loginfixture.h"
#include "shell/anamenu.h"
#include "shell/girisf.h"
#include "testdb.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <iostream>

using namespace ruvo;

// Started as a child: holds the lock until its standard input closes.
static int holdLock(const QString &name)
{
    SingleInstanceLock lock(name);
    if (!lock.tryLock())
        return 3;
    std::printf("locked\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

class tst_SingleCopy : public QObject {
    Q_OBJECT

    QString lockName() const { return "ruvo-test-single-" + QString::number(QCoreApplication::applicationPid()); }

    // Starts a second process that takes the lock.
    bool startHolder(QProcess &p)
    {
        p.start(QCoreApplication::applicationFilePath(), {"--hold", lockName()});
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

    void loginWindowRefusesSecondCopy()
    {
        REQUIRE_TESTDB();
        TestDb::create("t_singlecopy", "setup");
        QProcess holder;
        QVERIFY(startHolder(holder));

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
        QCOMPARE(folder.dialogs.messages, QStringList{"Ruvo Vavad  birden fazla açamazsınız!"});
        QCOMPARE(closed.size(), 1);
        QVERIFY(m.KORVEL().isOpen()); // it had connected before it looked for the other copy
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--hold") {
        QCoreApplication app(argc, argv);
        return holdLock(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    tst_SingleCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singlecopy.moc"
