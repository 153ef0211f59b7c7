#include "data/definitions/definitiontable.h"

#include "data/dberror.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ruvo {

namespace {

Status failure(const QSqlQuery &q) { return dbFailure(q); }

} // namespace

DefinitionTable::DefinitionTable(TableDesc desc) : desc_(std::move(desc))
{
    Q_ASSERT(desc_.count() >= 1);
}

QString DefinitionTable::selectSql() const
{
    return QStringLiteral("select %1 from %2").arg(column().name, desc_.name());
}

QString DefinitionTable::countSql() const
{
    return QStringLiteral("select count(*) from %1 where cast(%2 as binary) = cast(:%2 as binary)")
        .arg(desc_.name(), column().name);
}

Record DefinitionTable::row(const QVariant &value) const
{
    Record r(desc_);
    if (value.isValid() && !value.isNull())
        r.setValue(0, value.toString());
    return r;
}

QString DefinitionTable::cut(const QString &name) const
{
    return column().width > 0 ? cutToCharacters(name, column().width) : name;
}

Result<QVector<QVariant>> DefinitionTable::names(const QSqlDatabase &db) const
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(selectSql()))
        return failure(q);
    QVector<QVariant> out;
    while (q.next())
        out << (q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toString()));
    return out;
}

Result<bool> DefinitionTable::contains(const QSqlDatabase &db, const QString &name) const
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(countSql()))
        return failure(q);
    q.bindValue(':' + column().name, cut(name));
    if (!q.exec() || !q.next())
        return failure(q);
    return q.value(0).toLongLong() > 0;
}

Result<bool> DefinitionTable::insert(const QSqlDatabase &db, const QString &name) const
{
    Record added = row(cut(name));
    return ExactRow::insertNew(db, added, column().name, ExactRow::KeyMatch::Exact);
}

Result<bool> DefinitionTable::rename(const QSqlDatabase &db, const QVariant &old, const QString &name) const
{
    return ExactRow::update(db, row(old), row(cut(name)));
}

Result<bool> DefinitionTable::remove(const QSqlDatabase &db, const QVariant &old) const
{
    return ExactRow::remove(db, row(old));
}

} // namespace ruvo
