#pragma once
#include "data/grid/rowstore.h"
#include "data/lists/listquery.h"
#include "data/status.h"

#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class QThread;

namespace ruvo {
class DataGrid;
}

namespace ruvo {

// Reads the rows of a list's statements in a thread of its own, on a
// connection of its own made like the screen's (OpenConnectionLike), so
// that the screen goes on while the server works.
//
// Every load supersedes the one before: the statement still running for
// an older load is stopped on the server (KILL QUERY, sent from a third
// connection in a third thread, so that neither the screen nor the reader
// waits for it), and an older load's rows or failure are never delivered.
// The newest load is delivered once, on the loader's thread: from wait(),
// or from the event loop as soon as its rows are read.
// How long a screen waits for a load before it goes on with the rows still
// coming: a small list is shown without a visible step between, and typing
// never waits longer.
constexpr int kShownAtOnceMs = 30;

class ListLoader : public QObject {
    Q_OBJECT
public:
    // What a load delivers: its failure, or its rows.
    using Delivery = std::function<void(const Status &status, RowStore &rows)>;

    ListLoader(const QSqlDatabase &db, Delivery deliver, QObject *parent = nullptr);
    // Stops what runs; waits for the reader at most as long as a statement
    // may take to fail (the connection's time-outs).
    ~ListLoader() override;

    // Starts reading `statement` (`extraFields` as in ListQuery::fetch).
    // The order of the values of `orderedFields` (the grid's sort and group
    // columns) is worked out there as well, so that the grid orders the
    // rows without delay.
    void start(const ListStatement &statement, const QStringList &extraFields,
               const QStringList &orderedFields = {});
    // Waits up to `ms` for the newest load and delivers it; true when it
    // was delivered (or nothing was loading).
    bool wait(int ms);
    // A screen's load of its grid: starts `statement` with the grid's
    // columns (and its sort and group columns ordered), waits
    // kShownAtOnceMs and, when the rows are still coming, shows the busy
    // cursor until they are delivered or the load is cancelled. True when
    // the rows were delivered at once.
    bool load(const ListStatement &statement, const DataGrid &grid);
    // Drops the newest load undelivered and stops its statement.
    void cancel();
    // Cancels what loads and ends the reading and stopping threads with
    // their connections, which the next load makes again (a list that is
    // closed and only hidden holds no connection). A stopped statement
    // still running is not waited for: the threads end once it has.
    void release();
    // A load started and neither delivered nor cancelled yet.
    bool busy() const { return busy_; }

private:
    struct Shared;
    class Reader;
    class Killer;
    void deliverIfReady();
    void stopStale();
    void showBusyCursor(bool on);
    void startThreads();   // on the first load after construction or release()
    void endThreads();     // waits for both threads to end

    QSqlDatabase source_;
    std::shared_ptr<Shared> shared_;
    Delivery deliver_;
    QThread *readerThread_ = nullptr;
    QThread *killerThread_ = nullptr;
    Reader *reader_ = nullptr;
    Killer *killer_ = nullptr;
    int latest_ = 0;
    bool busy_ = false;
    bool busyCursor_ = false;
};

} // namespace ruvo
