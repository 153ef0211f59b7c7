#include "data/lists/listloader.h"

#include "data/connection.h"
#include "data/grid/datagrid.h"
#include "data/lists/streamedresult.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <atomic>

namespace ruvo {

struct ListLoader::Shared {
    std::atomic<int> latest{0};             // the newest load; every older one is stale
    std::atomic<int> running{0};            // the load whose statement runs now; 0: none
    std::atomic<unsigned long> runningId{0}; // the server's id of the connection it runs on
    std::atomic<int> stopsSent{0};          // KILL QUERY statements sent so far
    // Loads up to this one, started while a read waited out the read
    // time-out, get that read's failure without being sent: the server
    // does not answer, and trying again would first wait for the connect
    // time-out. Used in the reading thread only.
    int silentUpTo = 0;
    Status silence;

    QMutex mutex;
    QWaitCondition ready;
    int readyLoad = 0;   // the newest load, once read
    Status status;
    RowStore rows;
};

// Lives in the reading thread.
class ListLoader::Reader : public QObject {
public:
    Reader(const QSqlDatabase &source, std::shared_ptr<Shared> shared, ListLoader *loader)
        : connection_(source, "liste"), shared_(std::move(shared)), loader_(loader)
    {
    }

    void read(int load, const ListStatement &statement, const QStringList &extraFields,
              const QStringList &orderedFields)
    {
        if (load != shared_->latest)
            return;   // a newer load came before this one started
        RowStore rows;
        Status s = load <= shared_->silentUpTo ? shared_->silence : connection_.open();
        if (s && load > shared_->silentUpTo) {
            const QSqlDatabase db = connection_.db();
            for (int attempt = 0;; ++attempt) {
                shared_->runningId = StreamedResult::connectionId(db);
                shared_->running = load;
                if (load != shared_->latest) {
                    shared_->running = 0;
                    return;
                }
                const int stops = shared_->stopsSent;
                QElapsedTimer took;
                took.start();
                s = ListQuery::fetch(db, statement, rows, extraFields,
                                     [this, load] { return load == shared_->latest; });
                shared_->running = 0;
                if (!s && s.fault() == Fault::ConnectionLost && waitedOutReadTimeout(took.elapsed())) {
                    shared_->silentUpTo = shared_->latest;
                    shared_->silence = s;
                }
                // Stopped on the server though still the newest: the stop
                // was meant for the load before, which had just ended.
                if (!s && s.fault() == Fault::Cancelled && load == shared_->latest && stops != shared_->stopsSent
                    && attempt == 0) {
                    rows.clear();
                    continue;
                }
                break;
            }
        }
        if (s)
            for (const QString &field : orderedFields)
                if (const int f = rows.fieldIndex(field); f >= 0)
                    rows.orderKeys(f);
        {
            QMutexLocker lock(&shared_->mutex);
            if (load != shared_->latest)
                return;
            shared_->readyLoad = load;
            shared_->status = s;
            shared_->rows = std::move(rows);
            shared_->ready.wakeAll();
        }
        QMetaObject::invokeMethod(loader_, &ListLoader::deliverIfReady, Qt::QueuedConnection);
    }

    void finish() { connection_.close(); }

private:
    OwnConnection connection_;
    std::shared_ptr<Shared> shared_;
    ListLoader *loader_;
};

// Lives in the stopping thread.
class ListLoader::Killer : public QObject {
public:
    Killer(const QSqlDatabase &source, std::shared_ptr<Shared> shared)
        : connection_(source, "durdur"), shared_(std::move(shared))
    {
    }

    void stopStale()
    {
        const int running = shared_->running;
        const unsigned long id = shared_->runningId;
        if (running == 0 || running == shared_->latest || id == 0)
            return;
        if (!connection_.open())
            return;   // the reader's own statement fails the same way soon
        // The id is a number of the server's; nothing typed goes in.
        QSqlQuery kill(connection_.db());
        ++shared_->stopsSent;
        if (!kill.exec(QStringLiteral("KILL QUERY %1").arg(id)))
            connection_.close();   // made again for the next stop
    }

    void finish() { connection_.close(); }

private:
    OwnConnection connection_;
    std::shared_ptr<Shared> shared_;
};

ListLoader::ListLoader(const QSqlDatabase &db, Delivery deliver, QObject *parent)
    : QObject(parent), source_(db), shared_(std::make_shared<Shared>()), deliver_(std::move(deliver))
{
}

ListLoader::~ListLoader()
{
    cancel();
    endThreads();
}

void ListLoader::startThreads()
{
    if (readerThread_)
        return;
    readerThread_ = new QThread(this);
    readerThread_->setObjectName(QStringLiteral("list reader"));
    killerThread_ = new QThread(this);
    killerThread_->setObjectName(QStringLiteral("list stopper"));
    reader_ = new Reader(source_, shared_, this);
    killer_ = new Killer(source_, shared_);
    reader_->moveToThread(readerThread_);
    killer_->moveToThread(killerThread_);
    readerThread_->start();
    killerThread_->start();
}

void ListLoader::endThreads()
{
    if (!readerThread_)
        return;
    Reader *reader = reader_;
    Killer *killer = killer_;
    // Each closes its connection in its own thread, after what it was
    // asked before (stale reads return at once), and ends the thread.
    QMetaObject::invokeMethod(reader, [reader] {
        reader->finish();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(killer, [killer] {
        killer->finish();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    readerThread_->wait();
    killerThread_->wait();
    delete reader_;
    delete killer_;
    delete readerThread_;
    delete killerThread_;
    reader_ = nullptr;
    killer_ = nullptr;
    readerThread_ = nullptr;
    killerThread_ = nullptr;
}

void ListLoader::release()
{
    cancel();
    if (!readerThread_)
        return;
    if (shared_->running != 0) {
        // A stopped statement that has not ended yet (a slow server): not
        // waited for here, but tried again unless a new load came.
        QTimer::singleShot(500, this, [this, load = latest_] {
            if (!busy_ && latest_ == load)
                release();
        });
        return;
    }
    endThreads();
}

void ListLoader::start(const ListStatement &statement, const QStringList &extraFields,
                       const QStringList &orderedFields)
{
    startThreads();
    const int load = ++shared_->latest;
    latest_ = load;
    busy_ = true;
    Reader *reader = reader_;
    QMetaObject::invokeMethod(
        reader, [=] { reader->read(load, statement, extraFields, orderedFields); }, Qt::QueuedConnection);
    stopStale();
}

bool ListLoader::wait(int ms)
{
    if (!busy_)
        return true;
    {
        const QDeadlineTimer deadline(ms);
        QMutexLocker lock(&shared_->mutex);
        while (shared_->readyLoad != latest_)
            if (!shared_->ready.wait(&shared_->mutex, deadline))
                break;
    }
    deliverIfReady();
    return !busy_;
}

bool ListLoader::load(const ListStatement &statement, const DataGrid &grid)
{
    QStringList ordered;
    for (const QString &field : {grid.sortField(), grid.groupField()})
        if (!field.isEmpty())
            ordered << field;
    start(statement, grid.columnFields(), ordered);
    if (wait(kShownAtOnceMs))
        return true;
    showBusyCursor(true);
    return false;
}

void ListLoader::cancel()
{
    if (!busy_)
        return;
    latest_ = ++shared_->latest;
    busy_ = false;
    showBusyCursor(false);
    stopStale();
}

void ListLoader::showBusyCursor(bool on)
{
    if (on == busyCursor_)
        return;
    busyCursor_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ListLoader::stopStale()
{
    if (!killer_)
        return;
    Killer *killer = killer_;
    QMetaObject::invokeMethod(killer, [killer] { killer->stopStale(); }, Qt::QueuedConnection);
}

void ListLoader::deliverIfReady()
{
    Status status;
    RowStore rows;
    {
        QMutexLocker lock(&shared_->mutex);
        if (!busy_ || shared_->readyLoad != latest_)
            return;
        status = shared_->status;
        rows = std::move(shared_->rows);
        shared_->rows = RowStore();
        shared_->readyLoad = 0;
    }
    busy_ = false;
    showBusyCursor(false);
    deliver_(status, rows);
}

} // namespace ruvo
