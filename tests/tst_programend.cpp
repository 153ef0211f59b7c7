// The program ends when the user ends it: the real kadrion, started in a
// child process on a virtual display with its own TMPDIR, logged in with the
// keyboard, then ended by closing the login window or by "Kapat" answered
// Yes, while the main window and a reminder window are open.
#include "data/password.h"
#include "loginfixture.h"
#include "testdb.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char *const kDb = "t_programend";

// Runs xdotool on `display`; false when it fails or does not finish in time.
bool xdotool(const QString &display, const QStringList &args, QString *out = nullptr, int ms = 20000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("LC_ALL", "C.UTF-8");   // window titles are UTF-8
    p.setProcessEnvironment(env);
    p.start("xdotool", args);
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The first shown window whose title matches `title` (ASCII: the titles
// are matched as the X server holds them), waited for.
QString window(const QString &display, const QString &title)
{
    QString ids;
    if (!xdotool(display, {"search", "--sync", "--onlyvisible", "--name", title}, &ids))
        return QString();
    return ids.split('\n').value(0);
}

} // namespace

class tst_ProgramEnd : public QObject {
    Q_OBJECT
    QProcess xvfb;
    QString display;

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("Xvfb and xdotool are needed");
        xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        QVERIFY(xvfb.waitForStarted());
        QVERIFY(xvfb.waitForReadyRead(20000));
        display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();

        QSqlDatabase db = TestDb::create(kDb, "setup");
        QVERIFY(TestDb::exec(db, "insert into sirket (SIRKOD, ADI, STOKKODUKONTROL) values ('001', 'DENEME BÜROSU', '3')"));
        QVERIFY(TestDb::insert(db, "user", {{"SIRKOD", "001"}, {"KODU", "1"}, {"ADI", "AHMET"},
                                            {"SIFRE", ruvo::hashPassword("gizli")}, {"YETKI", "A"}}));
        // A hearing on the reminder day: a reminder window opens after login.
        QVERIFY(TestDb::insert(db, "muvekkil", {{"BURONO", "2026/1"}, {"MUVEKIL1", "ALİ"},
                                                {"DURUSMATARIHI", QDate::currentDate().addDays(3)}}));
    }

    void cleanupTestCase()
    {
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            xvfb.waitForFinished(5000);
        }
    }

    void ends_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("closing the login window") << "login";
        QTest::newRow("Kapat answered Yes") << "kapat";
    }
    void ends()
    {
        QFETCH(QString, how);
        ProgramFolder folder(kDb);
        const QString program = folder.dir.filePath("kadrion");
        QVERIFY(QFile::copy(QStringLiteral(RUVO_BINARY_DIR "/apps/kadrion/kadrion"), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
        QTemporaryDir tmp;
        QProcess kadrion;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("TMPDIR", tmp.path());
        kadrion.setProcessEnvironment(env);
        kadrion.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kadrion.start(program, {});
        QVERIFY(kadrion.waitForStarted());
        auto stop = qScopeGuard([&kadrion] {
            if (kadrion.state() != QProcess::NotRunning) {
                kadrion.kill();
                kadrion.waitForFinished(5000);
            }
        });

        // Log in with the keyboard: company, its first user, the password.
        const QString login = window(display, "Ruvo Vavad Giri");
        QVERIFY(!login.isEmpty());
        QTest::qWait(2000);   // the start-up step (connection, lists) has run
        QVERIFY(xdotool(display, {"windowfocus", "--sync", login}));
        QVERIFY(xdotool(display, {"key", "--delay", "150", "Tab", "Down", "Tab", "Down"}));
        QVERIFY(xdotool(display, {"type", "--delay", "50", "gizli"}));
        QVERIFY(xdotool(display, {"key", "Return"}));
        const QString main = window(display, "Korvel Yaz");
        QVERIFY2(!main.isEmpty(), "the main window did not open");
        QVERIFY2(!window(display, "Sorgu").isEmpty(), "no reminder window");
        QCOMPARE(kadrion.state(), QProcess::Running);

        if (how == "login") {
            QVERIFY(xdotool(display, {"windowfocus", "--sync", login}));
            QVERIFY(xdotool(display, {"key", "Escape"}));
        } else {
            QVERIFY(xdotool(display, {"windowfocus", "--sync", main}));
            QVERIFY(xdotool(display, {"key", "Escape"}));
            const QString question = window(display, "PROGRAM KAPANACAK");
            QVERIFY(!question.isEmpty());
            QVERIFY(xdotool(display, {"windowfocus", "--sync", question}));
            QVERIFY(xdotool(display, {"key", "Return"}));   // Yes is the default button
        }
        QVERIFY2(kadrion.waitForFinished(10000), "the program did not end");
        QCOMPARE(kadrion.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kadrion.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_ProgramEnd)
#include "tst_programend.moc"
