#include "data/record.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace ruvo {

namespace {

bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

Status failure(const QSqlQuery &q) { return Status::failure(q.lastError().text()); }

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

Status KeyedTable::insert(const QSqlDatabase &db, const Record &record) const
{
    QSqlQuery q(db);
    if (!q.prepare(insertSql()))
        return failure(q);
    record.bindTo(q);
    if (!q.exec())
        return failure(q);
    return Status();
}

Status KeyedTable::update(const QSqlDatabase &db, const QVariant &key, const Record &record) const
{
    QSqlQuery q(db);
    if (!q.prepare(updateSql()))
        return failure(q);
    record.bindTo(q);
    q.bindValue(':' + keyParam_, keyValue(key));
    if (!q.exec())
        return failure(q);
    return Status();
}

Result<bool> KeyedTable::save(const QSqlDatabase &db, const QVariant &key, Record &record) const
{
    const QVariant k = keyValue(key);
    record.setValue(keyColumn_, k);
    record.cutToWidth();
    Record stored;
    const Result<bool> found = load(db, k, stored);
    if (!found)
        return found.status();
    const Status s = *found ? update(db, k, record) : insert(db, record);
    if (!s)
        return s;
    return !*found;
}

Status KeyedTable::remove(const QSqlDatabase &db, const QVariant &key) const
{
    QSqlQuery q(db);
    if (!q.prepare(deleteSql()))
        return failure(q);
    q.bindValue(':' + keyParam_, keyValue(key));
    if (!q.exec())
        return failure(q);
    return Status();
}

namespace ExactRow {

namespace {

void bindWhere(QSqlQuery &q, const Record &old)
{
    for (int i = 0; i < old.count(); ++i)
        q.bindValue(QStringLiteral(":W%1").arg(i), old.boundValue(i));
}

Result<bool> run(QSqlQuery &q, const QString &sql)
{
    if (!q.exec())
        return Status::failure(q.lastError().text().trimmed().isEmpty() ? sql : q.lastError().text());
    return q.numRowsAffected() > 0;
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

Result<bool> update(const QSqlDatabase &db, const Record &old, const Record &now)
{
    const TableDesc &desc = now.desc();
    if (old == now)
        return true;   // the server would count no changed row
    QStringList set;
    for (const ColumnDesc &c : desc.columns())
        set << QStringLiteral("%1=:%1").arg(c.name);
    const QString sql = QStringLiteral("update %1 set %2 where %3 limit 1")
                            .arg(desc.name(), set.join(QStringLiteral(", ")), where(desc));
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return Status::failure(q.lastError().text());
    now.bindTo(q);
    bindWhere(q, old);
    return run(q, sql);
}

Result<bool> remove(const QSqlDatabase &db, const Record &old)
{
    const QString sql = QStringLiteral("delete from %1 where %2 limit 1").arg(old.desc().name(), where(old.desc()));
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return Status::failure(q.lastError().text());
    bindWhere(q, old);
    return run(q, sql);
}

} // namespace ExactRow

} // namespace ruvo
