#include "data/singleinstance.h"

#include <QDir>
#include <QLockFile>

namespace ruvo {

SingleInstanceLock::SingleInstanceLock(const QString &name)
    : path_(QDir::temp().filePath(name + QStringLiteral(".lock")))
{
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0); // only a dead owner makes the lock stale
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::tryLock() { return lock_->isLocked() || lock_->tryLock(0); }
bool SingleInstanceLock::isLocked() const { return lock_->isLocked(); }
QString SingleInstanceLock::path() const { return path_; }

} // namespace ruvo
