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

Result<bool> OpenRow::loadCurrent(const QSqlDatabase &db, const QVariant &key, Record &out) const
{
    if (keyed_)
        return table_.load(db, key, out);
    out = Record(table_.desc());
    return false;
}

Result<Clash> OpenRow::write(const QSqlDatabase &db, const QVariant &key, Record &now)
{
    if (!number_.isEmpty() && !stored_) {
        // A new row: the server numbers it.
        now.cutToWidth();
        if (Status s = ExactRow::insert(db, now); !s)
            return s;
        return Clash::None;
    }
    if (keyed_)
        return table_.save(db, key, stored(), now);
    now.cutToWidth();
    if (!stored_) {
        if (Status s = ExactRow::insert(db, now); !s)
            return s;
        return Clash::None;
    }
    const Result<bool> updated = ExactRow::update(db, *stored_, now);
    if (!updated)
        return updated.status();
    return *updated ? Clash::None : Clash::Gone;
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

Result<OpenRow::Done> OpenRow::resolve(const QSqlDatabase &db, const QVariant &key, Clash clash,
                                       ClashAction action, const Record *now, const Ask &ask, bool &again)
{
    again = false;
    Done done;
    // The row the user is told about: Overwrite is checked against it, so
    // that a change made while the question is open is not written over
    // unasked.
    Record asked;
    const Result<bool> askedFound = loadCurrent(db, key, asked);
    if (!askedFound)
        return askedFound.status();
    // What the question tells: the fields stored otherwise than the screen
    // shows them (a delete: than they were loaded), and who stored them.
    const Record onScreen = now ? *now : stored_ ? *stored_ : asked;
    ClashReport report(stored(), onScreen, *askedFound ? &asked : nullptr);
    if (const Result<changelog::RowStamps> stamps = changelog::lastChanges(
            db, table_.desc().name(), changelog::keyOf(*askedFound ? asked : onScreen)))
        report.setStamps(*stamps);
    switch (ask(clash, action, report.details())) {
    case ClashAnswer::Cancel:
        done.outcome = Outcome::Cancelled;
        return done;
    case ClashAnswer::Overwrite:
        if (*askedFound)
            stored_ = asked;
        else
            stored_.reset();
        again = true;
        return done;
    case ClashAnswer::Reload:
        break;
    }
    const Result<bool> found = loadCurrent(db, key, done.current);
    if (!found)
        return found.status();
    done.found = *found;
    done.outcome = Outcome::Reload;
    if (done.found)
        stored_ = done.current;
    else
        stored_.reset();
    return done;
}

Result<OpenRow::Done> OpenRow::save(const QSqlDatabase &db, const QVariant &typedKey, Record &now, const Ask &ask)
{
    QString merged;
    for (;;) {
        QVariant key = keyFor(typedKey, now);
        const Result<Clash> saved = write(db, key, now);
        if (!number_.isEmpty())
            key = now.value(number_);   // a new row's number, given even when the commit's outcome is unknown
        if (!saved) {
            if (saved.status().fault() != Fault::OutcomeUnknown)
                return saved.status();
            // Done or not, nobody knows: the row is read back, never written again blindly.
            Done done;
            done.outcome = Outcome::Unsure;
            if (keyed_ && !key.isNull()) {
                const Result<bool> found = table_.load(db, table_.keyValue(key), done.current);
                done.known = bool(found);
                done.found = found && *found;
                done.written = done.found && showsSame(done.current, now);
            } else {
                const Result<int> found = ExactRow::count(db, now);
                done.known = bool(found);
                done.written = found && *found > 0;
                done.current = now;
            }
            if (done.written)
                stored_ = done.current;
            return done;
        }
        if (*saved == Clash::None) {
            stored_ = now;
            Done done;
            done.merged = merged;
            if (!merged.isEmpty())
                done.current = now;
            return done;
        }
        bool again = false;
        const Result<Done> done = resolve(db, key, *saved, ClashAction::Save, &now, ask, again);
        if (!done || !again)
            return done;
    }
}

Result<OpenRow::Done> OpenRow::remove(const QSqlDatabase &db, const QVariant &typedKey, const Ask &ask)
{
    for (;;) {
        const QVariant key = keyFor(typedKey, Record(table_.desc()));
        Clash clash = Clash::None;
        if (stored_) {
            Result<Clash> removed = Clash::None;
            if (keyed_) {
                removed = table_.remove(db, *stored_);
            } else {
                // Without a key, a row no longer holding the loaded values
                // is not the row the user meant: gone for this screen.
                const Result<bool> done = ExactRow::remove(db, *stored_);
                removed = done ? Result<Clash>(*done ? Clash::None : Clash::Deleted) : Result<Clash>(done.status());
            }
            if (!removed) {
                if (removed.status().fault() != Fault::OutcomeUnknown)
                    return removed.status();
                Done done;
                done.outcome = Outcome::Unsure;
                const Result<int> left = ExactRow::count(db, *stored_);
                done.known = bool(left);
                done.written = left && *left == 0;
                if (done.written)
                    stored_.reset();
                return done;
            }
            clash = *removed;
        } else if (keyed_ && number_.isEmpty()) {
            // Loaded as new: nothing to delete unless a row came meanwhile.
            Record now;
            const Result<bool> found = table_.load(db, key, now);
            if (!found)
                return found.status();
            if (*found)
                clash = Clash::Created;
        }
        if (clash == Clash::None || clash == Clash::Deleted) {
            Done done;
            done.wasGone = clash == Clash::Deleted;
            stored_.reset();
            return done;
        }
        bool again = false;
        const Result<Done> done = resolve(db, key, clash, ClashAction::Delete, nullptr, ask, again);
        if (!done || !again)
            return done;
    }
}

} // namespace ruvo
