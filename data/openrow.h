#pragma once
#include "data/dialogs.h"
#include "data/record.h"

#include <functional>
#include <memory>
#include <optional>

namespace ruvo {

// The row of a keyed table that a screen has open, remembered as it was
// loaded, and its writes checked against it (KeyedTable::save and remove,
// one transaction each). When another user changed, deleted or created the
// row meanwhile nothing is written until the user has answered the clash
// question: Overwrite writes over the row as it was when the question was
// asked (checked again, so a change made while the question was open is
// asked about as well), Reload hands back the row as stored after the
// answer, Cancel leaves everything as it was.
// The question describes the fields that differ through ClashReport, with
// who changed them when from the change history. merge() keeps another
// user's change of other fields beside this user's without asking; saves
// do not use it yet (the random-action tests' model still expects every
// save to store exactly the screen).
//
// A write whose outcome is unknown (the connection dropped while it ran) is
// not tried again: the row is read back to tell whether it was done.
// Whether two rows of one table show the same: every value equal, an empty
// text and a NULL alike. A write read back after its connection was cut
// counts as done when the stored row shows what was written.
bool showsSame(const Record &a, const Record &b);

class OpenRow {
public:
    OpenRow() = default;
    explicit OpenRow(KeyedTable table) : table_(std::move(table)), keyed_(true) {}
    // A table without a key: the open row is found by its loaded values
    // only. When none holds them any more the clash is Clash::Gone (changed
    // or deleted, nobody can tell), Overwrite stores the values as a row of
    // their own and Reload hands back nothing (the screen reads its rows
    // again). The key arguments below are then unused.
    // A table that numbers its rows (TableDesc::rowNumberColumn) is keyed
    // by the open row's number instead: the clash is Changed or Deleted,
    // Overwrite writes over that same row, and Reload hands it back.
    explicit OpenRow(const TableDesc &desc);

    const KeyedTable &table() const { return table_; }

    // A stored row came onto the screen.
    void opened(const Record &stored) { stored_ = stored; }
    // A key without a row was loaded (a new record), or nothing is open.
    void openedNew() { stored_.reset(); }
    // Opens the key's row as it is stored now (none: as new).
    Status reopen(const QSqlDatabase &db, const QVariant &key);
    // The row as loaded; null when it was loaded as new.
    const Record *stored() const { return stored_ ? &*stored_ : nullptr; }

    // Runs one round trip to the server (`work`, on a connection it is
    // handed) and returns once it is done: on the caller's own connection,
    // or in a thread of its own while the window goes on (ServerCalls).
    // False when the user gave up waiting; `work` may then still run to its
    // end later, so it owns everything it uses.
    // `connected` tells whether the connection could be made; the work
    // reports that failure as its own.
    using Work = std::function<void(const QSqlDatabase &db, const Status &connected)>;
    using Runner = std::function<bool(Work work)>;
    // A Runner that runs the work at once on `db`.
    static Runner on(const QSqlDatabase &db);
    // Runs `work` through `run` and hands back its result; nothing when the
    // user gave up waiting. T is made from the failure of a connection
    // that could not be made. The result is kept where both threads reach
    // it: given up, the work may still end later and write it.
    template <class T>
    static std::optional<T> through(const Runner &run, std::function<T(const QSqlDatabase &)> work)
    {
        auto result = std::make_shared<std::optional<T>>();
        if (!run([result, work = std::move(work)](const QSqlDatabase &db, const Status &connected) {
                if (connected)
                    *result = work(db);
                else
                    *result = T(connected);
            }))
            return std::nullopt;
        return std::move(*result);
    }
    // The key's row of `table` as stored now (KeyedTable::load), read
    // through `run`; nothing when the user gave up waiting.
    static std::optional<Result<bool>> load(const Runner &run, const KeyedTable &table, const QVariant &key,
                                            Record &out);

    enum class Outcome {
        Written,   // done; the row is open as written (after a delete: nothing is open)
        Reload,    // the user chose the stored row: `current` (none when `found` is false)
        Cancelled, // the user went back to the screen; nothing written
        Unsure,    // the connection dropped during the write; see `known` and `written`
    };
    struct Done {
        Outcome outcome = Outcome::Written;
        Record current;
        bool found = false;   // Reload: the key has a row now
        bool known = false;   // Unsure: the row could be read back
        bool written = false; // Unsure: what was read back shows the write done
        bool wasGone = false; // a delete found the row deleted already
        // Written over another user's change of other fields, which is kept:
        // the note that says so (ClashReport::mergeNote); `current` holds
        // the row as written.
        QString merged;
        // The user gave up waiting for the server: Unsure (known false)
        // when a write was on its way, Cancelled when only a read was.
        bool gaveUp = false;
    };
    // Asks the user about a clash found while saving or deleting;
    // `details` describe the fields that differ (ClashReport::details).
    using Ask = std::function<ClashAnswer(Clash, ClashAction, const QString &details)>;

    // Stores `now` under `key` (KeyedTable::save: the key column is set and
    // texts cut to width) over the open row, or as a new row when the key
    // was loaded as new.
    Result<Done> save(const QSqlDatabase &db, const QVariant &key, Record &now, const Ask &ask)
    {
        return save(on(db), key, now, ask);
    }
    // Deletes the open row; with a row loaded as new, a row another user
    // stored meanwhile under `key` is only deleted after the question.
    Result<Done> remove(const QSqlDatabase &db, const QVariant &key, const Ask &ask)
    {
        return remove(on(db), key, ask);
    }
    // The same with the round trips run by `run`; the questions are asked
    // in the calling thread, between them, never while one runs.
    Result<Done> save(const Runner &run, const QVariant &key, Record &now, const Ask &ask);
    Result<Done> remove(const Runner &run, const QVariant &key, const Ask &ask);

private:
    // Asks about a clash: Overwrite opens the key's row as it was when
    // asked and tells to try again, Reload hands back the row as stored
    // after the answer.
    // `now`: what the save writes (null for a delete).
    Result<Done> resolve(const Runner &run, const QVariant &key, Clash clash, ClashAction action,
                         const Record *now, const Ask &ask, bool &again);
    // A save met another user's change: when it lies in other fields only,
    // `now` becomes the row as stored with this user's changes, checked
    // against the row as stored, and `note` tells what the other user
    // changed. False when the save must ask.
    Result<bool> merge(const QSqlDatabase &db, const QVariant &key, Record &now, QString &note);

    // The key's row as stored now, read through `run`; nothing when the
    // user gave up waiting.
    std::optional<Result<bool>> loadCurrent(const Runner &run, const QVariant &key, Record &out) const;

    // The key the writes go by: the open row's number on a numbered table.
    QVariant keyFor(const QVariant &key, const Record &now) const;

    KeyedTable table_;
    bool keyed_ = false;
    QString number_;   // the row number column of a numbered table
    std::optional<Record> stored_;
};

} // namespace ruvo
