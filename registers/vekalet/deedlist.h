#pragma once
#include "data/lists/listscreen.h"

#include <QHash>
#include <QStringList>
#include <initializer_list>

// What the lists of powers of attorney and of fee contracts share: upper-case
// search boxes, both exports with the names "vekaletlistesi" and "vekalet
// listesi", a read-only picking list, and a maximised listing edited in
// place whose rows grow to show their whole text.
namespace ruvo::deedlist {

struct Column {
    const char *field;
    const char *heading;
    int width;
};

SearchBoxSpec box(const char *name, const char *caption, const char *column, BoxKind kind);

ListSpec make(ListKind kind, const TableDesc &table, const char *baseQuery, QVector<SearchBoxSpec> boxes,
              std::initializer_list<Column> columns);

// The same list on another table of these columns (the fee contracts): its
// table, statement and boxes, some columns left out, some headed otherwise.
ListSpec onTable(ListSpec spec, const TableDesc &table, const char *baseQuery, QVector<SearchBoxSpec> boxes,
                 const QStringList &without, const QHash<QString, QString> &headings);

} // namespace ruvo::deedlist
