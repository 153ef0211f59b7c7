// Prints the case browser's list of N generated case files (10,000 by
// default) to a PDF file the way "Yazdır" does (the grid's rows as shown,
// the page template of the grid, the report engine on a PDF printer) and
// prints the time taken, and that of the print preview laying out every
// page, next to references in the same run on the same rows and columns:
//   - the bare render: QTextDocument::print of the rows as plain lines;
//   - Qt's usual way: one QPainter::drawText per cell at fixed places on a
//     PDF of the same page count (the first band of columns only, no
//     fitting, no headings);
//   - LibreOffice: the rows as CSV converted to PDF by `soffice` (once,
//     after a run that makes its profile), when it is on PATH and
//     RUVO_BENCH_NO_REFERENCE is not set.
//
//     bench_listprint [rows] [runs]      (RUVO_BENCH_KEEP=1 keeps the PDF files and a picture of the preview)
#include "cases/firmag.h"
#include "data/grid/datagrid.h"
#include "data/report/gridprint.h"
#include "data/report/listlayout.h"
#include "data/report/reportrenderer.h"

#include "benchwait.h"
#include "casefiles.h"
#include "fakedialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ruvo;

namespace {

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void plainLines(const QString &path, const ReportData &data, const ReportTemplate &t)
{
    QString text;
    for (int row = 0; row < data.rowCount(); ++row) {
        QStringList cells;
        for (int f = 0; f < data.fields().size(); ++f)
            cells << data.textAt(row, f);
        text += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    QTextDocument doc;
    QFont font(t.fontFamily);
    font.setPointSizeF(t.fontSize);
    doc.setDefaultFont(font);
    doc.setPlainText(text);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(t.pageLayout());
    doc.print(&printer);
}

void floor(const QString &path, const ReportData &data, const ReportTemplate &t, int pages)
{
    QPdfWriter pdf(path);
    pdf.setResolution(300);
    pdf.setPageLayout(t.pageLayout());
    QPainter p(&pdf);
    QFont f(t.fontFamily);
    f.setPixelSize(qRound(t.fontSize * 25.4 / 72 * 300 / 25.4));
    p.setFont(f);
    const double mm = 300 / 25.4;
    const int perPage = (data.rowCount() + pages - 1) / pages;
    const double right = t.pageSizeMm().width() - t.margins.right();
    for (int row = 0; row < data.rowCount(); ++row) {
        if (row > 0 && row % perPage == 0)
            pdf.newPage();
        const double y = (t.margins.top() + 20 + (row % perPage) * t.lineHeight) * mm;
        double x = t.margins.left();
        for (int c = 0; c < t.listColumns.size() && x < right; ++c) {
            p.drawText(QPointF(x * mm, y), data.textAt(row, c));
            x += t.listColumns[c].width;
        }
    }
}

QString csvField(const QString &s)
{
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Seconds LibreOffice takes to turn the rows (as CSV) into a PDF, or -1.
double libreOffice(const QTemporaryDir &dir, const ReportData &data, const ReportTemplate &t, qint64 *bytes)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || qEnvironmentVariableIsSet("RUVO_BENCH_NO_REFERENCE"))
        return -1;
    const QString csv = dir.filePath(QStringLiteral("satirlar.csv"));
    {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        QStringList line;
        for (const ReportColumn &c : t.listColumns)
            line << csvField(c.heading);
        f.write(line.join(QLatin1Char(',')).toUtf8() + "\n");
        for (int row = 0; row < data.rowCount(); ++row) {
            line.clear();
            for (int field = 0; field < data.fields().size(); ++field)
                line << csvField(data.textAt(row, field));
            f.write(line.join(QLatin1Char(',')).toUtf8() + "\n");
        }
    }
    const QString out = dir.filePath(QStringLiteral("lo-out"));
    QDir().mkpath(out);
    const QStringList args{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("lo-profile")),
                           QStringLiteral("--infilter=CSV:44,34,76,1"), QStringLiteral("--convert-to"),
                           QStringLiteral("pdf"), QStringLiteral("--outdir"), out, csv};
    const QString pdf = QDir(out).filePath(QStringLiteral("satirlar.pdf"));
    QProcess::execute(soffice, args);   // makes the profile, as a user's installation has one
    QFile::remove(pdf);
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(soffice, args);
    p.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!QFile::exists(pdf))
        return -1;
    *bytes = QFileInfo(pdf).size();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::printLoad("before");
    std::atexit([] { bench::printLoad("after"); });
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    bench::openCaseFiles(count);
    FakeDialogs dialogs;
    QTemporaryDir dir;
    const bool keep = qEnvironmentVariableIsSet("RUVO_BENCH_KEEP");
    if (keep) {   // to look at the files afterwards
        dir.setAutoRemove(false);
        std::printf("files kept in %s\n", qPrintable(dir.path()));
    }
    Context context;
    context.dialogs = &dialogs;
    context.appDir = dir.path();
    Tfirmag list(context);
    list.show();
    // The list reads its rows in a thread of its own.
    bench::waitForList(list);
    DataGrid *grid = list.grid();
    if (grid->rowCount() != count) {
        std::fprintf(stderr, "the list shows %d rows, not %d\n", grid->rowCount(), count);
        return 1;
    }

    const QString engineFile = dir.filePath(QStringLiteral("liste.pdf"));
    const QString documentFile = dir.filePath(QStringLiteral("metin.pdf"));
    const QString floorFile = dir.filePath(QStringLiteral("taban.pdf"));
    QVector<double> engine, preview, document, plain;
    int previewPages = 0;
    int pages = 0, bands = 0;
    ReportTemplate t;
    ReportData data;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // What "Yazdır" does, the snapshot of the grid included.
        t = GridPrint::listTemplate(*grid, list.windowTitle(), QDate::currentDate());
        data = ReportData::fromGrid(*grid);
        const ReportRenderer renderer(t, data);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(engineFile);
        const Status s = renderer.print(printer);
        engine << timer.nsecsElapsed() / 1e9;
        if (!s) {
            std::fprintf(stderr, "%s\n", qPrintable(s.message()));
            return 1;
        }
        pages = renderer.pageCount();
        bands = renderer.listLayout()->bandCount();

        // What the user sees first: the print preview with every page laid out.
        timer.restart();
        {
            QPrinter screen(QPrinter::HighResolution);
            screen.setPageLayout(t.pageLayout());
            QPrintPreviewWidget widget(&screen);
            QObject::connect(&widget, &QPrintPreviewWidget::paintRequested,
                             [&renderer](QPrinter *target) { renderer.print(*target); });
            widget.updatePreview();
            previewPages = widget.pageCount();
            if (keep && run == 0) {
                widget.resize(1200, 850);
                widget.setZoomMode(QPrintPreviewWidget::FitInView);
                widget.show();
                QCoreApplication::processEvents();
                widget.grab().save(dir.filePath(QStringLiteral("onizleme.png")));
            }
        }
        preview << timer.nsecsElapsed() / 1e9;

        timer.restart();
        plainLines(documentFile, data, t);
        document << timer.nsecsElapsed() / 1e9;

        timer.restart();
        floor(floorFile, data, t, pages / qMax(1, bands));
        plain << timer.nsecsElapsed() / 1e9;
    }
    std::printf("list printing: %d case files, %d columns shown, %s, %d pages (%d per slice of rows), median of %d runs\n",
                count, int(t.listColumns.size()),
                t.orientation == QPageLayout::Landscape ? "landscape" : "portrait", pages, bands, runs);
    std::printf("  Yazdır (grid -> report engine -> PDF):  %.3f s, %lld KB\n", median(engine),
                QFileInfo(engineFile).size() / 1024);
    std::printf("  print preview of all %d pages:         %.3f s\n", previewPages, median(preview));
    std::printf("  QTextDocument::print of the rows:       %.3f s, %lld KB\n", median(document),
                QFileInfo(documentFile).size() / 1024);
    std::printf("  drawText per cell (first band only):    %.3f s, %lld KB\n", median(plain),
                QFileInfo(floorFile).size() / 1024);
    qint64 bytes = 0;
    const double lo = libreOffice(dir, data, t, &bytes);
    if (lo >= 0)
        std::printf("  LibreOffice CSV -> PDF (one run):       %.3f s, %lld KB\n", lo, bytes / 1024);
    return 0;
}
