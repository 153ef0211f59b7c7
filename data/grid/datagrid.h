#pragma once
#include "data/grid/gridcolumn.h"
#include "data/status.h"

#include <QSet>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>

class QSqlQuery;

namespace ruvo { class RowStore; }
class QTreeView;

namespace ruvo {

class GridModel;
class GridView;
class GridDelegate;
class FilterHeader;
class GridStatusBar;

// The grid of every list screen: rows loaded once into memory, columns the
// user can hide, move, resize, sort, filter by value and group by, typing
// searches the current column, and the layout can be kept in an INI file.
// Rows are addressed by their number in the loaded result (source row).
class DataGrid : public QWidget {
    Q_OBJECT
public:
    using EditorFactory = std::function<QWidget *(QWidget *parent)>;

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Columns, in definition order. Resets sort, filters and grouping.
    void setColumns(const QVector<GridColumn> &columns);
    QVector<GridColumn> allColumnsInDefinitionOrder() const;   // current widths and visibility
    QVector<GridColumn> visibleColumnsInOrder() const;         // as on screen, left to right
    void setColumnVisible(const QString &field, bool visible);
    void moveColumn(const QString &field, int visualPosition);
    int columnWidth(const QString &field) const;
    void setColumnWidth(const QString &field, int width);

    // Rows. Loading keeps the layout, sort, filters and grouping; the
    // current row becomes the first row shown. A row with unposted edits
    // is announced (rowAboutToChange) before the rows are replaced.
    void load(QSqlQuery &query);
    // Rows read elsewhere (another thread, a streamed result) take the
    // place of the loaded ones, as load() does.
    void setStore(RowStore &&rows);
    // The fields of the columns, which a store loaded for this grid carries
    // (as empty columns when the query has not got them).
    QStringList columnFields() const;
    void setRows(const QStringList &fields, const QVector<QVariantList> &rows);
    int rowCount() const;
    QVariant value(int row, const QString &field) const;       // native type; invalid for NULL
    QString displayText(int row, const QString &field) const;  // as shown in the cell
    // The same by field number (-1 for an unknown field), for reading many
    // rows with one name lookup per field rather than per cell.
    int fieldNumber(const QString &field) const;
    QVariant valueAt(int row, int fieldNumber) const;
    QString displayTextAt(int row, int fieldNumber) const;
    // The loaded rows themselves, for readers of many cells (export).
    const RowStore &store() const;
    QVector<int> rowsInViewOrder() const;     // after filters and sort, groups expanded
    QVector<int> rowsInSourceOrder() const;   // every loaded row in the query's order
    qint64 rawDataSize() const;

    int currentRow() const;                   // -1 when none or on a group row
    bool setCurrentRow(int row);              // false when the row is not shown
    QVariant currentValue(const QString &field) const;
    QString currentField() const;
    void setCurrentField(const QString &field);

    // Sorting (empty field: the query's order), NULLs first when ascending.
    void setSort(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const;
    Qt::SortOrder sortOrder() const;

    // Value filter of a column: rows whose value is one of `values` (an
    // invalid QVariant or "" stands for empty). An empty list removes it.
    void setColumnFilter(const QString &field, const QVariantList &values);
    QStringList columnFilter(const QString &field) const;     // value keys, "" = empty
    void clearFilters();
    QStringList filterChoices(const QString &field) const;    // what the filter button offers

    void setGroupField(const QString &field);                 // empty: no grouping
    QString groupField() const;

    void setIncrementalSearch(bool on);
    QString searchText() const;
    void setFilterButtonsShown(bool on);

    // Editing in place; edits go into the loaded rows and are reported by
    // cellEdited. The screen writes a row when rowAboutToChange says it is left.
    void setEditable(bool on);
    bool isEditable() const;
    void setEditorFactory(const QString &field, EditorFactory factory);
    bool hasPendingRow() const;
    void postPendingRow();                    // announces the edited row now (save, close)

    // Rows added and deleted with the grid's own keys (editable grids):
    // Insert, or Down on the last row, adds an empty row at the end and
    // makes it current; Ctrl+Delete asks for the current row to be deleted
    // (deleteRequested). A new row is announced by rowAboutToChange like an
    // edited one once something was typed into it; one left empty goes away
    // again. It counts as new until the screen reports it stored.
    void setRowsAddable(bool on);
    void setRowsDeletable(bool on);
    int appendRow();                          // -1 when the grid cannot add rows
    bool isNewRow(int row) const;
    void rowStored(int row);                  // the new row is in the table now
    void dropNewRow();                        // forgets the new row and its values
    // Puts a value into a cell without reporting it as an edit (a value the
    // database gave the row).
    bool setValue(int row, const QString &field, const QVariant &value);

    // Rows grow to show multi-line text.
    void setRowsFitText(bool on);

    // Layout: column order, widths, visibility, sort, grouping and filters,
    // under `section` (matched regardless of letter case).
    Status saveLayout(const QString &path, const QString &section) const;
    Status restoreLayout(const QString &path, const QString &section);

    QTreeView *view() const;

signals:
    void activated(int row);                  // Enter or double-click on a row
    void currentRowChanged(int row, int previous);
    void rowAboutToChange(int row);           // an edited row is being left
    void cellEdited(int row, const QString &field, const QVariant &oldValue, const QVariant &newValue);
    void deleteRequested(int row);            // Ctrl+Delete on a row
    // Text typed into a cell that its column cannot take; the cell keeps its value.
    void cellRefused(int row, const QString &field, const QString &text);
    // The loaded rows were replaced (load, setRows).
    void rowsReplaced();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterRebuild(int keepRow);
    void headerMenu(const QPoint &pos);
    void filterPopup(int column, const QPoint &globalPos);
    void columnChooser(const QPoint &globalPos);
    void updateBars();
    int columnOf(const QString &field) const;
    void fitColumnWidths();

    GridModel *model_;
    GridView *view_;
    FilterHeader *header_;
    GridDelegate *delegate_;
    GridStatusBar *bar_;
    int lastRow_ = -1;
    int pendingRow_ = -1;
    int newRow_ = -1;          // row added by appendRow() and not yet stored
    bool newRowTyped_ = false;
    bool addable_ = false;
    bool deletable_ = false;
    bool relayout_ = false;
    QStringList collapsed_;    // keys of collapsed groups
    QSet<int> fitWidths_;      // columns still to be sized to their rows
};

} // namespace ruvo
