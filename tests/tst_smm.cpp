// The receipt card and its two lists, driven through their real widgets
// against a private database: the card's paths, the amount typed and shown
// both ways, the lists' boxes, editing in place and the file export.
#include "data/widgets/characterlimit.h"
#include "data/grid/datagrid.h"
#include "data/widgets/numberbox.h"
#include "registers/smm/smm.h"
#include "registers/smm/smmdokum.h"
#include "registers/smm/smmlistesi.h"
#include "support/gridtools.h"
#include "support/loginfixture.h"
#include "support/listwait.h"
#include "support/testdb.h"
#include "support/cardkeys.h"
#include "support/xlsreadback.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ruvo;
using CardKeys::typeText;

class TestSmm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensBlank();
    void save_data();
    void save();
    void remove_data();
    void remove();
    void amountTyped_data();
    void amountTyped();
    void amountRefused_data();
    void amountRefused();
    void pick_data();
    void pick();
    void pickingListBoxes_data();
    void pickingListBoxes();
    void listingEditsInPlace();
    void listingAddsAndDeletes();
    void exportKeepsEveryDigit_data();
    void exportKeepsEveryDigit();

private:
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<Tsmm> card;

    FakeDialogs &dialogs() { return folder->dialogs; }
    NumberBox *amountBox() { return qobject_cast<NumberBox *>(card->box("TUTAR")); }
    QLineEdit *line(const QString &column) { return qobject_cast<QLineEdit *>(card->box(column)); }
    void insert(const QString &no, const QString &client, double amount, const QString &eski = QString());
    QStringList rows(); // SMMNO=MUVVEKIL=TUTAR, sorted
    void loadKey(const QString &key);
    QWidget *focused() { return QApplication::focusWidget(); }
};

void TestSmm::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create("t_smm", "KORVEL");
    QVERIFY(db.isOpen());
    folder = std::make_unique<ProgramFolder>("t_smm");
}

void TestSmm::init()
{
    if (!db.isOpen())
        QSKIP("no private database");
    QVERIFY(TestDb::exec(db, "delete from smm"));
    dialogs().clear();
    card = std::make_unique<Tsmm>(folder->context, nullptr);
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
}

void TestSmm::cleanup()
{
    card.reset();
}

void TestSmm::insert(const QString &no, const QString &client, double amount, const QString &eski)
{
    QVERIFY(TestDb::insert(db, "smm", {{"SMMNO", no}, {"MUVVEKIL", client}, {"TUTAR", amount},
                                       {"EESASNO", eski.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : eski}}));
}

QStringList TestSmm::rows()
{
    QStringList out;
    QSqlQuery q("select SMMNO, MUVVEKIL, TUTAR from smm order by SMMNO", db);
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(),
                           q.value(2).isNull() ? QString() : QString::number(q.value(2).toDouble(), 'f', 2)}.join('=');
    return out;
}

void TestSmm::loadKey(const QString &key)
{
    typeText(card->keyBox(), key);
    QTest::keyClick(card->keyBox(), Qt::Key_Return);
}

void TestSmm::opensBlank()
{
    QCOMPARE(card->windowTitle(), QString("Serbest Meslek Makbuzu Girişi"));
    QCOMPARE(focused(), card->keyBox());
    QStringList menu;
    for (const QAction *a : card->popupMenu()->actions())
        menu << a->text() + "|" + a->shortcut().toString();
    QCOMPARE(menu, (QStringList{"Kaydet |F2", "Kayıt Sil|F3", "Cari Listesi|F11", "Değişiklik Geçmişi|", "Çıkış|"}));
    // Enter walks the boxes in the order of the receipt (date boxes keep
    // their keys: Tab).
    loadKey("N-1");
    QStringList order{card->keyBox()->objectName()};
    for (QWidget *w = focused(); order.size() < 10; w = focused()) {
        order << w->objectName();
        QTest::keyClick(w, w->inherits("ruvo::DateBox") ? Qt::Key_Tab : Qt::Key_Return);
    }
    QCOMPARE(CharacterLimit::of(line("SMMNO")), 50);
}

void TestSmm::save_data()
{
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("typed");   // typed afterwards without leaving the box
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");
    const QStringList before{"A-1=AYŞE=100.00"};
    QTest::newRow("new number inserts") << "B-2" << "" << "MEHMET" << "250,5" << ""
                                        << QStringList{"A-1=AYŞE=100.00", "B-2=MEHMET=250.50"};
    QTest::newRow("stored number updates") << "A-1" << "" << "AYŞE KILIÇ" << "1234567,89" << ""
                                           << QStringList{"A-1=AYŞE KILIÇ=1234567.89"};
    QTest::newRow("empty number") << "" << "" << "" << "" << CardBase::nothingToSave() << before;
    // A number typed but never loaded is loaded instead of receiving the card.
    const QString loadedFirst = "Önce %1 numaralı makbuz ekrana getirildi; o kayda bir şey yazılmadı.\n"
                                "Bilgileri gözden geçirip yeniden kaydediniz.";
    QTest::newRow("typed over a stored receipt") << "C-3" << "A-1" << "BAŞKA" << "5" << loadedFirst.arg("A-1") << before;
    QTest::newRow("typed new number") << "C-3" << "D-4" << "KOPYA" << "7" << loadedFirst.arg("D-4") << before;
}

void TestSmm::save()
{
    QFETCH(QString, load);
    QFETCH(QString, typed);
    QFETCH(QString, client);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    insert("A-1", "AYŞE", 100);
    if (!load.isEmpty()) {
        loadKey(load);
        typeText(card->box("MUVVEKIL"), client);
        typeText(amountBox(), amount);
    }
    if (!typed.isEmpty())
        typeText(card->keyBox(), typed);
    QTest::keyClick(focused(), Qt::Key_F2);
    QCOMPARE(dialogs().messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(this->rows(), rows);
    if (message.isEmpty()) {
        QVERIFY(card->keyBox()->text().isEmpty());
        QVERIFY(amountBox()->text().isEmpty());
        QCOMPARE(focused(), card->keyBox());
    }
}

void TestSmm::remove_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("yes") << "A-1" << true << QStringList() << 1 << QStringList{"B-2=MEHMET=2.00"};
    QTest::newRow("no") << "A-1" << false << QStringList() << 1 << QStringList{"A-1=AYŞE=1.00", "B-2=MEHMET=2.00"};
    QTest::newRow("empty number") << "" << true << QStringList{CardBase::nothingToDelete()} << 0
                                  << QStringList{"A-1=AYŞE=1.00", "B-2=MEHMET=2.00"};
}

void TestSmm::remove()
{
    QFETCH(QString, key);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, questions);
    QFETCH(QStringList, rows);
    insert("A-1", "AYŞE", 1);
    insert("B-2", "MEHMET", 2);
    if (!key.isEmpty())
        loadKey(key);
    dialogs().answers.enqueue(answer);
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    QCOMPARE(dialogs().messages, messages);
    QCOMPARE(dialogs().questions.size(), questions);
    if (questions)
        QVERIFY(dialogs().questions.first().text.startsWith(CardBase::deleteQuestion()));
    QCOMPARE(this->rows(), rows);
}

void TestSmm::amountTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");     // the box after it was left
    QTest::addColumn<QString>("editing");   // the box when entered again
    QTest::newRow("decimal comma") << "1234,5" << 1234.5 << "1.234,50" << "1234,5";
    QTest::newRow("decimal point") << "1234.5" << 1234.5 << "1.234,50" << "1234,5";
    QTest::newRow("thousands points") << "1.234.567,89" << 1234567.89 << "1.234.567,89" << "1234567,89";
    QTest::newRow("every digit") << "1234567,89" << 1234567.89 << "1.234.567,89" << "1234567,89";
    QTest::newRow("whole") << "25000" << 25000.0 << "25.000,00" << "25000";
    QTest::newRow("negative") << "-3" << -3.0 << "-3,00" << "-3";
    QTest::newRow("leading zero group is no thousands group") << "0.125" << 0.125 << "0,125" << "0,125";
    QTest::newRow("thousands point") << "2.500" << 2500.0 << "2.500,00" << "2500";
    QTest::newRow("thousands point and comma") << "1.234,5" << 1234.5 << "1.234,50" << "1234,5";
    QTest::newRow("three decimals shown as stored") << "12,345" << 12.345 << "12,345" << "12,345";
    QTest::newRow("fifteen digits") << "1234567890123,45" << 1234567890123.45 << "1.234.567.890.123,45"
                                    << "1234567890123,45";
}

void TestSmm::amountTyped()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(QString, editing);
    loadKey("N-1");
    typeText(amountBox(), typed);
    QTest::keyClick(amountBox(), Qt::Key_Up);   // leaves the box
    QVERIFY(focused() != amountBox());
    QCOMPARE(amountBox()->text(), shown);
    amountBox()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(amountBox()->text(), editing);
    QTest::keyClick(amountBox(), Qt::Key_F2);
    QVERIFY(dialogs().messages.isEmpty());
    QSqlQuery q("select TUTAR from smm where SMMNO='N-1'", db);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), stored);
    // Loaded again it shows the same.
    loadKey("N-1");
    QCOMPARE(amountBox()->text(), shown);
}

void TestSmm::amountRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // its start
    QTest::newRow("no number") << "12a" << "'12a' geçerli bir sayı değil.";
    QTest::newRow("more digits than a double keeps")
        << "99999999999999999999" << "'99999999999999999999' bu kadar basamakla saklanamaz";
    QTest::newRow("two decimal commas") << "1,2,3" << "'1,2,3' geçerli bir sayı değil.";
    QTest::newRow("points that group nothing") << "1.23.4" << "'1.23.4' geçerli bir sayı değil.";
}

void TestSmm::amountRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    loadKey("N-1");
    typeText(amountBox(), typed);
    // Leaving the box by mouse is refused, the cursor comes back.
    card->box("AVUKAT")->setFocus(Qt::MouseFocusReason);
    QCOMPARE(dialogs().messages, QStringList{NumberBox::notANumber(typed)});
    QVERIFY2(dialogs().messages.first().startsWith(message), qPrintable(dialogs().messages.first()));
    QTRY_COMPARE(focused(), static_cast<QWidget *>(amountBox()));
    // Clicking "Kaydet" leaves the box too: told again, nothing saved.
    QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    QCOMPARE(dialogs().messages.size(), 2);
    QTRY_COMPARE(focused(), static_cast<QWidget *>(amountBox()));
    // F2 from the box is refused without telling the same again.
    QTest::keyClick(amountBox(), Qt::Key_F2);
    QCOMPARE(dialogs().messages.size(), 2);
    QVERIFY(rows().isEmpty());
    typeText(amountBox(), "12");
    QTest::keyClick(amountBox(), Qt::Key_F2);
    QCOMPARE(rows(), QStringList{"N-1==12.00"});
}

void TestSmm::pick_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("row chosen") << true;
    QTest::newRow("Esc") << false;
}

void TestSmm::pick()
{
    QFETCH(bool, ok);
    insert("A-1", "AYŞE", 1234567.89);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [timer, ok] {
        auto *list = qobject_cast<Tsmmlistesi *>(QApplication::activeModalWidget());
        if (!list)
            return;
        timer->stop();
        timer->deleteLater();
        if (ok)
            QTest::keyClick(list->grid()->view(), Qt::Key_Return);
        else
            QTest::keyClick(list, Qt::Key_Escape);
    });
    timer->start(20);
    QTest::keyClick(card->keyBox(), Qt::Key_F11);
    QCOMPARE(card->keyBox()->text(), ok ? QString("A-1") : QString());
    QCOMPARE(line("MUVVEKIL")->text(), ok ? QString("AYŞE") : QString());
    QCOMPARE(amountBox()->text(), ok ? QString("1.234.567,89") : QString());
}

void TestSmm::pickingListBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");   // SMMNO of the rows, in order
    QTest::addColumn<QString>("current");
    const QStringList all{"10", "20", "30"};
    QTest::newRow("locate number") << "Edit1" << "2" << all << "20";
    QTest::newRow("locate old docket") << "Edit5" << "2024/7" << all << "30";
    QTest::newRow("locate finds nothing") << "Edit5" << "X" << all << "10";
    QTest::newRow("client words") << "Edit4" << "ay kı" << QStringList{"10"} << "10";
    QTest::newRow("client lower case") << "Edit4" << "mehmet" << QStringList{"20"} << "20";
}

void TestSmm::pickingListBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    QFETCH(QString, current);
    insert("10", "AYŞE KILIÇ", 1, "2023/1");
    insert("20", "MEHMET ÖZ", 2, "2024/1");
    insert("30", "ZEYNEP", 3, "2024/77");
    Tsmmlistesi list(folder->context);
    list.show();
    QVERIFY(rowsSettled(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.windowTitle(), QString("Smm Listesi"));
    typeText(list.box(box), typed);
    QVERIFY(rowsSettled(&list));
    QCOMPARE(viewColumn(list.grid(), "SMMNO"), shown);
    QCOMPARE(list.grid()->currentValue("SMMNO").toString(), current);
    QCOMPARE(list.grid()->displayText(list.grid()->currentRow(), "TUTAR"),
             QString("%1,00").arg(list.grid()->currentValue("TUTAR").toInt()));
    // The arrow keys move to the grid only from the number and client boxes.
    QTest::keyClick(list.box(box), Qt::Key_Down);
    QCOMPARE(focused() == list.grid()->view(), box == "Edit1" || box == "Edit4");
}

void TestSmm::listingEditsInPlace()
{
    insert("10", "AYŞE", 1);
    insert("20", "MEHMET", 2);
    Tsmmdokum list(folder->context);
    list.show();
    QVERIFY(rowsSettled(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(viewColumn(list.grid(), "MUVVEKIL"), (QStringList{"AYŞE", "MEHMET"}));
    DataGrid *grid = list.grid();
    typeInto(grid, rowOf(grid, "SMMNO", "10"), "TUTAR", "1234567,89");
    typeInto(grid, rowOf(grid, "SMMNO", "10"), "MUVVEKIL", "AYŞE KILIÇ");
    QVERIFY(grid->setCurrentRow(rowOf(grid, "SMMNO", "20")));   // leaving the row writes it
    QCOMPARE(rows(), (QStringList{"10=AYŞE KILIÇ=1234567.89", "20=MEHMET=2.00"}));
    QCOMPARE(grid->displayText(rowOf(grid, "SMMNO", "10"), "TUTAR"), QString("1.234.567,89"));
    // A row changed elsewhere meanwhile is not overwritten unasked.
    QVERIFY(TestDb::exec(db, "update smm set MUVVEKIL='BAŞKASI' where SMMNO='20'"));
    typeInto(grid, rowOf(grid, "SMMNO", "20"), "MUVVEKIL", "BENİM");
    dialogs().answers << true;   // "Vazgeç" to the clash question, then close without it
    list.close();
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(dialogs().clashQuestions().size(), 1);
    QCOMPARE(rows(), (QStringList{"10=AYŞE KILIÇ=1234567.89", "20=BAŞKASI=2.00"}));
}

void TestSmm::listingAddsAndDeletes()
{
    insert("10", "AYŞE", 1);
    Tsmmdokum list(folder->context);
    list.show();
    QVERIFY(rowsSettled(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    DataGrid *grid = list.grid();
    grid->setFocus();
    // Down on the last row adds one; an untouched new row is not stored.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QCOMPARE(grid->rowCount(), 2);
    QTest::keyClick(grid->view(), Qt::Key_Up);
    QCOMPARE(rows(), QStringList{"10=AYŞE=1.00"});
    // Insert adds one; filled in, it is stored when left.
    QTest::keyClick(grid->view(), Qt::Key_Insert);
    const int added = grid->currentRow();
    typeInto(grid, added, "SMMNO", "30");
    typeInto(grid, added, "TUTAR", "99,9");
    QVERIFY(grid->setCurrentRow(rowOf(grid, "SMMNO", "10")));
    QCOMPARE(rows(), (QStringList{"10=AYŞE=1.00", "30==99.90"}));
    // Ctrl+Del asks first.
    dialogs().answers << false << true;
    QTest::keyClick(grid->view(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(rows(), (QStringList{"10=AYŞE=1.00", "30==99.90"}));
    QTest::keyClick(grid->view(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(dialogs().questions.size(), 2);
    QCOMPARE(rows(), QStringList{"30==99.90"});
}

void TestSmm::exportKeepsEveryDigit_data()
{
    QTest::addColumn<bool>("listing");
    QTest::newRow("picking list") << false;
    QTest::newRow("listing") << true;
}

void TestSmm::exportKeepsEveryDigit()
{
    REQUIRE_XLRD();
    QFETCH(bool, listing);
    insert("10", "AYŞE", 1234567.89);
    insert("20", "MEHMET", 0.1);
    std::unique_ptr<ListScreen> list;
    if (listing)
        list = std::make_unique<Tsmmdokum>(folder->context);
    else
        list = std::make_unique<Tsmmlistesi>(folder->context);
    list->show();
    QVERIFY(rowsSettled(list.get()));
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    const QString path = folder->dir.filePath("makbuz.txt");
    dialogs().fileNames << path;
    QTest::mouseClick(list->excelYazButton(), Qt::LeftButton);
    QCOMPARE(dialogs().saveDialogs.size(), 1);
    QCOMPARE(dialogs().saveDialogs.first().defaultName, QString("smm listesi"));
    READ_BACK(book, folder->dir.filePath("makbuz.xls"));
    const QJsonObject rows = XlsReadBack::sheet(book, 0).value("rows").toObject();
    auto cell = [&rows](int row, int column) { return rows.value(QString::number(row)).toArray().at(column).toObject(); };
    int amount = -1;
    for (int c = 0; c < rows.value("0").toArray().size(); ++c)
        if (cell(0, c).value("v").toString() == "TUTAR")
            amount = c;
    QVERIFY(amount >= 0);
    QCOMPARE(cell(1, amount).value("t").toInt(), int(XlsReadBack::Number));
    QCOMPARE(cell(1, amount).value("v").toDouble(), 1234567.89);
    QCOMPARE(cell(2, amount).value("v").toDouble(), 0.1);
    QVERIFY(dialogs().messages.isEmpty());
}

QTEST_MAIN(TestSmm)
#include "tst_smm.moc"
