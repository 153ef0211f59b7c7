/*
 * Presents a RowStore to a QTreeView as a flat table or as a two-level tree of groups. rebuild
 * turns the store into view_, the source rows that pass the filters in sort order, into groups_,
 * runs of equal group keys inside view_, and into posOf_, each source row's position in view_ or
 * -1. Each change of columns, rows, sort, filter or grouping wraps rebuild in beginResetModel and
 * endResetModel, so views get a full reset. Plain rows and group rows carry TopLevel as internal
 * id and rows under a group carry the group number plus one; sourceRow and indexOfSourceRow
 * translate between indexes and source rows.
 */
#include "gridmodel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>
#include <limits>

namespace ruvo {

namespace {
constexpr quintptr TopLevel = 0;   // internal id of top-level items; children carry group + 1
}

GridModel::GridModel(QObject *parent) : QAbstractItemModel(parent) {}

void GridModel::setColumns(const QVector<GridColumn> &columns)
{
    beginResetModel();
    // Filters, sort and grouping are keyed by column number, so they are cleared here: a new
    // column list may give the same numbers to other fields.
    columns_ = columns;
    QHash<QString, QString> formats;
    for (const GridColumn &c : columns)
        if (!c.format.isEmpty())
            formats.insert(c.field, c.format);
    store_.setFormats(formats);
    filters_.clear();
    sortColumn_ = -1;
    groupColumn_ = -1;
    mapFields();
    rebuild();
    endResetModel();
}

void GridModel::mapFields()
{
    // fieldIdx_ holds, per column, the store's field number or -1, and must be rebuilt whenever
    // the columns or the store change, as setColumns and storeChanged do.
    fieldIdx_.resize(columns_.size());
    for (int c = 0; c < columns_.size(); ++c)
        fieldIdx_[c] = store_.fieldIndex(columns_[c].field);
}

int GridModel::columnOf(const QString &field) const
{
    // The match ignores letter case; the first matching column wins.
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void GridModel::storeChanged()
{
    beginResetModel();
    // Columns, sort, filters and grouping are kept; only the field numbers are mapped again.
    mapFields();
    rebuild();
    endResetModel();
}

int GridModel::appendRow()
{
    beginResetModel();
    // The new row goes through rebuild like any other, so filters and sort apply to it; the
    // store's source row number is returned.
    const int row = store_.appendRow();
    rebuild();
    endResetModel();
    return row;
}

void GridModel::dropLastRow()
{
    beginResetModel();
    store_.dropLastRow();
    rebuild();
    endResetModel();
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    // -1 or any column out of range means the query's order.
    sortColumn_ = column >= 0 && column < columns_.size() ? column : -1;
    sortOrder_ = order;
    rebuild();
    endResetModel();
    if (!columns_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

void GridModel::setFilter(int column, const QSet<QString> &keys)
{
    // Columns out of range are ignored without a reset.
    if (column < 0 || column >= columns_.size())
        return;
    beginResetModel();
    if (keys.isEmpty())
        filters_.remove(column);
    else
        filters_.insert(column, keys);
    rebuild();
    endResetModel();
    // Only this section's header is refreshed, which updates its filter button highlight.
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::clearFilters()
{
    // With no filters there is no reset, so views keep their expanded groups and scroll position.
    if (filters_.isEmpty())
        return;
    beginResetModel();
    filters_.clear();
    rebuild();
    endResetModel();
    if (!columns_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

void GridModel::setGroupColumn(int column)
{
    beginResetModel();
    // -1 or any column out of range turns grouping off.
    groupColumn_ = column >= 0 && column < columns_.size() ? column : -1;
    rebuild();
    endResetModel();
}

// A row passes when its key is in the set of every filter. skipColumn lets distinctValues ignore a
// column's own filter, so its choices are not cut down to the values already chosen. A column
// without a field compares the empty key, the one standing for empty.
bool GridModel::passes(int row, int skipColumn) const
{
    for (auto it = filters_.constBegin(); it != filters_.constEnd(); ++it) {
        if (it.key() == skipColumn)
            continue;
        const int f = fieldOf(it.key());
        if (!it.value().contains(f < 0 ? QString() : store_.key(row, f)))
            return false;
    }
    return true;
}

void GridModel::rebuild()
{
    const int n = store_.rowCount();
    view_.clear();
    view_.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        if (filters_.isEmpty() || passes(r, -1))
            view_.push_back(r);

    const int sf = fieldOf(sortColumn_);
    if (sf >= 0) {
        const std::vector<qint64> &k = store_.orderKeys(sf);
        // stable_sort keeps the query's order among equal keys in both directions.
        if (sortOrder_ == Qt::AscendingOrder)
            std::stable_sort(view_.begin(), view_.end(), [&k](int a, int b) { return k[size_t(a)] < k[size_t(b)]; });
        else
            std::stable_sort(view_.begin(), view_.end(), [&k](int a, int b) { return k[size_t(a)] > k[size_t(b)]; });
    }

    groups_.clear();
    const int gf = fieldOf(groupColumn_);
    if (gf >= 0) {
        // NULL and empty text make one group, "(Boş)".
        std::vector<qint64> k = store_.orderKeys(gf);
        if (store_.kind(gf) == RowStore::Text)
            for (int r : view_)
                if (k[size_t(r)] != std::numeric_limits<qint64>::min() && store_.text(r, gf).isEmpty())
                    k[size_t(r)] = std::numeric_limits<qint64>::min();
        // Groups follow the sort direction only when grouping by the sorted column; otherwise they
        // ascend, and the stable sort keeps the column sort inside each group.
        const bool desc = groupColumn_ == sortColumn_ && sortOrder_ == Qt::DescendingOrder;
        std::stable_sort(view_.begin(), view_.end(), [&k, desc](int a, int b) {
            return desc ? k[size_t(a)] > k[size_t(b)] : k[size_t(a)] < k[size_t(b)];
        });
        const QString heading = columns_[groupColumn_].heading;
        // Groups are maximal runs of equal keys, so groups_ is ordered by first, which the binary
        // search in indexOfSourceRow needs. Keys 5, 5, 7 give groups starting at 0 with 2 rows and
        // at 2 with 1 row.
        for (size_t i = 0; i < view_.size();) {
            size_t j = i + 1;
            while (j < view_.size() && k[size_t(view_[j])] == k[size_t(view_[i])])
                ++j;
            Group g;
            g.first = int(i);
            g.count = int(j - i);
            // Key and label come from the group's first row; the label reads like "City: Ankara
            // (12)".
            g.key = store_.key(view_[i], gf);
            const QString shown = store_.text(view_[i], gf);
            g.label = QStringLiteral("%1: %2 (%3)")
                          .arg(heading, shown.isEmpty() ? tr("(Boş)") : shown)
                          .arg(g.count);
            groups_.push_back(g);
            i = j;
        }
    }

    // Rows left out by filters keep -1, so indexOfSourceRow gives an invalid index for them.
    posOf_.assign(size_t(n), -1);
    for (size_t i = 0; i < view_.size(); ++i)
        posOf_[size_t(view_[i])] = int(i);
    emit viewRebuilt();
}

// Returns each distinct non-empty key once with its shown text, ordered by sort key ascending, and
// one "(Boş)" entry with an empty key first when any row is empty. Rows hidden by other columns'
// filters are not counted.
QVector<GridModel::Value> GridModel::distinctValues(int column) const
{
    QVector<Value> out;
    const int f = fieldOf(column);
    if (f < 0)
        return out;
    const std::vector<qint64> &k = store_.orderKeys(f);
    QHash<QString, int> seen;
    std::vector<std::pair<qint64, int>> order;   // sort key, index in out
    bool empty = false;
    for (int r = 0; r < store_.rowCount(); ++r) {
        if (!filters_.isEmpty() && !passes(r, column))
            continue;
        const QString key = store_.key(r, f);
        if (key.isEmpty()) {
            empty = true;
            continue;
        }
        // The first row with a key supplies its text and sort key.
        if (seen.contains(key))
            continue;
        seen.insert(key, int(out.size()));
        order.emplace_back(k[size_t(r)], int(out.size()));
        out.push_back({key, store_.text(r, f)});
    }
    std::stable_sort(order.begin(), order.end(), [](auto a, auto b) { return a.first < b.first; });
    QVector<Value> sorted;
    sorted.reserve(out.size() + 1);
    if (empty)
        sorted.push_back({QString(), tr("(Boş)")});
    for (const auto &o : order)
        sorted.push_back(out[o.second]);
    return sorted;
}

int GridModel::sourceRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    if (groupColumn_ >= 0 && !groups_.isEmpty()) {
        // While grouping, top-level indexes are group rows and have no source row; a child's
        // internal id minus one is its group.
        if (index.internalId() == TopLevel)
            return -1;
        const Group &g = groups_[int(index.internalId() - 1)];
        return view_[size_t(g.first + index.row())];
    }
    // Grouping with no groups shows no rows at all.
    if (groupColumn_ >= 0)
        return -1;
    return index.row() < int(view_.size()) ? view_[size_t(index.row())] : -1;
}

bool GridModel::isGroupRow(const QModelIndex &index) const
{
    return index.isValid() && groupColumn_ >= 0 && index.internalId() == TopLevel;
}

QModelIndex GridModel::indexOfSourceRow(int row, int column) const
{
    if (row < 0 || row >= int(posOf_.size()) || posOf_[size_t(row)] < 0 || column < 0)
        return {};
    const int pos = posOf_[size_t(row)];
    if (groupColumn_ < 0)
        return createIndex(pos, column, TopLevel);
    // upper_bound finds the first group starting after pos, so the group before it holds pos. With
    // groups starting at 0, 2 and 5 and pos 3, g is 1, the row is 1 within it and the internal id
    // is 2.
    auto it = std::upper_bound(groups_.cbegin(), groups_.cend(), pos,
                               [](int p, const Group &g) { return p < g.first; });
    const int g = int(it - groups_.cbegin()) - 1;
    return createIndex(pos - groups_[g].first, column, quintptr(g + 1));
}

QString GridModel::text(int row, int column) const
{
    const int f = fieldOf(column);
    return f < 0 ? QString() : store_.text(row, f);
}

QVariant GridModel::value(int row, int column) const
{
    const int f = fieldOf(column);
    return f < 0 ? QVariant() : store_.value(row, f);
}

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columns_.size())
        return {};
    if (!parent.isValid()) {
        const int n = groupColumn_ >= 0 ? int(groups_.size()) : int(view_.size());
        return row < n ? createIndex(row, column, TopLevel) : QModelIndex();
    }
    // Children exist only under group rows while grouping.
    if (groupColumn_ < 0 || parent.internalId() != TopLevel || parent.row() >= groups_.size())
        return {};
    return row < groups_[parent.row()].count ? createIndex(row, column, quintptr(parent.row() + 1)) : QModelIndex();
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == TopLevel)
        return {};
    // A child's parent is its group row in column 0.
    return createIndex(int(child.internalId() - 1), 0, TopLevel);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return groupColumn_ >= 0 ? int(groups_.size()) : int(view_.size());
    // Only column 0 of a group row has children, the column the tree expands in.
    if (groupColumn_ >= 0 && parent.internalId() == TopLevel && parent.column() == 0 && parent.row() < groups_.size())
        return groups_[parent.row()].count;
    return 0;
}

int GridModel::columnCount(const QModelIndex &) const
{
    return int(columns_.size());
}

bool GridModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Group rows answer only GroupRowRole, the tooltip and a bold font; their DisplayRole is
    // empty.
    if (isGroupRow(index)) {
        const Group &g = groups_[index.row()];
        switch (role) {
        case GroupRowRole: return g.label;
        case Qt::ToolTipRole: return g.label;
        case Qt::FontRole: { QFont f; f.setBold(true); return f; }
        default: return {};
        }
    }
    const int row = sourceRow(index);
    const int f = fieldOf(index.column());
    if (row < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return f < 0 ? QString() : store_.text(row, f);
    case Qt::EditRole: {
        if (f < 0)
            return {};
        const QVariant v = store_.value(row, f);
        // Times and numbers are edited as text: "hh:mm", every digit with a
        // decimal comma.
        if (store_.kind(f) == RowStore::Time || store_.kind(f) == RowStore::Real)
            return RowStore::displayText(v);
        return v;
    }
    case Qt::TextAlignmentRole:
        // Integers and reals are right-aligned.
        if (f >= 0 && (store_.kind(f) == RowStore::Integer || store_.kind(f) == RowStore::Real))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case SourceRowRole:
        return row;
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The editable flag already refuses read-only columns, group rows, fields the store lacks and
    // a grid that is not editable.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = sourceRow(index);
    const int f = fieldOf(index.column());
    if (row < 0 || f < 0)
        return false;
    const QVariant old = store_.value(row, f);
    if (!store_.setValue(row, f, value))
        return false;
    const QVariant now = store_.value(row, f);
    // A change is judged by null-ness and key text, so writing an equal value emits neither
    // dataChanged nor cellEdited, though setData still returns true. cellEdited carries the source
    // row and the values as the store holds them.
    if (old.isNull() != now.isNull() || RowStore::keyText(old) != RowStore::keyText(now)) {
        emit dataChanged(index, index);
        emit cellEdited(row, index.column(), old, now);
    }
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Group rows can be selected but never edited, and may have children.
    if (isGroupRow(index))
        return fl;
    fl |= Qt::ItemNeverHasChildren;
    if (editable_ && !columns_[index.column()].readOnly && fieldOf(index.column()) >= 0)
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return columns_[section].heading;
    case FilterActiveRole:
        // True while the column has a filter; FilterHeader highlights that section's button.
        return filters_.contains(section);
    default:
        return {};
    }
}

} // namespace ruvo
