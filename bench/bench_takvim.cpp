// The hearing calendar over many case files: opening the month view (query,
// day lists, first paint) and moving to the next month, side by side with
// the bare fetch of the same rows through the same driver, and the query
// plans of its statements (each must range over an index).
//
//   bench_takvim [ROWS] [RUNS]    (default 100000 case files, 7 runs)
// Needs the private database (RUVO_TEST_* variables, as the tests).
#include "benchwait.h"
#include "casefiles.h"
#include "cases/takvim/durusmatakvimi.h"
#include "cases/takvim/icalendar.h"

#include "fakedialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace ruvo;

namespace {

struct Figures {
    double best, median, worst;
};

Figures measure(int runs, const std::function<void()> &work)
{
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms.at(ms.size() / 2), ms.last()};
}

void print(const char *what, const Figures &f)
{
    std::printf("  %-44s %8.1f %8.1f %8.1f ms\n", what, f.best, f.median, f.worst);
}

// The rows of the month as the driver hands them over, nothing built.
int bareFetch(const QSqlDatabase &db, const QDate &from, const QDate &to, const QString &lawyer)
{
    int rows = 0;
    for (takvim::Kind kind : {takvim::Kind::Hearing, takvim::Kind::Inspection, takvim::Kind::InterimDecision}) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(takvim::statement(kind, !lawyer.isEmpty()));
        q.bindValue(":BASLANGIC", from);
        q.bindValue(":BITIS", to);
        if (!lawyer.isEmpty())
            q.bindValue(":AVUKAT", lawyer);
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            std::exit(1);
        }
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                q.value(c);
            ++rows;
        }
    }
    return rows;
}

// EXPLAIN of each statement; false when one of them reads without an index.
bool plans(const QSqlDatabase &db, const QDate &from, const QDate &to, const QString &lawyer)
{
    bool indexed = true;
    for (takvim::Kind kind : {takvim::Kind::Hearing, takvim::Kind::Inspection, takvim::Kind::InterimDecision}) {
        QString sql = takvim::statement(kind, !lawyer.isEmpty());
        sql.replace(":BASLANGIC", "'" + from.toString(Qt::ISODate) + "'")
            .replace(":BITIS", "'" + to.toString(Qt::ISODate) + "'")
            .replace(":AVUKAT", "'" + lawyer + "'");
        QSqlQuery q(db);
        if (!q.exec("explain " + sql) || !q.next()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            std::exit(1);
        }
        const QString type = q.value("type").toString();
        const QString key = q.value("key").toString();
        std::printf("  %-16s %-14s type=%-6s key=%-26s rows=%s\n", qPrintable(takvim::dateColumn(kind)),
                    lawyer.isEmpty() ? "all lawyers" : "one lawyer", qPrintable(type), qPrintable(key),
                    qPrintable(q.value("rows").toString()));
        if (key.isEmpty() || type == "ALL" || type == "index")
            indexed = false;
    }
    return indexed;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    bench::printLoad("before");
    std::atexit([] { bench::printLoad("after"); });
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int runs = argc > 2 ? QString(argv[2]).toInt() : 7;

    QElapsedTimer t;
    t.start();
    QSqlDatabase db = bench::openCaseFiles(rows);
    QSqlQuery(db).exec("analyze table muvekkil");
    std::printf("%d case files ready in %.1f s\n", rows, t.nsecsElapsed() / 1e9);

    // The busiest month of the generated dates.
    QSqlQuery busiest(db);
    busiest.exec("select date_format(DURUSMATARIHI, '%Y-%m-01') m, count(*) n from muvekkil "
                 "where DURUSMATARIHI is not null group by m order by n desc limit 1");
    busiest.next();
    const QDate from = QDate::fromString(busiest.value(0).toString(), Qt::ISODate);
    const QDate to = from.addMonths(1).addDays(-1);
    QSqlQuery someLawyer(db);
    someLawyer.exec("select AVUKAT from muvekkil where AVUKAT<>'' limit 1");
    someLawyer.next();
    const QString lawyer = someLawyer.value(0).toString();

    std::printf("\nquery plans, %s to %s\n", qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)));
    const bool indexed = plans(db, from, to, QString()) & plans(db, from, to, lawyer);

    QTemporaryDir appDir;
    FakeDialogs dialogs;
    Context context;
    context.dialogs = &dialogs;
    context.appDir = appDir.path();
    context.today = [from] { return from.addDays(14); };

    const int monthRows = bareFetch(db, from, to, QString());
    const int lawyerRows = bareFetch(db, from, to, lawyer);
    std::printf("\nmonth %s: %d entries (%d of %s); best / median / worst of %d runs\n",
                qPrintable(from.toString("yyyy-MM")), monthRows, lawyerRows, qPrintable(lawyer), runs);
    print("bare fetch of the rows (QSqlQuery)", measure(runs, [&] { bareFetch(db, from, to, QString()); }));
    print("entries of the month (takvim::entries)", measure(runs, [&] { takvim::entries(db, from, to); }));
    print("month view opened and painted", measure(runs, [&] {
        Tdurusmatakvimi screen(context);
        screen.setGeometry(0, 0, 1280, 900);
        screen.show();
        screen.grab(); // the first paint
    }));
    {
        Tdurusmatakvimi screen(context);
        screen.setGeometry(0, 0, 1280, 900);
        screen.show();
        screen.grab();
        print("next month and back, painted (two months)", measure(runs, [&] {
            screen.nextButton()->click();
            screen.grab();
            screen.previousButton()->click();
            screen.grab();
        }));
        if (screen.entries().size() != monthRows)
            std::fprintf(stderr, "the view holds %d entries, the fetch %d\n", int(screen.entries().size()), monthRows);
    }
    print("bare fetch, one lawyer", measure(runs, [&] { bareFetch(db, from, to, lawyer); }));
    const Result<QVector<takvim::Entry>> month = takvim::entries(db, from, to);
    QTemporaryDir out;
    print("calendar file of the month written", measure(runs, [&] {
        takvim::writeICalendar(out.filePath("m.ics"), month.value(), QDateTime::currentDateTimeUtc());
    }));
    if (!indexed) {
        std::fprintf(stderr, "a calendar statement reads without an index\n");
        return 1;
    }
    return 0;
}
