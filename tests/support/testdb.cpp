#include "testdb.h"

#include <QProcess>
#include <QSqlError>

namespace TestDb {

bool available() { return !qEnvironmentVariableIsEmpty("RUVO_TEST_PORT"); }
QString host() { return qEnvironmentVariable("RUVO_TEST_HOST", "127.0.0.1"); }
int port() { return qEnvironmentVariableIntValue("RUVO_TEST_PORT"); }
QString user() { return qEnvironmentVariable("RUVO_TEST_USER", "ruvotest"); }
QString password() { return qEnvironmentVariable("RUVO_TEST_PASSWORD", "ruvotest"); }

static QString client(const QString &database, const QString &inputFile, const QString &sql)
{
    QProcess p;
    QStringList args{"--no-defaults", "-h", host(), "-P", QString::number(port()), "-u", user(),
                     "-p" + password(), "--default-character-set=utf8mb4"};
    if (!database.isEmpty())
        args << database;
    if (!sql.isEmpty())
        args << "-e" << sql;
    if (!inputFile.isEmpty())
        p.setStandardInputFile(inputFile);
    p.start("mariadb", args);
    if (!p.waitForFinished(120000))
        return "mariadb client did not finish";
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError()) + " (exit " + QString::number(p.exitCode()) + ")";
    return QString();
}

QString runFile(const QString &name, const QString &relativePath)
{
    return client(name, QStringLiteral(RUVO_SOURCE_DIR) + "/" + relativePath, QString());
}

QSqlDatabase create(const QString &name, const QString &connection, const QStringList &extraFiles)
{
    QString err = client(QString(), QString(),
                         QString("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET utf8mb4 "
                                 "COLLATE utf8mb4_turkish_ci;").arg(name));
    if (err.isEmpty())
        err = runFile(name, "db/schema.sql");
    if (err.isEmpty())
        err = runFile(name, "db/upgrade.sql");
    for (const QString &f : extraFiles)
        if (err.isEmpty())
            err = runFile(name, f);
    if (!err.isEmpty()) {
        QTest::qFail(qPrintable("creating test database failed: " + err), __FILE__, __LINE__);
        return QSqlDatabase();
    }
    if (QSqlDatabase::contains(connection)) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", connection);
    db.setHostName(host());
    db.setPort(port());
    db.setUserName(user());
    db.setPassword(password());
    db.setDatabaseName(name);
    if (!db.open())
        QTest::qFail(qPrintable("opening test database failed: " + db.lastError().text()), __FILE__, __LINE__);
    return db;
}

bool exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        QTest::qFail(qPrintable(sql + ": " + q.lastError().text()), __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool insert(const QSqlDatabase &db, const QString &table, const QVariantMap &values)
{
    QStringList params;
    for (const QString &k : values.keys())
        params << ':' + k;
    QSqlQuery q(db);
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(table, values.keys().join(','), params.join(','));
    bool ok = q.prepare(sql);
    for (auto it = values.cbegin(); ok && it != values.cend(); ++it)
        q.bindValue(':' + it.key(), it.value());
    if (ok)
        ok = q.exec();
    if (!ok)
        QTest::qFail(qPrintable(sql + ": " + q.lastError().text()), __FILE__, __LINE__);
    return ok;
}

} // namespace TestDb
