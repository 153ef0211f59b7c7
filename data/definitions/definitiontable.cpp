#include "data/definitions/definitiontable.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ruvo {

namespace {

Status failure(const QSqlQuery &q) { return Status::failure(q.lastError().text()); }

const QString kOld = QStringLiteral(":OLD");

} // namespace

DefinitionTable::DefinitionTable(TableDesc desc) : desc_(std::move(desc))
{
    Q_ASSERT(desc_.count() >= 1);
}

QString DefinitionTable::selectSql() const
{
    return QStringLiteral("select %1 from %2").arg(column().name, desc_.name());
}

QString DefinitionTable::insertSql() const
{
    return QStringLiteral("insert into %1 (%2) values (:%2)").arg(desc_.name(), column().name);
}

QString DefinitionTable::countSql() const
{
    return QStringLiteral("select count(*) from %1 where cast(%2 as binary) = cast(:%2 as binary)")
        .arg(desc_.name(), column().name);
}

QString DefinitionTable::renameSql() const
{
    return QStringLiteral("update %1 set %2=:%2 where cast(%2 as binary) <=> cast(%3 as binary) limit 1")
        .arg(desc_.name(), column().name, kOld);
}

QString DefinitionTable::deleteSql() const
{
    return QStringLiteral("delete from %1 where cast(%2 as binary) <=> cast(%3 as binary) limit 1")
        .arg(desc_.name(), column().name, kOld);
}

QVariant DefinitionTable::bound(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    return value.toString();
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

Status DefinitionTable::insert(const QSqlDatabase &db, const QString &name) const
{
    QSqlQuery q(db);
    if (!q.prepare(insertSql()))
        return failure(q);
    q.bindValue(':' + column().name, cut(name));
    if (!q.exec())
        return failure(q);
    return Status();
}

Result<bool> DefinitionTable::rename(const QSqlDatabase &db, const QVariant &old, const QString &name) const
{
    const QString now = cut(name);
    // The server counts changed rows only, so a row that keeps its value
    // would look missing.
    if (old.isValid() && !old.isNull() && old.toString() == now)
        return contains(db, now);
    QSqlQuery q(db);
    if (!q.prepare(renameSql()))
        return failure(q);
    q.bindValue(':' + column().name, now);
    q.bindValue(kOld, bound(old));
    if (!q.exec())
        return failure(q);
    return q.numRowsAffected() > 0;
}

Result<bool> DefinitionTable::remove(const QSqlDatabase &db, const QVariant &old) const
{
    QSqlQuery q(db);
    if (!q.prepare(deleteSql()))
        return failure(q);
    q.bindValue(kOld, bound(old));
    if (!q.exec())
        return failure(q);
    return q.numRowsAffected() > 0;
}

} // namespace ruvo
