// Growing past one server: the case-file store runs against a three-node
// Galera cluster behind HAProxy (scripts/cluster.sh), whose one address is
// what server.mdb names. A node stopped in the middle of work costs at most
// one failed action; the connection is made again by itself through the
// same address, the work goes on on another node and nothing saved is lost.
#include "cases/muvekkil.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "loginfixture.h"
#include "testdb.h"

#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

using namespace ruvo;

class tst_Cluster : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int base_ = 0;
    bool started_ = false;
    std::unique_ptr<ProgramFolder> folder_;

    QString cluster(const QStringList &args, const QString &input = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RUVO_CLUSTER_DIR", dir_.filePath("cluster"));
        env.insert("RUVO_CLUSTER_PORT", QString::number(base_));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (!input.isEmpty())
            p.setStandardInputFile(input);
        p.start(RUVO_SOURCE_DIR "/scripts/cluster.sh", args);
        if (!p.waitForFinished(480000)) {
            p.kill();
            p.waitForFinished();
            return "cluster.sh " + args.join(' ') + " did not finish";
        }
        return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()) + " (failed)";
    }

    static Record caseFile(int n)
    {
        Record r(muvekkil::table());
        r.setValue("BURONO", QString("2026/%1").arg(n));
        r.setValue("MUVEKIL1", QString("MÜVEKKİL %1 ŞAHİN").arg(n));
        r.setValue("MAHKEME", "İSTANBUL 3. ASLİYE HUKUK");
        r.setValue("DURUSMATARIHI", QDate(2027, 1, n));
        return r;
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"haproxy", "rsync"})
            if (QStandardPaths::findExecutable(tool).isEmpty() && QStandardPaths::findExecutable(tool, {"/usr/sbin"}).isEmpty())
                QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
        if (!QFile::exists("/usr/lib/galera/libgalera_smm.so"))
            QSKIP("the Galera provider (Debian galera-4) is not installed");
        // Nodes started by root run as the database's own user: it must
        // reach the cluster's folder.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                               | QFile::ExeOther);
        base_ = 38000 + int(QCoreApplication::applicationPid() % 100) * 40;
        started_ = true;
        const QString started = cluster({"start"});
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QCOMPARE(cluster({"sql", "1", "-e",
                          "CREATE DATABASE t_cluster CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci; "
                          "CREATE USER 'kadrion'@'127.0.0.1' IDENTIFIED BY 'küme şifresi'; "
                          "GRANT ALL ON t_cluster.* TO 'kadrion'@'127.0.0.1'"}),
                 QString());
        QCOMPARE(cluster({"sql", "1", "t_cluster"}, RUVO_SOURCE_DIR "/db/schema.sql"), QString());

        folder_ = std::make_unique<ProgramFolder>("t_cluster");
        folder_->settings.username = "kadrion";
        folder_->settings.password = "küme şifresi";
        folder_->settings.Host_IP = "127.0.0.1";
        folder_->settings.serverport = QString::number(base_); // the proxy
        QVERIFY(folder_->write());
    }

    void cleanupTestCase()
    {
        if (started_)
            cluster({"stop"});
    }

    void aStoppedNodeLosesNothing()
    {
        QSqlDatabase db = createConnection("KORVEL");
        Status s = ConnectFromSettingsFile(db, folder_->context.appDir);
        QVERIFY2(s.ok(), qPrintable(s.message())); // the set-up check passes through the proxy too
        auto port = [&db] {
            QSqlQuery q(db);
            return q.exec("select @@port") && q.next() ? q.value(0).toInt() : -1;
        };
        QCOMPARE(port(), base_ + 1);

        for (int n = 1; n <= 5; ++n) {
            Record r = caseFile(n);
            const Result<bool> saved = muvekkil::byBuroNo().save(db, r.value("BURONO"), r);
            QVERIFY2(saved.ok(), qPrintable(saved.message()));
        }

        QCOMPARE(cluster({"stop-node", "1"}), QString());

        // The next actions go on through the same address on another node:
        // the connection is made again by itself. At most one of them fails,
        // with a Turkish message, and the user's repeating it succeeds.
        QStringList messages;
        for (int n = 6; n <= 8; ++n) {
            Record r = caseFile(n);
            Result<bool> saved = muvekkil::byBuroNo().save(db, r.value("BURONO"), r);
            if (!saved.ok()) {
                messages << saved.message();
                const Fault fault = saved.status().fault();
                QVERIFY2(fault == Fault::ConnectionLost || fault == Fault::OutcomeUnknown || fault == Fault::TimedOut,
                         qPrintable(saved.message()));
                QVERIFY2(saved.message().startsWith(faultSentence(fault)), qPrintable(saved.message()));
                saved = muvekkil::byBuroNo().save(db, r.value("BURONO"), r);
            }
            QVERIFY2(saved.ok(), qPrintable(saved.message()));
        }
        Record read(muvekkil::table());
        const Result<bool> found = muvekkil::byBuroNo().load(db, caseFile(1).value("BURONO"), read);
        QVERIFY2(found.ok() && found.value(), qPrintable(found.message()));
        QVERIFY2(messages.size() <= 1, qPrintable(messages.join('\n')));
        QVERIFY(port() == base_ + 2 || port() == base_ + 3);

        // Every saved file, read on the third node directly.
        QSqlDatabase third = QSqlDatabase::addDatabase("QMYSQL", "third");
        third.setHostName("127.0.0.1");
        third.setPort(base_ + 3);
        third.setUserName("kadrion");
        third.setPassword("küme şifresi");
        third.setDatabaseName("t_cluster");
        QVERIFY2(third.open(), qPrintable(third.lastError().text()));
        QSqlQuery count(third);
        QVERIFY_SQL(count, exec("select count(*) from muvekkil"));
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 8);
        for (int n = 1; n <= 8; ++n) {
            Record stored(muvekkil::table());
            const Result<bool> found = muvekkil::byBuroNo().load(third, caseFile(n).value("BURONO"), stored);
            QVERIFY2(found.ok() && found.value(), qPrintable(QString::number(n)));
            QCOMPARE(stored.text("MUVEKIL1"), caseFile(n).text("MUVEKIL1"));
            QCOMPARE(stored.value("DURUSMATARIHI").toDate(), QDate(2027, 1, n));
        }
    }
};

QTEST_MAIN(tst_Cluster)
#include "tst_cluster.moc"
