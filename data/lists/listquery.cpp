#include "data/lists/listquery.h"

#include <QSqlError>

namespace ruvo {

namespace {

Status failed(const QSqlQuery &q, const QString &statement)
{
    QString text = q.lastError().text();
    if (text.trimmed().isEmpty())
        text = statement;
    return Status::failure(text);
}

// "A <=> :W0 and B <=> :W1 ...": the one row holding every value of a
// record of `table`, text compared byte for byte.
QString exactRow(const TableDesc &table)
{
    QStringList where;
    for (int i = 0; i < table.count(); ++i) {
        const ColumnDesc &c = table.columns()[i];
        const bool text = c.kind == ColumnKind::Text || c.kind == ColumnKind::Memo;
        where << (text ? QStringLiteral("binary %1 <=> binary :W%2") : QStringLiteral("%1 <=> :W%2")).arg(c.name).arg(i);
    }
    return where.join(QStringLiteral(" and "));
}

void bindExactRow(QSqlQuery &q, const Record &row)
{
    for (int i = 0; i < row.count(); ++i)
        q.bindValue(QStringLiteral(":W%1").arg(i), row.boundValue(i));
}

} // namespace

ListQuery::ListQuery(QSqlDatabase db, QString baseStatement)
    : db_(std::move(db)), base_(std::move(baseStatement)), statement_(base_), query_(db_)
{
}

void ListQuery::resetToBase()
{
    statement_ = base_;
    pattern_ = QVariant();
}

Status ListQuery::search(const QString &statement, const QString &typed)
{
    statement_ = statement;
    pattern_ = likePattern(typed);
    return open();
}

Status ListQuery::open()
{
    query_.finish();
    query_ = QSqlQuery(db_);
    // The rows are copied into the grid once; no need to scroll back.
    query_.setForwardOnly(true);
    if (!query_.prepare(statement_))
        return failed(query_, statement_);
    if (pattern_.isValid())
        query_.bindValue(QStringLiteral(":PATTERN"), pattern_);
    if (!query_.exec())
        return failed(query_, statement_);
    return {};
}

QString ListQuery::likePattern(const QString &typed)
{
    QString p = typed;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char(' '), QLatin1Char('%'));
    return QLatin1Char('%') + p + QLatin1Char('%');
}

SearchStatement ListQuery::searchStatementOf(const TableDesc &table)
{
    return [table](const QString &column) -> Result<QString> {
        const ColumnDesc *c = table.column(column);
        if (!c)
            return Status::failure(QStringLiteral("%1 tablosunda %2 alanı yok").arg(table.name(), column));
        return QString("select * from " + table.name() + " where  " + c->name + " like :PATTERN");
    };
}

Result<bool> ListQuery::deleteRow(const QSqlDatabase &db, const TableDesc &table,
                            const std::function<QVariant(const QString &column)> &valueOf)
{
    if (table.count() == 0)
        return Status::failure(QStringLiteral("Silinecek tablonun tanımı yok"));
    Record row(table);
    for (const ColumnDesc &c : table.columns())
        row.setValue(c.name, valueOf(c.name));
    // "limit 1" takes one of several identical rows.
    const QString sql = QStringLiteral("delete from %1 where %2 limit 1").arg(table.name(), exactRow(table));
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return failed(q, sql);
    bindExactRow(q, row);
    if (!q.exec())
        return failed(q, sql);
    return q.numRowsAffected() > 0;
}

QString ListQuery::rowGone()
{
    return QStringLiteral("Bu kayıt siz düzeltirken başka bir yerden değiştirilmiş ya da silinmiş; "
                          "düzeltmeniz yazılmadı.\nListeyi kapatıp yeniden açınız.");
}

Status ListQuery::updateRow(const QSqlDatabase &db, const Record &original, const Record &changed)
{
    const TableDesc &table = original.desc();
    QStringList set;
    QVector<int> columns;
    for (int i = 0; i < table.count(); ++i)
        if (original.boundValue(i) != changed.boundValue(i)
            || original.boundValue(i).isNull() != changed.boundValue(i).isNull()) {
            set << QStringLiteral("%1=:S%2").arg(table.columns()[i].name).arg(i);
            columns << i;
        }
    if (columns.isEmpty())
        return {};
    const QString sql = QStringLiteral("update %1 set %2 where %3 limit 1")
                            .arg(table.name(), set.join(QStringLiteral(", ")), exactRow(table));
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return failed(q, sql);
    for (int i : columns)
        q.bindValue(QStringLiteral(":S%1").arg(i), changed.boundValue(i));
    bindExactRow(q, original);
    if (!q.exec())
        return failed(q, sql);
    if (q.numRowsAffected() > 0)
        return {};
    // Nothing written: the server found the new values equal to the stored
    // ones, or the loaded row is no longer there.
    const QString count = QStringLiteral("select count(*) from %1 where %2").arg(table.name(), exactRow(table));
    QSqlQuery c(db);
    if (!c.prepare(count))
        return failed(c, count);
    bindExactRow(c, original);
    if (!c.exec() || !c.next())
        return failed(c, count);
    if (c.value(0).toInt() > 0)
        return {};
    return Status::failure(rowGone());
}

Status ListQuery::insertRow(const QSqlDatabase &db, const Record &row)
{
    const QString sql = row.desc().insertSql();
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return failed(q, sql);
    row.bindTo(q);
    if (!q.exec())
        return failed(q, sql);
    return {};
}

} // namespace ruvo
