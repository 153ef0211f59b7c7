#include "data/grid/datagrid.h"
#include "data/grid/gridmodel.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

using namespace ruvo;

namespace {

const QStringList Fields{"AD", "SEHIR", "TARIH", "SAAT", "TUTAR", "DURUM"};

QVector<GridColumn> columns()
{
    return {{"AD", "Ad"}, {"SEHIR", "Şehir"}, {"TARIH", "Tarih"},
            {"SAAT", "Saat"}, {"TUTAR", "Tutar"}, {"DURUM", "Durum"}};
}

// Column values, one list per field; the other fields get the row number.
QVector<QVariantList> rowsWith(const QString &field, const QVariantList &values)
{
    QVector<QVariantList> rows;
    for (int i = 0; i < values.size(); ++i) {
        QVariantList r{QString("Ad %1").arg(i), QString("Şehir"), QDate(2024, 1, 1), QTime(9, 0), i, "Var"};
        r[Fields.indexOf(field)] = values[i];
        rows << r;
    }
    return rows;
}

QString keyOf(const QVariant &v)
{
    if (v.isNull())
        return "NULL";
    if (v.userType() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

QStringList viewKeys(const DataGrid &g, const QString &field)
{
    QStringList out;
    for (int r : g.rowsInViewOrder())
        out << keyOf(g.value(r, field));
    return out;
}

void type(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        const int key = c == '\b' ? int(Qt::Key_Backspace) : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == '\b' ? QString() : QString(c));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void sort_data();
    void sort();
    void headingClickSorts();
    void cutOffCellTooltip();
    void columnFilter_data();
    void columnFilter();
    void incrementalSearch_data();
    void incrementalSearch();
    void grouping();
    void layoutRoundTrip();
    void layoutWithChangedColumns();
    void editing_data();
    void editing();
    void editorFactoryAndRowLeave();
    void newRows_data();
    void newRows();
    void enterActivates();
    void loadFromQuery();
};

void TestDataGrid::sort_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("order");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("expected");

    const QVariantList names{"Çiçek", "Cem", "Zeki", QVariant(), "Ceylan", "Şule", "Sema", "İpek", "Irmak", "ıspanak", "Ismail"};
    QTest::newRow("turkish text") << "AD" << int(Qt::AscendingOrder) << names
        << QStringList{"NULL", "Cem", "Ceylan", "Çiçek", "Irmak", "Ismail", "ıspanak", "İpek", "Sema", "Şule", "Zeki"};
    QTest::newRow("turkish text descending") << "AD" << int(Qt::DescendingOrder) << names
        << QStringList{"Zeki", "Şule", "Sema", "İpek", "ıspanak", "Ismail", "Irmak", "Çiçek", "Ceylan", "Cem", "NULL"};
    QTest::newRow("dates by calendar") << "TARIH" << int(Qt::AscendingOrder)
        << QVariantList{QDate(2024, 1, 5), QDate(2023, 12, 1), QVariant(), QDate(2023, 2, 10)}
        << QStringList{"NULL", "2023-02-10", "2023-12-01", "2024-01-05"};
    QTest::newRow("numbers by value") << "TUTAR" << int(Qt::AscendingOrder)
        << QVariantList{10, 9, 100, QVariant(), -1} << QStringList{"NULL", "-1", "9", "10", "100"};
}

void TestDataGrid::sort()
{
    QFETCH(QString, field);
    QFETCH(int, order);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, expected);

    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith(field, values));
    g.setSort(field, Qt::SortOrder(order));
    QCOMPARE(viewKeys(g, field), expected);
    // The query's own order stays available.
    QCOMPARE(g.rowsInSourceOrder().size(), values.size());
    QCOMPARE(g.rowsInSourceOrder().first(), 0);

    g.setSort(QString());
    QStringList source;
    for (const QVariant &v : values)
        source << keyOf(v);
    QCOMPARE(viewKeys(g, field), source);
}

void TestDataGrid::headingClickSorts()
{
    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("TUTAR", {10, 9, 100, -1}));
    g.resize(800, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QHeaderView *header = g.view()->header();
    QVERIFY(header->isSortIndicatorShown());
    const int section = Fields.indexOf("TUTAR");
    // The left part of the heading: the right end holds the filter button.
    const QPoint heading(header->sectionViewportPosition(section) + 8, header->height() / 2);

    const QStringList up{"-1", "9", "10", "100"};
    QStringList down = up;
    std::reverse(down.begin(), down.end());
    for (const auto &[order, expected] : {std::pair{Qt::AscendingOrder, up}, std::pair{Qt::DescendingOrder, down}}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
        QCOMPARE(g.sortField(), QString("TUTAR"));
        QCOMPARE(g.sortOrder(), order);
        QCOMPARE(header->sortIndicatorSection(), section); // the arrow stands on the heading
        QCOMPARE(header->sortIndicatorOrder(), order);
        QCOMPARE(viewKeys(g, "TUTAR"), expected);
    }
}

void TestDataGrid::cutOffCellTooltip()
{
    const QString longName = "AV. SELİN AKGÜL ÖZTÜRK ŞAHİNOĞLU VE ORTAKLARI HUKUK BÜROSU";
    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("AD", {longName, "KISA"}));
    g.setColumnWidth("AD", 90);
    g.resize(800, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QTreeView *view = g.view();
    for (const QString &text : {longName, QString("KISA")}) {
        const int row = g.rowsInViewOrder().indexOf(text == longName ? 0 : 1);
        const QRect cell = view->visualRect(view->model()->index(row, Fields.indexOf("AD")));
        QHelpEvent help(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(view->viewport(), &help);
        if (text == longName)
            QTRY_COMPARE(QToolTip::text(), longName);
        else
            QTRY_VERIFY(!QToolTip::isVisible()); // a cell that shows its whole text has none
    }
}

void TestDataGrid::columnFilter_data()
{
    QTest::addColumn<QVariantList>("chosen");
    QTest::addColumn<QVector<int>>("rows");

    QTest::newRow("one value") << QVariantList{"Ankara"} << QVector<int>{0, 3};
    QTest::newRow("several values") << QVariantList{"Ankara", "Bursa"} << QVector<int>{0, 3, 5};
    QTest::newRow("empty: blank text and NULL") << QVariantList{QVariant()} << QVector<int>{2, 4};
    QTest::newRow("turkish value and empty") << QVariantList{"İzmir", ""} << QVector<int>{1, 2, 4};
    QTest::newRow("no choice: all rows") << QVariantList{} << QVector<int>{0, 1, 2, 3, 4, 5};
}

void TestDataGrid::columnFilter()
{
    QFETCH(QVariantList, chosen);
    QFETCH(QVector<int>, rows);

    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("SEHIR", {"Ankara", "İzmir", "", "Ankara", QVariant(), "Bursa"}));
    QCOMPARE(g.filterChoices("SEHIR"), (QStringList{"", "Ankara", "Bursa", "İzmir"}));

    g.setColumnFilter("SEHIR", chosen);
    QCOMPARE(g.rowsInViewOrder(), rows);
    if (!rows.isEmpty())
        QVERIFY(rows.contains(g.currentRow()));

    // A filter on another column narrows further; clearing brings all back.
    g.setColumnFilter("TUTAR", {0, 1, 2});
    for (int r : g.rowsInViewOrder())
        QVERIFY(rows.contains(r) && r <= 2);
    g.clearFilters();
    QCOMPARE(g.rowsInViewOrder().size(), 6);
}

void TestDataGrid::incrementalSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("first letter") << "a" << "Ali" << "a";
    QTest::newRow("accumulates") << "alp" << "Alper" << "alp";
    QTest::newRow("no match stays put") << "alpx" << "Alper" << "alp";
    QTest::newRow("backspace shortens") << "alp\b" << "Ali" << "al";
    QTest::newRow("i finds İ, not I") << "i" << "İsmail" << "i";
    QTest::newRow("ı finds I") << "ı" << "Irmak" << "ı";
    QTest::newRow("lower ç finds Ç") << "ça" << "Çağlar" << "ça";
    QTest::newRow("upper letters, Turkish rules") << "IŞ" << "ışık" << "IŞ";
    QTest::newRow("unknown first letter") << "x" << "Cem" << "";
}

void TestDataGrid::incrementalSearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedText);

    DataGrid g;
    g.setColumns(columns());
    // Sorted by name descending, so the search must follow the view order.
    g.setRows(Fields, rowsWith("AD", {"Cem", "Alper", "Ali", "Ayşe", "İsmail", "Irmak", "ışık", "Çağlar", "Alican"}));
    g.setSort("AD", Qt::AscendingOrder);
    g.setCurrentRow(0);
    g.setCurrentField("AD");
    type(g.view(), typed);
    QCOMPARE(g.currentValue("AD").toString(), expectedName);
    QCOMPARE(g.searchText(), expectedText);
}

void TestDataGrid::grouping()
{
    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("SEHIR", {"İzmir", "Ankara", QVariant(), "İzmir", "", "Ankara", "Ankara"}));
    g.setSort("TUTAR", Qt::DescendingOrder);
    g.setGroupField("SEHIR");
    QCOMPARE(g.groupField(), QString("SEHIR"));

    const QAbstractItemModel *m = g.view()->model();
    QCOMPARE(m->rowCount(), 3);
    const QStringList labels{"Şehir: (Boş) (2)", "Şehir: Ankara (3)", "Şehir: İzmir (2)"};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m->index(i, 0).data(GridModel::GroupRowRole).toString(), labels[i]);
    QCOMPARE(m->rowCount(m->index(1, 0)), 3);
    // Groups expanded, rows inside each group in the sort order.
    QCOMPARE(g.rowsInViewOrder(), (QVector<int>{4, 2, 6, 5, 1, 3, 0}));

    // Filtered rows leave their group; ungrouping gives the flat sorted list.
    g.setColumnFilter("SEHIR", {"Ankara"});
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->index(0, 0).data(GridModel::GroupRowRole).toString(), QString("Şehir: Ankara (3)"));
    g.setGroupField(QString());
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(g.rowsInViewOrder(), (QVector<int>{6, 5, 1}));
}

void TestDataGrid::layoutRoundTrip()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Tfirmag.INI");
    {
        DataGrid g;
        g.setColumns(columns());
        g.setRows(Fields, rowsWith("SEHIR", {"Ankara", "İzmir", "Bursa", QVariant()}));
        g.moveColumn("SEHIR", 0);
        g.setColumnWidth("AD", 150);
        g.setColumnVisible("TUTAR", false);
        g.setSort("TARIH", Qt::DescendingOrder);
        g.setGroupField("DURUM");
        g.setColumnFilter("SEHIR", {"İzmir", QVariant()});
        QVERIFY(g.saveLayout(ini, "cxGrid1").ok());
    }
    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("SEHIR", {"Ankara", "İzmir", "Bursa", QVariant()}));
    QVERIFY(g.restoreLayout(ini, "CXGRID1").ok());
    QStringList order;
    for (const GridColumn &c : g.visibleColumnsInOrder())
        order << c.field;
    QCOMPARE(order, (QStringList{"SEHIR", "AD", "TARIH", "SAAT", "DURUM"}));
    QCOMPARE(g.columnWidth("AD"), 150);
    QVERIFY(!g.allColumnsInDefinitionOrder().at(4).visible);
    QCOMPARE(g.sortField(), QString("TARIH"));
    QCOMPARE(g.sortOrder(), Qt::DescendingOrder);
    QCOMPARE(g.groupField(), QString("DURUM"));
    QCOMPARE(g.columnFilter("SEHIR"), (QStringList{"", "İzmir"}));
    QCOMPARE(g.rowsInViewOrder(), (QVector<int>{1, 3}));

    // A file that cannot be written is reported, not ignored.
    QVERIFY(!g.saveLayout("/proc/no-such-dir/x.ini", "cxGrid1").ok());
}

void TestDataGrid::layoutWithChangedColumns()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("grid.ini");
    {
        DataGrid g;
        g.setColumns(columns());
        g.moveColumn("DURUM", 0);
        g.setSort("TUTAR");
        g.setColumnFilter("TUTAR", {1});
        g.setColumnFilter("AD", {"Ad 1"});
        QVERIFY(g.saveLayout(ini, "cxGrid1").ok());
    }
    // TUTAR is gone, YENI is new.
    QVector<GridColumn> changed = columns();
    changed.removeAt(4);
    changed.append(GridColumn{"YENI", "Yeni"});
    DataGrid g;
    g.setColumns(changed);
    g.setRows(Fields + QStringList{"YENI"}, rowsWith("AD", {"Ad 0", "Ad 1"}));
    QVERIFY(g.restoreLayout(ini, "cxGrid1").ok());
    QStringList order;
    for (const GridColumn &c : g.visibleColumnsInOrder())
        order << c.field;
    QCOMPARE(order, (QStringList{"DURUM", "AD", "SEHIR", "TARIH", "SAAT", "YENI"}));
    QCOMPARE(g.sortField(), QString());   // its sort column is gone
    QCOMPARE(g.columnFilter("AD"), QStringList{"Ad 1"});
    QCOMPARE(g.rowsInViewOrder(), QVector<int>{1});

    // A section that is not in the file leaves the grid as it was.
    QVERIFY(g.restoreLayout(ini, "otherGrid").ok());
    QVERIFY(g.restoreLayout(dir.filePath("missing.ini"), "cxGrid1").ok());
}

void TestDataGrid::editing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("text") << "AD" << QVariant("ŞÜKRÜ IŞIK") << true << QVariant("ŞÜKRÜ IŞIK");
    QTest::newRow("date as text") << "TARIH" << QVariant("05.03.2024") << true << QVariant(QDate(2024, 3, 5));
    QTest::newRow("impossible date") << "TARIH" << QVariant("31.02.2024") << false << QVariant(QDate(2024, 1, 1));
    QTest::newRow("date cleared") << "TARIH" << QVariant("") << true << QVariant();
    QTest::newRow("time") << "SAAT" << QVariant("14:30") << true << QVariant(QTime(14, 30));
    QTest::newRow("number") << "TUTAR" << QVariant("42") << true << QVariant(42);
    QTest::newRow("not a number") << "TUTAR" << QVariant("abc") << false << QVariant(0);
}

void TestDataGrid::editing()
{
    QFETCH(QString, field);
    QFETCH(QVariant, typed);
    QFETCH(bool, accepted);
    QFETCH(QVariant, stored);

    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("AD", {"Ali", "Veli"}));
    QAbstractItemModel *m = g.view()->model();
    const int col = Fields.indexOf(field);
    QVERIFY(!m->setData(m->index(0, col), typed));   // read-only until asked

    g.setEditable(true);
    QSignalSpy edited(&g, &DataGrid::cellEdited);
    const QVariant old = g.value(0, field);
    QCOMPARE(m->setData(m->index(0, col), typed), accepted);
    QCOMPARE(keyOf(g.value(0, field)), keyOf(stored));
    QCOMPARE(edited.size(), accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(edited[0][0].toInt(), 0);
        QCOMPARE(edited[0][1].toString(), field);
        QCOMPARE(keyOf(edited[0][2].value<QVariant>()), keyOf(old));
        QCOMPARE(keyOf(edited[0][3].value<QVariant>()), keyOf(stored));
    }
}

void TestDataGrid::editorFactoryAndRowLeave()
{
    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("AD", {"Ali", "Veli", "Can"}));
    g.setEditable(true);
    g.setEditorFactory("DURUM", [](QWidget *parent) {
        auto *box = new QComboBox(parent);
        box->addItems({"Var", "Yok"});
        return box;
    });
    g.resize(600, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));

    QSignalSpy leaving(&g, &DataGrid::rowAboutToChange);
    QSignalSpy edited(&g, &DataGrid::cellEdited);
    QVERIFY(g.setCurrentRow(1));
    g.setCurrentField("DURUM");
    QTreeView *v = g.view();
    v->edit(v->currentIndex());
    auto *box = v->findChild<QComboBox *>();
    QVERIFY(box);
    box->setCurrentText("Yok");
    QVERIFY(g.setCurrentRow(2));   // leaving the row commits the editor
    QCOMPARE(g.value(1, "DURUM").toString(), QString("Yok"));
    QCOMPARE(edited.size(), 1);
    QCOMPARE(leaving.size(), 1);
    QCOMPARE(leaving[0][0].toInt(), 1);
    QVERIFY(!g.hasPendingRow());

    // An explicit post (save, close) announces the current edited row once.
    QVERIFY(g.view()->model()->setData(g.view()->currentIndex().siblingAtColumn(0), "CAN"));
    QVERIFY(g.hasPendingRow());
    g.postPendingRow();
    g.postPendingRow();
    QCOMPARE(leaving.size(), 2);
    QCOMPARE(leaving[1][0].toInt(), 2);
}

void TestDataGrid::newRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("editable");
    QTest::newRow("few rows") << 3 << true;
    // Names too distinct to share storage; the new row starts a block of
    // stored text, or lies inside one.
    QTest::newRow("row-order text, new block") << 4992 << true;
    QTest::newRow("row-order text, inside a block") << 5000 << true;
    QTest::newRow("read-only grid") << 3 << false;
}

void TestDataGrid::newRows()
{
    QFETCH(int, count);
    QFETCH(bool, editable);
    QVariantList names;
    for (int i = 0; i < count; ++i)
        names << QString("Kişi %1").arg(i);
    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("AD", names));
    g.setEditable(editable);
    g.setRowsAddable(true);
    g.setRowsDeletable(true);
    g.resize(600, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy leaving(&g, &DataGrid::rowAboutToChange);
    QSignalSpy deleting(&g, &DataGrid::deleteRequested);
    const QString last = QString("Kişi %1").arg(count - 1);

    QVERIFY(g.setCurrentRow(0));
    QTest::keyClick(g.view(), Qt::Key_Insert);
    if (!editable) {
        QCOMPARE(g.rowCount(), count);
        QTest::keyClick(g.view(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(deleting.size(), 0);
        return;
    }
    QCOMPARE(g.rowCount(), count + 1);
    QCOMPARE(g.currentRow(), count);
    QVERIFY(g.isNewRow(count));
    for (const QString &f : Fields)
        QVERIFY2(g.value(count, f).isNull(), qPrintable(f));

    // Left untouched: it goes away, the rows before it as they were.
    QVERIFY(g.setCurrentRow(count - 1));
    QTRY_COMPARE(g.rowCount(), count);
    QCOMPARE(g.value(count - 1, "AD").toString(), last);
    QCOMPARE(leaving.size(), 0);

    // Down on the last row adds one; what is typed there goes into the cell
    // (not into a search), and the row is announced when left.
    QTest::keyClick(g.view(), Qt::Key_Down);
    QCOMPARE(g.rowCount(), count + 1);
    g.setCurrentField("AD");
    QTest::keyClick(g.view(), 'Y');
    QWidget *editor = g.view()->indexWidget(g.view()->currentIndex());
    QVERIFY(editor);
    QTest::keyClicks(editor, "eni"); // the editor has the cursor now
    QVERIFY(g.setCurrentRow(0));
    QCOMPARE(leaving.size(), 1);
    QCOMPARE(leaving[0][0].toInt(), count);
    QVERIFY(g.isNewRow(count));
    g.rowStored(count);
    QVERIFY(!g.isNewRow(count));
    QCoreApplication::processEvents();
    QCOMPARE(g.rowCount(), count + 1);
    QCOMPARE(g.value(count, "AD").toString(), QString("Yeni"));
    QCOMPARE(g.value(count - 1, "AD").toString(), last);

    QTest::keyClick(g.view(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(deleting.size(), 1);
    QCOMPARE(deleting[0][0].toInt(), 0);
    QCOMPARE(g.rowCount(), count + 1); // the screen deletes
}

void TestDataGrid::enterActivates()
{
    DataGrid g;
    g.setColumns(columns());
    g.setRows(Fields, rowsWith("AD", {"Ali", "Veli", "Can"}));
    g.setSort("AD");
    QSignalSpy activated(&g, &DataGrid::activated);
    QVERIFY(g.setCurrentRow(1));
    QTest::keyClick(g.view(), Qt::Key_Down);   // Ali, Can, Veli: Down from Veli stays
    QTest::keyClick(g.view(), Qt::Key_Up);
    QTest::keyClick(g.view(), Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated[0][0].toInt(), 2);
}

void TestDataGrid::loadFromQuery()
{
    REQUIRE_TESTDB();
    QSqlDatabase db = TestDb::create("t_grid", "grid");
    QVERIFY(db.isOpen());
    QVERIFY(TestDb::exec(db, "CREATE TABLE grid_rows (BURONO VARCHAR(20), MUVEKIL1 VARCHAR(100), "
                             "DURUSMATARIHI DATE, DURUSMASAATI TIME, SAYI INT, NOTU VARCHAR(50))"));
    QVERIFY(TestDb::exec(db, "INSERT INTO grid_rows VALUES "
                             "('2024/3', 'ŞAHİN ÖZTÜRK', '2024-05-06', '09:30:00', 3, 'a'),"
                             "('2024/1', 'ÇELİK İNŞAAT', NULL, NULL, NULL, 'b'),"
                             "('2024/2', 'CAN IŞIK', '2024-01-02', '14:05:00', 1, NULL)"));
    DataGrid g;
    g.setColumns({{"BURONO", "Büro No"}, {"MUVEKIL1", "Müvekil 1"}, {"DURUSMATARIHI", "Dur.Tarihi"},
                  {"DURUSMASAATI", "Dur.Saati"}, {"SAYI", "Sayı"}, {"EKSIK", "Sorguda Yok"}});
    g.setSort("MUVEKIL1");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVERIFY_SQL(q, exec("SELECT * FROM grid_rows"));
    g.load(q);

    QCOMPARE(g.rowCount(), 3);
    QCOMPARE(g.rowsInSourceOrder(), (QVector<int>{0, 1, 2}));
    QCOMPARE(g.value(0, "BURONO").toString(), QString("2024/3"));
    QCOMPARE(g.rowsInViewOrder(), (QVector<int>{2, 1, 0}));   // CAN, ÇELİK, ŞAHİN
    QCOMPARE(g.currentRow(), 2);
    QCOMPARE(g.value(0, "DURUSMATARIHI"), QVariant(QDate(2024, 5, 6)));
    QCOMPARE(g.displayText(0, "DURUSMATARIHI"), QString("06.05.2024"));
    QCOMPARE(g.displayText(0, "DURUSMASAATI"), QString("09:30"));
    QCOMPARE(g.value(2, "SAYI").toInt(), 1);
    QVERIFY(g.value(1, "DURUSMATARIHI").isNull());
    QCOMPARE(g.displayText(1, "DURUSMASAATI"), QString());
    QCOMPARE(g.value(1, "NOTU").toString(), QString("b"));   // not a column, still in the row
    QVERIFY(g.value(1, "EKSIK").isNull());

    // A new, unordered result keeps the grid's sort.
    QVERIFY_SQL(q, exec("SELECT * FROM grid_rows WHERE MUVEKIL1 LIKE '%A%'"));
    g.load(q);
    QCOMPARE(g.rowCount(), 3);
    QCOMPARE(g.currentValue("MUVEKIL1").toString(), QString("CAN IŞIK"));
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
