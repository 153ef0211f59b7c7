// Every key-box card moves the cursor in one order: Enter walks the boxes
// the way Tab does, and Tab follows the card's layout (read area by area,
// row by row), so a card reads in the order its keys take.
#include "cases/firmaf.h"
#include "registers/kutuphane/kutuphane.h"
#include "registers/senet/gorevtanimi.h"
#include "registers/smm/smm.h"
#include "registers/sozlesme/sozlesme.h"
#include "registers/vekalet/vekaletname.h"
#include "support/loginfixture.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

using namespace ruvo;

using MakeCard = std::function<CardBase *(const Context &)>;
Q_DECLARE_METATYPE(MakeCard)

class TestCardOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void enterAndTabTakeTheOrder_data();
    void enterAndTabTakeTheOrder();

private:
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<CardBase> card;
};

namespace {

// The named box that has the cursor (a drop-down for its line edit).
QString focusedName()
{
    QWidget *w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QStringLiteral("?");
}

template <class Card>
MakeCard make()
{
    return [](const Context &c) -> CardBase * { return new Card(c, nullptr); };
}

} // namespace

void TestCardOrder::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create("t_cardorder", "KORVEL");
    QVERIFY(db.isOpen());
    folder = std::make_unique<ProgramFolder>("t_cardorder");
}

void TestCardOrder::cleanup()
{
    card.reset();
}

void TestCardOrder::enterAndTabTakeTheOrder_data()
{
    QTest::addColumn<MakeCard>("makeCard");
    QTest::addColumn<QStringList>("order"); // from the first box on
    const QStringList clients = [] {
        QStringList out;
        for (const char *n : {"1", "2", "3"})
            for (const char *c : {"MUVEKIL%1", "MUVEKIL%1ADRES", "MUVEKIL%1SEMT", "MUVEKIL%1TELEFON", "SMM%1", "AUS%1"})
                out << QString::fromLatin1(c).arg(QLatin1String(n));
        return out;
    }();
    QTest::newRow("case file") << make<Tfirmaf>()
                               << (QStringList{"Edit1", "DBComboBox4", "DBEdit49", "DBLookupComboBox1", "DBEdit48",
                                               "DBedit1", "DBEdit2", "DBEdit9", "DBEdit10", "DBDateEdit1",
                                               "DBDateEdit7", "DBDateEdit4", "DBDateEdit5", "dxDBTimeEdit2",
                                               "DBDateEdit6", "dxDBTimeEdit1", "DBRichEdit1", "DBComboBox1",
                                               "DBDateEdit2", "DBEdit41", "DBComboBox2", "DBDateEdit3", "DBEdit50",
                                               "DBEdit51", "DBEdit52", "DBRichEdit2", "DBComboBox5"}
                                   + clients + QStringList{"ListBox1"});
    QTest::newRow("power of attorney")
        << make<Tvekaletname>()
        << QStringList{"Edit1",   "DBEdit1", "DBEdit3",  "DBEdit5",     "DBEdit21", "DBEdit28",    "DBDateEdit1",
                       "DBEdit7", "DBEdit6", "DBEdit11", "DBComboBox1", "DBEdit4",  "DBRichEdit1", "ListBox1"};
    QTest::newRow("fee contract") << make<Tsozlesme>()
                                  << QStringList{"Edit1",   "DBEdit1", "DBEdit3",  "DBEdit5",     "DBEdit21", "DBEdit28",
                                                 "DBDateEdit1", "DBEdit7", "DBEdit6", "DBEdit11", "DBRichEdit1",
                                                 "ListBox1"};
    QTest::newRow("fee receipt") << make<Tsmm>()
                                 << QStringList{"Edit1",    "DBEdit2",     "DBEdit3", "DBEdit5", "DBDateEdit2",
                                                "DBEdit28", "DBEdit6",     "DBDateEdit1", "DBEdit7", "DBEdit11"};
    QTest::newRow("promissory note") << make<Tgorevtanimi>()
                                     << QStringList{"suiDBEdit7", "DBDateEdit1", "suiDBEdit1", "suiDBEdit2",
                                                    "suiDBEdit3", "suiDBEdit4",  "suiDBEdit5", "DBDateEdit2",
                                                    "suiDBEdit6", "ListBox1"};
    QTest::newRow("library") << make<Tkutuphane>()
                             << QStringList{"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBComboBox1",
                                            "DBEdit6"};
}

void TestCardOrder::enterAndTabTakeTheOrder()
{
    QFETCH(MakeCard, makeCard);
    QFETCH(QStringList, order);
    card.reset(makeCard(folder->context));
    card->show();
    QVERIFY(QTest::qWaitForWindowActive(card.get()));
    QWidget *first = card->findChild<QWidget *>(order.first());
    QVERIFY(first);
    // A key the card can leave its key box with.
    if (card->spec().keyEntry != KeyEntry::Assigned)
        QTest::keyClicks(card->keyBox(), "1");

    auto walk = [&](bool enter) {
        first->setFocus(Qt::OtherFocusReason);
        QStringList visited{focusedName()};
        while (visited.size() < order.size()) {
            QWidget *w = QApplication::focusWidget();
            // Enter is the multi-line boxes' own key (a new line): Tab there.
            const bool ownEnter = qobject_cast<QPlainTextEdit *>(w) != nullptr;
            QTest::keyClick(w, enter && !ownEnter ? Qt::Key_Return : Qt::Key_Tab);
            visited << focusedName();
        }
        return visited;
    };
    QCOMPARE(walk(true), order);
    QCOMPARE(walk(false), order);
    QCOMPARE(folder->dialogs.messages, QStringList());
}

QTEST_MAIN(TestCardOrder)
#include "tst_cardorder.moc"
