#pragma once
#include "data/status.h"
#include "data/tabledesc.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QVector>

class QSqlQuery;
class QSqlRecord;

namespace ruvo {

// The in-memory working record of a card: one value per column of its
// table, in table order, addressed by column name. A null value (an empty
// date, a column never filled) is an invalid QVariant.
class Record {
public:
    Record() = default;
    explicit Record(TableDesc desc);

    const TableDesc &desc() const { return desc_; }
    int count() const { return int(values_.size()); }

    // Every column null.
    void clear();

    QVariant value(const QString &column) const;   // invalid for an unknown column
    QVariant value(int index) const { return values_.value(index); }
    QString text(const QString &column) const { return value(column).toString(); }
    bool isNull(const QString &column) const;
    // False (and nothing changes) when the table has no such column.
    bool setValue(const QString &column, const QVariant &value);
    void setValue(int index, const QVariant &value);

    // Copies a result row into the record by field name; columns the row
    // does not carry become null, fields the table does not describe are
    // ignored.
    void load(const QSqlRecord &row);

    // Cuts every Text column to its width (in characters).
    void cutToWidth();

    // The value as it is bound to a statement: a QDate for a date, a QTime
    // for a time, a QString for text, and for null a null value of the
    // column's type.
    QVariant boundValue(int index) const;
    // Binds every column to its ":NAME" parameter.
    void bindTo(QSqlQuery &query) const;

    bool operator==(const Record &other) const;
    bool operator!=(const Record &other) const { return !(*this == other); }

private:
    TableDesc desc_;
    QVector<QVariant> values_;
};

// Select, insert, update and delete of a table whose rows a card finds by
// one key column. The key need not be unique: load reads, and update and
// remove change, only the first row that has it.
class KeyedTable {
public:
    KeyedTable() = default;
    // `selectSql` replaces the generated lookup where a table has its own
    // wording; it must bind the key as `keyParam`.
    KeyedTable(TableDesc desc, QString keyColumn, QString keyParam, QString selectSql = QString());

    const TableDesc &desc() const { return desc_; }
    const QString &keyColumn() const { return keyColumn_; }
    const QString &keyParam() const { return keyParam_; }

    const QString &selectSql() const { return selectSql_; }
    QString insertSql() const { return desc_.insertSql(); }
    QString updateSql() const { return desc_.updateByKeySql(keyColumn_, keyParam_); }
    QString deleteSql() const { return desc_.deleteByKeySql(keyColumn_, keyParam_); }

    // A typed key as it is looked up and stored: a text key is cut to its
    // column's width.
    QVariant keyValue(const QVariant &typed) const;

    // Empties `out` and copies the first row with the key into it. True when
    // a row was found.
    Result<bool> load(const QSqlDatabase &db, const QVariant &key, Record &out) const;
    // Appends a row (every column).
    Status insert(const QSqlDatabase &db, const Record &record) const;
    // Overwrites every column of the first row with the key.
    Status update(const QSqlDatabase &db, const QVariant &key, const Record &record) const;
    // Sets the record's key column to the key, cuts its texts to width, then
    // inserts it when no row has the key and otherwise overwrites the first
    // such row. True when a row was inserted.
    Result<bool> save(const QSqlDatabase &db, const QVariant &key, Record &record) const;
    // Deletes the first row with the key; a key without a row is no error.
    Status remove(const QSqlDatabase &db, const QVariant &key) const;

private:
    TableDesc desc_;
    QString keyColumn_;
    QString keyParam_;
    QString selectSql_;
};

// A row of a table without a key, found by all its values: text compared
// byte for byte (letter case and trailing blanks count), NULL matching
// NULL. "limit 1" changes one of several identical rows, which is all the
// user can mean.
namespace ExactRow {
//   binary A <=> binary :W0 and B <=> :W1 ...
QString where(const TableDesc &desc);
// Overwrites every column of one row holding `old` with `now`. False when
// no row holds `old` any more (changed or deleted elsewhere).
Result<bool> update(const QSqlDatabase &db, const Record &old, const Record &now);
// Deletes one row holding `old`; false when none does any more.
Result<bool> remove(const QSqlDatabase &db, const Record &old);
} // namespace ExactRow

} // namespace ruvo
