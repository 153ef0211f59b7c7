// Export of a long case-file list: "Excel Aktar" (ExportListToXlsFile) and
// "Excel / Yaz" (ExportListToExcelApp, without the hand-over) against
// LibreOffice's headless converter turning the same rows from CSV into .xls.
//
//   bench_listexport [ROWS] [RUNS]   (default 65000 rows of 69 columns, 3 runs)
//
// Figures are medians. "extra memory" is the growth of the process's peak
// resident memory during the export call, against the raw size of the rows
// (their values as the server sends them).
// Needs the private database (RUVO_TEST_* variables, as the tests);
// `soffice` is timed when it is on PATH (bench/run_export_bench.sh installs it).
#include "benchwait.h"
#include "casefiles.h"
#include "data/export/listexport.h"
#include "data/grid/datagrid.h"
#include "data/lists/listscreen.h"

#include "fakedialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

using namespace ruvo;

namespace {

QString csvField(const QString &s)
{
    if (!s.contains(',') && !s.contains('"') && !s.contains('\n'))
        return s;
    QString q = s;
    q.replace("\"", "\"\"");
    return '"' + q + '"';
}

using bench::procStatus;

// Starts counting the peak resident memory afresh (Linux).
void resetPeak()
{
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Run {
    double seconds = 0;
    qint64 extra = 0;   // peak resident memory above the start of the call
};

template <class F>
Run medianOf(int runs, F f)
{
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i) {
        // Memory the list's loading freed goes back first, so that the
        // export's own memory shows as growth rather than reusing it.
        malloc_trim(0);
        resetPeak();
        const qint64 before = procStatus("VmRSS:");
        QElapsedTimer t;
        t.start();
        f();
        all.push_back({t.nsecsElapsed() / 1e9, procStatus("VmHWM:") - before});
    }
    std::sort(all.begin(), all.end(), [](const Run &a, const Run &b) { return a.seconds < b.seconds; });
    Run m = all[all.size() / 2];
    std::sort(all.begin(), all.end(), [](const Run &a, const Run &b) { return a.extra < b.extra; });
    m.extra = all[all.size() / 2].extra;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    bench::printLoad("before");
    std::atexit([] { bench::printLoad("after"); });
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 65000;
    const int runs = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 3;

    QElapsedTimer t;
    QSqlDatabase db = bench::openCaseFiles(rows);

    // The list screen as the program shows it, with all 69 columns.
    FakeDialogs dialogs;
    Context context;
    context.dialogs = &dialogs;
    ListSpec spec;
    spec.name = "dosyalar";
    spec.caption = "Dosya Listesi";
    spec.table = muvekkil::table();
    spec.baseQuery = QString::fromLatin1(muvekkil::sql::baseList);
    QVector<GridColumn> cols;
    for (const ColumnDesc &c : muvekkil::table().columns())
        cols.push_back({c.name, c.caption, true, 100});
    spec.columns = cols;
    ListScreen screen(context, spec);
    t.restart();
    screen.show();
    // The list reads its rows in a thread of its own.
    bench::waitForList(screen);
    DataGrid &grid = *screen.grid();
    if (!dialogs.messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(dialogs.messages.join('\n')));
        return 1;
    }
    const double raw = grid.rawDataSize() / 1e6;
    std::printf("loaded %d rows x %d columns into the list in %.2f s (raw data %.1f MB)\n", grid.rowCount(),
                int(cols.size()), t.nsecsElapsed() / 1e9, raw);

    QTemporaryDir dir;
    const QString xlsPath = dir.filePath("dosyalistesi.xls");
    const Run file = medianOf(runs, [&] {
        const Result<QString> r = ExportListToXlsFile(xlsPath, grid, "Dosya Listesi");
        if (!r) std::fprintf(stderr, "%s\n", qPrintable(r.message()));
    });
    const qint64 fileSize = QFileInfo(xlsPath).size();
    const Run appExport = medianOf(runs, [&] {
        const Result<QString> r = ExportListToExcelApp(xlsPath, grid, dialogs, nullptr, "Dosya Listesi");
        if (!r) std::fprintf(stderr, "%s\n", qPrintable(r.message()));
    });
    std::printf("ExportListToXlsFile  : %.2f s  (%.1f MB file), extra memory %.1f MB = %.2fx raw\n", file.seconds,
                fileSize / 1e6, file.extra / 1e6, file.extra / 1e6 / raw);
    std::printf("ExportListToExcelApp : %.2f s  (%.1f MB file), extra memory %.1f MB = %.2fx raw\n",
                appExport.seconds, QFileInfo(xlsPath).size() / 1e6, appExport.extra / 1e6,
                appExport.extra / 1e6 / raw);
    {
        // The file reads back: xlrd counts every row.
        ExportListToXlsFile(xlsPath, grid, "Dosya Listesi");
        QProcess py;
        py.start("/usr/bin/python3", {"-c", "import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                             "print(sum(s.nrows - 1 for s in b.sheets()), b.sheet_by_index(0).ncols)",
                                       xlsPath});
        py.waitForFinished(-1);
        std::printf("xlrd reads back      : %s", py.readAllStandardOutput().constData());
    }

    // The same rows as the CSV that LibreOffice converts.
    const QString csvPath = dir.filePath("dosyalistesi.csv");
    {
        QFile f(csvPath);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(csvPath));
            return 1;
        }
        QStringList line;
        for (const GridColumn &c : cols)
            line << csvField(c.heading);
        f.write(line.join(',').toUtf8() + "\n");
        for (int r = 0; r < grid.rowCount(); ++r) {
            line.clear();
            for (const GridColumn &c : cols)
                line << csvField(grid.displayText(r, c.field));
            f.write(line.join(',').toUtf8() + "\n");
        }
    }
    std::printf("CSV for LibreOffice  : %.1f MB\n", QFileInfo(csvPath).size() / 1e6);

    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (qEnvironmentVariableIsSet("RUVO_BENCH_NO_REFERENCE"))
        return 0;
    if (soffice.isEmpty()) {
        std::printf("soffice not found: run bench/run_export_bench.sh to install libreoffice-calc-nogui\n");
        return 0;
    }
    const QString profile = dir.filePath("lo-profile");
    const QString out = dir.filePath("lo-out");
    QDir().mkpath(out);
    const QStringList args{"--headless", "--norestore", "-env:UserInstallation=file://" + profile,
                           "--infilter=CSV:44,34,76,1", "--convert-to", "xls", "--outdir", out, csvPath};
    // The first run creates the profile; time the next ones, as a user's
    // installation would already have one.
    QProcess::execute(soffice, args);
    std::vector<double> los;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(QDir(out).filePath("dosyalistesi.xls"));
        t.restart();
        QProcess p;
        p.start(soffice, args);
        p.waitForFinished(-1);
        los.push_back(t.nsecsElapsed() / 1e9);
        if (!QFile::exists(QDir(out).filePath("dosyalistesi.xls"))) {
            std::fprintf(stderr, "soffice did not convert: %s\n", p.readAllStandardError().constData());
            return 1;
        }
    }
    std::sort(los.begin(), los.end());
    const double lo = los[los.size() / 2];
    std::printf("soffice CSV -> xls   : %.2f s\n", lo);
    std::printf("speed-up             : Excel Aktar %.1fx, Excel / Yaz %.1fx (target >= 50x)\n", lo / file.seconds,
                lo / appExport.seconds);
    std::printf("extra memory         : Excel Aktar %.2fx raw, Excel / Yaz %.2fx raw (target < 0.3x)\n",
                file.extra / 1e6 / raw, appExport.extra / 1e6 / raw);
    return 0;
}
