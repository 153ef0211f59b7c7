// Search-as-you-type in the case browser over many case files.
//
// Typing: ten characters typed into a pattern box at a fast typist's pace
// while a 1 ms timer records the longest time the event loop did not run
// (target: at most 50 ms); the rows shown at the end against the rows the
// `mariadb` command-line client gets for the same statement.
// Search time: from the keystroke to the new rows painted in the grid, one
// keystroke at a time, beside the client running the same statement (its
// rows written to /dev/null); and the times at the row counts side by side
// (target: 300,000 case files within 3.5 times 100,000).
// Turkish spelling: texts typed without Turkish letters ("yilmaz") find the
// Turkish spelling; each is timed from its last keystroke to its rows
// beside today's search, which had to be typed with the Turkish letters
// ("yılmaz") to find those names and compares under the column's own
// collation, through the same screen; the rows found are counted against
// a reference query of our own (the letters replaced one by one, compared
// byte for byte). Target: within 1.5 times today's, the same counts.
//
//   bench_search [ROWS...]    (default 100000 300000)
// Needs the private database (RUVO_TEST_* variables, as the tests).
#include "benchwait.h"
#include "casefiles.h"
#include "mariadbclient.h"
#include "cases/firmag.h"
#include "data/grid/datagrid.h"

#include "fakedialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ruvo;

namespace {

// The statement as the client would type it, with the pattern as a literal.
QString literal(const QString &statement, const QString &pattern)
{
    QString p = pattern;
    p.replace("\\", "\\\\").replace("'", "''");
    return QString(statement).replace(":PATTERN", "'" + p + "'");
}

// A keystroke as the keyboard delivers it (also for letters beyond ASCII,
// which QTest::keyClicks cannot type).
void typeKey(QWidget *box, const QString &letter)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, letter);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}

// Waits, with the event loop asleep between events, until the browser shows
// the rows of the last text typed; false after `ms`.
bool waitForRows(const ListScreen &list, int ms = 120000) { return bench::waitForList(list, ms); }

// BURONO and MUVEKIL1 of every row, sorted: what the grid shows ...
QStringList gridRows(const DataGrid &grid)
{
    QStringList out;
    for (int r : grid.rowsInSourceOrder())
        out << grid.value(r, "BURONO").toString() + '\t' + grid.value(r, "MUVEKIL1").toString();
    out.sort();
    return out;
}

// ... and what the command-line client reads for the same statement.
QStringList clientRows(const QString &database, const QString &statement)
{
    QProcess p;
    p.start("mariadb", {"--no-defaults", "-h", TestDb::host(), "-P", QString::number(TestDb::port()), "-u",
                        TestDb::user(), "-p" + TestDb::password(), "--default-character-set=utf8mb4", "--batch",
                        "--raw", database, "-e", "select BURONO, MUVEKIL1 from (" + statement + ") as x"});
    p.waitForFinished(-1);
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (!out.isEmpty())
        out.removeFirst();   // the column names
    for (QString &row : out)
        row.replace("\tNULL", "\t");
    out.sort();
    return out;
}

// The count of rows of a statement, through the command-line client.
int clientCount(const QString &database, const QString &statement)
{
    QProcess p;
    p.start("mariadb", {"--no-defaults", "-h", TestDb::host(), "-P", QString::number(TestDb::port()), "-u",
                        TestDb::user(), "-p" + TestDb::password(), "--default-character-set=utf8mb4", "--batch",
                        "--skip-column-names", database, "-e", statement});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
}

// The reference: the column with every Turkish letter replaced by its
// plain one and in lower case, compared byte for byte with the pattern.
QString referenceCount(const QString &column, const QString &pattern)
{
    QString folded = column + " collate utf8mb4_bin";
    const char *const pairs[][2] = {{"İ", "i"}, {"I", "i"}, {"ı", "i"}, {"Ş", "s"}, {"ş", "s"}, {"Ğ", "g"},
                                    {"ğ", "g"}, {"Ü", "u"}, {"ü", "u"}, {"Ö", "o"}, {"ö", "o"}, {"Ç", "c"},
                                    {"ç", "c"}};
    for (const auto &p : pairs)
        folded = QString("replace(%1, '%2', '%3')").arg(folded, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return QString("select count(*) from muvekkil where lower(%1) like '%2' collate utf8mb4_bin")
        .arg(folded, pattern.toLower());
}

struct Figures {
    int rows = 0;
    double longestGapMs = 0;
    double settleMs = 0;        // last keystroke to its rows
    bool sameRows = false;
    QVector<double> searchSeconds;  // per timed keystroke
    QVector<double> cliSeconds;
    QVector<double> spelledSeconds;   // Turkish spelling: ours
    QVector<double> todaySeconds;     // the same texts as today's search runs them
    bool sameCounts = true;
};

const QString kTyped = QString::fromUtf8("MEHMET YIL");   // ten characters
const char kBox[] = "Edit6";                              // MUVEKKIL 1

// One keystroke at a time, each waited for: from the keystroke to its rows.
struct Timed { const char *box; QString text; };
const Timed kTimed[] = {
    {"Edit6", QString::fromUtf8("AYŞE")},
    {"Edit1", QStringLiteral("2024-0001")},
    {"Edit4", QStringLiteral("izmir")},
    {"Edit8", QString::fromUtf8("ÖMER ÇEL")},
};

// Typed without Turkish letters, and as today's search had to be typed to
// find the same names.
struct Spelled { const char *box; const char *column; const char *text; const char *turkish; };
const Spelled kSpelled[] = {
    {"Edit6", "MUVEKIL1", "yilmaz", "yılmaz"},
    {"Edit6", "MUVEKIL1", "ozturk", "öztürk"},
    {"Edit6", "MUVEKIL1", "sule", "şule"},
    {"Edit6", "MUVEKIL1", "cigdem ozgur", "çiğdem özgür"},
    {"Edit8", "KARSI1", "ismail", "ismail"},
    {"Edit4", "MAHKEME", "izmir is mahkemesi", "izmir iş mahkemesi"},
    {"Edit2", "ESASNO", "2019/1", "2019/1"},
};

// Waits for the rows and paints them; the seconds since `t` started.
double shown(ListScreen &list, QElapsedTimer &t)
{
    waitForRows(list);
    list.grid()->view()->viewport()->repaint();
    return t.nsecsElapsed() / 1e9;
}

Figures run(int rows)
{
    Figures f;
    f.rows = rows;
    QSqlDatabase db = bench::openCaseFiles(rows);
    const QString database = db.databaseName();
    QTemporaryDir appDir;
    FakeDialogs dialogs;
    Context context;
    context.dialogs = &dialogs;
    context.appDir = appDir.path();
    Tfirmag browser(context);
    browser.resize(1366, 768);
    QElapsedTimer t;
    t.start();
    browser.show();
    waitForRows(browser);
    std::printf("\n%d case files: browser shown with %d rows in %.2f s\n", rows, browser.grid()->rowCount(),
                t.nsecsElapsed() / 1e9);

    // Typing at a fast typist's pace (a key every 70 ms) while the event
    // loop's longest pause is recorded.
    SearchBox *box = browser.box(kBox);
    box->setFocus();
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    int typed = 0;
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceLastKey;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        typeKey(box, kTyped.mid(typed++, 1));
        if (typed == kTyped.size()) {
            keys.stop();
            sinceLastKey.start();
        }
    });
    clock.start();
    tick.start(1);
    keys.start(70);
    bench::waitUntil([&] { return typed >= kTyped.size(); },
                     [&](QEventLoop &loop) { QObject::connect(&keys, &QTimer::timeout, &loop, &QEventLoop::quit); });
    waitForRows(browser);
    f.settleMs = sinceLastKey.nsecsElapsed() / 1e6;
    QApplication::processEvents();
    tick.stop();
    f.longestGapMs = longest / 1e6;
    const QString statement = literal(ListQuery::textOf(browser.query().current()),
                                      browser.query().boundPattern().toString());
    const QStringList ours = gridRows(*browser.grid());
    const QStringList theirs = clientRows(database, statement);
    f.sameRows = ours == theirs;
    std::printf("typed \"%s\" (a key every 70 ms): longest pause of the event loop %.1f ms (target <= 50), "
                "rows %.0f ms after the last key\n",
                qPrintable(kTyped), f.longestGapMs, f.settleMs);
    std::printf("rows shown %d, mariadb client %d: %s\n", int(ours.size()), int(theirs.size()),
                f.sameRows ? "the same rows" : "ROWS DIFFER");

    std::printf("\n%-6s %-12s %8s %10s %10s %7s\n", "box", "text", "rows", "ours (s)", "cli (s)", "ratio");
    for (const Timed &ty : kTimed) {
        SearchBox *b = browser.box(ty.box);
        b->clear();
        waitForRows(browser);
        for (int i = 1; i <= ty.text.size(); ++i) {
            // Best of three: the box is set back to the text before the
            // keystroke (not timed), then the keystroke is timed.
            double best = 1e9;
            for (int attempt = 0; attempt < 3; ++attempt) {
                b->setText(ty.text.left(i - 1));
                waitForRows(browser);
                QApplication::processEvents();
                t.restart();
                typeKey(b, ty.text.mid(i - 1, 1));
                waitForRows(browser);
                browser.grid()->view()->viewport()->repaint();
                best = std::min(best, t.nsecsElapsed() / 1e9);
            }
            const double cli = bench::cliSeconds(database, literal(ListQuery::textOf(browser.query().current()),
                                                            browser.query().boundPattern().toString()), 3);
            f.searchSeconds << best;
            f.cliSeconds << cli;
            std::printf("%-6s %-12s %8d %10.3f %10.3f %7.2f\n", ty.box, qPrintable(ty.text.left(i)),
                        browser.grid()->rowCount(), best, cli, best / cli);
        }
    }

    std::printf("\nTyped without Turkish letters, from the last key to the rows (best of three):\n");
    std::printf("%-6s %-20s %8s %8s %11s %10s %10s %7s\n", "box", "text", "rows", "ref.", "rows today",
                "ours (s)", "today (s)", "ratio");
    for (const Spelled &sp : kSpelled) {
        SearchBox *b = browser.box(sp.box);
        const QString text = QString::fromUtf8(sp.text);
        const QString turkish = QString::fromUtf8(sp.turkish);
        // The last key of `typed`, timed to its rows; the rows found.
        const auto lastKey = [&](const QString &typed, int &rowsFound) {
            b->setText(typed.left(typed.size() - 1));
            waitForRows(browser);
            QApplication::processEvents();
            t.restart();
            typeKey(b, typed.right(1));
            const double seconds = shown(browser, t);
            rowsFound = browser.grid()->rowCount();
            return seconds;
        };
        double ours = 1e9, today = 1e9;
        int found = -1, todayFound = -1;
        for (int attempt = 0; attempt < 3; ++attempt) {
            ours = std::min(ours, lastKey(text, found));
            today = std::min(today, lastKey(turkish, todayFound));
        }
        const int reference = clientCount(database, referenceCount(sp.column, ListQuery::likePattern(text)));
        f.spelledSeconds << ours;
        f.todaySeconds << today;
        f.sameCounts = f.sameCounts && found == reference;
        std::printf("%-6s %-20s %8d %8d %11d %10.3f %10.3f %7.2f%s\n", sp.box, sp.text, found, reference, todayFound,
                    ours, today, ours / today, found == reference ? "" : "  COUNTS DIFFER");
    }
    if (!dialogs.messages.isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(dialogs.messages.join('\n')));
    browser.reject();
    return f;
}

double sum(const QVector<double> &v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    bench::printLoad("before");
    std::atexit([] { bench::printLoad("after"); });
    QVector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QString(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {100000, 300000};

    QVector<Figures> all;
    for (int rows : counts)
        all << run(rows);

    std::printf("\n%10s %14s %14s %14s %14s %10s %16s %16s %8s %12s\n", "case files", "longest pause", "search (s)",
                "cli (s)", "vs first", "same rows", "spelling ours", "spelling today", "ratio", "same counts");
    bool ok = true;
    for (const Figures &f : all) {
        const double ours = sum(f.searchSeconds);
        const double ratio = ours / sum(all.first().searchSeconds);
        const double spelling = sum(f.spelledSeconds) / sum(f.todaySeconds);
        std::printf("%10d %11.1f ms %14.3f %14.3f %13.2fx %10s %16.3f %16.3f %7.2fx %12s\n", f.rows, f.longestGapMs,
                    ours, sum(f.cliSeconds), ratio, f.sameRows ? "yes" : "NO", sum(f.spelledSeconds),
                    sum(f.todaySeconds), spelling, f.sameCounts ? "yes" : "NO");
        ok = ok && f.sameRows && f.longestGapMs <= 50 && f.sameCounts && spelling <= 1.5;
        if (&f != &all.first())
            ok = ok && ratio <= 3.5 / 3.0 * f.rows / all.first().rows;   // 3.5x for three times the rows
    }
    std::printf("(search: the sum over %d timed keystrokes, best of three each; targets: pause <= 50 ms, "
                "300,000 within 3.5x of 100,000; spelling: the sum over %d texts typed without Turkish letters, "
                "within 1.5x of today's search of the same texts, counts as the reference query's)\n",
                int(all.first().searchSeconds.size()), int(std::size(kSpelled)));
    return ok ? 0 : 1;
}
