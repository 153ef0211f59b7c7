// Prints 1,000 address-book contacts as a PDF of labels through the shipped
// label template (carilistesi.prt, 3 x 8 labels of 70 x 37 mm on A4) and
// prints the time taken, next to a reference in the same run: the same
// texts drawn at fixed places with plain QPainter calls on a PDF of the same
// page count (no template, no fitting of long texts).
//
//     bench_labels [contacts] [runs]
#include "benchwait.h"
#include "data/report/reportrenderer.h"
#include "registers/adres/adres.h"

#include "contacts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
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

void reference(const QString &path, const ReportData &data, int perPage)
{
    QPdfWriter pdf(path);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(38);
    p.setFont(f);
    const double mm = 300 / 25.4;
    for (int row = 0; row < data.rowCount(); ++row) {
        if (row > 0 && row % perPage == 0)
            pdf.newPage();
        const int i = row % perPage;
        const QPointF at((i % 3) * 70 * mm + 4 * mm, (i / 3) * 37 * mm + 8 * mm);
        for (int line = 0; line < 4; ++line)
            p.drawText(at + QPointF(0, line * 6 * mm), data.textAt(row, line == 3 ? 3 : line));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);   // fonts need the GUI application (offscreen is fine)
    bench::printLoad("before");
    std::atexit([] { bench::printLoad("after"); });
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    const ReportData data(adres::selectionFields(), sampleContacts(count));
    const ReportTemplate t = adres::defaultTemplate(adres::labelsFile());
    QTemporaryDir dir;
    const QString engineFile = dir.filePath(QStringLiteral("etiket.pdf"));
    const QString referenceFile = dir.filePath(QStringLiteral("referans.pdf"));

    QVector<double> engine, plain;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const ReportRenderer renderer(t, data);   // layout included in the time
        pages = renderer.pageCount();
        const Status s = renderer.writePdf(engineFile);
        engine << timer.nsecsElapsed() / 1e9;
        if (!s) {
            std::fprintf(stderr, "%s\n", qPrintable(s.message()));
            return 1;
        }
        timer.restart();
        reference(referenceFile, data, t.labelsPerPage());
        plain << timer.nsecsElapsed() / 1e9;
    }
    std::printf("labels: %d contacts, %d pages, median of %d runs\n", count, pages, runs);
    std::printf("  report engine (carilistesi.prt): %.3f s, %lld KB\n", median(engine),
                QFileInfo(engineFile).size() / 1024);
    std::printf("  plain drawText reference:        %.3f s, %lld KB\n", median(plain),
                QFileInfo(referenceFile).size() / 1024);
    return 0;
}
