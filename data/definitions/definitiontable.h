#pragma once
#include "data/record.h"
#include "data/status.h"
#include "data/tabledesc.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QVector>

namespace ruvo {

// A value list kept in a one-column table without a key (lawyers, file
// types, address groups): the whole row is the name.
//
// A row is addressed by its exact stored value, compared byte for byte so
// that neither letter case, Turkish letter folding nor trailing blanks make
// two different names match, and NULL matches NULL. Rows that are equal
// byte for byte cannot be told apart, so "limit 1" changes exactly one of
// them, which is all the user can mean.
class DefinitionTable {
public:
    DefinitionTable() = default;
    // The table's first column holds the name.
    explicit DefinitionTable(TableDesc desc);

    const TableDesc &desc() const { return desc_; }
    const ColumnDesc &column() const { return desc_.columns().front(); }

    //   select AVUKAT from avukat
    QString selectSql() const;
    //   select count(*) from avukat where cast(AVUKAT as binary) = cast(:AVUKAT as binary)
    QString countSql() const;

    // Every row's value in the server's order; an invalid QVariant for NULL.
    Result<QVector<QVariant>> names(const QSqlDatabase &db) const;
    // True when a row holds exactly `name`.
    Result<bool> contains(const QSqlDatabase &db, const QString &name) const;
    // Appends a row unless one holds exactly the name (cut to the column's
    // width); checked and written at once, so two users adding one name
    // store it once. False when the name was there: nothing written.
    Result<bool> insert(const QSqlDatabase &db, const QString &name) const;
    // Gives one row holding `old` the new name (cut to width). False when
    // no row holds `old` any more.
    Result<bool> rename(const QSqlDatabase &db, const QVariant &old, const QString &name) const;
    // Deletes one row holding `old`. False when no row holds it any more.
    Result<bool> remove(const QSqlDatabase &db, const QVariant &old) const;

private:
    Record row(const QVariant &value) const;
    QString cut(const QString &name) const;

    TableDesc desc_;
};

} // namespace ruvo
