// The common list screen against real rows of `muvekkil`: pattern and
// locate boxes, the arrow-key move, choosing from a picking list and
// "Kayıt Sil".
#include "cases/muvekkil.h"
#include "data/grid/datagrid.h"
#include "data/lists/listscreen.h"
#include "data/widgets/uppercase.h"

#include "data/formats.h"

#include "fakedialogs.h"
#include "gridtools.h"
#include "listwait.h"
#include "testdb.h"
#include "xlsreadback.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QJsonArray>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

using namespace ruvo;

namespace {

// One fixture row of `muvekkil`. A nullptr field is bound as SQL NULL by text(), not as an empty
// string; row N1 relies on this for its NULL MUVEKIL1, and row 12A for its NULL KARSI1.
struct Row { const char *buroNo; const char *muvekil1; const char *karsi1; };

// Base order (MUVEKIL1, Turkish collation): N1 (NULL), 2024/123, 2023/12,
// 2024/12, B_1, 12A, IST-3, İST-1, ist-2, X9, A12.
const Row kRows[] = {
    {"2024/12", "ALİ VELİ", "KARŞI A"},
    {"2024/123", "AHMET O'BRİEN", "KARŞI B"},
    {"12A", "C:\\ARŞİV\\ALİ", nullptr},
    {"A12", "YÜZDE %50 İNDİRİM", "KARŞI C"},
    {"B_1", "ALTI_ÇİZGİ", "KARŞI D"},
    {"İST-1", "İSMAİL IŞIK", "KARŞI E"},
    {"ist-2", "ismail ışıkçı", "KARŞI F"},
    {"IST-3", "ISMAIL KAYA", "KARŞI G"},
    {"N1", nullptr, "KARŞI H"},
    {"2023/12", "ALİ CAN VELİOĞLU", "KARŞI I"},
    {"X9", "SONU %", "KARŞI J"},
};

// Returns a null QVariant typed as QString for nullptr, so the bound parameter is NULL rather than
// ''. Any other pointer is read as UTF-8, so letters such as İ, ı and ş reach the database
// unchanged.
QVariant text(const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType::fromType<QString>()); }

// Builds the picking list most tests open. EditBuro locates in BURONO, EditMuvekkil filters
// MUVEKIL1 by pattern, and EditKarsi filters KARSI1 by pattern. arrowKeyMovesToTheGrid expects
// EditKarsi, the one box built with the trailing false, not to pass the arrow keys on to the grid.
ListSpec testSpec()
{
    ListSpec s;
    s.name = QStringLiteral("denemelistesi");
    s.caption = QStringLiteral("Deneme Listesi");
    s.kind = ListKind::Picking;
    s.table = muvekkil::table();
    s.baseQuery = QString::fromLatin1(muvekkil::sql::baseList);
    // patternBox expects the statement this yields to read "select * from muvekkil where  MUVEKIL1
    // like :PATTERN", with the typed text bound to :PATTERN.
    s.searchStatement = &muvekkil::sql::search;
    s.boxes = {{"EditBuro", "BURO NO", "BURONO", BoxKind::Locate},
               {"EditMuvekkil", "MUVEKKIL 1", "MUVEKIL1", BoxKind::Pattern},
               {"EditKarsi", "KARŞI TARAF", "KARSI1", BoxKind::Pattern, false}};
    s.columns = {{"BURONO", "Büro No"}, {"MUVEKIL1", "Müvekil 1"}, {"KARSI1", "Karşı 1"}};
    // The grid's own order differs from the query's, so that locating in
    // the query's order can be told apart.
    s.sortField = QStringLiteral("BURONO");
    // Makes deleteAction() exist; listingHasNoChoosing turns it off and expects a null action.
    s.canDelete = true;
    return s;
}

// Collects BURONO of every row the grid shows. A set is used because the grid shows rows in its
// own BURONO order while the expected lists are written in no particular order.
QSet<QString> shown(const DataGrid *g)
{
    QSet<QString> out;
    for (int r : g->rowsInViewOrder())
        out << g->value(r, "BURONO").toString();
    return out;
}

// SkipEmptyParts turns "" into the empty set, so a data row that expects nothing compares equal to
// an empty grid.
QSet<QString> setOf(const QString &commaSeparated)
{
    QSet<QString> out;
    for (const QString &s : commaSeparated.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << s;
    return out;
}

// BURONO of the list's current row as text. With no current row, an invalid value converts to "",
// which the "=" cases of the locate tests compare against.
QString current(const ListScreen &l) { return l.currentValue("BURONO").toString(); }

// A list of promissory notes: the amount declared with the amount format,
// the note number a DOUBLE without one.
ListSpec amountSpec()
{
    // A second list over `senettakip`, used only by amounts(). Both columns hold the same DOUBLE,
    // so the test can compare the formatted and unformatted display of one value, and the two
    // export paths.
    ListSpec s;
    s.name = QStringLiteral("tutarlistesi");
    s.caption = QStringLiteral("Tutar Listesi");
    // SENEDINMIKTARI carries formats::amount(), while KODU has no format. amounts_data expects
    // 12345.67 to show as "12.345,67" in the first and as "12345,67" in the second.
    s.table = TableDesc("senettakip", {{"KODU", ColumnKind::Double},
                                       {"SENEDINMIKTARI", ColumnKind::Double, 0, "Senet Tutarı", false, formats::amount()}});
    s.baseQuery = QStringLiteral("select * from senettakip order by KODU");
    s.boxes = {{"EditTutar", "TUTAR", "SENEDINMIKTARI", BoxKind::Locate}};
    s.columns = {{"KODU", "Senet No"}, {"SENEDINMIKTARI", "Senet Tutarı"}};
    // "Excel / Yaz" and "Excel Aktar" each write one file. amounts() queues two file names in
    // dialogs.fileNames, first for this export and then for the next, and reads both files back.
    s.excelYaz = {ExportKind::ExcelApp, QStringLiteral("senetler")};
    s.excelAktar = {ExportKind::XlsFile, QStringLiteral("senetler")};
    return s;
}

// The same five values as the rows of amounts_data. Each goes into both columns, and cellsOf reads
// exactly std::size(kAmounts) data rows back from each written sheet.
const double kAmounts[] = {12345.67, 1234567, 250000.5, 0.1, -3};

} // namespace

// The test database is created once per run; init() refills `muvekkil` with kRows before each test
// function, so every test starts from the same eleven rows.
class tst_ListScreen : public QObject {
    Q_OBJECT
    QSqlDatabase db;
    // Passed as context.appDir and removed with the fixture.
    QTemporaryDir appDir;
    // Records every message and question the list raises and hands out the queued answers and file
    // names; init() clears it so counts are per test.
    FakeDialogs dialogs;
    Context context;

    // QVERIFY returns from its enclosing function on failure, which needs a void function. The
    // immediately called lambda provides one, so a failed wait is recorded while openList still
    // returns the list, already shown and with its first rows in.
    std::unique_ptr<ListScreen> openList(ListSpec spec = testSpec())
    {
        auto l = std::make_unique<ListScreen>(context, std::move(spec));
        l->show();
        [&] { QVERIFY(rowsSettled(l.get())); }();
        return l;
    }
    // Counts rows straight on the database, bypassing the list. It returns -1 when the query
    // fails, so any comparison against a real count then fails.
    int tableRows()
    {
        QSqlQuery q(db);
        return q.exec("select count(*) from muvekkil") && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_TESTDB();
        // The database created here is dropped again in cleanupTestCase.
        db = TestDb::create("ruvo_tst_listscreen");
        context.dialogs = &dialogs;
        context.appDir = appDir.path();
    }

    void init()
    {
        // Without a test database there is nothing to reset; each test's own REQUIRE_TESTDB then
        // decides what happens.
        if (!TestDb::available())
            return;
        dialogs.clear();
        // Clears every row, including the duplicates kayitSil adds and the T1–T8 rows
        // turkishSpelling adds, so later tests see only kRows.
        QVERIFY(TestDb::exec(db, "delete from muvekkil"));
        QSqlQuery q(db);
        // One prepared insert reused for each row. addBindValue is positional, so its order must
        // match the column list BURONO, MUVEKIL1, KARSI1.
        QVERIFY_SQL(q, prepare("insert into muvekkil (BURONO, MUVEKIL1, KARSI1) values (?, ?, ?)"));
        for (const Row &r : kRows) {
            q.addBindValue(text(r.buroNo));
            q.addBindValue(text(r.muvekil1));
            q.addBindValue(text(r.karsi1));
            QVERIFY_SQL(q, exec());
        }
    }

    void showingRunsTheBaseQuery()
    {
        REQUIRE_TESTDB();
        auto l = openList();
        // The compared text is exact, including the two spaces after "from".
        QCOMPARE(l->query().statement(), QString("select * from  muvekkil order by MUVEKIL1 asc"));
        QCOMPARE(l->grid()->rowCount(), int(std::size(kRows)));
        // Rows kept in the query's order, shown in the grid's.
        QCOMPARE(l->grid()->value(0, "BURONO").toString(), QString("N1"));
        QCOMPARE(l->grid()->value(1, "BURONO").toString(), QString("2024/123"));
        QCOMPARE(l->grid()->sortField(), QString("BURONO"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Each row gives the text typed into EditMuvekkil and the BURONO values expected to remain. N1
    // never appears, because LIKE on a NULL MUVEKIL1 matches no pattern, not even "%".
    void patternBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");   // BURONO values, comma separated
        const QString allButNull = "2024/12,2024/123,12A,A12,B_1,İST-1,ist-2,IST-3,2023/12,X9";
        QTest::newRow("empty box: rows whose column is NULL disappear") << "" << allButNull;
        // "veli" matches "ALİ VELİ" and "ALİ CAN VELİOĞLU" regardless of case. Two words must
        // occur in the order typed, as "%a%b%" in patternIsBoundNotSpliced shows, so "veli ali"
        // finds nothing.
        QTest::newRow("one word anywhere") << "veli" << "2024/12,2023/12";
        QTest::newRow("two words in that order") << "ali veli" << "2024/12,2023/12";
        QTest::newRow("two words in the other order") << "veli ali" << "";
        // The quote is matched as data, only in "AHMET O'BRİEN", and raises no message.
        QTest::newRow("single quote") << "'" << "2024/123";
        QTest::newRow("quote inside a word") << "o'bri" << "2024/123";
        // The backslash matches the one literal backslash in "C:\ARŞİV\ALİ".
        QTest::newRow("backslash is itself, not an escape") << "\\" << "12A";
        QTest::newRow("backslash before letters") << "\\ar" << "12A";
        // % and _ act as LIKE wildcards here, so alone they match every non-NULL name. "TI_Ç"
        // matches only "ALTI_ÇİZGİ".
        QTest::newRow("percent is a wildcard") << "%" << allButNull;
        QTest::newRow("percent then digits") << "%50" << "A12";
        QTest::newRow("underscore is a wildcard") << "_" << allButNull;
        QTest::newRow("underscore in a word") << "TI_Ç" << "B_1";
        // Typed without Turkish letters: the Turkish spelling too.
        QTest::newRow("i finds i, İ, I and ı") << "isma" << "İST-1,ist-2,IST-3";
        QTest::newRow("I finds them too") << "ISMA" << "İST-1,ist-2,IST-3";
        QTest::newRow("s finds ş, c finds ç") << "isikc" << "ist-2";
        QTest::newRow("g finds ğ, u finds ü") << "veliogl" << "2023/12";
        QTest::newRow("in a word with a wildcard") << "alti_cizgi" << "B_1";
        // Typed with a Turkish letter: the exact meaning, letter case ignored.
        QTest::newRow("İ finds i and İ, not I") << "İsma" << "İST-1,ist-2";
        QTest::newRow("ı finds I and ı, not İ") << "ıSMA" << "IST-3";
        QTest::newRow("ı and ş in either case") << "ışık" << "İST-1,ist-2";
        QTest::newRow("ğ is not g") << "veliog" << "2023/12";
        QTest::newRow("a Turkish letter anywhere keeps all exact") << "ısmaıl ş" << "";
        // The text is bound as a pattern and matches no name, so an SQL-looking input simply finds
        // nothing.
        QTest::newRow("sql text typed") << "x' or '1'='1" << "";
        QTest::newRow("nothing") << "qqq" << "";
    }
    // Each row types into EditMuvekkil and compares the query statement, the shown rows and the
    // grid's sort field.
    void patternBox()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, typed);
        QFETCH(QString, found);
        auto l = openList();
        SearchBox *box = l->box("EditMuvekkil");
        // Setting "x" first means the empty data row also gives the box a new text, so its
        // statement runs.
        box->setText("x");   // an empty text must also run its statement
        box->setText(typed);
        QVERIFY(rowsSettled(l.get()));
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        // The pattern never appears in the statement text; only :PATTERN does.
        QCOMPARE(l->query().statement(), QString("select * from muvekkil where  MUVEKIL1 like :PATTERN"));
        QCOMPARE(shown(l->grid()), setOf(found));
        QCOMPARE(l->grid()->sortField(), QString("BURONO"));   // the grid's own sort stays
    }

    // Checks that the typed pattern is bound as a parameter and never written into the statement.
    void patternIsBoundNotSpliced()
    {
        REQUIRE_TESTDB();
        auto l = openList();
        // keyClicks types key by key. "a b" ends bound as "%a%b%": the words are joined and
        // wrapped by %.
        QTest::keyClicks(l->box("EditMuvekkil"), "a b");
        QCOMPARE(l->query().boundPattern().toString(), QString("%a%b%"));
        QVERIFY(!l->query().statement().contains("%a"));
        // Another box replaces the statement; boxes do not combine.
        l->box("EditKarsi")->setText("H");
        QVERIFY(rowsSettled(l.get()));
        QCOMPARE(l->query().statement(), QString("select * from muvekkil where  KARSI1 like :PATTERN"));
        QCOMPARE(shown(l->grid()), setOf("N1"));
    }

    // A statement the server rejects must not empty the list.
    void refusedStatementKeepsTheRows()
    {
        REQUIRE_TESTDB();
        ListSpec spec = testSpec();
        // This lambda ignores the typed text and always returns a statement naming a missing
        // column. The test expects exactly one message naming that column and all eleven rows
        // still shown.
        spec.searchStatement = [](const QString &) -> Result<QString> {
            return QString("select * from muvekkil where  NOSUCHCOLUMN like :PATTERN");
        };
        auto l = openList(spec);
        l->box("EditMuvekkil")->setText("a");
        QVERIFY(rowsSettled(l.get()));
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().contains("NOSUCHCOLUMN"), qPrintable(dialogs.messages.first()));
        QCOMPARE(l->grid()->rowCount(), int(std::size(kRows)));
    }

    // Locate rows type successive texts into EditBuro. "=" means the current row must be the one
    // before typing. Ties between several matches go to the first in the query's MUVEKIL1 order,
    // not the grid's BURONO order.
    void locateBox_data()
    {
        QTest::addColumn<QString>("pattern");   // typed into the pattern box first ("" for none)
        QTest::addColumn<QStringList>("typed"); // successive texts of the locate box
        QTest::addColumn<QString>("expected");  // current BURONO afterwards ("=" for unchanged)
        QTest::newRow("first row in the query's order") << "" << QStringList{"2"} << "2024/123";
        // "2" lands on 2024/123, whose "AHMET" sorts first. Each longer text re-locates, and
        // "2023" leaves only 2023/12.
        QTest::newRow("longer text narrows") << "" << QStringList{"2", "20", "202", "2023"} << "2023/12";
        // Both 2024/12 and 2024/123 start with "2024/12". 2024/123 wins because "AHMET O'BRİEN"
        // comes before "ALİ VELİ" in query order, although the grid shows 2024/12 first.
        QTest::newRow("both start with it: query order decides") << "" << QStringList{"2024/12"} << "2024/123";
        // "2024/12x" matches nothing, so the row found by "2024/12" stays current.
        QTest::newRow("no match stays") << "" << QStringList{"2024/12", "2024/12x"} << "2024/123";
        QTest::newRow("no match at all stays") << "" << QStringList{"zzz"} << "=";
        // Typed without Turkish letters: any letter case, the Turkish
        // spelling too; the query's order decides (IST-3, İST-1, ist-2).
        QTest::newRow("without Turkish letters: ist") << "" << QStringList{"ist"} << "IST-3";
        QTest::newRow("without Turkish letters: IST") << "" << QStringList{"IST"} << "IST-3";
        QTest::newRow("without Turkish letters: is-") << "" << QStringList{"is", "ist", "ist-", "ist-2"} << "ist-2";
        // With a Turkish letter: as typed, letter case counting.
        QTest::newRow("letter case counts: İ") << "" << QStringList{"İ"} << "İST-1";
        // "İst" holds a Turkish letter, so case counts. "İST-1" does not start with "İst" and
        // nothing else does, so the row stays.
        QTest::newRow("letter case counts: İst") << "" << QStringList{"İst"} << "=";
        QTest::newRow("underscore is no wildcard") << "" << QStringList{"B_"} << "B_1";
        QTest::newRow("emptied box stays") << "" << QStringList{"X", ""} << "X9";
        // With the pattern "ali" in force, 2024/123 ("AHMET O'BRİEN") is gone, so "2024/12" now
        // lands on 2024/12 itself.
        QTest::newRow("only among the rows the pattern left") << "ali" << QStringList{"2024/12"} << "2024/12";
    }
    void locateBox()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, pattern);
        QFETCH(QStringList, typed);
        QFETCH(QString, expected);
        auto l = openList();
        if (!pattern.isEmpty())
            l->box("EditMuvekkil")->setText(pattern);
        QVERIFY(rowsSettled(l.get()));
        // Captured after the rows settle, so "=" rows compare against the row current before any
        // locate text.
        const QString before = current(*l);
        const int rows = l->grid()->rowCount();
        for (const QString &t : typed)
            l->box("EditBuro")->setText(t);
        QCOMPARE(current(*l), expected == "=" ? before : expected);
        // Locating only moves the current row, so the row count must stay the same.
        QCOMPARE(l->grid()->rowCount(), rows);   // a locate box never changes the rows
    }

    // Typed into a locate box while the rows still come (a picking list
    // just opened): the row is found once they are there.
    void locateWhileLoading()
    {
        REQUIRE_TESTDB();
        ListSpec spec = testSpec();
        // The join with a half-second sleep keeps the base query running long enough to type while
        // it loads.
        spec.baseQuery = QStringLiteral("select m.* from muvekkil m, (select sleep(0.5) as s) w order by MUVEKIL1 asc");
        // Built directly instead of through openList, which would wait for the rows before
        // returning.
        ListScreen l(context, spec);
        l.show();
        // The load must still run here, or the test would check an ordinary locate.
        QVERIFY(l.isLoading());
        // "X" arrives before any rows exist. Once they do, X9 is the only BURONO starting with x
        // in any case.
        l.box("EditBuro")->setText("X");
        QVERIFY(rowsSettled(&l));
        QCOMPARE(current(l), QString("X9"));
    }

    // Each row names a box, a key and whether focus must end in the grid's view.
    void arrowKeyMovesToTheGrid_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("toGrid");
        QTest::newRow("Down in a pattern box") << "EditMuvekkil" << int(Qt::Key_Down) << true;
        QTest::newRow("Up in a locate box") << "EditBuro" << int(Qt::Key_Up) << true;
        QTest::newRow("box without the move") << "EditKarsi" << int(Qt::Key_Down) << false;
        QTest::newRow("Left stays") << "EditMuvekkil" << int(Qt::Key_Left) << false;
    }
    void arrowKeyMovesToTheGrid()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(bool, toGrid);
        auto l = openList();
        // The window must be active for focus to move; QTRY_VERIFY then polls, since focus arrives
        // through events.
        QApplication::setActiveWindow(l.get());
        QVERIFY(QTest::qWaitForWindowActive(l.get()));
        SearchBox *b = l->box(box);
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        const QString row = current(*l);
        QTest::keyClick(b, Qt::Key(key));
        QCOMPARE(l->grid()->view()->hasFocus(), toGrid);
        // Moving focus must leave the current row alone.
        QCOMPARE(current(*l), row);   // the row does not change
    }

    // Enter and a double click accept; Esc in the grid or in a search box rejects.
    void choosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter in the grid") << "enter" << int(QDialog::Accepted);
        QTest::newRow("double click on a row") << "dclick" << int(QDialog::Accepted);
        QTest::newRow("Esc in the grid") << "esc" << int(QDialog::Rejected);
        QTest::newRow("Esc in a search box") << "escbox" << int(QDialog::Rejected);
    }
    // Each way of closing must emit finished once, hide the list and still leave the chosen row
    // readable.
    void choosing()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, how);
        QFETCH(int, result);
        ListScreen l(context, testSpec());
        QSignalSpy finished(&l, &QDialog::finished);
        // open() makes the dialog window-modal without blocking. The check accepts either form of
        // modality.
        l.open();   // window-modal, as the card opens it
        QVERIFY(l.isModal() || l.windowModality() != Qt::NonModal);
        QVERIFY(rowsSettled(&l));
        QTreeView *view = l.grid()->view();
        // Move to 2023/12 the way a user does: a locate.
        l.box("EditBuro")->setText("2023");
        QCOMPARE(current(l), QString("2023/12"));
        if (how == "enter") {
            QTest::keyClick(view, Qt::Key_Return);
        } else if (how == "dclick") {
            // The single click lands on the current row's centre, so the double click that follows
            // opens that same row.
            const QModelIndex idx = view->currentIndex();
            const QPoint at = view->visualRect(idx).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        } else if (how == "esc") {
            QTest::keyClick(view, Qt::Key_Escape);
        } else {
            QTest::keyClick(l.box("EditMuvekkil"), Qt::Key_Escape);
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(l.result(), result);
        QVERIFY(!l.isVisible());
        // The caller reads the row afterwards, also after Esc.
        QCOMPARE(current(l), QString("2023/12"));
        // currentRecord() still gives the row's fields after the dialog has closed, also after a
        // rejecting Esc.
        QCOMPARE(l.currentRecord().text("MUVEKIL1"), QString("ALİ CAN VELİOĞLU"));
        QCOMPARE(l.currentRecord().text("KARSI1"), QString("KARŞI I"));
    }

    // exec() blocks in its own event loop, so the typing is queued with singleShot(0) to run
    // inside it. A QVERIFY failing there returns only from the lambda.
    void choosingThroughExec()
    {
        REQUIRE_TESTDB();
        ListScreen l(context, testSpec());
        QTimer::singleShot(0, &l, [&l] {
            // "ışık" leaves İST-1 and ist-2, as in patternBox_data. The locate then makes ist-2
            // current before keypad Enter accepts.
            l.box("EditMuvekkil")->setText("ışık");
            QVERIFY(rowsSettled(&l));
            l.box("EditBuro")->setText("ist-2");
            QTest::keyClick(l.grid()->view(), Qt::Key_Enter);
        });
        QCOMPARE(l.exec(), int(QDialog::Accepted));
        QCOMPARE(current(l), QString("ist-2"));
    }

    void emptyResultHasNoCurrentRow()
    {
        REQUIRE_TESTDB();
        auto l = openList();
        // "qqq" matches no name, so the grid is empty and has no current row.
        l->box("EditMuvekkil")->setText("qqq");
        QVERIFY(rowsSettled(l.get()));
        QVERIFY(!l->hasCurrentRow());
        // With no row to choose, Return must not accept, so the list stays open.
        QTest::keyClick(l->grid()->view(), Qt::Key_Return);
        QVERIFY(l->isVisible());   // nothing to choose
        QVERIFY(l->currentRecord().isNull("BURONO"));
    }

    // duplicates adds that many exact copies of the row before the list opens. The delete must
    // then remove only one of the identical rows.
    void kayitSil_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("duplicates");  // extra identical copies of the row
        QTest::newRow("No keeps the row") << false << "2023/12" << 0;
        QTest::newRow("Yes deletes the row") << true << "2023/12" << 0;
        QTest::newRow("Yes on a row with NULLs") << true << "12A" << 0;
        QTest::newRow("Yes deletes one of identical rows") << true << "B_1" << 1;
    }
    void kayitSil()
    {
        REQUIRE_TESTDB();
        QFETCH(bool, yes);
        QFETCH(QString, row);
        QFETCH(int, duplicates);
        for (int i = 0; i < duplicates; ++i)
            QVERIFY(TestDb::exec(db, "insert into muvekkil select * from muvekkil where BURONO='" + row + "' limit 1"));
        // Counted after the copies are added. For B_1 with one duplicate, before is 12; Yes leaves
        // 11 rows in the table and one B_1.
        const int before = tableRows();
        auto l = openList();
        QVERIFY(l->deleteAction());
        QCOMPARE(l->deleteAction()->text(), QString("Kayıt Sil"));
        l->box("EditBuro")->setText(row);
        QCOMPARE(current(*l), row);
        // Queued before the trigger; FakeDialogs gives it as the answer to the confirmation
        // question.
        dialogs.answers << yes;
        l->deleteAction()->trigger();
        QVERIFY(rowsSettled(l.get()));
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(dialogs.questions.first().title, QString("Dikkat"));
        // The expected text has two spaces before "?" and a space after it, compared as a prefix.
        QVERIFY(dialogs.questions.first().text.startsWith("Kaydı Silmek İstiyormusunuz  ? "));
        QCOMPARE(dialogs.questions.first().defaultAnswer, Answer::No);
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        QCOMPARE(tableRows(), yes ? before - 1 : before);
        // The full list shows every table row, so the grid count follows the table count.
        QCOMPARE(l->grid()->rowCount(), yes ? before - 1 : before);
        QSqlQuery q(db);
        QVERIFY_SQL(q, exec("select count(*) from muvekkil where BURONO='" + row + "'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), yes ? duplicates : duplicates + 1);
        // After a delete the list still has a current row, so a second delete is possible at once.
        QVERIFY(l->hasCurrentRow());
    }

    // A pattern box empties the other pattern boxes; the count shows the
    // rows shown beside those of the full list.
    void searchesSayWhatTheyShow()
    {
        REQUIRE_TESTDB();
        auto l = openList();
        auto *count = l->findChild<QLabel *>("kayitSayisi");
        QVERIFY(count);
        // The count label shows only the total for the full list and "shown / total" once a search
        // narrows it.
        QCOMPARE(count->text(), QString("Kayıt sayısı: 11"));
        QTest::keyClicks(l->box("EditMuvekkil"), "ali");
        QVERIFY(rowsSettled(l.get()));
        const int found = l->grid()->rowCount();
        QVERIFY(found > 0 && found < 11);
        QCOMPARE(count->text(), QString("Kayıt sayısı: %1 / 11").arg(found));
        // "B" in EditKarsi clears EditMuvekkil. Only "KARŞI B" contains a b, which leaves
        // 2024/123.
        QTest::keyClicks(l->box("EditKarsi"), "B");
        QVERIFY(rowsSettled(l.get()));
        QCOMPARE(l->box("EditMuvekkil")->text(), QString()); // no longer in force
        QCOMPARE(l->box("EditKarsi")->text(), QString("B"));
        QCOMPARE(shown(l->grid()), setOf("2024/123"));
        QCOMPARE(count->text(), QString("Kayıt sayısı: 1 / 11"));
        // The grid's own value filter counts as well.
        l->box("EditKarsi")->clear();
        QVERIFY(rowsSettled(l.get()));
        // The filter keeps "KARŞI A" and "KARŞI C", that is 2024/12 and A12. No wait follows, so
        // the label must update as soon as the filter is set.
        l->grid()->setColumnFilter("KARSI1", {QString("KARŞI A"), QString("KARŞI C")});
        QCOMPARE(count->text(), QString("Kayıt sayısı: 2 / 11"));
    }

    // Typed letters turn upper case in a locate box on an upper-case column.
    void locateBoxInUpperCase()
    {
        REQUIRE_TESTDB();
        ListSpec spec = testSpec();
        // A fourth box locating in MUVEKIL1, using the column description from muvekkil::table().
        spec.boxes << SearchBoxSpec{"EditAd", "MUVEKKIL 1", "MUVEKIL1", BoxKind::Locate};
        auto l = openList(spec);
        QTest::keyClicks(l->box("EditAd"), "ism");
        // The typed "ism" is shown upper-cased in Turkish as "İSM". The match still follows what
        // was typed, which had no Turkish letter, so "ISMAIL KAYA" (IST-3) is found first.
        QCOMPARE(l->box("EditAd")->text(), QString("İSM"));
        // Typed without a Turkish letter: ISMAIL KAYA comes first.
        QCOMPARE(current(*l), QString("IST-3"));
        // Not on a column kept as typed.
        QTest::keyClicks(l->box("EditBuro"), "ist-2");
        // The BURONO box keeps the letters as typed, and "ist-2" locates ist-2 itself.
        QCOMPARE(l->box("EditBuro")->text(), QString("ist-2"));
        QCOMPARE(current(*l), QString("ist-2"));
    }

    // A text typed without Turkish letters finds the Turkish spelling in
    // every kind of box, also where the box turns it upper case ("yilmaz"
    // shown as "YİLMAZ"); a text with a Turkish letter keeps its exact
    // meaning. Typed key by key, pasted with Ctrl+V.
    void turkishSpelling_data()
    {
        // locate picks a locate box over a pattern box, upper an upper-casing box, and pasted
        // Ctrl+V over single key events. found is a BURONO set for pattern boxes and the current
        // BURONO for locate boxes, with "=" meaning unchanged.
        QTest::addColumn<bool>("locate");
        QTest::addColumn<bool>("upper");      // the box turns letters upper case
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");   // pattern: the rows; locate: the current row
        // Query order of these rows: T8 ILGAZ, T7 İLGAZ, T2 Yılmaz Demir,
        // T1 YILMAZ KAYA, T3 yilmaz can, T4 AYŞE ÖZTÜRK, T5 ŞULE AK, T6 SULE BEY.
        QTest::newRow("yilmaz") << false << false << false << "yilmaz" << "T1,T2,T3";
        QTest::newRow("YILMAZ") << false << false << false << "YILMAZ" << "T1,T2,T3";
        QTest::newRow("ozturk") << false << false << false << "ozturk" << "T4";
        QTest::newRow("sule") << false << false << false << "sule" << "T5,T6";
        QTest::newRow("Yılmaz: exact") << false << false << false << "Yılmaz" << "T1,T2";
        QTest::newRow("şule: exact") << false << false << false << "şule" << "T5";
        QTest::newRow("ılgaz: exact") << false << false << false << "ılgaz" << "T8";
        QTest::newRow("upper box: yilmaz") << false << true << false << "yilmaz" << "T1,T2,T3";
        // The box shows "İLGAZ", yet what was typed had no Turkish letter, so both "İLGAZ" (T7)
        // and "ILGAZ" (T8) match.
        QTest::newRow("upper box: ilgaz") << false << true << false << "ilgaz" << "T7,T8";
        QTest::newRow("upper box: ılgaz") << false << true << false << "ılgaz" << "T8";
        QTest::newRow("upper box: şule") << false << true << false << "şule" << "T5";
        QTest::newRow("upper box, pasted: yilmaz") << false << true << true << "yilmaz" << "T1,T2,T3";
        QTest::newRow("upper box, pasted: ılgaz") << false << true << true << "ılgaz" << "T8";
        // The first match in query order is T2, "Yılmaz Demir". Adding " k" narrows the match to
        // T1, "YILMAZ KAYA".
        QTest::newRow("locate: yilmaz") << true << true << false << "yilmaz" << "T2";
        QTest::newRow("locate: yilmaz k") << true << true << false << "yilmaz k" << "T1";
        QTest::newRow("locate: sule") << true << true << false << "sule" << "T6";
        QTest::newRow("locate: sule a") << true << true << false << "sule a" << "T5";
        QTest::newRow("locate: ilgaz") << true << true << false << "ilgaz" << "T8";
        QTest::newRow("locate: İlgaz, exact") << true << true << false << "İlgaz" << "T7";
        QTest::newRow("locate: ılgaz, exact") << true << true << false << "ılgaz" << "T8";
        QTest::newRow("locate: sule, any case") << true << false << false << "sule b" << "T6";
        // This box does not upper-case letters and case counts with a Turkish letter. "ŞULE" finds
        // "ŞULE AK", while "şule" finds no row and the current row stays.
        QTest::newRow("locate: Şule, exact") << true << false << false << "ŞULE" << "T5";
        QTest::newRow("locate: şule, exact case") << true << false << false << "şule" << "=";
        QTest::newRow("locate, pasted: ozturk") << true << true << true << "ayse ozturk" << "T4";
    }
    // Inserts T1–T8 next to kRows, opens a list with an extra EditAd box on MUVEKIL1, types or
    // pastes the text, and checks the box text and the result.
    void turkishSpelling()
    {
        REQUIRE_TESTDB();
        QFETCH(bool, locate);
        QFETCH(bool, upper);
        QFETCH(bool, pasted);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QSqlQuery q(db);
        QVERIFY_SQL(q, prepare("insert into muvekkil (BURONO, MUVEKIL1) values (?, ?)"));
        const char *const names[][2] = {{"T1", "YILMAZ KAYA"}, {"T2", "Yılmaz Demir"}, {"T3", "yilmaz can"},
                                        {"T4", "AYŞE ÖZTÜRK"}, {"T5", "ŞULE AK"},      {"T6", "SULE BEY"},
                                        {"T7", "İLGAZ"},       {"T8", "ILGAZ"}};
        for (const auto &n : names) {
            q.addBindValue(QString::fromUtf8(n[0]));
            q.addBindValue(QString::fromUtf8(n[1]));
            QVERIFY_SQL(q, exec());
        }
        ListSpec spec = testSpec();
        SearchBoxSpec b{"EditAd", "MUVEKKIL 1", "MUVEKIL1", locate ? BoxKind::Locate : BoxKind::Pattern};
        b.upperCase = upper;
        spec.boxes << b;
        // An upper-case locate box is one on an upper-case column.
        if (locate && !upper)
            spec.table = TableDesc(spec.table.name(), {{"BURONO", ColumnKind::Text, 20},
                                                       {"MUVEKIL1", ColumnKind::Text, 100},
                                                       {"KARSI1", ColumnKind::Text, 100}});
        auto l = openList(spec);
        const QString before = current(*l);
        SearchBox *box = l->box("EditAd");
        box->setFocus();
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            // Each character goes in as a key press with key code 0 and the character as text, so
            // ı and ş arrive regardless of the keyboard layout.
            for (const QChar c : typed) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box, &press);
            }
        }
        // An upper-casing box must show the Turkish upper case of what was typed.
        QCOMPARE(box->text(), upper ? turkishUpper(typed) : typed);
        QVERIFY(rowsSettled(l.get()));
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        if (locate) {
            QCOMPARE(current(*l), found == "=" ? before : found);
        } else {
            QCOMPARE(shown(l->grid()), setOf(found));
        }
    }

    // The row was changed or deleted by someone else since it was listed:
    // nothing is deleted, the user is told, and the list is read again.
    void kayitSilOfAChangedRow_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("shownAfter");   // MUVEKIL1 of 2023/12 after the re-read; "-": gone
        QTest::newRow("changed") << "update muvekkil set MUVEKIL1='ALİ CAN' where BURONO='2023/12'" << "ALİ CAN";
        QTest::newRow("deleted") << "delete from muvekkil where BURONO='2023/12'" << "-";
    }
    void kayitSilOfAChangedRow()
    {
        REQUIRE_TESTDB();
        QFETCH(QString, elsewhere);
        QFETCH(QString, shownAfter);
        auto l = openList();
        l->box("EditBuro")->setText("2023/12");
        QCOMPARE(current(*l), QString("2023/12"));
        QVERIFY(TestDb::exec(db, elsewhere));
        // Counted after the outside change, so it is the count the failed delete must leave
        // untouched.
        const int rowsThen = tableRows();
        dialogs.answers << true;
        l->deleteAction()->trigger();
        QVERIFY(rowsSettled(l.get()));
        QCOMPARE(dialogs.messages.size(), 1);
        // Exactly one message, containing "silinemedi", and no row removed by the list.
        QVERIFY2(dialogs.messages[0].contains("silinemedi"), qPrintable(dialogs.messages[0]));
        QCOMPARE(tableRows(), rowsThen);
        QCOMPARE(l->grid()->rowCount(), rowsThen);
        // The re-read shows the row's new name, or no row at all; a negative rowOf result stands
        // for absence here.
        const int row = rowOf(l->grid(), "BURONO", QString("2023/12"));
        QCOMPARE(row < 0 ? QString("-") : l->grid()->value(row, "MUVEKIL1").toString(), shownAfter);
    }

    // A listing with deleting turned off has no delete action. Return does not accept, and Esc
    // closes it as Rejected.
    void listingHasNoChoosing()
    {
        REQUIRE_TESTDB();
        ListSpec spec = testSpec();
        spec.kind = ListKind::Listing;
        spec.canDelete = false;
        auto l = openList(spec);
        QVERIFY(!l->deleteAction());
        QTest::keyClick(l->grid()->view(), Qt::Key_Return);
        QVERIFY(l->isVisible());
        QTest::keyClick(l->grid()->view(), Qt::Key_Escape);
        QVERIFY(!l->isVisible());
        QCOMPARE(l->result(), int(QDialog::Rejected));
    }

    // DOUBLE columns keep every digit: the grid, a locate box and "Excel /
    // Yaz" show the column's own format (the note number, without one, its
    // exact value); "Excel Aktar" writes the number itself.
    void amounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("number");   // KODU holds the same value, no format
        QTest::newRow("decimals") << 12345.67 << "12.345,67" << "12345,67";
        QTest::newRow("millions") << 1234567.0 << "1.234.567,00" << "1234567";
        QTest::newRow("one decimal") << 250000.5 << "250.000,50" << "250000,5";
        QTest::newRow("below one") << 0.1 << "0,10" << "0,1";
        QTest::newRow("negative") << -3.0 << "-3,00" << "-3";
    }
    void amounts()
    {
        REQUIRE_TESTDB();
        // Also needs the reader that XlsReadBack uses on the written files.
        REQUIRE_XLRD();
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(QString, number);
        QVERIFY(TestDb::exec(db, "delete from senettakip"));
        for (double a : kAmounts)
            QVERIFY(TestDb::insert(db, "senettakip", {{"KODU", a}, {"SENEDINMIKTARI", a}}));
        auto l = openList(amountSpec());
        DataGrid *g = l->grid();
        const int row = rowOf(g, "SENEDINMIKTARI", amount);
        QVERIFY(row >= 0);
        QCOMPARE(g->displayText(row, "SENEDINMIKTARI"), shown);
        QCOMPARE(g->displayText(row, "KODU"), number);
        QVERIFY(g->setCurrentRow(row));
        // Column 1 of the view is "Senet Tutarı", and it must show the same text as displayText.
        QCOMPARE(g->view()->currentIndex().siblingAtColumn(1).data().toString(), shown);

        // Starts on a row other than the target (0.1 when the target is -3, otherwise -3), so
        // typing the formatted text must really move the current row.
        QVERIFY(g->setCurrentRow(rowOf(g, "SENEDINMIKTARI", amount == -3.0 ? 0.1 : -3.0)));
        QTest::keyClicks(l->box("EditTutar"), shown);
        // Typing the formatted text, such as "12.345,67", must locate the row whose stored value
        // equals the amount exactly.
        QCOMPARE(g->currentValue("SENEDINMIKTARI").toDouble(), amount);

        // "Excel / Yaz": the text as shown; "Excel Aktar": the value.
        QTemporaryDir out;
        // Taken in order: the first export writes yaz.xls and the second writes aktar.xls.
        dialogs.fileNames << out.filePath("yaz.xls") << out.filePath("aktar.xls");
        l->excelYazButton()->click();
        l->excelAktarAction()->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        // Reads the second cell of sheet rows 1 through 5, one for each of the five values, from a
        // read-back book.
        const auto cellsOf = [](const QJsonObject &book) {
            QList<QJsonObject> cells;
            const QJsonObject rows = XlsReadBack::sheet(book, 0)["rows"].toObject();
            for (int r = 1; r <= int(std::size(kAmounts)); ++r)
                cells << rows[QString::number(r)].toArray().at(1).toObject();
            return cells;
        };
        READ_BACK(yaz, out.filePath("yaz.xls"));
        QStringList texts;
        for (const QJsonObject &c : cellsOf(yaz))
            texts << c["v"].toString();
        // "Excel / Yaz" writes the text as shown, so one cell must equal the formatted string.
        QVERIFY2(texts.contains(shown), qPrintable(texts.join(" | ")));
        READ_BACK(aktar, out.filePath("aktar.xls"));
        bool found = false;
        // "Excel Aktar" writes numbers: every cell must be a number cell, and one must hold the
        // amount exactly.
        for (const QJsonObject &c : cellsOf(aktar)) {
            QCOMPARE(c["t"].toInt(), int(XlsReadBack::Number));
            found = found || c["v"].toDouble() == amount;
        }
        QVERIFY(found);
    }

    // A search that runs while the user types on is stopped on the server
    // and its rows are never shown: the grid ends with the newest text's.
    void typingSupersedesTheSearchThatRuns()
    {
        REQUIRE_TESTDB();
        ListSpec spec = testSpec();
        // The search for "al" takes half a minute unless it is stopped.
        spec.searchStatement = [](const QString &) -> Result<QString> {
            return QString("select m.* from muvekkil m, (select sleep(if(:PATTERN = '%al%', 30, 0)) as s) w "
                           "where m.MUVEKIL1 like :PATTERN");
        };
        auto l = openList(spec);
        QTest::keyClicks(l->box("EditMuvekkil"), "a");
        QVERIFY(rowsSettled(l.get()));
        QStringList shownPatterns;
        // Connected only after "a" has settled, so it records only what later searches show.
        connect(l.get(), &ListScreen::rowsShown, this,
                [&] { shownPatterns << l->query().boundPattern().toString(); });
        // Counts the slow statements on the server from other connections. It returns -1 if the
        // count itself fails.
        const auto slowStatements = [this] {
            QSqlQuery q(db);
            return q.exec("select count(*) from information_schema.processlist where id <> connection_id() "
                          "and info like '%sleep(if(%'") && q.next() ? q.value(0).toInt() : -1;
        };
        QTest::keyClicks(l->box("EditMuvekkil"), "l");
        QVERIFY(l->isLoading());
        // The slow search for "%al%" must reach the server before "i" is typed.
        QTRY_COMPARE(slowStatements(), 1);
        QTest::keyClicks(l->box("EditMuvekkil"), "i");
        // Typing "i" must stop the "%al%" statement within five seconds, well short of its 30.
        QTRY_COMPARE_WITH_TIMEOUT(slowStatements(), 0, 5000);   // stopped, long before its half minute
        QVERIFY(rowsSettled(l.get()));
        // "%ali%" matches "ALİ VELİ", "ALİ CAN VELİOĞLU" and "C:\ARŞİV\ALİ". The pattern list
        // holding only "%ali%" shows the "%al%" rows were never displayed.
        QCOMPARE(shown(l->grid()), setOf("2024/12,2023/12,12A"));
        QCOMPARE(shownPatterns, QStringList{"%ali%"});
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
    }

    // A long load shows the busy cursor and "Vazgeç"; the button (or Esc)
    // stops the statement on the server and leaves the grid as it was.
    void cancellingALongLoad_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("clicking Vazgeç") << true;
        QTest::newRow("Esc") << false;
    }
    // A 30-second statement is started with reload(). It is then stopped by the Vazgeç button or
    // by Esc in the grid, and the test checks every piece of state that the load turned on.
    void cancellingALongLoad()
    {
        REQUIRE_TESTDB();
        QFETCH(bool, byMouse);
        auto l = openList();
        const QSet<QString> before = shown(l->grid());
        QSignalSpy ended(l.get(), &ListScreen::loadFailed);
        // :SECONDS is bound to 30, long enough that only the cancel can end it within the test.
        l->query().setStatement("select m.* from muvekkil m, (select sleep(:SECONDS) as s) w", {{":SECONDS", 30}});
        QVERIFY(l->reload());
        QVERIFY(l->isLoading());
        QPushButton *cancel = l->cancelButton();
        QCOMPARE(cancel->text(), QString("Vazgeç"));
        QVERIFY(cancel->isVisible());
        QVERIFY(QApplication::overrideCursor());
        // While loading, the list sets the application's override cursor to BusyCursor; it must be
        // gone after the cancel.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        const auto sleeping = [this] {
            QSqlQuery q(db);
            return q.exec("select count(*) from information_schema.processlist where id <> connection_id() "
                          "and info like '%sleep(%'") && q.next() ? q.value(0).toInt() : -1;
        };
        // The statement must be seen running on the server before it is stopped.
        QTRY_COMPARE(sleeping(), 1);
        if (byMouse)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            QTest::keyClick(l->grid()->view(), Qt::Key_Escape);
        QVERIFY(!l->isLoading());
        QVERIFY(l->isVisible());   // Esc stopped the load, not the list
        QVERIFY(!cancel->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        // A stopped load reports once through loadFailed, with no message dialog.
        QCOMPARE(ended.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(sleeping(), 0, 5000);
        QCOMPARE(shown(l->grid()), before);
        QVERIFY(l->findChild<QLabel *>("yuklemeNotu")->text().contains("durduruldu"));
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        // What is read next is the list shown, not the stopped statement.
        QCOMPARE(l->query().statement(), QString("select * from  muvekkil order by MUVEKIL1 asc"));
        QVERIFY(l->reload());
        QVERIFY(rowsSettled(l.get()));
        QCOMPARE(shown(l->grid()), before);
        // Esc with nothing loading closes the list as before.
        QTest::keyClick(l->grid()->view(), Qt::Key_Escape);
        QVERIFY(!l->isVisible());
    }

    void cleanupTestCase()
    {
        // Drops the database that initTestCase created.
        if (TestDb::available())
            TestDb::exec(db, "drop database ruvo_tst_listscreen");
    }
};

// QTEST_MAIN builds the QApplication that the widgets need and runs every private slot. Because
// the class is declared in this .cpp with Q_OBJECT, the moc output is included at the end.
QTEST_MAIN(tst_ListScreen)
#include "tst_listscreen.moc"
