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
//
// A list too wide for a landscape page is first made smaller to fit its
// width, columns, text and lines alike, as long as its text stays at least
// kMinReadablePoints large; only a list that would need smaller text
// prints at its full width in bands of columns. The print preview offers
// the other form as a toggle.
namespace GridPrint {

constexpr double kListPoints = 8;           // the list's text at full width
constexpr double kMinReadablePoints = 6;    // the smallest text a fitted list prints

enum class Width {
    Fit,    // narrowed to the page when its text stays readable, else Full
    Full,   // the grid's widths; columns continue on further pages
    Page,   // narrowed to the page however small its text gets
};

// The list's page template for the grid, titled `title`, dated `date`.
ReportTemplate listTemplate(const DataGrid &grid, const QString &title, const QDate &date,
                            Width width = Width::Fit);
// What the grid shows besides its rows: count, sort, filters, grouping
// ("Kayıt sayısı: 300 · Sıralama: Müvekil 1 (artan) · Süzgeç: Avukat = …").
QString describe(const DataGrid &grid);

// "Yazdır": a pop-up item of the grid and Ctrl+P anywhere in `screen`. It
// opens the print preview (context.dialogs) of the grid as it is at that
// moment, titled by `title` (the screen's caption when not given); an
// empty list is refused with a message. A list wider than a landscape
// page comes with its other form (full width, or narrowed to the page).
QAction *addPrintAction(DataGrid *grid, QWidget *screen, const Context &context,
                        std::function<QString()> title = {});

} // namespace GridPrint

} // namespace ruvo
