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

Status ListQuery::deleteRow(const QSqlDatabase &db, const TableDesc &table,
                            const std::function<QVariant(const QString &column)> &valueOf)
{
    if (table.count() == 0)
        return Status::failure(QStringLiteral("Silinecek tablonun tanımı yok"));
    // The tables have no primary key, so the row is found by all its
    // values; "limit 1" takes one of several identical rows.
    QStringList where;
    for (int i = 0; i < table.count(); ++i) {
        const ColumnDesc &c = table.columns()[i];
        const QString p = QStringLiteral(":W%1").arg(i);
        const bool text = c.kind == ColumnKind::Text || c.kind == ColumnKind::Memo;
        where << (text ? QStringLiteral("binary %1 <=> binary %2") : QStringLiteral("%1 <=> %2")).arg(c.name, p);
    }
    const QString sql = QStringLiteral("delete from %1 where %2 limit 1")
                            .arg(table.name(), where.join(QStringLiteral(" and ")));
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return failed(q, sql);
    for (int i = 0; i < table.count(); ++i) {
        const ColumnDesc &c = table.columns()[i];
        QVariant v = valueOf(c.name);
        if (!v.isValid() || v.isNull())
            v = QVariant(metaTypeOf(c.kind));
        q.bindValue(QStringLiteral(":W%1").arg(i), v);
    }
    if (!q.exec())
        return failed(q, sql);
    return {};
}

} // namespace ruvo
