#pragma once
// The reference figure of the benchmarks: the `mariadb` command-line client
// running the same statements against the private server (RUVO_TEST_*
// variables, as the tests), its output written to /dev/null.
#include "testdb.h"

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>

namespace bench {

// The best of `runs` runs, in seconds, start-up of the client included.
inline double cliSeconds(const QString &database, const QString &statements, int runs)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start("mariadb", {"--no-defaults", "-h", TestDb::host(), "-P", QString::number(TestDb::port()), "-u",
                            TestDb::user(), "-p" + TestDb::password(), "--default-character-set=utf8mb4",
                            database, "-e", statements});
        p.waitForFinished(-1);
        best = std::min(best, t.nsecsElapsed() / 1e9);
        if (p.exitCode() != 0)
            std::fprintf(stderr, "mariadb: %s\n", p.readAllStandardError().constData());
    }
    return best;
}

} // namespace bench
