#include "data/servercalls.h"

#include "data/connection.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMutex>
#include <QProgressDialog>
#include <QSqlDriver>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <QWidget>
#include <mysql.h>
#include <sys/socket.h>

namespace ruvo {

namespace {

// The client library's handle of an open connection, or null.
MYSQL *handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Qt names the handle's type after the client library's struct.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL *const *>(handle.constData());
}

// Drops the keys and clicks meant for one window while a call waits.
class InputDrop : public QObject {
public:
    explicit InputDrop(QWidget *window) : window_(window) { qApp->installEventFilter(this); }
    ~InputDrop() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
            break;
        default:
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !window_ || widget->window() != window_->window())
            return false;
        // Taken, so that no shortcut of the window fires either.
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

// Through which a worker wakes the call waiting in the window's thread
// (touched in that thread only).
struct ServerCalls::Gate {
    QEventLoop *loop = nullptr;   // the wait of the call that runs
};

// One thread with its connection, running one piece of work at a time.
struct ServerCalls::Worker {
    QMutex mutex;
    QWaitCondition wake;
    OpenRow::Work job;
    bool hasJob = false;
    bool done = true;      // the last job ended
    bool quit = false;     // end the thread once idle
    MYSQL *mysql = nullptr; // the connection's handle while it is open
    QThread *thread = nullptr;

    // Ends the thread once its job is done; a job still waiting for the
    // server has its connection cut, so that it fails at once.
    void stop(bool cut)
    {
        QMutexLocker lock(&mutex);
        quit = true;
        if (cut && !done && mysql) {
            const my_socket fd = mysql_get_socket(mysql);
            if (fd != MARIADB_INVALID_SOCKET)
                ::shutdown(fd, SHUT_RDWR);
        }
        wake.wakeAll();
    }
};

QString ServerCalls::dialogName() { return QStringLiteral("bekleme"); }

QString ServerCalls::waitingText()
{
    return QStringLiteral("Veritabanı sunucusunun yanıtı bekleniyor.\n"
                          "Vazgeçerseniz ekrandaki bilgiler olduğu gibi kalır.");
}

QString ServerCalls::busyText()
{
    return QStringLiteral("Bu pencere veritabanı sunucusunun yanıtını bekliyor; "
                          "yanıt gelince ya da beklemekten vazgeçince yeniden deneyin.");
}

ServerCalls::ServerCalls(std::function<QSqlDatabase()> source, QWidget *window)
    : QObject(window), source_(std::move(source)), window_(window), gate_(std::make_shared<Gate>())
{
}

ServerCalls::~ServerCalls() { release(); }

void ServerCalls::release()
{
    if (!worker_ || waiting_)
        return;
    const std::shared_ptr<Worker> worker = std::move(worker_);
    QThread *thread = worker->thread;
    worker->stop(false);
    // Idle: it closes its connection and ends at once.
    thread->wait();
    delete thread;
}

void ServerCalls::startWorker()
{
    auto worker = std::make_shared<Worker>();
    const std::shared_ptr<Gate> gate = gate_;
    const QSqlDatabase source = source_();
    worker->thread = QThread::create([worker, gate, source] {
        OwnConnection connection(source, "kart");
        for (;;) {
            OpenRow::Work job;
            {
                QMutexLocker lock(&worker->mutex);
                while (!worker->hasJob && !worker->quit)
                    worker->wake.wait(&worker->mutex);
                if (!worker->hasJob)
                    break;
                job = std::move(worker->job);
                worker->job = nullptr;
                worker->hasJob = false;
            }
            const Status connected = connection.open();
            {
                QMutexLocker lock(&worker->mutex);
                worker->mysql = handleOf(connection.db());
            }
            job(connection.db(), connected);
            job = nullptr;   // what the work holds goes in this thread
            {
                QMutexLocker lock(&worker->mutex);
                worker->done = true;
            }
            QMetaObject::invokeMethod(
                qApp,
                [gate] {
                    if (gate->loop)
                        gate->loop->quit();
                },
                Qt::QueuedConnection);
        }
        {
            QMutexLocker lock(&worker->mutex);
            worker->mysql = nullptr;
        }
        connection.close();
    });
    worker->thread->setObjectName(QStringLiteral("card statements"));
    worker->thread->start();
    worker_ = worker;
}

OpenRow::Runner ServerCalls::runner(const QString &what)
{
    return [this, what](const OpenRow::Work &work) { return run(what, work); };
}

bool ServerCalls::run(const QString &what, const OpenRow::Work &work)
{
    if (waiting_) {
        work(QSqlDatabase(), Status::failure(busyText()));
        return true;
    }
    if (!worker_)
        startWorker();
    const std::shared_ptr<Worker> worker = worker_;
    auto finished = [&worker] {
        QMutexLocker lock(&worker->mutex);
        return worker->done;
    };
    QEventLoop loop;
    gate_->loop = &loop;
    waiting_ = true;
    {
        QMutexLocker lock(&worker->mutex);
        worker->job = work;
        worker->hasJob = true;
        worker->done = false;
        worker->wake.wakeAll();
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    bool gaveUp = false;
    {
        const InputDrop drop(window_);
        bool patienceOver = false;
        QTimer patience;
        patience.setSingleShot(true);
        connect(&patience, &QTimer::timeout, &loop, [&] {
            patienceOver = true;
            loop.quit();
        });
        patience.start(kPatienceMs);
        std::unique_ptr<QProgressDialog> dialog;
        const QPointer<QWidget> focus = QApplication::focusWidget();
        while (!finished() && !gaveUp) {
            if (patienceOver && !dialog) {
                dialog = std::make_unique<QProgressDialog>(what + QLatin1Char('\n') + waitingText(),
                                                           QStringLiteral("Vazgeç"), 0, 0, window_);
                dialog->setObjectName(dialogName());
                dialog->setWindowTitle(window_ ? window_->windowTitle().trimmed() : QString());
                dialog->setWindowModality(Qt::WindowModal);
                dialog->setMinimumDuration(0);
                dialog->setAutoClose(false);
                dialog->setAutoReset(false);
                connect(dialog.get(), &QProgressDialog::canceled, &loop, [&] {
                    gaveUp = !finished();
                    loop.quit();
                });
                dialog->show();
            }
            loop.exec();
        }
        if (dialog) {
            dialog->hide();
            dialog.reset();
            // The dialog had the keyboard: the cursor goes back where the
            // user was.
            if (focus) {
                focus->activateWindow();
                focus->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    QApplication::restoreOverrideCursor();
    gate_->loop = nullptr;
    waiting_ = false;
    if (gaveUp) {
        // The thread ends once its work does, which the cut makes soon; it
        // then goes by itself.
        QThread *thread = worker->thread;
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        worker->stop(true);
        if (thread->isFinished())
            thread->deleteLater();   // deleting twice is ruled out by Qt
        worker_.reset();
    }
    return !gaveUp;
}

} // namespace ruvo
