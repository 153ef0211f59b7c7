#include "data/card/cardbase.h"
#include "data/grid/datagrid.h"
#include "data/grid/gridmodel.h"
#include "data/lists/rowwriter.h"
#include "data/widgets/datebox.h"
#include "registers/sozlesme/sozdokum.h"
#include "registers/sozlesme/sozlesme.h"
#include "registers/sozlesme/sozlist.h"
#include "registers/vekalet/vekaletlistesi.h"
#include "registers/vekalet/vekaletname.h"
#include "registers/vekalet/veklis.h"
#include "support/cardkeys.h"
#include "support/gridtools.h"
#include "support/listwait.h"
#include "support/loginfixture.h"
#include "support/testdb.h"
#include "support/xlsreadback.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ruvo;

// The power-of-attorney and fee-contract cards and their lists, driven
// through their real widgets against a private database. Both cards behave
// alike; most cases run once for each card.
class TestVekalet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boxesInOrder_data();
    void boxesInOrder();
    void loadUnknownKeyIsBlank_data();
    void loadUnknownKeyIsBlank();
    void saveInsertsThenUpdates_data();
    void saveInsertsThenUpdates();
    void deleteRules_data();
    void deleteRules();
    void pick_data();
    void pick();
    void typedKeyNeverLoaded_data();
    void typedKeyNeverLoaded();
    void boxesStopAtStoredWidth_data();
    void boxesStopAtStoredWidth();
    void badInput_data();
    void badInput();
    void documentOpensWhenSelected_data();
    void documentOpensWhenSelected();
    void contractColumnsCarriedUnchanged();
    void newDeedTakesClientFromCaseFile_data();
    void newDeedTakesClientFromCaseFile();

    void listLayout_data();
    void listLayout();
    void listBoxes_data();
    void listBoxes();
    void pickingByMouse_data();
    void pickingByMouse();
    void listingEditsInPlace_data();
    void listingEditsInPlace();
    void listingCellsInUpperCase_data();
    void listingCellsInUpperCase();
    void listingOverwritesTheEditedRow_data();
    void listingOverwritesTheEditedRow();
    void listingSearchAsksAboutKeptEdit_data();
    void listingSearchAsksAboutKeptEdit();
    void listingDeletes_data();
    void listingDeletes();
    void exports_data();
    void exports();

private:
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<CardBase> card;

    FakeDialogs &dialogs() { return folder->dialogs; }
    static QString tableOf(const QString &cls) { return cls == "Tsozlesme" ? "sozlesme" : "vekaletname"; }
    std::unique_ptr<CardBase> makeCard(const QString &cls);
    void openCard(const QString &cls);
    template <class T = QWidget> T *box(const QString &column) { return qobject_cast<T *>(card->box(column)); }
    void insertRow(const QString &table, const QString &key, const QString &name, const QString &dosyalar = QString());
    QStringList rows(const QString &table); // BURONO=ADISOYADI, sorted
    QVariant stored(const QString &table, const QString &key, const QString &column);
    void typeKey(const QString &key);
    void loadKey(const QString &key);
    void typeInto(QWidget *box, const QString &text);
    void press(int key);
    void answerModal(std::function<void(ListScreen *)> act);
};

void TestVekalet::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create("t_vekalet", "KORVEL");
    QVERIFY(db.isOpen());
    folder = std::make_unique<ProgramFolder>("t_vekalet");
    QVERIFY(QDir().mkpath(folder->settings.ARSIVYOLU + "/ARSIV/VEKALET"));
    QVERIFY(QDir().mkpath(folder->settings.ARSIVYOLU + "/ARSIV/SOZLESME"));
}

void TestVekalet::init()
{
    if (!db.isOpen())
        QSKIP("no private database");
    QVERIFY(TestDb::exec(db, "delete from vekaletname"));
    QVERIFY(TestDb::exec(db, "delete from sozlesme"));
    dialogs().clear();
}

void TestVekalet::cleanup()
{
    card.reset();
}

std::unique_ptr<CardBase> TestVekalet::makeCard(const QString &cls)
{
    if (cls == "Tsozlesme")
        return std::make_unique<Tsozlesme>(folder->context);
    return std::make_unique<Tvekaletname>(folder->context);
}

void TestVekalet::openCard(const QString &cls)
{
    card = makeCard(cls);
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
}

void TestVekalet::insertRow(const QString &table, const QString &key, const QString &name, const QString &dosyalar)
{
    QVariantMap values{{"BURONO", key}, {"ADISOYADI", name}};
    if (!dosyalar.isNull())
        values.insert("DOSYALAR", dosyalar);
    QVERIFY(TestDb::insert(db, table, values));
}

QStringList TestVekalet::rows(const QString &table)
{
    QStringList out;
    QSqlQuery q("select BURONO, ADISOYADI from " + table + " order by BURONO, ADISOYADI", db);
    while (q.next())
        out << q.value(0).toString() + "=" + q.value(1).toString();
    return out;
}

QVariant TestVekalet::stored(const QString &table, const QString &key, const QString &column)
{
    QSqlQuery q(db);
    q.prepare("select * from " + table + " where BURONO=?");
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return QVariant("<no row>");
    return q.record().value(column);
}

void TestVekalet::typeKey(const QString &key) { CardKeys::typeKey(card.get(), key); }
void TestVekalet::loadKey(const QString &key) { CardKeys::loadKey(card.get(), key); }
void TestVekalet::typeInto(QWidget *box, const QString &text) { CardKeys::typeText(box, text); }
void TestVekalet::press(int key) { CardKeys::press(key, card.get()); }

void TestVekalet::answerModal(std::function<void(ListScreen *)> act)
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [timer, act] {
        auto *list = qobject_cast<ListScreen *>(QApplication::activeModalWidget());
        if (!list)
            return;
        timer->stop();
        timer->deleteLater();
        act(list);
    });
    timer->start(20);
}

// ---- the cards ----------------------------------------------------------------

// A new power of attorney for an office number with a case file offers the
// case file's first client (one question, Yes the default); a stored deed,
// a number without a case file and the fee-contract card ask nothing.
void TestVekalet::newDeedTakesClientFromCaseFile_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("shown");   // ADISOYADI, ADRES, SEMT, TELEFON on the card
    const QStringList client{"ŞULE İNCE", "ATATÜRK CAD. NO:5", "ÇANKAYA", "0312 555 11 22"};
    const QStringList empty{"", "", "", ""};
    QTest::newRow("case file, Yes") << "Tvekaletname" << "2026/70" << true << true << client;
    QTest::newRow("case file, No") << "Tvekaletname" << "2026/70" << false << true << empty;
    QTest::newRow("name only") << "Tvekaletname" << "2026/71" << true << true << QStringList{"ALİ ER", "", "", ""};
    QTest::newRow("no case file") << "Tvekaletname" << "2026/72" << true << false << empty;
    QTest::newRow("stored deed") << "Tvekaletname" << "2026/73" << true << false
                                 << QStringList{"KAYITLI KİŞİ", "", "", ""};
    QTest::newRow("fee contract") << "Tsozlesme" << "2026/70" << true << false << empty;
}

void TestVekalet::newDeedTakesClientFromCaseFile()
{
    QFETCH(QString, cls);
    QFETCH(QString, key);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(QStringList, shown);
    QVERIFY(TestDb::exec(db, "delete from muvekkil"));
    QVERIFY(TestDb::exec(db, "delete from vekaletname"));
    QVERIFY(TestDb::insert(db, "muvekkil", {{"BURONO", "2026/70"}, {"MUVEKIL1", "ŞULE İNCE"},
                                            {"MUVEKIL1ADRES", "ATATÜRK CAD. NO:5"}, {"MUVEKIL1SEMT", "ÇANKAYA"},
                                            {"MUVEKIL1TELEFON", "0312 555 11 22"}, {"MUVEKIL2", "BAŞKASI"}}));
    QVERIFY(TestDb::insert(db, "muvekkil", {{"BURONO", "2026/71"}, {"MUVEKIL1", "ALİ ER"}}));
    QVERIFY(TestDb::insert(db, "muvekkil", {{"BURONO", "2026/73"}, {"MUVEKIL1", "DOSYADAKİ"}}));
    insertRow("vekaletname", "2026/73", "KAYITLI KİŞİ");
    dialogs().clear();
    auto unused = qScopeGuard([this] { dialogs().clear(); });
    dialogs().answers << answer;
    openCard(cls);
    loadKey(key);
    const bool questionAsked = !dialogs().questions.isEmpty();
    QCOMPARE(questionAsked, asked);
    if (questionAsked) {
        QCOMPARE(dialogs().questions.size(), 1);
        const FakeDialogs::Question q = dialogs().questions.first();
        QCOMPARE(q.title, Tvekaletname::caseFileQuestionTitle());
        QCOMPARE(q.defaultAnswer, Answer::Yes);
        // It names the file and what it takes, by the card's captions.
        QVERIFY2(q.text.contains(key) && q.text.contains("Adı Soyadı: ") && q.text.contains(answer ? shown.first() : "ŞULE İNCE"),
                 qPrintable(q.text));
    }
    QStringList onCard;
    for (const char *column : {"ADISOYADI", "ADRES", "SEMT", "TELEFON"})
        onCard << box<QLineEdit>(column)->text();
    QCOMPARE(onCard, shown);
    // Taken, not yet stored: the card asks before it is left, and "Kaydet" stores it.
    QCOMPARE(card->isModified(), asked && answer);
    if (asked && answer) {
        QCOMPARE(stored("vekaletname", key, "ADISOYADI"), QVariant("<no row>"));
        press(Qt::Key_F2);
        QCOMPARE(stored("vekaletname", key, "SEMT").toString(), shown.at(2));
    }
}

void TestVekalet::boxesInOrder_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("order"); // object names, Enter by Enter from the key box
    QTest::addColumn<QStringList>("captions");
    const QStringList common{"Edit1", "DBEdit1", "DBEdit3", "DBEdit5", "DBEdit21", "DBEdit28", "DBDateEdit1"};
    QTest::newRow("vekaletname") << "Tvekaletname" << "Vekaletname"
        << QStringList{"Edit1", "DBEdit1", "DBEdit3", "DBEdit5", "DBEdit21", "DBEdit28"}
        << QStringList{"Buro No'su", "TC No", "Adı Soyadı", "Adres", "Semt/Şehir ", "Telefon", "Tarih",
                       "V.D / V.No", "Noter Ve No", "Yevmiye No", "Sözleşme V/Y", "Sözleşme No", "Notlar"};
    QTest::newRow("sozlesme") << "Tsozlesme" << "Sözleşme Takip"
        << QStringList{"Edit1", "DBEdit1", "DBEdit3", "DBEdit5", "DBEdit21", "DBEdit28"}
        << QStringList{"Sözleşme No", "TC No", "Adı Soyadı", "Adres", "Semt/Şehir ", "Telefon", "Tarih",
                       "V.D / V.No", "Noter Ve No", "Yevmiye No", "Notlar"};
}

void TestVekalet::boxesInOrder()
{
    QFETCH(QString, cls);
    QFETCH(QString, title);
    QFETCH(QStringList, order);
    QFETCH(QStringList, captions);
    openCard(cls);
    QCOMPARE(card->windowTitle(), title);
    QCOMPARE(QApplication::focusWidget(), card->keyBox());

    // Captions in Tab order: every bound box's buddy label.
    QStringList shown;
    QWidget *w = card->keyBox();
    for (int i = 0; i < 40 && w; ++i, w = w->nextInFocusChain()) {
        for (QLabel *l : card->findChildren<QLabel *>())
            if (l->buddy() == w && !shown.contains(l->text()))
                shown << l->text();
    }
    QCOMPARE(shown, captions);

    // Enter moves along the boxes (loading an unknown key on the way).
    QStringList moved{QApplication::focusWidget()->objectName()};
    QTest::keyClicks(card->keyBox(), "K-1");
    for (int i = 1; i < order.size(); ++i) {
        press(Qt::Key_Return);
        moved << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(moved, order);
    press(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.at(order.size() - 2));

    QStringList menu;
    for (QAction *a : card->popupMenu()->actions())
        menu << a->text() + "|" + a->shortcut().toString();
    QCOMPARE(menu, (QStringList{"Kaydet |F2", "Kayıt Sil|F3", "Cari Listesi|F11", "Değişiklik Geçmişi|", "Çıkış|"}));
    QCOMPARE(card->saveButton()->text(), QString("Kaydet"));
    QCOMPARE(card->deleteButton()->text(), QString("Sil"));
    QCOMPARE(card->listButton()->text(), QString("Liste"));
    QCOMPARE(card->exitButton()->text(), QString("Çıkış Esc"));

    auto *choice = card->findChild<QComboBox *>("DBComboBox1");
    QCOMPARE(choice != nullptr, cls == "Tvekaletname");
    QCOMPARE(card->findChild<QWidget *>("DBEdit4") != nullptr, cls == "Tvekaletname");
    if (choice) {
        QCOMPARE(choice->count(), 2);
        QCOMPARE(choice->itemText(0), QString("YOK"));
        QCOMPARE(choice->itemText(1), QString("VAR"));
        QVERIFY(choice->isEditable());
    }
    const bool vekalet = cls == "Tvekaletname";
    QCOMPARE(card->documents()->title(), QString("Arşiv"));
    QCOMPARE(card->documents()->attachButton()->text(), QString(vekalet ? "Vekalet Ekle" : "Sözleşme Ekle"));
    QCOMPARE(card->documents()->openButton()->text(), QString(vekalet ? "Seçili Vekaleti  Aç" : "Seçili Sözleşme Aç"));
    QCOMPARE(card->documents()->removeButton()->text(), QString(vekalet ? "Vekalet Sil" : "Sözleşme Sil"));
    QCOMPARE(box<QLineEdit>("ADRES") != nullptr, true);

    // Esc hides the card.
    press(Qt::Key_Escape);
    QVERIFY(!card->isVisible());
}

void TestVekalet::loadUnknownKeyIsBlank_data()
{
    QTest::addColumn<QString>("cls");
    QTest::newRow("vekaletname") << "Tvekaletname";
    QTest::newRow("sozlesme") << "Tsozlesme";
}

void TestVekalet::loadUnknownKeyIsBlank()
{
    QFETCH(QString, cls);
    const QString table = tableOf(cls);
    insertRow(table, "2025-1", "AYŞE KILIÇ", "_2025-1_a.pdf/_2025-1_b.pdf");
    openCard(cls);
    loadKey("2025-1");
    QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), QString("AYŞE KILIÇ"));
    QCOMPARE(card->documents()->names(), (QStringList{"_2025-1_a.pdf", "_2025-1_b.pdf"}));
    box<QLineEdit>("TELEFON")->setText("UNSAVED");

    loadKey("2025-9");
    QCOMPARE(card->keyBox()->text(), QString("2025-9"));
    QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), QString());
    QVERIFY(card->documents()->names().isEmpty());
    for (const ColumnDesc &c : card->spec().table.desc().columns())
        if (c.name != "BURONO")
            QVERIFY2(card->record().isNull(c.name), qPrintable(c.name)); // SOZVARYOK too
    if (auto *choice = card->findChild<QComboBox *>("DBComboBox1"))
        QCOMPARE(choice->currentText(), QString());
    QCOMPARE(dialogs().messages, QStringList());

    // An empty key box cannot be left.
    loadKey("");
    QCOMPARE(QApplication::focusWidget(), card->keyBox());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card->keyBox());
}

void TestVekalet::saveInsertsThenUpdates_data()
{
    loadUnknownKeyIsBlank_data();
}

void TestVekalet::saveInsertsThenUpdates()
{
    QFETCH(QString, cls);
    const QString table = tableOf(cls);
    insertRow(table, "OTHER", "BAŞKA");
    openCard(cls);

    // F2 on an empty card.
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages, QStringList{CardBase::nothingToSave()});
    QCOMPARE(QApplication::focusWidget(), card->keyBox());
    dialogs().clear();

    loadKey("2025-7");
    typeInto(box("ADISOYADI"), "Mehmet Öz");
    typeInto(box("ADRES"), "bağdat cad. no:5");
    typeInto(box("VERGIDNO"), "kadıköy v.d. 123");
    box<DateBox>("TARIHI")->setFocus();
    QTest::keyClicks(box("TARIHI"), "05.03.2025");
    typeInto(box<QPlainTextEdit>("NOTLAR"), "ilk satır");
    card->saveButton()->click(); // the mouse path
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(rows(table), (QStringList{"2025-7=Mehmet Öz", "OTHER=BAŞKA"}));
    QCOMPARE(stored(table, "2025-7", "ADRES").toString(), QString("BAĞDAT CAD. NO:5"));
    QCOMPARE(stored(table, "2025-7", "VERGIDNO").toString(), QString("KADIKÖY V.D. 123"));
    QCOMPARE(stored(table, "2025-7", "TARIHI").toDate(), QDate(2025, 3, 5));
    QCOMPARE(stored(table, "2025-7", "NOTLAR").toString(), QString("ilk satır"));
    QCOMPARE(stored(table, "2025-7", "DOSYALAR").toString(), QString());

    // Blank again, the new record says "YOK" under "Sözleşme V/Y".
    QCOMPARE(card->keyBox()->text(), QString());
    QCOMPARE(QApplication::focusWidget(), card->keyBox());
    QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), QString());
    QCOMPARE(card->record().text("SOZVARYOK"), QString("YOK"));
    if (auto *choice = card->findChild<QComboBox *>("DBComboBox1"))
        QCOMPARE(choice->currentText(), QString("YOK"));

    // The second save of the key updates its row.
    loadKey("2025-7");
    QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), QString("Mehmet Öz"));
    typeInto(box("ADISOYADI"), "MEHMET ÖZTÜRK");
    press(Qt::Key_F2);
    QCOMPARE(rows(table), (QStringList{"2025-7=MEHMET ÖZTÜRK", "OTHER=BAŞKA"}));
    QCOMPARE(stored(table, "2025-7", "NOTLAR").toString(), QString("ilk satır"));
}

void TestVekalet::deleteRules_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("dosyalar"); // stored document list
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("deleted");
    for (const QString cls : {"Tvekaletname", "Tsozlesme"}) {
        const QByteArray t = cls.toLatin1();
        QTest::newRow(t + ": yes") << cls << "" << true << QStringList() << 1 << true;
        QTest::newRow(t + ": no keeps the row") << cls << "" << false << QStringList() << 1 << false;
        QTest::newRow(t + ": documents listed") << cls << "_K_a.pdf" << true
                                                << QStringList{"Lütfen Önce Taranmış Belgeleri Siliniz"} << 0 << false;
    }
}

void TestVekalet::deleteRules()
{
    QFETCH(QString, cls);
    QFETCH(QString, dosyalar);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, questions);
    QFETCH(bool, deleted);
    const QString table = tableOf(cls);
    insertRow(table, "K", "SİLİNECEK", dosyalar);
    insertRow(table, "L", "KALAN");
    openCard(cls);

    press(Qt::Key_F3);
    QCOMPARE(dialogs().messages, QStringList{CardBase::nothingToDelete()});
    dialogs().clear();

    loadKey("K");
    dialogs().answers << answer;
    card->deleteButton()->click();
    QCOMPARE(dialogs().messages, messages);
    QCOMPARE(dialogs().questions.size(), questions);
    if (questions) {
        QCOMPARE(dialogs().questions[0].title, QString("Dikkat"));
        QVERIFY(dialogs().questions[0].text.startsWith("Kaydı Silmek İstiyormusunuz  ? "));
        QVERIFY(dialogs().questions[0].text.contains("K numaralı"));
        QCOMPARE(dialogs().questions[0].defaultAnswer, Answer::No);
    }
    QCOMPARE(rows(table), deleted ? QStringList{"L=KALAN"} : (QStringList{"K=SİLİNECEK", "L=KALAN"}));
    QCOMPARE(card->keyBox()->text(), deleted ? QString() : QString("K"));
    if (!dosyalar.isEmpty())
        QCOMPARE(QApplication::focusWidget(), card->documents()->list());
}

void TestVekalet::pick_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    for (const QString cls : {"Tvekaletname", "Tsozlesme"}) {
        QTest::newRow(cls.toLatin1() + ": ok takes the row") << cls << true << "P-2" << "SEÇİLEN";
        QTest::newRow(cls.toLatin1() + ": esc keeps the card") << cls << false << "P-1" << "ÖNCEKİ";
    }
}

void TestVekalet::pick()
{
    QFETCH(QString, cls);
    QFETCH(bool, ok);
    QFETCH(QString, key);
    QFETCH(QString, name);
    const QString table = tableOf(cls);
    insertRow(table, "P-1", "ÖNCEKİ");
    insertRow(table, "P-2", "SEÇİLEN", "_P-2_a.pdf");
    QVERIFY(TestDb::exec(db, "update " + table + " set SOZLESMENO='S-9', SOZVARYOK='VAR' where BURONO='P-2'"));
    openCard(cls);
    loadKey("P-1");
    answerModal([ok](ListScreen *list) {
        if (!ok) {
            rowsSettled(list);   // Esc while the rows come stops them instead
            QTest::keyClick(list, Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(list->box("Edit1"), "P-2");
        rowsSettled(list);
        QTest::keyClick(list->box("Edit1"), Qt::Key_Down); // to the grid
        QTest::keyClick(list->grid()->view(), Qt::Key_Return);
    });
    press(Qt::Key_F11);
    QCOMPARE(card->keyBox()->text(), key);
    QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), name);
    if (!ok)
        return;
    QCOMPARE(card->documents()->names(), QStringList{"_P-2_a.pdf"});
    QCOMPARE(card->record().text("SOZLESMENO"), QString("S-9"));
    // Taken as loaded: F2 writes it back unchanged under its key.
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(rows(table), (QStringList{"P-1=ÖNCEKİ", "P-2=SEÇİLEN"}));
    QCOMPARE(stored(table, "P-2", "SOZVARYOK").toString(), QString("VAR"));
    QCOMPARE(stored(table, "P-2", "DOSYALAR").toString(), QString("_P-2_a.pdf"));
}

void TestVekalet::typedKeyNeverLoaded_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("key");
    for (const QString cls : {"Tvekaletname", "Tsozlesme"}) {
        QTest::newRow(cls.toLatin1() + ": F2") << cls << int(Qt::Key_F2);
        QTest::newRow(cls.toLatin1() + ": F3") << cls << int(Qt::Key_F3);
    }
}

void TestVekalet::typedKeyNeverLoaded()
{
    // A key typed but not loaded (the cursor still in the key box) never
    // receives the record on the card, nor is its row deleted unseen.
    QFETCH(QString, cls);
    QFETCH(int, key);
    const QString table = tableOf(cls);
    insertRow(table, "A", "BİRİNCİ");
    insertRow(table, "B", "İKİNCİ", "_B_x.pdf");
    openCard(cls);
    loadKey("A");
    typeKey("B");
    dialogs().answers << true;
    press(key);
    QCOMPARE(rows(table), (QStringList{"A=BİRİNCİ", "B=İKİNCİ"}));
    if (key == Qt::Key_F2) {
        // Loaded instead, and the user told.
        QCOMPARE(dialogs().messages, QStringList{card->typedKeyLoaded("B")});
        QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), QString("İKİNCİ"));
    } else {
        // Loaded first: B's documents now stand in the way of its deletion.
        QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), QString("İKİNCİ"));
        QCOMPARE(dialogs().messages, QStringList{"Lütfen Önce Taranmış Belgeleri Siliniz"});
        QCOMPARE(dialogs().questions.size(), 0);
    }

    // A key longer than the column is never typed: the searched, stored and
    // archive key are one text.
    typeKey(QString(25, 'X'));
    QCOMPARE(card->keyBox()->text(), QString(20, 'X'));
    QCOMPARE(card->key(), QString(20, 'X'));
}

void TestVekalet::boxesStopAtStoredWidth_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width");
    for (const QString cls : {"Tvekaletname", "Tsozlesme"}) {
        QTest::newRow(cls.toLatin1() + ": TC No") << cls << "TCNO" << 200;
        QTest::newRow(cls.toLatin1() + ": Adı Soyadı") << cls << "ADISOYADI" << 150;
        QTest::newRow(cls.toLatin1() + ": Adres") << cls << "ADRES" << 200;
        QTest::newRow(cls.toLatin1() + ": Yevmiye No") << cls << "YEVMIYENO" << 20;
    }
    QTest::newRow("Sözleşme No") << "Tvekaletname" << "SOZLESMENO" << 50;
}

void TestVekalet::boxesStopAtStoredWidth()
{
    QFETCH(QString, cls);
    QFETCH(QString, column);
    QFETCH(int, width);
    const QString table = tableOf(cls);
    openCard(cls);
    loadKey("W-1");
    const QString typed = QString(width, QChar(u'Ş')) + "FAZLA";
    typeInto(box(column), typed);
    QCOMPARE(box<QLineEdit>(column)->text(), typed.left(width));
    press(Qt::Key_F2);
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(stored(table, "W-1", column).toString(), typed.left(width)); // exactly what the box showed
}

void TestVekalet::badInput_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");  // typed into "Tarih"
    QTest::addColumn<bool>("saved");
    for (const QString cls : {"Tvekaletname", "Tsozlesme"}) {
        const QByteArray t = cls.toLatin1();
        QTest::newRow(t + ": quotes and backslashes") << cls << "O'K\\1" << "A'B \"C\" \\D %_" << "" << true;
        QTest::newRow(t + ": impossible date") << cls << "D-1" << "TARİHLİ" << "31.02.2025" << false;
    }
}

void TestVekalet::badInput()
{
    QFETCH(QString, cls);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(bool, saved);
    const QString table = tableOf(cls);
    openCard(cls);
    loadKey(key);
    typeInto(box("ADISOYADI"), name);
    if (!date.isEmpty()) {
        box("TARIHI")->setFocus();
        QTest::keyClicks(box("TARIHI"), date);
    }
    press(Qt::Key_F2);
    if (saved) {
        QCOMPARE(dialogs().messages, QStringList());
        QCOMPARE(stored(table, key, "ADISOYADI").toString(), name);
        loadKey(key);
        QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), name);
    } else {
        QCOMPARE(dialogs().messages.size(), 1);
        QVERIFY2(dialogs().messages.first().contains(date), qPrintable(dialogs().messages.first()));
        QCOMPARE(rows(table), QStringList());
        QCOMPARE(box<QLineEdit>("ADISOYADI")->text(), name); // kept on the card
    }
}

void TestVekalet::documentOpensWhenSelected_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("vekaletname") << "Tvekaletname" << "VEKALET" << "2025-3";
    QTest::newRow("sozlesme") << "Tsozlesme" << "SOZLESME" << "S-2025-3";
    QTest::newRow("vekaletname, dots") << "Tvekaletname" << "VEKALET" << "..";
    QTest::newRow("sozlesme, slash") << "Tsozlesme" << "SOZLESME" << "2026/1";
}

void TestVekalet::documentOpensWhenSelected()
{
    QFETCH(QString, cls);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    const QString table = tableOf(cls);
    const QString kindFolder = folder->settings.ARSIVYOLU + "/ARSIV/" + kind;
    QTemporaryDir sources;
    const QString source = sources.filePath("tarama.pdf");
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4");
    }
    openCard(cls);
    loadKey(key);
    dialogs().fileNames << source;
    card->documents()->attachButton()->click();
    const QStringList names = card->documents()->names();
    if (names.isEmpty()) {
        // A key the archive cannot hold is refused with a message.
        QCOMPARE(dialogs().messages.size(), 1);
    } else {
        QCOMPARE(names.size(), 1);
        QVERIFY2(!names.first().contains('/'), qPrintable(names.first()));
        // Stored below the kind folder, never beside or above it.
        const QStringList found = QDir(kindFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(found.size(), 1);
        QVERIFY(QFile::exists(kindFolder + "/" + found.first() + "/" + names.first()));
        // A click on the name opens it (the mouse path).
        dialogs().openedDocuments.clear();
        QListWidget *list = card->documents()->list();
        list->setCurrentRow(-1);
        list->clearSelection();
        const QRect r = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(dialogs().openedDocuments.size(), 1);
        QVERIFY(dialogs().openedDocuments.first().endsWith(names.first()));
        press(Qt::Key_F2);
        QCOMPARE(stored(table, key, "DOSYALAR").toString(), names.first());
    }
    QVERIFY(QDir(kindFolder).removeRecursively() && QDir().mkpath(kindFolder));
}

void TestVekalet::contractColumnsCarriedUnchanged()
{
    QVERIFY(TestDb::insert(db, "sozlesme", {{"BURONO", "S-1"}, {"ADISOYADI", "MÜVEKKİL"},
                                            {"SOZLESMENO", "2025-001"}, {"SOZVARYOK", "VAR"}}));
    openCard("Tsozlesme");
    loadKey("S-1");
    typeInto(box("TELEFON"), "0532 000 00 00");
    press(Qt::Key_F2);
    QCOMPARE(stored("sozlesme", "S-1", "SOZLESMENO").toString(), QString("2025-001"));
    QCOMPARE(stored("sozlesme", "S-1", "SOZVARYOK").toString(), QString("VAR"));
    QCOMPARE(stored("sozlesme", "S-1", "TELEFON").toString(), QString("0532 000 00 00"));
    // A new contract number: both stay empty.
    loadKey("S-2");
    press(Qt::Key_F2);
    QVERIFY(stored("sozlesme", "S-2", "SOZLESMENO").isNull());
    QVERIFY(stored("sozlesme", "S-2", "SOZVARYOK").isNull());
}

// ---- the lists ------------------------------------------------------------------

namespace {

std::unique_ptr<ListScreen> makeList(const QString &cls, const Context &context)
{
    if (cls == "Tvekaletlistesi")
        return std::make_unique<Tvekaletlistesi>(context);
    if (cls == "Tveklis")
        return std::make_unique<Tveklis>(context);
    if (cls == "Tsozlist")
        return std::make_unique<Tsozlist>(context);
    return std::make_unique<Tsozdokum>(context);
}

QString listTable(const QString &cls)
{
    return cls.startsWith("Tsoz") ? "sozlesme" : "vekaletname";
}

} // namespace

void TestVekalet::listLayout_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("listing");
    QTest::newRow("Tvekaletlistesi") << "Tvekaletlistesi" << "Vekalet Listesi"
        << QStringList{"Buro No", "TC No", "Adı Soyadı", "Adres", "Semt", "Telefon", "Tarihi", "Vergi D-No",
                       "Noter No", "Not", "Yevmiye No", "Sözleşme V/Y", "Sözleşme No"}
        << QStringList{"BURONO", "TCNO", "ADISOYADI", "ADRES", "SEMT", "TELEFON", "TARIHI", "VERGIDNO", "NOTENO",
                       "NOTLAR", "YEVMIYENO", "SOZVARYOK", "SOZLESMENO"}
        << false;
    QTest::newRow("Tveklis") << "Tveklis" << "Vekalet Listesi"
        << QStringList{"BURO NO", "TCNO", "ADI SOYADI", "ADRES", "SEMT", "TELEFON", "TARIHI", "VERGIDNO",
                       "NOTENO", "SOZLESME NO", "SOZ. VAR/YOK", "YEVMIYE NO", "NOTLAR"}
        << QStringList{"BURONO", "TCNO", "ADISOYADI", "ADRES", "SEMT", "TELEFON", "TARIHI", "VERGIDNO", "NOTENO",
                       "SOZLESMENO", "SOZVARYOK", "YEVMIYENO", "NOTLAR"}
        << true;
    QTest::newRow("Tsozlist") << "Tsozlist" << "Sözleşme Listesi"
        << QStringList{"Sözleşme No", "TC No", "Adı Soyadı", "Adres", "Semt", "Telefon", "Tarihi", "Vergi D-No",
                       "Noter No", "Not", "Yevmiye No"}
        << QStringList{"BURONO", "TCNO", "ADISOYADI", "ADRES", "SEMT", "TELEFON", "TARIHI", "VERGIDNO", "NOTENO",
                       "NOTLAR", "YEVMIYENO"}
        << false;
    QTest::newRow("Tsozdokum") << "Tsozdokum" << "Sözleşme Listesi"
        << QStringList{"SÖZLEŞME NO", "TC NO", "ADI SOYADI", "ADRES", "SEMT", "TELEFON", "TARIHI", "VERGIDNO",
                       "NOTENO", "YEVMIYE NO"}
        << QStringList{"BURONO", "TCNO", "ADISOYADI", "ADRES", "SEMT", "TELEFON", "TARIHI", "VERGIDNO", "NOTENO",
                       "YEVMIYENO"}
        << true;
}

void TestVekalet::listLayout()
{
    QFETCH(QString, cls);
    QFETCH(QString, title);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, fields);
    QFETCH(bool, listing);
    const QString table = listTable(cls);
    insertRow(table, "3", "CEMİL");
    insertRow(table, "1", "ALİ");
    insertRow(table, "2", "BEKİR");
    auto list = makeList(cls, folder->context);
    list->show();
    QVERIFY(QTest::qWaitForWindowActive(list.get()));
    QVERIFY(rowsSettled(list.get()));
    QCOMPARE(list->windowTitle(), title);
    QStringList shownHeadings, shownFields;
    for (const GridColumn &c : list->grid()->visibleColumnsInOrder()) {
        shownHeadings << c.heading;
        shownFields << c.field;
    }
    QCOMPARE(shownHeadings, headings);
    QCOMPARE(shownFields, fields);
    QCOMPARE(list->grid()->isEditable(), listing);
    QCOMPARE(list->isMaximized() || list->windowState().testFlag(Qt::WindowMaximized), listing);
    QCOMPARE(list->deleteAction() != nullptr, cls == "Tveklis");
    QVERIFY(list->excelYazButton() && list->excelAktarAction());
    QCOMPARE(list->query().statement(), listing ? QString("select * from  %1 ORDER BY ADISOYADI").arg(table)
                                                : QString("select * from  %1").arg(table));
    if (listing)
        QCOMPARE(viewColumn(list->grid(), "ADISOYADI"), (QStringList{"ALİ", "BEKİR", "CEMİL"}));
    QCOMPARE(QApplication::focusWidget(), list->grid()->view());
}

void TestVekalet::listBoxes_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("boxes"); // name:caption
    QTest::newRow("Tvekaletlistesi") << "Tvekaletlistesi"
                                     << QStringList{"Edit1:BURO NO", "Edit4:ADI SOYADI", "Edit5:YEVMİYE NO"};
    QTest::newRow("Tveklis") << "Tveklis" << QStringList{"Edit1:BURO NO", "Edit4:ADI SOYADI", "Edit5:YEVMİYE NO"};
    QTest::newRow("Tsozlist") << "Tsozlist" << QStringList{"Edit1:SÖZLEŞME NO", "Edit4:ADI SOYADI"};
    QTest::newRow("Tsozdokum") << "Tsozdokum" << QStringList{"Edit1:SÖZLEŞME NO", "Edit4:ADI SOYADI"};
}

void TestVekalet::listBoxes()
{
    QFETCH(QString, cls);
    QFETCH(QStringList, boxes);
    const QString table = listTable(cls);
    QVERIFY(TestDb::insert(db, table, {{"BURONO", "2025-10"}, {"ADISOYADI", "AYŞE ŞAHİN"}, {"YEVMIYENO", "500"}}));
    QVERIFY(TestDb::insert(db, table, {{"BURONO", "2025-11"}, {"ADISOYADI", "ŞAHİN İNŞAAT"}, {"YEVMIYENO", "501"}}));
    QVERIFY(TestDb::insert(db, table, {{"BURONO", "2024-1"}, {"ADISOYADI", "ALİ VELİ"}, {"YEVMIYENO", "77"}}));
    QVERIFY(TestDb::insert(db, table, {{"BURONO", "2023-4"}}));
    auto list = makeList(cls, folder->context);
    list->show();
    QVERIFY(QTest::qWaitForWindowActive(list.get()));
    QVERIFY(rowsSettled(list.get()));
    QStringList shown;
    for (const SearchBoxSpec &b : list->spec().boxes)
        shown << b.name + ":" + b.caption;
    QCOMPARE(shown, boxes);

    // Locate: the first row, in the query's order, whose number begins so.
    SearchBox *number = list->box("Edit1");
    number->setFocus();
    QTest::keyClicks(number, "2025-1");
    QCOMPARE(list->grid()->currentValue("BURONO").toString(), QString("2025-10"));
    QTest::keyClicks(number, "1");
    QCOMPARE(list->grid()->currentValue("BURONO").toString(), QString("2025-11"));
    QTest::keyClicks(number, "9");
    QCOMPARE(list->grid()->currentValue("BURONO").toString(), QString("2025-11"));
    QTest::keyClick(number, Qt::Key_Return); // nothing happens
    QVERIFY(list->isVisible());
    QTest::keyClick(number, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), list->grid()->view());

    // The name box: letters arrive upper case; two words in their order;
    // quotes and backslashes are searched, not executed.
    SearchBox *name = list->box("Edit4");
    name->setFocus();
    typeInto(name, "şahin");
    QVERIFY(rowsSettled(list.get()));
    QCOMPARE(name->text(), QString("ŞAHİN"));
    QCOMPARE(list->grid()->rowCount(), 2);
    name->clear();
    typeInto(name, "ayşe ş");
    QVERIFY(rowsSettled(list.get()));
    QCOMPARE(viewColumn(list->grid(), "BURONO"), QStringList{"2025-10"});
    name->clear();
    QVERIFY(rowsSettled(list.get()));
    QCOMPARE(list->grid()->rowCount(), 3); // "%%" leaves out the row without a name
    QTest::keyClicks(name, "o'\\");
    QVERIFY(rowsSettled(list.get()));
    QCOMPARE(list->grid()->rowCount(), 0);
    QCOMPARE(dialogs().messages, QStringList());
}

void TestVekalet::pickingByMouse_data()
{
    QTest::addColumn<QString>("cls");
    QTest::newRow("Tvekaletlistesi") << "Tvekaletlistesi";
    QTest::newRow("Tsozlist") << "Tsozlist";
}

void TestVekalet::pickingByMouse()
{
    QFETCH(QString, cls);
    const QString table = listTable(cls);
    insertRow(table, "1", "ALİ");
    insertRow(table, "2", "BEKİR");
    auto list = makeList(cls, folder->context);
    QTimer::singleShot(100, list.get(), [&list] {
        rowsSettled(list.get());
        DataGrid *grid = list->grid();
        grid->view()->doItemsLayout();
        grid->setCurrentRow(rowOf(grid, "BURONO", "2"));
        const QRect r = grid->view()->visualRect(grid->view()->currentIndex());
        grid->setCurrentRow(rowOf(grid, "BURONO", "1"));
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, r.center());
        if (list->isVisible())
            list->reject(); // the double click did not choose: fail, do not hang
    });
    QCOMPARE(list->exec(), int(QDialog::Accepted));
    QCOMPARE(list->currentValue("BURONO").toString(), QString("2"));

    QTimer::singleShot(0, list.get(), [&list] {
        rowsSettled(list.get());   // Esc while the rows come stops them instead
        QTest::keyClick(list.get(), Qt::Key_Escape);
    });
    QCOMPARE(list->exec(), int(QDialog::Rejected));
}

void TestVekalet::listingEditsInPlace_data()
{
    QTest::addColumn<QString>("cls");
    QTest::newRow("Tveklis") << "Tveklis";
    QTest::newRow("Tsozdokum") << "Tsozdokum";
}

void TestVekalet::listingEditsInPlace()
{
    QFETCH(QString, cls);
    const QString table = listTable(cls);
    insertRow(table, "1", "ALİ");
    insertRow(table, "1", "ALİ");   // two identical rows: only one changes
    insertRow(table, "2", "BEKİR");
    auto list = makeList(cls, folder->context);
    list->show();
    QVERIFY(rowsSettled(list.get()));
    DataGrid *grid = list->grid();

    // An edited cell is written when the row is left.
    ::typeInto(grid, rowOf(grid, "BURONO", "2"), "ADISOYADI", "BEKİR 'KAYA' \\");
    QCOMPARE(rows(table), (QStringList{"1=ALİ", "1=ALİ", "2=BEKİR"}));
    grid->setCurrentRow(rowOf(grid, "ADISOYADI", "ALİ"));
    QCOMPARE(rows(table), (QStringList{"1=ALİ", "1=ALİ", "2=BEKİR 'KAYA' \\"}));
    ::typeInto(grid, grid->currentRow(), "ADISOYADI", "ALİ CAN");
    grid->setCurrentRow(rowOf(grid, "BURONO", "2"));
    QCOMPARE(rows(table), (QStringList{"1=ALİ", "1=ALİ CAN", "2=BEKİR 'KAYA' \\"}));

    // A cell takes no more than its column holds.
    ::typeInto(grid, grid->currentRow(), "YEVMIYENO", QString(30, '7'));
    auto *cell = qobject_cast<QLineEdit *>(grid->view()->indexWidget(grid->view()->currentIndex()));
    QVERIFY(cell);
    QCOMPARE(cell->text(), QString(20, '7'));
    QTest::keyClick(cell, Qt::Key_Escape);

    // Insert adds a row at the end; leaving it writes it, an untouched one goes away.
    const int before = grid->rowCount();
    QTest::keyClick(grid->view(), Qt::Key_Insert);
    QCOMPARE(grid->rowCount(), before + 1);
    QVERIFY(grid->isNewRow(grid->currentRow()));
    grid->setCurrentRow(rowOf(grid, "BURONO", "2"));
    QTRY_COMPARE(grid->rowCount(), before);
    QCOMPARE(rows(table).size(), 3);
    const QVector<int> order = grid->rowsInViewOrder();
    grid->setCurrentRow(order.last());
    QTest::keyClick(grid->view(), Qt::Key_Down); // Down on the last row appends
    QCOMPARE(grid->rowCount(), before + 1);
    const int added = grid->currentRow();
    ::typeInto(grid, added, "BURONO", "9");
    ::typeInto(grid, added, "ADISOYADI", "YENİ KİŞİ");
    grid->setCurrentRow(rowOf(grid, "BURONO", "2"));
    QCOMPARE(rows(table), (QStringList{"1=ALİ", "1=ALİ CAN", "2=BEKİR 'KAYA' \\", "9=YENİ KİŞİ"}));
    QVERIFY(!grid->isNewRow(added));

    // A row deleted elsewhere meanwhile is not written unasked; "Vazgeç"
    // keeps what was typed.
    QVERIFY(TestDb::exec(db, "delete from " + table + " where BURONO='9'"));
    ::typeInto(grid, added, "TELEFON", "0212");
    grid->setCurrentRow(rowOf(grid, "BURONO", "2"));
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(dialogs().clashQuestions().size(), 1);
    QCOMPARE(grid->value(added, "TELEFON").toString(), QString("0212"));
    QTRY_COMPARE(grid->currentRow(), added);
    // Closing asks before dropping it.
    dialogs().answers << false;
    list->reject();
    QVERIFY(list->isVisible());
    QCOMPARE(dialogs().questions.size() - dialogs().clashQuestions().size(), 1);
    dialogs().answers << true;
    list->reject();
    QVERIFY(!list->isVisible());
}

// A column whose card box turns letters upper case does so in the
// listing's cells too, typed or pasted; the others keep what is typed.
void TestVekalet::listingCellsInUpperCase_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Tveklis, address typed") << "Tveklis" << "ADRES" << false << "izmir ılık sk." << "İZMİR ILIK SK.";
    QTest::newRow("Tveklis, address pasted") << "Tveklis" << "ADRES" << true << "çağrı şişli" << "ÇAĞRI ŞİŞLİ";
    QTest::newRow("Tveklis, tax office pasted") << "Tveklis" << "VERGIDNO" << true << "kadıköy 123" << "KADIKÖY 123";
    QTest::newRow("Tveklis, name as typed") << "Tveklis" << "ADISOYADI" << true << "Ali Işık" << "Ali Işık";
    QTest::newRow("Tsozdokum, address typed") << "Tsozdokum" << "ADRES" << false << "bağdat cad." << "BAĞDAT CAD.";
}

void TestVekalet::listingCellsInUpperCase()
{
    QFETCH(QString, cls);
    QFETCH(QString, column);
    QFETCH(bool, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const QString table = listTable(cls);
    insertRow(table, "1", "ALİ");
    insertRow(table, "2", "BEKİR");
    auto list = makeList(cls, folder->context);
    list->show();
    QVERIFY(rowsSettled(list.get()));
    DataGrid *grid = list->grid();
    QVERIFY(grid->setCurrentRow(rowOf(grid, "BURONO", "1")));
    grid->setCurrentField(column);
    QTreeView *view = grid->view();
    view->edit(view->currentIndex());
    auto *cell = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
    QVERIFY(cell);
    cell->selectAll();
    if (pasted) {
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    } else {
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(cell, &press);
        }
    }
    QCOMPARE(cell->text(), shown);
    grid->setCurrentRow(rowOf(grid, "BURONO", "2"));
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(stored(table, "1", column).toString(), shown);
}

void TestVekalet::listingOverwritesTheEditedRow_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("field");   // the cell edited
    QTest::addColumn<QStringList>("rows");
    for (const char *cls : {"Tveklis", "Tsozdokum"}) {
        QTest::addRow("%s, name", cls) << cls << "ADISOYADI" << QStringList{"1=AHMET CAN", "1=ALİ"};
        QTest::addRow("%s, number", cls) << cls << "BURONO" << QStringList{"1=ALİ", "7=AHMET"};
    }
}

// Two rows share a number; one is edited in the listing while another user
// changes it. "Üzerine Yaz" writes over that row (even with its number
// edited), never beside it and never over its twin.
void TestVekalet::listingOverwritesTheEditedRow()
{
    QFETCH(QString, cls);
    QFETCH(QString, field);
    QFETCH(QStringList, rows);
    const QString table = listTable(cls);
    insertRow(table, "1", "ALİ");
    insertRow(table, "1", "AHMET");
    auto list = makeList(cls, folder->context);
    list->show();
    QVERIFY(rowsSettled(list.get()));
    DataGrid *grid = list->grid();
    const int edited = rowOf(grid, "ADISOYADI", "AHMET");
    ::typeInto(grid, edited, field, field == "BURONO" ? "7" : "AHMET CAN");
    QVERIFY(TestDb::exec(db, "update " + table + " set TELEFON='0212' where ADISOYADI='AHMET'"));
    dialogs().clashAnswers << ClashAnswer::Overwrite;
    // A click on the other row leaves the edited one.
    auto *model = static_cast<GridModel *>(grid->view()->model());
    const QModelIndex other = model->indexOfSourceRow(rowOf(grid, "ADISOYADI", "ALİ"), 0);
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, grid->view()->visualRect(other).center());
    QCOMPARE(dialogs().clashQuestions().size(), 1);
    QCOMPARE(dialogs().messages, QStringList());
    QCOMPARE(this->rows(table), rows);
}

void TestVekalet::listingSearchAsksAboutKeptEdit_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("shown");   // names the search lists
    for (const char *cls : {"Tveklis", "Tsozdokum"}) {
        QTest::addRow("%s, yes writes it", cls) << cls << true << QStringList{"1=ALİ", "2=BEKİR KAYA"}
                                                << QStringList{"ALİ", "BEKİR KAYA"};
        QTest::addRow("%s, no drops it", cls) << cls << false << QStringList{"1=ALİ", "2=BEKİR"}
                                               << QStringList{"ALİ"};
    }
}

// An edit kept on the screen with "Vazgeç" (another user had changed the
// row) is neither written nor dropped by the next search until the
// question naming the row is answered.
void TestVekalet::listingSearchAsksAboutKeptEdit()
{
    QFETCH(QString, cls);
    QFETCH(bool, answer);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, shown);
    const QString table = listTable(cls);
    insertRow(table, "1", "ALİ");
    insertRow(table, "2", "BEKİR");
    auto list = makeList(cls, folder->context);
    list->show();
    QVERIFY(rowsSettled(list.get()));
    DataGrid *grid = list->grid();
    const int edited = rowOf(grid, "BURONO", "2");
    ::typeInto(grid, edited, "ADISOYADI", "BEKİR KAYA");
    QVERIFY(TestDb::exec(db, "update " + table + " set TELEFON='0212' where BURONO='2'"));
    grid->setCurrentRow(rowOf(grid, "BURONO", "1"));
    QCOMPARE(dialogs().clashQuestions().size(), 1);   // answered "Vazgeç"
    QTRY_COMPARE(grid->currentRow(), edited);
    QCOMPARE(this->rows(table), (QStringList{"1=ALİ", "2=BEKİR"}));

    dialogs().answers << answer;
    dialogs().clashAnswers << ClashAnswer::Overwrite;
    SearchBox *search = list->box("Edit4");
    search->setFocus();
    QTest::keyClicks(search, "a");
    const QList<FakeDialogs::Question> asked = dialogs().questions;
    QCOMPARE(asked.size(), answer ? 3 : 2);   // the question; with "Evet" the clash question again
    QVERIFY2(asked[1].text.contains("\"2\""), qPrintable(asked[1].text));
    QVERIFY(rowsSettled(list.get()));
    QCOMPARE(this->rows(table), rows);
    QStringList names = viewColumn(grid, "ADISOYADI");
    names.sort();
    QCOMPARE(names, shown);
    QCOMPARE(dialogs().messages, QStringList());
}

void TestVekalet::listingDeletes_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("menu"); // "Kayıt Sil" rather than Ctrl+Delete
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Tveklis: Kayıt Sil, yes") << "Tveklis" << true << true << QStringList{"2=BEKİR"};
    QTest::newRow("Tveklis: Kayıt Sil, no") << "Tveklis" << true << false << QStringList{"1=ALİ", "2=BEKİR"};
    QTest::newRow("Tveklis: Ctrl+Delete") << "Tveklis" << false << true << QStringList{"2=BEKİR"};
    QTest::newRow("Tsozdokum: Ctrl+Delete") << "Tsozdokum" << false << true << QStringList{"2=BEKİR"};
    QTest::newRow("Tsozdokum: Ctrl+Delete, no") << "Tsozdokum" << false << false << QStringList{"1=ALİ", "2=BEKİR"};
}

void TestVekalet::listingDeletes()
{
    QFETCH(QString, cls);
    QFETCH(bool, menu);
    QFETCH(bool, answer);
    QFETCH(QStringList, rows);
    const QString table = listTable(cls);
    insertRow(table, "1", "ALİ", "_1_belge.pdf"); // documents do not stop the listing
    insertRow(table, "2", "BEKİR");
    auto list = makeList(cls, folder->context);
    list->show();
    QVERIFY(rowsSettled(list.get()));
    DataGrid *grid = list->grid();
    grid->setCurrentRow(rowOf(grid, "BURONO", "1"));
    // An unwritten change of the row goes with it.
    ::typeInto(grid, grid->currentRow(), "TELEFON", "0555");
    grid->setCurrentField("ADRES"); // the cell is taken, the row not yet written
    dialogs().answers << answer;
    if (menu)
        list->deleteAction()->trigger();
    else
        QTest::keyClick(grid->view(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(dialogs().questions.size(), 1);
    QCOMPARE(dialogs().questions[0].title, QString("Dikkat"));
    QVERIFY(dialogs().questions[0].text.startsWith("Kaydı Silmek İstiyormusunuz  ? "));
    QCOMPARE(dialogs().questions[0].defaultAnswer, Answer::No);
    QCOMPARE(this->rows(table), rows);
    QCOMPARE(dialogs().messages, QStringList());
}

void TestVekalet::exports_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("aktar"); // "Excel Aktar" rather than "Excel / Yaz"
    for (const QString cls : {"Tvekaletlistesi", "Tveklis", "Tsozlist", "Tsozdokum"}) {
        QTest::newRow(cls.toLatin1() + ": Excel / Yaz") << cls << false;
        QTest::newRow(cls.toLatin1() + ": Excel Aktar") << cls << true;
    }
}

void TestVekalet::exports()
{
    REQUIRE_XLRD();
    QFETCH(QString, cls);
    QFETCH(bool, aktar);
    const QString table = listTable(cls);
    QVERIFY(TestDb::insert(db, table, {{"BURONO", "2025/1"}, {"ADISOYADI", "ŞULE IŞIK"}, {"TARIHI", QDate(2025, 4, 30)}}));
    auto list = makeList(cls, folder->context);
    list->show();
    QVERIFY(rowsSettled(list.get()));
    QTemporaryDir out;
    // Cancelled: nothing written.
    aktar ? list->excelAktarAction()->trigger() : list->excelYazButton()->click();
    QCOMPARE(dialogs().saveDialogs.size(), 1);
    const SaveDialogSpec spec = dialogs().saveDialogs.first();
    QCOMPARE(spec.defaultName, QString(aktar ? "vekalet listesi" : "vekaletlistesi"));
    QCOMPARE(spec.defaultSuffix, QString("xls"));
    if (!aktar)
        QCOMPARE(spec.filter, QString("Excel  Tablosu (*.xls)"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());

    const QString path = out.filePath("liste.xls");
    dialogs().fileNames << path;
    aktar ? list->excelAktarAction()->trigger() : list->excelYazButton()->click();
    QVERIFY(QFile::exists(path));
    READ_BACK(book, path);
    const QJsonObject sheet = XlsReadBack::sheet(book, 0);
    QCOMPARE(sheet["nrows"].toInt(), 2);
    const QJsonArray heads = sheet["rows"].toObject()["0"].toArray();
    const QJsonArray cells = sheet["rows"].toObject()["1"].toArray();
    const QVector<GridColumn> columns = list->grid()->visibleColumnsInOrder();
    QCOMPARE(heads.size(), columns.size());
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(heads.at(i).toObject()["v"].toString(), columns[i].heading);
    QCOMPARE(cells.at(0).toObject()["v"].toString(), QString("2025/1"));
    QCOMPARE(cells.at(2).toObject()["v"].toString(), QString("ŞULE IŞIK"));
}

QTEST_MAIN(TestVekalet)
#include "tst_vekalet.moc"
