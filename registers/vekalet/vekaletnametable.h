#pragma once
#include "data/record.h"
#include "data/tabledesc.h"

#include <QPair>
#include <QStringList>
#include <QVector>

// The power-of-attorney table `vekaletname`: its description, key rule and
// statements. The fee-contract table `sozlesme` has the same columns in the
// same order (only the key's caption differs) and takes them from here.
namespace ruvo::vekaletname {

// The fourteen columns in table order, captioned as on the card; the key
// column `BURONO` captioned `keyCaption`. TCNO and ADISOYADI hold 200 and
// 150 characters, what a save stores, so a box never takes more than that.
TableDesc columnsOf(const QString &tableName, const QString &keyCaption);

const TableDesc &table();
// Lookup, insert-or-update and delete by office number (`BURONO`,
// parameter `ABURONO`), using the card's lookup statement.
const KeyedTable &byBuroNo();

// "YOK", "VAR": the suggested values of "Sözleşme V/Y" (typed text is
// accepted as well); a new working record starts with "YOK".
QStringList varYokItems();
void newRecordDefaults(Record &record);

// The client of the case file `buroNo` as a power of attorney takes it:
// name, address, district and telephone of the first client, by the
// columns of `vekaletname` (ADISOYADI, ADRES, SEMT, TELEFON), only those
// the case file fills. Empty when there is no such case file.
Result<QVector<QPair<QString, QString>>> clientOfCaseFile(const QSqlDatabase &db, const QString &buroNo);

namespace sql {
extern const char *const byBuroNo;    // card: load, save, delete
extern const char *const pickingList; // no order
extern const char *const listing;     // by name
} // namespace sql

} // namespace ruvo::vekaletname
