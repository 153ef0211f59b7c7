#pragma once
#include "data/serversettings.h"
#include "data/status.h"

#include <QSqlDatabase>

namespace ruvo {

// Creates the program's one MySQL connection with its fixed parameters
// (port 3306 until settings are applied, 30-second connect time-out,
// interactive and ODBC client flags, no compression). Not yet open.
QSqlDatabase createConnection(const QString &name);

// Applies the settings and opens: close, database name, user name, password,
// host, port (whole number from serverport), open, then CheckServerSetup.
// A failure before the first step leaves the connection as it was; a later
// one leaves it closed.
Status ConnectDatabase(QSqlDatabase &db, const TServerSettings &settings);

// ReadServerSettings(appDir) followed by ConnectDatabase.
Status ConnectFromSettingsFile(QSqlDatabase &db, const QString &appDir);

} // namespace ruvo
