#include "data/widgets/busycursor.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <memory>

namespace ruvo {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { release(); }

void BusyCursor::release()
{
    if (!on_)
        return;
    on_ = false;
    QApplication::restoreOverrideCursor();
}

void waitBusy(const std::function<void()> &work)
{
    BusyCursor busy;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

} // namespace ruvo
