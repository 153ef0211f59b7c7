// Every keystroke and every write of a card lands on the record the user
// sees: the cards driven through their real widgets against a private
// database, each rule across every card it holds for.
#include "data/card/cardbase.h"
#include "data/grid/datagrid.h"
#include "data/widgets/numberbox.h"
#include "shell/screens.h"
#include "support/cardkeys.h"
#include "support/cutproxy.h"
#include "support/gridtools.h"
#include "support/loginfixture.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

using namespace ruvo;
using CardKeys::typeText;

namespace {

// What the tests need to know of a card: its table, key and one text box.
struct CardCase {
    QString table, key, column;
    bool numberKey;   // the key is a number typed into a bound box ("Senet No")
};

CardCase caseOf(const QString &cls)
{
    if (cls == "Tfirmaf")
        return {"muvekkil", "BURONO", "MAHKEME", false};
    if (cls == "Tvekaletname")
        return {"vekaletname", "BURONO", "ADISOYADI", false};
    if (cls == "Tsozlesme")
        return {"sozlesme", "BURONO", "ADISOYADI", false};
    if (cls == "Tsmm")
        return {"smm", "SMMNO", "MUVVEKIL", false};
    if (cls == "Tgorevtanimi")
        return {"senettakip", "KODU", "SENEDINALACAKLISI", true};
    return {"kutuphane", "KODU", "KITAPADI", true};
}

const QStringList kKeyedCards{"Tfirmaf", "Tvekaletname", "Tsozlesme", "Tsmm", "Tgorevtanimi"};

} // namespace

class TestCardWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledDeleteDoesNothing_data();
    void cancelledDeleteDoesNothing();
    void typedKeyNeverWritesElsewhere_data();
    void typedKeyNeverWritesElsewhere();
    void fullMemoRefusesInsertedText_data();
    void fullMemoRefusesInsertedText();
    void rowListAsksBeforeTakingARow_data();
    void rowListAsksBeforeTakingARow();
    void longStoredValueKept_data();
    void longStoredValueKept();
    void cutOffWriteIsNeverRepeated_data();
    void cutOffWriteIsNeverRepeated();
    void oneNewKeyFromTwoCopiesAsks_data();
    void oneNewKeyFromTwoCopiesAsks();
    void notesTellWhatHappened_data();
    void notesTellWhatHappened();

private:
    QSqlDatabase db;
    std::unique_ptr<ProgramFolder> folder, other, cutFolder;
    std::unique_ptr<CutProxy> proxy;
    QList<QPointer<CardBase>> cards;
    int cuts = 0;

    CardBase *open(const QString &cls, ProgramFolder &where);
    CardBase *open(const QString &cls) { return open(cls, *folder); }
    static void use(CardBase *card);   // the window the user works in
    FakeDialogs &dialogs() { return folder->dialogs; }
    void insert(const QString &cls, const QVariant &key, const QString &text, const QVariantMap &more = {});
    QStringList rows(const QString &cls); // KEY=TEXT, sorted
    // Brings a stored row onto the card as the user does: leaving the key
    // box, or from the card's own list.
    void load(CardBase *card, const QString &key);
    static QString shown(CardBase *card, const QString &column);
};

void TestCardWrites::initTestCase()
{
    REQUIRE_TESTDB();
    db = TestDb::create("t_cardwrites", "KORVEL");
    QVERIFY(db.isOpen());
    QVERIFY(TestDb::exec(db, "insert into dosyaturu (TURU) values ('DAVA')"));
    folder = std::make_unique<ProgramFolder>("t_cardwrites");
    // A second copy of the program on the same database.
    QSqlDatabase second = QSqlDatabase::cloneDatabase(db, QStringLiteral("OTHER"));
    QVERIFY2(second.open(), qPrintable(second.lastError().text()));
    other = std::make_unique<ProgramFolder>("t_cardwrites", "OTHER");
    // A copy whose network path can fail while a write commits.
    proxy = std::make_unique<CutProxy>(TestDb::host(), TestDb::port());
    const Status connected = proxy->connectProgram("CUT", "t_cardwrites");
    QVERIFY2(connected, qPrintable(connected.message()));
    cutFolder = std::make_unique<ProgramFolder>("t_cardwrites", "CUT");
}

void TestCardWrites::init()
{
    if (!db.isOpen())
        QSKIP("no private database");
    for (const char *table : {"muvekkil", "vekaletname", "sozlesme", "smm", "senettakip", "kutuphane"})
        QVERIFY(TestDb::exec(db, QString("delete from %1").arg(table)));
    folder->dialogs.clear();
    other->dialogs.clear();
    cutFolder->dialogs.clear();
}

void TestCardWrites::cleanup()
{
    for (const QPointer<CardBase> &c : std::as_const(cards))
        delete c;
    cards.clear();
}

CardBase *TestCardWrites::open(const QString &cls, ProgramFolder &where)
{
    auto *card = qobject_cast<CardBase *>(screenFactory(cls)(where.context, nullptr));
    cards << card;
    card->show();
    card->activateWindow();
    QApplication::setActiveWindow(card);
    return QTest::qWaitForWindowActive(card) ? card : nullptr;
}

void TestCardWrites::use(CardBase *card)
{
    card->activateWindow();
    QApplication::setActiveWindow(card);
    QVERIFY(QTest::qWaitForWindowActive(card));
}

void TestCardWrites::insert(const QString &cls, const QVariant &key, const QString &text, const QVariantMap &more)
{
    const CardCase c = caseOf(cls);
    QVariantMap values = more;
    values.insert(c.key, c.numberKey ? QVariant(key.toDouble()) : key);
    values.insert(c.column, text);
    if (cls == "Tfirmaf")
        values.insert("DOSYA", "DAVA");
    QVERIFY(TestDb::insert(db, c.table, values));
}

QStringList TestCardWrites::rows(const QString &cls)
{
    const CardCase c = caseOf(cls);
    QStringList out;
    QSqlQuery q(QString("select %1, %2 from %3").arg(c.key, c.column, c.table), db);
    while (q.next())
        out << (c.numberKey ? QString::number(q.value(0).toDouble()) : q.value(0).toString()) + "="
                   + q.value(1).toString();
    out.sort();
    return out;
}

void TestCardWrites::load(CardBase *card, const QString &key)
{
    if (!card->rowList()) {
        CardKeys::loadKey(card, key);
        return;
    }
    // A click on the row in the card's list.
    DataGrid *list = card->rowList();
    const int row = rowOf(list, "KODU", key.toDouble());
    QVERIFY(row >= 0);
    const QRect rect = list->view()->visualRect(list->view()->model()->index(row, 1));
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(card->record().value("KODU").toDouble(), key.toDouble());
}

QString TestCardWrites::shown(CardBase *card, const QString &column)
{
    if (auto *line = qobject_cast<QLineEdit *>(card->box(column)))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(card->box(column)))
        return memo->toPlainText();
    return QString();
}

// F3 with another key typed over the loaded one, on a card with unsaved
// changes: the question about the changes comes first, and its Vazgeç ends
// the delete; nothing is deleted and the card keeps what was typed.
void TestCardWrites::cancelledDeleteDoesNothing_data()
{
    QTest::addColumn<QString>("cls");
    for (const QString &cls : kKeyedCards)
        QTest::newRow(qPrintable(cls)) << cls;
}

void TestCardWrites::cancelledDeleteDoesNothing()
{
    QFETCH(QString, cls);
    const CardCase c = caseOf(cls);
    insert(cls, "101", "BİRİNCİ");
    insert(cls, "118", "İKİNCİ");
    CardBase *card = open(cls);
    QVERIFY(card);
    load(card, "101");
    typeText(card->box(c.column), "DEĞİŞTİ");
    typeText(card->keyBox(), "118");
    dialogs().threeWayAnswers << Answer::Cancel;
    dialogs().answers << true;   // a delete question would be answered Evet
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);

    QCOMPARE(dialogs().questions.size(), 1);
    QVERIFY(dialogs().questions.first().withCancel);
    QCOMPARE(rows(cls), (QStringList{"101=BİRİNCİ", "118=İKİNCİ"}));
    QCOMPARE(card->keyBox()->text(), QString("101"));
    QCOMPARE(shown(card, c.column), QString("DEĞİŞTİ"));
    QVERIFY(!card->note()->text().contains("silindi"));
}

// F2 with a key typed but never loaded writes neither over that key's row
// nor a copy of the card under it: the key is loaded first (after the
// question about unsaved changes) and the user told; a number typed into
// a new note that another note holds is asked about.
void TestCardWrites::typedKeyNeverWritesElsewhere_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fromBlank");   // typed on a blank card, not over a loaded key
    for (const QString &cls : kKeyedCards) {
        QTest::newRow(qPrintable(cls + ": key with a row")) << cls << "118" << false;
        QTest::newRow(qPrintable(cls + ": key without a row")) << cls << "300" << false;
    }
    for (const QString &cls : {"Tfirmaf", "Tsmm", "Tgorevtanimi"})
        QTest::newRow(qPrintable(cls + ": key with a row, blank card")) << QString(cls) << "118" << true;
}

void TestCardWrites::typedKeyNeverWritesElsewhere()
{
    QFETCH(QString, cls);
    QFETCH(QString, typed);
    QFETCH(bool, fromBlank);
    const CardCase c = caseOf(cls);
    insert(cls, "101", "BİRİNCİ");
    insert(cls, "118", "İKİNCİ");
    const QStringList before = rows(cls);
    CardBase *card = open(cls);
    QVERIFY(card);
    if (fromBlank) {
        typeText(card->keyBox(), typed);
        if (c.numberKey)
            typeText(card->box(c.column), "YENİ");
    } else {
        load(card, "101");
        typeText(card->box(c.column), "DEĞİŞTİ");
        typeText(card->keyBox(), typed);
    }
    dialogs().threeWayAnswers << Answer::No;   // the changes of 101 are dropped
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);

    QCOMPARE(rows(cls), before);
    if (c.numberKey && fromBlank) {
        // The new note's number belongs to a stored one: asked, Vazgeç.
        QCOMPARE(dialogs().clashQuestions().size(), 1);
        QVERIFY2(dialogs().clashQuestions().first().text.startsWith("118 numaralı senet zaten kayıtlı"),
                 qPrintable(dialogs().clashQuestions().first().text));
        QCOMPARE(shown(card, c.column), QString("YENİ"));
        return;
    }
    QVERIFY(dialogs().clashQuestions().isEmpty());
    QCOMPARE(dialogs().messages, QStringList{card->typedKeyLoaded(typed)});
    QCOMPARE(card->key(), typed);
    QCOMPARE(shown(card, c.column), typed == "118" ? QString("İKİNCİ") : QString());
    // Saved now, it is the row on the card that is written.
    typeText(card->box(c.column), "SONRA");
    if (cls == "Tfirmaf" && typed != "118")
        QTest::keyClicks(card->box("DOSYA"), "d");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QStringList after = before;
    if (typed == "118")
        after.replace(1, "118=SONRA");
    else
        after << "300=SONRA";
    QCOMPARE(rows(cls), after);
}

// A full notes box refuses what is typed into it wherever the cursor
// stands; what was there is never cut.
void TestCardWrites::fullMemoRefusesInsertedText_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("at");   // cursor position
    for (const char *cls : {"Tvekaletname", "Tsozlesme"}) {
        QTest::newRow(qPrintable(QString(cls) + ": at the start")) << QString(cls) << 0;
        QTest::newRow(qPrintable(QString(cls) + ": in the middle")) << QString(cls) << 100;
        QTest::newRow(qPrintable(QString(cls) + ": at the end")) << QString(cls) << 255;
    }
}

void TestCardWrites::fullMemoRefusesInsertedText()
{
    QFETCH(QString, cls);
    QFETCH(int, at);
    const QString full = QString(250, 'A') + "WXYZ!";
    insert(cls, "101", "BİRİNCİ", {{"NOTLAR", full}});
    CardBase *card = open(cls);
    QVERIFY(card);
    load(card, "101");
    auto *notes = qobject_cast<QPlainTextEdit *>(card->box("NOTLAR"));
    QVERIFY(notes);
    notes->setFocus(Qt::MouseFocusReason);
    QTextCursor cursor = notes->textCursor();
    cursor.setPosition(at);
    notes->setTextCursor(cursor);
    QTest::keyClicks(notes, "QR");
    QCOMPARE(notes->toPlainText(), full);
    QCOMPARE(notes->textCursor().position(), at);
    // Room made by a deletion takes the next character where it is typed.
    QTest::keyClick(notes, Qt::Key_Backspace);
    QTest::keyClicks(notes, "Q");
    QString expected = full;
    if (at > 0)
        expected.replace(at - 1, 1, "Q");
    QCOMPARE(notes->toPlainText(), expected);
    QTest::keyClick(notes, Qt::Key_F2);
    QSqlQuery q(QString("select NOTLAR from %1").arg(caseOf(cls).table), db);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), expected);
}

// Entering the card's own list with unsaved typing asks, as leaving the
// card does: Vazgeç keeps the typing and the cursor where it was.
void TestCardWrites::rowListAsksBeforeTakingARow_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("how");   // into the list by a click on another row, or by Tab
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("shown");
    for (const char *cls : {"Tgorevtanimi", "Tkutuphane"}) {
        const QString c(cls);
        QTest::newRow(qPrintable(c + ": click, Vazgeç")) << c << int(Answer::Cancel) << "click"
                                                         << QStringList{"1=BİR", "2=İKİ"} << "YAZILAN";
        QTest::newRow(qPrintable(c + ": Tab, Vazgeç")) << c << int(Answer::Cancel) << "tab"
                                                       << QStringList{"1=BİR", "2=İKİ"} << "YAZILAN";
        QTest::newRow(qPrintable(c + ": click, Hayır")) << c << int(Answer::No) << "click"
                                                        << QStringList{"1=BİR", "2=İKİ"} << "İKİ";
        QTest::newRow(qPrintable(c + ": click, Evet")) << c << int(Answer::Yes) << "click"
                                                       << QStringList{"1=YAZILAN", "2=İKİ"} << "İKİ";
    }
}

void TestCardWrites::rowListAsksBeforeTakingARow()
{
    QFETCH(QString, cls);
    QFETCH(int, answer);
    QFETCH(QString, how);
    QFETCH(QStringList, rows);
    QFETCH(QString, shown);
    const CardCase c = caseOf(cls);
    insert(cls, "1", "BİR");
    insert(cls, "2", "İKİ");
    CardBase *card = open(cls);
    QVERIFY(card);
    load(card, "1");
    QWidget *typedInto = card->box(c.column);
    typeText(typedInto, "YAZILAN");
    dialogs().threeWayAnswers << Answer(answer);
    DataGrid *list = card->rowList();
    if (how == "click") {
        const QRect rect = list->view()->visualRect(list->view()->model()->index(rowOf(list, "KODU", 2.0), 1));
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        list->view()->setFocus(Qt::TabFocusReason);
    }
    QCOMPARE(dialogs().questions.size(), 1);
    QCOMPARE(this->rows(cls), rows);
    if (how == "tab" && answer != int(Answer::Cancel))
        return;
    QCOMPARE(this->shown(card, c.column), shown);
    if (answer == int(Answer::Cancel))
        QCOMPARE(QApplication::focusWidget(), typedInto);
}

// A value stored longer than its box today (older data) is kept by a save
// that did not change it, and typing into its box never cuts it.
void TestCardWrites::longStoredValueKept_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("typedIntoIt");
    // The power-of-attorney table holds names of 255 characters, its box 150.
    QTest::newRow("another box changed") << "Tvekaletname" << false;
    QTest::newRow("typed into it") << "Tvekaletname" << true;
}

void TestCardWrites::longStoredValueKept()
{
    QFETCH(QString, cls);
    QFETCH(bool, typedIntoIt);
    const QString name = QString(190, 'N') + "SONUNDA..";   // the box holds 150
    insert(cls, "101", name);
    CardBase *card = open(cls);
    QVERIFY(card);
    load(card, "101");
    QCOMPARE(shown(card, "ADISOYADI"), name);
    if (typedIntoIt) {
        auto *box = qobject_cast<QLineEdit *>(card->box("ADISOYADI"));
        box->setFocus(Qt::MouseFocusReason);
        box->end(false);
        QTest::keyClicks(box, "X");
        QCOMPARE(box->text(), name);
    }
    typeText(card->box("TELEFON"), "0212");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QVERIFY(dialogs().messages.isEmpty());
    QSqlQuery q(QString("select ADISOYADI, TELEFON from %1").arg(caseOf(cls).table), db);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
    QCOMPARE(q.value(1).toString(), QString("0212"));
}

// The connection ends as the first save of a new record commits and the
// write is found done: the card holds that row, and the next F2 updates it
// instead of storing the record a second time.
void TestCardWrites::cutOffWriteIsNeverRepeated_data()
{
    QTest::addColumn<QString>("cls");
    for (const QString &cls : kKeyedCards + QStringList{"Tkutuphane"})
        QTest::newRow(qPrintable(cls)) << cls;
}

void TestCardWrites::cutOffWriteIsNeverRepeated()
{
    QFETCH(QString, cls);
    const CardCase c = caseOf(cls);
    CardBase *card = open(cls, *cutFolder);
    QVERIFY(card);
    if (card->rowList() && cls != "Tkutuphane")
        typeText(card->keyBox(), "7");
    else if (!card->rowList())
        CardKeys::loadKey(card, "7");
    typeText(card->box(c.column), "İLK");
    if (cls == "Tfirmaf")
        QTest::keyClicks(card->box("DOSYA"), "d");
    proxy->cut(CutProxy::Cut::AfterCommit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(proxy->cuts(), ++cuts);
    QCOMPARE(cutFolder->dialogs.messages.size(), 1);
    QVERIFY2(cutFolder->dialogs.messages.first().contains("bilgileriniz yazılmış"),
             qPrintable(cutFolder->dialogs.messages.first()));
    const QString key = cls == "Tkutuphane" ? "1" : "7";
    QCOMPARE(rows(cls), QStringList{key + "=İLK"});

    typeText(card->box(c.column), "SONRA");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(cutFolder->dialogs.messages.size(), 1);
    QVERIFY(cutFolder->dialogs.clashQuestions().isEmpty());
    QCOMPARE(rows(cls), QStringList{key + "=SONRA"});
    QVERIFY2(card->note()->text().startsWith(key + " kaydedildi"), qPrintable(card->note()->text()));
}

// Two copies create one new key: the second F2 asks before it writes over
// the first copy's row.
void TestCardWrites::oneNewKeyFromTwoCopiesAsks_data()
{
    QTest::addColumn<QString>("cls");
    for (const QString &cls : kKeyedCards)
        QTest::newRow(qPrintable(cls)) << cls;
}

void TestCardWrites::oneNewKeyFromTwoCopiesAsks()
{
    QFETCH(QString, cls);
    const CardCase c = caseOf(cls);
    CardBase *first = open(cls, *folder);
    CardBase *second = open(cls, *other);
    QVERIFY(first && second);
    for (CardBase *card : {second, first}) {
        use(card);
        if (card->rowList())
            typeText(card->keyBox(), "7");
        else
            CardKeys::loadKey(card, "7");
        typeText(card->box(c.column), card == first ? "BİRİNCİ" : "İKİNCİ");
        if (cls == "Tfirmaf")
            QTest::keyClicks(card->box("DOSYA"), "d");
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(rows(cls), QStringList{"7=BİRİNCİ"});
    use(second);
    second->box(c.column)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(second->box(c.column), Qt::Key_F2);
    QCOMPARE(other->dialogs.clashQuestions().size(), 1);
    QVERIFY2(other->dialogs.clashQuestions().first().text.contains("7 numaralı"),
             qPrintable(other->dialogs.clashQuestions().first().text));
    QCOMPARE(rows(cls), QStringList{"7=BİRİNCİ"});
    QCOMPARE(shown(second, c.column), QString("İKİNCİ"));
}

// The note beside the buttons says only what the database shows happened.
void TestCardWrites::notesTellWhatHappened_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("note");   // its start
    QTest::addColumn<QStringList>("rows");
    // A card without a number names no record: nothing is asked.
    QTest::newRow("note without a number, Sil") << "Tgorevtanimi" << "delete" << CardBase::nothingToDelete()
                                              << QStringList{"1=BİR"};
    QTest::newRow("new book, Sil") << "Tkutuphane" << "delete" << "Kayıtlı bir kitap yoktu" << QStringList{"1=BİR"};
    QTest::newRow("new case file, Sil") << "Tfirmaf" << "delete" << "Kayıtlı bir dosya yoktu" << QStringList{"1=BİR"};
    QTest::newRow("stored note, Sil") << "Tgorevtanimi" << "delete stored" << "1 numaralı senet silindi"
                                      << QStringList{};
    // Another copy took the number the card offered: the note names the
    // number the book got.
    QTest::newRow("new book, Kaydet") << "Tkutuphane" << "save" << "3 kaydedildi"
                                      << QStringList{"1=BİR", "2=BAŞKA", "3=YENİ"};
}

void TestCardWrites::notesTellWhatHappened()
{
    QFETCH(QString, cls);
    QFETCH(QString, action);
    QFETCH(QString, note);
    QFETCH(QStringList, rows);
    insert(cls, "1", "BİR");
    CardBase *card = open(cls);
    QVERIFY(card);
    if (action == "delete stored")
        load(card, "1");
    else if (cls == "Tfirmaf")
        CardKeys::loadKey(card, "555");
    if (action == "save") {
        insert(cls, "2", "BAŞKA");
        typeText(card->box(caseOf(cls).column), "YENİ");
        QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    } else {
        dialogs().answers << true;
        QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
        if (note == CardBase::nothingToDelete()) {
            QVERIFY(dialogs().questions.isEmpty());
            QCOMPARE(dialogs().messages, QStringList{note});
            QVERIFY(card->note()->text().isEmpty());
            QCOMPARE(this->rows(cls), rows);
            return;
        }
        QCOMPARE(dialogs().questions.size(), 1);
    }
    QVERIFY(dialogs().messages.isEmpty());
    QVERIFY2(card->note()->text().startsWith(note), qPrintable(card->note()->text()));
    QCOMPARE(this->rows(cls), rows);
}

QTEST_MAIN(TestCardWrites)
#include "tst_cardwrites.moc"
