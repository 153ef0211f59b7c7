#pragma once
#include "data/serversettings.h"
#include "data/status.h"

#include <QSqlDatabase>

namespace ruvo {

// How long the program waits for the database server, in seconds. A server
// that stops answering holds the screen at most this long; the statement
// then fails with a message and the program stays usable.
struct Timeouts {
    int connect = 10;  // making a connection (also when it is made again)
    int read = 15;     // waiting for the answer to a statement
    int write = 15;    // sending a statement
    int lockWait = 10; // a row locked by another user (below `read`, so that it is reported as such)
};

// The time-outs for connections opened from now on.
Timeouts connectionTimeouts();
void setConnectionTimeouts(const Timeouts &timeouts);

// Creates the program's one MySQL connection with its fixed parameters
// (port 3306 until settings are applied, the time-outs above, made again
// by itself when found gone, interactive and ODBC client flags, no
// compression). Not yet open.
QSqlDatabase createConnection(const QString &name);

// Applies the settings and opens: close, database name, user name, password,
// host, port (whole number from serverport), open, the session options
// (kept when the connection is made again), then CheckServerSetup.
// A failure before the first step leaves the connection as it was; a later
// one leaves it closed.
Status ConnectDatabase(QSqlDatabase &db, const TServerSettings &settings);

// Opens `name`, a new connection with the settings of the open connection
// `db` (server, database, user, connect options) and the program's session
// options, for the thread that calls it: a list reads its rows on one
// while the screen goes on. The caller closes and removes it.
Status OpenConnectionLike(const QSqlDatabase &db, const QString &name);

// A connection of the calling thread made like `source` (OpenConnectionLike)
// on first use, and again after it was closed; closed and removed with the
// object, which is destroyed in the thread that used it. `role` names it
// among the program's connections. Its changes are recorded in the history
// under the writer of `source` (changelog::setWriter).
class OwnConnection {
public:
    OwnConnection(const QSqlDatabase &source, const char *role);
    ~OwnConnection();
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    // The open connection, or why it could not be made.
    Status open();
    QSqlDatabase db() const;
    void close();

private:
    QSqlDatabase source_;
    QString name_;
};

// Whether a statement that failed after `elapsedMs` waited the whole read
// time-out for its answer: the server is there but does not answer. (A
// connection found gone, the server restarted, fails at once; the client
// library tells the two apart by nothing else.) Sending such a statement
// again would only add the connect time-out before the user is told.
bool waitedOutReadTimeout(qint64 elapsedMs);

// ReadServerSettings(appDir) followed by ConnectDatabase.
Status ConnectFromSettingsFile(QSqlDatabase &db, const QString &appDir);

} // namespace ruvo
