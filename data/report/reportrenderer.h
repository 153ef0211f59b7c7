#pragma once
#include "data/report/reportdata.h"
#include "data/report/reporttemplate.h"
#include "data/status.h"

#include <QFont>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace ruvo {

class Dialogs;
class ExportProgress;
class ListPageLayout;

// Lays rows out on pages by a template and paints them: on a printer, into
// a PDF file, or on screen (the designer's preview). Coordinates come from
// the template in millimetres; `scale` is the device's pixels per mm.
class ReportRenderer {
public:
    ReportRenderer(ReportTemplate t, ReportData data);

    const ReportTemplate &reportTemplate() const { return t_; }
    const ReportData &data() const { return data_; }

    // Pages the rows fill; an empty report has none. A list whose columns
    // continue on further pages has a page for every slice of rows and band
    // of columns (see ListPageLayout).
    int pageCount() const;
    const ListPageLayout *listLayout() const { return layout_.get(); }
    int rowsPerPage() const;

    // Paints page `page` (from 0) with the page's top left corner at the
    // painter's origin.
    void paintPage(QPainter &p, int page, double scale) const;
    // Paints label `row`'s fields with the label's top left corner at
    // `origin` (pixels).
    void paintLabel(QPainter &p, int row, QPointF origin, double scale) const;

    // Every page, one after the other, on a device whose page is the
    // template's page without margins.
    Status paint(QPagedPaintDevice &device) const;
    // On the printer; a printer that prints into a PDF file gets the file
    // the way writePdf writes it. `progress` hears of every page painted
    // (begin with the page count) and may stop the painting.
    Status print(QPrinter &printer, ExportProgress *progress = nullptr) const;
    // A PDF file of every page. A long document is painted in pieces on
    // all cores at once and the pieces joined into one file.
    Status writePdf(const QString &path) const;

    // The font of a text of `points` size, sized in device pixels.
    QFont font(double points, bool bold, double scale) const;

private:
    struct ListText;
    Status paint(QPagedPaintDevice &device, int first, int last,
                 ExportProgress *progress = nullptr) const;   // pages first..last-1
    Status writePdf(const QString &path, int resolution, const QString &title, const QString &creator) const;
    void paintPage(QPainter &p, int page, double scale, ListText *text) const;
    void paintList(QPainter &p, int page, double scale, ListText &text) const;

    ReportTemplate t_;
    ReportData data_;
    std::shared_ptr<const ListPageLayout> layout_;   // lists: rows and columns on pages
};

// Qt's print preview of the report (makePrintPreview), non-modal, deleted
// when closed; the user prints or saves a PDF from it.
QWidget *showReportPreview(Dialogs &dialogs, const ReportRenderer &renderer, const QString &caption, QWidget *parent);

} // namespace ruvo
