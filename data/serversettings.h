#pragma once
#include "data/status.h"

#include <QString>

namespace ruvo {

// The six values of the first row of table `server` in server.mdb, the
// settings file that lies beside each program. All text, taken as stored.
struct TServerSettings {
    QString databasename;
    QString username;
    QString password;
    QString Host_IP;
    QString serverport;
    QString ARSIVYOLU;
};

// appDir + "/server.mdb". appDir is the executable's folder
// (QCoreApplication::applicationDirPath()), never the current folder.
QString serverMdbPath(const QString &appDir);

// Reads the first row of table `server` of server.mdb in appDir. Table and
// column names match without regard to case. Each failure (file missing or
// unreadable, not a database, no table `server`, a missing column, an empty
// table) comes back with a Turkish message naming the cause.
Result<TServerSettings> ReadServerSettings(const QString &appDir);
Result<TServerSettings> ReadServerSettingsFile(const QString &path);

// serverport as a TCP port: decimal digits only (blanks around them are
// allowed), 1..65535. The message names the bad text.
Result<int> serverPort(const TServerSettings &settings);

// Writes a settings file (table `server`, one row) readable and writable by
// the owner only, since it holds the database password.
Status writeServerMdb(const QString &path, const TServerSettings &settings);

} // namespace ruvo
