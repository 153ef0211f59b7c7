#pragma once
#include "data/record.h"
#include "data/status.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Writing a corrected case file from the editable grids (the correction
// list and the office-number change), and renumbering a case file together
// with its scanned documents.
//
// The rows of `muvekkil` have no primary key and office numbers may repeat,
// so a row is found by ALL its loaded values (DOSYALAR included; text
// compared byte for byte, NULL matching NULL) and "limit 1" writes one of
// several fully identical rows. A row that no longer holds the values it was
// loaded with (changed or deleted elsewhere) is not written.
namespace ruvo::muvekkil {

// ARSIVYOLU, asked only when a renumbered file has documents to move.
using ArchiveRootSource = std::function<Result<QString>()>;

// Columns whose values differ between two records of the table (text
// compared exactly; NULL differs from an empty text).
QStringList changedColumns(const Record &original, const Record &changed);

// How many OTHER case files the case card finds under `buroNo` (the card's
// lookup, so letter case counts as the server's collation says).
Result<int> otherFilesWithBuroNo(const QSqlDatabase &db, const Record &original, const QString &buroNo);

// Writes the changed columns of `changed` into the one row that holds every
// value of `original`, as one update. DOSYALAR is never taken from
// `changed`: only the renumbering writes it.
//
// When BURONO changes and the file has documents (names listed in DOSYALAR
// or a folder root/ARSIV/DOSYALAR/_OLD), they follow the number: the folder
// becomes _NEW, every file "_OLD_x" in it becomes "_NEW_x" and DOSYALAR
// lists the new names. The files are moved first and the row written last;
// when any step fails, everything already moved is moved back and the row
// keeps its old values. Refused before anything moves:
//   - the new number cannot name an archive folder (see archive::checkKey);
//   - the archive root cannot be read;
//   - the new number already has an archive folder holding anything
//     (the two files' documents are never mixed); an empty one is taken over.
// Returns the row as it is stored now (DOSYALAR as rewritten).
Result<Record> writeCorrection(const QSqlDatabase &db, const Record &original, const Record &changed,
                               const ArchiveRootSource &archiveRoot);

// The stored names of `names` under a new number: "_OLD_x" becomes
// "_NEW_x"; other names stay as they are.
QStringList renamedDocuments(const QStringList &names, const QString &oldNo, const QString &newNo);

} // namespace ruvo::muvekkil
