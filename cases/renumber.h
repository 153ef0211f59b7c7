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
// When BURONO changes and the file lists documents in DOSYALAR, those
// documents (and only those) follow the number: each listed "_OLD_x" moves
// from the folder _OLD to the folder _NEW as "_NEW_x" and DOSYALAR lists
// the new names. Other files of the old folder, such as the documents of
// another file sharing the old number, stay. The files are moved first and
// the row written last; when any step fails, everything already moved is
// moved back and the row keeps its old values. Refused before anything
// moves:
//   - the new number cannot name an archive folder (see archive::checkKey);
//   - the archive root cannot be read;
//   - the new number's folder already holds a file of a name to be moved in.
// Returns the row as it is stored now (DOSYALAR as rewritten).
Result<Record> writeCorrection(const QSqlDatabase &db, const Record &original, const Record &changed,
                               const ArchiveRootSource &archiveRoot);

// The stored names of `names` under a new number: "_OLD_x" becomes
// "_NEW_x" (archive::namePrefix); other names stay as they are.
QStringList renamedDocuments(const QStringList &names, const QString &oldNo, const QString &newNo);

} // namespace ruvo::muvekkil
