#include "data/openrow.h"

#include "data/changelog.h"
#include "data/clashreport.h"

namespace ruvo {

bool showsSame(const Record &a, const Record &b)
{
    if (a.desc().name() != b.desc().name() || a.count() != b.count())
        return false;
    const auto blank = [](const QVariant &v) {
        return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    for (int i = 0; i < a.count(); ++i) {
        const QVariant x = a.boundValue(i), y = b.boundValue(i);
        if (blank(x) != blank(y) || (!blank(x) && x != y))
            return false;
    }
    return true;
}

namespace {

OpenRow::Done gaveUp(OpenRow::Outcome outcome)
{
    OpenRow::Done done;
    done.outcome = outcome;
    done.gaveUp = true;
    return done;
}

bool outcomeUnknown(const Status &s) { return !s && s.fault() == Fault::OutcomeUnknown; }

// The write itself, against the row as loaded (`stored`; none: as new):
// what stood in its way. `number`: the row number column of a numbered table.
Result<Clash> writeRow(const QSqlDatabase &db, const KeyedTable &table, bool keyed, const QString &number,
                       const std::optional<Record> &stored, const QVariant &key, Record &now)
{
    if (!number.isEmpty() && !stored) {
        // A new row: the server numbers it.
        now.cutToWidth();
        if (Status s = ExactRow::insert(db, now); !s)
            return s;
        return Clash::None;
    }
    if (keyed)
        return table.save(db, key, stored ? &*stored : nullptr, now);
    now.cutToWidth();
    if (!stored) {
        if (Status s = ExactRow::insert(db, now); !s)
            return s;
        return Clash::None;
    }
    const Result<bool> updated = ExactRow::update(db, *stored, now);
    if (!updated)
        return updated.status();
    return *updated ? Clash::None : Clash::Gone;
}

// A write cut off under way, read back: done or not, never written again blindly.
OpenRow::Done readBackWrite(const QSqlDatabase &db, const KeyedTable &table, bool keyed, const QVariant &key,
                            const Record &now)
{
    OpenRow::Done done;
    done.outcome = OpenRow::Outcome::Unsure;
    if (keyed && !key.isNull()) {
        const Result<bool> found = table.load(db, table.keyValue(key), done.current);
        done.known = bool(found);
        done.found = found && *found;
        done.written = done.found && showsSame(done.current, now);
    } else {
        const Result<int> found = ExactRow::count(db, now);
        done.known = bool(found);
        done.written = found && *found > 0;
        done.current = now;
    }
    return done;
}

} // namespace

OpenRow::OpenRow(const TableDesc &desc) : number_(desc.rowNumberColumn())
{
    keyed_ = !number_.isEmpty();
    table_ = keyed_ ? KeyedTable(desc, number_, number_) : KeyedTable(desc, QString(), QString(), QStringLiteral("-"));
}

QVariant OpenRow::keyFor(const QVariant &key, const Record &now) const
{
    if (number_.isEmpty())
        return key;
    return stored_ ? stored_->value(number_) : now.value(number_);
}

OpenRow::Runner OpenRow::on(const QSqlDatabase &db)
{
    return [db](const Work &work) {
        work(db, Status());
        return true;
    };
}

Status OpenRow::reopen(const QSqlDatabase &db, const QVariant &key)
{
    Record row;
    const Result<bool> found = table_.load(db, key, row);
    if (!found)
        return found.status();
    if (*found)
        stored_ = row;
    else
        stored_.reset();
    return Status();
}

std::optional<Result<bool>> OpenRow::load(const Runner &run, const KeyedTable &table, const QVariant &key,
                                          Record &out)
{
    struct Read {
        Result<bool> found = false;
        Record row;
        Read() = default;
        Read(const Status &failed) : found(failed) {}
    };
    const std::optional<Read> read = through<Read>(run, [table, key](const QSqlDatabase &db) {
        Read r;
        r.found = table.load(db, key, r.row);
        return r;
    });
    if (!read)
        return std::nullopt;
    out = read->row;
    return read->found;
}

std::optional<Result<bool>> OpenRow::loadCurrent(const Runner &run, const QVariant &key, Record &out) const
{
    if (!keyed_) {
        out = Record(table_.desc());
        return Result<bool>(false);
    }
    return load(run, table_, key, out);
}

Result<bool> OpenRow::merge(const QSqlDatabase &db, const QVariant &key, Record &now, QString &note)
{
    if (!keyed_ || !stored_)
        return false;
    Record current;
    const Result<bool> found = table_.load(db, key, current);
    if (!found)
        return found.status();
    if (!*found)
        return false;
    ClashReport report(&*stored_, now, &current);
    if (!report.mergeable())
        return false;
    // Who changed what is only told; without the history the save goes on.
    if (const Result<changelog::RowStamps> stamps =
            changelog::lastChanges(db, table_.desc().name(), changelog::keyOf(current)))
        report.setStamps(*stamps);
    const QString said = report.mergeNote();
    if (!said.isEmpty())
        note = note.isEmpty() ? said : note + QStringLiteral("; ") + said;
    now = report.merged();
    stored_ = current;
    return true;
}

Result<OpenRow::Done> OpenRow::resolve(const Runner &run, const QVariant &key, Clash clash, ClashAction action,
                                       const Record *now, const Ask &ask, bool &again)
{
    again = false;
    Done done;
    // The row the user is told about: Overwrite is checked against it, so
    // that a change made while the question is open is not written over
    // unasked. What the question tells: the fields stored otherwise than
    // the screen shows them (a delete: than they were loaded), and who
    // stored them.
    struct Asked {
        Result<bool> found = false;
        Record row;
        std::optional<changelog::RowStamps> stamps;
        Asked() = default;
        Asked(const Status &failed) : found(failed) {}
    };
    const std::optional<Record> shown = now ? std::optional<Record>(*now) : stored_;
    const std::optional<Asked> asked = through<Asked>(
        run, [table = table_, keyed = keyed_, key, shown](const QSqlDatabase &db) {
            Asked a;
            if (keyed)
                a.found = table.load(db, key, a.row);
            else
                a.row = Record(table.desc());
            if (!a.found)
                return a;
            const Record &keyed_row = *a.found || !shown ? a.row : *shown;
            if (const Result<changelog::RowStamps> stamps =
                    changelog::lastChanges(db, table.desc().name(), changelog::keyOf(keyed_row)))
                a.stamps = *stamps;
            return a;
        });
    if (!asked)
        return gaveUp(Outcome::Cancelled);
    if (!asked->found)
        return asked->found.status();
    const bool askedFound = *asked->found;
    const Record onScreen = shown ? *shown : asked->row;
    ClashReport report(stored(), onScreen, askedFound ? &asked->row : nullptr);
    if (asked->stamps)
        report.setStamps(*asked->stamps);
    switch (ask(clash, action, report.details())) {
    case ClashAnswer::Cancel:
        done.outcome = Outcome::Cancelled;
        return done;
    case ClashAnswer::Overwrite:
        if (askedFound)
            stored_ = asked->row;
        else
            stored_.reset();
        again = true;
        return done;
    case ClashAnswer::Reload:
        break;
    }
    const std::optional<Result<bool>> found = loadCurrent(run, key, done.current);
    if (!found)
        return gaveUp(Outcome::Cancelled);
    if (!*found)
        return found->status();
    done.found = **found;
    done.outcome = Outcome::Reload;
    if (done.found)
        stored_ = done.current;
    else
        stored_.reset();
    return done;
}

Result<OpenRow::Done> OpenRow::save(const Runner &run, const QVariant &typedKey, Record &now, const Ask &ask)
{
    struct Wrote {
        Result<Clash> clash = Clash::None;
        Record row;   // as written: the key set, texts cut to width
        Done unsure;  // read back after the connection dropped under the write
        Wrote() = default;
        Wrote(const Status &failed) : clash(failed) {}
    };
    for (;;) {
        QVariant key = keyFor(typedKey, now);
        const std::optional<Wrote> wrote = OpenRow::through<Wrote>(
            run, [table = table_, keyed = keyed_, number = number_, stored = stored_, key,
                  now](const QSqlDatabase &db) {
                Wrote w;
                w.row = now;
                w.clash = writeRow(db, table, keyed, number, stored, key, w.row);
                // A new row's number, given even when the commit's outcome is unknown.
                const QVariant written = number.isEmpty() ? key : w.row.value(number);
                if (outcomeUnknown(w.clash.status()))
                    w.unsure = readBackWrite(db, table, keyed, written, w.row);
                return w;
            });
        if (!wrote)
            return gaveUp(Outcome::Unsure);
        now = wrote->row;
        if (!number_.isEmpty())
            key = now.value(number_);
        if (!wrote->clash) {
            if (!outcomeUnknown(wrote->clash.status()))
                return wrote->clash.status();
            if (wrote->unsure.written)
                stored_ = wrote->unsure.current;
            return wrote->unsure;
        }
        if (*wrote->clash == Clash::None) {
            stored_ = now;
            return Done{};
        }
        bool again = false;
        const Result<Done> done = resolve(run, key, *wrote->clash, ClashAction::Save, &now, ask, again);
        if (!done || !again)
            return done;
    }
}

Result<OpenRow::Done> OpenRow::remove(const Runner &run, const QVariant &typedKey, const Ask &ask)
{
    struct Removed {
        Result<Clash> clash = Clash::None;
        Done unsure;   // read back after the connection dropped under the delete
        Removed() = default;
        Removed(const Status &failed) : clash(failed) {}
    };
    for (;;) {
        const QVariant key = keyFor(typedKey, Record(table_.desc()));
        Clash clash = Clash::None;
        if (stored_) {
            const std::optional<Removed> removed = OpenRow::through<Removed>(
                run, [table = table_, keyed = keyed_, stored = *stored_](const QSqlDatabase &db) {
                    Removed r;
                    if (keyed) {
                        r.clash = table.remove(db, stored);
                    } else {
                        // Without a key, a row no longer holding the loaded
                        // values is not the row the user meant: gone for
                        // this screen.
                        const Result<bool> done = ExactRow::remove(db, stored);
                        r.clash = done ? Result<Clash>(*done ? Clash::None : Clash::Deleted)
                                       : Result<Clash>(done.status());
                    }
                    if (outcomeUnknown(r.clash.status())) {
                        r.unsure.outcome = Outcome::Unsure;
                        const Result<int> left = ExactRow::count(db, stored);
                        r.unsure.known = bool(left);
                        r.unsure.written = left && *left == 0;
                    }
                    return r;
                });
            if (!removed)
                return gaveUp(Outcome::Unsure);
            if (!removed->clash) {
                if (!outcomeUnknown(removed->clash.status()))
                    return removed->clash.status();
                if (removed->unsure.written)
                    stored_.reset();
                return removed->unsure;
            }
            clash = *removed->clash;
        } else if (keyed_ && number_.isEmpty()) {
            // Loaded as new: nothing to delete unless a row came meanwhile.
            Record now;
            const std::optional<Result<bool>> found = loadCurrent(run, key, now);
            if (!found)
                return gaveUp(Outcome::Cancelled);
            if (!*found)
                return found->status();
            if (**found)
                clash = Clash::Created;
        }
        if (clash == Clash::None || clash == Clash::Deleted) {
            Done done;
            done.wasGone = clash == Clash::Deleted;
            stored_.reset();
            return done;
        }
        bool again = false;
        const Result<Done> done = resolve(run, key, clash, ClashAction::Delete, nullptr, ask, again);
        if (!done || !again)
            return done;
    }
}

} // namespace ruvo
