#pragma once
#include "data/dialogs.h"
#include "data/record.h"
#include "data/status.h"
#include "data/tabledesc.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <optional>

namespace ruvo {

// The rows of one table held in memory with a current row, as the
// administration tool's screens share them. Several windows may work on one
// data set at once: they see the same current row, the same pending new row
// or edit and the same filter, and follow its signals.
//
//  - A new row gets its defaults when it is appended; the defaults alone do
//    not count as a change, so a new row that nobody typed into is dropped
//    when the data set moves on. A row with typed changes is stored when the
//    data set moves on (or refused, and the data set stays where it is),
//    unless new rows are kept for an explicit post.
//  - A row is changed and deleted only while it still holds every value it
//    was read with, and a new row stored only while its key is free. When
//    another user changed, deleted or stored the row meanwhile nothing is
//    written before the ask hook has answered: Overwrite writes over the row
//    as it is when asked (checked again), Reload takes the stored row in
//    place of one's own changes (a deleted row leaves the set), Cancel keeps
//    the typed values. Reload and Cancel come back as a failure without a
//    message (nothing more to tell) and the data set stays on the row.
//  - Every operation that reaches the server returns the server's text on
//    failure; the data set then keeps what it held.
//  - A write whose outcome is unknown (the connection dropped while it ran)
//    is never sent again: the row is read back and the failure tells what
//    was found. When the write turns out done, the data set holds the row
//    as stored (a deleted row leaves it); else the typed values stay.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Browse, Insert, Edit };

    // `orderColumns` empty: the table's stored order.
    DataSet(TableDesc desc, QStringList keyColumns, QStringList orderColumns, QObject *parent = nullptr);

    const TableDesc &desc() const { return desc_; }
    void setConnection(const QString &name) { connection_ = name; }
    QSqlDatabase db() const { return QSqlDatabase::database(connection_, false); }

    // Values of a new row.
    void setDefaults(std::function<void(Record &)> defaults) { defaults_ = std::move(defaults); }
    // A new row is stored only by post(): leaving it drops it, typed
    // changes and all (changes to a stored row are still stored on leaving).
    void setNewRowsOnlyByPost(bool on) { newRowsOnlyByPost_ = on; }
    // Runs before every store (explicit or on moving on): may refuse with a
    // message, and may change the row (e.g. turn a typed password into its hash).
    void setBeforePost(std::function<Status(Record &row, const Record *stored)> hook) { beforePost_ = std::move(hook); }
    // Asks the user about a clash met while storing or deleting `row` (as it
    // would be written, a typed password already hashed; for a delete as
    // read), with the `details` of the fields that differ (ClashReport).
    // Without a hook the answer is Cancel and the failure tells rowGone().
    using Ask = std::function<ClashAnswer(Clash clash, ClashAction action, const Record &row, const QString &details)>;
    void setAsk(Ask ask) { ask_ = std::move(ask); }
    // How messages name a row (e.g. "001 kodlu şirket"); default "kayıt".
    void setRowName(std::function<QString(const Record &row)> name) { rowName_ = std::move(name); }
    // Asks whether a stored row with typed changes is to be stored when the
    // data set moves on: Yes stores it, No drops the changes, Cancel stays
    // on the row (the move comes back as a failure without a message).
    // Without a hook the changes are stored. The hook gets the row as read.
    using LeaveAsk = std::function<Answer(const Record &row)>;
    void setLeaveAsk(LeaveAsk ask) { leaveAsk_ = std::move(ask); }

    Status open();        // reads every row; the first becomes current
    void close();         // drops rows and pending changes
    bool isOpen() const { return state_ != State::Closed; }
    // Reads the rows again (after leaving the current row); the current row
    // stays the one with the same key where it still exists.
    Status refresh();

    State state() const { return state_; }
    // The current row carries typed changes.
    bool isModified() const { return modified_; }

    // Rows seen through the filter (a pending new row is always seen).
    int count() const { return int(visible_.size()); }
    const Record &row(int index) const;
    int currentIndex() const { return current_; }
    bool hasCurrent() const { return current_ >= 0; }
    QVariant value(const QString &column) const;
    QString text(const QString &column) const { return value(column).toString(); }
    // The current row as it was read from the server (its own values while
    // it is a new row).
    Record storedCurrent() const;

    // Each of these leaves the current row first (see above); a refusal
    // stops them and comes back.
    Status moveTo(int index);
    // Moves to the first seen row whose columns equal the values exactly
    // (case-sensitive, unless the column has a match of its own). False when
    // there is none; the current row is then left all the same.
    Result<bool> locate(const QVariantMap &values);
    // Leaves the current row as a move would (a window closing): a refusal
    // comes back and the row stays.
    Status leave() { return leaveRow(); }
    // How locate() compares a column (e.g. a code as the server compares it).
    void setMatch(const QString &column, std::function<bool(const QString &, const QString &)> same)
    {
        match_.insert(column, std::move(same));
    }
    Status append();

    // Puts the current row in edit mode (a new row stays new).
    void edit();
    // Changes a column of the current row; counts as a typed change.
    void setValue(const QString &column, const QVariant &value);
    Status post();
    void cancel();
    // Deletes the current row (a new row is simply dropped).
    Status remove();

    // Shows only the rows for which `accept` holds; empty: all rows. The
    // current row stays current when it is still seen; a row with pending
    // changes (new or edited) is always seen.
    void setFilter(std::function<bool(const Record &)> accept);

    // The statement that reads the rows, generated from the table description.
    QString selectSql() const;
    // The failure when the row as read is no longer stored.
    static QString rowGone();

signals:
    // The row set changed (read, filtered, a row added or removed).
    void rowsReset();
    // The current row moved or one of its values changed.
    void currentChanged();
    // Another row became current (or a new row was appended).
    void rowMoved();

private:
    Status leaveRow();
    // The first stored row with the key values of `row`; false when none.
    Result<bool> loadByKey(const Record &row, Record &out) const;
    // What stands in the way of a write checked against `old`.
    Result<Clash> clashWith(const Record &old) const;
    // Asks about the clash met writing `row` over `loaded` (null: as a new
    // row); the row as stored when asked lands in `asked` (`askedFound`
    // false: there is none).
    Result<ClashAnswer> ask(Clash clash, ClashAction action, const Record &row, const Record *loaded,
                            const Record &key, Record &asked, bool &askedFound);
    // The stored row `now` (none: `found` false) replaces the current row,
    // dropping its changes.
    void takeStored(const Record &now, bool found);
    // After a write whose outcome is unknown: reads back whether `wrote` is
    // stored under its key (a delete: whether `wrote` is gone), settles the
    // set when it was done, and returns the failure that tells the user.
    Status unsure(ClashAction action, const Record &wrote);
    // Cancel and Reload end a write: what it returns. Nothing for Overwrite.
    std::optional<Status> settle(ClashAnswer answer, const Record &key);
    // The row at `at` takes its place in the key order.
    void placeRow(int at);
    void dropCurrent(); // takes the current row out of the set
    void rebuildVisible(int allIndexToKeep);
    int allIndex() const { return current_ >= 0 ? visible_.at(current_) : -1; }
    void setCurrentAll(int allIndex);

    TableDesc desc_;
    QStringList keys_;
    QStringList order_;
    QString connection_;
    std::function<void(Record &)> defaults_;
    std::function<Status(Record &, const Record *)> beforePost_;
    std::function<bool(const Record &)> filter_;
    Ask ask_;
    std::function<QString(const Record &)> rowName_;
    LeaveAsk leaveAsk_;
    QHash<QString, std::function<bool(const QString &, const QString &)>> match_;

    QVector<Record> all_;       // every row, in order; a pending new row last
    QVector<int> visible_;      // indexes into all_ that the filter lets through
    int current_ = -1;          // index into visible_
    State state_ = State::Closed;
    bool modified_ = false;
    bool newRowsOnlyByPost_ = false;
    Record stored_;             // the current row as read, while it is edited
};

// An ask hook for screens: the clash question through `dialogs` over the
// active window, naming the row with `name` (e.g. "001 kodlu şirket").
DataSet::Ask clashQuestionAsk(Dialogs *dialogs, std::function<QString(const Record &row)> name);
// A leave hook for screens: "Değişiklikler kaydedilsin mi?" with Evet,
// Hayır and Vazgeç over the active window, naming the row with `name`.
DataSet::LeaveAsk leaveQuestionAsk(Dialogs *dialogs, std::function<QString(const Record &row)> name);

} // namespace ruvo
