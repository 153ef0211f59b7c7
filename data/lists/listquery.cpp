#include "data/lists/listquery.h"
#include "data/lists/streamedresult.h"

#include "data/dberror.h"
#include "data/lists/letterfold.h"
#include "data/connection.h"
#include <QElapsedTimer>

#include <QSqlError>

namespace ruvo {

namespace {

Status failed(const QSqlQuery &q, const QString &statement)
{
    if (q.lastError().text().trimmed().isEmpty())
        return Status::failure(statement);
    return dbFailure(q);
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
    values_.clear();
    folded_ = false;
}

void ListQuery::setStatement(const QString &statement, const QVariantMap &values)
{
    statement_ = statement;
    pattern_ = QVariant();
    values_ = values;
    folded_ = false;
}

Status ListQuery::search(const QString &statement, const QString &typed)
{
    return search(statement, typed, LetterFold::hasTurkishLetter(typed));
}

Status ListQuery::search(const QString &statement, const QString &typed, bool turkishTyped)
{
    setSearch(statement, typed, turkishTyped);
    return open();
}

void ListQuery::setSearch(const QString &statement, const QString &typed)
{
    setSearch(statement, typed, LetterFold::hasTurkishLetter(typed));
}

void ListQuery::setSearch(const QString &statement, const QString &typed, bool turkishTyped)
{
    statement_ = statement;
    pattern_ = likePattern(typed);
    values_.clear();
    folded_ = !turkishTyped;
}

QString ListQuery::textOf(const ListStatement &statement)
{
    if (!statement.folded || !statement.pattern.isValid())
        return statement.text;
    // Only our own placeholder is touched: the pattern is still a bound
    // value. An explicit collation on one side decides the comparison.
    return QString(statement.text)
        .replace(QStringLiteral(":PATTERN"), QStringLiteral(":PATTERN collate ") + LetterFold::collation());
}

Status ListQuery::open()
{
    query_.finish();
    query_ = QSqlQuery(db_);
    // The rows are copied into the grid once; no need to scroll back.
    query_.setForwardOnly(true);
    const QString text = textOf(current());
    if (!query_.prepare(text))
        return failed(query_, text);
    if (pattern_.isValid())
        query_.bindValue(QStringLiteral(":PATTERN"), pattern_);
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        query_.bindValue(it.key(), it.value());
    if (!query_.exec())
        return failed(query_, text);
    return {};
}

Status ListQuery::fetch(RowStore &into, const QStringList &extraFields)
{
    return fetch(db_, current(), into, extraFields);
}

void ListQuery::setCurrent(const ListStatement &statement)
{
    statement_ = statement.text;
    pattern_ = statement.pattern;
    values_ = statement.values;
    folded_ = statement.folded;
}

namespace {

Status fetchOnce(const QSqlDatabase &db, const ListStatement &statement, RowStore &into,
                 const QStringList &extraFields)
{
    const QString text = ListQuery::textOf(statement);
    if (statement.values.isEmpty() && StreamedResult::available(db)) {
        StreamedResult rows(db);
        Status s = rows.exec(text, statement.pattern);
        if (!s)
            return s;
        into.load(rows, extraFields);
        return rows.status();
    }
    // Statements with values of their own go through the driver.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text))
        return failed(q, text);
    if (statement.pattern.isValid())
        q.bindValue(QStringLiteral(":PATTERN"), statement.pattern);
    for (auto it = statement.values.cbegin(); it != statement.values.cend(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec())
        return failed(q, text);
    into.load(q, extraFields);
    return {};
}

} // namespace

Status ListQuery::fetch(const QSqlDatabase &db, const ListStatement &statement, RowStore &into,
                        const QStringList &extraFields, const std::function<bool()> &wanted)
{
    QElapsedTimer took;
    took.start();
    Status s = fetchOnce(db, statement, into, extraFields);
    if (s || s.fault() != Fault::ConnectionLost || (wanted && !wanted()) || waitedOutReadTimeout(took.elapsed()))
        return s;
    // The failure closed the connection; the client library makes it again
    // (with the session options) before the next statement is sent.
    into.clear();
    return fetchOnce(db, statement, into, extraFields);
}

Status ListQuery::fetch(const QSqlDatabase &db, const QString &statement, const QVariant &pattern, RowStore &into,
                        const QStringList &extraFields)
{
    return fetch(db, ListStatement{statement, pattern, {}}, into, extraFields);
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
    return ExactRow::remove(db, row);
}

QString ListQuery::rowGone()
{
    return QStringLiteral("Bu kayıt siz düzeltirken başka bir yerden değiştirilmiş ya da silinmiş; "
                          "düzeltmeniz yazılmadı.\nListeyi kapatıp yeniden açınız.");
}

Status ListQuery::updateRow(const QSqlDatabase &db, const Record &original, const Record &changed)
{
    const Result<bool> updated = ExactRow::update(db, original, changed);
    if (!updated)
        return updated.status();
    return *updated ? Status() : Status::failure(rowGone());
}

Status ListQuery::insertRow(const QSqlDatabase &db, Record &row)
{
    return ExactRow::insert(db, row);
}

} // namespace ruvo
