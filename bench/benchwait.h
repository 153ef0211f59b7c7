#pragma once
// Waiting in the benchmarks: a real event loop that sleeps until the list
// says its rows are in (or a load failed), so that a wait costs no CPU and
// the figures of a 2-core machine are not inflated by a polling loop. And
// the machine's load average, printed beside every figure set, since a
// busy machine changes the figures and their ratios.
#include "data/lists/listscreen.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace bench {

// Runs the event loop until `done()` holds, woken by `wake` (connected by
// the caller to the signals that may make it hold); false after `ms`.
inline bool waitUntil(const std::function<bool()> &done,
                      const std::function<void(QEventLoop &)> &wake, int ms = 120000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    wake(loop);
    limit.start(ms);
    while (!done() && limit.isActive())
        loop.exec();
    return done();
}

// Until the list has shown the rows of its current load.
inline bool waitForList(const ruvo::ListScreen &list, int ms = 120000)
{
    return waitUntil([&list] { return !list.isLoading(); },
                     [&list](QEventLoop &loop) {
                         QObject::connect(&list, &ruvo::ListScreen::rowsShown, &loop, &QEventLoop::quit);
                         QObject::connect(&list, &ruvo::ListScreen::loadFailed, &loop, &QEventLoop::quit);
                     },
                     ms);
}

// "load average 0.52 0.61 0.70 on 2 cores" (from /proc/loadavg).
inline void printLoad(const char *when)
{
    QFile f(QStringLiteral("/proc/loadavg"));
    QByteArray avg = f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray("unknown");
    const QList<QByteArray> parts = avg.split(' ');
    if (parts.size() >= 3)
        avg = parts[0] + ' ' + parts[1] + ' ' + parts[2];
    std::printf("[%s: load average %s on %d cores]\n", when, avg.constData(), QThread::idealThreadCount());
    std::fflush(stdout);
}

} // namespace bench
