#pragma once
#include "data/dialogs.h"
#include "data/status.h"

#include <QString>

class QWidget;

namespace ruvo {

class DataGrid;
class ExportProgress;

// Spreadsheet width (characters) of a grid column per screen pixel.
constexpr double kXlsWidthPerPixel = 0.139;

// The two save dialogs of the list screens; neither offers another type.
//   save1:  "Excel / Yaz" with the spreadsheet hand-over
//   kaydet: "Excel Aktar", and "Excel / Yaz" of the receipt lists
SaveDialogSpec save1Dialog(const QString &defaultName);
SaveDialogSpec kaydetDialog(const QString &defaultName);

// `fileName` with its extension (if any) replaced by ".xls".
QString xlsFileName(const QString &fileName);

// "Excel Aktar": the grid's current view (visible columns in their on-screen
// order with their headings, the rows as filtered and sorted, groups
// expanded) with values in their own types, written to `fileName` with the
// extension replaced by ".xls". Nothing is opened, no message is shown.
// Returns the path written. A sheet holds at most 65,536 rows: a longer
// list goes on in further sheets, each starting with the headings. A file
// that cannot be written leaves nothing behind (the target keeps its old
// contents) and gives the path and the reason.
//
// Both exports show a busy cursor over the grid's window and, when long, a
// progress dialog with "Vazgeç" (ExportProgressDialog; `progress` puts
// another in its place). A stopped export writes nothing and fails with
// Fault::Cancelled and a short Turkish sentence saying so.
Result<QString> ExportListToXlsFile(const QString &fileName, const DataGrid &grid,
                                    const QString &sheetName = QString(), ExportProgress *progress = nullptr);

// "Excel / Yaz": every column in definition order, hidden ones included,
// headings in row 1, widths from the grid's pixel widths, every loaded row
// in the query's order with the values as the grid shows them; saved as
// `fileName` (extension made ".xls"), then handed to the desktop's default
// application through `dialogs`. When no application takes it the user is
// told where the file was saved. The grid's current row is kept. Write
// failures are returned (path and reason), not shown.
Result<QString> ExportListToExcelApp(const QString &fileName, DataGrid &grid, Dialogs &dialogs,
                                     QWidget *parent = nullptr, const QString &sheetName = QString(),
                                     ExportProgress *progress = nullptr);

} // namespace ruvo
