#include "data/report/reportdata.h"

#include "data/grid/datagrid.h"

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
    return ReportData(fields, rows);
}

QString ReportData::textAt(int row, int field) const
{
    if (row < 0 || row >= rows_.size() || field < 0)
        return QString();
    return rows_[row].value(field);
}

} // namespace ruvo
