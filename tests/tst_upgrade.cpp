// An office database made by an earlier release and brought up to date by
// db/upgrade.sql must have exactly the structure of a new one made from
// db/schema.sql: the same tables, columns, indexes, routines and events.
// The earlier releases' schema files are kept under tests/schemas/.
#include "testdb.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

class tst_Upgrade : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void upgradedEqualsNew_data();
    void upgradedEqualsNew();

private:
    // One line per fact of database `name`'s structure, sorted.
    QStringList structure(const QString &name);
    QStringList expected_;
};

static QStringList lines(const QSqlDatabase &db, const QString &sql, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(name);
    if (!q.exec()) {
        QTest::qFail(qPrintable(sql + ": " + q.lastError().text()), __FILE__, __LINE__);
        return {};
    }
    QStringList out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

QStringList tst_Upgrade::structure(const QString &name)
{
    const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("upgrade"));
    QStringList facts;
    const auto add = [&](const QString &kind, const QString &sql) {
        for (const QString &l : lines(db, sql, name))
            facts << kind + QLatin1Char('|') + l;
    };
    add("table", "SELECT LOWER(TABLE_NAME), ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                 "WHERE TABLE_SCHEMA = ?");
    add("column", "SELECT LOWER(TABLE_NAME), ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, "
                  "COLUMN_DEFAULT, COLLATION_NAME, EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ?");
    add("index", "SELECT LOWER(TABLE_NAME), INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME, SUB_PART "
                 "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ?");
    add("routine", "SELECT ROUTINE_NAME, ROUTINE_TYPE, ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                   "WHERE ROUTINE_SCHEMA = ?");
    add("trigger", "SELECT TRIGGER_NAME, EVENT_MANIPULATION, LOWER(EVENT_OBJECT_TABLE), ACTION_TIMING, "
                   "ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = ?");
    add("event", "SELECT EVENT_NAME, EVENT_DEFINITION, INTERVAL_VALUE, INTERVAL_FIELD, STATUS "
                 "FROM information_schema.EVENTS WHERE EVENT_SCHEMA = ?");
    facts.sort();
    return facts;
}

void tst_Upgrade::initTestCase()
{
    REQUIRE_TESTDB();
    // Made the way a new office is: schema.sql, then upgrade.sql.
    TestDb::create(QStringLiteral("t_upgrade_new"), QStringLiteral("upgrade"));
    expected_ = structure(QStringLiteral("t_upgrade_new"));
    QVERIFY(expected_.size() > 100);
}

void tst_Upgrade::upgradedEqualsNew_data()
{
    QTest::addColumn<QString>("schema");
    const QDir dir(QStringLiteral(RUVO_SOURCE_DIR "/tests/schemas"));
    const QStringList files = dir.entryList({QStringLiteral("schema-*.sql")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << QStringLiteral("tests/schemas/") + f;
}

void tst_Upgrade::upgradedEqualsNew()
{
    QFETCH(QString, schema);
    const QString name = QStringLiteral("t_upgrade_old");
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("upgrade")));
    QVERIFY_SQL(q, exec("DROP DATABASE IF EXISTS " + name));
    QVERIFY_SQL(q, exec("CREATE DATABASE " + name + " CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci"));
    QCOMPARE(TestDb::runFile(name, schema), QString());
    // Twice: an office loads it after every update of the programs.
    QCOMPARE(TestDb::runFile(name, QStringLiteral("db/upgrade.sql")), QString());
    QCOMPARE(TestDb::runFile(name, QStringLiteral("db/upgrade.sql")), QString());

    const QStringList got = structure(name);
    QStringList missing, extra;
    for (const QString &l : expected_)
        if (!got.contains(l))
            missing << l;
    for (const QString &l : got)
        if (!expected_.contains(l))
            extra << l;
    QVERIFY2(missing.isEmpty() && extra.isEmpty(),
             qPrintable("\nonly in a new database:\n  " + missing.join("\n  ") + "\nonly in the upgraded one:\n  "
                        + extra.join("\n  ")));
}

QTEST_GUILESS_MAIN(tst_Upgrade)
#include "tst_upgrade.moc"
