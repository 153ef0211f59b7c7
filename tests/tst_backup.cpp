// Backups restore: the demo office with documents is backed up with
// scripts/backup.sh, wiped, and put back with scripts/restore.sh; every row
// and every document byte comes back, and the routines, events and triggers
// with them. The accounts are an office's: the schema is loaded by the
// administrator, server.mdb holds the programs' account (the grants of
// db/grants.sql), which takes the backup; the restore loads with the
// administrator's option file. A damaged backup, a target that is not empty
// and a restore without an account that may create tables load nothing; a
// row that lists a document the backup lacks is named.
#include "data/archive/archive.h"
#include "loginfixture.h"
#include "testdb.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlRecord>
#include <QtTest>

using namespace ruvo;

namespace {

const char kDb[] = "t_backup";
const char kAccount[] = "t_backup_buro";
// The office's administrator: every right on its database, none beyond it
// (no SUPER, so a dump that named another account as a routine's or
// trigger's DEFINER would not load).
const char kAdministrator[] = "t_backup_yonetici";

// The names of the database's routines, events and triggers.
QStringList serverObjects(const QSqlDatabase &db)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec("select concat('routine ', ROUTINE_NAME) from information_schema.ROUTINES where ROUTINE_SCHEMA = database() "
                "union all select concat('event ', EVENT_NAME) from information_schema.EVENTS "
                "where EVENT_SCHEMA = database() union all select concat('trigger ', TRIGGER_NAME) "
                "from information_schema.TRIGGERS where TRIGGER_SCHEMA = database()"))
        return {"ERROR " + q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    out.sort();
    return out;
}

// Every table's rows as text, sorted, so that two snapshots compare equal
// exactly when the tables hold the same rows.
QMap<QString, QStringList> tableRows(const QSqlDatabase &db)
{
    QMap<QString, QStringList> out;
    QSqlQuery tables(db);
    tables.exec("select TABLE_NAME from information_schema.TABLES where TABLE_SCHEMA = database()");
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery q(db);
        if (!q.exec("select * from `" + table + "`")) {
            out[table] << "ERROR " + q.lastError().text();
            continue;
        }
        QStringList &rows = out[table];
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                values << (v.isNull() ? QStringLiteral("<null>")
                                      : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                            : v.toString());
            }
            rows << values.join(QChar(0x1f));
        }
        rows.sort();
    }
    return out;
}

// Every file under root/ARSIV by its path below root.
QMap<QString, QByteArray> documents(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root + "/ARSIV", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.insert(QDir(root).relativeFilePath(path), f.readAll());
    }
    return out;
}

struct ScriptRun {
    int exitCode = -1;
    QString output;
};

ScriptRun runScript(const QString &name, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(RUVO_SOURCE_DIR "/scripts/") + name, args);
    ScriptRun r;
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        r.output = name + " did not finish";
        return r;
    }
    r.output = QString::fromUtf8(p.readAll());
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

} // namespace

class tst_Backup : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> folder_;
    QString backup_;
    QMap<QString, QStringList> rowsBefore_;
    QMap<QString, QByteArray> documentsBefore_;

    QString admin_;
    QStringList objectsBefore_;

    QString mdb() const { return serverMdbPath(folder_->dir.path()); }
    // restore.sh with the administrator's option file.
    ScriptRun restore(const QString &backup)
    {
        return runScript("restore.sh", {backup, "--settings", mdb(), "--admin", admin_});
    }
    QString root() const { return folder_->settings.ARSIVYOLU; }

    // Attaches a document the way the cards do, and lists it in the row of
    // `table` whose `keyColumn` is `key` (made when missing), as a save does.
    void attach(const QString &table, const QString &keyColumn, const QString &kind, const QString &key,
                const QString &name, const QByteArray &bytes)
    {
        const QString source = folder_->dir.filePath("kaynak/" + name);
        QDir().mkpath(QFileInfo(source).path());
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QSqlDatabase db = QSqlDatabase::database("KORVEL");
        QSqlQuery q(db);
        QVERIFY_SQL(q, prepare(QString("select DOSYALAR from %1 where %2 = ?").arg(table, keyColumn)));
        q.addBindValue(key);
        QVERIFY_SQL(q, exec());
        const bool stored = q.next();
        QStringList names = stored ? archive::splitNames(q.value(0)) : QStringList();
        QVERIFY(archive::prepareFolder({root(), kind, key}).ok());
        const Result<QString> attached = archive::attach({root(), kind, key}, names, source);
        QVERIFY2(attached.ok(), qPrintable(attached.message()));
        QVERIFY_SQL(q, prepare(stored ? QString("update %1 set DOSYALAR = ? where %2 = ?").arg(table, keyColumn)
                                      : QString("insert into %1 (DOSYALAR, %2) values (?, ?)").arg(table, keyColumn)));
        q.addBindValue(archive::joinNames(names));
        q.addBindValue(key);
        QVERIFY_SQL(q, exec());
    }

    void wipe()
    {
        QSqlDatabase db = QSqlDatabase::database("KORVEL");
        QVERIFY(TestDb::exec(db, QString("drop database `%1`").arg(kDb)));
        QVERIFY(TestDb::exec(db, QString("create database `%1` character set utf8mb4 collate utf8mb4_turkish_ci").arg(kDb)));
        QVERIFY(TestDb::exec(db, QString("use `%1`").arg(kDb)));
        QVERIFY(QDir(root() + "/ARSIV").removeRecursively());
    }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        QSqlDatabase db = TestDb::create(kDb, "KORVEL", {"db/demo.sql"});
        // The programs' account with the README's grants, and the
        // administrator's.
        for (const char *account : {kAccount, kAdministrator}) {
            QVERIFY(TestDb::exec(db, QString("drop user if exists '%1'@'127.0.0.1'").arg(account)));
            QVERIFY(TestDb::exec(db, QString("create user '%1'@'127.0.0.1' identified by 'büro şifresi'").arg(account)));
        }
        QVERIFY(TestDb::exec(db, QString("grant all privileges on `%1`.* to '%2'@'127.0.0.1'").arg(kDb, kAdministrator)));
        QVERIFY(TestDb::exec(db, QString("set @istemci = '%1', @yonetim = null, @makine = '127.0.0.1'").arg(kAccount)));
        QFile grants(RUVO_SOURCE_DIR "/db/grants.sql");
        QVERIFY(grants.open(QIODevice::ReadOnly));
        QSqlQuery generator(db);
        QVERIFY_SQL(generator, exec(QString::fromUtf8(grants.readAll())));
        QStringList statements;
        while (generator.next())
            statements << generator.value(0).toString();
        for (const QString &statement : statements)
            QVERIFY(TestDb::exec(db, statement));
        folder_ = std::make_unique<ProgramFolder>(kDb);
        folder_->settings.username = kAccount;
        folder_->settings.password = "büro şifresi";
        QVERIFY(folder_->write());
        admin_ = folder_->dir.filePath("yonetici.cnf");
        QFile cnf(admin_);
        QVERIFY(cnf.open(QIODevice::WriteOnly));
        cnf.write(QString("[client]\nhost=%1\nport=%2\nuser=%3\npassword=büro şifresi\n")
                      .arg(TestDb::host()).arg(TestDb::port()).arg(kAdministrator)
                      .toUtf8());
        cnf.close();
        for (const QString &kind : {archive::kDosyalar, archive::kVekalet, archive::kSozlesme, archive::kSenet})
            QVERIFY(QDir().mkpath(root() + "/ARSIV/" + kind));
        QByteArray scan;
        for (int i = 0; i < 300000; ++i)
            scan.append(char((unsigned(i) * 7919u) & 0xffu)); // every byte value, no text
        // The demo's rows list documents that this archive does not hold.
        for (const char *table : {"muvekkil", "vekaletname", "sozlesme", "senettakip"})
            QVERIFY(TestDb::exec(db, QString("update %1 set DOSYALAR = null").arg(table)));
        attach("muvekkil", "BURONO", archive::kDosyalar, "2026/14", "dava dilekçesi.pdf", scan);
        attach("muvekkil", "BURONO", archive::kDosyalar, "2026/14", "BİLİRKİŞİ RAPORU.tif",
               scan.left(1000) + "ğüşıöç");
        attach("vekaletname", "BURONO", archive::kVekalet, "V-7", "vekaletname ŞULE.jpg", QByteArray(5000, '\0'));
        attach("senettakip", "KODU", archive::kSenet, "3", "senet.png", QByteArray());
        QVERIFY(TestDb::exec(db, "update muvekkil set ACIKLAMA = 'satır 1\nsatır 2 \"tırnak\" \\\\ ters' limit 1"));

        rowsBefore_ = tableRows(db);
        documentsBefore_ = documents(root());
        objectsBefore_ = serverObjects(db);
        QVERIFY2(objectsBefore_.contains("trigger degisiklik_sunucu"), qPrintable(objectsBefore_.join(", ")));
        QVERIFY(rowsBefore_.value("muvekkil").size() > 3);
        QCOMPARE(documentsBefore_.size(), 4);
        backup_ = folder_->dir.filePath("yedek.tar.gz");
        const ScriptRun r = runScript("backup.sh", {"--settings", mdb(), "--output", backup_});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QCOMPARE(QFileInfo(backup_).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void cleanupTestCase()
    {
        QSqlDatabase::removeDatabase("program");
        QSqlDatabase db = QSqlDatabase::database("KORVEL", false);
        if (db.isOpen())
            for (const char *account : {kAccount, kAdministrator})
                TestDb::exec(db, QString("drop user if exists '%1'@'127.0.0.1'").arg(account));
    }

    void restoreBringsBackEveryRowAndDocument()
    {
        wipe();
        QVERIFY(tableRows(QSqlDatabase::database("KORVEL")).isEmpty());
        const ScriptRun r = restore(backup_);
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QVERIFY2(r.output.contains("all verified"), qPrintable(r.output));
        QSqlDatabase db = QSqlDatabase::database("KORVEL");
        QCOMPARE(tableRows(db), rowsBefore_);
        QCOMPARE(documents(root()), documentsBefore_);
        QCOMPARE(serverObjects(db), objectsBefore_);
        // The programs' account works on the restored tables as before.
        QSqlDatabase program = QSqlDatabase::addDatabase("QMYSQL", "program");
        program.setHostName(TestDb::host());
        program.setPort(TestDb::port());
        program.setUserName(kAccount);
        program.setPassword("büro şifresi");
        program.setDatabaseName(kDb);
        QVERIFY2(program.open(), qPrintable(program.lastError().text()));
        QSqlQuery q(program);
        QVERIFY_SQL(q, exec("update muvekkil set MAHKEME = MAHKEME"));
        QVERIFY(!q.exec("update user set SIFRE = 'yeni'"));
        program.close();
    }

    // The programs' account may not create tables: nothing is loaded, and
    // the message says what to do.
    void restoreWithoutAnAccountThatCreatesTablesLoadsNothing()
    {
        wipe();
        const ScriptRun r = runScript("restore.sh", {backup_, "--settings", mdb()});
        QVERIFY2(r.exitCode == 1, qPrintable(r.output));
        QVERIFY2(r.output.contains("--admin"), qPrintable(r.output));
        QVERIFY(tableRows(QSqlDatabase::database("KORVEL")).isEmpty());
        QVERIFY(documents(root()).isEmpty());
    }

    // A row that lists a document the archive does not hold (its file was
    // removed while the row still listed it) is restored and named, and the
    // restore does not call itself verified.
    void restoreNamesARowWhoseDocumentIsMissing()
    {
        QSqlDatabase db = QSqlDatabase::database("KORVEL");
        wipe();
        QVERIFY(restore(backup_).exitCode == 0);
        QVERIFY(TestDb::exec(db, "insert into muvekkil (BURONO, DOSYALAR) values "
                                 "('2026/99', '_2026%2F99_dilekçe.pdf/_2026%2F99_kayıp.pdf')"));
        QVERIFY(QDir().mkpath(root() + "/ARSIV/DOSYALAR/_2026%2F99"));
        QFile kept(root() + "/ARSIV/DOSYALAR/_2026%2F99/_2026%2F99_dilekçe.pdf");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        const QString backup = folder_->dir.filePath("eksik.tar.gz");
        const ScriptRun b = runScript("backup.sh", {"--settings", mdb(), "--output", backup});
        QVERIFY2(b.exitCode == 0, qPrintable(b.output));

        wipe();
        const ScriptRun r = restore(backup);
        QVERIFY2(r.exitCode == 3, qPrintable(r.output));
        QVERIFY2(r.output.contains("muvekkil 2026/99: _2026%2F99_kayıp.pdf"), qPrintable(r.output));
        QVERIFY2(!r.output.contains("dilekçe"), qPrintable(r.output));
        QVERIFY2(!r.output.contains("all verified"), qPrintable(r.output));
        QCOMPARE(tableRows(db).value("muvekkil").size(), rowsBefore_.value("muvekkil").size() + 1);
    }

    void restoreRefusesATargetThatIsNotEmpty_data()
    {
        QTest::addColumn<bool>("databaseHasTables");
        QTest::addColumn<bool>("folderHasFiles");
        QTest::newRow("database with tables") << true << false;
        QTest::newRow("document folder with files") << false << true;
    }
    void restoreRefusesATargetThatIsNotEmpty()
    {
        QFETCH(bool, databaseHasTables);
        QFETCH(bool, folderHasFiles);
        wipe();
        QSqlDatabase db = QSqlDatabase::database("KORVEL");
        if (databaseHasTables)
            QVERIFY(TestDb::exec(db, "create table kalan (A int)"));
        if (folderHasFiles) {
            QVERIFY(QDir().mkpath(root() + "/ARSIV/DOSYALAR/_1"));
            QFile f(root() + "/ARSIV/DOSYALAR/_1/_1_eski.pdf");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("eski");
        }
        const auto rows = tableRows(db);
        const auto docs = documents(root());
        const ScriptRun r = restore(backup_);
        QVERIFY2(r.exitCode != 0, qPrintable(r.output));
        QVERIFY2(r.output.contains("not empty") || r.output.contains("already holds files"), qPrintable(r.output));
        QCOMPARE(tableRows(db), rows); // nothing loaded, nothing lost
        QCOMPARE(documents(root()), docs);
    }

    void damagedBackupIsRefused()
    {
        // One byte changed inside the dump, archive rebuilt around it.
        QTemporaryDir work;
        QCOMPARE(QProcess::execute("tar", {"-C", work.path(), "-xzf", backup_}), 0);
        QFile dump(work.filePath("database.sql"));
        QVERIFY(dump.open(QIODevice::ReadWrite));
        QByteArray text = dump.readAll();
        const int at = text.indexOf("AKGÜL");
        QVERIFY(at > 0);
        text[at] = 'X';
        dump.seek(0);
        dump.write(text);
        dump.close();
        const QString damaged = folder_->dir.filePath("bozuk.tar.gz");
        QCOMPARE(QProcess::execute("tar", {"-C", work.path(), "-czf", damaged, "."}), 0);

        wipe();
        const ScriptRun r = restore(damaged);
        QVERIFY2(r.exitCode != 0, qPrintable(r.output));
        QVERIFY2(r.output.contains("checksums do not match"), qPrintable(r.output));
        QVERIFY(tableRows(QSqlDatabase::database("KORVEL")).isEmpty());
        QVERIFY(documents(root()).isEmpty());
    }
};

QTEST_MAIN(tst_Backup)
#include "tst_backup.moc"
