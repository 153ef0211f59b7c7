#include "data/record.h"

#include "data/changelog.h"
#include "data/dberror.h"
#include "data/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace ruvo {

namespace {

bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

Status failure(const QSqlQuery &q) { return dbFailure(q); }

} // namespace

Record::Record(TableDesc desc) : desc_(std::move(desc)), values_(desc_.count()) {}

void Record::clear()
{
    values_.fill(QVariant());
}

QVariant Record::value(const QString &column) const
{
    return values_.value(desc_.indexOf(column));
}

bool Record::isNull(const QString &column) const
{
    return isNullValue(value(column));
}

bool Record::setValue(const QString &column, const QVariant &value)
{
    const int i = desc_.indexOf(column);
    if (i < 0)
        return false;
    values_[i] = value;
    return true;
}

void Record::setValue(int index, const QVariant &value)
{
    if (index >= 0 && index < values_.size())
        values_[index] = value;
}

void Record::load(const QSqlRecord &row)
{
    for (int i = 0; i < desc_.count(); ++i) {
        const int field = row.indexOf(desc_.columns()[i].name);
        const QVariant v = field < 0 ? QVariant() : row.value(field);
        values_[i] = isNullValue(v) ? QVariant() : v;
    }
}

void Record::cutToWidth()
{
    for (int i = 0; i < desc_.count(); ++i) {
        const ColumnDesc &c = desc_.columns()[i];
        if (c.kind == ColumnKind::Text && c.width > 0 && !isNullValue(values_[i]))
            values_[i] = cutToCharacters(values_[i].toString(), c.width);
    }
}

QVariant Record::boundValue(int index) const
{
    const ColumnKind kind = desc_.columns().at(index).kind;
    const QVariant &v = values_.at(index);
    const QVariant null(metaTypeOf(kind));
    if (isNullValue(v))
        return null;
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return v.toString();
    case ColumnKind::Date: {
        QDate d;
        if (v.typeId() == QMetaType::QDate)
            d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else
            d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
        return d.isValid() ? QVariant(d) : null;
    }
    case ColumnKind::Time: {
        QTime t;
        if (v.typeId() == QMetaType::QTime)
            t = v.toTime();
        else if (v.typeId() == QMetaType::QDateTime)
            t = v.toDateTime().time();
        else
            t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
        return t.isValid() ? QVariant(t) : null;
    }
    case ColumnKind::Integer:
    case ColumnKind::SmallInt: {
        bool ok = false;
        const int n = v.toInt(&ok);
        return ok ? QVariant(n) : null;
    }
    case ColumnKind::Double: {
        bool ok = false;
        const double x = v.toDouble(&ok);
        return ok ? QVariant(x) : null;
    }
    }
    return null;
}

void Record::bindTo(QSqlQuery &query) const
{
    for (int i = 0; i < desc_.count(); ++i)
        if (!desc_.columns()[i].rowNumber)
            query.bindValue(':' + desc_.columns()[i].name, boundValue(i));
}

bool Record::operator==(const Record &other) const
{
    if (desc_.name() != other.desc_.name() || values_.size() != other.values_.size())
        return false;
    for (int i = 0; i < values_.size(); ++i) {
        const bool an = isNullValue(values_[i]), bn = isNullValue(other.values_[i]);
        if (an != bn || (!an && boundValue(i) != other.boundValue(i)))
            return false;
    }
    return true;
}

// ---- single-row writes -------------------------------------------------------

namespace ExactRow {

namespace {

// The server's code for a transaction chosen as the victim of a deadlock:
// two users checking one new key lock its place at once; one of them is
// rolled back and simply tries again.
const QString kDeadlock = QStringLiteral("1213");
constexpr int kAttempts = 5;

Status failed(const QSqlQuery &q, const QString &sql)
{
    if (q.lastError().text().trimmed().isEmpty())
        return Status::failure(sql);
    return dbFailure(q);
}

} // namespace

QString where(const TableDesc &desc)
{
    QStringList parts;
    for (int i = 0; i < desc.count(); ++i) {
        const ColumnDesc &c = desc.columns()[i];
        const bool text = c.kind == ColumnKind::Text || c.kind == ColumnKind::Memo;
        parts << (text ? QStringLiteral("binary %1 <=> binary :W%2") : QStringLiteral("%1 <=> :W%2"))
                     .arg(c.name)
                     .arg(i);
    }
    return parts.join(QStringLiteral(" and "));
}

void bindWhere(QSqlQuery &query, const Record &row)
{
    for (int i = 0; i < row.count(); ++i)
        query.bindValue(QStringLiteral(":W%1").arg(i), row.boundValue(i));
}

Result<int> count(const QSqlDatabase &db, const Record &row)
{
    const QString sql = QStringLiteral("select count(*) from %1 where %2").arg(row.desc().name(), where(row.desc()));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return failed(q, sql);
    bindWhere(q, row);
    if (!q.exec() || !q.next())
        return failed(q, sql);
    return q.value(0).toInt();
}

namespace {

// Inserts `now`; a table that numbers its rows gives `now` the number of
// the new row, before the transaction is committed, so that a commit whose
// outcome is unknown can still be checked by it.
Status plainInsert(const QSqlDatabase &db, Record &now, bool *deadlock = nullptr)
{
    const QString sql = now.desc().insertSql();
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return failed(q, sql);
    now.bindTo(q);
    if (!q.exec()) {
        if (deadlock)
            *deadlock = q.lastError().nativeErrorCode() == kDeadlock;
        return failed(q, sql);
    }
    if (const QString number = now.desc().rowNumberColumn(); !number.isEmpty())
        now.setValue(number, q.lastInsertId());
    return Status();
}

// A write that failed for sure left no row: the number it was given means nothing.
Status forgetNumber(Record &now, const Status &failure)
{
    const QString number = now.desc().rowNumberColumn();
    if (!number.isEmpty() && failure.fault() != Fault::OutcomeUnknown)
        now.setValue(number, QVariant());
    return failure;
}

// One attempt of insertNew; `deadlock` tells the caller to try again.
Result<bool> insertNewOnce(const QSqlDatabase &db, Record &now, const QString &keyColumn, KeyMatch match,
                           bool &deadlock)
{
    deadlock = false;
    const TableDesc &desc = now.desc();
    QSqlQuery level(db);
    // Only this isolation keeps the place of a key that has no row locked.
    if (!level.exec(QStringLiteral("set transaction isolation level repeatable read")))
        return failed(level, level.lastQuery());
    Transaction t(db);
    if (Status s = t.begin(); !s)
        return s;
    const QString sql = (match == KeyMatch::Exact
                             ? QStringLiteral("select count(*) from %1 where binary %2 = binary :KEY for update")
                             : QStringLiteral("select count(*) from %1 where %2=:KEY for update"))
                            .arg(desc.name(), keyColumn);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return failed(q, sql);
    q.bindValue(QStringLiteral(":KEY"), now.boundValue(desc.indexOf(keyColumn)));
    if (!q.exec() || !q.next()) {
        deadlock = q.lastError().nativeErrorCode() == kDeadlock;
        return failed(q, sql);
    }
    if (q.value(0).toInt() > 0)
        return false;
    q.finish();
    if (Status s = plainInsert(db, now, &deadlock); !s)
        return forgetNumber(now, s);
    if (Status s = changelog::record(db, nullptr, &now); !s)
        return forgetNumber(now, s);
    if (Status s = t.commit(); !s)
        return forgetNumber(now, s);
    return true;
}

} // namespace

Status insert(const QSqlDatabase &db, Record &now)
{
    Transaction t(db);
    if (Status s = t.begin(); !s)
        return s;
    if (Status s = plainInsert(db, now); !s)
        return forgetNumber(now, s);
    if (Status s = changelog::record(db, nullptr, &now); !s)
        return forgetNumber(now, s);
    if (Status s = t.commit(); !s)
        return forgetNumber(now, s);
    return Status();
}

Result<bool> insertNew(const QSqlDatabase &db, Record &now, const QString &keyColumn, KeyMatch match)
{
    for (int attempt = 1;; ++attempt) {
        bool deadlock = false;
        const Result<bool> done = insertNewOnce(db, now, keyColumn, match, deadlock);
        if (done || !deadlock || attempt >= kAttempts)
            return done;
    }
}

Result<bool> update(const QSqlDatabase &db, const Record &old, const Record &now)
{
    const TableDesc &desc = now.desc();
    QStringList set;
    QVector<int> columns;
    for (int i = 0; i < desc.count(); ++i) {
        if (desc.columns()[i].rowNumber)
            continue;   // the row's own number, never written
        const QVariant a = old.boundValue(i), b = now.boundValue(i);
        if (a.isNull() != b.isNull() || a != b) {
            set << QStringLiteral("%1=:S%2").arg(desc.columns()[i].name).arg(i);
            columns << i;
        }
    }
    // Nothing to change: done when the row is still there as loaded.
    if (columns.isEmpty()) {
        const Result<int> n = count(db, old);
        if (!n)
            return n.status();
        return *n > 0;
    }
    const QString sql = QStringLiteral("update %1 set %2 where %3 limit 1")
                            .arg(desc.name(), set.join(QStringLiteral(", ")), where(desc));
    Transaction t(db);
    if (Status s = t.begin(); !s)
        return s;
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return failed(q, sql);
    for (int i : columns)
        q.bindValue(QStringLiteral(":S%1").arg(i), now.boundValue(i));
    bindWhere(q, old);
    if (!q.exec())
        return failed(q, sql);
    if (q.numRowsAffected() == 0) {
        // Nothing changed: the server found the new values equal to the
        // stored ones (the row is there), or no row holds the loaded values
        // any more.
        const Result<int> n = count(db, old);
        if (!n)
            return n.status();
        if (*n == 0)
            return false;
    }
    if (Status s = changelog::record(db, &old, &now); !s)
        return s;
    if (Status s = t.commit(); !s)
        return s;
    return true;
}

Result<bool> remove(const QSqlDatabase &db, const Record &old)
{
    const QString sql = QStringLiteral("delete from %1 where %2 limit 1").arg(old.desc().name(), where(old.desc()));
    Transaction t(db);
    if (Status s = t.begin(); !s)
        return s;
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return failed(q, sql);
    bindWhere(q, old);
    if (!q.exec())
        return failed(q, sql);
    if (q.numRowsAffected() == 0)
        return false;
    if (Status s = changelog::record(db, &old, nullptr); !s)
        return s;
    if (Status s = t.commit(); !s)
        return s;
    return true;
}

} // namespace ExactRow

// ---- KeyedTable -------------------------------------------------------------

KeyedTable::KeyedTable(TableDesc desc, QString keyColumn, QString keyParam, QString selectSql)
    : desc_(std::move(desc)), keyColumn_(std::move(keyColumn)), keyParam_(std::move(keyParam)),
      selectSql_(selectSql.isEmpty() ? desc_.selectByKeySql(keyColumn_, keyParam_) : std::move(selectSql))
{
}

QVariant KeyedTable::keyValue(const QVariant &typed) const
{
    const ColumnDesc *c = desc_.column(keyColumn_);
    if (c && c->kind == ColumnKind::Text && c->width > 0)
        return cutToCharacters(typed.toString(), c->width);
    return typed;
}

Result<bool> KeyedTable::load(const QSqlDatabase &db, const QVariant &key, Record &out) const
{
    out = Record(desc_);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(selectSql_))
        return failure(q);
    q.bindValue(':' + keyParam_, keyValue(key));
    if (!q.exec())
        return failure(q);
    if (!q.next())
        return false;
    out.load(q.record());
    return true;
}

Status KeyedTable::insert(const QSqlDatabase &db, Record &record) const
{
    return ExactRow::insert(db, record);
}

Result<Clash> KeyedTable::clashWith(const QSqlDatabase &db, const QVariant &key) const
{
    Record stored;
    const Result<bool> found = load(db, key, stored);
    if (!found)
        return found.status();
    return *found ? Clash::Changed : Clash::Deleted;
}

Result<Clash> KeyedTable::save(const QSqlDatabase &db, const QVariant &key, const Record *loaded, Record &record) const
{
    const QVariant k = keyValue(key);
    record.setValue(keyColumn_, k);
    // Texts are cut to their column's width, except those that hold what
    // was loaded: a value stored longer than the width today (older data)
    // is kept while it is not edited.
    for (int i = 0; i < record.count(); ++i) {
        const ColumnDesc &c = desc_.columns()[i];
        const QVariant v = record.value(i);
        if (c.kind == ColumnKind::Text && c.width > 0 && !isNullValue(v) && !(loaded && loaded->value(i) == v))
            record.setValue(i, cutToCharacters(v.toString(), c.width));
    }
    if (!loaded) {
        const Result<bool> inserted = ExactRow::insertNew(db, record, keyColumn_);
        if (!inserted)
            return inserted.status();
        return *inserted ? Clash::None : Clash::Created;
    }
    const Result<bool> updated = ExactRow::update(db, *loaded, record);
    if (!updated)
        return updated.status();
    if (*updated)
        return Clash::None;
    return clashWith(db, k);
}

Result<Clash> KeyedTable::remove(const QSqlDatabase &db, const Record &loaded) const
{
    const Result<bool> removed = ExactRow::remove(db, loaded);
    if (!removed)
        return removed.status();
    if (*removed)
        return Clash::None;
    return clashWith(db, loaded.value(keyColumn_));
}

Result<bool> KeyedTable::save(const QSqlDatabase &db, const QVariant &key, Record &record) const
{
    Record stored;
    const Result<bool> found = load(db, keyValue(key), stored);
    if (!found)
        return found.status();
    const Result<Clash> saved = save(db, key, *found ? &stored : nullptr, record);
    if (!saved)
        return saved.status();
    if (*saved != Clash::None)
        return Status::failure(QStringLiteral("Kayıt bu arada başka bir yerden değiştirildi; yazılmadı."));
    return !*found;
}

Status KeyedTable::remove(const QSqlDatabase &db, const QVariant &key) const
{
    Record stored;
    const Result<bool> found = load(db, key, stored);
    if (!found)
        return found.status();
    if (!*found)
        return Status();
    const Result<Clash> removed = remove(db, stored);
    return removed ? Status() : removed.status();
}

} // namespace ruvo
