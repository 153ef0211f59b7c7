// The programs' database accounts as db/grants.sql makes them: the office
// client's account reads companies, users and permission lists but cannot
// change them, the administration tool's account can; neither can change
// the change history, whose time and account the server writes itself.
// Both accounts start with the wide grants an earlier version handed out,
// which grants.sql takes back.
#include "data/changelog.h"
#include "support/testdb.h"

#include <QSqlRecord>
#include <QtTest>

using namespace ruvo;

namespace {

const char kDb[] = "t_hesaplar";
const char kClient[] = "t_hesaplar_istemci";
const char kAdmin[] = "t_hesaplar_yonetim";

QSqlDatabase connectAs(const QString &account)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", account);
    db.setHostName(TestDb::host());
    db.setPort(TestDb::port());
    db.setUserName(account);
    db.setPassword("gizli");
    db.setDatabaseName(kDb);
    if (!db.open())
        QTest::qFail(qPrintable(account + ": " + db.lastError().text()), __FILE__, __LINE__);
    return db;
}

} // namespace

class tst_Hesaplar : public QObject {
    Q_OBJECT

    QSqlDatabase admin_;

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        admin_ = TestDb::create(kDb, "kurulum", {"db/demo.sql"});
        for (const char *account : {kClient, kAdmin}) {
            QVERIFY(TestDb::exec(admin_, QString("drop user if exists '%1'@'127.0.0.1'").arg(account)));
            QVERIFY(TestDb::exec(admin_, QString("create user '%1'@'127.0.0.1' identified by 'gizli'").arg(account)));
        }
        // What the earlier grant generator gave the client's account.
        QSqlQuery tables(admin_);
        QVERIFY_SQL(tables, exec("select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA = database()"));
        while (tables.next())
            QVERIFY(TestDb::exec(admin_, QString("grant %1 on `%2`.`%3` to '%4'@'127.0.0.1'")
                                             .arg(tables.value(0).toString() == "degisiklik"
                                                      ? "select, insert" : "select, insert, update, delete",
                                                  kDb, tables.value(0).toString(), kClient)));

        // The generator, as the README runs it: its output run as statements.
        QFile file(RUVO_SOURCE_DIR "/db/grants.sql");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(TestDb::exec(admin_, QString("set @istemci = '%1', @yonetim = '%2', @makine = '127.0.0.1'")
                                         .arg(kClient, kAdmin)));
        QSqlQuery generator(admin_);
        QVERIFY_SQL(generator, exec(QString::fromUtf8(file.readAll())));
        QStringList statements;
        while (generator.next())
            statements << generator.value(0).toString();
        QVERIFY(statements.size() > 20);
        for (const QString &statement : statements)
            QVERIFY(TestDb::exec(admin_, statement));
        connectAs(kClient);
        connectAs(kAdmin);
    }

    void cleanupTestCase()
    {
        for (const char *account : {kClient, kAdmin}) {
            QSqlDatabase::database(account, false).close();
            QSqlDatabase::removeDatabase(account);
            if (admin_.isOpen())
                TestDb::exec(admin_, QString("drop user if exists '%1'@'127.0.0.1'").arg(account));
        }
    }

    void rights_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("allowed");
        const QString client = kClient, admin = kAdmin;
        const QStringList adminTables{"user", "sirket", "yet", "yetkalip"};
        const QStringList adminWrites{
            "insert into user (SIRKOD, KODU, ADI) values ('009', '9', 'DENEME')",
            "update user set SIFRE = 'yeni'",
            "delete from user",
            "insert into sirket (SIRKOD, ADI) values ('009', 'DENEME')",
            "update sirket set STOKKODUKONTROL = '15'",
            "delete from sirket",
            "insert into yet (SIRKOD, KULLANICI, MENUADI, DURUM) values ('009', 9, 'ANS', 2)",
            "update yet set DURUM = 2, SILME = 'E'",
            "delete from yet",
            "insert into yetkalip (SIRA, MENUADI, SAYISI, VIS, CAPTION) values (999, 'Deneme1', 0, 1, 'Deneme')",
            "update yetkalip set VIS = 1",
            "delete from yetkalip"};
        for (const QString &sql : adminWrites) {
            QTest::addRow("client: %s", qPrintable(sql)) << client << sql << false;
            QTest::addRow("tavrin: %s", qPrintable(sql)) << admin << sql << true;
        }
        for (const QString &table : adminTables)
            QTest::addRow("client reads %s", qPrintable(table)) << client << "select count(*) from " + table << true;
        QTest::newRow("client writes a case file") << client << "update muvekkil set MAHKEME = MAHKEME" << true;
        QTest::newRow("client adds a lawyer") << client << "insert into avukat (AVUKAT) values ('AV. YENİ')" << true;
        QTest::newRow("client deletes a receipt") << client << "delete from smm" << true;
        QTest::newRow("tavrin writes a case file") << admin << "update muvekkil set MAHKEME = MAHKEME" << false;
        QTest::newRow("tavrin reads the case files") << admin << "select count(*) from muvekkil" << true;
        for (const QString &account : {client, admin}) {
            QTest::addRow("%s adds history", qPrintable(account))
                << account << "insert into degisiklik (TABLO, ISLEM) values ('muvekkil', 'Ekleme')" << true;
            QTest::addRow("%s changes history", qPrintable(account))
                << account << "update degisiklik set KULLANICI = 'BAŞKASI'" << false;
            QTest::addRow("%s deletes history", qPrintable(account)) << account << "delete from degisiklik" << false;
        }
    }
    void rights()
    {
        QFETCH(QString, account);
        QFETCH(QString, statement);
        QFETCH(bool, allowed);
        QSqlDatabase db = QSqlDatabase::database(account);
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        const bool done = q.exec(statement);
        const QString error = q.lastError().text();
        const QString code = q.lastError().nativeErrorCode();
        QVERIFY(db.rollback());
        if (allowed)
            QVERIFY2(done, qPrintable(error));
        else
            QVERIFY2(!done && code == "1142", qPrintable(done ? QString("done") : code + " " + error));
    }

    // Whatever time and account the client sends (a session clock set back
    // included), the row holds the server's clock and the account that
    // wrote it. The history screen's statement reads it with that account.
    void historyTimeAndAccountAreTheServers()
    {
        QSqlDatabase client = QSqlDatabase::database(kClient);
        QSqlQuery q(client);
        QVERIFY_SQL(q, exec("select sysdate()"));
        QVERIFY(q.next());
        const QDateTime before = q.value(0).toDateTime();
        QVERIFY_SQL(q, exec("set timestamp = unix_timestamp('2001-01-01')"));
        QVERIFY_SQL(q, exec("insert into degisiklik (ZAMAN, HESAP, TABLO, ANAHTAR, ISLEM) "
                            "values ('1999-01-01', 'baskasi@sunucu', 'muvekkil', 'SAHTE', 'Ekleme')"));
        changelog::setWriter(kClient, {"001", "1", "kadrion"});
        QVERIFY(changelog::recordMany(client, "yet", "1 / 001", changelog::updateName(), "ARAÇ"));
        QVERIFY_SQL(q, exec("set timestamp = default"));
        QVERIFY_SQL(q, exec("select sysdate()"));
        QVERIFY(q.next());
        const QDateTime after = q.value(0).toDateTime();

        changelog::Filter filter;
        filter.from = before.date();
        filter.to = after.date();
        QVERIFY_SQL(q, prepare(changelog::listSql(filter)));
        const QVariantMap values = changelog::listValues(filter);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.bindValue(it.key(), it.value());
        QVERIFY_SQL(q, exec());
        QStringList keys;
        while (q.next()) {
            keys << q.record().value("ANAHTAR").toString();
            QCOMPARE(q.record().value("HESAP").toString(), QString(kClient) + "@127.0.0.1");
            const QDateTime at(q.record().value("TARIH").toDate(), q.record().value("SAAT").toTime());
            QVERIFY2(at >= before && at <= after, qPrintable(at.toString(Qt::ISODate)));
        }
        keys.sort();
        QCOMPARE(keys, (QStringList{"1 / 001", "SAHTE"}));
    }
};

QTEST_GUILESS_MAIN(tst_Hesaplar)
#include "tst_hesaplar.moc"
