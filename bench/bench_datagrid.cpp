// Grid benchmark: 100,000 case files of 69 columns, read bare and into the
// grid, then sorted, filtered, grouped and searched. Prints figures; needs
// the private database of the tests (RUVO_TEST_* variables).
//
//   bench_datagrid [rows] [--runs N] [--show SECONDS]    (100000 rows, 3 runs)
#include "benchwait.h"
#include "casefiles.h"
#include "data/grid/datagrid.h"
#include "data/grid/rowstore.h"
#include "data/lists/listquery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <malloc.h>
#include <vector>

using namespace ruvo;

namespace {

using bench::procStatus;

double mb(qint64 bytes) { return bytes / 1048576.0; }
double mb(double bytes) { return bytes / 1048576.0; }

template <class T>
double median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}

// Starts counting the peak resident memory afresh (Linux).
void resetPeak()
{
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Bytes the program holds on the C heap right now (freed memory excluded).
qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

void report(const char *what, qint64 ms, const QString &extra = QString())
{
    std::printf("%-44s %8lld ms  %s\n", what, ms, qPrintable(extra));
    std::fflush(stdout);
}

void typeInto(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::printLoad("before");
    std::atexit([] { bench::printLoad("after"); });
    int rows = 100000;
    int runs = 3;
    int showSeconds = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--show" && i + 1 < args.size())
            showSeconds = args[++i].toInt();
        else if (args[i] == "--runs" && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
        else if (args[i].toInt() > 0)
            rows = args[i].toInt();
    }
    const qint64 baseline = procStatus("VmRSS:");
    QSqlDatabase db = bench::openCaseFiles(rows);

    // 1. The bare fetch, as a program without a grid would read the rows:
    // forward-only, every value read. 2. Loading them into the grid as a
    // list screen does. Alternating, medians of `runs`; "peak" is the growth
    // of the process's peak resident memory during the step.
    const QString statement = QStringLiteral("select * from muvekkil");
    DataGrid grid;
    QVector<GridColumn> columns;
    {
        const QSqlRecord rec = db.record("muvekkil");
        for (int i = 0; i < rec.count(); ++i)
            columns.push_back(GridColumn{rec.fieldName(i), rec.fieldName(i)});
    }
    grid.setColumns(columns);
    grid.setSort("MUVEKIL1");
    std::vector<double> bareTimes, loadTimes;
    std::vector<qint64> barePeaks, loadPeaks;
    qint64 cells = 0;
    for (int run = 0; run < runs; ++run) {
        grid.setStore(RowStore());
        malloc_trim(0);
        resetPeak();
        qint64 before = procStatus("VmRSS:");
        QElapsedTimer t;
        t.start();
        {
            QSqlQuery bare(db);
            bare.setForwardOnly(true);
            bare.exec(statement);
            const int n = bare.record().count();
            cells = 0;
            while (bare.next())
                for (int i = 0; i < n; ++i)
                    cells += bare.value(i).isNull() ? 0 : 1;
        }
        bareTimes.push_back(t.nsecsElapsed() / 1e6);
        barePeaks.push_back(procStatus("VmHWM:") - before);
        malloc_trim(0);
        resetPeak();
        before = procStatus("VmRSS:");
        t.restart();
        {
            RowStore store;
            const Status s = ListQuery::fetch(db, statement, QVariant(), store, grid.columnFields());
            if (!s) {
                std::fprintf(stderr, "%s\n", qPrintable(s.message()));
                return 1;
            }
            grid.setStore(std::move(store));
        }
        loadTimes.push_back(t.nsecsElapsed() / 1e6);
        loadPeaks.push_back(procStatus("VmHWM:") - before);
    }
    const double raw = double(grid.rawDataSize());
    const double bareMs = median(bareTimes), loadMs = median(loadTimes);
    report("bare QSqlQuery fetch, every value", qint64(bareMs),
           QString("%1 non-NULL cells, peak +%2 MB = %3x raw").arg(cells).arg(mb(median(barePeaks)), 0, 'f', 1)
               .arg(median(barePeaks) / raw, 0, 'f', 2));
    report("load into the grid (sorted by MUVEKIL1)", qint64(loadMs),
           QString("%1 rows, %2x the bare fetch (target <= 1.15), peak +%3 MB = %4x raw (target <= 1.5)")
               .arg(grid.rowCount()).arg(loadMs / qMax(1.0, bareMs), 0, 'f', 2)
               .arg(mb(median(loadPeaks)), 0, 'f', 1).arg(median(loadPeaks) / raw, 0, 'f', 2));
    std::printf("raw data (values as the server sends them)  %8.1f MB\n", mb(qint64(raw)));
    const qint64 heapHeld = heapInUse();

    // 3. Sorting, filtering, grouping, searching.
    QElapsedTimer t;
    t.start();
    grid.setSort("AVUKAT");
    report("sort by AVUKAT (first time, collation keys)", t.elapsed());
    t.restart();
    grid.setSort("KARSI1", Qt::DescendingOrder);
    report("sort by KARSI1 descending", t.elapsed());
    t.restart();
    grid.setSort("DURUSMATARIHI");
    report("sort by DURUSMATARIHI (dates)", t.elapsed());
    t.restart();
    grid.setSort("MUVEKIL1", Qt::DescendingOrder);
    report("sort by MUVEKIL1 again (keys kept)", t.elapsed());
    t.restart();
    const QStringList choices = grid.filterChoices("MAHKEME");
    report("filter button values of MAHKEME", t.elapsed(), QString("%1 values").arg(choices.size()));
    t.restart();
    const QStringList lawyers = grid.filterChoices("AVUKAT");
    grid.setColumnFilter("AVUKAT", {lawyers.value(1), lawyers.value(2)});
    report("column filter AVUKAT (2 values)", t.elapsed(), QString("%1 rows left").arg(grid.rowsInViewOrder().size()));
    t.restart();
    grid.setColumnFilter("MUVEKIL2", {QVariant()});
    report("column filter MUVEKIL2 = (Boş)", t.elapsed(), QString("%1 rows left").arg(grid.rowsInViewOrder().size()));
    t.restart();
    grid.clearFilters();
    report("clear filters", t.elapsed(), QString("%1 rows").arg(grid.rowsInViewOrder().size()));
    t.restart();
    grid.setGroupField("MAHKEME");
    report("group by MAHKEME", t.elapsed(), QString("%1 groups").arg(grid.view()->model()->rowCount()));
    t.restart();
    grid.setGroupField(QString());
    report("ungroup", t.elapsed());

    grid.setSort("MUVEKIL1");
    grid.setCurrentRow(grid.rowsInViewOrder().first());
    grid.setCurrentField("KARSI1");
    t.restart();
    typeInto(grid.view(), "ş");
    report("incremental search \"ş\" in KARSI1", t.elapsed(), grid.displayText(grid.currentRow(), "KARSI1"));
    t.restart();
    typeInto(grid.view(), "im");
    report("  then \"im\"", t.elapsed(), grid.displayText(grid.currentRow(), "KARSI1"));
    t.restart();
    typeInto(grid.view(), "x");
    report("  then \"x\" (no match: all rows looked at)", t.elapsed(), "search text \"" + grid.searchText() + "\"");

    // 4. Memory.
    const qint64 rss = procStatus("VmRSS:");
    std::printf("process RSS before any data                 %8.1f MB\n", mb(baseline));
    std::printf("RSS now, grid holding the rows              %8.1f MB  (%.2fx raw above the start)\n",
                mb(rss), double(rss - baseline) / raw);
    std::printf("heap in use with the grid loaded            %8.1f MB\n", mb(heapHeld));
    std::fflush(stdout);

    if (showSeconds > 0) {
        grid.setGroupField("DOSYA");
        grid.setColumnFilter("AVUKAT", {lawyers.value(1), lawyers.value(2), lawyers.value(3)});
        grid.setRowsFitText(true);
        for (const char *f : {"MAHKEME", "AVUKAT", "MUVEKIL1", "KARSI1", "ACIKLAMA"})
            grid.setColumnWidth(f, 190);
        grid.moveColumn("ACIKLAMA", 2);
        grid.moveColumn("MUVEKIL1", 2);
        grid.view()->collapse(grid.view()->model()->index(1, 0));
        grid.resize(1280, 800);
        grid.move(0, 0);
        grid.show();
        grid.view()->setFocus();
        QTimer::singleShot(showSeconds * 1000, &app, &QApplication::quit);
        return app.exec();
    }
    return 0;
}
