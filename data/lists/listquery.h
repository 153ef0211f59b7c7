#pragma once
#include "data/grid/rowstore.h"
#include "data/record.h"
#include "data/status.h"
#include "data/tabledesc.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <functional>

namespace ruvo {

// The statement of one pattern box: "select * from T where  COLUMN like
// :PATTERN", the typed pattern bound as PATTERN. Fails for a column the
// table does not have.
using SearchStatement = std::function<Result<QString>(const QString &column)>;

// A statement of a list with what is bound to it: the text (ours), the
// LIKE pattern for ":PATTERN" (invalid when none) and other bound values
// (":NAME" to value). A pattern typed without Turkish letters is compared
// with those letters folded (LetterFold): "yilmaz" finds YILMAZ.
struct ListStatement {
    QString text;
    QVariant pattern;
    QVariantMap values;
    bool folded = false;
};

// The list query `Table1` of a list screen: the base query, replaced by a
// pattern box's statement while the user searches. Only statement texts of
// our own (the base query, the table's search statements) are ever run;
// what the user types reaches the server as a bound value.
class ListQuery {
public:
    ListQuery(QSqlDatabase db, QString baseStatement);

    const QString &baseStatement() const { return base_; }
    // The statement currently in force and the pattern bound to it
    // (invalid while the base query is in force).
    const QString &statement() const { return statement_; }
    const QVariant &boundPattern() const { return pattern_; }
    // The current statement with its bound values, as a load runs it, and
    // the same put back (the statement of rows shown before).
    ListStatement current() const { return {statement_, pattern_, values_, folded_}; }
    void setCurrent(const ListStatement &statement);

    // Makes the base query the current statement (not run).
    void resetToBase();
    // Makes a statement of the list's own with its bound values (":NAME"
    // to value) the current statement (not run): a list that narrows
    // itself by several boxes at once.
    void setStatement(const QString &statement, const QVariantMap &values);
    // Makes `statement` with the pattern of `typed` the current statement
    // and runs it. The pattern finds the Turkish spelling of letters typed
    // without it unless `turkishTyped` (by default: `typed` holds a Turkish
    // letter; a box that turns letters upper case knows what was typed).
    Status search(const QString &statement, const QString &typed);
    Status search(const QString &statement, const QString &typed, bool turkishTyped);
    // The same without running it.
    void setSearch(const QString &statement, const QString &typed);
    void setSearch(const QString &statement, const QString &typed, bool turkishTyped);
    // Runs the current statement; the server's text on failure.
    Status open();
    // Runs the current statement and loads its rows into `into`, with
    // `extraFields` as empty columns where the result lacks them. On a
    // MySQL connection the rows go into the store as the server sends
    // them, never all held by the client library first.
    Status fetch(RowStore &into, const QStringList &extraFields = {});
    // The same for any statement of ours on any connection; for a
    // connection of another thread. A connection found gone (the server
    // was restarted meanwhile) is made again and the statement, which only
    // reads, sent once more, unless `wanted` says the rows are no longer
    // wanted. A statement that waited out the read time-out is not sent
    // again: the server does not answer, and the user hears so at once.
    static Status fetch(const QSqlDatabase &db, const ListStatement &statement, RowStore &into,
                        const QStringList &extraFields = {}, const std::function<bool()> &wanted = nullptr);
    // `pattern`, when valid, bound as :PATTERN.
    static Status fetch(const QSqlDatabase &db, const QString &statement, const QVariant &pattern, RowStore &into,
                        const QStringList &extraFields = {});
    QSqlQuery &query() { return query_; }

    // The text sent to the server: a folded pattern compares under
    // LetterFold::collation() (":PATTERN collate utf8mb4_general_ci").
    static QString textOf(const ListStatement &statement);

    // The LIKE pattern of a pattern box: every blank becomes "%", "%" goes
    // before and after. "%" and "_" stay wildcards; a backslash is doubled
    // so that it matches itself (backslash is the server's LIKE escape
    // character whatever the SQL mode).
    static QString likePattern(const QString &typed);

    // "select * from T where  COLUMN like :PATTERN" from a table description.
    static SearchStatement searchStatementOf(const TableDesc &table);

    // Deletes one row of `table` whose every described column holds the
    // given value (text compared byte for byte, NULL matching NULL).
    // `valueOf` gives a column's value in the row. False when no row holds
    // those values any more (changed or deleted elsewhere): nothing deleted.
    static Result<bool> deleteRow(const QSqlDatabase &db, const TableDesc &table,
                            const std::function<QVariant(const QString &column)> &valueOf);

    // The rows of a listing edited in place. The tables have no primary
    // key, so an existing row is found by every value it was loaded with
    // (`original`; text compared byte for byte, NULL matching NULL) and
    // only its changed columns are written; when no such row is left (some
    // other user changed or deleted it) nothing is written and the failure
    // says so.
    static Status updateRow(const QSqlDatabase &db, const Record &original, const Record &changed);
    static Status insertRow(const QSqlDatabase &db, Record &row);
    static QString rowGone(); // the failure when the loaded row is no longer there

private:
    QSqlDatabase db_;
    QString base_;
    QString statement_;
    QVariant pattern_;
    QVariantMap values_;
    bool folded_ = false;
    QSqlQuery query_;
};

} // namespace ruvo
