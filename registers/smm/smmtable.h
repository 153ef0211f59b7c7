#pragma once
#include "data/record.h"
#include "data/tabledesc.h"

// The receipt table `smm`: its description and the card's key rule.
namespace ruvo::smm {

// The ten columns in table order.
const TableDesc &table();
// Lookup, insert-or-update and delete by receipt number (`SMMNO`,
// parameter `ABURONO`), with the card's own lookup statement.
const KeyedTable &bySmmNo();

namespace sql {
extern const char *const bySmmNo;  // the card's row query
extern const char *const all;      // picking list
extern const char *const byClient; // listing, ordered by client
} // namespace sql

} // namespace ruvo::smm
