#include "data/report/reportrenderer.h"
#include "data/dialogs.h"
#include "data/export/exportprogress.h"
#include "data/report/listlayout.h"
#include "data/report/pdfjoin.h"
#include "data/report/textrun.h"

#include <QBuffer>

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QThread>
#include <QTextLayout>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace ruvo {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr int kPagesPerPiece = 2;   // a PDF written in pieces: at least this many pages each
constexpr int kMaxPieces = 4;
constexpr double kLayoutScale = 1200 / 25.4;   // pixels per mm where label text is laid out

QRectF scaled(const QRectF &mm, double scale)
{
    return {mm.x() * scale, mm.y() * scale, mm.width() * scale, mm.height() * scale};
}

// Text inside its box and never outside it: on one line cut with "…", or
// wrapped at word (for one long word, character) boundaries into as many
// lines as the box holds, the last one cut with "…" when text is left.
void drawBoxed(QPainter &p, const QRectF &box, const QString &text, Qt::Alignment align, bool wrap)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF fm(p.font());
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const double advance = fm.horizontalAdvance(flat);
    if (!wrap || advance <= box.width()) {
        // One line: drawn at its baseline, which spares the painter's
        // general text formatting (most of the time of a long list).
        QString shown = flat;
        double width = advance;
        if (advance > box.width()) {
            shown = fm.elidedText(flat, Qt::ElideRight, box.width());
            width = fm.horizontalAdvance(shown);
        }
        double x = box.left();
        if (align & Qt::AlignRight)
            x = box.right() - width;
        else if (align & Qt::AlignHCenter)
            x = box.left() + (box.width() - width) / 2;
        const double baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
        p.drawText(QPointF(x, baseline), shown);
        return;
    }
    QTextLayout layout(flat, p.font(), p.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double lineHeight = fm.height();
    const int fit = qMax(1, int(box.height() / lineHeight));
    QStringList lines;
    layout.beginLayout();
    for (int n = 0; n < fit; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        lines << flat.mid(line.textStart(), line.textLength());
        if (n == fit - 1 && line.textStart() + line.textLength() < flat.size())
            lines.last() = fm.elidedText(flat.mid(line.textStart()), Qt::ElideRight, box.width());
    }
    layout.endLayout();
    double y = box.top();
    for (const QString &line : lines) {
        p.drawText(QRectF(box.left(), y, box.width(), lineHeight), int(align | Qt::AlignTop | Qt::TextSingleLine),
                   fm.elidedText(line.trimmed(), Qt::ElideRight, box.width()));
        y += lineHeight;
    }
}

// Heights of the list's parts in mm.
struct ListMetrics {
    double title = 0;
    double note = 0;
    double heading = 0;
    double footer = 0;
    double body = 0;
    int perPage = 1;
};

ListMetrics listMetrics(const ReportTemplate &t)
{
    ListMetrics m;
    const QSizeF page = t.pageSizeMm();
    m.title = t.title.isEmpty() && t.date.isEmpty() ? 0 : t.titleSize * kMmPerPoint * 2;
    m.note = t.note.isEmpty() ? 0 : t.lineHeight;
    m.heading = t.lineHeight;
    m.footer = t.pageNumbers ? t.lineHeight : 0;
    m.body = page.height() - t.margins.top() - t.margins.bottom() - m.title - m.note - m.heading - m.footer;
    m.perPage = qMax(1, int(std::floor(m.body / t.lineHeight + 1e-9)));
    return m;
}

ListPageLayout layoutOf(const ReportTemplate &t, const ReportData &data)
{
    ListPageLayout::Input in;
    for (const ReportColumn &c : t.listColumns)
        in.widths << c.width;
    in.available = t.bodyWidth();
    in.continueColumns = t.continueColumns;
    in.repeat = t.repeatColumns;
    in.linesPerPage = listMetrics(t).perPage;
    in.rowCount = data.rowCount();
    for (const ReportData::Group &g : data.groups())
        in.groupStarts << g.first;
    return ListPageLayout(in);
}

} // namespace

ReportRenderer::ReportRenderer(ReportTemplate t, ReportData data) : t_(std::move(t)), data_(std::move(data))
{
    if (t_.kind == ReportTemplate::List)
        layout_ = std::make_shared<const ListPageLayout>(layoutOf(t_, data_));
}

int ReportRenderer::rowsPerPage() const
{
    return t_.kind == ReportTemplate::Labels ? qMax(1, t_.labelsPerPage()) : listMetrics(t_).perPage;
}

int ReportRenderer::pageCount() const
{
    if (layout_)
        return layout_->pageCount();
    const int per = rowsPerPage();
    return (data_.rowCount() + per - 1) / per;
}

QFont ReportRenderer::font(double points, bool bold, double scale) const
{
    QFont f(t_.fontFamily);
    f.setPixelSize(qMax(1, qRound(points * kMmPerPoint * scale)));
    f.setBold(bold);
    return f;
}

void ReportRenderer::paintLabel(QPainter &p, int row, QPointF origin, double scale) const
{
    // A label's text is laid out at the printer's resolution with unhinted
    // fonts and drawn scaled to the device, so that its lines break at the
    // same words at the same size on the screen, the printer and in a PDF
    // (at the screen's few pixels per mm a font's size and widths are
    // rounded enough to move a line break).
    p.save();
    p.translate(origin);
    p.scale(scale / kLayoutScale, scale / kLayoutScale);
    for (const ReportField &field : t_.fields) {
        const QString text = field.column.isEmpty() ? field.text : data_.text(row, field.column);
        QFont f = font(field.fontSize, field.bold, kLayoutScale);
        f.setHintingPreference(QFont::PreferNoHinting);
        p.setFont(f);
        drawBoxed(p, scaled(field.box, kLayoutScale), text, field.align, field.wrap);
    }
    p.restore();
}

// The list's fonts at one scale, kept over the pages of one printing.
struct ReportRenderer::ListText {
    ListText(const ReportRenderer &r, double scale, const QPainter &p)
        : plain(r.font(r.t_.fontSize, false, scale), output(p), snap(scale)),
          bold(r.font(r.t_.fontSize, true, scale), output(p), snap(scale)),
          title(r.font(r.t_.titleSize, true, scale), output(p), snap(scale)),
          small(r.font(r.t_.fontSize * 0.85, false, scale), output(p), snap(scale))
    {
    }
    // Glyph runs go straight into PDF files and printers (which print PDF).
    static TextRun::Output output(const QPainter &p)
    {
        return p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf ? TextRun::Output::GlyphRun
                                                                                 : TextRun::Output::Texts;
    }
    // Whole device pixels are invisible from 600 dpi up.
    static bool snap(double scale) { return scale >= 600 / 25.4; }

    TextRun plain, bold, title, small;
};

void ReportRenderer::paintPage(QPainter &p, int page, double scale) const
{
    paintPage(p, page, scale, nullptr);
}

void ReportRenderer::paintPage(QPainter &p, int page, double scale, ListText *text) const
{
    p.setPen(Qt::black);
    if (t_.kind == ReportTemplate::List) {
        if (text) {
            paintList(p, page, scale, *text);
        } else {
            ListText own(*this, scale, p);
            paintList(p, page, scale, own);
        }
        return;
    }
    const int per = rowsPerPage();
    const int first = page * per;
    const int last = qMin(data_.rowCount(), first + per);
    for (int row = first; row < last; ++row) {
        const QPointF origin = t_.labelOrigin(row - first) * scale;
        // Nothing of a label reaches into its neighbour.
        p.save();
        p.setClipRect(QRectF(origin, t_.labelSize * scale));
        paintLabel(p, row, origin, scale);
        p.restore();
    }
}

void ReportRenderer::paintList(QPainter &p, int page, double scale, ListText &text) const
{
    const ListMetrics m = listMetrics(t_);
    const QSizeF size = t_.pageSizeMm();
    const double left = t_.margins.left();
    const double right = size.width() - t_.margins.right();
    const ColumnBand &band = layout_->band(page);
    double y = t_.margins.top();

    p.save();
    p.setClipRect(scaled(QRectF(left, y, right - left, size.height() - y - t_.margins.bottom()), scale));
    // One line of text into its run; the rare text the run cannot take
    // goes through the painter's own layout.
    auto put = [&p](TextRun &run, const QRectF &box, const QString &s, Qt::Alignment align) {
        if (s.isEmpty() || run.add(s, box.left(), box.width(), run.baseline(box.top(), box.height()), align))
            return;
        p.setFont(run.font());
        drawBoxed(p, box, s, align, false);
    };
    auto widthOf = [](TextRun &run, const QString &s) {
        const double w = run.width(s);
        return w >= 0 ? w : QFontMetricsF(run.font()).horizontalAdvance(s);
    };
    if (m.title > 0) {
        const QRectF box = scaled(QRectF(left, y, right - left, m.title), scale);
        // The title stays clear of the date on its right.
        double dateRoom = 0;
        if (!t_.date.isEmpty()) {
            put(text.plain, box, t_.date, Qt::AlignRight);
            dateRoom = widthOf(text.plain, t_.date) + 4 * scale;
        }
        put(text.title, box.adjusted(dateRoom, 0, -dateRoom, 0), t_.title, Qt::AlignHCenter);
        y += m.title;
    }
    if (m.note > 0) {
        put(text.plain, scaled(QRectF(left, y, right - left, m.note), scale), t_.note, Qt::AlignLeft);
        y += m.note;
    }

    // The band's columns side by side; one wider than what is left is cut.
    auto cells = [&](TextRun &run, double top, auto &&textOf) {
        double x = left;
        for (int column : band.columns) {
            const ReportColumn &c = t_.listColumns[column];
            const double w = qMin(c.width, right - x);
            if (w <= 0)
                break;
            // A little room between neighbouring columns.
            put(run, scaled(QRectF(x + 0.8, top, w - 1.6, t_.lineHeight), scale), textOf(column), c.align);
            x += c.width;
        }
    };
    cells(text.bold, y, [this](int column) { return t_.listColumns[column].heading; });
    text.bold.draw(p);
    y += m.heading;
    const QPen rule(Qt::black, qMax(1.0, 0.3 * scale));
    p.setPen(rule);
    p.drawLine(QPointF(left, y) * scale, QPointF(right, y) * scale);

    // The shading first, all strips of a colour at once; then the texts
    // above it, one run per font.
    QVector<int> fieldOf;
    for (const ReportColumn &c : t_.listColumns)
        fieldOf << data_.fieldIndex(c.column);
    QVector<QRectF> shaded, headed;
    double top = y;
    for (const ListLine &line : layout_->lines(page)) {
        const QRectF strip = scaled(QRectF(left, top, right - left, t_.lineHeight), scale);
        if (line.isHeading())
            headed << strip;
        else if (t_.shading && line.row % 2 == 1)
            shaded << strip;
        top += t_.lineHeight;
    }
    p.setPen(Qt::NoPen);
    if (!shaded.isEmpty()) {
        p.setBrush(QColor(0xf1, 0xf1, 0xf1));
        p.drawRects(shaded);
    }
    if (!headed.isEmpty()) {
        p.setBrush(QColor(0xdd, 0xe3, 0xec));
        p.drawRects(headed);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    for (const ListLine &line : layout_->lines(page)) {
        if (line.isHeading()) {
            const QRectF strip = scaled(QRectF(left, y, right - left, t_.lineHeight), scale);
            QString heading = data_.groups().value(line.group).heading;
            if (line.continued)
                heading += QStringLiteral(" (devam)");
            put(text.bold, strip.adjusted(0.8 * scale, 0, -0.8 * scale, 0), heading, Qt::AlignLeft);
        } else {
            cells(text.plain, y, [&](int column) { return data_.textAt(line.row, fieldOf[column]); });
        }
        y += t_.lineHeight;
    }
    if (t_.pageNumbers) {
        const QRectF footer = scaled(QRectF(left, size.height() - t_.margins.bottom() - m.footer, right - left,
                                            m.footer), scale);
        const QString label = layout_->pageLabel(page);
        put(text.plain, footer, label, Qt::AlignRight);
        QStringList headings;
        for (const ReportColumn &c : t_.listColumns)
            headings << c.heading;
        const QString order = layout_->orderNote(headings);
        if (!order.isEmpty()) {
            // The order takes what the page number leaves.
            const double room = footer.width() - widthOf(text.plain, label) - 6 * scale;
            put(text.small, QRectF(footer.left(), footer.top(), room, footer.height()), order, Qt::AlignLeft);
        }
    }
    for (TextRun *run : {&text.plain, &text.bold, &text.title, &text.small})
        run->draw(p);
    p.restore();
}

Status ReportRenderer::paint(QPagedPaintDevice &device) const
{
    return paint(device, 0, pageCount());
}

Status ReportRenderer::paint(QPagedPaintDevice &device, int first, int last, ExportProgress *progress) const
{
    const QString problem = t_.problem();
    if (!problem.isEmpty())
        return Status::failure(QStringLiteral("Rapor şablonu kullanılamıyor: %1").arg(problem));
    QPainter p;
    if (!p.begin(&device))
        return Status::failure(QStringLiteral("Yazdırma başlatılamadı"));
    const double scale = device.logicalDpiX() / 25.4;
    ListText text(*this, scale, p);
    for (int page = first; page < last; ++page) {
        if (page > first && !device.newPage())
            return Status::failure(QStringLiteral("Yeni sayfa açılamadı"));
        paintPage(p, page, scale, &text);
        if (progress && !progress->advance(page - first + 1)) {
            p.end();
            return Status::failure(QStringLiteral("Yazdırma durduruldu"));
        }
    }
    if (!p.end())
        return Status::failure(QStringLiteral("Yazdırma tamamlanamadı"));
    return {};
}

Status ReportRenderer::print(QPrinter &printer, ExportProgress *progress) const
{
    printer.setFullPage(true);
    printer.setPageLayout(t_.pageLayout());
    // Into a PDF file: by the quicker way of writePdf, with the printer's settings.
    if (pageCount() > 0 && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.pdfVersion() == QPagedPaintDevice::PdfVersion_1_4 && printer.colorMode() == QPrinter::Color
        && printer.pageOrder() == QPrinter::FirstPageFirst)
        return writePdf(printer.outputFileName(), printer.resolution(), printer.docName(), printer.creator());
    if (!progress)
        return paint(printer);
    progress->begin(pageCount(), 1);
    const Status painted = paint(printer, 0, pageCount(), progress);
    progress->end();
    return painted;
}

Status ReportRenderer::writePdf(const QString &path) const
{
    if (pageCount() == 0)
        return Status::failure(QStringLiteral("Yazdırılacak kayıt yok"));
    return writePdf(path, 300, t_.title, QStringLiteral("Ruvo Vavad"));
}

Status ReportRenderer::writePdf(const QString &path, int resolution, const QString &title,
                                const QString &creator) const
{
    auto setUp = [&](QPdfWriter &pdf) {
        pdf.setResolution(resolution);
        pdf.setPageLayout(t_.pageLayout());
        pdf.setTitle(title);
        pdf.setCreator(creator);
    };
    auto whole = [&] {
        QPdfWriter pdf(path);
        setUp(pdf);
        return paint(pdf);
    };
    // A long document is written in pieces side by side, one per core,
    // which are then joined into one file.
    const int pages = pageCount();
    const int pieces = qBound(1, qMin(QThread::idealThreadCount(), pages / kPagesPerPiece), kMaxPieces);
    if (pieces < 2)
        return whole();
    // Plain vectors: each thread writes to its own element.
    std::vector<QByteArray> bytes(pieces);
    std::vector<Status> results(pieces);
    auto piece = [&](int i) {
        QBuffer buffer(&bytes[i]);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        setUp(pdf);
        results[i] = paint(pdf, pages * i / pieces, pages * (i + 1) / pieces);
    };
    std::vector<std::thread> others;
    for (int i = 1; i < pieces; ++i)
        others.emplace_back(piece, i);
    piece(0);
    for (std::thread &t : others)
        t.join();
    for (const Status &s : results)
        if (!s)
            return s;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("PDF dosyası açılamadı: %1 (%2)").arg(path, file.errorString()));
    QString error;
    if (!PdfJoin::join(QList<QByteArray>(bytes.begin(), bytes.end()), file, &error)) {
        // Pieces the joiner does not know how to read (another Qt's way
        // of writing): the document in one piece, as it always works.
        qWarning("%s", qPrintable(error));
        file.cancelWriting();
        return whole();
    }
    if (!file.commit())
        return Status::failure(QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, file.errorString()));
    return {};
}

QWidget *showReportPreview(Dialogs &dialogs, const ReportRenderer &renderer, const QString &caption, QWidget *parent)
{
    PrintJob job;
    job.title = caption;
    job.pageLayout = renderer.reportTemplate().pageLayout();
    job.print = [renderer](QPrinter &printer) { return renderer.print(printer).ok(); };
    auto *printer = new QPrinter(QPrinter::HighResolution);
    QPrintPreviewDialog *dialog = makePrintPreview(dialogs, job, printer, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    dialog->setModal(false);
    dialog->show();
    return dialog;
}

} // namespace ruvo
