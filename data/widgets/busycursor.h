#pragma once
#include <functional>

namespace ruvo {

// The busy cursor over every window of the program for the life of the
// object (a wait on the user-interface thread: building a print preview).
// Scopes may nest; release() ends one early.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
    void release();

private:
    bool on_ = true;
};

// Runs `work` on a thread of its own under the busy cursor while this
// thread goes on painting the windows and answering the program's own
// events (timers, a second start); the user's keys and clicks wait until
// it has finished. For a wait of about a second (a password check) that
// would otherwise freeze the window.
void waitBusy(const std::function<void()> &work);

} // namespace ruvo
