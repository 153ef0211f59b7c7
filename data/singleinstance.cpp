#include "data/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace ruvo {

// The user's runtime folder ($XDG_RUNTIME_DIR, private to the user's
// session): users of one machine, each in a session of their own (several
// browser sessions among them), each run one copy, and no user can hold
// another's lock.
static QString lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

SingleInstanceLock::SingleInstanceLock(const QString &name)
    : path_(QDir(lockFolder()).filePath(name + QStringLiteral(".lock")))
{
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0); // only a dead owner makes the lock stale
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::tryLock() { return lock_->isLocked() || lock_->tryLock(0); }
bool SingleInstanceLock::isLocked() const { return lock_->isLocked(); }
QString SingleInstanceLock::path() const { return path_; }

} // namespace ruvo
