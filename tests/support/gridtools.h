#pragma once
#include "data/grid/datagrid.h"

#include <QStringList>

// One column of a grid as the user sees it: rows after filters and sort.
inline QStringList viewColumn(const ruvo::DataGrid *grid, const QString &field)
{
    QStringList out;
    for (int r : grid->rowsInViewOrder())
        out << grid->value(r, field).toString();
    return out;
}
