// The address card and the label screen, driven through their widgets
// against the private database.
#include "data/context.h"
#include "data/grid/datagrid.h"
#include "data/grid/gridmodel.h"
#include "data/lists/searchbox.h"
#include "data/report/reportdesigner.h"
#include "data/serversettings.h"
#include "registers/adres/adres.h"
#include "registers/adres/adresdefteri.h"
#include "registers/adres/yazdir.h"
#include "shell/screens.h"

#include "cutproxy.h"
#include "fakedialogs.h"
#include "pdfreadback.h"
#include "testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

using namespace ruvo;

namespace {

void type(QWidget *w, const QString &text)
{
    w->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Keys as the keyboard sends them: each to whatever has the focus then.
void keys(const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QLineEdit *lineBox(Tadresdefteri *card, const char *column)
{
    return qobject_cast<QLineEdit *>(card->box(QLatin1String(column)));
}

// A click on a grid row, as the user picks it.
void pick(DataGrid *grid, int row)
{
    QTreeView *view = grid->view();
    auto *model = static_cast<GridModel *>(view->model());
    const QModelIndex idx = model->indexOfSourceRow(row, 0);
    QVERIFY(idx.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(idx).center());
}

const QString kTemplates = QStringLiteral(RUVO_SOURCE_DIR "/registers/adres/templates/");

} // namespace

class TestAdres : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromMainWindow_data();
    void opensFromMainWindow();
    void emptyName_data();
    void emptyName();
    void saveUpdateAndTwins();
    void remove_data();
    void remove();
    void searchAsksBeforeDroppingTypedContact_data();
    void searchAsksBeforeDroppingTypedContact();
    void groupsReadWhenActive();
    void closingAsksAboutTypedContact_data();
    void closingAsksAboutTypedContact();
    void searchKeysStayInSearchBox();
    void gridDownSavesAndKeepsFocus_data();
    void gridDownSavesAndKeepsFocus();
    void cursorsKeptWhenActiveAgain();
    void overwriteWritesTheSameContact_data();
    void overwriteWritesTheSameContact();
    void cutAtCommitNeverStoredTwice_data();
    void cutAtCommitNeverStoredTwice();
    void typingRightAfterClickEditsTheCell();

    void aktarRefusesDuplicate();
    void tumuAfterGroupSearch();
    void cikarAndTemizle();
    void print_data();
    void print();
    void designOpensOnTemplate();

private:
    Tadresdefteri *openCard();
    Tyazdir *openLabels();
    QList<QVariantList> stored(const QString &columns = QStringLiteral("ADISOYADI, ADRES, SEMT"));

    QSqlDatabase db_;
    FakeDialogs dialogs_;
    Context context_;
    QTemporaryDir appDir_;
    QList<QPointer<QWidget>> windows_;
};

void TestAdres::initTestCase()
{
    REQUIRE_TESTDB();
    db_ = TestDb::create(QStringLiteral("t_adres"), QStringLiteral("KORVEL"));
    QVERIFY(db_.isOpen());
    context_.dialogs = &dialogs_;
    context_.appDir = appDir_.path();
}

void TestAdres::init()
{
    dialogs_.clear();
    QVERIFY(TestDb::exec(db_, QStringLiteral("delete from adres")));
    QVERIFY(TestDb::exec(db_, QStringLiteral("delete from grup")));
    for (const char *g : {"MÜVEKKİL", "NOTER"})
        QVERIFY(TestDb::insert(db_, QStringLiteral("grup"), {{QStringLiteral("AVUKAT"), QString::fromUtf8(g)}}));
    const struct { const char *name, *adres, *semt, *grup, *tel; } rows[] = {
        {"AYŞE KILIÇ", "BAHARİYE CAD. NO:14", "KADIKÖY", "MÜVEKKİL", "0532 411 20 35"},
        {"KADIKÖY 7. NOTERLİĞİ", "RIHTIM CAD. NO:24", "KADIKÖY", "NOTER", "0216 336 07 07"},
        {"ÖZKAN İNŞAAT", "İKİTELLİ OSB", "BAŞAKŞEHİR", "MÜVEKKİL", "0212 549 33 00"},
        {"ŞİŞLİ 3. NOTERLİĞİ", "HALASKARGAZİ CAD.", "ŞİŞLİ", "NOTER", "0212 231 00 00"},
    };
    for (const auto &r : rows)
        QVERIFY(TestDb::insert(db_, QStringLiteral("adres"),
                               {{"ADISOYADI", QString::fromUtf8(r.name)}, {"ADRES", QString::fromUtf8(r.adres)},
                                {"SEMT", QString::fromUtf8(r.semt)}, {"GRUPADI", QString::fromUtf8(r.grup)},
                                {"TELEFON", QString::fromUtf8(r.tel)}}));
    for (const QString &f : {adres::labelsFile(), adres::listFile()}) {
        QFile::remove(appDir_.filePath(f));
        QVERIFY(QFile::copy(kTemplates + f, appDir_.filePath(f)));
    }
}

void TestAdres::cleanup()
{
    for (const QPointer<QWidget> &w : windows_)
        delete w;
    windows_.clear();
    // Windows the screens opened (designers, previews, label screens); a
    // preview goes with the label screen that owns it.
    QList<QPointer<QWidget>> opened;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<ReportDesigner *>(w) || qobject_cast<QPrintPreviewDialog *>(w) || qobject_cast<Tyazdir *>(w))
            opened << w;
    for (const QPointer<QWidget> &w : opened)
        delete w;
}

Tadresdefteri *TestAdres::openCard()
{
    const ScreenFactory make = screenFactory(QStringLiteral("Tadresdefteri"));
    if (!make)
        return nullptr;
    auto *card = qobject_cast<Tadresdefteri *>(make(context_, nullptr));
    windows_ << card;
    card->show();
    card->activateWindow();
    return QTest::qWaitForWindowActive(card) ? card : nullptr;
}

Tyazdir *TestAdres::openLabels()
{
    auto *s = new Tyazdir(context_);
    windows_ << s;
    s->show();
    return QTest::qWaitForWindowExposed(s) ? s : nullptr;
}

QList<QVariantList> TestAdres::stored(const QString &columns)
{
    QList<QVariantList> out;
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("select %1 from adres").arg(columns)))
        qWarning() << q.lastError().text();
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << (q.isNull(i) ? QVariant() : q.value(i));
        out << r;
    }
    return out;
}

void TestAdres::opensFromMainWindow_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("title");
    QTest::newRow("Adres Defteri") << "Tadresdefteri" << "Adres Telefon Girişi";
    QTest::newRow("Adres Grup Tanımı") << "Tadresgrup" << "Adres Grup Tanımı";
}

void TestAdres::opensFromMainWindow()
{
    QFETCH(QString, windowClass);
    QFETCH(QString, title);
    const ScreenFactory make = screenFactory(windowClass);
    QVERIFY(make);
    QWidget *w = make(context_, nullptr);
    windows_ << w;
    QCOMPARE(QString(w->metaObject()->className()), "ruvo::" + windowClass);
    QCOMPARE(w->windowTitle(), title);
}

void TestAdres::emptyName_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Kaydet") << "dxButton1" << "Ekranda Kayıtedilecek Bilgi Yok";
    QTest::newRow("Sil") << "dxButton2" << "Ekranda Silinecek Bilgi Yok";
}

void TestAdres::emptyName()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    QVERIFY(card->isMaximized() || card->geometry() == card->screen()->availableGeometry());
    type(card->box("ADRES"), "yalnız adres");
    QTest::mouseClick(card->button(button), Qt::LeftButton);
    QCOMPARE(dialogs_.messages, QStringList{message});
    QVERIFY(dialogs_.questions.isEmpty());
    QCOMPARE(stored().size(), 4);
    QCOMPARE(QApplication::focusWidget(), card->box("ADISOYADI"));
}

// A new contact with only a name is inserted; picked in the grid and
// changed it is updated; the same name can be saved twice.
void TestAdres::saveUpdateAndTwins()
{
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    QVERIFY(card->isOnNewRow());
    QCOMPARE(card->grid()->rowCount(), 5);
    QCOMPARE(QApplication::focusWidget(), card->box("ADISOYADI"));

    type(card->box("ADISOYADI"), "ilknur şen");
    QCOMPARE(card->grid()->value(4, "ADISOYADI").toString(), QStringLiteral("İLKNUR ŞEN"));   // the grid follows
    QTest::keyClick(card, Qt::Key_F2);
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(stored("ADISOYADI, ADRES, TELEFON").last(), (QVariantList{"İLKNUR ŞEN", QVariant(), QVariant()}));
    QVERIFY(card->isOnNewRow());
    QCOMPARE(card->grid()->rowCount(), 6);
    QCOMPARE(qobject_cast<QLineEdit *>(card->box("ADISOYADI"))->text(), QString());

    // Enter moves through the boxes: name, address, district.
    pick(card->grid(), 4);
    QCOMPARE(card->currentRow(), 4);
    QCOMPARE(qobject_cast<QLineEdit *>(card->box("ADISOYADI"))->text(), QStringLiteral("İLKNUR ŞEN"));
    card->box("ADISOYADI")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    type(QApplication::focusWidget(), "acıbadem cad.");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    type(QApplication::focusWidget(), "kadıköy");
    QTest::mouseClick(card->button("dxButton1"), Qt::LeftButton);
    QCOMPARE(stored().size(), 5);
    QCOMPARE(stored().last(), (QVariantList{"İLKNUR ŞEN", "ACIBADEM CAD.", "KADIKÖY"}));

    type(card->box("ADISOYADI"), "İLKNUR ŞEN");
    QTest::keyClick(card, Qt::Key_F2);
    QCOMPARE(stored("ADISOYADI").count(QVariantList{"İLKNUR ŞEN"}), 2);
}

void TestAdres::remove_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestAdres::remove()
{
    QFETCH(bool, answer);
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    pick(card->grid(), 1);
    dialogs_.answers << answer;
    QTest::keyClick(card, Qt::Key_F3);
    QCOMPARE(dialogs_.questions.size(), 1);
    QCOMPARE(dialogs_.questions[0].title, QStringLiteral("Dikkat"));
    QCOMPARE(dialogs_.questions[0].text, QStringLiteral("Kaydı Silmek İstiyormusunuz  ? "));
    QCOMPARE(stored("ADISOYADI").contains(QVariantList{"KADIKÖY 7. NOTERLİĞİ"}), !answer);
    QCOMPARE(stored().size(), answer ? 3 : 4);
    QCOMPARE(card->isOnNewRow(), answer);
}

void TestAdres::searchAsksBeforeDroppingTypedContact_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no drops it") << false;
    QTest::newRow("yes saves it first") << true;
}

void TestAdres::searchAsksBeforeDroppingTypedContact()
{
    QFETCH(bool, answer);
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    type(card->box("ADISOYADI"), "YARIM KALAN");
    dialogs_.answers << answer;
    type(card->searchBox("Edit1"), "not");
    QCOMPARE(dialogs_.questions.size(), 1);   // once, not on every key
    QCOMPARE(dialogs_.questions[0].text, Tadresdefteri::kUnsavedOnSearch);
    QCOMPARE(stored("ADISOYADI").contains(QVariantList{"YARIM KALAN"}), answer);
    // The rows found, the first of them current.
    QCOMPARE(card->storedRowCount(), 2);
    QCOMPARE(card->currentRow(), 0);
    QCOMPARE(qobject_cast<QLineEdit *>(card->box("ADISOYADI"))->text(), QStringLiteral("KADIKÖY 7. NOTERLİĞİ"));
    // The telephone box searches the first telephone column.
    type(card->searchBox("Edit5"), "0212");
    QCOMPARE(card->storedRowCount(), 2);
    QCOMPARE(dialogs_.questions.size(), 1);
}

void TestAdres::groupsReadWhenActive()
{
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    QCOMPARE(card->groupBox()->count(), 2);
    QVERIFY(TestDb::insert(db_, QStringLiteral("grup"), {{QStringLiteral("AVUKAT"), QStringLiteral("BİLİRKİŞİ")}}));
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(card));
    QCOMPARE(card->groupBox()->count(), 3);
    QCOMPARE(card->groupBox()->itemText(2), QStringLiteral("BİLİRKİŞİ"));
}

void TestAdres::closingAsksAboutTypedContact_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("rows");
    QTest::newRow("nothing typed") << "" << false << 0 << 4;
    QTest::newRow("no drops it") << "YENİ KİŞİ" << false << 1 << 4;
    QTest::newRow("yes saves it") << "YENİ KİŞİ" << true << 1 << 5;
}

void TestAdres::closingAsksAboutTypedContact()
{
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(int, rows);
    QPointer<Tadresdefteri> card = openCard();
    QVERIFY(card);
    if (!typed.isEmpty())
        type(card->box("ADISOYADI"), typed);
    dialogs_.answers << answer;
    QTest::keyClick(card->box("ADISOYADI"), Qt::Key_Escape);
    QCOMPARE(dialogs_.questions.size(), questions);
    QTRY_VERIFY(card.isNull());   // closed (and deleted) either way
    QCOMPARE(stored().size(), rows);
}

// The save a search asks for leaves the cursor in the search box: the
// rest of the typed search searches, and no contact takes its letters.
void TestAdres::searchKeysStayInSearchBox()
{
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    type(card->box("ADISOYADI"), "ahmet");
    SearchBox *search = card->searchBox("Edit1");
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), search);
    dialogs_.answers << true;
    keys("ayşe");
    QCOMPARE(dialogs_.questions.size(), 1);
    QCOMPARE(search->text(), QStringLiteral("AYŞE"));
    QCOMPARE(QApplication::focusWidget(), search);
    QCOMPARE(card->storedRowCount(), 1);
    QCOMPARE(card->currentRow(), 0);
    QCOMPARE(lineBox(card, "ADISOYADI")->text(), QStringLiteral("AYŞE KILIÇ"));
    QVERIFY(!card->isModified());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(stored("ADISOYADI").count(QVariantList{"AYŞE KILIÇ"}), 1);
    QCOMPARE(stored("ADISOYADI").count(QVariantList{"AHMET"}), 1);
    QCOMPARE(stored().size(), 5);
}

void TestAdres::gridDownSavesAndKeepsFocus_data()
{
    QTest::addColumn<bool>("mouse");   // into the cell by a double click rather than by typing
    QTest::newRow("typed") << false;
    QTest::newRow("double click") << true;
}

// A cell edited in the grid and left with Down: that contact is stored, the
// cursor stays in the grid, and what is typed next edits the grid's cell of
// the next contact, never the name box.
void TestAdres::gridDownSavesAndKeepsFocus()
{
    QFETCH(bool, mouse);
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    DataGrid *grid = card->grid();
    QTreeView *view = grid->view();
    pick(grid, 0);
    auto *model = static_cast<GridModel *>(view->model());
    const QModelIndex phone = model->indexOfSourceRow(0, model->columnOf(QStringLiteral("TELEFON")));
    view->setCurrentIndex(phone);
    view->setFocus();
    if (mouse) {
        const QPoint at = view->visualRect(phone).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
    }
    keys("0555");
    QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTRY_COMPARE(card->currentRow(), 1);
    QCOMPARE(stored("ADISOYADI, TELEFON").first(), (QVariantList{"AYŞE KILIÇ", "0555"}));
    QVERIFY(view->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == view);
    keys("x");
    QCOMPARE(lineBox(card, "ADISOYADI")->text(), QStringLiteral("KADIKÖY 7. NOTERLİĞİ"));
    QCOMPARE(card->record().text("ADISOYADI"), QStringLiteral("KADIKÖY 7. NOTERLİĞİ"));
    QCOMPARE(stored("ADISOYADI").count(QVariantList{"KADIKÖY 7. NOTERLİĞİ"}), 1);
}

// Another window in between (the group screen) leaves every box with its
// text and cursor: typing on goes where it went before.
void TestAdres::cursorsKeptWhenActiveAgain()
{
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    pick(card->grid(), 0);
    QLineEdit *name = lineBox(card, "ADISOYADI");
    QLineEdit *address = lineBox(card, "ADRES");
    QLineEdit *group = card->groupBox()->lineEdit();
    QTest::mouseClick(name, Qt::LeftButton);
    name->setCursorPosition(4);
    group->setCursorPosition(3);
    QTest::mouseClick(address, Qt::LeftButton);
    address->setCursorPosition(8);
    keys("X");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(card));
    QCOMPARE(name->cursorPosition(), 4);
    QCOMPARE(group->cursorPosition(), 3);
    QCOMPARE(group->text(), QStringLiteral("MÜVEKKİL"));
    QCOMPARE(QApplication::focusWidget(), address);
    QCOMPARE(address->cursorPosition(), 9);
    keys("Y");
    QCOMPARE(address->text(), QStringLiteral("BAHARİYEXY CAD. NO:14"));
    QTest::keyClick(address, Qt::Key_F2);
    QCOMPARE(stored().first(), (QVariantList{"AYŞE KILIÇ", "BAHARİYEXY CAD. NO:14", "KADIKÖY"}));
}

void TestAdres::overwriteWritesTheSameContact_data()
{
    QTest::addColumn<QString>("elsewhere");   // what another user did meanwhile
    QTest::addColumn<QStringList>("twins");   // ADRES|SEMT|TELEFON of the two contacts afterwards
    QTest::newRow("changed: written over it")
        << "update adres set SEMT='ŞİŞLİ' where ADRES='YENİ ADRES'"
        << QStringList{"BAHARİYE CAD. NO:14|KADIKÖY|0532 411 20 35", "YENİ ADRES||0533"};
    QTest::newRow("deleted: stored again")
        << "delete from adres where ADRES='YENİ ADRES'"
        << QStringList{"BAHARİYE CAD. NO:14|KADIKÖY|0532 411 20 35", "YENİ ADRES||0533"};
}

// Two contacts of one name; the second is changed on the card while another
// user changes (or deletes) it: "Üzerine Yaz" writes over that contact and
// no other, and never adds a row beside it.
void TestAdres::overwriteWritesTheSameContact()
{
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, twins);
    QVERIFY(TestDb::insert(db_, QStringLiteral("adres"),
                           {{"ADISOYADI", QStringLiteral("AYŞE KILIÇ")}, {"ADRES", QStringLiteral("YENİ ADRES")},
                            {"TELEFON", QStringLiteral("0532 411 20 35")}}));
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    pick(card->grid(), 4);
    QCOMPARE(lineBox(card, "ADRES")->text(), QStringLiteral("YENİ ADRES"));
    QVERIFY(TestDb::exec(db_, elsewhere));
    QLineEdit *phone = lineBox(card, "TELEFON");
    QTest::mouseClick(phone, Qt::LeftButton);
    phone->selectAll();
    keys("0533");
    dialogs_.clashAnswers << ClashAnswer::Overwrite;
    QTest::keyClick(phone, Qt::Key_F2);
    QCOMPARE(dialogs_.clashQuestions().size(), 1);
    QCOMPARE(dialogs_.messages, QStringList());
    QStringList got;
    for (const QVariantList &r : stored("ADISOYADI, ADRES, SEMT, TELEFON"))
        if (r.first() == QStringLiteral("AYŞE KILIÇ"))
            got << QStringList{r[1].toString(), r[2].toString(), r[3].toString()}.join('|');
    got.sort();
    QCOMPARE(got, twins);
    QCOMPARE(stored().size(), 5);
    QVERIFY(card->isOnNewRow());
}

void TestAdres::cutAtCommitNeverStoredTwice_data()
{
    QTest::addColumn<bool>("reachesServer");   // the commit was done, only its answer was lost
    QTest::addColumn<QString>("told");
    QTest::newRow("commit lost") << false << "yazılmamış";
    QTest::newRow("answer lost") << true << "bilgileriniz yazılmış";
}

// The connection ends while a new contact is committed. Found stored, the
// card holds that contact: saving again updates it. Found not stored,
// saving again stores it once.
void TestAdres::cutAtCommitNeverStoredTwice()
{
    QFETCH(bool, reachesServer);
    QFETCH(QString, told);
    CutProxy proxy(TestDb::host(), TestDb::port());
    const Status connected = proxy.connectProgram(QStringLiteral("CUT"), QStringLiteral("t_adres"));
    QVERIFY2(connected, qPrintable(connected.message()));
    struct Cleanup {
        Context &context;
        ~Cleanup()
        {
            context.connection = QStringLiteral("KORVEL");
            QSqlDatabase::removeDatabase(QStringLiteral("CUT"));
        }
    } cleanup{context_};
    context_.connection = QStringLiteral("CUT");
    {
        Tadresdefteri *card = openCard();
        QVERIFY(card);
        type(card->box("ADISOYADI"), "yeni kişi");
        proxy.cut(reachesServer ? CutProxy::Cut::AfterCommit : CutProxy::Cut::BeforeCommit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(proxy.cuts(), 1);
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY2(dialogs_.messages[0].contains(told), qPrintable(dialogs_.messages[0]));
        QCOMPARE(stored("ADISOYADI").count(QVariantList{"YENİ KİŞİ"}), reachesServer ? 1 : 0);
        QCOMPARE(lineBox(card, "ADISOYADI")->text(), QStringLiteral("YENİ KİŞİ"));

        type(card->box("TELEFON"), "0212");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(stored("ADISOYADI, TELEFON").count(QVariantList{"YENİ KİŞİ", "0212"}), 1);
        QCOMPARE(stored().size(), 5);
        delete card;
    }
}

// A click on the current contact's row waits a double-click time before it
// opens the cell's editor; a letter typed meanwhile goes into that cell and
// never moves the grid to the next name starting with it.
void TestAdres::typingRightAfterClickEditsTheCell()
{
    Tadresdefteri *card = openCard();
    QVERIFY(card);
    DataGrid *grid = card->grid();
    pick(grid, 0);
    pick(grid, 0);
    keys("K");
    QCOMPARE(card->currentRow(), 0);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && grid->view()->isAncestorOf(editor));
    QCOMPARE(editor->text(), QStringLiteral("K"));
    QTest::keyClick(editor, Qt::Key_Down);
    QTRY_COMPARE(card->currentRow(), 1);
    QCOMPARE(stored("ADISOYADI").count(QVariantList{"K"}), 1);
    QCOMPARE(stored("ADISOYADI").count(QVariantList{"KADIKÖY 7. NOTERLİĞİ"}), 1);
    QCOMPARE(stored("ADISOYADI").count(QVariantList{"AYŞE KILIÇ"}), 0);
}

void TestAdres::aktarRefusesDuplicate()
{
    Tyazdir *s = openLabels();
    QVERIFY(s);
    QCOMPARE(QApplication::focusWidget(), s->nameBox());
    QCOMPARE(s->contacts()->rowCount(), 4);
    QVERIFY(s->labelsChoice()->isChecked());
    pick(s->contacts(), 0);
    QTest::mouseClick(s->button("Aktar"), Qt::LeftButton);
    QCOMPARE(s->selection().count(), 1);
    QCOMPARE(s->selection().text(0, "SEMT"), QStringLiteral("KADIKÖY"));
    QCOMPARE(s->contacts()->currentRow(), 1);   // moved on
    pick(s->contacts(), 0);
    QTest::mouseClick(s->button("Aktar"), Qt::LeftButton);
    QCOMPARE(dialogs_.messages, QStringList{QStringLiteral("Seçili Ürün Daha Önce Aktarılmış")});
    QCOMPARE(s->selection().count(), 1);
}

void TestAdres::tumuAfterGroupSearch()
{
    Tyazdir *s = openLabels();
    QVERIFY(s);
    pick(s->contacts(), 3);
    QTest::mouseClick(s->button("Aktar"), Qt::LeftButton);
    type(s->groupBox(), "müv");   // upper case as typed: MÜV
    QCOMPARE(s->groupBox()->text(), QStringLiteral("MÜV"));
    QCOMPARE(s->contacts()->rowCount(), 2);
    QTest::mouseClick(s->button("Tumu"), Qt::LeftButton);
    QCOMPARE(s->selection().count(), 2);
    QStringList names{s->selection().text(0, "ADISOYADI"), s->selection().text(1, "ADISOYADI")};
    names.sort();
    QCOMPARE(names, (QStringList{"AYŞE KILIÇ", "ÖZKAN İNŞAAT"}));
    QCOMPARE(s->selectionGrid()->rowCount(), 2);
    QVERIFY(s->contacts()->isVisible());
    QVERIFY(!s->gauge()->isVisible());
    QCOMPARE(s->gauge()->value(), 100);
}

void TestAdres::cikarAndTemizle()
{
    Tyazdir *s = openLabels();
    QVERIFY(s);
    QTest::mouseClick(s->button("Tumu"), Qt::LeftButton);
    QCOMPARE(s->selection().count(), 4);
    pick(s->selectionGrid(), 1);
    QTest::mouseClick(s->button("Cikar"), Qt::LeftButton);
    QCOMPARE(s->selection().count(), 3);
    QCOMPARE(s->selectionGrid()->currentRow(), 1);
    QCOMPARE(s->selection().text(1, "ADISOYADI"), QStringLiteral("ÖZKAN İNŞAAT"));
    QTest::mouseClick(s->button("Temizle"), Qt::LeftButton);
    QCOMPARE(s->selection().count(), 0);
    QCOMPARE(s->selectionGrid()->rowCount(), 0);
    QTest::mouseClick(s->button("Cikar"), Qt::LeftButton);   // nothing left: nothing happens
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestAdres::print_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("file");
    QTest::newRow("Etiket") << false << true << "carilistesi.prt";
    QTest::newRow("Liste") << true << true << "adres.prt";
    QTest::newRow("Etiket, template missing") << false << false << "carilistesi.prt";
    QTest::newRow("Liste, template missing") << true << false << "adres.prt";
}

void TestAdres::print()
{
    QFETCH(bool, list);
    QFETCH(bool, present);
    QFETCH(QString, file);
    if (!present)
        QVERIFY(QFile::remove(appDir_.filePath(file)));
    Tyazdir *s = openLabels();
    QVERIFY(s);
    QTest::mouseClick(list ? s->listChoice() : s->labelsChoice(), Qt::LeftButton);
    QCOMPARE(s->templatePath(), appDir_.filePath(file));
    QTest::mouseClick(s->button("Tumu"), Qt::LeftButton);
    QSignalSpy opened(s, &Tyazdir::windowOpened);
    QTest::mouseClick(s->button("Yazdir"), Qt::LeftButton);
    if (present) {
        QVERIFY(dialogs_.messages.isEmpty());
        QCOMPARE(opened.size(), 1);
        auto *preview = qobject_cast<QPrintPreviewDialog *>(opened[0][0].value<QWidget *>());
        QVERIFY(preview);
        QVERIFY(!preview->isModal());
        // "PDF Olarak Kaydet" beside the printer, as on a list's preview;
        // the note names the file written.
        preview->resize(1600, 900);
        auto *toolbar = preview->findChild<QToolBar *>();
        auto *pdf = preview->findChild<QAction *>(QStringLiteral("pdfKaydet"));
        QVERIFY(toolbar && pdf);
        const QString path = appDir_.filePath(QStringLiteral("etiket.pdf"));
        dialogs_.fileNames << path;
        QTest::mouseClick(toolbar->widgetForAction(pdf), Qt::LeftButton);
        QCOMPARE(dialogs_.saveDialogs.size(), 1);
        QCOMPARE(dialogs_.saveDialogs[0].defaultName, QStringLiteral("ADRES ETİKET.pdf"));
        QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("kayitNotu"))->text(),
                 QStringLiteral("PDF kaydedildi: ") + path);
        if (PdfReadBack::available()) {
            QString error;
            const QStringList pages = PdfReadBack::pages(path, &error);
            QCOMPARE(pages.size(), 1);
            for (const char *name : {"AYŞE KILIÇ", "ÖZKAN İNŞAAT", "ŞİŞLİ 3. NOTERLİĞİ"})
                QVERIFY2(pages[0].contains(QString::fromUtf8(name)), name);
        }
        QFile::remove(path);
    } else {
        QCOMPARE(opened.size(), 0);
        QCOMPARE(dialogs_.messages, QStringList{QStringLiteral("Rapor şablonu bulunamadı: ") + appDir_.filePath(file)});
    }
}

// "Tasarla" opens the designer on the chosen template and saves into
// ARSIV/SABLON under the archive root of server.mdb, never beside the
// program; "Yazdır" then prints the design. A missing template is offered
// as the shipped default and nothing is written until "Kaydet". Without an
// archive root nothing opens and the message says why.
void TestAdres::designOpensOnTemplate()
{
    Tyazdir *s = openLabels();
    QVERIFY(s);
    QSignalSpy opened(s, &Tyazdir::windowOpened);
    QTest::mouseClick(s->button("Tasarla"), Qt::LeftButton);
    QCOMPARE(opened.size(), 0);
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages[0].contains(QStringLiteral("ARSIV/SABLON")));
    dialogs_.clear();

    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("ARSIV")));
    TServerSettings settings;
    settings.databasename = QStringLiteral("t_adres");
    settings.ARSIVYOLU = root.path();
    QVERIFY(writeServerMdb(serverMdbPath(appDir_.path()), settings).ok());
    const auto dropSettings = qScopeGuard([this] { QFile::remove(serverMdbPath(appDir_.path())); });
    const QString sablon = root.filePath(QStringLiteral("ARSIV/SABLON/"));

    QTest::mouseClick(s->button("Tasarla"), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    auto *designer = qobject_cast<ReportDesigner *>(opened[0][0].value<QWidget *>());
    QVERIFY(designer);
    QCOMPARE(designer->path(), sablon + QStringLiteral("carilistesi.prt"));
    QCOMPARE(designer->reportTemplate().kind, ReportTemplate::Labels);
    QVERIFY(!designer->isModified());
    QCOMPARE(s->templatePath(), appDir_.filePath("carilistesi.prt"));
    QVERIFY(designer->save());
    QCOMPARE(designer->findChild<QLabel *>(QStringLiteral("kayitNotu"))->text(),
             QStringLiteral("Şablon kaydedildi: ") + sablon + QStringLiteral("carilistesi.prt"));
    QCOMPARE(s->templatePath(), sablon + QStringLiteral("carilistesi.prt"));

    QVERIFY(QFile::remove(appDir_.filePath("adres.prt")));
    s->listChoice()->setChecked(true);
    dialogs_.answers << true;
    QTest::mouseClick(s->button("Tasarla"), Qt::LeftButton);
    QCOMPARE(dialogs_.questions.size(), 1);
    QVERIFY(dialogs_.questions[0].text.startsWith(QStringLiteral("Rapor şablonu bulunamadı: ")));
    QCOMPARE(opened.size(), 2);
    designer = qobject_cast<ReportDesigner *>(opened[1][0].value<QWidget *>());
    QCOMPARE(designer->reportTemplate().kind, ReportTemplate::List);
    QVERIFY(designer->isModified());
    QVERIFY(!QFile::exists(sablon + QStringLiteral("adres.prt")));
    QVERIFY(designer->save());
    QVERIFY(ReportFile::load(sablon + QStringLiteral("adres.prt")).ok());
    QVERIFY(!QFile::exists(appDir_.filePath("adres.prt")));
    QCOMPARE(s->templatePath(), sablon + QStringLiteral("adres.prt"));
}

QTEST_MAIN(TestAdres)
#include "tst_adres.moc"
