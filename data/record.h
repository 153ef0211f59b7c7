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

// What another user did to a row since it was loaded, found when a
// checked write could not be done (see ExactRow).
enum class Clash {
    None,     // nothing in the way: the write was done
    Changed,  // the stored row no longer holds the loaded values
    Deleted,  // the loaded row is gone
    Created,  // a row for a key loaded as new was stored meanwhile
    Gone,     // a row without a key: none holds the loaded values any more (changed or deleted)
};

// Every write of a single row goes through here: insert, update and delete,
// each checked against the row as it was loaded and done in one statement
// inside one transaction, so that two users racing cannot both pass the
// check.
//
// The tables have no primary key, so a stored row is found by all its
// loaded values: text compared byte for byte (letter case and trailing
// blanks count), NULL matching NULL. "limit 1" changes one of several
// identical rows, which is all the user can mean.
namespace ExactRow {
//   binary A <=> binary :W0 and B <=> :W1 ...
QString where(const TableDesc &desc);
// Binds the values of `row` to the :W parameters of where().
void bindWhere(QSqlQuery &query, const Record &row);
// How many rows hold every value of `row`.
Result<int> count(const QSqlDatabase &db, const Record &row);

// Appends `now` (every column). A table that numbers its rows gives `now`
// the new row's number, which stays set when the outcome is unknown (the
// row can be looked for by it) and is cleared when nothing was written.
Status insert(const QSqlDatabase &db, Record &now);
// Appends `now` unless a row already holds its value of `keyColumn`, found
// as the cards find a key (the server's collation: letter case and
// trailing blanks do not count). The check locks the key's place in the
// table until the insert is committed, so of two users saving one new key
// at the same moment one inserts and the other is told. False when such a
// row exists: nothing written.
// With KeyMatch::Exact the key's text is compared byte for byte instead.
enum class KeyMatch { AsLookedUp, Exact };
Result<bool> insertNew(const QSqlDatabase &db, Record &now, const QString &keyColumn,
                       KeyMatch match = KeyMatch::AsLookedUp);
// Writes the columns of `now` that differ from `old` (never the row number)
// into one row holding every value of `old`. False when no row holds `old` any more (changed or
// deleted elsewhere): nothing written.
Result<bool> update(const QSqlDatabase &db, const Record &old, const Record &now);
// Deletes one row holding every value of `old`; false when none does any more.
Result<bool> remove(const QSqlDatabase &db, const Record &old);
} // namespace ExactRow

// A table whose rows a card finds by one key column. The key need not be
// unique: a lookup shows the first row that has it. Writes go through
// ExactRow against the row the card loaded.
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

    // A typed key as it is looked up and stored: a text key is cut to its
    // column's width.
    QVariant keyValue(const QVariant &typed) const;

    // Empties `out` and copies the first row with the key into it. True when
    // a row was found.
    Result<bool> load(const QSqlDatabase &db, const QVariant &key, Record &out) const;
    // Appends a row (every column), unchecked.
    Status insert(const QSqlDatabase &db, Record &record) const;

    // Stores the record under the key: sets its key column to the key and
    // cuts its texts to width, then overwrites the row `loaded` (as it was
    // loaded), or inserts a new row when `loaded` is null (the key was
    // loaded as new). Clash::None when written; otherwise nothing was
    // written and the clash says what another user did meanwhile.
    Result<Clash> save(const QSqlDatabase &db, const QVariant &key, const Record *loaded, Record &record) const;
    // Deletes the row `loaded` (as it was loaded). Clash::Changed or
    // Clash::Deleted when it no longer holds those values: nothing deleted.
    Result<Clash> remove(const QSqlDatabase &db, const Record &loaded) const;
    // What keeps a row from being written over `loaded`: Changed when a row
    // with the key is stored, else Deleted.
    Result<Clash> clashWith(const QSqlDatabase &db, const QVariant &key) const;

    // Unchecked forms for tools and tests: over whatever the key's first row
    // holds now. save: true when a row was inserted; remove: a key without a
    // row is no error.
    Result<bool> save(const QSqlDatabase &db, const QVariant &key, Record &record) const;
    Status remove(const QSqlDatabase &db, const QVariant &key) const;

private:
    TableDesc desc_;
    QString keyColumn_;
    QString keyParam_;
    QString selectSql_;
};

} // namespace ruvo
