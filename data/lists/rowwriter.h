#pragma once
#include "data/context.h"
#include "data/record.h"
#include "data/tabledesc.h"

#include "data/status.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>

namespace ruvo {

class DataGrid;

// Writes the rows of a listing that is edited in place. A changed row is
// written when the cursor leaves it and when the screen posts it (closing,
// or rows about to be replaced after the screen asked): an existing row as one update of
// its changed columns, found by every value it was loaded with; a new row
// (added with Insert, or Down on the last row) as one insert.
//
// A row the database refuses keeps everything typed into it: the message
// is shown, the cursor goes back to the row, and leaving it again tries
// once more. A row that another user changed or deleted since it was loaded
// is written only after the clash question (OpenRow): Overwrite writes over
// the row of its key as stored now (without a key column: stores it as a
// row of its own), Reload reads the rows again, Cancel goes back to it.
class ListRowWriter : public QObject {
    Q_OBJECT
public:
    // Stores a new row; it may give the row values of its own (a record
    // number), which the grid then shows. Default: ListQuery::insertRow.
    using Insert = std::function<Status(const QSqlDatabase &, Record &)>;
    ListRowWriter(const Context &context, const TableDesc &table, DataGrid *grid, QWidget *screen,
                  Insert insert = Insert());

    // Writes every row with changes; false when one of them is still unwritten.
    bool postAll();
    bool hasUnwritten() const { return !originals_.isEmpty() || !failedNew_.isEmpty(); }
    // The rows whose changes are not written yet (a row being typed into
    // included), in row order.
    QList<int> unwrittenRows() const;
    // Forgets every unwritten change (the screen closes without them).
    void discard();
    // Forgets the unwritten changes of one row (deleted).
    void forget(int row);
    // The grid's rows were loaded anew: row numbers mean other rows now.
    void rowsReplaced();
    // A row as the table holds it (before its unwritten changes).
    Record storedRow(int row) const;
    // How a row is named in the question about a row changed by another
    // user (default "Bu kayıt").
    void setDescriber(std::function<QString(int row)> describe) { describe_ = std::move(describe); }
    // The column a row is known by: a row another user changed meanwhile
    // is then written over after the question, not stored beside it.
    void setKeyColumn(const QString &column) { keyColumn_ = column; }

signals:
    // The user chose to see the rows as stored now: the screen reads them again.
    void reloadWanted();

private:
    Record gridRow(int row) const;
    bool write(int row);
    void backTo(int row);
    void onCellEdited(int row, const QString &field, const QVariant &oldValue);
    void onCurrentRowChanged(int row, int previous);
    void tell(const QString &text);

    Context context_;
    TableDesc table_;
    DataGrid *grid_;
    QWidget *screen_;
    Insert insert_;
    std::function<QString(int)> describe_;
    QString keyColumn_;
    QHash<int, Record> originals_; // changed existing rows, as loaded
    QSet<int> failedNew_;          // new rows the database refused
    QSet<int> tried_;              // rows written during one postAll()
    int justTried_ = -1;
};

} // namespace ruvo
