#pragma once
#include "gridcolumn.h"
#include "rowstore.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <QVector>
#include <vector>

namespace ruvo {

// The grid's view of a RowStore: a vector of row numbers after the column
// filters and the sort, optionally split into groups (two-level tree: group
// rows with their rows as children). Rows are never moved in the store.
class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Roles { FilterActiveRole = Qt::UserRole + 1, GroupRowRole, SourceRowRole };

    struct Group {
        int first = 0;   // position in viewRows()
        int count = 0;
        QString key;
        QString label;
    };
    struct Value {
        QString key;     // empty: "(Boş)"
        QString text;
    };

    explicit GridModel(QObject *parent = nullptr);

    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return columns_; }
    int columnOf(const QString &field) const;            // ignores case; -1 when unknown
    RowStore &store() { return store_; }
    const RowStore &store() const { return store_; }
    void storeChanged();                                  // after the store was (re)filled
    int appendRow();                                      // an empty row at the end of the store
    void dropLastRow();

    // Pixel width of a column, kept also while the column is hidden.
    void setColumnWidthHint(int column, int width) { if (column >= 0 && column < columns_.size()) columns_[column].width = width; }
    int columnWidthHint(int column) const { return column >= 0 && column < columns_.size() ? columns_[column].width : 0; }

    void setEditable(bool on) { editable_ = on; }
    bool isEditable() const { return editable_; }

    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setFilter(int column, const QSet<QString> &keys);   // empty set clears
    QSet<QString> filter(int column) const { return filters_.value(column); }
    QList<int> filteredColumns() const { return filters_.keys(); }
    void clearFilters();
    // Distinct values of a column among the rows that the other columns'
    // filters let through, in the column's sort order, "(Boş)" first.
    QVector<Value> distinctValues(int column) const;

    void setGroupColumn(int column);                          // -1: no grouping
    int groupColumn() const { return groupColumn_; }
    const QVector<Group> &groups() const { return groups_; }

    const std::vector<int> &viewRows() const { return view_; }
    int sourceRow(const QModelIndex &index) const;            // -1 for group rows
    QModelIndex indexOfSourceRow(int row, int column) const;  // invalid when filtered out
    bool isGroupRow(const QModelIndex &index) const;
    int fieldOf(int column) const { return column >= 0 && column < fieldIdx_.size() ? fieldIdx_[column] : -1; }
    QString text(int row, int column) const;
    QVariant value(int row, int column) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void cellEdited(int row, int column, const QVariant &oldValue, const QVariant &newValue);
    void viewRebuilt();

private:
    void rebuild();
    void mapFields();
    bool passes(int row, int skipColumn) const;

    QVector<GridColumn> columns_;
    QVector<int> fieldIdx_;
    RowStore store_;
    bool editable_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int groupColumn_ = -1;
    QHash<int, QSet<QString>> filters_;
    std::vector<int> view_;
    std::vector<int> posOf_;      // source row -> position in view_, -1 when filtered out
    QVector<Group> groups_;
};

} // namespace ruvo
