// A server set up in a way that breaks the programs is caught when they
// connect: case-sensitive table names, a collation that is not Turkish, a
// table of the schema missing. The message names the fault and the fix.
#include "data/connection.h"
#include "data/serversetup.h"
#include "loginfixture.h"
#include "shell/anamenu.h"
#include "shell/girisf.h"
#include "shell/sirketbilgileri.h"
#include "testdb.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ruvo;

namespace {

// A TCP port of the loopback that nothing listens on now.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// A second private MariaDB whose table names are case-sensitive
// (lower_case_table_names=0), as a server set up with the defaults is.
class CaseSensitiveServer {
public:
    ~CaseSensitiveServer()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(20000);
        }
    }
    QString start()
    {
        if (QStandardPaths::findExecutable("mariadb-install-db").isEmpty())
            return "mariadb-install-db not found";
        const QString data = dir_.filePath("data");
        const QStringList common{"--no-defaults", "--user=" + QString::fromLocal8Bit(getpwuid(geteuid())->pw_name),
                                 "--datadir=" + data, "--lower-case-table-names=0",
                                 "--character-set-server=utf8mb4", "--collation-server=utf8mb4_turkish_ci"};
        QProcess install;
        install.start("mariadb-install-db", common + QStringList{"--auth-root-authentication-method=normal",
                                                                  "--skip-test-db", "--skip-name-resolve"});
        if (!install.waitForFinished(120000) || install.exitCode() != 0)
            return "mariadb-install-db failed: " + install.readAllStandardError();
        port_ = freePort();
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start("/usr/sbin/mariadbd", common + QStringList{"--bind-address=127.0.0.1", "--port=" + QString::number(port_),
                                                                 "--socket=" + socket(), "--pid-file=" + dir_.filePath("pid"),
                                                                 "--skip-name-resolve", "--skip-log-error"});
        for (int i = 0; i < 150; ++i) {
            if (client("select 1").isEmpty())
                return QString();
            QTest::qWait(200);
        }
        return "the case-sensitive server did not start: " + server_.readAll();
    }
    int port() const { return port_; }
    // Runs SQL as root over the socket; empty on success.
    QString client(const QString &sql, const QString &inputFile = QString())
    {
        QProcess p;
        if (!inputFile.isEmpty())
            p.setStandardInputFile(inputFile);
        p.start("mariadb", {"--no-defaults", "-S", socket(), "-uroot", "--default-character-set=utf8mb4", "-e", sql});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QString::fromUtf8(p.readAllStandardError()) + "failed";
        return QString();
    }

private:
    QString socket() const { return dir_.filePath("s"); }
    QTemporaryDir dir_{QDir::tempPath() + "/lc0.XXXXXX"};
    QProcess server_;
    int port_ = 0;
};

} // namespace

class tst_ServerSetup : public QObject {
    Q_OBJECT

private slots:
    void schemaTablesComeFromTheSchema()
    {
        const QStringList tables = schemaTables();
        for (const char *t : {"sirket", "user", "muvekkil", "senettakip", "yetkalip"})
            QVERIFY2(tables.contains(t), t);
    }

    void connectChecksTheDatabase_data()
    {
        QTest::addColumn<QString>("breakIt");   // SQL run on the database after the schema
        QTest::addColumn<QStringList>("named"); // texts the message must hold; none: no failure
        QTest::newRow("set up right") << QString() << QStringList();
        QTest::newRow("database collation not Turkish")
            << "alter database t_setup collate utf8mb4_general_ci"
            << QStringList{"harf sıralaması Türkçe değil", "utf8mb4_general_ci", "ALTER DATABASE `t_setup`"};
        QTest::newRow("a table missing") << "drop table kutuphane" << QStringList{"kutuphane", "schema.sql"};
        QTest::newRow("two tables missing, names in other case")
            << "drop table Smm; drop table YETKALIP" << QStringList{"yetkalip", "smm"};
        QTest::newRow("rows not numbered yet")
            << "alter table adres drop column KAYITNO; alter table sozlesme drop column KAYITNO"
            << QStringList{"sozlesme.KAYITNO", "adres.KAYITNO", "upgrade.sql"};
        QTest::newRow("a table in the general collation")
            << "alter table adres convert to character set utf8mb4 collate utf8mb4_general_ci"
            << QStringList{"adres (utf8mb4_general_ci)", "ALTER TABLE"};
    }
    void connectChecksTheDatabase()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, breakIt);
        QFETCH(QStringList, named);
        QSqlDatabase admin = TestDb::create("t_setup", "setupadmin");
        for (const QString &sql : breakIt.split(';', Qt::SkipEmptyParts))
            QVERIFY(TestDb::exec(admin, sql));

        ProgramFolder folder("t_setup");
        QSqlDatabase db = createConnection("setupcheck");
        const Status s = ConnectFromSettingsFile(db, folder.context.appDir);
        QCOMPARE(s.ok(), named.isEmpty());
        QCOMPARE(db.isOpen(), named.isEmpty());
        for (const QString &text : named)
            QVERIFY2(s.message().contains(text), qPrintable(s.message()));
    }

    void caseSensitiveServerIsRefused()
    {
        REQUIRE_TESTDB();
        CaseSensitiveServer server;
        const QString started = server.start();
        if (!started.isEmpty())
            QSKIP(qPrintable(started));
        QCOMPARE(server.client("create database t_lc0 character set utf8mb4 collate utf8mb4_turkish_ci; "
                               "create user 'kadrion'@'127.0.0.1' identified by 'gizli'; "
                               "grant all on t_lc0.* to 'kadrion'@'127.0.0.1'"),
                 QString());
        ProgramFolder folder("t_lc0");
        folder.settings.username = "kadrion";
        folder.settings.password = "gizli";
        folder.settings.serverport = QString::number(server.port());
        QVERIFY(folder.write());
        QSqlDatabase db = createConnection("lc0");
        const Status s = ConnectFromSettingsFile(db, folder.context.appDir);
        QVERIFY(!s.ok());
        QVERIFY2(s.message().contains("lower_case_table_names = 0"), qPrintable(s.message()));
        QVERIFY2(s.message().contains("lower_case_table_names=1"), qPrintable(s.message()));
        QVERIFY(!db.isOpen());
    }

    void loginWindowShowsTheFaultAndEnds()
    {
        REQUIRE_TESTDB();
        QSqlDatabase admin = TestDb::create("t_setup", "setupadmin");
        QVERIFY(TestDb::exec(admin, "drop table muvekkil"));
        ProgramFolder folder("t_setup");
        TSirketBilgileri info;
        Tgirisf g(folder.context);
        Tanamenu m(folder.context, info);
        g.setAnamenu(&m);
        QSignalSpy started(&g, &Tgirisf::started);
        g.show();
        QVERIFY(started.wait(40000));
        QVERIFY(g.startupFailed());
        QCOMPARE(folder.dialogs.messages.size(), 1);
        QVERIFY2(folder.dialogs.messages.first().contains("muvekkil"), qPrintable(folder.dialogs.messages.first()));
        QVERIFY(!m.KORVEL().isOpen());
    }
};

QTEST_MAIN(tst_ServerSetup)
#include "tst_serversetup.moc"
