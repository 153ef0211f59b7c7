#include "admin/dataset.h"

#include "data/changelog.h"
#include "data/clashreport.h"
#include "data/dberror.h"
#include "data/openrow.h"

#include <QApplication>
#include <QWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <optional>

namespace ruvo {

namespace {
Status failure(const QSqlQuery &q) { return dbFailure(q); }
} // namespace

DataSet::DataSet(TableDesc desc, QStringList keyColumns, QStringList orderColumns, QObject *parent)
    : QObject(parent), desc_(std::move(desc)), keys_(std::move(keyColumns)), order_(std::move(orderColumns)),
      stored_(desc_)
{
}

QString DataSet::selectSql() const
{
    QString sql = QStringLiteral("select * from ") + desc_.name();
    if (!order_.isEmpty())
        sql += QStringLiteral(" order by ") + order_.join(QStringLiteral(", "));
    return sql;
}

QString DataSet::rowGone()
{
    return QStringLiteral("Bu kayıt siz açtıktan sonra başka bir kullanıcı tarafından değiştirilmiş ya da "
                          "silinmiş; yazılmadı.\nListeyi yeniden okumak için pencereyi kapatıp açınız.");
}

Status DataSet::open()
{
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.exec(selectSql()))
        return failure(q);
    QVector<Record> rows;
    while (q.next()) {
        Record r(desc_);
        r.load(q.record());
        rows.append(r);
    }
    all_ = rows;
    state_ = State::Browse;
    modified_ = false;
    rebuildVisible(-1);
    emit rowsReset();
    emit currentChanged();
    emit rowMoved();
    return Status();
}

void DataSet::close()
{
    all_.clear();
    visible_.clear();
    current_ = -1;
    state_ = State::Closed;
    modified_ = false;
    emit rowsReset();
    emit currentChanged();
    emit rowMoved();
}

Status DataSet::refresh()
{
    if (!isOpen())
        return open();
    if (Status s = leaveRow(); !s)
        return s;
    QVariantMap key;
    if (hasCurrent())
        for (const QString &k : keys_)
            key.insert(k, text(k));
    if (Status s = open(); !s)
        return s;
    if (!key.isEmpty())
        for (int i = 0; i < visible_.size(); ++i) {
            const Record &r = all_.at(visible_.at(i));
            if (std::all_of(keys_.cbegin(), keys_.cend(), [&](const QString &k) { return r.text(k) == key.value(k).toString(); })) {
                current_ = i;
                emit currentChanged();
                emit rowMoved();
                break;
            }
        }
    return Status();
}

const Record &DataSet::row(int index) const { return all_.at(visible_.at(index)); }

QVariant DataSet::value(const QString &column) const
{
    return hasCurrent() ? row(current_).value(column) : QVariant();
}

Record DataSet::storedCurrent() const
{
    if (state_ == State::Edit)
        return stored_;
    return hasCurrent() ? row(current_) : Record(desc_);
}

void DataSet::rebuildVisible(int allIndexToKeep)
{
    visible_.clear();
    const int pending = state_ == State::Insert ? int(all_.size()) - 1 : -1;
    // An edited row stays seen until it is left: a filter that hid it would
    // leave its changes pending on a row nobody sees.
    const int edited = state_ == State::Edit ? allIndexToKeep : -1;
    for (int i = 0; i < all_.size(); ++i)
        if (i == pending || i == edited || !filter_ || filter_(all_.at(i)))
            visible_.append(i);
    current_ = int(visible_.indexOf(allIndexToKeep));
    if (current_ < 0 && !visible_.isEmpty())
        current_ = 0;
}

void DataSet::setCurrentAll(int allIndex)
{
    current_ = int(visible_.indexOf(allIndex));
    if (current_ < 0 && !visible_.isEmpty())
        current_ = 0;
    emit currentChanged();
    emit rowMoved();
}

Status DataSet::leaveRow()
{
    if (state_ == State::Insert && (!modified_ || newRowsOnlyByPost_)) {
        cancel();
        return Status();
    }
    if (modified_ && state_ == State::Edit && leaveAsk_) {
        switch (leaveAsk_(stored_)) { // named as it was read
        case Answer::Yes:
            return post();
        case Answer::No:
            cancel();
            return Status();
        case Answer::Cancel:
            return Status::failure(QString(), Fault::Cancelled);
        }
    }
    if (modified_)
        return post();
    if (state_ == State::Edit)
        state_ = State::Browse;
    return Status();
}

Status DataSet::moveTo(int index)
{
    if (index < 0 || index >= visible_.size() || index == current_)
        return Status();
    int target = visible_.at(index);
    const Record wanted = all_.at(target);
    if (Status s = leaveRow(); !s)
        return s;
    // Storing the row left may have moved the rows into their key order.
    if (target >= all_.size() || all_.at(target) != wanted) {
        const auto it = std::find(all_.cbegin(), all_.cend(), wanted);
        target = it == all_.cend() ? -1 : int(it - all_.cbegin());
    }
    setCurrentAll(target);
    return Status();
}

Result<bool> DataSet::locate(const QVariantMap &values)
{
    if (Status s = leaveRow(); !s)
        return s;
    for (int i = 0; i < visible_.size(); ++i) {
        const Record &r = all_.at(visible_.at(i));
        bool same = true;
        for (auto it = values.cbegin(); it != values.cend() && same; ++it) {
            const auto m = match_.constFind(it.key());
            same = m != match_.cend() ? (*m)(r.text(it.key()), it.value().toString())
                                      : r.text(it.key()) == it.value().toString();
        }
        if (same) {
            current_ = i;
            emit currentChanged();
            emit rowMoved();
            return true;
        }
    }
    return false;
}

Status DataSet::append()
{
    if (!isOpen())
        return Status::failure(QStringLiteral("%1 tablosu açık değil.").arg(desc_.name()));
    if (Status s = leaveRow(); !s)
        return s;
    Record r(desc_);
    if (defaults_)
        defaults_(r);
    all_.append(r);
    state_ = State::Insert;
    modified_ = false;
    rebuildVisible(int(all_.size()) - 1);
    emit rowsReset();
    emit currentChanged();
    emit rowMoved();
    return Status();
}

void DataSet::edit()
{
    if (state_ == State::Browse && hasCurrent()) {
        stored_ = row(current_);
        state_ = State::Edit;
    }
}

void DataSet::setValue(const QString &column, const QVariant &value)
{
    if (!hasCurrent())
        return;
    edit();
    all_[allIndex()].setValue(column, value);
    modified_ = true;
    emit currentChanged();
}

namespace {
// Reload and Cancel: the user has chosen, nothing more to tell.
Status answered() { return Status::failure(QString(), Fault::Cancelled); }
} // namespace

Result<bool> DataSet::loadByKey(const Record &row, Record &out) const
{
    QStringList where;
    for (int i = 0; i < keys_.size(); ++i)
        where << QStringLiteral("%1 = :K%2").arg(keys_.at(i)).arg(i);
    QSqlQuery q(db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select * from %1 where %2 limit 1").arg(desc_.name(), where.join(QStringLiteral(" and "))));
    for (int i = 0; i < keys_.size(); ++i)
        q.bindValue(QStringLiteral(":K%1").arg(i), row.boundValue(desc_.indexOf(keys_.at(i))));
    if (!q.exec())
        return failure(q);
    out = Record(desc_);
    if (!q.next())
        return false;
    out.load(q.record());
    return true;
}

Result<Clash> DataSet::clashWith(const Record &old) const
{
    Record now;
    const Result<bool> found = loadByKey(old, now);
    if (!found)
        return found.status();
    return *found ? Clash::Changed : Clash::Deleted;
}

std::optional<Status> DataSet::settle(ClashAnswer answer, const Record &key)
{
    if (answer == ClashAnswer::Cancel)
        return ask_ ? answered() : Status::failure(rowGone());
    if (answer != ClashAnswer::Reload)
        return std::nullopt;
    Record now;
    const Result<bool> found = loadByKey(key, now);
    if (!found)
        return found.status();
    takeStored(now, *found);
    return answered();
}

Result<ClashAnswer> DataSet::ask(Clash clash, ClashAction action, const Record &row, const Record *loaded,
                                 const Record &key, Record &asked, bool &askedFound)
{
    // Overwrite is checked against the row as it is now, so that a change
    // made while the question is open is asked about in its turn.
    const Result<bool> found = loadByKey(key, asked);
    if (!found)
        return found.status();
    askedFound = *found;
    if (!ask_)
        return ClashAnswer::Cancel;
    ClashReport report(loaded, row, askedFound ? &asked : nullptr);
    if (const Result<changelog::RowStamps> stamps =
            changelog::lastChanges(db(), desc_.name(), changelog::keyOf(askedFound ? asked : row)))
        report.setStamps(*stamps);
    return ask_(clash, action, row, report.details());
}

void DataSet::takeStored(const Record &now, bool found)
{
    if (!found)
        return dropCurrent();
    const int at = allIndex();
    all_[at] = now;
    state_ = State::Browse;
    modified_ = false;
    placeRow(at);
}

void DataSet::placeRow(int at)
{
    int keep = at;
    if (!order_.isEmpty()) {
        // The row takes its place in the key order, as a fresh read would show it.
        QVector<int> order(all_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            for (const QString &c : order_) {
                const int cmp = all_.at(a).text(c).compare(all_.at(b).text(c));
                if (cmp != 0)
                    return cmp < 0;
            }
            return false;
        });
        QVector<Record> sorted;
        for (int i : order)
            sorted.append(all_.at(i));
        keep = int(order.indexOf(at));
        all_ = sorted;
    }
    rebuildVisible(keep);
    emit rowsReset();
    emit currentChanged();
}

Status DataSet::post()
{
    if ((state_ != State::Insert && state_ != State::Edit) || !hasCurrent())
        return Status();
    Record r = all_.at(allIndex());
    if (beforePost_)
        if (Status s = beforePost_(r, state_ == State::Edit ? &stored_ : nullptr); !s)
            return s;
    r.cutToWidth();
    // The row the write is checked against; none: the key must be free.
    std::optional<Record> old;
    if (state_ == State::Edit)
        old = stored_;
    for (;;) {
        Clash clash = Clash::None;
        if (!old) {
            const Status s = ExactRow::insert(db(), r);
            if (!s) {
                if (s.fault() == Fault::OutcomeUnknown)
                    return unsure(ClashAction::Save, r);
                Record there;
                const Result<bool> taken = loadByKey(r, there);
                if (!taken || !*taken)
                    return s;
                clash = Clash::Created;
            }
        } else {
            const Result<bool> updated = ExactRow::update(db(), *old, r);
            if (!updated)
                return updated.status().fault() == Fault::OutcomeUnknown ? unsure(ClashAction::Save, r)
                                                                         : updated.status();
            if (!*updated) {
                const Result<Clash> found = clashWith(*old);
                if (!found)
                    return found.status();
                clash = *found;
            }
        }
        if (clash == Clash::None)
            break;
        const Record key = old ? *old : r;
        Record asked;
        bool askedFound = false;
        const Result<ClashAnswer> answer = ask(clash, ClashAction::Save, r, old ? &*old : nullptr, key, asked, askedFound);
        if (!answer)
            return answer.status();
        if (const std::optional<Status> settled = settle(*answer, key))
            return *settled;
        if (askedFound) {
            // Writing over the stored row keeps its key as stored: the server
            // found it without regard to letter case and trailing blanks, and
            // an overwrite is no rename.
            for (const QString &k : keys_)
                r.setValue(k, asked.value(k));
            old = asked;
        } else {
            old.reset();
        }
    }

    takeStored(r, true);
    return Status();
}

Status DataSet::unsure(ClashAction action, const Record &wrote)
{
    bool known = false, written = false;
    Record now;
    if (action == ClashAction::Delete) {
        const Result<int> left = ExactRow::count(db(), wrote);
        known = bool(left);
        written = left && *left == 0;
    } else {
        const Result<bool> found = loadByKey(wrote, now);
        known = bool(found);
        written = found && *found && showsSame(now, wrote);
    }
    const QString text = unknownOutcomeText(rowName_ ? rowName_(wrote) : QString(), action, known, written);
    if (written)
        takeStored(now, action != ClashAction::Delete);
    return Status::failure(text, Fault::OutcomeUnknown);
}

void DataSet::dropCurrent()
{
    const int at = allIndex();
    all_.removeAt(at);
    state_ = State::Browse;
    modified_ = false;
    rebuildVisible(std::min(at, int(all_.size()) - 1));
    emit rowsReset();
    emit currentChanged();
    emit rowMoved();
}

void DataSet::cancel()
{
    if (state_ == State::Insert && hasCurrent())
        return dropCurrent();
    if (state_ == State::Edit) {
        all_[allIndex()] = stored_;
        state_ = State::Browse;
        modified_ = false;
        emit currentChanged();
    }
}

Status DataSet::remove()
{
    if (!hasCurrent())
        return Status();
    if (state_ == State::Insert) {
        cancel();
        return Status();
    }
    Record old = storedCurrent();
    for (;;) {
        const Result<bool> removed = ExactRow::remove(db(), old);
        if (!removed)
            return removed.status().fault() == Fault::OutcomeUnknown ? unsure(ClashAction::Delete, old)
                                                                     : removed.status();
        if (*removed)
            break;
        const Result<Clash> clash = clashWith(old);
        if (!clash)
            return clash.status();
        if (*clash == Clash::Deleted)
            break; // another user deleted it already: it leaves the set all the same
        Record asked;
        bool askedFound = false;
        const Result<ClashAnswer> answer = ask(*clash, ClashAction::Delete, old, &old, old, asked, askedFound);
        if (!answer)
            return answer.status();
        if (const std::optional<Status> settled = settle(*answer, old))
            return *settled;
        if (!askedFound)
            break;
        old = asked;
    }
    dropCurrent();
    return Status();
}

void DataSet::setFilter(std::function<bool(const Record &)> accept)
{
    const int before = allIndex();
    filter_ = std::move(accept);
    rebuildVisible(before);
    emit rowsReset();
    emit currentChanged();
    if (allIndex() != before)
        emit rowMoved();
}

DataSet::LeaveAsk leaveQuestionAsk(Dialogs *dialogs, std::function<QString(const Record &row)> name)
{
    return [dialogs, name = std::move(name)](const Record &row) {
        if (!dialogs)
            return Answer::Cancel;
        QWidget *over = QApplication::activeWindow();
        return dialogs->questionWithCancel(over, over ? over->windowTitle() : QString(),
                                           QStringLiteral("Değişiklikler kaydedilsin mi?\n\nDeğişen kayıt: %1").arg(name(row)));
    };
}

DataSet::Ask clashQuestionAsk(Dialogs *dialogs, std::function<QString(const Record &row)> name)
{
    return [dialogs, name = std::move(name)](Clash clash, ClashAction action, const Record &row,
                                             const QString &details) {
        if (!dialogs)
            return ClashAnswer::Cancel;
        QWidget *over = QApplication::activeWindow();
        return dialogs->clashQuestion(over, over ? over->windowTitle() : QString(),
                                      clashQuestionText(clash, name(row), action, details), action);
    };
}

} // namespace ruvo
