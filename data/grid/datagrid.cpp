/*
 * Wraps a GridModel, a GridView with a FilterHeader, and a GridDelegate in one widget that callers
 * address by field name and source row rather than by model index. Header clicks, the header menu
 * and the checklist popups drive sorting, grouping, column filters and column visibility on the
 * model. Each model reset goes through afterRebuild(), which re-expands groups and puts the
 * current row back. Three row numbers are tracked: lastRow_ is the current source row last
 * announced, pendingRow_ is a row with edits not yet handed on through rowAboutToChange, and
 * newRow_ is an appended row that is dropped if left empty. saveLayout() and restoreLayout() keep
 * column order, widths, visibility, sort, grouping and filters in an INI section.
 */
#include "datagrid.h"
#include "checklistpopup.h"
#include "filterheader.h"
#include "griddelegate.h"
#include "gridmodel.h"
#include "gridview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace ruvo {

// The line under the rows: the text typed for the incremental search and
// the active column filters with a button that removes them.
class GridStatusBar : public QWidget {
public:
    // Starts hidden; update() shows it only while there is a search text or at least one filter.
    explicit GridStatusBar(QWidget *parent) : QWidget(parent)
    {
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(4, 2, 4, 2);
        search = new QLabel(this);
        filter = new QLabel(this);
        clear = new QToolButton(this);
        clear->setText(DataGrid::tr("Süzgeci Temizle"));
        clear->setAutoRaise(true);
        lay->addWidget(search);
        lay->addWidget(filter, 1);
        lay->addWidget(clear);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
        hide();
    }
    void update(const QString &searchText, const QStringList &filtered)
    {
        // Each part shows only when it has content. Example: search "ab" with no filters shows
        // only "Arama: ab" and hides both the filter label and the clear button.
        search->setVisible(!searchText.isEmpty());
        search->setText(DataGrid::tr("Arama: %1").arg(searchText));
        filter->setVisible(!filtered.isEmpty());
        clear->setVisible(!filtered.isEmpty());
        filter->setText(DataGrid::tr("Süzgeç: %1").arg(filtered.join(QStringLiteral(", "))));
        setVisible(!searchText.isEmpty() || !filtered.isEmpty());
    }
    QLabel *search;
    QLabel *filter;
    QToolButton *clear;
};

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), model_(new GridModel(this))
{
    view_ = new GridView(model_, this);
    header_ = new FilterHeader(view_);
    view_->setHeader(header_);
    // setHeader() hands the view's sorting state (off) to the header, which
    // turns heading clicks and the sort arrow off: both back on, the view
    // itself sorts nothing (the model does, on sectionClicked below).
    header_->setSectionsClickable(true);
    header_->setSortIndicatorShown(true);
    header_->setSectionsMovable(true);
    header_->setFirstSectionMovable(true);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    delegate_ = new GridDelegate(model_, view_);
    view_->setItemDelegate(delegate_);
    bar_ = new GridStatusBar(this);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(view_);
    lay->addWidget(bar_);
    setFocusProxy(view_);
    view_->installEventFilter(this);

    // A click on the heading already sorted ascending flips it to descending; any other click,
    // including one on a column sorted descending, sorts ascending.
    connect(header_, &QHeaderView::sectionClicked, this, [this](int l) {
        const bool flip = model_->sortColumn() == l && model_->sortOrder() == Qt::AscendingOrder;
        model_->sort(l, flip ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(header_, &FilterHeader::filterButtonClicked, this, &DataGrid::filterPopup);
    connect(header_, &QWidget::customContextMenuRequested, this, &DataGrid::headerMenu);
    connect(bar_->clear, &QToolButton::clicked, this, &DataGrid::clearFilters);

    connect(view_, &GridView::rowActivated, this, [this](const QModelIndex &i) { emit activated(model_->sourceRow(i)); });
    // An index without a source row (sourceRow below zero) announces nothing.
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (model_->sourceRow(i) >= 0)
            emit activated(model_->sourceRow(i));
    });
    // This runs on every current-index change, including moves between columns of one row; the
    // early return keeps those silent.
    connect(view_, &GridView::currentIndexChanged, this, [this](const QModelIndex &cur) {
        const int row = model_->sourceRow(cur);
        if (row == lastRow_)
            return;
        // A row left with edits is handed on through rowAboutToChange before currentRowChanged, so
        // listeners can store it before the next row becomes current.
        if (pendingRow_ >= 0 && pendingRow_ != row) {
            const int p = pendingRow_;
            pendingRow_ = -1;
            emit rowAboutToChange(p);
        }
        // This applies only when leaving the untouched new row. The check is repeated inside the
        // deferred call because by then the user may have come back or typed.
        if (newRow_ >= 0 && lastRow_ == newRow_ && row != newRow_ && !newRowTyped_) {
            // A new row left empty goes away once the move is over.
            QTimer::singleShot(0, this, [this] {
                if (newRow_ >= 0 && !newRowTyped_ && currentRow() != newRow_)
                    dropNewRow();
            });
        }
        const int previous = lastRow_;
        lastRow_ = row;
        emit currentRowChanged(row, previous);
    });
    connect(view_, &GridView::searchTextChanged, this, &DataGrid::updateBars);
    // collapsed_ records group keys rather than positions, so a collapse survives sorting or
    // filtering that reorders the groups; afterRebuild() applies them again.
    connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex &i) {
        if (model_->isGroupRow(i) && !collapsed_.contains(model_->groups()[i.row()].key))
            collapsed_ << model_->groups()[i.row()].key;
    });
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex &i) {
        if (model_->isGroupRow(i))
            collapsed_.removeAll(model_->groups()[i.row()].key);
    });
    // Every model reset tries to stay on the last announced row.
    connect(model_, &GridModel::modelReset, this, [this] { afterRebuild(lastRow_); });
    // An edit marks its row as pending until the user leaves the row or postPendingRow() runs. An
    // edit on the new row keeps that row from being dropped.
    connect(model_, &GridModel::cellEdited, this, [this](int row, int column, const QVariant &o, const QVariant &n) {
        pendingRow_ = row;
        if (row == newRow_)
            newRowTyped_ = true;
        emit cellEdited(row, model_->columns()[column].field, o, n);
    });
    // Refusals are reported only for indexes that map to a source row and a defined column.
    connect(delegate_, &GridDelegate::valueRefused, this, [this](const QModelIndex &i, const QString &text) {
        const int row = model_->sourceRow(i);
        if (row >= 0 && i.column() < model_->columns().size())
            emit cellRefused(row, model_->columns()[i.column()].field, text);
    });
    connect(header_, &QHeaderView::sectionResized, this, [this](int l, int, int size) {
        // Hiding a section resizes it to 0; skipping that size keeps the hint at the last visible
        // width, which is the width saved and reported for hidden columns.
        if (size > 0 && l < model_->columns().size())
            model_->setColumnWidthHint(l, size);
        // Rows that fit their text take new heights once the resizing is over.
        if (view_->wordWrap() && !relayout_) {
            // relayout_ folds the many resize signals of a drag into one deferred doItemsLayout.
            relayout_ = true;
            QTimer::singleShot(0, this, [this] {
                relayout_ = false;
                view_->doItemsLayout();
            });
        }
    });
}

DataGrid::~DataGrid() = default;

QTreeView *DataGrid::view() const { return view_; }

int DataGrid::columnOf(const QString &field) const { return model_->columnOf(field); }

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    // Group keys recorded for the old columns no longer apply.
    collapsed_.clear();
    model_->setColumns(columns);
    fitWidths_.clear();
    const QFontMetrics fm(header_->font());
    for (int i = 0; i < columns.size(); ++i) {
        // Moving each logical section to its own visual position returns the header to definition
        // order.
        header_->moveSection(header_->visualIndex(i), i);
        // Example: a heading 30 px wide gets max(64, 70) = 70; one 10 px wide gets the minimum of
        // 64.
        const int w = columns[i].width > 0 ? columns[i].width
                                           : qMax(64, fm.horizontalAdvance(columns[i].heading) + 40);
        // The section is shown for the resize, then given the column's own visibility;
        // restoreLayout() follows the same order.
        header_->setSectionHidden(i, false);
        header_->resizeSection(i, w);
        model_->setColumnWidthHint(i, w);
        header_->setSectionHidden(i, !columns[i].visible);
        if (columns[i].width <= 0)
            fitWidths_.insert(i);
    }
}

void DataGrid::fitColumnWidths()
{
    // Columns whose width nobody chose get room for their first rows once,
    // when rows first arrive; a restored layout or the user decides after that.
    if (fitWidths_.isEmpty() || model_->store().rowCount() == 0)
        return;
    const QFontMetrics fm(view_->font());
    // At most the first 200 rows in view order are measured.
    const QVector<int> rows = rowsInViewOrder().mid(0, 200);
    for (int l : std::as_const(fitWidths_)) {
        const QString field = model_->columns().value(l).field;
        int w = header_->sectionSize(l);
        for (int row : rows)
            w = qMax(w, fm.horizontalAdvance(displayText(row, field)) + 18);
        w = qMin(w, 320);
        header_->resizeSection(l, w);
        model_->setColumnWidthHint(l, w);
    }
    // Clearing the set makes the fitting happen once per setColumns().
    fitWidths_.clear();
}

QVector<GridColumn> DataGrid::allColumnsInDefinitionOrder() const
{
    QVector<GridColumn> out = model_->columns();
    for (int i = 0; i < out.size(); ++i) {
        out[i].visible = !header_->isSectionHidden(i);
        // The width comes from the hint rather than from the section, so hidden columns report
        // their last visible width.
        out[i].width = model_->columnWidthHint(i);
    }
    return out;
}

// Walks visual positions, skips hidden sections and reports each column's current section width.
QVector<GridColumn> DataGrid::visibleColumnsInOrder() const
{
    QVector<GridColumn> out;
    for (int v = 0; v < header_->count(); ++v) {
        const int l = header_->logicalIndex(v);
        if (header_->isSectionHidden(l))
            continue;
        GridColumn c = model_->columns()[l];
        c.visible = true;
        c.width = header_->sectionSize(l);
        out << c;
    }
    return out;
}

void DataGrid::setColumnVisible(const QString &field, bool visible)
{
    const int l = columnOf(field);
    if (l >= 0)
        header_->setSectionHidden(l, !visible);
}

void DataGrid::moveColumn(const QString &field, int visualPosition)
{
    const int l = columnOf(field);
    // A position outside the header's range is ignored.
    if (l >= 0 && visualPosition >= 0 && visualPosition < header_->count())
        header_->moveSection(header_->visualIndex(l), visualPosition);
}

int DataGrid::columnWidth(const QString &field) const
{
    const int l = columnOf(field);
    return l < 0 ? 0 : model_->columnWidthHint(l);
}

void DataGrid::setColumnWidth(const QString &field, int width)
{
    const int l = columnOf(field);
    // For a known field the column leaves the auto-fit set before the width is checked.
    fitWidths_.remove(l);
    if (l < 0 || width <= 0)
        return;
    header_->resizeSection(l, width);
    model_->setColumnWidthHint(l, width);
}

QStringList DataGrid::columnFields() const
{
    QStringList fields;
    for (const GridColumn &c : model_->columns())
        fields << c.field;
    return fields;
}

void DataGrid::setStore(RowStore &&rows)
{
    // Open edits are handed on first, since the rows they belong to are about to be replaced.
    postPendingRow();
    // The display formats belong to the grid, not to the incoming rows, so they are copied over
    // after the move.
    const QHash<QString, QString> formats = model_->store().formats();
    model_->store() = std::move(rows);
    model_->store().setFormats(formats);
    // Both row numbers are cleared before storeChanged(), so any afterRebuild() that follows keeps
    // no row number from the old rows.
    lastRow_ = -1;
    newRow_ = -1;
    model_->storeChanged();
    fitColumnWidths();
    emit rowsReplaced();
}

void DataGrid::load(QSqlQuery &query)
{
    postPendingRow();
    // Only the fields of the defined columns are asked of the query.
    model_->store().load(query, columnFields());
    lastRow_ = -1;
    newRow_ = -1;
    model_->storeChanged();
    fitColumnWidths();
    emit rowsReplaced();
}

void DataGrid::setRows(const QStringList &fields, const QVector<QVariantList> &rows)
{
    postPendingRow();
    model_->store().setRows(fields, rows);
    lastRow_ = -1;
    newRow_ = -1;
    model_->storeChanged();
    fitColumnWidths();
    emit rowsReplaced();
}

void DataGrid::afterRebuild(int keepRow)
{
    const bool grouped = model_->groupColumn() >= 0;
    // Indentation is set only when grouped, so ungrouped rows have no branch gap.
    view_->setIndentation(grouped ? 14 : 0);
    if (grouped) {
        view_->expandAll();
        // A copy is read because collapse() emits collapsed, whose handler writes to collapsed_.
        const QStringList collapsed = collapsed_;
        for (int g = 0; g < model_->groups().size(); ++g)
            if (collapsed.contains(model_->groups()[g].key))
                view_->collapse(model_->index(g, 0));
    }
    header_->setSortIndicator(model_->sortColumn(), model_->sortOrder());

    // The current column is kept unless it is hidden or there is none.
    int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : -1;
    if (column < 0 || header_->isSectionHidden(column))
        column = view_->firstVisibleColumn();
    QModelIndex idx = model_->indexOfSourceRow(keepRow, column);
    // When keepRow is -1 or no longer shown (for example, filtered out), the first row in view
    // order becomes current.
    if (!idx.isValid() && !model_->viewRows().empty())
        idx = model_->indexOfSourceRow(model_->viewRows().front(), column);
    if (idx.isValid()) {
        if (idx.parent().isValid())
            view_->expand(idx.parent());
        view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The first row of a group: show its group row above it.
        view_->scrollTo(idx.parent().isValid() && idx.row() == 0 ? idx.parent() : idx);
    } else if (lastRow_ != -1) {
        const int previous = lastRow_;
        lastRow_ = -1;
        emit currentRowChanged(-1, previous);
    }
    updateBars();
}

int DataGrid::rowCount() const { return model_->store().rowCount(); }

QVariant DataGrid::value(int row, const QString &field) const
{
    const int f = model_->store().fieldIndex(field);
    if (row < 0 || row >= rowCount() || f < 0)
        return {};
    return model_->store().value(row, f);
}

QString DataGrid::displayText(int row, const QString &field) const
{
    const int f = model_->store().fieldIndex(field);
    if (row < 0 || row >= rowCount() || f < 0)
        return {};
    return model_->store().text(row, f);
}

int DataGrid::fieldNumber(const QString &field) const { return model_->store().fieldIndex(field); }

// Takes a field number from fieldNumber(), which spares the name lookup when many rows are read.
QVariant DataGrid::valueAt(int row, int fieldNumber) const
{
    const RowStore &store = model_->store();
    if (row < 0 || row >= store.rowCount() || fieldNumber < 0 || fieldNumber >= store.fieldCount())
        return {};
    return store.value(row, fieldNumber);
}

QString DataGrid::displayTextAt(int row, int fieldNumber) const
{
    const RowStore &store = model_->store();
    if (row < 0 || row >= store.rowCount() || fieldNumber < 0 || fieldNumber >= store.fieldCount())
        return {};
    return store.text(row, fieldNumber);
}

const RowStore &DataGrid::store() const { return model_->store(); }

QVector<int> DataGrid::rowsInViewOrder() const
{
    const std::vector<int> &v = model_->viewRows();
    return QVector<int>(v.begin(), v.end());
}

// Lists every stored row, 0 to rowCount() - 1, whatever the filters hide.
QVector<int> DataGrid::rowsInSourceOrder() const
{
    QVector<int> out(rowCount());
    std::iota(out.begin(), out.end(), 0);
    return out;
}

qint64 DataGrid::rawDataSize() const { return model_->store().rawSize(); }

int DataGrid::currentRow() const { return model_->sourceRow(view_->currentIndex()); }

// Returns false when the row has no index in the view, for example when it is filtered out or out
// of range. Otherwise its group is expanded so the row can be shown.
bool DataGrid::setCurrentRow(int row)
{
    int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : view_->firstVisibleColumn();
    const QModelIndex idx = model_->indexOfSourceRow(row, column);
    if (!idx.isValid())
        return false;
    if (idx.parent().isValid())
        view_->expand(idx.parent());
    view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(idx);
    return true;
}

QVariant DataGrid::currentValue(const QString &field) const { return value(currentRow(), field); }

QString DataGrid::currentField() const
{
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? model_->columns()[i.column()].field : QString();
}

void DataGrid::setCurrentField(const QString &field)
{
    const int l = columnOf(field);
    const QModelIndex i = view_->currentIndex();
    if (l >= 0 && i.isValid())
        view_->setCurrentIndex(i.siblingAtColumn(l));
}

void DataGrid::setSort(const QString &field, Qt::SortOrder order)
{
    // An empty field removes the sort.
    model_->sort(field.isEmpty() ? -1 : columnOf(field), order);
}

QString DataGrid::sortField() const
{
    const int c = model_->sortColumn();
    return c < 0 ? QString() : model_->columns()[c].field;
}

Qt::SortOrder DataGrid::sortOrder() const { return model_->sortOrder(); }

void DataGrid::setColumnFilter(const QString &field, const QVariantList &values)
{
    // Values become key strings through RowStore::keyText. An empty list gives an empty key set,
    // the same set "(Tümü)" applies.
    QSet<QString> keys;
    for (const QVariant &v : values)
        keys.insert(RowStore::keyText(v));
    model_->setFilter(columnOf(field), keys);
}

QStringList DataGrid::columnFilter(const QString &field) const
{
    QStringList keys = model_->filter(columnOf(field)).values();
    keys.sort();
    return keys;
}

void DataGrid::clearFilters() { model_->clearFilters(); }

QStringList DataGrid::filterChoices(const QString &field) const
{
    QStringList out;
    for (const GridModel::Value &v : model_->distinctValues(columnOf(field)))
        out << v.key;
    return out;
}

void DataGrid::setGroupField(const QString &field)
{
    collapsed_.clear();
    // An empty field removes grouping.
    model_->setGroupColumn(field.isEmpty() ? -1 : columnOf(field));
}

QString DataGrid::groupField() const
{
    const int c = model_->groupColumn();
    return c < 0 ? QString() : model_->columns()[c].field;
}

void DataGrid::setIncrementalSearch(bool on)
{
    view_->setIncrementalSearch(on);
    // Edit triggers are applied again because AnyKeyPressed depends on whether incremental search
    // is on.
    setEditable(isEditable());
}

QString DataGrid::searchText() const { return view_->searchText(); }

void DataGrid::setFilterButtonsShown(bool on) { header_->setButtonsShown(on); }

void DataGrid::setEditable(bool on)
{
    model_->setEditable(on);
    QAbstractItemView::EditTriggers t = QAbstractItemView::NoEditTriggers;
    if (on) {
        // With incremental search on, typed keys go to the search, so editing starts only on a
        // double click, the edit key or a click on a selected cell.
        t = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked;
        if (!view_->incrementalSearch())
            t |= QAbstractItemView::AnyKeyPressed;
    }
    view_->setEditTriggers(t);
}

bool DataGrid::isEditable() const { return model_->isEditable(); }

void DataGrid::setEditorFactory(const QString &field, EditorFactory factory)
{
    const int l = columnOf(field);
    if (l >= 0)
        delegate_->setEditorFactory(l, std::move(factory));
}

bool DataGrid::hasPendingRow() const { return pendingRow_ >= 0; }

void DataGrid::postPendingRow()
{
    // An editor still open holds the last typed value: hand it to the rows first.
    if (view_->isEditing()) {
        if (QWidget *editor = view_->indexWidget(view_->currentIndex())) {
            emit delegate_->commitData(editor);
            emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // The pending mark is cleared before the emit, so a listener that calls back into the grid
    // does not find the row still pending.
    if (pendingRow_ < 0)
        return;
    const int p = pendingRow_;
    pendingRow_ = -1;
    emit rowAboutToChange(p);
}

void DataGrid::setRowsAddable(bool on) { addable_ = on; }

void DataGrid::setRowsDeletable(bool on) { deletable_ = on; }

int DataGrid::appendRow()
{
    // Returns -1 when adding is off or the grid is not editable.
    if (!addable_ || !isEditable())
        return -1;
    // An untouched new row is reused rather than adding another empty row.
    if (newRow_ >= 0 && !newRowTyped_) {
        setCurrentRow(newRow_);
        return newRow_;
    }
    // Rows already edited are handed on first, as when the user moves to another row.
    postPendingRow();
    const int row = model_->appendRow();
    newRow_ = row;
    newRowTyped_ = false;
    if (!setCurrentRow(row)) {
        // A column filter hides the empty row: nowhere to type into it.
        dropNewRow();
        return -1;
    }
    return row;
}

bool DataGrid::setValue(int row, const QString &field, const QVariant &value)
{
    const int f = model_->store().fieldIndex(field);
    if (row < 0 || row >= rowCount() || f < 0 || !model_->store().setValue(row, f, value))
        return false;
    view_->viewport()->update();
    return true;
}

bool DataGrid::isNewRow(int row) const { return row >= 0 && row == newRow_; }

// Once the caller has stored the new row, it counts as an ordinary row and is never dropped.
void DataGrid::rowStored(int row)
{
    if (row == newRow_)
        newRow_ = -1;
}

void DataGrid::dropNewRow()
{
    if (newRow_ < 0)
        return;
    // Pending and last-row marks on the dropped row are cleared, so no rowAboutToChange or
    // currentRowChanged refers to a row that no longer exists.
    if (pendingRow_ == newRow_)
        pendingRow_ = -1;
    const int row = newRow_;
    newRow_ = -1;
    newRowTyped_ = false;
    if (lastRow_ == row)
        lastRow_ = -1;
    model_->dropLastRow();
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Keys are taken over only while the grid is editable and no editor is open. Masking
    // KeypadModifier lets keypad Insert and Down count too.
    if (watched == view_ && event->type() == QEvent::KeyPress && !view_->isEditing() && isEditable()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (addable_ && mods == Qt::NoModifier && key->key() == Qt::Key_Insert) {
            appendRow();
            return true;
        }
        // Down on the last row in view order, or in an empty grid, appends a row rather than
        // stopping.
        if (addable_ && mods == Qt::NoModifier && key->key() == Qt::Key_Down) {
            const QVector<int> rows = rowsInViewOrder();
            if (rows.isEmpty() || currentRow() == rows.last()) {
                appendRow();
                return true;
            }
        }
        // On a new row typing fills the cell rather than searching.
        if (newRow_ >= 0 && currentRow() == newRow_ && !(mods & ~Qt::ShiftModifier) && !key->text().isEmpty()
            && key->text().at(0).isPrint() && view_->currentIndex().isValid()) {
            // The key is forwarded to the opened editor so the first character lands in the cell;
            // if no editor opens, the key goes on to the usual handling.
            view_->edit(view_->currentIndex());
            if (QWidget *editor = view_->indexWidget(view_->currentIndex())) {
                QCoreApplication::sendEvent(editor, event);
                return true;
            }
        }
        // Ctrl+Delete only asks the deleteRequested receiver to delete. The key is consumed even
        // when there is no current row.
        if (deletable_ && mods == Qt::ControlModifier && key->key() == Qt::Key_Delete) {
            if (currentRow() >= 0)
                emit deleteRequested(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DataGrid::setRowsFitText(bool on)
{
    view_->setWordWrap(on);
    // Rows that wrap their text need their own heights, so uniform heights stay on only when
    // wrapping is off.
    view_->setUniformRowHeights(!on);
    view_->setTextElideMode(on ? Qt::ElideNone : Qt::ElideRight);
}

void DataGrid::updateBars()
{
    QStringList filtered;
    // Filtered headings are listed in the header's visual order.
    for (int v = 0; v < header_->count(); ++v) {
        const int l = header_->logicalIndex(v);
        if (model_->filteredColumns().contains(l))
            filtered << model_->columns()[l].heading;
    }
    bar_->update(view_->searchText(), filtered);
}

void DataGrid::filterPopup(int column, const QPoint &globalPos)
{
    // The column's current filter decides which values start checked.
    const QSet<QString> current = model_->filter(column);
    QVector<ChecklistPopup::Item> items;
    for (const GridModel::Value &v : model_->distinctValues(column))
        items.push_back({v.text, v.key, current.contains(v.key)});
    // Parented to the grid, the popup deletes itself when closed.
    auto *popup = new ChecklistPopup(ChecklistPopup::Filter, items, this);
    connect(popup, &ChecklistPopup::accepted, this, [this, column](const QStringList &keys) {
        model_->setFilter(column, QSet<QString>(keys.begin(), keys.end()));
    });
    connect(popup, &ChecklistPopup::allChosen, this, [this, column] { model_->setFilter(column, {}); });
    popup->popup(globalPos);
}

void DataGrid::columnChooser(const QPoint &globalPos)
{
    QVector<ChecklistPopup::Item> items;
    for (const GridColumn &c : allColumnsInDefinitionOrder())
        items.push_back({c.heading, c.field, c.visible});
    auto *popup = new ChecklistPopup(ChecklistPopup::Immediate, items, this);
    connect(popup, &ChecklistPopup::toggled, this, [this](const QString &field, bool on) {
        // Unchecking the last visible column is ignored, so at least one column stays shown.
        if (on || visibleColumnsInOrder().size() > 1)
            setColumnVisible(field, on);
    });
    popup->popup(globalPos);
}

void DataGrid::headerMenu(const QPoint &pos)
{
    // logicalIndexAt gives -1 over the empty part of the header, so column actions are added only
    // over a heading.
    const int l = header_->logicalIndexAt(pos);
    const QPoint global = header_->viewport()->mapToGlobal(pos);
    QMenu menu(this);
    if (l >= 0) {
        menu.addAction(tr("Artan Sırala"), this, [this, l] { model_->sort(l, Qt::AscendingOrder); });
        menu.addAction(tr("Azalan Sırala"), this, [this, l] { model_->sort(l, Qt::DescendingOrder); });
    }
    menu.addAction(tr("Sıralamayı Kaldır"), this, [this] { model_->sort(-1); })->setEnabled(model_->sortColumn() >= 0);
    menu.addSeparator();
    if (l >= 0)
        menu.addAction(tr("Bu Sütuna Göre Grupla"), this, [this, l] {
            collapsed_.clear();
            model_->setGroupColumn(l);
        });
    menu.addAction(tr("Gruplamayı Kaldır"), this, [this] { setGroupField(QString()); })->setEnabled(model_->groupColumn() >= 0);
    menu.addSeparator();
    if (l >= 0) {
        menu.addAction(tr("Süzgeç..."), this, [this, l, global] { filterPopup(l, global); });
        menu.addAction(tr("Süzgeci Kaldır"), this, [this, l] { model_->setFilter(l, {}); })
            ->setEnabled(model_->filteredColumns().contains(l));
    }
    menu.addAction(tr("Tüm Süzgeçleri Kaldır"), this, &DataGrid::clearFilters)->setEnabled(!model_->filteredColumns().isEmpty());
    menu.addSeparator();
    if (l >= 0) {
        menu.addAction(tr("Sütunu Gizle"), this, [this, l] { header_->setSectionHidden(l, true); })
            ->setEnabled(visibleColumnsInOrder().size() > 1);
        menu.addAction(tr("En Uygun Genişlik"), this, [this, l] { view_->resizeColumnToContents(l); });
    }
    menu.addAction(tr("Sütun Seçimi..."), this, [this, global] { columnChooser(global); });
    menu.exec(global);
}

namespace {

// Returns the stored spelling of a group that matches case-insensitively, so reading and rewriting
// hit the existing group rather than making a second one.
QString findGroup(QSettings &s, const QString &section)
{
    const QStringList groups = s.childGroups();
    for (const QString &g : groups)
        if (g.compare(section, Qt::CaseInsensitive) == 0)
            return g;
    return QString();
}

} // namespace

Status DataGrid::saveLayout(const QString &path, const QString &section) const
{
    QSettings s(path, QSettings::IniFormat);
    QString group = findGroup(s, section);
    if (group.isEmpty())
        group = section;
    // The old group is removed first so keys no longer written do not linger.
    s.remove(group);
    s.beginGroup(group);
    QStringList order, widths, hidden;
    for (int v = 0; v < header_->count(); ++v) {
        const int l = header_->logicalIndex(v);
        const QString field = model_->columns()[l].field;
        order << field;
        // Widths come from the hints, so a hidden column keeps the width it had when last shown.
        widths << QString::number(model_->columnWidthHint(l));
        if (header_->isSectionHidden(l))
            hidden << field;
    }
    s.setValue("Columns", order);
    s.setValue("Widths", widths);
    s.setValue("Hidden", hidden);
    s.setValue("SortField", sortField());
    s.setValue("SortOrder", model_->sortOrder() == Qt::AscendingOrder ? "asc" : "desc");
    s.setValue("GroupField", groupField());
    // Filters are stored as one compact JSON object mapping each field to its sorted keys.
    QJsonObject filters;
    for (int c : model_->filteredColumns()) {
        QStringList keys = model_->filter(c).values();
        keys.sort();
        filters.insert(model_->columns()[c].field, QJsonArray::fromStringList(keys));
    }
    s.setValue("Filters", QString::fromUtf8(QJsonDocument(filters).toJson(QJsonDocument::Compact)));
    s.endGroup();
    s.sync();
    // The result of the write is known only after sync().
    if (s.status() != QSettings::NoError)
        return Status::failure(tr("Izgara düzeni yazılamadı: %1").arg(path));
    return {};
}

Status DataGrid::restoreLayout(const QString &path, const QString &section)
{
    // A missing file is not an error; the grid keeps its current layout.
    if (!QFileInfo::exists(path))
        return {};
    // Restored or current widths win over auto-fitting, even for columns the file gives no width.
    fitWidths_.clear();
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError || !QFileInfo(path).isReadable())
        return Status::failure(tr("Izgara düzeni okunamadı: %1").arg(path));
    const QString group = findGroup(s, section);
    if (group.isEmpty())
        return {};
    s.beginGroup(group);
    const QStringList order = s.value("Columns").toStringList();
    const QStringList widths = s.value("Widths").toStringList();
    const QStringList hidden = s.value("Hidden").toStringList();
    // pos counts only columns that still exist, so dropped fields leave no gaps. Example: saved
    // "A,X,B" with X gone puts A at 0 and B at 1; columns missing from the list follow them.
    int pos = 0;
    for (int i = 0; i < order.size(); ++i) {
        const int l = columnOf(order[i]);
        if (l < 0)
            continue;   // a column this grid no longer has
        header_->moveSection(header_->visualIndex(l), pos++);
        // A missing or non-positive width keeps the column's current width.
        const int w = i < widths.size() ? widths[i].toInt() : 0;
        const bool hide = hidden.contains(order[i], Qt::CaseInsensitive);
        header_->setSectionHidden(l, false);
        if (w > 0) {
            header_->resizeSection(l, w);
            model_->setColumnWidthHint(l, w);
        }
        header_->setSectionHidden(l, hide);
    }
    if (s.contains("SortField")) {
        const QString f = s.value("SortField").toString();
        const Qt::SortOrder o = s.value("SortOrder").toString() == "desc" ? Qt::DescendingOrder : Qt::AscendingOrder;
        // Sort and grouping are applied only when the field is empty, which means none, or still
        // exists.
        if (f.isEmpty() || columnOf(f) >= 0)
            setSort(f, o);
    }
    if (s.contains("GroupField")) {
        const QString f = s.value("GroupField").toString();
        if (f.isEmpty() || columnOf(f) >= 0)
            setGroupField(f);
    }
    if (s.contains("Filters")) {
        const QJsonObject filters = QJsonDocument::fromJson(s.value("Filters").toString().toUtf8()).object();
        // Filters are cleared first, so only the saved ones apply; fields this grid lacks are
        // skipped.
        model_->clearFilters();
        for (auto it = filters.constBegin(); it != filters.constEnd(); ++it) {
            const int c = columnOf(it.key());
            if (c < 0)
                continue;
            QSet<QString> keys;
            for (const QJsonValue &v : it.value().toArray())
                keys.insert(v.toString());
            model_->setFilter(c, keys);
        }
    }
    s.endGroup();
    return {};
}

} // namespace ruvo
