#pragma once
#include "data/report/reportdata.h"
#include "data/report/reporttemplate.h"

#include <QDate>
#include <functional>

class QAction;
class QWidget;

namespace ruvo {

class DataGrid;
struct Context;

// Printing a list's grid as its user sees it: the visible columns in their
// order and widths, the rows after the filters and the sort, the groups
// with their headings. Every page repeats the title, the date and the
// column headings and carries its number; a list wider than a portrait
// page prints landscape, and columns wider than that continue on further
// pages with the column that tells the rows apart repeated (see
// ListPageLayout for the order).
namespace GridPrint {

// The list's page template for the grid, titled `title`, dated `date`.
ReportTemplate listTemplate(const DataGrid &grid, const QString &title, const QDate &date);
// What the grid shows besides its rows: count, sort, filters, grouping
// ("Kayıt sayısı: 300 · Sıralama: Müvekil 1 (artan) · Süzgeç: Avukat = …").
QString describe(const DataGrid &grid);

// "Yazdır": a pop-up item of the grid and Ctrl+P anywhere in `screen`. It
// opens the print preview (context.dialogs) of the grid as it is at that
// moment, titled by `title` (the screen's caption when not given); an
// empty list is refused with a message.
QAction *addPrintAction(DataGrid *grid, QWidget *screen, const Context &context,
                        std::function<QString()> title = {});

} // namespace GridPrint

} // namespace ruvo
