#pragma once
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace ruvo {

// A lock that says "this program runs in this user's session". Held until
// the object dies; a lock left behind by a crashed process is taken over.
//
// The holder may also open a door beside the lock through which a second
// start of the program asks it to show itself (askOwnerToShow).
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString &name);
    ~SingleInstanceLock();
    // False when another live process holds the lock.
    bool tryLock();
    bool isLocked() const;
    QString path() const;

    // Only while the lock is held: from now on a second start's request
    // runs `show` (on this thread), which brings a window forward and gives
    // its title; the answer names that window. `show` must not wait for the
    // user: the second start waits for the answer. False when the door
    // could not be opened; the lock holds all the same.
    bool answerShowRequests(std::function<QString()> show);

    // A second start: asks the process that holds lock `name` to show its
    // window. True once it answered that it did, with the title of the
    // window it brought forward in `shown` (when given); false when nobody
    // holds the door open or no answer came within `timeoutMs`.
    static bool askOwnerToShow(const QString &name, int timeoutMs = 5000, QString *shown = nullptr);

private:
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> door_;
    QString path_;
    QString doorPath_;
};

} // namespace ruvo
