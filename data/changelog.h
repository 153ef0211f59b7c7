#pragma once
#include "data/record.h"
#include "data/status.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

// The change history `degisiklik`: one row for every insert, update and
// delete of a row that the programs make, written through the same
// connection and inside the same transaction as the change itself, so that
// a change and its history row are stored together or not at all.
namespace changelog {

// Who writes through a connection; recorded with each change.
struct Writer {
    QString company;   // SIRKOD of the login
    QString user;      // the login's user code (the tool: the computer's login name)
    QString program;   // "kadrion", "tavrin"
};

// Sets the writer of every later change made through the connection named
// `connection` (a login, the tool's start). Unset (or set empty): recorded
// without one.
void setWriter(const QString &connection, const Writer &writer);
Writer writer(const QString &connection);

// What was done to a row; the texts stored in ISLEM.
QString insertName();   // "Ekleme"
QString updateName();   // "Değişiklik"
QString deleteName();   // "Silme"

// Records one change of one row, to be called inside the transaction that
// makes it: `before` null for an insert, `after` null for a delete. An
// update records only the columns that differ (none: nothing recorded).
// An inserted or deleted row records the columns it holds (not null, not
// empty). Secret columns are named in ALANLAR, their values never copied.
Status record(const QSqlDatabase &db, const Record *before, const Record *after);

// Records a change of many rows made by one statement (the permission
// lists), described in words instead of column values.
Status recordMany(const QSqlDatabase &db, const QString &table, const QString &key, const QString &operation,
                  const QString &description);

// The text that names a row in ANAHTAR: its key columns' values joined by
// " / " (empty when the table marks no key), followed on a table that
// numbers its rows by the row's number ("AYŞE KILIÇ / 12").
QString keyOf(const Record &row);

// Who made a recorded change and when. `who` is the user's name where the
// login's user is known (the tool records the computer's login name, shown
// as it is).
struct Stamp {
    QString who;
    QDateTime when;
    QString operation;   // ISLEM
    bool isNull() const { return when.isNull(); }
};
// The newest recorded changes of one row: the newest of all, and for each
// column (by upper-case name) the newest that changed it.
struct RowStamps {
    Stamp row;
    QHash<QString, Stamp> columns;
};
// What the history holds about the row named `key` (keyOf) of `table`; an
// empty key (a table without key columns) finds nothing.
Result<RowStamps> lastChanges(const QSqlDatabase &db, const QString &table, const QString &key);

// The rows of the history screen, newest first, narrowed by what is given
// (an empty text or an invalid date does not narrow). KULLANICI shows the
// user's name where the login's user is known, SIRKOD the company's name
// where the company is still there. The user is matched by any part of the
// name or by the start of the code (typed without Turkish letters, as the
// list searches match: "celik" finds ÇELİK), the table and the key whole
// (with or without a row number after it), as the server compares texts
// (letter case does not count).
struct Filter {
    QDate from, to;     // ZAMAN's day, both ends included
    QString user;       // a part of the user's name, or the start of KULLANICI
    QString table;      // TABLO (the table's name)
    QString key;        // ANAHTAR
};
// The list's columns (TARIH and SAAT are ZAMAN's date and time).
const TableDesc &listTable();
// The statement and the values it binds.
QString listSql(const Filter &filter);
QVariantMap listValues(const Filter &filter);

} // namespace changelog

} // namespace ruvo
