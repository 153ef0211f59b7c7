// Seeded random sequences of user actions on two copies of a screen that
// share one database (the second copy is "the other user"), checked after
// every step against a small model of what the database should hold:
//  - a stored row changes only through a save or delete the user confirmed,
//    to exactly what the screen showed, under the key the screen showed;
//  - a row another user changed since it came onto the screen is written
//    over or deleted only after the clash question;
//  - typed text disappears only where a question was asked or it was stored;
//  - a "Vazgeç" ends the command: nothing is asked or written after it;
//  - a status note tells what the database shows;
//  - a keystroke reaches only the box with the cursor, on the row shown
//    (the address book: its boxes, grid cells and search boxes).
// A failing run prints its seed and its actions; RUVO_RANDOM_SEED runs given
// seeds, RUVO_RANDOM_REDUCE=1 also shortens a failing action list, and
// RUVO_RANDOM_STRICT=1 looks for the faults that runs pass over for now too.
#include "cases/firmaf.h"
#include "registers/senet/gorevtanimi.h"
#include "registers/senet/senetlistesi.h"
#include "support/adresrun.h"
#include "support/cardrun.h"
#include "support/listrun.h"
#include "support/testdb.h"

#include <QtTest>
#include <memory>

using namespace ruvo;
using namespace RandomRun;

namespace {

const char *const kDatabase = "t_randomactions";

CardKind caseCard()
{
    CardKind k;
    k.table = "muvekkil";
    k.keyColumn = "BURONO";
    k.columns = {"MAHKEME", "KONUSU", "ESASNO"};
    k.choice = "DOSYA";
    k.keys = {"2025-1", "2025-2", "2025-3", "2025-4"};
    k.noun = "dosya";
    k.rows = {"2025-1=DAVA|ASLİYE|ALACAK|1", "2025-2=İCRA|İCRA 3|TAKİP|"};
    k.make = [](const Context &c) -> CardBase * { return new Tfirmaf(c); };
    return k;
}

CardKind noteCard()
{
    CardKind k;
    k.table = "senettakip";
    k.keyColumn = "KODU";
    k.columns = {"TESLIMEDEN", "SENEDINALACAKLISI", "SENEDINTURU"};
    k.keys = {"1", "2", "3", "4"};
    k.noun = "senet";
    k.rows = {"1=AYŞE|ALİ|BONO", "2=VELİ|CAN|"};
    k.make = [](const Context &c) -> CardBase * { return new Tgorevtanimi(c); };
    return k;
}

ListingKind noteListing()
{
    ListingKind k;
    k.table = "senettakip";
    k.keyColumn = "KODU";
    k.columns = {"TESLIMEDEN", "SENEDINALACAKLISI", "SENEDINTURU"};
    k.searchBoxes = {"Edit1", "Edit4"};
    k.rows = {"1=AYŞE|ALİ|BONO", "2=VELİ|CAN|ÇEK", "3=ŞULE|ALİ|", "4=CAN|ŞULE|BONO"};
    k.make = [](const Context &c) -> ListScreen * { return new Tsenetlistesi(c); };
    return k;
}

} // namespace

class TestRandomActions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cards_data();
    void cards();
    void listing_data();
    void listing();
    void addressBook_data();
    void addressBook();

private:
    using Runner = std::function<QString(QList<Action> &, QRandomGenerator *, int)>;
    // Runs a seed (or the fixed action list `script`); a failure prints the
    // seed, the actions and what each step did.
    void runSeeded(const Runner &run, const QString &screen, quint32 seed, int steps, const QString &script);

    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folderA, folderB;
};

void TestRandomActions::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create(kDatabase, "TEST");
    QVERIFY(db.isOpen());
    QVERIFY(TestDb::exec(db, "insert into dosyaturu (TURU) values ('DAVA'), ('İCRA')"));
    for (const char *name : {"A", "B"}) {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(db, QString::fromLatin1(name));
        QVERIFY2(c.open(), qPrintable(c.lastError().text()));
    }
    folderA = std::make_unique<ProgramFolder>(kDatabase, "A");
    folderB = std::make_unique<ProgramFolder>(kDatabase, "B");
}

void TestRandomActions::cards_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("script");   // a fixed action list instead of a seed
    // 5, 6 and 9 found faults once (a click on Sil after "Vazgeç", a
    // delete asked about a card without a number): kept as fixed cases.
    const QList<quint32> fixed{1, 2, 3, 5, 6, 9};
    for (const char *card : {"firmaf", "senet"}) {
        for (quint32 seed : fixed)
            QTest::addRow("%s seed %u", card, seed) << QString::fromLatin1(card) << seed << 200 << QString();
        for (quint32 seed : RandomRun::freshSeeds(2))
            QTest::addRow("%s fresh seed %u", card, seed) << QString::fromLatin1(card) << seed << 200 << QString();
    }
}

void TestRandomActions::cards()
{
    QFETCH(QString, card);
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QFETCH(QString, script);
    if (!db.isOpen())
        QSKIP("no private database");
    ProgramFolder *folders[2] = {folderA.get(), folderB.get()};
    CardRun run(card == "firmaf" ? caseCard() : noteCard(), folders);
    runSeeded([&run](QList<Action> &actions, QRandomGenerator *random, int steps) {
        return run.run(actions, random, steps);
    }, card, seed, steps, script);
}

void TestRandomActions::listing_data()
{
    QTest::addColumn<QString>("listing");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("script");
    const QList<quint32> fixed{1, 2, 3};
    for (quint32 seed : fixed)
        QTest::addRow("senetlistesi seed %u", seed) << QString("senetlistesi") << seed << 120 << QString();
    for (quint32 seed : RandomRun::freshSeeds(2))
        QTest::addRow("senetlistesi fresh seed %u", seed) << QString("senetlistesi") << seed << 120 << QString();
}

void TestRandomActions::listing()
{
    QFETCH(QString, listing);
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QFETCH(QString, script);
    if (!db.isOpen())
        QSKIP("no private database");
    ProgramFolder *folders[2] = {folderA.get(), folderB.get()};
    ListRun run(noteListing(), folders);
    runSeeded([&run](QList<Action> &actions, QRandomGenerator *random, int steps) {
        return run.run(actions, random, steps);
    }, listing, seed, steps, script);
}

void TestRandomActions::addressBook_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("script");
    // 16: a letter typed right after a click on the current row searched
    // the grid to another contact.
    const QList<quint32> fixed{1, 2, 3, 16};
    for (quint32 seed : fixed)
        QTest::addRow("adresdefteri seed %u", seed) << seed << 150 << QString();
    for (quint32 seed : RandomRun::freshSeeds(2))
        QTest::addRow("adresdefteri fresh seed %u", seed) << seed << 150 << QString();
}

void TestRandomActions::addressBook()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QFETCH(QString, script);
    if (!db.isOpen())
        QSKIP("no private database");
    ProgramFolder *folders[2] = {folderA.get(), folderB.get()};
    AdresRun run(folders);
    runSeeded([&run](QList<Action> &actions, QRandomGenerator *random, int steps) {
        return run.run(actions, random, steps);
    }, QStringLiteral("adresdefteri"), seed, steps, script);
}

void TestRandomActions::runSeeded(const Runner &run, const QString &screen, quint32 seed, int steps,
                                  const QString &script)
{
    QList<Action> actions = RandomRun::parse(script);
    QRandomGenerator random(seed);
    const QString fault = run(actions, script.isEmpty() ? &random : nullptr, steps);
    if (fault.isEmpty())
        return;
    QString report = script.isEmpty() ? QStringLiteral("%1 seed %2").arg(screen).arg(seed) : screen;
    report += QStringLiteral(" failed after %1 actions:\n%2\nActions:\n%3")
                  .arg(actions.size())
                  .arg(fault, RandomRun::toString(actions));
    if (qEnvironmentVariableIntValue("RUVO_RANDOM_REDUCE")) {
        // Drops one action after another while the run still fails.
        QList<Action> shortest = actions;
        for (int i = int(shortest.size()) - 1; i >= 0; --i) {
            QList<Action> tried = shortest;
            tried.removeAt(i);
            if (!run(tried, nullptr, 0).isEmpty()) {
                shortest = tried;
                i = std::min(i, int(shortest.size()));
            }
        }
        QList<Action> replay = shortest;
        const QString again = run(replay, nullptr, 0);
        report += QStringLiteral("\nShortened:\n%1\n%2").arg(RandomRun::toString(replay).replace('\n', "; "), again);
    }
    QFAIL(qPrintable(report));
}

QTEST_MAIN(TestRandomActions)
#include "tst_randomactions.moc"

