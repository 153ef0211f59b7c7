// The two list exports, read back with xlrd (tests/xls_dump.py under
// Debian's /usr/bin/python3).
#include "cases/muvekkil.h"
#include "data/export/exportprogress.h"
#include "data/export/listexport.h"
#include "data/grid/datagrid.h"
#include "data/lists/listscreen.h"
#include "data/xls/xlswriter.h"

#include "fakedialogs.h"
#include "testdb.h"
#include "xlsreadback.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using namespace ruvo;
using namespace XlsReadBack;

namespace {

// Rows are keyed by their number as a string; a row that is absent gives an empty array.
QJsonArray row(const QJsonObject &sheet, int r) { return sheet["rows"].toObject()[QString::number(r)].toArray(); }
// Each cell's v value as text whatever the cell's type; a cell without v gives an empty string.
QStringList texts(const QJsonArray &cells)
{
    QStringList out;
    for (const QJsonValue &c : cells)
        out << c.toObject()["v"].toVariant().toString();
    return out;
}
// Each cell's t code, compared below against the Empty, Number, Text and Date constants.
QList<int> types(const QJsonArray &cells)
{
    QList<int> out;
    for (const QJsonValue &c : cells)
        out << c.toObject()["t"].toInt();
    return out;
}

// A grid as a list screen leaves it: one column hidden, one moved, a width
// changed, sorted by a column, a filter on another.
void fill(DataGrid &g, int rows = 3)
{
    g.setColumns({{"KOD", "Kod"}, {"ADI", "Adı"}, {"TUTAR", "Tutar"}, {"TARIH", "Tarih"},
                  {"SAAT", "Saat"}, {"NOTU", "Not"}});
    QVector<QVariantList> data;
    if (rows == 3) {
        // Three rows in query order 3, 1, 2; row 1 sets only KOD and ADI, and 00123 is text that
        // looks like a number.
        data << QVariantList{3, "ÇAĞRI", 12.5, QDate(2024, 3, 15), QTime(9, 30), "a"}
             << QVariantList{1, "ALİ", QVariant(), QVariant(), QVariant(), QVariant()}
             << QVariantList{2, "00123", 1000.0, QDate(1999, 12, 31), QTime(14, 0), "c"};
    } else {
        // Any other count gives plain numbered rows, KOD = i + 1, with the last four cells empty.
        for (int i = 0; i < rows; ++i)
            data << QVariantList{i + 1, QString("satır %1").arg(i + 1), QVariant(), QVariant(), QVariant(), QVariant()};
    }
    g.setRows({"KOD", "ADI", "TUTAR", "TARIH", "SAAT", "NOTU"}, data);
    g.setColumnVisible("NOTU", false);
    g.moveColumn("TARIH", 0);
    g.setColumnWidth("ADI", 200);
    // Sorting by KOD shows 1, 2, 3 while the data keeps 3, 1, 2, which lets the tests tell view
    // order from query order.
    g.setSort("KOD");
}

// A case-file list of many rows on the real screen: ten columns, both
// commands writing files.
ListSpec longListSpec()
{
    ListSpec s;
    s.name = "uzunliste";
    s.caption = "Dosya Listesi";
    s.table = muvekkil::table();
    s.baseQuery = QString::fromLatin1(muvekkil::sql::baseList);
    for (const char *f : {"BURONO", "MUVEKIL1", "MUVEKIL2", "KARSI1", "KARSI2", "MAHKEME", "ESASNO", "AVUKAT",
                          "DOSYA", "DURUSMATARIHI"})
        s.columns.push_back({f, f});
    // Excel / Yaz goes through ExcelApp and Excel Aktar through XlsFile, both suggesting
    // dosyalistesi.
    s.excelYaz = {ExportKind::ExcelApp, "dosyalistesi"};
    s.excelAktar = {ExportKind::XlsFile, "dosyalistesi"};
    return s;
}

// Hidden files are included, so a leftover temporary file in the target folder would show up.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Most tests export a grid built by fill and read the .xls back as JSON; the last drives a real
// ListScreen over a database and stops the export midway.
class tst_ListExport : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Records messages, opened documents and save dialogs and hands out queued file names; init
    // clears it before each test.
    FakeDialogs dialogs;
    QSqlDatabase db;   // the long list's, made on first use

private slots:
    void init() { dialogs.clear(); }

    void xlsFileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("txt") << "/tmp/a/liste.txt" << "/tmp/a/liste.xls";
        // A name without an extension gets .xls appended.
        QTest::newRow("no extension") << "/tmp/a/liste" << "/tmp/a/liste.xls";
        QTest::newRow("xls stays") << "/tmp/a/liste.xls" << "/tmp/a/liste.xls";
        // Only the text after the last dot is replaced: .2024 and the space stay part of the name.
        QTest::newRow("only the last extension") << "/tmp/a/vekalet listesi.2024.csv" << "/tmp/a/vekalet listesi.2024.xls";
    }
    void xlsFileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(xlsFileName(chosen), written);
    }

    void saveDialogs()
    {
        const SaveDialogSpec s = save1Dialog("dosyalistesi");
        QCOMPARE(s.defaultName, QString("dosyalistesi"));
        QCOMPARE(s.defaultSuffix, QString("xls"));
        // The two dialogs differ in their filter text; the first has a double space after Excel.
        QCOMPARE(s.filter, QString("Excel  Tablosu (*.xls)"));
        const SaveDialogSpec k = kaydetDialog("vekalet listesi");
        QCOMPARE(k.defaultName, QString("vekalet listesi"));
        QCOMPARE(k.defaultSuffix, QString("xls"));
        QCOMPARE(k.filter, QString(".xls (*.xls)"));
    }

    void xlsFileIsTheCurrentView()
    {
        REQUIRE_XLRD();
        DataGrid g;
        fill(g);
        // The filter keeps ALİ and 00123 and drops ÇAĞRI, and this export must follow it.
        g.setColumnFilter("ADI", {"ALİ", "00123"});
        // Given a .txt name, the file is written as .xls and the .txt path is never created.
        const Result<QString> r = ExportListToXlsFile(dir.filePath("gorunum.txt"), g, "Vekalet Listesi");
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(*r, dir.filePath("gorunum.xls"));
        QVERIFY(!QFile::exists(dir.filePath("gorunum.txt")));
        READ_BACK(book, *r);
        const QJsonObject s = sheet(book, 0);
        QCOMPARE(s["name"].toString(), QString("Vekalet Listesi"));
        QCOMPARE(s["nrows"].toInt(), 3);   // headings + the two rows the filter leaves
        // Headings follow the view: TARIH moved first and NOTU hidden, leaving five columns.
        QCOMPARE(texts(row(s, 0)), (QStringList{"Tarih", "Kod", "Adı", "Tutar", "Saat"}));
        // Sorted by KOD: 1 (ALİ, empty cells), then 2.
        QCOMPARE(types(row(s, 1)), (QList<int>{Empty, Number, Text, Empty, Empty}));
        // Dates and times come back as Date cells and amounts as Number cells, not as text.
        QCOMPARE(types(row(s, 2)), (QList<int>{Date, Number, Text, Number, Date}));
        // A date cell has no time part; a time cell keeps the time of day in its last eight
        // characters.
        QCOMPARE(row(s, 2)[0].toObject()["d"].toString(), QString("1999-12-31T00:00:00"));
        QCOMPARE(row(s, 2)[1].toObject()["v"].toDouble(), 2.0);
        QCOMPARE(row(s, 2)[2].toObject()["v"].toString(), QString("00123"));   // text stays text
        QCOMPARE(row(s, 2)[3].toObject()["v"].toDouble(), 1000.0);
        QCOMPARE(row(s, 2)[4].toObject()["d"].toString().right(8), QString("14:00:00"));
        const QJsonArray w = s["widths"].toArray();
        // Third column, ADI at width 200: 200 × 0.139 × 256 = 7116.8, rounded to 7117.
        QCOMPARE(w.at(2).toInt(), int(std::lround(200 * 0.139 * 256)));
        // Writing the file alone shows no message and opens nothing.
        QVERIFY(dialogs.messages.isEmpty() && dialogs.openedDocuments.isEmpty());
    }

    void xlsFileExpandsGroups()
    {
        REQUIRE_XLRD();
        DataGrid g;
        fill(g);
        // Grouping by NOTU adds no rows to the sheet: still the heading plus three data rows.
        g.setGroupField("NOTU");
        const Result<QString> r = ExportListToXlsFile(dir.filePath("gruplu.xls"), g);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        READ_BACK(book, *r);
        QCOMPARE(sheet(book, 0)["nrows"].toInt(), 4);
    }

    void excelAppWritesEveryColumnInQueryOrder()
    {
        REQUIRE_XLRD();
        DataGrid g;
        fill(g);
        g.setColumnFilter("ADI", {"ALİ", "ÇAĞRI"});   // the grid's own filter does not narrow the export
        // The current row is checked again after the export, which must leave the grid's position
        // unchanged.
        QVERIFY(g.setCurrentRow(1));
        const Result<QString> r = ExportListToExcelApp(dir.filePath("dosyalistesi.xls"), g, dialogs, nullptr, "Dosya Listesi");
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(g.currentRow(), 1);
        // The written file is handed to the dialogs to open, and only that file.
        QCOMPARE(dialogs.openedDocuments, QStringList{dir.filePath("dosyalistesi.xls")});
        QVERIFY(dialogs.messages.isEmpty());
        READ_BACK(book, *r);
        const QJsonObject s = sheet(book, 0);
        QCOMPARE(s["nrows"].toInt(), 4);
        // All six columns in definition order, including the hidden NOTU and ignoring TARIH's
        // move.
        QCOMPARE(texts(row(s, 0)), (QStringList{"Kod", "Adı", "Tutar", "Tarih", "Saat", "Not"}));
        // Query order (3, 1, 2), the values as the grid shows them.
        for (int src = 0; src < 3; ++src) {
            QStringList shown;
            for (const char *f : {"KOD", "ADI", "TUTAR", "TARIH", "SAAT", "NOTU"})
                shown << g.displayText(src, f);
            QCOMPARE(texts(row(s, src + 1)), shown);
            for (int t : types(row(s, src + 1)))
                QVERIFY(t == Text || t == Empty);
        }
        // Sheet row 3 is query row 2, and column 1 is ADI, kept as the text 00123.
        QCOMPARE(row(s, 3)[1].toObject()["v"].toString(), QString("00123"));
        const QJsonArray w = s["widths"].toArray();
        QCOMPARE(w.size(), 6);
        const QVector<GridColumn> cols = g.allColumnsInDefinitionOrder();
        // Each column's width comes from its GridColumn width with the same 0.139 × 256 factor.
        for (int c = 0; c < 6; ++c)
            QCOMPARE(w.at(c).toInt(), int(std::lround(cols[c].width * 0.139 * 256)));
    }

    void excelAppWithoutApplicationTellsWhere()
    {
        REQUIRE_XLRD();
        DataGrid g;
        fill(g);
        // Opening the document fails, so the user is told where the file was written, in native
        // separators.
        dialogs.openDocumentResult = false;
        const Result<QString> r = ExportListToExcelApp(dir.filePath("liste.txt"), g, dialogs);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // Here too the .txt name is replaced by .xls.
        QCOMPARE(*r, dir.filePath("liste.xls"));
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().contains(QDir::toNativeSeparators(*r)), qPrintable(dialogs.messages.first()));
        READ_BACK(book, *r);
        QCOMPARE(sheet(book, 0)["nrows"].toInt(), 4);
    }

    void emptyList_data()
    {
        QTest::addColumn<bool>("app");
        QTest::newRow("Excel Aktar") << false;
        QTest::newRow("Excel / Yaz") << true;
    }
    void emptyList()
    {
        REQUIRE_XLRD();
        QFETCH(bool, app);
        DataGrid g;
        // No data rows, so only the heading row is written.
        fill(g, 0);
        const QString name = dir.filePath(app ? "bos1.xls" : "bos2.xls");
        const Result<QString> r = app ? ExportListToExcelApp(name, g, dialogs) : ExportListToXlsFile(name, g);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        READ_BACK(book, *r);
        QCOMPARE(book["sheets"].toArray().size(), 1);
        QCOMPARE(sheet(book, 0)["nrows"].toInt(), 1);
        // Excel Aktar writes the five visible columns, Excel / Yaz all six.
        QCOMPARE(texts(row(sheet(book, 0), 0)).size(), app ? 6 : 5);
    }

    void longListGoesOnInANewSheet_data()
    {
        QTest::addColumn<bool>("app");
        QTest::newRow("Excel Aktar") << false;
        QTest::newRow("Excel / Yaz") << true;
    }
    void longListGoesOnInANewSheet()
    {
        REQUIRE_XLRD();
        QFETCH(bool, app);
        // Headings take one row per sheet, so a full sheet holds MaxRows - 1 data rows and the
        // remaining 100 go to a second sheet.
        const int rows = XlsWriter::MaxRows - 1 + 100;   // one full sheet and 100 rows more
        DataGrid g;
        fill(g, rows);
        const QString name = dir.filePath(app ? "uzun1.xls" : "uzun2.xls");
        const Result<QString> r = app ? ExportListToExcelApp(name, g, dialogs, nullptr, "Dosya Listesi")
                                      : ExportListToXlsFile(name, g, "Dosya Listesi");
        QVERIFY2(r.ok(), qPrintable(r.message()));
        READ_BACK(book, *r, "0,1,65535,100");
        const QJsonArray sheets = book["sheets"].toArray();
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheet(book, 0)["name"].toString(), QString("Dosya Listesi"));
        // The continued sheet takes the name with (2) appended and repeats the heading row.
        QCOMPARE(sheet(book, 1)["name"].toString(), QString("Dosya Listesi (2)"));
        QCOMPARE(sheet(book, 0)["nrows"].toInt(), XlsWriter::MaxRows);
        // 101 = the heading plus the 100 leftover rows.
        QCOMPARE(sheet(book, 1)["nrows"].toInt(), 101);
        QCOMPARE(texts(row(sheet(book, 1), 0)), texts(row(sheet(book, 0), 0)));
        const int kod = app ? 0 : 1;   // Excel Aktar: TARIH was moved before KOD
        // Data row r carries KOD r, since KOD starts at 1 right under the heading; row 1 of the
        // second sheet goes on with the next KOD.
        QCOMPARE(texts(row(sheet(book, 0), 65535)).at(kod).toDouble(), 65535.0);
        QCOMPARE(texts(row(sheet(book, 1), 1)).at(kod).toDouble(), 65536.0);
        // Its last row, 100, holds the final KOD, equal to rows.
        QCOMPARE(texts(row(sheet(book, 1), 100)).at(kod).toDouble(), double(rows));
    }

    void unwritableFile_data()
    {
        QTest::addColumn<bool>("app");
        QTest::addColumn<QString>("where");   // "nofolder" or "isfolder"
        QTest::newRow("Excel Aktar, missing folder") << false << "nofolder";
        QTest::newRow("Excel / Yaz, missing folder") << true << "nofolder";
        QTest::newRow("Excel Aktar, name is a folder") << false << "isfolder";
        QTest::newRow("Excel / Yaz, name is a folder") << true << "isfolder";
    }
    void unwritableFile()
    {
        QFETCH(bool, app);
        QFETCH(QString, where);
        QTemporaryDir here;
        // By default the target's folder yok does not exist.
        QString name = here.filePath("yok/liste.xls");
        if (where == "isfolder") {
            // For isfolder a directory takes the file's own name.
            QVERIFY(QDir(here.path()).mkdir("liste.xls"));
            name = here.filePath("liste.xls");
        }
        DataGrid g;
        fill(g);
        const Result<QString> r = app ? ExportListToExcelApp(name, g, dialogs) : ExportListToXlsFile(name, g);
        QVERIFY(!r.ok());
        // The failure message names the path that could not be written.
        QVERIFY2(r.message().contains(name), qPrintable(r.message()));
        QVERIFY(dialogs.openedDocuments.isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
        // Nothing half-written is left behind.
        const QStringList left = QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // A directory that was in the way stays where it was and stays empty.
        QCOMPARE(left, where == "isfolder" ? QStringList{"liste.xls"} : QStringList{});
        if (where == "isfolder")
            QVERIFY(QDir(name).isEmpty());
    }

    // A long export on the real screen: the window shows a busy cursor, a
    // progress dialog comes up, and "Vazgeç" (clicked with the mouse) or
    // Esc stops it; nothing is left in the target folder, the user is told
    // so, and the cursor and the screen are as before. Not stopped, it
    // writes the file and takes the dialog and the cursor away again.
    void longExportShowsProgressAndCancels_data()
    {
        QTest::addColumn<QString>("command");   // "yaz": the button, "aktar": the pop-up item
        QTest::addColumn<QString>("stop");      // "click", "esc", "reload" (the list's rows replaced) or ""
        QTest::newRow("Excel / Yaz, Vazgeç clicked") << "yaz" << "click";
        QTest::newRow("Excel Aktar, Vazgeç clicked") << "aktar" << "click";
        QTest::newRow("Excel Aktar, Esc") << "aktar" << "esc";
        QTest::newRow("Excel Aktar, not stopped") << "aktar" << "";
        QTest::newRow("Excel / Yaz, list reloaded meanwhile") << "yaz" << "reload";
    }
    void longExportShowsProgressAndCancels()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, command);
        QFETCH(QString, stop);
        // db stays valid across data rows, so the 100,000 rows are inserted only on the first one.
        if (!db.isValid()) {
            db = TestDb::create("ruvo_tst_listexport");
            // 100,000 case files x 10 columns: a million cells.
            QVERIFY(TestDb::exec(db, "insert into muvekkil (BURONO, MUVEKIL1, KARSI1, MAHKEME, ESASNO, AVUKAT, DOSYA, "
                                     "DURUSMATARIHI) select concat('2024/', seq), concat('MÜVEKKİL ŞAHIS ', seq), "
                                     "concat('KARŞI TARAF ', seq mod 977), concat('İSTANBUL ', seq mod 40, '. ASLİYE HUKUK'), "
                                     "concat('2023/', seq), 'AV. AYŞE', 'DAVA', date('2025-01-01') + interval (seq mod 700) day "
                                     "from seq_1_to_100000"));
        }
        Context context;
        context.dialogs = &dialogs;
        ListScreen screen(context, longListSpec());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Rows may arrive after show, so the count is polled until it reaches 100,000.
        QTRY_COMPARE(screen.grid()->rowCount(), 100000);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));

        QTemporaryDir out;
        // This queued name answers the save dialog the command brings up.
        dialogs.fileNames << out.filePath("dosyalistesi.xls");
        bool sawDialog = false, busyMeanwhile = false;
        QTimer watch;
        // Zero interval: the handler runs only when the event loop does, so the sawDialog check
        // below requires the export to process events while it works.
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            auto *progress = screen.findChild<QProgressDialog *>("exportProgress");
            // Acts once, on the first tick that finds the progress dialog shown.
            if (!progress || !progress->isVisible() || sawDialog)
                return;
            sawDialog = true;
            // The cursor is checked while the dialog is up, not after.
            busyMeanwhile = screen.cursor().shape() == Qt::WaitCursor;
            // A failed QCOMPARE here returns only from the lambda; QtTest still records the
            // failure for the test.
            QCOMPARE(progress->windowModality(), Qt::WindowModal);
            QPushButton *cancel = progress->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QString("Vazgeç"));
            if (stop == "click")
                QTest::mouseClick(cancel, Qt::LeftButton);
            else if (stop == "esc")
                QTest::keyClick(cancel, Qt::Key_Escape);   // the dialog's only focus
            else if (stop == "reload")
                screen.grid()->setRows({"BURONO"}, {{"2025/1"}});   // as a search finishing meanwhile would
        });
        watch.start();
        if (command == "yaz")
            QTest::mouseClick(screen.excelYazButton(), Qt::LeftButton);
        else
            screen.excelAktarAction()->trigger();
        // The click or trigger returns only after the export has finished or stopped, so the timer
        // is no longer needed.
        watch.stop();

        QVERIFY(sawDialog);
        QVERIFY(busyMeanwhile);
        QCOMPARE(screen.cursor().shape(), Qt::ArrowCursor);   // the window's own cursor again
        QVERIFY(!screen.findChild<QProgressDialog *>("exportProgress"));
        // A reload leaves the grid with the single row set in the handler.
        QCOMPARE(screen.grid()->rowCount(), stop == "reload" ? 1 : 100000);
        if (stop.isEmpty()) {
            QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
            // Not stopped: exactly the one file, with no temporary leftovers.
            QCOMPARE(entries(out.path()), QStringList{"dosyalistesi.xls"});
            return;
        }
        // A reload during the export stops it with its own message, distinct from the user's stop.
        QCOMPARE(dialogs.messages, QStringList{stop == "reload" ? "Liste aktarılırken yenilendi; dosya yazılmadı."
                                                                : "Aktarma durduruldu; dosya yazılmadı."});
        QCOMPARE(entries(out.path()), QStringList{});
        // A stopped export opens nothing.
        QVERIFY(dialogs.openedDocuments.isEmpty());
    }
};

QTEST_MAIN(tst_ListExport)
#include "tst_listexport.moc"
