#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace ruvo {

// A lock that says "this program runs in this user's session". Held until
// the object dies; a lock left behind by a crashed process is taken over.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString &name);
    ~SingleInstanceLock();
    // False when another live process holds the lock.
    bool tryLock();
    bool isLocked() const;
    QString path() const;

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
};

} // namespace ruvo
