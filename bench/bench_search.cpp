// Search-as-you-type in the case browser over many case files: from the
// keystroke in a pattern box to the new rows painted in the grid, against
// the `mariadb` command-line client running the same statement (its rows
// written to /dev/null).
//
//   bench_search [ROWS]    (default 100000)
// Needs the private database (RUVO_TEST_* variables, as the tests).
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
#include <QTreeView>
#include <algorithm>
#include <cstdio>

using namespace ruvo;

namespace {

// The statement as the client would type it, with the pattern as a literal.
QString literal(const QString &statement, const QString &pattern)
{
    QString p = pattern;
    p.replace("\\", "\\\\").replace("'", "''");
    return QString(statement).replace(":PATTERN", "'" + p + "'");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;
    QSqlDatabase db = bench::openCaseFiles(rows);
    const QString database = db.databaseName();
    QElapsedTimer t;

    QTemporaryDir appDir;
    FakeDialogs dialogs;
    Context context;
    context.dialogs = &dialogs;
    context.appDir = appDir.path();
    Tfirmag browser(context);
    browser.resize(1366, 768);
    t.restart();
    browser.show();
    QApplication::processEvents();
    std::printf("browser shown with %d rows in %.2f s\n\n", browser.grid()->rowCount(), t.nsecsElapsed() / 1e9);

    struct Typing { const char *box; QString text; };
    const Typing typings[] = {
        {"Edit6", QString::fromUtf8("AYŞE")},
        {"Edit1", QStringLiteral("2024-0001")},
        {"Edit4", QStringLiteral("izmir")},
        {"Edit8", QString::fromUtf8("ÖMER ÇEL")},
    };
    std::printf("%-6s %-12s %8s %10s %10s %7s\n", "box", "text", "rows", "ours (s)", "cli (s)", "ratio");
    double worst = 0;
    for (const Typing &ty : typings) {
        SearchBox *box = browser.box(ty.box);
        box->clear();
        for (int i = 1; i <= ty.text.size(); ++i) {
            const QString typed = ty.text.left(i);
            // Best of three: the box is set back to the text before the
            // keystroke (not timed), then the keystroke is timed.
            double ours = 1e9;
            for (int run = 0; run < 3; ++run) {
                box->setText(ty.text.left(i - 1));
                QApplication::processEvents();
                t.restart();
                // A keystroke as the keyboard delivers it (also for letters
                // beyond ASCII, which QTest::keyClicks cannot type).
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed.right(1));
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, typed.right(1));
                QApplication::sendEvent(box, &press);
                QApplication::sendEvent(box, &release);
                browser.grid()->view()->viewport()->repaint();
                QApplication::processEvents();
                ours = std::min(ours, t.nsecsElapsed() / 1e9);
            }
            if (!dialogs.messages.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(dialogs.messages.join('\n')));
                return 1;
            }
            const double cli = bench::cliSeconds(database, literal(browser.query().statement(),
                                                            browser.query().boundPattern().toString()), 3);
            worst = std::max(worst, ours / cli);
            std::printf("%-6s %-12s %8d %10.3f %10.3f %7.2f\n", ty.box, qPrintable(typed),
                        browser.grid()->rowCount(), ours, cli, ours / cli);
        }
    }
    std::printf("\nworst ratio %.2f (target <= 1.5)\n", worst);
    browser.reject();
    return 0;
}
