#pragma once
#include "data/status.h"

#include <QString>

#include <atomic>
#include <thread>

// A TCP relay between the program and the private database that can cut a
// connection at the moment a transaction is committed: the way a network
// path fails under a write whose outcome then nobody knows. It runs on a
// thread of its own, because the program's thread waits inside the client
// library while its statement is on the way.
//
// Every connection made through it (and every one made again after a cut)
// is relayed unchanged until cut() arms it; the next "COMMIT" sent by the
// client then ends that connection, and relaying goes on for new ones.
class CutProxy {
public:
    enum class Cut {
        BeforeCommit, // the commit never reaches the server: nothing is written
        AfterCommit,  // the server commits, its answer never reaches the client
    };

    // Relays to the server at host:port; listens on a free port of 127.0.0.1.
    CutProxy(const QString &host, int port);
    ~CutProxy();
    CutProxy(const CutProxy &) = delete;
    CutProxy &operator=(const CutProxy &) = delete;

    int port() const { return port_; }
    // Opens the program's connection `connection` (the program's own
    // options and session) to `database` of the private server through the relay.
    ruvo::Status connectProgram(const QString &connection, const QString &database) const;
    void cut(Cut how) { armed_ = int(how) + 1; }
    // How many connections were cut so far.
    int cuts() const { return cuts_; }

private:
    void run();

    int listener_ = -1;
    int port_ = 0;
    int upstreamPort_ = 0;
    QString upstreamHost_;
    std::atomic<int> armed_{0};
    std::atomic<int> cuts_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
