// The library card and the book list, driven through their real widgets
// against a private database: record numbers (first book, next number,
// two cards adding books at once through two connections, a book added in
// the list), books coming onto the card from its list, and the list's
// searches.
#include "data/grid/datagrid.h"
#include "registers/kutuphane/kutkitaplistesi.h"
#include "registers/kutuphane/kutuphane.h"
#include "registers/kutuphane/kutuphanetable.h"
#include "support/gridtools.h"
#include "support/loginfixture.h"
#include "support/listwait.h"
#include "support/testdb.h"
#include "support/cardkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

using namespace ruvo;
using CardKeys::typeText;

// Each test starts from an emptied kutuphane table and cleared fake dialogs, drives a real card or
// list screen through the folder's context, and checks the outcome by reading the table straight
// back through db.
class TestKutuphane : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void numbering_data();
    void numbering();
    void twoCardsAddBooksAtOnce();
    void bookFromTheList();
    void listSearches_data();
    void listSearches();
    void bookAddedInTheListGetsANumber();
    void listDeletesAndOffersItsExports();

private:
    // Made once in initTestCase; while it is not open, init skips every test.
    QSqlDatabase db;
    // Its context is handed to every card and list, and its dialogs hold the queued answers and
    // recorded messages the tests read.
    std::unique_ptr<ProgramFolder> folder;

    FakeDialogs &dialogs() { return folder->dialogs; }
    void insert(double kodu, const QString &title, const QString &author = QString(),
                const QString &lentTo = QString());
    QStringList rows(); // KODU=KITAPADI, by number
    std::unique_ptr<Tkutuphane> openCard(const Context &context);
    QWidget *focused() { return QApplication::focusWidget(); }
};

void TestKutuphane::initTestCase()
{
    REQUIRE_TESTDB();
    // One database serves the whole run; init empties the table before each test instead of
    // recreating it.
    db = TestDb::create("t_kutuphane", "KORVEL");
    QVERIFY(db.isOpen());
    folder = std::make_unique<ProgramFolder>("t_kutuphane");
}

void TestKutuphane::init()
{
    if (!db.isOpen())
        QSKIP("no private database");
    // Every test expects an empty table, so offered numbers depend only on what the test itself
    // inserts.
    QVERIFY(TestDb::exec(db, "delete from kutuphane"));
    // Drops answers and messages left by the previous test, so the messages.isEmpty() checks see
    // only this test's dialogs.
    dialogs().clear();
}

void TestKutuphane::cleanup() {}

void TestKutuphane::insert(double kodu, const QString &title, const QString &author, const QString &lentTo)
{
    // A typed but null QVariant, used in place of an empty author or lent-to name so those columns
    // get a null value instead of an empty string.
    const QVariant none(QMetaType::fromType<QString>());
    QVERIFY(TestDb::insert(db, "kutuphane", {{"KODU", kodu}, {"KITAPADI", title},
                                             {"YAZARI", author.isEmpty() ? none : author},
                                             {"EMANETVERILEN", lentTo.isEmpty() ? none : lentTo}}));
}

QStringList TestKutuphane::rows()
{
    QStringList out;
    QSqlQuery q("select KODU, KITAPADI from kutuphane order by KODU", db);
    while (q.next())
        out << QString::number(q.value(0).toDouble()) + "=" + q.value(1).toString();
    return out;
}

std::unique_ptr<Tkutuphane> TestKutuphane::openCard(const Context &context)
{
    // No parent: the returned unique_ptr owns the card, which is destroyed when the pointer goes
    // out of scope.
    auto card = std::make_unique<Tkutuphane>(context, nullptr);
    card->show();
    // A window that never appears gives null, which each caller turns into a failed QVERIFY.
    if (!QTest::qWaitForWindowExposed(card.get()))
        return nullptr;
    return card;
}

void TestKutuphane::numbering_data()
{
    QTest::addColumn<QList<double>>("stored");
    QTest::addColumn<QString>("command");   // on the new card: "save", "untouched save" or "delete"
    QTest::addColumn<double>("offered");    // before the command
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<double>("offeredAfter");
    QTest::newRow("first book") << QList<double>{} << "save" << 1.0 << QStringList{"1=ANAYASA"} << 2.0;
    // Stored 1, 7, 3: the card offers 7 + 1 = 8, leaving the gaps 2 and 4 to 6 unused, and after
    // saving it offers 9.
    QTest::newRow("highest plus one") << QList<double>{1, 7, 3} << "save" << 8.0
                                      << QStringList{"1=K1", "3=K3", "7=K7", "8=ANAYASA"} << 9.0;
    // Saving without typing still stores a row under the offered number 3, with an empty title.
    QTest::newRow("untouched card") << QList<double>{2} << "untouched save" << 3.0 << QStringList{"2=K2", "3="} << 4.0;
    // Deleting an unsaved new card stores nothing, and the offer stays at 3 because no number was
    // used.
    QTest::newRow("delete on a new card") << QList<double>{2} << "delete" << 3.0 << QStringList{"2=K2"} << 3.0;
}

void TestKutuphane::numbering()
{
    QFETCH(QList<double>, stored);
    QFETCH(QString, command);
    QFETCH(double, offered);
    QFETCH(QStringList, rows);
    QFETCH(double, offeredAfter);
    for (double k : stored)
        insert(k, QString("K%1").arg(k));
    auto card = openCard(folder->context);
    QVERIFY(card);
    QCOMPARE(card->windowTitle(), QString("Kütüphane Kayıt"));
    // A new card opens on BRANS with the key box hidden, not on the title.
    QCOMPARE(focused(), card->box("BRANS"));
    QVERIFY(!card->keyBox()->isVisible());
    QCOMPARE(card->record().value("KODU").toDouble(), offered);
    if (command == "save")
        typeText(card->box("KITAPADI"), "anayasa");
    // One yes is queued before every command, so any confirmation the command asks for is
    // accepted.
    dialogs().answers << true;
    // F3 deletes and F2 saves; the key goes to whichever widget has focus, as a user's keypress
    // would.
    QTest::keyClick(focused(), command == "delete" ? Qt::Key_F3 : Qt::Key_F2);
    QVERIFY(dialogs().messages.isEmpty());
    QCOMPARE(this->rows(), rows);
    QCOMPARE(card->record().value("KODU").toDouble(), offeredAfter);
    // After each command focus returns to KITAPADI, ready for the next book.
    QCOMPARE(focused(), card->box("KITAPADI"));
    // The card's own row list must show exactly the rows now stored.
    QCOMPARE(card->rowList()->rowCount(), rows.size());
}

void TestKutuphane::twoCardsAddBooksAtOnce()
{
    insert(1, "MEDENİ HUKUK");
    // A second connection to the same database, named IKINCI; card b uses it through
    // other.connection, so the two cards never share a connection.
    QSqlDatabase second = QSqlDatabase::cloneDatabase(db, "IKINCI");
    QVERIFY2(second.open(), qPrintable(second.lastError().text()));
    Context other = folder->context;
    other.connection = "IKINCI";
    {
        // The inner block destroys both cards before the IKINCI connection is closed and removed
        // below.
        auto a = openCard(folder->context);
        auto b = openCard(other);
        QVERIFY(a && b);
        // Both offer number 2; each stores its own book.
        QCOMPARE(a->record().value("KODU").toDouble(), 2.0);
        QCOMPARE(b->record().value("KODU").toDouble(), 2.0);
        typeText(a->box("KITAPADI"), "CEZA HUKUKU");
        typeText(b->box("KITAPADI"), "İŞ HUKUKU");
        // a saves first and takes 2; b also offered 2, yet its save must land on 3 instead of
        // overwriting a's book or failing.
        QTest::mouseClick(a->saveButton(), Qt::LeftButton);
        QTest::mouseClick(b->saveButton(), Qt::LeftButton);
        QVERIFY(dialogs().messages.isEmpty());
        QCOMPARE(rows(), (QStringList{"1=MEDENİ HUKUK", "2=CEZA HUKUKU", "3=İŞ HUKUKU"}));
        // A card that then deletes its unsaved new book (number 4 offered to
        // both) never removes the other card's book 4.
        typeText(a->box("KITAPADI"), "TİCARET");
        QTest::mouseClick(a->saveButton(), Qt::LeftButton);
        dialogs().answers << true;
        // b still holds an unsaved new book under the number 4 that a has just stored; deleting it
        // must leave a's row 4 in place.
        QTest::mouseClick(b->deleteButton(), Qt::LeftButton);
        QCOMPARE(rows().size(), 4);
        QCOMPARE(rows().last(), QString("4=TİCARET"));
    }
    // The clone is closed and its handle dropped before removeDatabase, since Qt warns when a
    // connection is removed while still in use.
    second.close();
    second = QSqlDatabase();
    QSqlDatabase::removeDatabase("IKINCI");
}

void TestKutuphane::bookFromTheList()
{
    insert(1, "TÜRK MEDENİ HUKUKU");
    insert(2, "BORÇLAR HUKUKU");
    auto card = openCard(folder->context);
    QVERIFY(card);
    QTreeView *view = card->rowList()->view();
    // Centre of row 1, column 2: the second book in the list's order, BORÇLAR HUKUKU.
    const QPoint second = view->visualRect(view->model()->index(1, 2)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(qobject_cast<QLineEdit *>(card->box("KITAPADI"))->text(), QString("BORÇLAR HUKUKU"));
    QCOMPARE(card->record().value("KODU").toDouble(), 2.0);
    // Typed in lower case, yet the stored row reads upper case, so the card upper-cases the title
    // when it saves.
    typeText(card->box("KITAPADI"), "borçlar hukuku genel");
    // VARYOK is changed along with the title; only the title is checked afterwards.
    qobject_cast<QComboBox *>(card->box("VARYOK"))->setCurrentText("YOK");
    QTest::keyClick(focused(), Qt::Key_F2);
    QCOMPARE(rows(), (QStringList{"1=TÜRK MEDENİ HUKUKU", "2=BORÇLAR HUKUKU GENEL"}));
    // viewColumn reads the list widget itself, so the list must refresh after the save and not
    // only the table.
    QCOMPARE(viewColumn(card->rowList(), "KITAPADI"), (QStringList{"TÜRK MEDENİ HUKUKU", "BORÇLAR HUKUKU GENEL"}));
    // After saving an existing book the card moves on to a new record, offering 3.
    QCOMPARE(card->record().value("KODU").toDouble(), 3.0);
    // Arrow keys in the list bring the book they move to.
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(card->record().value("KODU").toDouble(), 1.0);
    dialogs().answers << true;
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    QCOMPARE(rows(), QStringList{"2=BORÇLAR HUKUKU GENEL"});
}

void TestKutuphane::listSearches_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("titles");
    // Edit4 searches titles: "ceza huk" finds both titles with CEZA followed later by a word
    // starting HUK, typed in lower case against upper-case data.
    QTest::newRow("words in order") << "Edit4" << "ceza huk" << QStringList{"CEZA HUKUKU", "CEZA MUHAKEMESİ HUKUKU"};
    // An emptied search box brings back all four books.
    QTest::newRow("emptied box") << "Edit4" << "" << QStringList{"CEZA HUKUKU", "İŞ HUKUKU", "CEZA MUHAKEMESİ HUKUKU", "HUKUK"};
    // Edit5 searches authors; lower-case "süzek" finds SARPER SÜZEK.
    QTest::newRow("author") << "Edit5" << "süzek" << QStringList{"İŞ HUKUKU"};
    // Edit1 searches the lent-to name; the apostrophe in O'NEIL must reach the search without an
    // error message.
    QTest::newRow("apostrophe") << "Edit1" << "O'NEIL" << QStringList{"CEZA MUHAKEMESİ HUKUKU"};
}

void TestKutuphane::listSearches()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, titles);
    insert(3, "CEZA HUKUKU");
    insert(1, "İŞ HUKUKU", "SARPER SÜZEK");
    insert(2, "CEZA MUHAKEMESİ HUKUKU", "NUR CENTEL", "O'NEIL STAJYER");
    insert(4, "HUKUK");
    Tkutkitaplistesi list(folder->context);
    list.show();
    QVERIFY(rowsSettled(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.windowTitle(), QString("Kütüphane Kitap Listesi"));
    // Inserted as 3, 1, 2, 4, the books are listed by KODU as 1, 2, 3, 4.
    QCOMPARE(viewColumn(list.grid(), "KITAPADI"), (QStringList{"İŞ HUKUKU", "CEZA MUHAKEMESİ HUKUKU", "CEZA HUKUKU", "HUKUK"}));
    QVERIFY(list.box(box)->geometry().top() > list.grid()->geometry().bottom()); // under the grid
    // For the emptied case an x is typed first and the box then cleared, so the search runs once
    // narrowed and once on an empty box.
    typeText(list.box(box), typed.isEmpty() ? "x" : typed);
    if (typed.isEmpty())
        list.box(box)->clear();
    QVERIFY(rowsSettled(&list));
    QVERIFY(dialogs().messages.isEmpty());
    QStringList shown = viewColumn(list.grid(), "KITAPADI");
    QStringList expected = titles;
    // Both sides are sorted because only which books match is checked, not their order.
    shown.sort();
    expected.sort();
    QCOMPARE(shown, expected);
    // Up or Down goes to the grid, but not from "Emanet Verilen".
    QTest::keyClick(list.box(box), Qt::Key_Down);
    // Down moves focus to the grid from Edit4 and Edit5 but keeps it in Edit1.
    QCOMPARE(focused() == list.grid()->view(), box != "Edit1");
}

void TestKutuphane::bookAddedInTheListGetsANumber()
{
    insert(5, "İCRA VE İFLAS HUKUKU");
    Tkutkitaplistesi list(folder->context);
    list.show();
    QVERIFY(rowsSettled(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    DataGrid *grid = list.grid();
    grid->setFocus();
    // Insert adds a blank row to the grid and makes it the current row.
    QTest::keyClick(grid->view(), Qt::Key_Insert);
    const int added = grid->currentRow();
    typeInto(grid, added, "KITAPADI", "VERGİ HUKUKU");
    // Meanwhile a card stores book 6: the list's book takes 7.
    insert(6, "İŞ HUKUKU");
    // Leaving the new row for book 5 is what stores it, and its number is taken only then: 6 + 1 =
    // 7, not the 6 that was highest plus one when the row was added.
    QVERIFY(grid->setCurrentRow(rowOf(grid, "KODU", 5.0)));
    QVERIFY(dialogs().messages.isEmpty());
    QCOMPARE(rows(), (QStringList{"5=İCRA VE İFLAS HUKUKU", "6=İŞ HUKUKU", "7=VERGİ HUKUKU"}));
    // The grid row gets back the number it was stored under.
    QCOMPARE(grid->value(added, "KODU").toDouble(), 7.0);
    // Changed again, it is updated under that number.
    typeInto(grid, added, "YAZARI", "FERİT SAYGIN");
    // Closing the list stores the pending author change.
    list.close();
    // count(*) = 1 shows the second edit updated row 7 instead of inserting another row with that
    // number.
    QSqlQuery q("select count(*), max(YAZARI) from kutuphane where KODU=7", db);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QString("FERİT SAYGIN"));
}

void TestKutuphane::listDeletesAndOffersItsExports()
{
    insert(1, "ANAYASA HUKUKU");
    insert(2, "İDARE HUKUKU");
    Tkutkitaplistesi list(folder->context);
    list.show();
    QVERIFY(rowsSettled(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.grid()->setCurrentRow(rowOf(list.grid(), "KODU", 1.0)));
    // The first question is answered no and the second yes, so the first delete keeps both rows
    // and the second removes book 1.
    dialogs().answers << false << true;
    list.deleteAction()->trigger();
    QCOMPARE(rows().size(), 2);
    list.deleteAction()->trigger();
    QCOMPARE(rows(), QStringList{"2=İDARE HUKUKU"});
    // The double space and the space before the question mark are part of the expected text.
    QCOMPARE(dialogs().questions.last().text, QString("Kaydı Silmek İstiyormusunuz  ? "));
    // Excel Aktar and Excel Yaz each bring up a save dialog, recorded in order, and both suggest
    // Kitap Listesi.
    list.excelAktarAction()->trigger();
    QTest::mouseClick(list.excelYazButton(), Qt::LeftButton);
    QCOMPARE(dialogs().saveDialogs.size(), 2);
    QCOMPARE(dialogs().saveDialogs.at(0).defaultName, QString("Kitap Listesi"));
    QCOMPARE(dialogs().saveDialogs.at(1).defaultName, QString("Kitap Listesi"));
}

QTEST_MAIN(TestKutuphane)
#include "tst_kutuphane.moc"
