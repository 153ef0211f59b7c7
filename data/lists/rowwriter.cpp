#include "data/lists/rowwriter.h"

#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "data/lists/listquery.h"
#include "data/openrow.h"

#include <QTimer>

#include <algorithm>

namespace ruvo {

ListRowWriter::ListRowWriter(const Context &context, const TableDesc &table, DataGrid *grid, QWidget *screen,
                             Insert insert)
    : QObject(screen), context_(context), table_(table), grid_(grid), screen_(screen), insert_(std::move(insert))
{
    connect(grid_, &DataGrid::cellEdited, this,
            [this](int row, const QString &field, const QVariant &o, const QVariant &) { onCellEdited(row, field, o); });
    connect(grid_, &DataGrid::rowAboutToChange, this, [this](int row) { write(row); });
    connect(grid_, &DataGrid::currentRowChanged, this, &ListRowWriter::onCurrentRowChanged);
}

Record ListRowWriter::gridRow(int row) const
{
    Record r(table_);
    for (const ColumnDesc &c : table_.columns())
        r.setValue(c.name, grid_->value(row, c.name));
    return r;
}

Record ListRowWriter::storedRow(int row) const
{
    return originals_.contains(row) ? originals_.value(row) : gridRow(row);
}

void ListRowWriter::onCellEdited(int row, const QString &field, const QVariant &oldValue)
{
    if (grid_->isNewRow(row) || originals_.contains(row))
        return;
    Record original = gridRow(row);
    original.setValue(field, oldValue);
    originals_.insert(row, original);
}

void ListRowWriter::onCurrentRowChanged(int row, int previous)
{
    // A refused row that the grid no longer counts as edited is tried again
    // when it is left.
    if (previous >= 0 && previous != row && previous != justTried_
        && (originals_.contains(previous) || failedNew_.contains(previous)))
        write(previous);
}

bool ListRowWriter::write(int row)
{
    if (row < 0 || row >= grid_->rowCount())
        return true;
    tried_.insert(row);
    Status s;
    if (grid_->isNewRow(row)) {
        Record typed = gridRow(row);
        if (typed == Record(table_))
            return true; // nothing typed: the grid lets the empty row go
        s = insert_ ? insert_(context_.db(), typed) : ListQuery::insertRow(context_.db(), typed);
        if (s) {
            // Values the table gave the row (a record number) show at once.
            for (const ColumnDesc &c : table_.columns())
                if (typed.value(c.name) != grid_->value(row, c.name))
                    grid_->setValue(row, c.name, typed.value(c.name));
            grid_->rowStored(row);
            failedNew_.remove(row);
            return true;
        }
        failedNew_.insert(row);
    } else {
        if (!originals_.contains(row))
            return true;
        // A table that numbers its rows finds the row by its number, even
        // where the key column repeats or was edited.
        const bool byNumber = !table_.rowNumberColumn().isEmpty();
        OpenRow open = keyColumn_.isEmpty() || byNumber ? OpenRow(table_)
                                                        : OpenRow(KeyedTable(table_, keyColumn_, keyColumn_));
        open.opened(originals_.value(row));
        const QString what = describe_ ? describe_(row) : QString();
        bool asked = false;
        Record now = gridRow(row);
        const Result<OpenRow::Done> done =
            open.save(context_.db(), keyColumn_.isEmpty() ? QVariant() : now.value(keyColumn_), now,
                      [this, &what, &asked](Clash clash, ClashAction action, const QString &details) {
                asked = true;
                if (!context_.dialogs)
                    return ClashAnswer::Cancel;
                return context_.dialogs->clashQuestion(screen_, screen_->windowTitle(),
                                                       clashQuestionText(clash, what, action, details), action);
            });
        if (!done) {
            s = done.status();
        } else {
            switch (done->outcome) {
            case OpenRow::Outcome::Written:
                originals_.remove(row);
                // Written over another user's row, or beside another user's
                // change of other fields: the rows as the table holds them.
                if (asked || !done->merged.isEmpty())
                    QTimer::singleShot(0, this, &ListRowWriter::reloadWanted);
                if (!done->merged.isEmpty())
                    tell(mergedSaveNote(QStringLiteral("%1 kaydedildi").arg(what.isEmpty() ? QStringLiteral("Kayıt") : what),
                                        done->merged));
                return true;
            case OpenRow::Outcome::Reload:
                originals_.remove(row);
                QTimer::singleShot(0, this, &ListRowWriter::reloadWanted);
                return true;
            case OpenRow::Outcome::Cancelled:
                backTo(row);
                return false;
            case OpenRow::Outcome::Unsure:
                tell(unknownOutcomeText(what, ClashAction::Save, done->known, done->written));
                if (done->written) {
                    originals_.remove(row);
                    return true;
                }
                backTo(row);
                return false;
            }
        }
    }
    tell(s.message());
    backTo(row);
    return false;
}

void ListRowWriter::backTo(int row)
{
    justTried_ = row;
    QTimer::singleShot(0, this, [this, row] {
        if ((originals_.contains(row) || failedNew_.contains(row)) && grid_->currentRow() != row)
            grid_->setCurrentRow(row);
        justTried_ = -1;
    });
}

bool ListRowWriter::postAll()
{
    // Each row is tried once: the grid may have announced it already.
    tried_.clear();
    grid_->postPendingRow();
    const QList<int> rows = originals_.keys() + failedNew_.values();
    for (int row : rows)
        if (!tried_.contains(row))
            write(row);
    return !hasUnwritten();
}

QList<int> ListRowWriter::unwrittenRows() const
{
    QSet<int> rows(failedNew_);
    for (auto it = originals_.cbegin(); it != originals_.cend(); ++it)
        rows.insert(it.key());
    if (grid_->hasPendingRow() && grid_->isNewRow(grid_->currentRow()))
        rows.insert(grid_->currentRow());
    QList<int> sorted(rows.cbegin(), rows.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void ListRowWriter::discard()
{
    originals_.clear();
    failedNew_.clear();
}

void ListRowWriter::forget(int row)
{
    originals_.remove(row);
    failedNew_.remove(row);
}

void ListRowWriter::rowsReplaced()
{
    discard();
    justTried_ = -1;
}

void ListRowWriter::tell(const QString &text)
{
    if (context_.dialogs)
        context_.dialogs->information(screen_, text);
}

} // namespace ruvo
