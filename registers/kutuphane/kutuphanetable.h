#pragma once
#include "data/record.h"
#include "data/status.h"
#include "data/tabledesc.h"

#include <QSqlDatabase>

// The law library table `kutuphane`. `KODU` is the book's record number,
// given by the program: the highest number plus one. The table's unique
// key on `KODU` keeps two books from ever sharing a number: a new book
// that loses the race for a number takes the next one.
namespace ruvo::kutuphane {

// The eight columns in table order.
const TableDesc &table();
// Lookup, update and delete by record number (parameter `XKODU`).
const KeyedTable &byKodu();

// Highest record number plus one; 1 for an empty table.
Result<double> nextKodu(const QSqlDatabase &db);
// Inserts `book` as a new row under the record number it carries, or, when
// another book took that number meanwhile, under the next free one; the
// number stored is left in `book`.
Status insertNew(const QSqlDatabase &db, Record &book);

namespace sql {
extern const char *const byKodu;  // "bilgi"
extern const char *const all;     // "ulkeler", the card's list
extern const char *const maxKodu; // "qcaribuyuk"
extern const char *const list;    // the book list's base query
} // namespace sql

} // namespace ruvo::kutuphane
