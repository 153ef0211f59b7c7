#include "admin/dataset.h"

#include "data/dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>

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
    for (int i = 0; i < all_.size(); ++i)
        if (i == pending || !filter_ || filter_(all_.at(i)))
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
    const int target = visible_.at(index);
    if (Status s = leaveRow(); !s)
        return s;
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
        for (auto it = values.cbegin(); it != values.cend() && same; ++it)
            same = r.text(it.key()) == it.value().toString();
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

Status DataSet::post()
{
    if ((state_ != State::Insert && state_ != State::Edit) || !hasCurrent())
        return Status();
    Record r = all_.at(allIndex());
    if (beforePost_)
        if (Status s = beforePost_(r, state_ == State::Edit ? &stored_ : nullptr); !s)
            return s;
    r.cutToWidth();
    if (state_ == State::Insert) {
        if (Status s = ExactRow::insert(db(), r); !s)
            return s;
    } else {
        const Result<bool> updated = ExactRow::update(db(), stored_, r);
        if (!updated)
            return updated.status();
        if (!*updated)
            return Status::failure(rowGone());
    }

    const int at = allIndex();
    all_[at] = r;
    state_ = State::Browse;
    modified_ = false;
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
    return Status();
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
    const Result<bool> removed = ExactRow::remove(db(), storedCurrent());
    if (!removed)
        return removed.status();
    if (!*removed)
        return Status::failure(rowGone());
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

} // namespace ruvo
