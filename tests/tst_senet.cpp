// The promissory-note card and the note list, driven through their real
// widgets against a private database: notes coming onto the card from its
// list, save under the typed number, delete with documents listed, the
// archive folder of a number, and the list's total after a search and an
// edit.
#include "data/archive/evraklar.h"
#include "data/grid/datagrid.h"
#include "data/widgets/numberbox.h"
#include "registers/senet/gorevtanimi.h"
#include "registers/senet/senetlistesi.h"
#include "support/gridtools.h"
#include "support/loginfixture.h"
#include "support/listwait.h"
#include "support/testdb.h"
#include "support/cardkeys.h"
#include "support/xlsreadback.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

using namespace ruvo;
using CardKeys::typeText;

class TestSenet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opens();
    void listBringsNotes_data();
    void listBringsNotes();
    void save_data();
    void save();
    void remove_data();
    void remove();
    void documentsFollowTheNumber();
    void listTotal();
    void listDeletesAndExports();

private:
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<Tgorevtanimi> card;

    FakeDialogs &dialogs() { return folder->dialogs; }
    QLineEdit *line(const QString &column) { return qobject_cast<QLineEdit *>(card->box(column)); }
    void insert(double kodu, const QString &alacakli, const QString &borclu, double amount,
                const QString &dosyalar = QString());
    QStringList rows(); // KODU=ALACAKLI=MIKTAR=DOSYALAR, by number
    QWidget *focused() { return QApplication::focusWidget(); }
};

void TestSenet::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create("t_senet", "KORVEL");
    QVERIFY(db.isOpen());
    folder = std::make_unique<ProgramFolder>("t_senet");
    QVERIFY(QDir().mkpath(folder->settings.ARSIVYOLU + "/ARSIV/SENET"));
}

void TestSenet::init()
{
    if (!db.isOpen())
        QSKIP("no private database");
    QVERIFY(TestDb::exec(db, "delete from senettakip"));
    dialogs().clear();
    card = std::make_unique<Tgorevtanimi>(folder->context, nullptr);
}

void TestSenet::cleanup()
{
    card.reset();
}

void TestSenet::insert(double kodu, const QString &alacakli, const QString &borclu, double amount,
                       const QString &dosyalar)
{
    QVERIFY(TestDb::insert(db, "senettakip", {{"KODU", kodu}, {"SENEDINALACAKLISI", alacakli},
                                              {"SENEDINBORCLUSU", borclu}, {"SENEDINMIKTARI", amount},
                                              {"DOSYALAR", dosyalar}}));
}

QStringList TestSenet::rows()
{
    QStringList out;
    QSqlQuery q("select KODU, SENEDINALACAKLISI, SENEDINMIKTARI, DOSYALAR from senettakip order by KODU", db);
    while (q.next())
        out << QStringList{q.value(0).isNull() ? "NULL" : QString::number(q.value(0).toDouble()), q.value(1).toString(),
                           QString::number(q.value(2).toDouble(), 'f', 2), q.value(3).toString()}.join('=');
    return out;
}

void TestSenet::opens()
{
    insert(1, "AYŞE", "YAŞAR", 85000);
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    QCOMPARE(card->windowTitle(), QString("Senet Girişi"));
    QCOMPARE(focused(), card->box("TESLIMEDEN"));
    QCOMPARE(card->keyBox()->objectName(), QString("suiDBEdit7"));
    QVERIFY(line("KODU")->text().isEmpty());
    QCOMPARE(card->rowList()->rowCount(), 1);
    QCOMPARE(card->rowList()->displayText(0, "SENEDINMIKTARI"), QString("85.000,00"));
    QStringList menu;
    for (const QAction *a : card->popupMenu()->actions())
        menu << a->text() + "|" + a->shortcut().toString();
    QCOMPARE(menu, (QStringList{"Kaydet|F2", "Sil|F3", "Değişiklik Geçmişi|", "Çıkış Esc|"}));
    QVERIFY(!card->listButton()->isVisible());
    QCOMPARE(card->exitButton()->text(), QString("Çıkış"));
    QCOMPARE(card->documents()->title(), QString("Arşiv"));
}

void TestSenet::listBringsNotes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("creditor");
    QTest::newRow("entering the list") << "focus" << "1" << "AYŞE";
    QTest::newRow("a click") << "click" << "2" << "MEHMET";
    QTest::newRow("arrow down") << "down" << "2" << "MEHMET";
    QTest::newRow("double click") << "double" << "2" << "MEHMET";
}

void TestSenet::listBringsNotes()
{
    QFETCH(QString, how);
    QFETCH(QString, number);
    QFETCH(QString, creditor);
    insert(1, "AYŞE", "YAŞAR", 85000, "_1_a.pdf/_1_b.pdf/_1_c.pdf");
    insert(2, "MEHMET", "RECEP", 9250.75);
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    QTreeView *view = card->rowList()->view();
    if (how == "focus") {
        view->setFocus(Qt::TabFocusReason);
        QCOMPARE(card->documents()->names(), (QStringList{"_1_a.pdf", "_1_b.pdf", "_1_c.pdf"}));
    } else if (how == "down") {
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Down);
    } else {
        const QModelIndex second = view->model()->index(1, 2);
        const QPoint at = view->visualRect(second).center();
        if (how == "click")
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(line("KODU")->text(), number);
    QCOMPARE(line("SENEDINALACAKLISI")->text(), creditor);
    QCOMPARE(line("SENEDINMIKTARI")->text(), number == "1" ? QString("85.000,00") : QString("9.250,75"));
}

void TestSenet::save_data()
{
    QTest::addColumn<QString>("number");   // typed into "Senet No" on an empty card
    QTest::addColumn<bool>("fromList");    // note 1 brought from the list first
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");
    const QStringList before{"1=AYŞE=85000.00=_1_a.pdf/_1_b.pdf"};
    QTest::newRow("new number inserts") << "7" << false << "" << QStringList{before.first(), "7=YENİ=1234567.89="};
    QTest::newRow("decimal number") << "7,5" << false << "" << QStringList{before.first(), "7.5=YENİ=1234567.89="};
    // A stored number typed on an empty card is asked about (unanswered:
    // Vazgeç), never replaced unasked.
    QTest::newRow("stored number typed is asked about") << "1" << false << "" << before;
    QTest::newRow("loaded note is updated") << "" << true << ""
                                            << QStringList{"1=YENİ=1234567.89=_1_a.pdf/_1_b.pdf"};
    QTest::newRow("no number") << "" << false << Tgorevtanimi::numberRequired() << before;
    QTest::newRow("number that is no number") << "1a" << false << NumberBox::notANumber("1a") << before;
}

void TestSenet::save()
{
    QFETCH(QString, number);
    QFETCH(bool, fromList);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    insert(1, "AYŞE", "YAŞAR", 85000, "_1_a.pdf/_1_b.pdf");
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    if (fromList)
        card->rowList()->view()->setFocus(Qt::TabFocusReason);
    if (!number.isEmpty())
        typeText(card->keyBox(), number);
    typeText(card->box("SENEDINALACAKLISI"), "yeni");
    typeText(card->box("SENEDINMIKTARI"), "1234567,89");
    QTest::keyClick(focused(), Qt::Key_F2);
    QCOMPARE(dialogs().messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(this->rows(), rows);
    const bool asked = number == "1";
    QCOMPARE(dialogs().clashQuestions().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(line("SENEDINALACAKLISI")->text(), QString("YENİ"));
    } else if (message.isEmpty()) {
        QVERIFY(line("KODU")->text().isEmpty());
        QVERIFY(card->documents()->names().isEmpty());
        QCOMPARE(focused(), card->box("TESLIMEDEN"));
        QCOMPARE(card->rowList()->rowCount(), rows.size());
    }
}

void TestSenet::remove_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("rows");
    const QStringList both{"1=AYŞE=1.00=_1_a.pdf", "2=MEHMET=2.00="};
    QTest::newRow("documents listed") << 1.0 << true << QStringList{"Lütfen Önce Taranmış Belgeleri Siliniz"} << 0 << both;
    QTest::newRow("no") << 2.0 << false << QStringList() << 1 << both;
    QTest::newRow("yes") << 2.0 << true << QStringList() << 1 << QStringList{both.first()};
}

void TestSenet::remove()
{
    QFETCH(double, number);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, questions);
    QFETCH(QStringList, rows);
    insert(1, "AYŞE", "YAŞAR", 1, "_1_a.pdf");
    insert(2, "MEHMET", "RECEP", 2);
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    DataGrid *list = card->rowList();
    list->view()->setFocus(Qt::TabFocusReason);
    QVERIFY(list->setCurrentRow(rowOf(list, "KODU", number)));
    dialogs().answers.enqueue(answer);
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    QCOMPARE(dialogs().messages, messages);
    QCOMPARE(dialogs().questions.size(), questions);
    QCOMPARE(this->rows(), rows);
}

void TestSenet::documentsFollowTheNumber()
{
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    const QString source = folder->dir.filePath("senet ön yüz.jpg");
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("jpg");
    f.close();
    // "12.5" typed shows, and files, as 12,5.
    typeText(card->keyBox(), "12.5");
    QTest::keyClick(card->keyBox(), Qt::Key_Return);
    QCOMPARE(line("KODU")->text(), QString("12,5"));
    dialogs().fileNames << source;
    QTest::mouseClick(card->documents()->attachButton(), Qt::LeftButton);
    QCOMPARE(card->documents()->names(), QStringList{"_12,5_senet ön yüz.jpg"});
    QVERIFY(QFile::exists(folder->settings.ARSIVYOLU + "/ARSIV/SENET/_12,5/_12,5_senet ön yüz.jpg"));
    QTest::keyClick(focused(), Qt::Key_F2);
    QCOMPARE(rows(), QStringList{"12.5==0.00=_12,5_senet ön yüz.jpg"});
}

void TestSenet::listTotal()
{
    insert(1, "AYŞE KILIÇ", "YAŞAR", 1234567.89);
    insert(2, "MEHMET", "RECEP", 0.11);
    insert(3, "AYŞE ÖZ", "VURAL", 1000);
    Tsenetlistesi list(folder->context);
    list.show();
    QVERIFY(rowsSettled(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.windowTitle(), QString("Senet İşlemleri"));
    QCOMPARE(list.sumLabel()->text(), QString("Toplam Senet Tutarı: 1.235.568,00"));
    // A pattern search adds up what it shows.
    typeText(list.box("Edit1"), "ayşe");
    QCOMPARE(list.box("Edit1")->text(), QString("AYŞE"));
    QCOMPARE(viewColumn(list.grid(), "KODU"), (QStringList{"1", "3"}));
    QCOMPARE(list.sumLabel()->text(), QString("Toplam Senet Tutarı: 1.235.567,89"));
    // An edit in place changes the total at once and is written when left.
    DataGrid *grid = list.grid();
    typeInto(grid, rowOf(grid, "KODU", 3.0), "SENEDINMIKTARI", "2000,5");
    QVERIFY(grid->setCurrentRow(rowOf(grid, "KODU", 1.0)));
    QCOMPARE(list.sumLabel()->text(), QString("Toplam Senet Tutarı: 1.236.568,39"));
    QCOMPARE(rows().at(2), QString("3=AYŞE ÖZ=2000.50="));
    typeText(list.box("Edit4"), "recep");
    QCOMPARE(list.sumLabel()->text(), QString("Toplam Senet Tutarı: 0,11"));
}

void TestSenet::listDeletesAndExports()
{
    REQUIRE_XLRD();
    insert(1, "AYŞE", "YAŞAR", 1234567.89, "_1_a.pdf");
    insert(2, "MEHMET", "RECEP", 2);
    const QString folderOf1 = folder->settings.ARSIVYOLU + "/ARSIV/SENET/_1";
    QVERIFY(QDir().mkpath(folderOf1));
    Tsenetlistesi list(folder->context);
    list.show();
    QVERIFY(rowsSettled(&list));
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.grid()->setCurrentRow(rowOf(list.grid(), "KODU", 1.0)));
    dialogs().answers << true;
    list.deleteAction()->trigger();
    QVERIFY(rowsSettled(&list));
    QCOMPARE(dialogs().questions.size(), 1);
    QCOMPARE(rows(), QStringList{"2=MEHMET=2.00="});
    QVERIFY(QDir(folderOf1).exists());
    QCOMPARE(list.sumLabel()->text(), QString("Toplam Senet Tutarı: 2,00"));

    insert(3, "ZEYNEP", "VURAL", 1234567.89);
    QVERIFY(list.reload());
    QVERIFY(rowsSettled(&list));
    dialogs().fileNames << folder->dir.filePath("senetler");
    list.excelAktarAction()->trigger();
    QCOMPARE(dialogs().saveDialogs.last().defaultName, QString("senet listesi"));
    READ_BACK(book, folder->dir.filePath("senetler.xls"));
    const QJsonObject sheet = XlsReadBack::sheet(book, 0).value("rows").toObject();
    QCOMPARE(sheet.value("0").toArray().at(6).toObject().value("v").toString(), QString("Senet Tutarı"));
    QCOMPARE(sheet.value("2").toArray().at(6).toObject().value("v").toDouble(), 1234567.89);
}

QTEST_MAIN(TestSenet)
#include "tst_senet.moc"
