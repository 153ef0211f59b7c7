// The office-number change: its grid and commands, and renumbering a case
// file that has scanned documents (the archive folder, the stored names and
// DOSYALAR follow the number, and the case card's archive finds them), a
// renumbering that fails part-way, and a number another file already has.
#include "cases/casegrid.h"
#include "cases/firmafdeg.h"
#include "data/archive/archive.h"
#include "data/grid/datagrid.h"

#include "gridtools.h"
#include "listwait.h"
#include "loginfixture.h"
#include "testdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

using namespace ruvo;

namespace {

bool insertCase(const QSqlDatabase &db, const QVariantMap &values)
{
    return TestDb::insert(db, QStringLiteral("muvekkil"), values);
}

const char *const kDb = "ruvo_tst_firmafdeg";

// BURONO and DOSYALAR of the file of client `client`.
QStringList stored(const QSqlDatabase &db, const QString &client)
{
    QSqlQuery q(db);
    q.prepare("select BURONO, DOSYALAR from muvekkil where MUVEKIL1=:C");
    q.bindValue(":C", client);
    q.exec();
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}

// Names in a folder, sorted; "<none>" when the folder does not exist.
QStringList listing(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return {"<none>"};
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class tst_Firmafdeg : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder;

    QString root() const { return folder->settings.ARSIVYOLU; }
    QString caseFolder(const QString &key) const { return root() + "/ARSIV/DOSYALAR/_" + archive::keyPart(key); }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        db = TestDb::create(kDb);
        folder = std::make_unique<ProgramFolder>(kDb);
    }
    void init()
    {
        folder->dialogs.clear();
        TestDb::exec(db, "delete from muvekkil");
        TestDb::exec(db, "alter table muvekkil drop constraint if exists refuse_bad");
        QDir(root()).removeRecursively();
        QVERIFY(QDir().mkpath(root() + "/ARSIV/DOSYALAR"));
        // OLD1 has two documents in its folder (and one attached but never
        // saved); OTHER is another file.
        insertCase(db, {{"BURONO", "OLD1"}, {"MUVEKIL1", "ALİ"}, {"DOSYA", "HUKUK"},
                        {"DOSYALAR", "_OLD1_dilekce.pdf/_OLD1_karar.txt"}});
        insertCase(db, {{"BURONO", "OTHER"}, {"MUVEKIL1", "VELİ"}, {"DOSYA", "CEZA"}});
        QVERIFY(QDir().mkpath(caseFolder("OLD1")));
        writeFile(caseFolder("OLD1") + "/_OLD1_dilekce.pdf", "pdf");
        writeFile(caseFolder("OLD1") + "/_OLD1_karar.txt", "karar");
        writeFile(caseFolder("OLD1") + "/_OLD1_taslak.doc", "unsaved");
    }

    void screen()
    {
        Tfirmafdeg f(folder->context);
        QCOMPARE(f.windowTitle(), QString("Dosya  Takip -- Buro No Değiştir"));
        QStringList fields;
        for (const GridColumn &c : f.grid()->allColumnsInDefinitionOrder())
            fields << c.field;
        QCOMPARE(fields.first(), QString("DOSYA"));
        QCOMPARE(fields.last(), QString("DAVATARIHI"));
        QCOMPARE(fields.indexOf("ESASNO"), fields.indexOf("MAHKEME") + 1);
        for (const char *hidden : {"SOZVARYOK", "SOZTAR", "SOZNO", "MAKVARYOK", "MAKNO", "MAKTAR", "ICRAD",
                                   "ICRADNO", "ICRAACIKLAMA", "ARAKARARTARIHI", "DOSYALAR"})
            QVERIFY2(!fields.contains(hidden), hidden);
        QStringList items;
        for (QAction *a : f.popupMenu()->actions())
            if (!a->isSeparator())
                items << a->text();
        for (const char *item : {"Kaydet ", "Kayıt Sil", "Cari Hesap Ekstresi", "Cari Listesi", "Çıkış"})
            QVERIFY2(items.contains(item), item);
        QCOMPARE(f.saveButton()->text(), QString("Kaydet"));
        QCOMPARE(f.exitButton()->text(), QString("Çıkış Esc"));

        // "Kaydet" with nothing pending does nothing, silently; "Kayıt Sil"
        // deletes nothing.
        f.show();
        QVERIFY(rowsSettled(&f));
        QCOMPARE(f.grid()->rowCount(), 2);
        f.save();
        for (QAction *a : f.popupMenu()->actions())
            if (a->text() == "Kayıt Sil")
                a->trigger();
        QVERIFY(folder->dialogs.messages.isEmpty());
        QVERIFY(folder->dialogs.questions.isEmpty());
        QSqlQuery q("select count(*) from muvekkil", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }

    // A new number takes the documents the file lists along (a document
    // never saved with the file stays); the case card's archive finds them
    // under it.
    void renumberMovesDocuments_data()
    {
        QTest::addColumn<QString>("newNo");
        QTest::addColumn<bool>("emptyTargetFolder");
        QTest::newRow("new number") << "NEW-7" << false;
        QTest::newRow("left-over empty folder of the new number") << "NEW-8" << true;
        QTest::newRow("letter case only") << "old1" << false;
        QTest::newRow("office number with a slash") << "2026/1" << false;
    }
    void renumberMovesDocuments()
    {
        QFETCH(QString, newNo);
        QFETCH(bool, emptyTargetFolder);
        if (emptyTargetFolder)
            QVERIFY(QDir().mkpath(caseFolder(newNo)));

        Tfirmafdeg f(folder->context);
        f.show();
        QVERIFY(rowsSettled(&f));
        typeInto(f.grid(), rowOf(f.grid(), "MUVEKIL1", "ALİ"), "BURONO", newNo);
        f.save();   // F2
        QVERIFY2(folder->dialogs.messages.isEmpty(), qPrintable(folder->dialogs.messages.join('\n')));

        const QString pre = archive::namePrefix(newNo);
        QCOMPARE(stored(db, "ALİ"), (QStringList{newNo, pre + "dilekce.pdf/" + pre + "karar.txt"}));
        QCOMPARE(listing(caseFolder("OLD1")), QStringList{"_OLD1_taslak.doc"});
        QCOMPARE(listing(caseFolder(newNo)), (QStringList{pre + "dilekce.pdf", pre + "karar.txt"}));

        // The case card's archive under the new number.
        const archive::Place place{root(), archive::kDosyalar, newNo};
        const Result<QString> path = archive::documentPath(place, pre + "dilekce.pdf");
        QVERIFY2(path, qPrintable(path.message()));
        QVERIFY(archive::open(place, pre + "karar.txt", folder->dialogs));
        QCOMPARE(folder->dialogs.openedDocuments, QStringList{caseFolder(newNo) + "/" + pre + "karar.txt"});

        // The row stays correct for a further change: edit it again.
        typeInto(f.grid(), rowOf(f.grid(), "MUVEKIL1", "ALİ"), "MAHKEME", "SULH");
        f.save();
        QVERIFY2(folder->dialogs.messages.isEmpty(), qPrintable(folder->dialogs.messages.join('\n')));
        QSqlQuery q("select MAHKEME from muvekkil where MUVEKIL1='ALİ'", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("SULH"));
    }

    // Whatever fails, the row, the folder and the names stay as they were;
    // the row stays in editing with the typed number and a message says why.
    void failedRenumberChangesNothing_data()
    {
        QTest::addColumn<QString>("newNo");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("messagePart");

        QTest::newRow("new number's folder holds a document of that name") << "NEW2" << "occupied" << "bu adda bir belge zaten var";
        QTest::newRow("a document cannot be moved") << "NEW3-LONGER-NUMBER" << "blocked" << "taşınamadı";
        QTest::newRow("database refuses the update") << "BAD" << "refuse" << "refuse_bad";
        QTest::newRow("number emptied") << "" << "" << "numarası boş";
    }
    void failedRenumberChangesNothing()
    {
        QFETCH(QString, newNo);
        QFETCH(QString, setup);
        QFETCH(QString, messagePart);

        QStringList targetBefore{"<none>"};
        if (setup == "occupied") {
            QVERIFY(QDir().mkpath(caseFolder(newNo)));
            writeFile(caseFolder(newNo) + "/_NEW2_karar.txt", "other file's document");
            targetBefore = QStringList{"_NEW2_karar.txt"};
        } else if (setup == "blocked") {
            // The second document's name is too long for the file system
            // under the longer number: the first has moved by then.
            const QString longName = "_OLD1_" + QString(240, 'u') + ".txt";
            writeFile(caseFolder("OLD1") + "/" + longName, "long");
            QVERIFY(TestDb::exec(db, "update muvekkil set DOSYALAR='_OLD1_dilekce.pdf/" + longName
                                         + "' where MUVEKIL1='ALİ'"));
        } else if (setup == "refuse") {
            TestDb::exec(db, "alter table muvekkil add constraint refuse_bad check (BURONO <> 'BAD')");
        }
        const QStringList oldBefore = listing(caseFolder("OLD1"));
        const QStringList rowBefore = stored(db, "ALİ");

        Tfirmafdeg f(folder->context);
        f.show();
        QVERIFY(rowsSettled(&f));
        const int row = rowOf(f.grid(), "MUVEKIL1", "ALİ");
        typeInto(f.grid(), row, "BURONO", newNo);
        f.save();

        QCOMPARE(folder->dialogs.messages.size(), 1);
        QVERIFY2(folder->dialogs.messages[0].contains(messagePart), qPrintable(folder->dialogs.messages[0]));
        QCOMPARE(stored(db, "ALİ"), rowBefore);
        QCOMPARE(listing(caseFolder("OLD1")), oldBefore);
        if (!newNo.isEmpty())
            QCOMPARE(listing(caseFolder(newNo)), targetBefore);
        QCOMPARE(f.grid()->currentRow(), row);
        QCOMPARE(f.grid()->value(row, "BURONO").toString(), newNo);
        QVERIFY(archive::documentPath({root(), archive::kDosyalar, "OLD1"}, "_OLD1_karar.txt"));
        folder->dialogs.answers.enqueue(true);   // closing drops the correction
        f.close();
    }

    // Two files share a number, each with its own document: renumbering one
    // moves only its own document; the other file keeps its document where
    // its list says.
    void sharedNumberKeepsTheOthersDocuments()
    {
        insertCase(db, {{"BURONO", "D-1"}, {"MUVEKIL1", "KEMAL"}, {"DOSYALAR", "_D-1_a.pdf"}});
        insertCase(db, {{"BURONO", "D-1"}, {"MUVEKIL1", "NAZ"}, {"DOSYALAR", "_D-1_b.pdf"}});
        QVERIFY(QDir().mkpath(caseFolder("D-1")));
        writeFile(caseFolder("D-1") + "/_D-1_a.pdf", "kemal");
        writeFile(caseFolder("D-1") + "/_D-1_b.pdf", "naz");

        Tfirmafdeg f(folder->context);
        f.show();
        QVERIFY(rowsSettled(&f));
        typeInto(f.grid(), rowOf(f.grid(), "MUVEKIL1", "KEMAL"), "BURONO", "D-2");
        f.save();
        QVERIFY2(folder->dialogs.messages.isEmpty(), qPrintable(folder->dialogs.messages.join('\n')));

        QCOMPARE(stored(db, "KEMAL"), (QStringList{"D-2", "_D-2_a.pdf"}));
        QCOMPARE(stored(db, "NAZ"), (QStringList{"D-1", "_D-1_b.pdf"}));
        QCOMPARE(listing(caseFolder("D-1")), QStringList{"_D-1_b.pdf"});
        QCOMPARE(listing(caseFolder("D-2")), QStringList{"_D-2_a.pdf"});
        QVERIFY(archive::documentPath({root(), archive::kDosyalar, "D-1"}, "_D-1_b.pdf"));
    }

    // Giving a file the number of another file is asked first.
    void numberOfAnotherFile_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes: both files share the number") << true;
        QTest::newRow("No: nothing written") << false;
    }
    void numberOfAnotherFile()
    {
        QFETCH(bool, answer);
        Tfirmafdeg f(folder->context);
        f.show();
        QVERIFY(rowsSettled(&f));
        const int row = rowOf(f.grid(), "MUVEKIL1", "VELİ");
        typeInto(f.grid(), row, "BURONO", "OLD1");
        folder->dialogs.answers.enqueue(answer);
        QVERIFY(f.grid()->setCurrentRow(rowOf(f.grid(), "MUVEKIL1", "ALİ")));
        QCoreApplication::processEvents();

        QCOMPARE(folder->dialogs.questions.size(), 1);
        QCOMPARE(folder->dialogs.questions[0].title, QString("Dikkat"));
        QVERIFY(folder->dialogs.questions[0].text.contains("OLD1"));
        QVERIFY(folder->dialogs.messages.isEmpty());
        QCOMPARE(stored(db, "VELİ").value(0), QString(answer ? "OLD1" : "OTHER"));
        // The documents of the file that had the number stay its own.
        QCOMPARE(stored(db, "ALİ"), (QStringList{"OLD1", "_OLD1_dilekce.pdf/_OLD1_karar.txt"}));
        if (!answer) {
            QCOMPARE(f.grid()->currentRow(), row);   // still in editing
            f.writer()->revertCurrent();
            QCOMPARE(f.grid()->value(row, "BURONO").toString(), QString("OTHER"));
            QVERIFY(!f.writer()->hasUnwritten());
        }
    }
    // The rows are read while the screen goes on: a read held up on the
    // server shows the busy cursor, and closing the screen with the mouse
    // stops it there and gives the cursor back.
    void closingStopsALongLoad()
    {
        QVERIFY(TestDb::insert(db, "muvekkil", {{"BURONO", "1"}, {"MUVEKIL1", "ALİ"}, {"DOSYA", "DAVA"}}));
        QSqlDatabase locker = QSqlDatabase::cloneDatabase(db, "LOCKER");
        QVERIFY(locker.open());
        struct Unlock {
            QSqlDatabase db;
            ~Unlock()
            {
                QSqlQuery(db).exec("unlock tables");
                db.close();
            }
        } unlock{locker};
        QVERIFY(TestDb::exec(locker, "lock tables muvekkil write"));
        const auto reading = [this] {
            QSqlQuery q(db);
            return q.exec("select count(*) from information_schema.processlist "
                          "where info like 'select%muvekkil%' and id <> connection_id()")
                           && q.next()
                       ? q.value(0).toInt()
                       : -1;
        };

        Tfirmafdeg f(folder->context);
        f.show();
        QVERIFY(f.isLoading());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QTRY_COMPARE(reading(), 1);

        QTest::mouseClick(f.exitButton(), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QVERIFY(!f.isLoading());
        QVERIFY(!QApplication::overrideCursor());
        QTRY_COMPARE(reading(), 0);
        QVERIFY(folder->dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(tst_Firmafdeg)
#include "tst_firmafdeg.moc"
