#pragma once
#include "data/record.h"
#include "data/tabledesc.h"

// The fee-contract table `sozlesme`: the columns of `vekaletname` in the
// same order; the contract number is kept in `BURONO`. SOZLESMENO and
// SOZVARYOK have no box on the card: they go from load to save unchanged.
namespace ruvo::sozlesme {

const TableDesc &table();
// Lookup, insert-or-update and delete by contract number (`BURONO`,
// parameter `ABURONO`).
const KeyedTable &byBuroNo();

namespace sql {
extern const char *const byBuroNo;    // card: load, save, delete
extern const char *const pickingList; // no order
extern const char *const listing;     // by name
} // namespace sql

} // namespace ruvo::sozlesme
