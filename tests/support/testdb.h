#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QVariantMap>

// Fails the test with the server's text when a statement fails.
#define QVERIFY_SQL(q, stmt) QVERIFY2((q).stmt, qPrintable((q).lastError().text()))

// The private MariaDB that scripts/test.sh starts. Each test program works
// in databases of its own, created fresh from db/schema.sql and
// db/upgrade.sql.
namespace TestDb {

// True when the test script's RUVO_TEST_* variables are set.
bool available();
QString host();
int port();
QString user();
QString password();

// Drops and creates database `name` (schema loaded, plus the extra SQL
// files given, paths relative to the source tree) and opens connection
// `connection` to it. Fails the running test on error.
QSqlDatabase create(const QString &name, const QString &connection = QStringLiteral("KORVEL"),
                    const QStringList &extraFiles = {});

// Runs an SQL file (path relative to the source tree) into database `name`
// with the mariadb client; returns its error output, empty on success.
QString runFile(const QString &name, const QString &relativePath);

// Runs one statement; fails the running test with the server's text.
bool exec(const QSqlDatabase &db, const QString &sql);

// Inserts one row of the given column values (bound); fails the running
// test with the server's text.
bool insert(const QSqlDatabase &db, const QString &table, const QVariantMap &values);

} // namespace TestDb

// Skips a database test when no private database runs.
#define REQUIRE_TESTDB() \
    do { if (!TestDb::available()) QSKIP("no private database (run scripts/test.sh)"); } while (0)
