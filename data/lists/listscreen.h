#pragma once
#include "data/context.h"
#include "data/grid/gridcolumn.h"
#include "data/lists/listquery.h"
#include "data/lists/searchbox.h"
#include "data/record.h"
#include "data/tabledesc.h"

#include <QDialog>
#include <QVector>
#include <functional>
#include <memory>

class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ruvo {

class DataGrid;
class RowStore;
class ListLoader;
class ListRowWriter;

enum class ListKind {
    Picking,  // opened modally by a card; Enter or a double click chooses the row (OK)
    Listing,  // opened from the main window
};

// What an export command of a list does (see data/export/listexport.h).
enum class ExportKind { None, ExcelApp, XlsFile };

struct ExportCommand {
    ExportKind kind = ExportKind::None;
    QString defaultName;   // file name the save dialog offers
};

// Everything a concrete list supplies; the behaviour lives in ListScreen.
struct ListSpec {
    QString name;                 // object name, e.g. "firmag"
    QString caption;              // window caption
    ListKind kind = ListKind::Listing;
    TableDesc table;              // the table the list shows
    QString baseQuery;            // statement with its order clause
    SearchStatement searchStatement; // pattern-box statements; default: from `table`
    QVector<SearchBoxSpec> boxes; // left to right
    QVector<GridColumn> columns;  // definition (and initial display) order
    QString sortField;            // the grid's own sort; empty: the query's order
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Edited in place (a listing): cells, new rows (Insert, or Down on the
    // last row) and Ctrl+Delete, which asks like "Kayıt Sil"; each changed
    // row is written to `table` when the cursor leaves it (ListRowWriter).
    bool editable = false;
    std::function<Status(const QSqlDatabase &, Record &)> insertNew; // stores a new row; default a plain insert
    // Editable: the column a row is known by, so that a row another user
    // changed meanwhile can be written over (else beside it) after asking.
    QString keyColumn;
    bool incrementalSearch = false; // typing outside a cell editor searches the focused column
    bool rowsFitText = false;     // rows grow to show their whole text
    QString sumField;             // footer: the sum of this column over the rows shown
    bool searchBelowGrid = false; // search boxes and "Excel / Yaz" under the grid
    bool canDelete = false;       // pop-up item "Kayıt Sil"
    // How the delete question names a row: the value of `rowName` (default:
    // the first grid column), after "numaralı" and `recordNoun` when given.
    QString rowName;
    QString recordNoun;
    ExportCommand excelYaz;       // button "Excel / Yaz" (save dialog `save1` for ExcelApp, `kaydet` for XlsFile)
    ExportCommand excelAktar;     // pop-up item "Excel Aktar" (save dialog `kaydet`); XlsFile or None
    // Turns the rows as read into what the grid and the exports show (codes
    // into names); empty: shown as read.
    std::function<void(RowStore &)> reword;
    QString layoutFile;           // grid layout file beside the executable; empty: none
    QString layoutSection = QStringLiteral("cxGrid1");
    bool maximized = false;       // opens maximised
};

// The common list screen: labelled search boxes above a grid of the rows of
// the list query `Table1`.
//
// Showing runs the current statement (on a new screen the base query) and
// puts the cursor into the grid. A pattern box replaces the statement by
// its column's LIKE search on every change (blanks become "%", "%" around,
// the text bound as a value); a locate box moves to the first loaded row,
// in the query's order, whose column begins with the text; nothing
// matching, or an empty box, leaves the row where it is. A text typed
// without Turkish letters finds the Turkish spelling too, in any letter
// case ("yilmaz" finds YILMAZ and Yılmaz); one with a Turkish letter keeps
// its exact meaning (the column's collation in a pattern box, letter case
// counting in a locate box).
// Up or Down released in a box moves the cursor to the grid. A pattern box
// that runs empties the screen's other pattern boxes, whose text no longer
// applies. Letters typed into a locate box on an upper-case column turn
// upper case. Below the grid the rows shown stand beside the rows of the
// last full load ("795 / 2.135"). Esc closes
// (Cancel); on a picking list Enter or a double click in the grid closes
// with OK, and the caller reads the current row afterwards.
//
// The rows are read off the screen's thread (ListLoader), so that typing
// and the window go on while the server works: a change of a pattern box
// supersedes the search still running, whose rows are never shown, and the
// grid ends with the rows of the newest text. A load that is done within a
// few tens of milliseconds is shown before the screen goes on; a longer one
// shows the busy cursor and the button "Vazgeç", which (like Esc while
// loading) stops it and leaves the grid as it was.
class ListScreen : public QDialog {
    Q_OBJECT
public:
    ListScreen(const Context &context, ListSpec spec, QWidget *parent = nullptr);
    ~ListScreen() override;

    const ListSpec &spec() const { return spec_; }
    DataGrid *grid() const { return grid_; }
    SearchBox *box(const QString &name) const;
    QPushButton *excelYazButton() const { return excelYazButton_; }   // null when absent
    QAction *deleteAction() const { return deleteAction_; }           // "Kayıt Sil", null when absent
    QAction *excelAktarAction() const { return excelAktarAction_; }   // null when absent
    ListQuery &query() { return *query_; }
    ListRowWriter *writer() const { return writer_; }   // null unless editable
    QLabel *sumLabel() const { return sum_; }           // null without a sum

    // The chosen row, read by the caller after the list closes.
    bool hasCurrentRow() const;
    QVariant currentValue(const QString &column) const;
    // Every column of the table description; all null when there is no row.
    Record currentRecord() const;

    // Rows are being read for the grid (see rowsShown()).
    bool isLoading() const;
    QPushButton *cancelButton() const { return cancelButton_; }   // "Vazgeç", shown while loading

signals:
    // The rows of a load are in the grid.
    void rowsShown();
    // A load ended without new rows: it failed (after its message) or was stopped.
    void loadFailed();

public slots:
    // Runs the current statement again and shows its rows; false (after a
    // message) when the server refused it at once, the grid keeping its
    // rows. True when the rows are shown or still coming (rowsShown()).
    bool reload();
    // Stops the load that runs; the grid keeps the rows it shows.
    void cancelLoad();
    void deleteCurrentRow();      // "Kayıt Sil"
    void runExcelYaz();           // "Excel / Yaz"
    void runExcelAktar();         // "Excel Aktar"
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // The row of search boxes and "Excel / Yaz": a screen with boxes of its
    // own (filters) puts them in front.
    QHBoxLayout *searchRow() const { return searchRow_; }

private:
    void buildUi();
    void patternChanged(SearchBox *box);
    // Before a search replaces the rows: changes not yet written are
    // written or dropped only after the question naming their rows; false
    // when they stay (the user's answer, or the write failed).
    bool mayReplaceRows();
    void locateChanged(SearchBox *box);
    void exportTo(const ExportCommand &command, bool save1);
    void tell(const QString &text);
    QString layoutPath() const;
    void updateCount();
    void updateSum();
    void rowsLoaded();
    // Reads the current statement's rows for the grid; `then` runs once
    // they are shown. False when it failed at once.
    bool load(std::function<void()> then = {});
    void loaded(const Status &status, RowStore &rows);
    void setLoading(bool on);
    void makeEditable();
    QString rowDescription(int row) const;

    Context context_;
    ListSpec spec_;
    std::unique_ptr<ListQuery> query_;
    DataGrid *grid_ = nullptr;
    QVector<SearchBox *> boxes_;
    QPushButton *excelYazButton_ = nullptr;
    QAction *deleteAction_ = nullptr;
    QAction *excelAktarAction_ = nullptr;
    QLabel *count_ = nullptr;
    QHBoxLayout *searchRow_ = nullptr;
    ListRowWriter *writer_ = nullptr;
    QLabel *sum_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QLabel *loadNote_ = nullptr;
    ListLoader *loader_ = nullptr;
    ListStatement loading_;         // the statement of the load that runs
    ListStatement shown_;           // the statement whose rows the grid shows
    std::function<void()> afterLoad_;
    bool loadingShown_ = false;   // "Yükleniyor..." and "Vazgeç" shown
    bool lastLoadOk_ = true;
    int total_ = -1;    // rows of the full list, as last loaded
};

} // namespace ruvo
