// The permission editor window driven through its widgets, mouse and
// keyboard, against the private database with the demo office.
#include "admin/kaynak.h"
#include "admin/kontrol.h"
#include "admin/permissions.h"
#include "admin/yetkigirisi.h"
#include "admin/yetkilendirme_y.h"
#include "data/grid/datagrid.h"
#include "data/widgets/lookupbox.h"
#include "fakedialogs.h"
#include "loginfixture.h"
#include "testdb.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace ruvo;

namespace {

// The message shown after a successful save; tests compare the recorded dialog messages with it.
const QString kSaved = QStringLiteral("Yetkilendirme İşlemi Başarıyla Tamamlandı.");

// Picks the entry `text` of a drop-down the way the user does: from the
// opened list with the mouse, or by typing its first letter.
void pick(LookupBox *box, const QString &text, const QString &how)
{
    // The entry must exist in the box, or the test stops here.
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    if (how == "mouse") {
        box->showPopup();
        QAbstractItemView *list = box->view();
        // The list opens and closes asynchronously, so both waits poll.
        QTRY_VERIFY(list->isVisible());
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTRY_VERIFY(!list->isVisible());
    } else {
        box->setFocus();
        // Only the first letter is typed, and toLatin1 turns it into the key. The final comparison
        // fails when that letter does not lead to `text`.
        QTest::keyClick(box, text.at(0).toLatin1());
    }
    QCOMPARE(box->currentText(), text);
}

QTreeWidgetItem *item(QTreeWidget *tree, const QString &text)
{
    // Exact text at any depth; null unless exactly one item matches, so an ambiguous text fails
    // the caller's checks.
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.first() : nullptr;
}

// Switches an item's check box: a click on the box, or Space on the item.
void toggle(QTreeWidget *tree, QTreeWidgetItem *it, const QString &how)
{
    QVERIFY(it);
    // Expanding every ancestor and scrolling gives the item a rectangle on screen to click.
    for (QTreeWidgetItem *p = it->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->scrollToItem(it);
    if (how == "mouse") {
        // Builds the item's style option so the style itself reports where the check indicator
        // sits inside the item's rectangle.
        QStyleOptionViewItem option;
        option.initFrom(tree);
        option.rect = tree->visualItemRect(it);
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
            | QStyleOptionViewItem::HasDecoration;
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    } else {
        // Space switches the current item's box only while the tree has focus.
        tree->setFocus();
        tree->setCurrentItem(it);
        QTest::keyClick(tree, Qt::Key_Space);
    }
}

QList<QTreeWidgetItem *> allItems(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> out;
    // Pre-order, the order in which the tests match items to the tree's node indexes.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << *it;
    return out;
}

} // namespace

// Drives the editor window through its boxes, tree, grid and buttons, with the fake dialogs
// recording every message.
class TestYetkilendirme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstChoiceCreatesList_data();
    void firstChoiceCreatesList();
    void choosingRefused();
    void reloadKeyedOnUserAndCompany();
    void checkBoxes_data();
    void checkBoxes();
    void partlyCheckedClick();
    void rightCycle_data();
    void rightCycle();
    void saveMessages_data();
    void saveMessages();
    void activationRereadsLists();
    void buildTemplateButton();
    void closing_data();
    void closing();
    void menuEntry_data();
    void menuEntry();

private:
    // Shows a new window and waits until it is active; null if it never gets there, which callers
    // check.
    Tyetkilendirme_y *open();
    // Company first: the user box is filled for the chosen company.
    void choose(const QString &company, const QString &user, const QString &how = "mouse");
    // The stored DURUM comes last, after the four codes, so "----2" is a checked row with no
    // rights written.
    QString codes(int user, const QString &company, const QString &menuadi);
    // -1 when the query fails, and 0 when the key has no list.
    int rowCount(int user, const QString &company);

    QSqlDatabase db_;
    FakeDialogs dialogs_;
    // Names the test connection and routes messages to dialogs_; each window is built from it.
    Context context_;
    // Becomes null once the window is deleted, whether by cleanup or by closing itself.
    QPointer<Tyetkilendirme_y> screen_;
};

void TestYetkilendirme::initTestCase()
{
    REQUIRE_TESTDB();
    db_ = TestDb::create(QStringLiteral("t_yetkilendirme"), QStringLiteral("yetkilendirme"),
                         {QStringLiteral("db/demo.sql")});
    QVERIFY(db_.isOpen());
    // The connection that TestDb::create opened, so the window works on the test database.
    context_.connection = QStringLiteral("yetkilendirme");
    context_.dialogs = &dialogs_;
    // A user whose code is not a number, in company 002, for choosingRefused.
    QVERIFY(TestDb::insert(db_, "user", {{"KODU", "AB"}, {"ADI", "BURAK ARSLAN"}, {"SIRKOD", "002"}}));
    // The demo list as it was loaded, to put back before each test.
    QVERIFY(TestDb::exec(db_, "create table yet_demo as select * from yet"));
}

void TestYetkilendirme::init()
{
    dialogs_.clear();
    QVERIFY(TestDb::exec(db_, "drop trigger if exists yet_fails"));
    // Puts the demo lists back as loaded, since tests save and delete lists.
    QVERIFY(TestDb::exec(db_, "delete from yet"));
    QVERIFY(TestDb::exec(db_, "insert into yet select * from yet_demo"));
    // Removes the user that activationRereadsLists adds.
    QVERIFY(TestDb::exec(db_, "delete from user where KODU = '9'"));
    // Tests cut the template down, so it is rebuilt from the menu each time.
    QVERIFY(writeTemplate(db_, templateRows(mm2())));
}

// A window already closed has set screen_ to null, and deleting null does nothing.
void TestYetkilendirme::cleanup() { delete screen_; }

Tyetkilendirme_y *TestYetkilendirme::open()
{
    screen_ = new Tyetkilendirme_y(context_);
    screen_->show();
    screen_->activateWindow();
    if (!QTest::qWaitForWindowActive(screen_))
        return nullptr;
    return screen_;
}

void TestYetkilendirme::choose(const QString &company, const QString &user, const QString &how)
{
    pick(screen_->sirketBox, company, how);
    pick(screen_->kullaniciBox, user, how);
}

// The four rights of a stored row ("-" for NULL) and its DURUM; empty when
// there is no such row.
QString TestYetkilendirme::codes(int user, const QString &company, const QString &menuadi)
{
    QSqlQuery q(db_);
    q.prepare("select concat(coalesce(YAZDIRMA, '-'), coalesce(SILME, '-'), coalesce(DUZENLEME, '-'), "
              "coalesce(IPTAL, '-'), DURUM) from yet where KULLANICI = ? and SIRKOD = ? and MENUADI = ?");
    q.addBindValue(user);
    q.addBindValue(company);
    q.addBindValue(menuadi);
    if (!q.exec() || !q.next())
        return QString();
    return q.value(0).toString();
}

int TestYetkilendirme::rowCount(int user, const QString &company)
{
    QSqlQuery q(db_);
    q.prepare("select count(*) from yet where KULLANICI = ? and SIRKOD = ?");
    q.addBindValue(user);
    q.addBindValue(company);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

void TestYetkilendirme::firstChoiceCreatesList_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("keys") << "keys";
}

void TestYetkilendirme::firstChoiceCreatesList()
{
    QFETCH(QString, how);
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), QString("Kullanıcı Yetkilendirme"));
    // The demo office has two companies.
    QCOMPARE(s->sirketBox->count(), 2);
    // Before a list is chosen, tabloyaYaz and the grid are hidden.
    QVERIFY(s->tabloyaYaz->isHidden());
    QVERIFY(s->GridView1->isHidden());

    choose("AKGÜL HUKUK BÜROSU", "ZEYNEP ÇELİK", how);
    QCOMPARE(dialogs_.messages, QStringList());
    QCOMPARE(rowCount(2, "001"), 215);
    QCOMPARE(s->shownList(), (ListKey{2, "001"}));
    // yukleniyor is hidden once the list is on screen.
    QVERIFY(s->yukleniyor->isHidden());

    const QList<QTreeWidgetItem *> items = allItems(s->tv2);
    QCOMPARE(items.size(), 185);
    QCOMPARE(s->GridView1->rowCount(), 185);
    QCOMPARE(items.first()->text(0), QString("ANS"));
    QVERIFY(items.first()->isExpanded());
    // Tree items, grid rows and tree nodes correspond one to one in the same order. The grid's
    // MENUADI column shows gridCaption, and IPTAL starts unchecked.
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->checkState(0), Qt::Checked);
        QCOMPARE(items[i]->text(0), s->tree().text(i));
        QCOMPARE(s->GridView1->value(i, "MENUADI").toString(), s->tree().gridCaption(i));
        QCOMPARE(s->GridView1->value(i, "IPTAL").toInt(), int(Unchecked));
    }
    QTreeWidgetItem *pencere = item(s->tv2, "Pencere");
    QVERIFY(pencere);
    QCOMPARE(pencere->childCount(), 0);
    // Only three of the eleven template sub-items of this entry become children.
    QCOMPARE(item(s->tv2, "Tanımlar")->childCount(), 3);
    // The grid keeps the ampersand that the tree's text drops.
    QCOMPARE(s->GridView1->value(1, "MENUADI").toString(), QString(" - &Tanımlar"));
}

void TestYetkilendirme::choosingRefused()
{
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    pick(s->sirketBox, "DOĞAN & ŞAHİN AVUKATLIK", "mouse");
    // Company 002 has the demo user and the one added by initTestCase.
    QCOMPARE(s->kullaniciBox->count(), 2);

    // A user code that is not a number has no list.
    pick(s->kullaniciBox, "BURAK ARSLAN", "mouse");
    QCOMPARE(dialogs_.messages.size(), 1);
    // The message quotes the code that is not a number; no list is shown and the tree stays empty.
    QVERIFY2(dialogs_.messages.first().contains("\"AB\""), qPrintable(dialogs_.messages.first()));
    QCOMPARE(s->shownList().user, -1);
    QCOMPARE(s->tv2->topLevelItemCount(), 0);

    // With the company box emptied, choosing a user is refused.
    dialogs_.clear();
    s->sirketBox->setFocus();
    // F3 empties the company box.
    QTest::keyClick(s->sirketBox, Qt::Key_F3);
    QVERIFY(s->sirketBox->showsNothing());
    pick(s->kullaniciBox, "ŞULE DOĞAN", "mouse");
    QCOMPARE(dialogs_.messages, QStringList{"Bir Şirket Seçmelisiniz !"});
    // Refused means no list was created for that user in company 002.
    QCOMPARE(rowCount(1, "002"), 0);
}

void TestYetkilendirme::reloadKeyedOnUserAndCompany()
{
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    choose("AKGÜL HUKUK BÜROSU", "AHMET YILMAZ");
    // The demo's saved list of user 1 in company 001 withholds the bank module.
    QCOMPARE(item(s->tv2, "Banka Modülü")->checkState(0), Qt::Unchecked);
    toggle(s->tv2, item(s->tv2, "Kasa Modülü"), "mouse");
    QCOMPARE(item(s->tv2, "Kasa Modülü")->checkState(0), Qt::Unchecked);

    // The same user again: no reload, the change on screen stays.
    pick(s->kullaniciBox, "AHMET YILMAZ", "mouse");
    QCOMPARE(item(s->tv2, "Kasa Modülü")->checkState(0), Qt::Unchecked);

    // User 1 of the other company is another list.
    pick(s->sirketBox, "DOĞAN & ŞAHİN AVUKATLIK", "mouse");
    QVERIFY(s->kullaniciBox->showsNothing());
    // Changing the company empties the user box, and saving without a user is refused before
    // anything is written.
    s->kaydet->click();
    QCOMPARE(dialogs_.messages, QStringList{"Lütfen Bir Kullanıcı Seçiniz !"});
    QCOMPARE(rowCount(1, "002"), 0);

    pick(s->kullaniciBox, "ŞULE DOĞAN", "mouse");
    // The same user code in the other company gets a fresh list with everything checked.
    QCOMPARE(s->shownList(), (ListKey{1, "002"}));
    QCOMPARE(item(s->tv2, "Banka Modülü")->checkState(0), Qt::Checked);
    QCOMPARE(item(s->tv2, "Kasa Modülü")->checkState(0), Qt::Checked);
    dialogs_.clear();
    QTest::mouseClick(s->kaydet, Qt::LeftButton);
    QCOMPARE(dialogs_.messages, QStringList{kSaved});
    QCOMPARE(codes(1, "002", "KasaModl1"), QString());   // no such name: the entry is Kasalemleri1
    // The fresh list is saved checked with every right unchecked.
    QCOMPARE(codes(1, "002", "Kasalemleri1"), QString("HHHH2"));
    // The first company's list never saw the unsaved change.
    QCOMPARE(codes(1, "001", "Kasalemleri1"), QString("EEEE2"));
    QCOMPARE(codes(1, "001", "BankaModl1"), QString("HHHH1"));
}

void TestYetkilendirme::checkBoxes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space") << "space";
}

// An entry switched off and on again: its items follow, the root turns
// partly checked and back, and the rights follow the check in each column.
void TestYetkilendirme::checkBoxes()
{
    QFETCH(QString, how);
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    // MEHMET ÖZTÜRK is user 3, as the stored codes below show.
    choose("AKGÜL HUKUK BÜROSU", "MEHMET ÖZTÜRK");
    QTreeWidgetItem *stok = item(s->tv2, "Stok Modülü");
    QTreeWidgetItem *root = s->tv2->topLevelItem(0);

    toggle(s->tv2, stok, how);
    QCOMPARE(stok->checkState(0), Qt::Unchecked);
    QCOMPARE(item(s->tv2, "Stok Fire Fişi (-)")->checkState(0), Qt::Unchecked);
    QCOMPARE(root->checkState(0), Qt::PartiallyChecked);
    // A sibling entry outside the switched one keeps its state.
    QCOMPARE(item(s->tv2, "Kasa Modülü")->checkState(0), Qt::Checked);

    toggle(s->tv2, stok, how);
    QCOMPARE(stok->checkState(0), Qt::Checked);
    QCOMPARE(item(s->tv2, "Stok Fire Fişi (-)")->checkState(0), Qt::Checked);
    QCOMPARE(root->checkState(0), Qt::Checked);

    const PermissionTree &tree = s->tree();
    for (int i = 0; i < tree.size(); ++i) {
        bool inStok = false;
        // Walks from the node up through its parents, the root's parent ending the loop, to see if
        // StokTakip1 is among them.
        for (int p = i; p >= 0; p = tree.parent(p))
            inStok = inStok || tree.name(p) == "StokTakip1";
        // Switching the entry on wrote checked into its subtree's rights, while the rest of a
        // fresh list stays unchecked. The root therefore ends partly checked, as in
        // PermissionTree::changeCheck.
        const int expected = inStok ? Checked : i == 0 ? PartlyChecked : Unchecked;
        QCOMPARE(s->GridView1->value(i, "SILME").toInt(), expected);
    }

    QTest::mouseClick(s->kaydet, Qt::LeftButton);
    QCOMPARE(dialogs_.messages, QStringList{kSaved});
    QCOMPARE(codes(3, "001", "StokTakip1"), QString("EEEE2"));
    QCOMPARE(codes(3, "001", "StokFireFii1"), QString("EEEE2"));
    // The root is checked, while its rights are partly checked.
    QCOMPARE(codes(3, "001", "ANS"), QString("YYYY2"));
    QCOMPARE(codes(3, "001", "KasaTanm1"), QString("HHHH2"));
    // N9 is a hidden separator with no node, so its codes stay NULL and its DURUM unchecked.
    QCOMPARE(codes(3, "001", "N9"), QString("----1"));
}

// A partly checked box clicked becomes checked, with everything below it.
void TestYetkilendirme::partlyCheckedClick()
{
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    choose("AKGÜL HUKUK BÜROSU", "AHMET YILMAZ");
    QTreeWidgetItem *root = s->tv2->topLevelItem(0);
    QCOMPARE(root->checkState(0), Qt::PartiallyChecked);
    // Clicking a partly checked box checks it, and everything below it follows.
    toggle(s->tv2, root, "mouse");
    for (QTreeWidgetItem *it : allItems(s->tv2))
        QCOMPARE(it->checkState(0), Qt::Checked);
    // The rights follow the check, so every node's YAZDIRMA is checked as well.
    for (int i = 0; i < s->tree().size(); ++i)
        QCOMPARE(s->GridView1->value(i, "YAZDIRMA").toInt(), int(Checked));
}

void TestYetkilendirme::rightCycle_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("enter") << "enter";
    QTest::newRow("space") << "space";
}

void TestYetkilendirme::rightCycle()
{
    QFETCH(QString, how);
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    choose("AKGÜL HUKUK BÜROSU", "ZEYNEP ÇELİK");
    // The grid starts hidden.
    s->GridView1->show();
    QTreeView *view = s->GridView1->view();
    const PermissionTree &tree = s->tree();
    int leaf = -1;
    for (int i = 0; i < tree.size() && leaf < 0; ++i)
        if (tree.name(i) == "BankaTanm1")
            leaf = i;
    const int parent = tree.parent(leaf);

    // Clicks or keys one grid cell. For keys, a click on the row's caption cell comes first, then
    // the cell is made current and the key is pressed.
    auto hit = [&](int row, int column) {
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        if (how == "mouse") {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
            view->setFocus();
            view->setCurrentIndex(index);
            QTest::keyClick(view, how == "enter" ? Qt::Key_Return : Qt::Key_Space);
        }
    };
    // Column 2 is SILME; column 1 is YAZDIRMA, as saveMessages shows.
    hit(leaf, 2);   // "Silme"
    QCOMPARE(s->GridView1->value(leaf, "SILME").toInt(), int(Checked));
    // Cycling the right updates SILME in its ancestors but leaves the leaf's other rights and its
    // check box alone.
    QCOMPARE(s->GridView1->value(parent, "SILME").toInt(), int(PartlyChecked));
    QCOMPARE(s->GridView1->value(0, "SILME").toInt(), int(PartlyChecked));
    QCOMPARE(s->GridView1->value(leaf, "IPTAL").toInt(), int(Unchecked));
    QCOMPARE(item(s->tv2, "Banka Tanımı")->checkState(0), Qt::Checked);
    hit(leaf, 2);
    QCOMPARE(s->GridView1->value(leaf, "SILME").toInt(), int(Unchecked));
    // Cycled back, no SILME is checked anywhere, so the root is unchecked again.
    QCOMPARE(s->GridView1->value(0, "SILME").toInt(), int(Unchecked));
    // The caption column is no right.
    hit(leaf, 0);
    for (const char *field : {"YAZDIRMA", "SILME", "DUZENLEME", "IPTAL"})
        QCOMPARE(s->GridView1->value(leaf, field).toInt(), int(Unchecked));
}

void TestYetkilendirme::saveMessages_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");   // the codes of Banka Tanımı afterwards

    // Without a chosen user, the save is refused and user 2 still has no list.
    QTest::newRow("no user chosen") << QString() << QStringList() << "Lütfen Bir Kullanıcı Seçiniz !" << "";
    // The list disappears after it is on screen, so the save finds no list and writes nothing.
    QTest::newRow("list removed meanwhile")
        << "ZEYNEP ÇELİK" << QStringList{"delete from yet where KULLANICI = 2"}
        << "Belirtilen Kullanıcı İçin Yetki Tanımlanmamış! Lütfen Yetki Tanımlayın ve Sonra Atama Yapın." << "";
    // BankaAl1 is in neither table, so the save is unmatched and the changed BankaTanm1 is not
    // written.
    QTest::newRow("item in neither list nor template")
        << "ZEYNEP ÇELİK"
        << QStringList{"delete from yet where KULLANICI = 2 and MENUADI = 'BankaAl1'",
                       "delete from YETKALIP where MENUADI = 'BankaAl1'"}
        << "Eşleşemeyen Yetkilendirme ! Lütfen Program Satıcınızdan Destek İsteyiniz. Hata Kodu:YET001"
        << "----2";
    // The server refuses one row; its message is shown and BankaTanm1 keeps no codes.
    QTest::newRow("server refuses a row")
        << "ZEYNEP ÇELİK"
        << QStringList{"create trigger yet_fails before update on yet for each row "
                       "if NEW.MENUADI = 'KasaEkstresi1' then "
                       "signal sqlstate '45000' set message_text = 'tablo kilitli'; end if"}
        << "tablo kilitli" << "----2";
    // Only the YAZDIRMA clicked below is checked.
    QTest::newRow("saved") << "ZEYNEP ÇELİK" << QStringList() << kSaved << "EHHH2";
}

void TestYetkilendirme::saveMessages()
{
    QFETCH(QString, user);
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, message);
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    pick(s->sirketBox, "AKGÜL HUKUK BÜROSU", "mouse");
    if (!user.isEmpty()) {
        pick(s->kullaniciBox, user, "mouse");
        s->GridView1->show();
        QTreeView *view = s->GridView1->view();
        int row = -1;
        for (int i = 0; i < s->tree().size(); ++i)
            if (s->tree().name(i) == "BankaTanm1")
                row = i;
        // Column 1 is YAZDIRMA; the click cycles it from unchecked to checked.
        const QModelIndex index = view->model()->index(row, 1);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // These changes come after the list is on screen and before the save.
    for (const QString &statement : meanwhile)
        QVERIFY(TestDb::exec(db_, statement));
    dialogs_.clear();
    QTest::mouseClick(s->kaydet, Qt::LeftButton);
    // Each case gives exactly one message.
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY2(dialogs_.messages.first().contains(message), qPrintable(dialogs_.messages.first()));
    QTEST(codes(2, "001", "BankaTanm1"), "stored");
}

// Each time the window becomes active it reads both lists again and keeps
// what the boxes show.
void TestYetkilendirme::activationRereadsLists()
{
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    choose("AKGÜL HUKUK BÜROSU", "ZEYNEP ÇELİK");
    // Company 001 has three users before one is added.
    QCOMPARE(s->kullaniciBox->count(), 3);
    QVERIFY(TestDb::insert(db_, "user", {{"KODU", "9"}, {"ADI", "CEM KARA"}, {"SIRKOD", "001"}}));

    // Another window is activated and then this one again, so the window becomes active once more.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));

    // The re-read may come after activation, so the count is polled.
    QTRY_COMPARE(s->kullaniciBox->count(), 4);
    QCOMPARE(s->sirketBox->currentText(), QString("AKGÜL HUKUK BÜROSU"));
    QCOMPARE(s->kullaniciBox->currentText(), QString("ZEYNEP ÇELİK"));
    QCOMPARE(s->shownList(), (ListKey{2, "001"}));
    QCOMPARE(dialogs_.messages, QStringList());
}

void TestYetkilendirme::buildTemplateButton()
{
    // The template is cut to its first 101 rows before the window opens.
    QVERIFY(TestDb::exec(db_, "delete from YETKALIP where SIRA > 100"));
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    choose("AKGÜL HUKUK BÜROSU", "AHMET YILMAZ");
    // The button writes the full template again from the menu, without a message.
    s->tabloyaYaz->click();
    QCOMPARE(dialogs_.messages, QStringList());
    const Result<QVector<TemplateRow>> rows = readTemplate(db_);
    QCOMPARE(rows->size(), 215);
    // The list on screen is still the one saved.
    QTest::mouseClick(s->kaydet, Qt::LeftButton);
    QCOMPARE(dialogs_.messages, QStringList{kSaved});
}

void TestYetkilendirme::closing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("Çıkış") << false;
}

void TestYetkilendirme::closing()
{
    QFETCH(bool, escape);
    Tyetkilendirme_y *s = open();
    QVERIFY(s);
    if (escape)
        QTest::keyClick(s->tv2, Qt::Key_Escape);
    else
        QTest::mouseClick(s->cikis, Qt::LeftButton);
    // Both ways, the window deletes itself, and the QPointer turns null.
    QTRY_VERIFY(screen_.isNull());
}

void TestYetkilendirme::menuEntry_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shown");
    // The program name comes first; the option counts only after it.
    QTest::newRow("plain start") << QStringList{"tavrin"} << false;
    QTest::newRow("with the option") << QStringList{"tavrin", "--yetkilendirme"} << true;
    QTest::newRow("the option's text as the program") << QStringList{"--yetkilendirme"} << false;
}

// The main window's hidden entry, shown by the option, opens the editor
// from the menu bar.
void TestYetkilendirme::menuEntry()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, shown);
    ProgramFolder folder(QStringLiteral("t_yetkilendirme"), TKaynak::connectionName());
    TKaynak kaynak;
    Tkontrol kontrol(folder.context, kaynak);
    // Tells whether the entry is offered for these arguments.
    QCOMPARE(offerPermissionEditor(kontrol, arguments), shown);
    // The spy is made before show() so the connection result is not missed; it is waited for up to
    // 40 seconds and must be true.
    QSignalSpy connected(&kontrol, &Tkontrol::connected);
    kontrol.show();
    QVERIFY(connected.wait(40000));
    QVERIFY(connected.first().first().toBool());
    QMenu *menu = kontrol.topMenu("KullancYetkilendirme1");
    QCOMPARE(menu->menuAction()->isVisible(), shown);
    if (!shown)
        return;

    QMenuBar *bar = kontrol.menuBar();
    // Opens the menu from its title in the bar, then clicks the command inside it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QAction *command = kontrol.menuItem("YetkiGirii1");
    QVERIFY(command->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
    // The command opens exactly one screen, and it is the editor.
    QTRY_COMPARE(kontrol.openScreens().size(), 1);
    QPointer<Tyetkilendirme_y> editor = qobject_cast<Tyetkilendirme_y *>(kontrol.openScreens().first());
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QString("Kullanıcı Yetkilendirme"));
    QCOMPARE(editor->sirketBox->count(), 2);
    QTest::mouseClick(editor->cikis, Qt::LeftButton);
    QTRY_VERIFY(editor.isNull());
    // Closing the editor leaves the main window open.
    QVERIFY(kontrol.isVisible());
}

QTEST_MAIN(TestYetkilendirme)
#include "tst_yetkilendirme_y.moc"
