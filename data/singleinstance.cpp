#include "data/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace ruvo {

namespace {

// The user's runtime folder ($XDG_RUNTIME_DIR, private to the user's
// session): users of one machine, each in a session of their own (several
// browser sessions among them), each run one copy, and no user can hold
// another's lock.
QString lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString lockPath(const QString &name) { return QDir(lockFolder()).filePath(name + QStringLiteral(".lock")); }
// The door lies beside the lock, in the same private folder.
QString doorPath(const QString &name) { return QDir(lockFolder()).filePath(name + QStringLiteral(".door")); }

// The request is one line; the answer one line too: "shown", a blank and
// the title of the window brought forward (UTF-8).
const QByteArray showRequest = QByteArrayLiteral("show\n");
const QByteArray shownAnswer = QByteArrayLiteral("shown ");

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &name) : path_(lockPath(name)), doorPath_(doorPath(name))
{
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0); // only a dead owner makes the lock stale
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::tryLock() { return lock_->isLocked() || lock_->tryLock(0); }
bool SingleInstanceLock::isLocked() const { return lock_->isLocked(); }
QString SingleInstanceLock::path() const { return path_; }

bool SingleInstanceLock::answerShowRequests(std::function<QString()> show)
{
    if (!lock_->isLocked())
        return false;
    // Holding the lock, this process owns the door: one left by a crashed
    // copy goes first.
    QLocalServer::removeServer(doorPath_);
    door_ = std::make_unique<QLocalServer>();
    door_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!door_->listen(doorPath_)) {
        door_.reset();
        return false;
    }
    QLocalServer *server = door_.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, show = std::move(show)] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, show] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == showRequest) {
                    QString title = show();
                    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
                    socket->write(shownAnswer + title.toUtf8() + '\n');
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool SingleInstanceLock::askOwnerToShow(const QString &name, int timeoutMs, QString *shown)
{
    QLocalSocket socket;
    socket.connectToServer(doorPath(name));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
        answer += socket.readAll();
    }
    if (!answer.startsWith(shownAnswer))
        return false;
    if (shown)
        *shown = QString::fromUtf8(answer.mid(shownAnswer.size()).chopped(1));
    return true;
}

} // namespace ruvo
