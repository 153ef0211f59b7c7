#include "data/report/reportdata.h"

#include "data/grid/datagrid.h"
#include "data/grid/gridmodel.h"

#include <QTreeView>

namespace ruvo {

ReportData::ReportData(QStringList fields, QVector<QStringList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{
    for (int i = 0; i < fields_.size(); ++i)
        index_.insert(fields_[i].toUpper(), i);
}

ReportData ReportData::fromGrid(const DataGrid &grid)
{
    QStringList fields;
    QVector<int> numbers;
    for (const GridColumn &c : grid.visibleColumnsInOrder()) {
        fields << c.field;
        numbers << grid.fieldNumber(c.field);
    }
    QVector<QStringList> rows;
    for (int r : grid.rowsInViewOrder()) {
        QStringList row;
        row.reserve(numbers.size());
        for (int f : numbers)
            row << (f >= 0 ? grid.displayTextAt(r, f) : QString());
        rows << row;
    }
    ReportData data(fields, rows);
    // Group positions count in the shown rows, as the report's rows do.
    if (const auto *model = qobject_cast<const GridModel *>(grid.view()->model()); model && model->groupColumn() >= 0) {
        QVector<Group> groups;
        for (const GridModel::Group &g : model->groups())
            if (g.count > 0)
                groups << Group{g.first, g.label};
        data.setGroups(groups);
    }
    return data;
}

QString ReportData::textAt(int row, int field) const
{
    if (row < 0 || row >= rows_.size() || field < 0)
        return QString();
    return rows_[row].value(field);
}

} // namespace ruvo
