// The permission lists without their window: the menu and its template, a
// user's list created on first use, the tree's propagation rules and the
// save, against the private database.
#include "admin/mm2.h"
#include "admin/permissions.h"
#include "testdb.h"

#include <QSet>
#include <QSqlError>
#include <thread>
#include <QtTest>

using namespace ruvo;

namespace {

// Counts items at every depth: each level's own size plus the counts of all their sub-items, so a
// top-level entry with three sub-items, one of which has two, adds 1 + 3 + 2.
int countItems(const QVector<MenuItem> &items)
{
    int n = int(items.size());
    for (const MenuItem &item : items)
        n += countItems(item.items);
    return n;
}

// Appends the names in pre-order, each item before its sub-items, so the list can be checked for
// names that differ only in case.
void collectNames(const QVector<MenuItem> &items, QStringList &names)
{
    for (const MenuItem &item : items) {
        names << item.name;
        collectNames(item.items, names);
    }
}

// A list row of the small fixture tree below.
ListRow row(const QString &name, int sayisi, int vis = 1, int durum = Checked, const QString &rights = QString())
{
    // The name is passed twice, filling both the first and the fifth field, and the rights start
    // empty.
    ListRow r{name, durum, sayisi, vis, name, {}};
    // Each of the first four characters of `rights` becomes one right; a shorter string leaves the
    // remaining rights empty, and the default empty string leaves all four empty.
    for (int i = 0; i < 4 && i < rights.size(); ++i)
        r.rights[i] = rights.mid(i, 1);
    return r;
}

// ANS
//   A        (a hidden item and a separator among its sub-items)
//     A1
//     A2
//       A21
//       A22
//     A3
//   B
//     B1
//     B2
//   C
const QVector<ListRow> kFixture{
    row("ANS", 3), row("A", 5), row("A1", 0), row("AX", 0, 0), row("A2", 2), row("A21", 0), row("A22", 0),
    row("N1", 0, 0), row("A3", 0), row("B", 2), row("B1", 0), row("B2", 0), row("C", 0)};
// The 13 rows above minus AX and N1, the two with vis 0, in row order. SAYISI still counts them: A
// has 5 sub-items in rows but only A1, A2 and A3 as nodes.
const QStringList kFixtureNodes{"ANS", "A", "A1", "A2", "A21", "A22", "A3", "B", "B1", "B2", "C"};

// Linear search by exact name that returns the first match, or -1 when no node has that name.
int nodeOf(const PermissionTree &tree, const QString &name)
{
    for (int i = 0; i < tree.size(); ++i)
        if (tree.name(i) == name)
            return i;
    return -1;
}

// The tree's states in one column, one digit per node in node order.
QString states(const PermissionTree &tree, int column = PermissionTree::Check)
{
    // Each state is a single digit. The rows below use 0 for never set, 1 for unchecked, 2 for
    // checked and 3 for partly checked, so "31111112222" reads as root partly, A and all below it
    // unchecked, B's part checked.
    QStringList out;
    for (int i = 0; i < tree.size(); ++i)
        out << QString::number(tree.state(i, column));
    return out.join(QString());
}

// Sets the fixture's check states from a string of digits in node order.
void setStates(PermissionTree &tree, const QString &digits, int column = PermissionTree::Check)
{
    // A string shorter than the tree gives an empty mid() for the nodes past its end; toInt() of
    // that is 0, so those nodes are set to never set.
    for (int i = 0; i < tree.size(); ++i)
        tree.setState(i, column, digits.mid(i, 1).toInt());
}

} // namespace

// QtTest runs each private slot as a test, with initTestCase once before all of them and init
// before each one; a slot's _data twin supplies the rows it is run with.
class TestYetki : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void menuShape();
    void templatePreOrder_data();
    void templatePreOrder();
    void templateStoredAsDemo();
    void templateFailureKeepsOld();

    void firstLoadCreatesList();
    void listsAreKeyedByUserAndCompany();
    void treeOfFreshList();
    void treeRemovesEmptyCaptions();
    void gridCaption_data();
    void gridCaption();

    void propagate_data();
    void propagate();
    void changeCheckCarriesRights();
    void cycleRight_data();
    void cycleRight();

    void saveWritesCodes();
    void saveAddsMissingRowFromTemplate();
    void saveWithoutList();
    void failedSaveKeepsList_data();
    void failedSaveKeepsList();

    void twoAdministratorsCreateOneList();
    void upgradeDropsDuplicateRows();

private:
    // A failed read is only logged; the test then goes on with whatever value() holds and fails at
    // its own comparisons.
    QVector<ListRow> stored(const ListKey &key);
    // Opened once by initTestCase and shared by every test; init resets what the tests change.
    QSqlDatabase db_;
};

void TestYetki::initTestCase()
{
    REQUIRE_TESTDB();
    // t_yetki is the database name; the second connection in twoAdministratorsCreateOneList and
    // the upgrade script in upgradeDropsDuplicateRows reach the same data through it.
    db_ = TestDb::create(QStringLiteral("t_yetki"), QStringLiteral("yetki"), {QStringLiteral("db/demo.sql")});
    QVERIFY(db_.isOpen());
}

void TestYetki::init()
{
    // Triggers made by earlier tests to force failures must not reach later ones.
    QVERIFY(TestDb::exec(db_, "drop trigger if exists yet_fails"));
    QVERIFY(TestDb::exec(db_, "drop trigger if exists yetkalip_fails"));
    // Keeps only the demo's saved list of user 1 in company 001, which
    // listsAreKeyedByUserAndCompany and the tree tests read. Every other list is removed, so each
    // test creates its own.
    QVERIFY(TestDb::exec(db_, "delete from yet where not (KULLANICI = 1 and SIRKOD = '001')"));
    // Tests delete template rows, so the template is rebuilt from the menu before each one.
    QVERIFY(writeTemplate(db_, templateRows(mm2())));
}

QVector<ListRow> TestYetki::stored(const ListKey &key)
{
    const Result<QVector<ListRow>> rows = readList(db_, key);
    if (!rows)
        qWarning() << rows.message();
    return rows.value();
}

void TestYetki::menuShape()
{
    const QVector<MenuItem> &menu = mm2();
    // 16 top-level entries and 221 items at all depths.
    QCOMPARE(menu.size(), 16);
    QCOMPARE(countItems(menu), 221);
    // Rows of a list are found by name, and the server compares names
    // without regard to case.
    QStringList names;
    collectNames(menu, names);
    // If two names differed only in case, folding would merge them and the set would hold fewer
    // than 221.
    QSet<QString> folded;
    for (const QString &n : names)
        folded.insert(n.toLower());
    QCOMPARE(folded.size(), 221);

    const QVector<TemplateRow> rows = templateRows(menu);
    // The template is not one row per menu item: row 0 is a root "ANS", and the sub-items of
    // hidden entries are left out.
    QCOMPARE(rows.size(), 215);
    // 185 visible rows; this is the node count of every fresh tree below.
    QCOMPARE(int(std::count_if(rows.begin(), rows.end(), [](const TemplateRow &r) { return r.VIS == 1; })), 185);
    // SIRA is the row's position, so it runs from 0 to 214 without gaps.
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows[i].SIRA, i);
}

void TestYetki::templatePreOrder_data()
{
    // Each row names a template position and the values expected there.
    QTest::addColumn<int>("sira");
    QTest::addColumn<QString>("menuadi");
    QTest::addColumn<int>("sayisi");
    QTest::addColumn<int>("vis");
    QTest::addColumn<QString>("caption");

    QTest::newRow("root") << 0 << "ANS" << 16 << 1 << "ANS";
    // The first entry has 11 sub-items, none with sub-items of its own, so they fill positions 2
    // to 12 and the second entry follows at 13.
    QTest::newRow("first entry") << 1 << "Geneltanmlar1" << 11 << 1 << "&Tanımlar";
    QTest::newRow("hidden item") << 4 << "GmrkTanm1" << 0 << 0 << "Gümrük Tanımı";
    QTest::newRow("second entry after its sub-items") << 13 << "CariKartlar1" << 5 << 1 << "&Cari  Hesap Modülü";
    QTest::newRow("third level") << 26 << "BorcDekontuListesi1" << 0 << 1 << "Borc Dekontu Listesi";
    QTest::newRow("separator") << 53 << "N9" << 0 << 0 << "-";
    QTest::newRow("hidden separator") << 82 << "N8" << 0 << 0 << "-";
    QTest::newRow("trailing blank kept") << 90 << "Sat2" << 0 << 1 << "Satış irsaliyesi /Alınan Sipariş ";
    // SAYISI still says 1, yet the next entry follows at 107, directly after position 106, because
    // a hidden entry's sub-items get no rows.
    QTest::newRow("hidden entry, sub-items left out") << 106 << "Aktarmlemleri1" << 1 << 0 << "Aktarım &İşlemleri";
    QTest::newRow("entry after the hidden one") << 107 << "FaturaModl1" << 10 << 1 << "&Fatura Modülü";
    // Captions keep their ampersands and leading or trailing blanks as the menu has them.
    QTest::newRow("leading blank kept") << 123 << "GiriFileriListesi1" << 0 << 1 << " Fatura Listesi  / KDV Listesi";
    QTest::newRow("hidden entry with three") << 209 << "retim1" << 3 << 0 << "&Üretim Modülü";
    QTest::newRow("separators only") << 211 << "Pencere1" << 2 << 1 << "&Pencere";
    QTest::newRow("last") << 214 << "Yardm1" << 2 << 0 << "[&Yardım]";
}

void TestYetki::templatePreOrder()
{
    QFETCH(int, sira);
    // Reads the template that init wrote; `sira` is both the position in the result and the stored
    // SIRA.
    const Result<QVector<TemplateRow>> rows = readTemplate(db_);
    QVERIFY2(rows, qPrintable(rows.message()));
    QCOMPARE(rows->size(), 215);
    const TemplateRow &r = rows->at(sira);
    QCOMPARE(r.SIRA, sira);
    QTEST(r.MENUADI, "menuadi");
    QTEST(r.SAYISI, "sayisi");
    QTEST(r.VIS, "vis");
    QTEST(r.CAPTION, "caption");
}

// The demo office's template was typed in by hand from the same menu.
void TestYetki::templateStoredAsDemo()
{
    // A separate database loaded only from the demo script, which init never rewrites, so its
    // template is the one the script holds.
    const QSqlDatabase demo = TestDb::create(QStringLiteral("t_yetki_demo"), QStringLiteral("yetki_demo"),
                                             {QStringLiteral("db/demo.sql")});
    const Result<QVector<TemplateRow>> typed = readTemplate(demo);
    QVERIFY2(typed, qPrintable(typed.message()));
    const QVector<TemplateRow> built = templateRows(mm2());
    QCOMPARE(typed->size(), built.size());
    for (int i = 0; i < built.size(); ++i) {
        const TemplateRow &a = typed->at(i), &b = built[i];
        // All five columns are compared row by row; on a mismatch the message gives the row and
        // both MENUADI values.
        QVERIFY2(a.SIRA == b.SIRA && a.MENUADI == b.MENUADI && a.SAYISI == b.SAYISI && a.VIS == b.VIS
                     && a.CAPTION == b.CAPTION,
                 qPrintable(QString("row %1: %2 / %3").arg(i).arg(a.MENUADI, b.MENUADI)));
    }
}

void TestYetki::templateFailureKeepsOld()
{
    // The trigger makes the insert of one row part-way through the template fail with a server
    // error.
    QVERIFY(TestDb::exec(db_, "create trigger yetkalip_fails before insert on YETKALIP for each row "
                              "if NEW.MENUADI = 'KasaTanm1' then "
                              "signal sqlstate '45000' set message_text = 'disk dolu'; end if"));
    QVector<TemplateRow> rows = templateRows(mm2());
    const Status s = writeTemplate(db_, rows);
    QVERIFY(!s);
    // The server's message text is passed through in the returned status.
    QVERIFY2(s.message().contains("disk dolu"), qPrintable(s.message()));
    const Result<QVector<TemplateRow>> kept = readTemplate(db_);
    // The template still has all 215 rows up to its last one, Yardm1, so the failed write left the
    // earlier template whole rather than a part of it.
    QCOMPARE(kept->size(), 215);
    QCOMPARE(kept->last().MENUADI, QString("Yardm1"));
}

void TestYetki::firstLoadCreatesList()
{
    const ListKey key{2, "001"};
    // init left user 2 without a list.
    QVERIFY(stored(key).isEmpty());
    // The first open creates the list from the template and returns it.
    const Result<QVector<ListRow>> rows = openList(db_, key);
    QVERIFY2(rows, qPrintable(rows.message()));
    QCOMPARE(rows->size(), 215);
    QCOMPARE(rows->first().MENUADI, QString("ANS"));
    for (const ListRow &r : *rows) {
        // A new list checks every visible row and unchecks every hidden one, with no rights set.
        QCOMPARE(r.DURUM, r.VIS == 1 ? Checked : Unchecked);
        for (const QString &right : r.rights)
            QVERIFY(right.isEmpty());
    }
    QSqlQuery q(db_);
    // DURUM is stored as 2 for checked. 185 checked and 30 hidden unchecked rows make up all 215,
    // and SIRA runs from 0 to 214.
    QVERIFY_SQL(q, exec("select count(*), sum(DURUM = 2), sum(VIS = 0 and DURUM = 1), min(SIRA), max(SIRA) "
                        "from yet where KULLANICI = 2 and SIRKOD = '001'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 215);
    QCOMPARE(q.value(1).toInt(), 185);
    QCOMPARE(q.value(2).toInt(), 30);
    QCOMPARE(q.value(3).toInt(), 0);
    QCOMPARE(q.value(4).toInt(), 214);

    // Opened again it is read, not created a second time.
    QCOMPARE(openList(db_, key)->size(), 215);
    // The second open read the rows back instead of inserting them again, so there are still 215,
    // not 430.
    QCOMPARE(stored(key).size(), 215);
}

void TestYetki::listsAreKeyedByUserAndCompany()
{
    // The demo's saved list of user 1 in company 001 withholds the bank module.
    const ListKey saved{1, "001"};
    // A tree can be built straight from the stored rows.
    PermissionTree tree(stored(saved));
    QCOMPARE(tree.state(nodeOf(tree, "BankaModl1")), int(Unchecked));
    // With the bank module unchecked and the rest checked, the root is partly checked.
    QCOMPARE(tree.state(0), int(PartlyChecked));

    // User 1 of company 002, and a company code that is the same number
    // written otherwise, have lists of their own.
    for (const ListKey &other : {ListKey{1, "002"}, ListKey{1, "01"}, ListKey{1, "1"}}) {
        const Result<QVector<ListRow>> rows = openList(db_, other);
        QVERIFY2(rows, qPrintable(rows.message()));
        PermissionTree fresh(rows.value());
        QCOMPARE(fresh.state(nodeOf(fresh, "BankaModl1")), int(Checked));
    }
    // Opening the other lists left the saved one as it was.
    QCOMPARE(stored(saved).size(), 215);
    QCOMPARE(PermissionTree(stored(saved)).state(0), int(PartlyChecked));

    // The user code accepts a leading blank and leading zeros ("007" is 7). It refuses letters, an
    // empty string, a decimal, 40000 and a negative number.
    QVERIFY(listUserCode(" 7").ok());
    QCOMPARE(listUserCode("007").value(), 7);
    for (const char *bad : {"A1", "", "1.5", "40000", "-1"})
        QVERIFY2(!listUserCode(bad).ok(), bad);
}

void TestYetki::treeOfFreshList()
{
    const Result<QVector<ListRow>> rows = openList(db_, {3, "001"});
    PermissionTree tree(rows.value());
    // One node per visible template row.
    QCOMPARE(tree.size(), 185);
    QCOMPARE(tree.text(0), QString("ANS"));
    // The root has 12 children, not 16.
    QCOMPARE(tree.children(0).size(), 12);   // the four hidden entries are not shown
    QStringList shown;
    // The visible template rows in template order; the tree's node order must be exactly this.
    for (const TemplateRow &t : templateRows(mm2()))
        if (t.VIS == 1)
            shown << t.MENUADI;
    QStringList names;
    for (int i = 0; i < tree.size(); ++i) {
        names << tree.name(i);
        QCOMPARE(tree.state(i), int(Checked));
        // A fresh list has every node checked and every right column unchecked.
        for (int c = PermissionTree::Yazdirma; c <= PermissionTree::Iptal; ++c)
            QCOMPARE(tree.state(i, c), int(Unchecked));
    }
    QCOMPARE(names, shown);
    const int pencere = nodeOf(tree, "Pencere1");
    // The tree's text drops the ampersand that the template caption "&Pencere" has.
    QCOMPARE(tree.text(pencere), QString("Pencere"));
    // Pencere1's two sub-items are separators, which are hidden rows, so it has no children.
    QVERIFY(tree.children(pencere).isEmpty());
    QCOMPARE(tree.text(nodeOf(tree, "SatModl1")), QString("Satış Modülü"));
    // Double blanks inside a caption are kept.
    QCOMPARE(tree.text(nodeOf(tree, "VerileneklerinGirii1")), QString("Firma  Çek Çıkış  (Cari Hesaba)"));
}

// An item whose caption is only "&" leaves the tree with its sub-items, and
// names, captions and states of the others stay together.
void TestYetki::treeRemovesEmptyCaptions()
{
    QVector<ListRow> rows = kFixture;
    // Index 4 is A2: rows count AX, so the index differs from the node index.
    rows[4].CAPTION = "&";   // A2 with A21, A22
    // Index 9 is B, after the hidden N1 at 7 and A3 at 8.
    rows[9].DURUM = Unchecked; // B
    PermissionTree tree(rows);
    QStringList names;
    for (int i = 0; i < tree.size(); ++i)
        names << tree.name(i);
    // A2 goes, and A21 and A22 with it, leaving 8 nodes.
    QCOMPARE(names, QStringList({"ANS", "A", "A1", "A3", "B", "B1", "B2", "C"}));
    QCOMPARE(tree.state(nodeOf(tree, "B")), int(Unchecked));
    QCOMPARE(tree.children(nodeOf(tree, "A")).size(), 2);
    // Unchecking A unchecks A1 and A3, and the root turns partly checked ("31111222"). B stays
    // unchecked over its two checked children because only A's ancestors are recomputed.
    tree.changeCheck(nodeOf(tree, "A"), Unchecked);
    QCOMPARE(states(tree), QString("31111222"));
}

void TestYetki::gridCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    // The root has no prefix, and each level below adds " - ": level 3 gives three of them before
    // the caption. The one-character caption at level 2 comes back as it is.
    QTest::newRow("root") << "ANS" << "ANS" << "ANS";
    QTest::newRow("level 1") << "A" << "&Tanımlar" << " - &Tanımlar";
    QTest::newRow("level 3") << "A21" << "Rapor" << " -  -  - Rapor";
    QTest::newRow("one character") << "B1" << "X" << "X";
}

void TestYetki::gridCaption()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QVector<ListRow> rows = kFixture;
    // Only the named row's caption changes before the tree is built.
    for (ListRow &r : rows)
        if (r.MENUADI == name)
            r.CAPTION = caption;
    PermissionTree tree(rows);
    QTEST(tree.gridCaption(nodeOf(tree, name)), "expected");
}

// States are given in node order: ANS A A1 A2 A21 A22 A3 B B1 B2 C.
void TestYetki::propagate_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("after");

    // A node's new state goes to every node below it, then each ancestor is recomputed from its
    // children. All checked gives checked, all unchecked gives unchecked, and anything else gives
    // partly. Here A and its five descendants become 1, and the root becomes 3.
    QTest::newRow("down: uncheck a parent") << "22222222222" << "A" << 1 << "31111112222";
    QTest::newRow("down: check a parent") << "31111112222" << "A" << 2 << "22222222222";
    QTest::newRow("down: deep") << "22222222222" << "A2" << 1 << "33211122222";
    QTest::newRow("up: one leaf of many off") << "22222222222" << "B1" << 1 << "32222223122";
    QTest::newRow("up: last leaf off gives none") << "32222223122" << "B2" << 1 << "32222221112";
    QTest::newRow("up: last leaf on gives all") << "32222223122" << "B1" << 2 << "22222222222";
    QTest::newRow("up: none of A but A3") << "31111112222" << "A3" << 2 << "33111122222";
    QTest::newRow("up: everything off") << "32222221112" << "A" << 1 << "31111111112";
    QTest::newRow("up: the last entry off") << "31111111112" << "C" << 1 << "11111111111";
    QTest::newRow("up: unchecked and partly children") << "22222222222" << "A21" << 1 << "33231222222";
    // A2's children are both partly checked, and that still makes A2 partly, not checked.
    QTest::newRow("up: all children partly checked") << "22222322222" << "A21" << 3 << "33233322222";
    QTest::newRow("partly checked item checked again") << "33231222222" << "A2" << 2 << "22222222222";
    // Never set (0) counts as unchecked when the root is recomputed, so one checked C makes it
    // partly. The zeros below it are not rewritten.
    QTest::newRow("never set counts as unchecked") << "00000000000" << "C" << 2 << "30000000002";
}

void TestYetki::propagate()
{
    QFETCH(QString, before);
    QFETCH(QString, node);
    QFETCH(int, state);
    PermissionTree tree(kFixture);
    QCOMPARE(tree.size(), kFixtureNodes.size());
    // Every row is run in the check column and in each right column, so the rule is the same in
    // all of them.
    for (int column = 0; column < PermissionTree::ColumnCount; ++column) {
        setStates(tree, before, column);
        // setState changes only the one node; propagate then carries the change down from it and
        // up to the root.
        tree.setState(nodeOf(tree, node), column, state);
        tree.propagate(column, nodeOf(tree, node));
        QTEST(states(tree, column), "after");
    }
}

void TestYetki::changeCheckCarriesRights()
{
    PermissionTree tree(kFixture);
    setStates(tree, "22222222222");
    setStates(tree, "11111111111", PermissionTree::Yazdirma);
    setStates(tree, "22222222222", PermissionTree::Silme);
    setStates(tree, "31111112222", PermissionTree::Duzenleme);
    setStates(tree, "32222223122", PermissionTree::Iptal);

    // The new check state is also written into each right column for A2's subtree, and each
    // column's ancestors are recomputed. In Silme this gives the same string as the check column.
    // Yazdirma and Duzenleme already held unchecked there, and Iptal keeps B's part "3122".
    tree.changeCheck(nodeOf(tree, "A2"), Unchecked);
    QCOMPARE(states(tree), QString("33211122222"));
    QCOMPARE(states(tree, PermissionTree::Yazdirma), QString("11111111111"));
    QCOMPARE(states(tree, PermissionTree::Silme), QString("33211122222"));
    QCOMPARE(states(tree, PermissionTree::Duzenleme), QString("31111112222"));
    QCOMPARE(states(tree, PermissionTree::Iptal), QString("33211123122"));

    // Checking again sets the rights of A2's subtree to checked rather than restoring them. In
    // Yazdirma this turns A and the root partly ("33122211111").
    tree.changeCheck(nodeOf(tree, "A2"), Checked);
    QCOMPARE(states(tree), QString("22222222222"));
    QCOMPARE(states(tree, PermissionTree::Yazdirma), QString("33122211111"));
    QCOMPARE(states(tree, PermissionTree::Duzenleme), QString("33122212222"));
}

void TestYetki::cycleRight_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("after");
    // A checked right becomes unchecked, and every other state becomes checked. B's state then
    // follows from B1 (1) and B2: partly when B2 becomes checked, unchecked when it does not.
    QTest::newRow("never set") << 0 << "32222223122";
    QTest::newRow("unchecked") << 1 << "32222223122";
    QTest::newRow("partly") << 3 << "32222223122";
    QTest::newRow("checked") << 2 << "32222221112";
}

void TestYetki::cycleRight()
{
    QFETCH(int, before);
    PermissionTree tree(kFixture);
    setStates(tree, "32222223122", PermissionTree::Silme);
    const int b2 = nodeOf(tree, "B2");
    tree.setState(b2, PermissionTree::Silme, before);
    tree.cycleRight(b2, PermissionTree::Silme);
    QTEST(states(tree, PermissionTree::Silme), "after");
    // Cycling a right leaves the check column untouched.
    QCOMPARE(states(tree), QString("22222222222"));
}

void TestYetki::saveWritesCodes()
{
    const ListKey key{2, "002"};
    PermissionTree tree(openList(db_, key).value());
    // Three kinds of change: a subtree unchecked, one right set to never set, and one right cycled
    // to checked.
    tree.changeCheck(nodeOf(tree, "StokTakip1"), Unchecked);
    tree.setState(nodeOf(tree, "KasaTanm1"), PermissionTree::Silme, NeverSet);
    tree.cycleRight(nodeOf(tree, "BankaTanm1"), PermissionTree::Iptal);

    const Result<SaveOutcome> outcome = saveList(db_, key, tree);
    QVERIFY2(outcome, qPrintable(outcome.message()));
    QCOMPARE(outcome.value(), SaveOutcome::Saved);

    QSqlQuery q(db_);
    // Gathers the distinct four-letter codes (YAZDIRMA, SILME, DUZENLEME, IPTAL) per VIS value.
    QVERIFY_SQL(q, exec("select VIS, group_concat(distinct concat(YAZDIRMA, SILME, DUZENLEME, IPTAL) "
                        "order by concat(YAZDIRMA, SILME, DUZENLEME, IPTAL) separator ' '), count(*) from yet "
                        "where KULLANICI = 2 and SIRKOD = '002' group by VIS order by VIS"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);   // rows not shown stay untouched
    // Every hidden row's codes are still NULL, so group_concat gives NULL.
    QVERIFY(q.value(1).isNull());
    QVERIFY(q.next());
    // H for unchecked, E for checked, Y for partly. BankaTanm1 has Iptal checked, its ancestors
    // have Iptal partly, and the never-set right was written as H.
    QCOMPARE(q.value(1).toString(), QString("HHHE HHHH HHHY"));
    QCOMPARE(q.value(2).toInt(), 185);

    // Read back, the tree is the one saved.
    PermissionTree again(stored(key));
    for (int i = 0; i < tree.size(); ++i)
        for (int c = 0; c < PermissionTree::ColumnCount; ++c)
            QCOMPARE(again.state(i, c), tree.state(i, c) == NeverSet ? int(Unchecked) : tree.state(i, c));
    QCOMPARE(again.state(nodeOf(again, "StokTakip1")), int(Unchecked));
    QCOMPARE(again.state(0), int(PartlyChecked));
    QCOMPARE(again.state(nodeOf(again, "BankaModl1"), PermissionTree::Iptal), int(PartlyChecked));
}

void TestYetki::saveAddsMissingRowFromTemplate()
{
    const ListKey key{3, "002"};
    PermissionTree tree(openList(db_, key).value());
    // The row goes only after the tree was built, so the tree still has the node while the list no
    // longer has the row.
    QVERIFY(TestDb::exec(db_, "delete from yet where KULLANICI = 3 and SIRKOD = '002' and MENUADI = 'KasaAl1'"));
    tree.changeCheck(nodeOf(tree, "KasaAl1"), Unchecked);
    QCOMPARE(saveList(db_, key, tree).value(), SaveOutcome::Saved);

    QSqlQuery q(db_);
    QVERIFY_SQL(q, exec("select DURUM, CAPTION, VIS, SAYISI, SIRA, concat(YAZDIRMA, SILME, DUZENLEME, IPTAL) "
                        "from yet where KULLANICI = 3 and SIRKOD = '002' and MENUADI = 'KasaAl1'"));
    QVERIFY(q.next());
    // The added row takes its caption, VIS and SAYISI from the template, holds the new unchecked
    // state and HHHH codes, and has no SIRA.
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QString("Kasa Açılış İşlemleri"));
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toInt(), 0);
    QVERIFY(q.value(4).isNull());
    QCOMPARE(q.value(5).toString(), QString("HHHH"));
    QVERIFY(!q.next());

    // The list still reads as a tree: the added row comes after the others.
    const QVector<ListRow> rows = stored(key);
    // The root still reads first and the added row last, so the rows still read as a tree.
    QCOMPARE(rows.first().MENUADI, QString("ANS"));
    QCOMPARE(rows.last().MENUADI, QString("KasaAl1"));
}

void TestYetki::saveWithoutList()
{
    PermissionTree tree(openList(db_, {4, "001"}).value());
    // A tree saved under a key that has no list gives NoList and creates no rows.
    QCOMPARE(saveList(db_, {5, "001"}, tree).value(), SaveOutcome::NoList);
    QVERIFY(stored({5, "001"}).isEmpty());
    // An empty tree writes nothing and is no error.
    QCOMPARE(saveList(db_, {4, "001"}, PermissionTree()).value(), SaveOutcome::Nothing);
}

void TestYetki::failedSaveKeepsList_data()
{
    QTest::addColumn<QStringList>("setup");
    // Otherwise the SaveOutcome value expected.
    QTest::addColumn<int>("outcome");   // -1: a database error
    // BankaTanm1 is gone from both the list and the template, so the tree's node matches nothing.
    QTest::newRow("name in neither list nor template")
        << QStringList{"delete from yet where KULLANICI = 6 and SIRKOD = '001' and MENUADI = 'BankaTanm1'",
                       "delete from YETKALIP where MENUADI = 'BankaTanm1'"}
        << int(SaveOutcome::Unmatched);
    // The server refuses the update of one row in the middle of the list.
    QTest::newRow("server refuses a row")
        << QStringList{"create trigger yet_fails before update on yet for each row "
                       "if NEW.MENUADI = 'KasaEkstresi1' then "
                       "signal sqlstate '45000' set message_text = 'kilitli'; end if"}
        << -1;
}

// Rows before and after the failing one would change; none does.
void TestYetki::failedSaveKeepsList()
{
    QFETCH(QStringList, setup);
    QFETCH(int, outcome);
    const ListKey key{6, "001"};
    // The tree is opened before the setup, so it still has BankaTanm1.
    PermissionTree tree(openList(db_, key).value());
    for (const QString &statement : setup)
        QVERIFY(TestDb::exec(db_, statement));
    // Taken after the setup, so the rows the setup deleted are not compared.
    const QVector<ListRow> before = stored(key);
    // Unchecking the root changes every node, so every row would be written.
    tree.changeCheck(0, Unchecked);

    const Result<SaveOutcome> result = saveList(db_, key, tree);
    if (outcome < 0) {
        QVERIFY(!result);
        QVERIFY2(result.message().contains("kilitli"), qPrintable(result.message()));
    } else {
        QVERIFY2(result, qPrintable(result.message()));
        QCOMPARE(int(result.value()), outcome);
    }
    const QVector<ListRow> after = stored(key);
    // Same rows with the same states and rights: the save changed nothing, neither before nor
    // after the failing row.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].MENUADI, before[i].MENUADI);
        QCOMPARE(after[i].DURUM, before[i].DURUM);
        QCOMPARE(after[i].rights, before[i].rights);
    }
}

// Two administrators choose the same user at once: the second one's
// creation waits for the first one's and then reads that list, so there is
// one list, not two.
void TestYetki::twoAdministratorsCreateOneList()
{
    const ListKey key{7, "001"};
    // User 7 loses its lists in every company, so the creation starts from nothing.
    QVERIFY(TestDb::exec(db_, "delete from yet where KULLANICI = 7"));
    // The first administrator has created the list and not yet committed.
    QVERIFY(db_.transaction());
    // The insert holds user 7's new rows in a transaction that stays open until the commit below.
    QVERIFY(TestDb::exec(db_, "insert into yet (KULLANICI, MENUADI, CAPTION, VIS, SIRA, SAYISI, SIRKOD, DURUM) "
                              "select 7, MENUADI, CAPTION, VIS, SIRA, SAYISI, '001', 2 from YETKALIP order by SIRA"));
    // The second opens it through its own connection meanwhile.
    int secondRows = -1;
    QString secondError;
    // A QSqlDatabase connection may only be used in the thread that created it, so the second
    // administrator opens its own connection inside the thread. The two variables are written only
    // there and read only after join().
    std::thread second([&] {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QMYSQL", "second");
            other.setHostName(TestDb::host());
            other.setPort(TestDb::port());
            other.setUserName(TestDb::user());
            other.setPassword(TestDb::password());
            other.setDatabaseName("t_yetki");
            if (!other.open()) {
                secondError = other.lastError().text();
            } else {
                const Result<QVector<ListRow>> rows = openList(other, key);
                if (rows)
                    secondRows = int(rows->size());
                else
                    secondError = rows.message();
                other.close();
            }
        }
        QSqlDatabase::removeDatabase("second");
    });
    // Once the second one waits for the first one's rows, the first commits.
    const auto waiting = [this] {
        QSqlQuery q(db_);
        return q.exec("select count(*) from information_schema.PROCESSLIST where ID <> connection_id() "
                      "and INFO like 'insert into yet%'")
            && q.next() && q.value(0).toInt() > 0;
    };
    // Polls for up to 30 seconds; committing earlier would not show the wait at all.
    QTRY_VERIFY_WITH_TIMEOUT(waiting(), 30000);
    QVERIFY(db_.commit());
    second.join();
    QVERIFY2(secondError.isEmpty(), qPrintable(secondError));
    const int templateSize = int(readTemplate(db_).value().size());
    // The second open returned one list of template size, and the table holds one list, not two.
    QCOMPARE(secondRows, templateSize);
    QCOMPARE(int(stored(key).size()), templateSize);
}

// An older database may hold a list twice: the upgrade keeps one row per
// item, adds the key and leaves the table as a new database has it, also
// when run twice.
void TestYetki::upgradeDropsDuplicateRows()
{
    // The table's definition as SHOW CREATE TABLE gives it in its second column, or an empty
    // string if the query fails.
    const auto showCreate = [this] {
        QSqlQuery q(db_);
        return q.exec("show create table yet") && q.next() ? q.value(1).toString() : QString();
    };
    const QString fromSchema = showCreate();
    QVERIFY2(fromSchema.contains("UNIQUE KEY `yet_satir`"), qPrintable(fromSchema));
    QVERIFY(TestDb::exec(db_, "delete from yet where KULLANICI = 8"));
    // Without the unique key, the same list can be inserted twice.
    QVERIFY(TestDb::exec(db_, "alter table yet drop key yet_satir"));
    // Two copies of the template give user 8 every item twice.
    for (int copy = 0; copy < 2; ++copy)
        QVERIFY(TestDb::exec(db_, "insert into yet (KULLANICI, MENUADI, CAPTION, VIS, SIRA, SAYISI, SIRKOD, DURUM) "
                                  "select 8, MENUADI, CAPTION, VIS, SIRA, SAYISI, '001', 2 from YETKALIP"));
    // Run twice to show that a second run finds nothing left to do and fails on nothing.
    for (int run = 0; run < 2; ++run) {
        const QString err = TestDb::runFile("t_yetki", "db/upgrade.sql");
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }
    // After the upgrade the table's definition is identical to the one the schema creates.
    QCOMPARE(showCreate(), fromSchema);
    // One row per template item remains.
    QCOMPARE(int(stored({8, "001"}).size()), int(readTemplate(db_).value().size()));
}

// Builds the test program's main function around this class.
QTEST_MAIN(TestYetki)
#include "tst_yetki.moc"
