#pragma once
#include "data/grid/datagrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTreeView>

// One column of a grid as the user sees it: rows after filters and sort.
inline QStringList viewColumn(const ruvo::DataGrid *grid, const QString &field)
{
    QStringList out;
    for (int r : grid->rowsInViewOrder())
        out << grid->value(r, field).toString();
    return out;
}

// The first loaded row whose `field` holds `value`; -1 when none does.
inline int rowOf(const ruvo::DataGrid *grid, const QString &field, const QVariant &value)
{
    for (int r : grid->rowsInSourceOrder())
        if (grid->value(r, field) == value)
            return r;
    return -1;
}

// Types `text` into a cell the way the user does: the cell's own editor.
inline void typeInto(ruvo::DataGrid *grid, int row, const QString &field, const QString &text)
{
    QVERIFY(grid->setCurrentRow(row));
    grid->setCurrentField(field);
    QTreeView *view = grid->view();
    const QModelIndex index = view->currentIndex();
    view->edit(index);
    QWidget *editor = view->indexWidget(index);
    QVERIFY2(editor, qPrintable(field));
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentText(text);
    else if (auto *date = qobject_cast<QDateEdit *>(editor))
        date->setDate(QDate::fromString(text, QStringLiteral("dd.MM.yyyy")));
    else
        QFAIL("unexpected editor");
}
