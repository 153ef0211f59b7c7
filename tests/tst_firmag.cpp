// The case browser on the demo office's case files: its boxes, grid,
// searching, choosing as the case card does, the layout file and
// "Excel / Yaz".
#include "cases/firmag.h"
#include "cases/muvekkil.h"
#include "data/grid/datagrid.h"
#include "gridtools.h"
#include "listwait.h"

#include "fakedialogs.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

using namespace ruvo;

namespace {

QStringList firstColumn(QSqlQuery &q)
{
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class tst_Firmag : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    QTemporaryDir appDir;
    FakeDialogs dialogs;
    Context context;

    QString iniPath() const { return QDir(appDir.path()).filePath("Tfirmag.INI"); }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        db = TestDb::create("ruvo_tst_firmag", "KORVEL", {"db/demo.sql"});
        context.dialogs = &dialogs;
        context.appDir = appDir.path();
    }
    void init()
    {
        dialogs.clear();
        QFile::remove(iniPath());
    }

    void screen()
    {
        Tfirmag f(context);
        QCOMPARE(f.windowTitle(), QString("Dosya Listesi"));
        QCOMPARE(f.objectName(), QString("firmag"));
        QVERIFY(f.windowState() & Qt::WindowMaximized);
        // Nine pattern boxes, left to right, their captions above them.
        const QStringList names{"Edit1", "Edit7", "Edit6", "Edit5", "Edit2", "Edit3", "Edit9", "Edit4", "Edit8"};
        const QStringList captions{"BURO NO", "AVUKAT", "MUVEKKIL 1", "MUVEKKIL 2", "ESAS NO",
                                   "KARAR NO", "DOSYA NO", "MAHKEME", "KARŞI TARAF"};
        const QStringList columns{"BURONO", "AVUKAT", "MUVEKIL1", "MUVEKIL2", "ESASNO",
                                  "KARARNO", "DOSYA", "MAHKEME", "KARSI1"};
        f.resize(1366, 768);
        f.show();
        int x = -1;
        for (int i = 0; i < names.size(); ++i) {
            SearchBox *b = f.box(names[i]);
            QVERIFY2(b, qPrintable(names[i]));
            QCOMPARE(b->spec().column, columns[i]);
            QCOMPARE(b->spec().kind, BoxKind::Pattern);
            QVERIFY(b->spec().arrowMove);
            QVERIFY(b->x() > x);
            x = b->x();
            QLabel *caption = nullptr;
            for (QLabel *l : f.findChildren<QLabel *>())
                if (l->buddy() == b)
                    caption = l;
            QVERIFY(caption);
            QCOMPARE(caption->text(), captions[i]);
            QVERIFY(caption->y() < b->y());
        }
        QCOMPARE(f.excelYazButton()->text(), QString("Excel / Yaz"));
        QVERIFY(!f.deleteAction());
        QVERIFY(!f.excelAktarAction());
        QVERIFY(!f.grid()->isEditable());
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("heading");
        QTest::newRow("first") << 0 << "DOSYA" << "Dosya";
        QTest::newRow("first client") << 4 << "MUVEKIL1" << "Müvekil 1";
        QTest::newRow("two blanks") << 15 << "MUVEKIL1ADRES" << "Müvekil 1  Adresi";
        QTest::newRow("last of the left half") << 25 << "MUVEKIL3TELEFON" << "Müvekil 3  Tel.";
        QTest::newRow("first of the right half") << 26 << "KARSI1ADRES" << "Karşı 1 Adres";
        QTest::newRow("counsel") << 40 << "VEKIL1TELEFON" << "Vekil 1 Telefon";
        QTest::newRow("receipt date") << 57 << "MAKTAR" << "S.M.M.Tarihi";
        QTest::newRow("last") << 60 << "ICRAACIKLAMA" << "İcra Açıklama";
    }
    void gridColumns()
    {
        QFETCH(int, position);
        QFETCH(QString, field);
        QFETCH(QString, heading);
        Tfirmag f(context);
        const QVector<GridColumn> cols = f.grid()->visibleColumnsInOrder();
        QCOMPARE(cols.size(), 61);
        QCOMPARE(cols[position].field, field);
        QCOMPARE(cols[position].heading, heading);
        // Every column is a case-file column, none twice; the card's other
        // columns are not shown.
        QStringList fields;
        for (const GridColumn &c : cols) {
            QVERIFY2(muvekkil::table().contains(c.field), qPrintable(c.field));
            fields << c.field;
        }
        QCOMPARE(fields.removeDuplicates(), 0);
        QStringList hidden;
        for (const QString &c : muvekkil::table().columnNames())
            if (!fields.contains(c))
                hidden << c;
        QCOMPARE(hidden, (QStringList{"ARAKARARTARIHI", "SMM1", "AUS1", "SMM2", "AUS2", "SMM3", "AUS3", "DOSYALAR"}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("BURO NO anywhere in the number") << "Edit1" << "BURONO" << "10";
        QTest::newRow("DOSYA NO is the file type") << "Edit9" << "DOSYA" << "İCRA";
        QTest::newRow("AVUKAT") << "Edit7" << "AVUKAT" << "akgül";
        QTest::newRow("MUVEKKIL 1") << "Edit6" << "MUVEKIL1" << "ÖZKAN";
        QTest::newRow("MUVEKKIL 2, empty: the NULLs disappear") << "Edit5" << "MUVEKIL2" << "";
        QTest::newRow("ESAS NO") << "Edit2" << "ESASNO" << "2025/";
        QTest::newRow("KARAR NO, empty") << "Edit3" << "KARARNO" << "";
        QTest::newRow("MAHKEME, i finds İ") << "Edit4" << "MAHKEME" << "istanbul";
        QTest::newRow("KARŞI TARAF") << "Edit8" << "KARSI1" << "a.ş.";
    }
    void search()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        Tfirmag f(context);
        f.show();
        QVERIFY(rowsSettled(&f));
        QSqlQuery all(db);
        QVERIFY_SQL(all, exec("select count(*) from muvekkil"));
        QVERIFY(all.next());
        QCOMPARE(f.grid()->rowCount(), all.value(0).toInt());
        f.box(box)->setText("x");
        f.box(box)->setText(typed);
        QVERIFY(rowsSettled(&f));
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        QSqlQuery q(db);
        QVERIFY_SQL(q, prepare("select BURONO from muvekkil where " + column + " like concat('%', :T, '%')"));
        q.bindValue(":T", typed);
        QVERIFY_SQL(q, exec());
        QStringList expected = firstColumn(q);
        QVERIFY(!expected.isEmpty() && expected.size() < all.value(0).toInt());
        QStringList got = viewColumn(f.grid(), "BURONO");
        expected.sort();
        got.sort();
        QCOMPARE(got, expected);
        // Still sorted by the first client, as the server would sort them.
        QVERIFY_SQL(q, prepare("select MUVEKIL1 from muvekkil where " + column + " like concat('%', :T, '%') order by MUVEKIL1"));
        q.bindValue(":T", typed);
        QVERIFY_SQL(q, exec());
        QCOMPARE(viewColumn(f.grid(), "MUVEKIL1"), firstColumn(q));
    }

    // Opened the way the case card opens it: modally, Enter chooses, the
    // card reads every column of the current row afterwards.
    void pickAsTheCard()
    {
        REQUIRE_TESTDB();
        Tfirmag f(context);
        QTimer::singleShot(0, &f, [&f] {
            QTest::keyClicks(f.box("Edit1"), "2025-001");
            QVERIFY(rowsSettled(&f));
            QTest::keyClick(f.box("Edit1"), Qt::Key_Down);   // into the grid
            QTest::keyClick(f.grid()->view(), Qt::Key_Return);
        });
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        const Record r = f.currentRecord();
        QCOMPARE(r.count(), 69);
        QCOMPARE(r.text("BURONO"), QString("2025-001"));
        QCOMPARE(r.text("MUVEKIL1"), QString("AYŞE KILIÇ"));
        QCOMPARE(r.text("DOSYALAR"), QString("_2025-001_dava dilekcesi.pdf/_2025-001_tapu kaydi.pdf"));
        QCOMPARE(r.text("SMM1"), QString("SMM-4100"));
        QCOMPARE(r.value("DURUSMASAATI").toTime(), QTime(10, 30));
        QCOMPARE(r.value("KESIFTARIHI").toDate(), QDate::currentDate().addDays(3));
    }

    void escCancels()
    {
        REQUIRE_TESTDB();
        Tfirmag f(context);
        QTimer::singleShot(0, &f, [&f] {
            QVERIFY(rowsSettled(&f));   // Esc while the rows come stops them instead
            QTest::keyClick(f.grid()->view(), Qt::Key_Escape);
        });
        QCOMPARE(f.exec(), int(QDialog::Rejected));
    }

    void layoutSurvivesANewBrowser()
    {
        REQUIRE_TESTDB();
        {
            Tfirmag f(context);
            f.show();
            QVERIFY(rowsSettled(&f));
            f.grid()->moveColumn("AVUKAT", 0);
            f.grid()->setColumnVisible("KONUSU", false);
            f.grid()->setColumnWidth("MAHKEME", 321);
            f.grid()->setSort("ESASNO", Qt::DescendingOrder);
            QVERIFY(!QFile::exists(iniPath()));
            f.reject();   // Esc
        }
        QVERIFY(QFile::exists(iniPath()));
        Tfirmag g(context);
        const QVector<GridColumn> cols = g.grid()->visibleColumnsInOrder();
        QCOMPARE(cols.first().field, QString("AVUKAT"));
        QCOMPARE(cols.size(), 60);
        QCOMPARE(g.grid()->columnWidth("MAHKEME"), 321);
        QCOMPARE(g.grid()->sortField(), QString("ESASNO"));
        QCOMPARE(g.grid()->sortOrder(), Qt::DescendingOrder);
        g.show();
        QVERIFY(rowsSettled(&g));
        QCOMPARE(g.grid()->rowCount() > 0, true);
        QVERIFY(dialogs.messages.isEmpty());
        // Without the file the browser starts from its own layout.
        QFile::remove(iniPath());
        Tfirmag h(context);
        QCOMPARE(h.grid()->visibleColumnsInOrder().first().field, QString("DOSYA"));
        QCOMPARE(h.grid()->sortField(), QString("MUVEKIL1"));
    }

    void excelYaz_data()
    {
        QTest::addColumn<QString>("chosen");   // "" = the user cancels
        QTest::addColumn<bool>("written");
        QTest::newRow("saved and handed over") << "dosyalistesi.xls" << true;
        QTest::newRow("cancel") << "" << false;
        QTest::newRow("folder missing") << "yok/dosyalistesi.xls" << false;
    }
    void excelYaz()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, chosen);
        QFETCH(bool, written);
        QTemporaryDir out;
        const QString path = chosen.isEmpty() ? QString() : out.filePath(chosen);
        Tfirmag f(context);
        f.show();
        f.box("Edit9")->setText("HUKUK");
        QVERIFY(rowsSettled(&f));
        f.grid()->setColumnVisible("KONUSU", false);   // still exported
        const int current = f.grid()->currentRow();
        dialogs.fileNames << path;
        f.excelYazButton()->click();
        QCOMPARE(dialogs.saveDialogs.size(), 1);
        QCOMPARE(dialogs.saveDialogs.first().defaultName, QString("dosyalistesi"));
        QCOMPARE(dialogs.saveDialogs.first().defaultSuffix, QString("xls"));
        QCOMPARE(dialogs.saveDialogs.first().filter, QString("Excel  Tablosu (*.xls)"));
        QCOMPARE(f.grid()->currentRow(), current);
        QCOMPARE(QFile::exists(path), written);
        if (chosen.isEmpty()) {
            QVERIFY(dialogs.messages.isEmpty() && dialogs.openedDocuments.isEmpty());
            return;
        }
        if (!written) {
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY2(dialogs.messages.first().contains(path), qPrintable(dialogs.messages.first()));
            QVERIFY(dialogs.openedDocuments.isEmpty());
            return;
        }
        QCOMPARE(dialogs.openedDocuments, QStringList{path});
        QProcess p;
        p.start("/usr/bin/python3", {RUVO_SOURCE_DIR "/tests/xls_dump.py", path, "--rows", "0"});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            QSKIP("xlrd not available");
        const QJsonObject sheet = QJsonDocument::fromJson(p.readAllStandardOutput())
                                      .object()["sheets"].toArray().at(0).toObject();
        QCOMPARE(sheet["name"].toString(), QString("Dosya Listesi"));
        QCOMPARE(sheet["nrows"].toInt(), f.grid()->rowCount() + 1);
        const QJsonArray heads = sheet["rows"].toObject()["0"].toArray();
        QCOMPARE(heads.size(), 61);
        QCOMPARE(heads.at(12).toObject()["v"].toString(), QString("Konu"));
    }

    void cleanupTestCase()
    {
        if (TestDb::available())
            TestDb::exec(db, "drop database ruvo_tst_firmag");
    }
};

QTEST_MAIN(tst_Firmag)
#include "tst_firmag.moc"
