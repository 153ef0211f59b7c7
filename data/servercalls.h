#pragma once
#include "data/openrow.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace ruvo {

// A window's round trips to the server, run one at a time in a thread of
// their own on a connection of their own made like the window's
// (OwnConnection), so that the window goes on repainting while the server
// works or does not answer.
//
// run() returns when the work is done, as a plain call would; every
// question to the user is asked by the caller before or after it, never
// while it runs. Meanwhile the busy cursor shows and the window takes no
// keys or clicks: they are dropped, never delivered later to whatever the
// window shows then. Other windows go on. When the work takes longer than
// a moment, a small dialog over the window says what is waited for, with
// "Vazgeç": giving up returns at once. The connection of the work given up
// on is cut at this end, so that the server drops what was not committed
// yet and the thread ends soon; the next call makes a new thread and
// connection.
class ServerCalls : public QObject {
    Q_OBJECT
public:
    // `source` gives the window's connection when a thread is made.
    ServerCalls(std::function<QSqlDatabase()> source, QWidget *window);
    ~ServerCalls() override;

    // Runs `work` and waits for it; false when the user gave up. A call
    // made while another one waits (from another window) does not run: its
    // work is told that the window is busy.
    bool run(const QString &what, const OpenRow::Work &work);
    // run() with `what`, for OpenRow.
    OpenRow::Runner runner(const QString &what);
    // A call is waited for.
    bool busy() const { return waiting_; }
    // Ends the idle thread and closes its connection; the next call makes
    // them again (a closed window keeps none).
    void release();

    // The dialog shows after this long.
    static constexpr int kPatienceMs = 500;
    // The dialog's object name and its text below `what`.
    static QString dialogName();
    static QString waitingText();
    // What a call made while another waits is told.
    static QString busyText();

private:
    struct Worker;
    struct Gate;
    void startWorker();

    std::function<QSqlDatabase()> source_;
    QPointer<QWidget> window_;
    std::shared_ptr<Gate> gate_;
    std::shared_ptr<Worker> worker_;   // idle between calls; none after one was given up
    bool waiting_ = false;
};

} // namespace ruvo
