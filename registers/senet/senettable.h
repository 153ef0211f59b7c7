#pragma once
#include "data/record.h"
#include "data/tabledesc.h"

// The promissory-note table `senettakip`: its description and the card's
// key rule. The note number `KODU` is typed by the user and compared as a
// number.
namespace ruvo::senet {

// The ten columns in table order.
const TableDesc &table();
// Lookup, insert-or-update and delete by note number (parameter `XKODU`).
const KeyedTable &byKodu();

namespace sql {
extern const char *const byKodu; // the card's row query
extern const char *const all;    // the card's own list
extern const char *const list;   // the note list's base query
} // namespace sql

} // namespace ruvo::senet
