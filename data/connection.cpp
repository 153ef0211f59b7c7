#include "data/connection.h"

#include "data/changelog.h"
#include "data/dberror.h"
#include "data/serversetup.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <mysql.h>

namespace ruvo {

namespace {

Timeouts &timeouts()
{
    static Timeouts t;
    return t;
}

// The client library makes the connection again by itself, with the same
// settings, when a statement finds it gone before the statement was sent
// (the server was restarted, a cluster node stopped): the user's next
// action goes on. A statement whose connection drops while it runs is not
// sent again; the caller learns so from its failure (see dberror.h).
QString connectOptions()
{
    const Timeouts &t = timeouts();
    return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%3;"
                          "MYSQL_OPT_RECONNECT=1;CLIENT_INTERACTIVE;CLIENT_ODBC")
        .arg(t.connect)
        .arg(t.read)
        .arg(t.write);
}

// What every session of the program sets: a row lock is waited for less
// long than an answer, so that a locked row is reported as such rather
// than as a server that does not answer.
QByteArray sessionOptions()
{
    return QByteArrayLiteral("set session innodb_lock_wait_timeout=") + QByteArray::number(timeouts().lockWait);
}

// Sets the session options now and has the client library set them again
// on every connection it makes by itself.
Status applySessionOptions(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(sessionOptions())))
        return dbFailure(q);
    const QVariant handle = db.driver()->handle();
    // Qt names the handle's type after the client library's struct.
    if (handle.isValid()
        && (qstrcmp(handle.typeName(), "MYSQL*") == 0 || qstrcmp(handle.typeName(), "st_mysql*") == 0)) {
        if (MYSQL *mysql = *static_cast<MYSQL *const *>(handle.constData()))
            mysql_options(mysql, MYSQL_INIT_COMMAND, sessionOptions().constData());
    }
    return Status();
}

} // namespace

Timeouts connectionTimeouts() { return timeouts(); }

void setConnectionTimeouts(const Timeouts &t) { timeouts() = t; }

QSqlDatabase createConnection(const QString &name)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    // An open connection keeps the settings it was opened with: its copies
    // (a card's own connection) are made from them.
    if (db.isOpen())
        return db;
    db.setPort(3306);
    db.setConnectOptions(connectOptions());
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
    db.setConnectOptions(connectOptions());
    if (!db.open()) {
        const Status failed = dbFailure(db);
        return Status::failure(QStringLiteral("Veritabanına bağlanılamadı (%1:%2, veritabanı \"%3\", kullanıcı \"%4\"):\n%5")
                                   .arg(settings.Host_IP, QString::number(port.value()), settings.databasename,
                                        settings.username, failed.message()),
                               failed.fault(), failed.detail());
    }
    // A server set up the wrong way fails here, with what to fix, rather
    // than in some screen later on.
    if (Status session = applySessionOptions(db); !session) {
        db.close();
        return session;
    }
    if (Status setup = CheckServerSetup(db); !setup) {
        db.close();
        return setup;
    }
    return Status();
}

Status OpenConnectionLike(const QSqlDatabase &db, const QString &name)
{
    QSqlDatabase copy = QSqlDatabase::cloneDatabase(db, name);
    if (!copy.open())
        return dbFailure(copy);
    return applySessionOptions(copy);
}

Status ConnectFromSettingsFile(QSqlDatabase &db, const QString &appDir)
{
    const Result<TServerSettings> settings = ReadServerSettings(appDir);
    if (!settings)
        return settings.status();
    return ConnectDatabase(db, settings.value());
}

bool waitedOutReadTimeout(qint64 elapsedMs)
{
    // The client library gives up within a few milliseconds of the time-out.
    return elapsedMs >= qint64(timeouts().read) * 1000 - 200;
}

namespace {

QString newConnectionName(const QSqlDatabase &db, const char *role)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1.%2.%3").arg(db.connectionName(), QLatin1String(role)).arg(++counter);
}

} // namespace

OwnConnection::OwnConnection(const QSqlDatabase &source, const char *role)
    : source_(source), name_(newConnectionName(source, role))
{
}

OwnConnection::~OwnConnection() { close(); }

Status OwnConnection::open()
{
    // Its changes are recorded in the history under the source's writer,
    // as they are now (a new login changes it).
    changelog::setWriter(name_, changelog::writer(source_.connectionName()));
    if (QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen())
        return {};
    close();
    return OpenConnectionLike(source_, name_);
}

QSqlDatabase OwnConnection::db() const { return QSqlDatabase::database(name_, false); }

void OwnConnection::close()
{
    changelog::setWriter(name_, changelog::Writer());
    if (!QSqlDatabase::contains(name_))
        return;
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

} // namespace ruvo
