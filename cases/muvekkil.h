#pragma once
#include "data/record.h"
#include "data/status.h"
#include "data/tabledesc.h"

#include <QStringList>
#include <QVariant>

// The case-file table `muvekkil`: its description, value lists, key rule,
// attachment-list format and every statement the client runs against it.
namespace ruvo::muvekkil {

// The 69 columns in the canonical order of a case file.
const TableDesc &table();
// Lookup, insert-or-update and delete by office number (`BURONO`,
// parameter `ABURONO`), using the card's lookup statement.
const KeyedTable &byBuroNo();
// An empty working record of the table.
Record newRecord();

// Width of the office number.
constexpr int kBuroNoWidth = 20;
// The office number as it is looked up, stored and used for the archive
// folder: the typed text cut to 20 characters. A longer number is not
// refused: its first 20 characters are the number, everywhere.
QString buroNo(const QString &typed);

// Suggested values of the drop-downs (typed text is accepted as well).
QStringList muvekkilDurumuItems(); // MUVEKILDURUMU
QStringList varYokItems();         // SOZVARYOK, MAKVARYOK

// Attachment list `DOSYALAR`: names joined by "/", none before the first
// or after the last; an empty list gives "".
QString joinDosyalar(const QStringList &names);
// Splits at every "/": an empty piece between two separators or before a
// leading one is an empty name, a trailing separator yields nothing; an
// empty or null value is an empty list. So "a//b" -> a,"",b; "/a" -> "",a;
// "a/" -> a; "/" -> ""; "//" -> "","".
QStringList splitDosyalar(const QVariant &value);

// Statements. Parameters: ABURONO text, VADE date, XAVUKAT and XDOSYA text,
// PATTERN text.
namespace sql {
extern const char *const all;              // office-number change grid
extern const char *const byBuroNo;         // card: load, save, delete
extern const char *const baseList;         // browser and correction list
extern const char *const byLawyerAndType;  // files-by-lawyer report
extern const char *const hearingReminder;  // DURUSMATARIHI=:VADE
extern const char *const inspectionReminder; // KESIFTARIHI=:VADE
extern const char *const interimReminder;  // ARAKARARTARIHI=:VADE
// The search-box statement for one column, the typed pattern bound as
// `:PATTERN`. Fails for a name that is not a column of the table.
Result<QString> search(const QString &column);
} // namespace sql

} // namespace ruvo::muvekkil
