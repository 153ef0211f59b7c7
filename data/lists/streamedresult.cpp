#include "data/lists/streamedresult.h"

#include "data/dberror.h"

#include <QSqlDriver>
#include <QSqlError>

#include <mysql.h>

#include <cstring>
#include <vector>

namespace ruvo {

namespace {

MYSQL *handleOf(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL *const *>(h.constData());
}

// The kinds that the Qt driver gives these columns (see RowStore::kindOf).
RowStore::Kind kindOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR:
        return RowStore::Integer;
    case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE: case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL:
        return RowStore::Real;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE:
        return RowStore::Date;
    case MYSQL_TYPE_TIME:
        return RowStore::Time;
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP:
        return RowStore::DateTime;
    case MYSQL_TYPE_STRING: case MYSQL_TYPE_VAR_STRING: case MYSQL_TYPE_VARCHAR: case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET: case MYSQL_TYPE_JSON:
        return RowStore::Text;
    case MYSQL_TYPE_TINY_BLOB: case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB: case MYSQL_TYPE_BLOB:
        return f.charsetnr == 63 ? RowStore::Other : RowStore::Text; // 63: binary
    default:
        return RowStore::Other;
    }
}

} // namespace

StreamedResult::StreamedResult(const QSqlDatabase &db) : mysql_(handleOf(db)) {}

StreamedResult::~StreamedResult()
{
    if (result_)
        mysql_free_result(static_cast<MYSQL_RES *>(result_)); // reads the rest of the rows
}

bool StreamedResult::available(const QSqlDatabase &db)
{
    return handleOf(db) != nullptr;
}

unsigned long StreamedResult::connectionId(const QSqlDatabase &db)
{
    MYSQL *m = handleOf(db);
    return m ? mysql_thread_id(m) : 0;
}

Status StreamedResult::failure() const
{
    MYSQL *m = static_cast<MYSQL *>(mysql_);
    if (!m)
        return Status::failure(userMessage(Fault::ConnectionLost, QString()), Fault::ConnectionLost);
    const QSqlError error(QStringLiteral("QMYSQL: Unable to execute query"), QString::fromUtf8(mysql_error(m)),
                          QSqlError::StatementError, QString::number(mysql_errno(m)));
    return dbFailure(error, Statement::Read);
}

Status StreamedResult::exec(const QString &statement, const QVariant &pattern)
{
    MYSQL *m = static_cast<MYSQL *>(mysql_);
    if (!m)
        return failure();
    if (result_) {
        mysql_free_result(static_cast<MYSQL_RES *>(result_));
        result_ = nullptr;
    }
    fields_.clear();
    failed_ = false;
    status_ = Status();
    QByteArray sql = statement.toUtf8();
    if (pattern.isValid()) {
        // The client library quotes for the connection's character set and
        // the server's SQL mode (backslashes, or doubled quotes only).
        const QByteArray raw = pattern.toString().toUtf8();
        QByteArray quoted(raw.size() * 2 + 3, Qt::Uninitialized);
        quoted[0] = '\'';
        const unsigned long n = mysql_real_escape_string(m, quoted.data() + 1, raw.constData(), raw.size());
        quoted[qsizetype(n) + 1] = '\'';
        quoted.truncate(qsizetype(n) + 2);
        sql.replace(":PATTERN", quoted);
    }
    if (mysql_real_query(m, sql.constData(), sql.size()) != 0)
        return failure();
    MYSQL_RES *res = mysql_use_result(m);
    if (!res) {
        if (mysql_errno(m))
            return failure();
        return {}; // a statement without rows
    }
    result_ = res;
    const unsigned int n = mysql_num_fields(res);
    const MYSQL_FIELD *f = mysql_fetch_fields(res);
    for (unsigned int i = 0; i < n; ++i)
        fields_.append({QString::fromUtf8(f[i].name), kindOf(f[i])});
    return {};
}

bool StreamedResult::next(const char *const **values, const unsigned long **lengths)
{
    if (!result_ || failed_)
        return false;
    MYSQL_RES *res = static_cast<MYSQL_RES *>(result_);
    MYSQL_ROW row = mysql_fetch_row(res);
    if (!row) {
        if (mysql_errno(static_cast<MYSQL *>(mysql_))) {
            failed_ = true;
            status_ = failure();
        }
        return false;
    }
    *values = row;
    *lengths = mysql_fetch_lengths(res);
    return true;
}

Status StreamedResult::status() const
{
    return status_;
}

} // namespace ruvo
