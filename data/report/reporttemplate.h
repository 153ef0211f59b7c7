#pragma once
#include "data/grid/gridcolumn.h"
#include "data/status.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVector>

namespace ruvo {

// The smallest sizes a template may hold: the loader refuses a file with
// less, and the designer does not save one.
constexpr double kMinFieldSize = 0.5;     // mm, a label field's width and height
constexpr double kMinColumnWidth = 1;     // mm, a list column
constexpr double kMinLineHeight = 1;      // mm, a list line
constexpr double kMinPoints = 1;          // font sizes

// One printed field of a label: the value of `column` (or, without a
// column, the fixed `text`) inside its box. Positions and sizes are in
// millimetres from the label's top left corner; the text never leaves the
// box: it wraps inside it (`wrap`) or is cut at its edge.
struct ReportField {
    QString column;
    QString text;
    QRectF box;                 // mm
    double fontSize = 9;        // points
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;

    bool operator==(const ReportField &o) const;
};

// One column of a list: heading, the value of `column`, width in mm.
struct ReportColumn {
    QString column;
    QString heading;
    double width = 30;          // mm
    Qt::Alignment align = Qt::AlignLeft;

    bool operator==(const ReportColumn &o) const;
};

// A report template: page, margins and either a sheet of labels or a list.
// Kept as a small JSON file beside the program (see the README for the
// format); the designer edits it.
struct ReportTemplate {
    enum Kind { Labels, List };

    Kind kind = Labels;
    QString title;                               // list heading
    QString fontFamily = QStringLiteral("DejaVu Sans");
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};           // mm: left, top, right, bottom

    // Labels: a grid of `columns` x `rows` labels from the top left margin.
    int columns = 3;
    int rows = 8;
    QSizeF labelSize{70, 37};                    // mm
    double horizontalGap = 0;                    // mm between labels side by side
    double verticalGap = 0;                      // mm between labels one under the other
    QVector<ReportField> fields;

    // List: the title, a heading row, one line per row, page numbers.
    QVector<ReportColumn> listColumns;
    double titleSize = 14;                       // points
    double fontSize = 9;                         // points, heading row and lines
    double lineHeight = 6;                       // mm
    bool pageNumbers = true;
    // Made for printing a grid (not kept in template files): a line under
    // the title, the date at the top right, alternate rows shaded, and
    // columns wider than the page continuing on further pages (otherwise
    // cut at the page's edge) with the `repeatColumns` (ascending) repeated.
    QString note;
    QString date;
    bool shading = false;
    bool continueColumns = false;
    QVector<int> repeatColumns;

    bool operator==(const ReportTemplate &o) const;
    bool operator!=(const ReportTemplate &o) const { return !(*this == o); }

    QSizeF pageSizeMm() const;                   // oriented
    QPageLayout pageLayout() const;              // the page without printer margins
    int labelsPerPage() const { return columns * rows; }
    // Top left corner (mm) of label `index` on its page.
    QPointF labelOrigin(int index) const;
    // What makes the template unusable (naming the field or column), or empty.
    QString problem() const;

    // A list of a grid's visible columns, in their order and widths.
    static ReportTemplate listOf(const QVector<GridColumn> &columns, const QString &title);
    // The sum of the list's column widths, and the width the page leaves them (mm).
    double listWidth() const;
    double bodyWidth() const;
};

// Reading and writing templates. Every failure names the file.
namespace ReportFile {

QString missing(const QString &path);                     // "Rapor şablonu bulunamadı: ..."
QString unreadable(const QString &path, const QString &why);
QString damaged(const QString &path, const QString &why);

Result<ReportTemplate> load(const QString &path);
Result<ReportTemplate> fromJson(const QByteArray &json, const QString &path);
QByteArray toJson(const ReportTemplate &t);
// Writes the whole file or leaves the old one as it was. A missing design
// folder (TemplatePlaces::designs) is made first, with the permissions of
// the archive folder it stands in.
Status save(const QString &path, const ReportTemplate &t);

// Where templates live. The office's designs: ARSIV/SABLON under the
// archive root of server.mdb (ARSIVYOLU), which every machine of the office
// reads and a package upgrade leaves alone. The templates shipped beside
// the program are the defaults until a design of the same name is saved.
struct TemplatePlaces {
    QString designs;   // root/ARSIV/SABLON; empty when the root is not usable
    QString why;       // why there is no design folder
    QString shipped;   // the program's folder

    // Where a design of that name is saved; empty without a design folder.
    QString designPath(const QString &name) const;
    // The saved design when there is one, else the shipped default.
    QString current(const QString &name) const;
};
TemplatePlaces places(const QString &archiveRoot, const QString &appDir);

} // namespace ReportFile

} // namespace ruvo
