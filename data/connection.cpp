#include "data/connection.h"

#include "data/dberror.h"
#include "data/serversetup.h"

#include <QSqlError>

namespace ruvo {

static const char kConnectOptions[] = "MYSQL_OPT_CONNECT_TIMEOUT=30;CLIENT_INTERACTIVE;CLIENT_ODBC";

namespace {
Timeouts &timeouts()
{
    static Timeouts t;
    return t;
}
} // namespace

Timeouts connectionTimeouts() { return timeouts(); }

void setConnectionTimeouts(const Timeouts &t) { timeouts() = t; }

QSqlDatabase createConnection(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setPort(3306);
    db.setConnectOptions(QString::fromLatin1(kConnectOptions));
    return db;
}

Status ConnectDatabase(QSqlDatabase &db, const TServerSettings &settings)
{
    if (!db.isValid())
        return Status::failure(QStringLiteral("MySQL sürücüsü (QMYSQL) yüklenemedi."));
    db.close();
    db.setDatabaseName(settings.databasename);
    db.setUserName(settings.username);
    db.setPassword(settings.password);
    db.setHostName(settings.Host_IP);
    const Result<int> port = serverPort(settings);
    if (!port)
        return port.status();
    db.setPort(port.value());
    if (!db.open()) {
        const Status failed = dbFailure(db);
        return Status::failure(QStringLiteral("Veritabanına bağlanılamadı (%1:%2, veritabanı \"%3\", kullanıcı \"%4\"):\n%5")
                                   .arg(settings.Host_IP, QString::number(port.value()), settings.databasename,
                                        settings.username, failed.message()),
                               failed.fault(), failed.detail());
    }
    // A server set up the wrong way fails here, with what to fix, rather
    // than in some screen later on.
    if (Status setup = CheckServerSetup(db); !setup) {
        db.close();
        return setup;
    }
    return Status();
}

Status ConnectFromSettingsFile(QSqlDatabase &db, const QString &appDir)
{
    const Result<TServerSettings> settings = ReadServerSettings(appDir);
    if (!settings)
        return settings.status();
    return ConnectDatabase(db, settings.value());
}

} // namespace ruvo
