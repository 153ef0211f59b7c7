#pragma once
#include "data/grid/rowstore.h"
#include "data/status.h"

#include <QSqlDatabase>
#include <QVariant>

namespace ruvo {

// The rows of one statement read straight from the MySQL client library
// behind a Qt connection as the server sends them (mysql_use_result): the
// client library holds one row at a time, not the whole result beside the
// store that keeps it. While the rows are read the connection serves
// nothing else; the destructor reads and drops whatever is left.
class StreamedResult : public RowSource {
public:
    explicit StreamedResult(const QSqlDatabase &db);
    ~StreamedResult() override;
    StreamedResult(const StreamedResult &) = delete;
    StreamedResult &operator=(const StreamedResult &) = delete;

    // Whether `db` is an open MySQL connection whose client handle can be used.
    static bool available(const QSqlDatabase &db);
    // The server's id of the connection (for KILL QUERY); 0 when unknown.
    static unsigned long connectionId(const QSqlDatabase &db);

    // Runs `statement`; a valid `pattern` goes in for ":PATTERN" as a string
    // literal quoted by the client library.
    Status exec(const QString &statement, const QVariant &pattern = QVariant());
    // After the last row: the failure that ended the rows early, if any.
    Status status() const;

    QVector<QPair<QString, RowStore::Kind>> fields() const override { return fields_; }
    bool next(const char *const **values, const unsigned long **lengths) override;

private:
    Status failure() const;

    void *mysql_ = nullptr;   // MYSQL*
    void *result_ = nullptr;  // MYSQL_RES*
    QVector<QPair<QString, RowStore::Kind>> fields_;
    bool failed_ = false;
    Status status_;
};

} // namespace ruvo
