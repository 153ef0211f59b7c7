// Export of a long case-file list: "Excel Aktar" (ExportListToXlsFile) and
// "Excel / Yaz" (ExportListToExcelApp, without the hand-over) against
// LibreOffice's headless converter turning the same rows from CSV into .xls.
//
//   bench_listexport [ROWS]        (default 65000; 69 columns)
// Needs the private database (RUVO_TEST_* variables, as the tests);
// `soffice` is timed when it is on PATH (bench/run_export_bench.sh installs it).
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

template <class F>
double bestOf(int runs, F f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 65000;

    QElapsedTimer t;
    t.start();
    QSqlDatabase db = bench::createCaseFiles("ruvo_bench_export", rows);
    std::printf("generated %d case files in %.1f s\n", rows, t.nsecsElapsed() / 1e9);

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
    DataGrid &grid = *screen.grid();
    if (!dialogs.messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(dialogs.messages.join('\n')));
        return 1;
    }
    std::printf("loaded %d rows x %d columns into the list in %.2f s\n", grid.rowCount(), int(cols.size()),
                t.nsecsElapsed() / 1e9);

    QTemporaryDir dir;
    const QString xlsPath = dir.filePath("dosyalistesi.xls");
    const double file = bestOf(3, [&] {
        const Result<QString> r = ExportListToXlsFile(xlsPath, grid, "Dosya Listesi");
        if (!r) std::fprintf(stderr, "%s\n", qPrintable(r.message()));
    });
    const qint64 fileSize = QFileInfo(xlsPath).size();
    const double appExport = bestOf(3, [&] {
        const Result<QString> r = ExportListToExcelApp(xlsPath, grid, dialogs, nullptr, "Dosya Listesi");
        if (!r) std::fprintf(stderr, "%s\n", qPrintable(r.message()));
    });
    std::printf("ExportListToXlsFile  : %.2f s  (%.1f MB)\n", file, fileSize / 1e6);
    std::printf("ExportListToExcelApp : %.2f s  (%.1f MB)\n", appExport, QFileInfo(xlsPath).size() / 1e6);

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
    if (soffice.isEmpty()) {
        std::printf("soffice not found: run bench/run_export_bench.sh to install libreoffice-calc-nogui\n");
        return 0;
    }
    const QString profile = dir.filePath("lo-profile");
    const QString out = dir.filePath("lo-out");
    QDir().mkpath(out);
    const QStringList args{"--headless", "--norestore", "-env:UserInstallation=file://" + profile,
                           "--infilter=CSV:44,34,76,1", "--convert-to", "xls", "--outdir", out, csvPath};
    // The first run creates the profile; time the second, as a user's
    // installation would already have one.
    QProcess::execute(soffice, args);
    QFile::remove(QDir(out).filePath("dosyalistesi.xls"));
    t.restart();
    QProcess p;
    p.start(soffice, args);
    p.waitForFinished(-1);
    const double lo = t.nsecsElapsed() / 1e9;
    if (!QFile::exists(QDir(out).filePath("dosyalistesi.xls"))) {
        std::fprintf(stderr, "soffice did not convert: %s\n", p.readAllStandardError().constData());
        return 1;
    }
    std::printf("soffice CSV -> xls   : %.2f s\n", lo);
    std::printf("speed-up             : Excel Aktar %.1fx, Excel / Yaz %.1fx (target >= 20x)\n", lo / file,
                lo / appExport);
    QSqlQuery(db).exec("drop database ruvo_bench_export");
    return 0;
}
