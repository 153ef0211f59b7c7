// Backups restore: the demo office with documents is backed up with
// scripts/backup.sh, wiped, and put back with scripts/restore.sh; every row
// and every document byte comes back. A damaged backup and a target that is
// not empty are refused without loading anything.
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

    QString mdb() const { return serverMdbPath(folder_->dir.path()); }
    QString root() const { return folder_->settings.ARSIVYOLU; }

    // Attaches a document the way the cards do.
    void attach(const QString &kind, const QString &key, const QString &name, const QByteArray &bytes)
    {
        const QString source = folder_->dir.filePath("kaynak/" + name);
        QDir().mkpath(QFileInfo(source).path());
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QStringList names;
        QVERIFY(archive::prepareFolder({root(), kind, key}).ok());
        const Result<QString> stored = archive::attach({root(), kind, key}, names, source);
        QVERIFY2(stored.ok(), qPrintable(stored.message()));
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
        folder_ = std::make_unique<ProgramFolder>(kDb);
        for (const QString &kind : {archive::kDosyalar, archive::kVekalet, archive::kSozlesme, archive::kSenet})
            QVERIFY(QDir().mkpath(root() + "/ARSIV/" + kind));
        QByteArray scan;
        for (int i = 0; i < 300000; ++i)
            scan.append(char((unsigned(i) * 7919u) & 0xffu)); // every byte value, no text
        attach(archive::kDosyalar, "2026-14", "dava dilekçesi.pdf", scan);
        attach(archive::kDosyalar, "2026-14", "BİLİRKİŞİ RAPORU.tif", scan.left(1000) + "ğüşıöç");
        attach(archive::kVekalet, "V-7", "vekaletname ŞULE.jpg", QByteArray(5000, '\0'));
        attach(archive::kSenet, "S 3", "senet.png", QByteArray());
        QVERIFY(TestDb::exec(db, "update muvekkil set ACIKLAMA = 'satır 1\nsatır 2 \"tırnak\" \\\\ ters' limit 1"));

        rowsBefore_ = tableRows(db);
        documentsBefore_ = documents(root());
        QVERIFY(rowsBefore_.value("muvekkil").size() > 3);
        QCOMPARE(documentsBefore_.size(), 4);
        backup_ = folder_->dir.filePath("yedek.tar.gz");
        const ScriptRun r = runScript("backup.sh", {"--settings", mdb(), "--output", backup_});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QCOMPARE(QFileInfo(backup_).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void restoreBringsBackEveryRowAndDocument()
    {
        wipe();
        QVERIFY(tableRows(QSqlDatabase::database("KORVEL")).isEmpty());
        const ScriptRun r = runScript("restore.sh", {backup_, "--settings", mdb()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
        QCOMPARE(tableRows(QSqlDatabase::database("KORVEL")), rowsBefore_);
        QCOMPARE(documents(root()), documentsBefore_);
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
        const ScriptRun r = runScript("restore.sh", {backup_, "--settings", mdb()});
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
        const ScriptRun r = runScript("restore.sh", {damaged, "--settings", mdb()});
        QVERIFY2(r.exitCode != 0, qPrintable(r.output));
        QVERIFY2(r.output.contains("checksums do not match"), qPrintable(r.output));
        QVERIFY(tableRows(QSqlDatabase::database("KORVEL")).isEmpty());
        QVERIFY(documents(root()).isEmpty());
    }
};

QTEST_MAIN(tst_Backup)
#include "tst_backup.moc"
