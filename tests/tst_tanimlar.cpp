// The lawyer and file-type definition screens, driven through their widgets
// against the private database.
#include "cases/avukat.h"
#include "data/widgets/characterlimit.h"
#include "cases/dosyaturu.h"
#include "data/context.h"
#include "data/definitions/definitionscreen.h"
#include "data/grid/datagrid.h"
#include "fakedialogs.h"
#include "shell/screens.h"
#include "testdb.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

using namespace ruvo;

namespace {

// A 32-character prefix plus 120 copies of 'Ğ', 152 characters in all, so it is longer than both
// box limits. saveNew expects kLong.left(100) for the lawyer box, which is the prefix and 68 'Ğ'.
// It expects kLong.left(30) for the file-type box, which ends inside the prefix at "ÖZTÜ". The
// Turkish capitals also test that non-ASCII letters survive typing and storing.
const QString kLong = QStringLiteral("AV. ÇAĞLA İNCE ŞAHİNOĞLU ÖZTÜRK ") + QString(120, QChar(u'Ğ'));

// Types text key by key, Turkish letters included.
void type(QWidget *w, const QString &text)
{
    // Each character goes out as its own key event carrying Qt::Key_unknown and the character as
    // text, so letters with no Qt key code, such as İ or Ş, still reach the widget as typed text.
    // An empty string sends nothing, which the close test relies on for its "unchanged" row.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// Each slot opens one screen through the same factory the main window uses. Every table it touches
// is emptied in init and refilled by the slot itself, so each data row starts from a known set of
// rows.
class TestTanimlar : public QObject {
    Q_OBJECT

private slots:
    // Runs once: creates the private database and connects the context to the recording dialogs.
    // Every screen made by open() therefore reports its messages and questions where the slots can
    // read them.
    void initTestCase();
    // Runs before every data row: drops the dialogs recorded so far and deletes all rows of the
    // three tables the screens read or refer to.
    void init();
    // screen_ is a QPointer, so when a screen has already deleted itself (as in close()) it is
    // null here and the delete does nothing.
    void cleanup();

    void captions_data();
    void captions();
    void saveNew_data();
    void saveNew();
    void refused_data();
    void refused();
    void rename_data();
    void rename();
    void renameInGrid();
    void leavingRefusedRowStays();
    void navigator();
    void remove_data();
    void remove();
    void renamedElsewhere();
    void close_data();
    void close();

private:
    // Returns null when the class name is unknown, the widget is not a DefinitionScreen, or the
    // window never becomes active; every caller QVERIFYs the result.
    DefinitionScreen *open(const QString &windowClass);
    void fill(const QString &table, const QString &column, const QVariantList &values);
    QVariantList stored(const QString &table, const QString &column);
    void pick(DefinitionScreen *s, int row);
    void retype(QLineEdit *edit, const QString &text);

    // Opened once in initTestCase and shared by fill, stored and the direct SQL in the slots.
    QSqlDatabase db_;
    // Records every message and question a screen raises; slots queue answers in it before the
    // action that asks.
    FakeDialogs dialogs_;
    // Handed to each screen the factory creates; its dialogs member points at dialogs_.
    Context context_;
    // Tracks the screen under test so cleanup can delete it and close() can wait for it to vanish.
    QPointer<DefinitionScreen> screen_;
};

void TestTanimlar::initTestCase()
{
    REQUIRE_TESTDB();
    db_ = TestDb::create(QStringLiteral("t_tanimlar"), QStringLiteral("KORVEL"));
    QVERIFY(db_.isOpen());
    context_.dialogs = &dialogs_;
}

void TestTanimlar::init()
{
    dialogs_.clear();
    for (const char *table : {"avukat", "dosyaturu", "muvekkil"})
        QVERIFY(TestDb::exec(db_, QStringLiteral("delete from %1").arg(QLatin1String(table))));
}

void TestTanimlar::cleanup() { delete screen_; }

// A new instance as the main window makes it, shown and active.
DefinitionScreen *TestTanimlar::open(const QString &windowClass)
{
    // Looks the factory up by window class name, the same key captions_data lists per row.
    const ScreenFactory create = screenFactory(windowClass);
    if (!create)
        return nullptr;
    // No parent, so the screen is a top-level window like the ones the main window opens;
    // qobject_cast yields null for any other screen type.
    screen_ = qobject_cast<DefinitionScreen *>(create(context_, nullptr));
    if (!screen_)
        return nullptr;
    // The slots compare QApplication::focusWidget() with the edit box, which only works once the
    // window is shown and active, hence the wait.
    screen_->show();
    screen_->activateWindow();
    if (!QTest::qWaitForWindowActive(screen_))
        return nullptr;
    return screen_;
}

void TestTanimlar::fill(const QString &table, const QString &column, const QVariantList &values)
{
    QSqlQuery q(db_);
    // One prepared insert is reused for every value, so rows land in list order.
    QVERIFY_SQL(q, prepare(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column)));
    for (const QVariant &v : values) {
        // An invalid QVariant is bound as a null of QString type, giving the column SQL NULL. The
        // "NULL row" case of rename depends on this.
        q.bindValue(0, v.isValid() ? v : QVariant(QMetaType::fromType<QString>()));
        QVERIFY_SQL(q, exec());
    }
}

// Rows in the server's order; NULL as an invalid QVariant.
QVariantList TestTanimlar::stored(const QString &table, const QString &column)
{
    QVariantList out;
    QSqlQuery q(db_);
    // There is no order by, so the list follows whatever order the server returns. The slots
    // compare the grid against this same order. A failing query only warns and yields an empty
    // list, which then fails the caller's comparison.
    if (!q.exec(QStringLiteral("select %1 from %2").arg(column, table)))
        qWarning() << q.lastError().text();
    while (q.next())
        out << (q.value(0).isNull() ? QVariant() : q.value(0));
    return out;
}

void TestTanimlar::pick(DefinitionScreen *s, int row)
{
    QTreeView *view = s->grid()->view();
    const QModelIndex idx = view->model()->index(row, 0);
    // Clicks the centre of the row's first-column cell in the viewport, so the selection changes
    // through mouse handling just as a user's click would.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(idx).center());
}

void TestTanimlar::retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Select all then Delete clears the box through key events, so the screen sees the same edits
    // as when a user clears and types.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    type(edit, text);
}

// Used where only the set of stored names matters and not the order. A NULL becomes "<NULL>" so it
// can be sorted and compared as text; for example {"VELİ", "Ali "} becomes {"Ali ", "VELİ"}.
static QStringList sortedTexts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << (v.isValid() ? v.toString() : QStringLiteral("<NULL>"));
    out.sort();
    return out;
}

void TestTanimlar::captions_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width");
    // width is the character limit expected on the edit box; the lawyer name takes 100.
    QTest::newRow("Tavukat") << "Tavukat" << "Avukat Tanımı" << "Adı Soyadı" << "avukat" << "AVUKAT" << 100;
    // DOSYA of a case file holds 30 characters.
    QTest::newRow("Tdosyaturu") << "Tdosyaturu" << "Dosya Türü Tanımı" << "Dosya Türü" << "dosyaturu" << "TURU" << 30;
    // The group screen is expected to show its own caption but to keep table grup with an AVUKAT
    // column and the 100 limit.
    QTest::newRow("Tadresgrup") << "Tadresgrup" << "Adres Grup Tanımı" << "Grup Adı" << "grup" << "AVUKAT" << 100;
}

void TestTanimlar::captions()
{
    QFETCH(QString, windowClass);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, width);

    DefinitionScreen *s = open(windowClass);
    QVERIFY(s);
    // className carries the namespace, so "Tavukat" must appear as "ruvo::Tavukat".
    QCOMPARE(QString(s->metaObject()->className()), "ruvo::" + windowClass);
    QCOMPARE(s->windowTitle(), title);
    QCOMPARE(s->findChild<QLabel *>("Label1")->text(), caption);
    // The grid must show exactly one column, and its heading must be the same caption as the label
    // beside the box.
    QCOMPARE(s->grid()->visibleColumnsInOrder().size(), 1);
    QCOMPARE(s->grid()->visibleColumnsInOrder().front().heading, caption);
    QCOMPARE(s->grid()->visibleColumnsInOrder().front().field, column);
    QCOMPARE(s->table().desc().name(), table);
    QCOMPARE(s->edit()->objectName(), QStringLiteral("DBEdit1"));
    // The limit is read back from the edit box itself, 100 or 30 per data row.
    QCOMPARE(CharacterLimit::of(s->edit()), width);
    QCOMPARE(s->saveButton()->text(), QStringLiteral("Kaydet"));
    QCOMPARE(s->deleteButton()->text(), QStringLiteral("Sil"));
    QCOMPARE(s->exitButton()->text(), QStringLiteral("Çıkış Esc"));
    QCOMPARE(s->navigatorAction(DefinitionScreen::Delete)->toolTip(), QStringLiteral("Kaydı Sil"));
    // Shown: on the appended new row, cursor in the box.
    QVERIFY(s->isOnNewRow());
    // The table was emptied in init, so the only row in the grid is the appended new row.
    QCOMPARE(s->grid()->rowCount(), 1);
    QCOMPARE(QApplication::focusWidget(), s->edit());
}

void TestTanimlar::saveNew_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lawyer") << "Tavukat" << "AV. İLKNUR ŞEN" << "AV. İLKNUR ŞEN";
    QTest::newRow("outer blanks") << "Tavukat" << "  AV. OĞUZ ILGAZ " << "AV. OĞUZ ILGAZ";
    QTest::newRow("lawyer cut to 100") << "Tavukat" << kLong << kLong.left(100);
    QTest::newRow("file type") << "Tdosyaturu" << "İŞ DAVASI" << "İŞ DAVASI";
    // Typed lower-case letters follow Turkish casing: "ı" becomes "I" and "i" becomes "İ", so "av.
    // ılgaz işçi" must be stored as "AV. ILGAZ İŞÇİ".
    QTest::newRow("typed letters turn upper case") << "Tavukat" << "av. ılgaz işçi" << "AV. ILGAZ İŞÇİ";
    QTest::newRow("file type cut to 30") << "Tdosyaturu" << kLong << kLong.left(30);
}

void TestTanimlar::saveNew()
{
    QFETCH(QString, windowClass);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // Both screens are driven the same way; only the table and column differ.
    const QString table = windowClass == "Tavukat" ? "avukat" : "dosyaturu";
    const QString column = windowClass == "Tavukat" ? "AVUKAT" : "TURU";
    // One stored row up front puts the new row at grid index 1.
    fill(table, column, {"ÖNCEKİ"});

    DefinitionScreen *s = open(windowClass);
    QVERIFY(s);
    type(s->edit(), typed);
    // While typing, the new row in the grid (index 1) must mirror the box before anything is
    // saved.
    QCOMPARE(s->grid()->displayText(1, column), s->edit()->text());   // the grid shows the box
    QTest::mouseClick(s->saveButton(), Qt::LeftButton);

    QCOMPARE(dialogs_.messages, QStringList());
    // The earlier row keeps its place and the saved name follows it, trimmed, upper-cased or cut
    // as the data row expects.
    QCOMPARE(stored(table, column), (QVariantList{"ÖNCEKİ", expected}));
    QVERIFY(s->isOnNewRow());
    QVERIFY(s->edit()->text().isEmpty());
    // Two stored rows plus a fresh empty new row make 3, and the cursor sits on that new row,
    // index 2.
    QCOMPARE(s->grid()->rowCount(), 3);
    QCOMPARE(s->grid()->currentRow(), 2);
    QCOMPARE(s->grid()->displayText(1, column), expected);
    QCOMPARE(QApplication::focusWidget(), s->edit());
}

void TestTanimlar::refused_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sil");
    QTest::addColumn<QString>("message");
    const QString nothingToSave = "Ekranda Kayıtedilecek Bilgi Yok";
    QTest::newRow("empty save") << "Tavukat" << "" << false << nothingToSave;
    // Blanks only count as nothing to save, because the text is trimmed first.
    QTest::newRow("blanks save") << "Tdosyaturu" << "   " << false << nothingToSave;
    QTest::newRow("empty delete") << "Tavukat" << "" << true << "Ekranda Silinecek Bilgi Yok";
    QTest::newRow("duplicate") << "Tavukat" << "AV. ALİ" << false << "Bu Kayıt Daha Önce Girilmiş";
    // Run on the file-type screen, whose table also receives "AV. ALİ" from fill, so the trimmed
    // text matches an existing row.
    QTest::newRow("duplicate with blanks") << "Tdosyaturu" << " AV. ALİ  " << false << "Bu Kayıt Daha Önce Girilmiş";
}

void TestTanimlar::refused()
{
    QFETCH(QString, windowClass);
    QFETCH(QString, typed);
    QFETCH(bool, sil);
    QFETCH(QString, message);
    const QString table = windowClass == "Tavukat" ? "avukat" : "dosyaturu";
    const QString column = windowClass == "Tavukat" ? "AVUKAT" : "TURU";
    fill(table, column, {"AV. ALİ"});

    DefinitionScreen *s = open(windowClass);
    QVERIFY(s);
    type(s->edit(), typed);
    // Focus is moved off the box before the click, so the final focus check shows the screen
    // itself puts the cursor back in the box.
    s->saveButton()->setFocus();
    QTest::mouseClick(sil ? s->deleteButton() : s->saveButton(), Qt::LeftButton);

    // Exactly one message and no yes/no question: the refusal happens before any delete
    // confirmation.
    QCOMPARE(dialogs_.messages, QStringList{message});
    QVERIFY(dialogs_.questions.isEmpty());
    QCOMPARE(stored(table, column), QVariantList{"AV. ALİ"});
    QCOMPARE(s->edit()->text(), typed);   // nothing typed is lost
    QVERIFY(s->isOnNewRow());
    QCOMPARE(QApplication::focusWidget(), s->edit());
}

void TestTanimlar::rename_data()
{
    QTest::addColumn<QVariantList>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");   // sorted; NULL as "<NULL>"
    QTest::newRow("plain") << QVariantList{"A", "B", "C"} << 1 << "X" << QStringList{"A", "C", "X"};
    // With two equal rows, only one of them may change.
    QTest::newRow("one of two equal rows") << QVariantList{"A", "A", "B"} << 1 << "X" << QStringList{"A", "B", "X"};
    // Equal under the Turkish collation, different to the user.
    QTest::newRow("letter case") << QVariantList{"Ali", "ALİ"} << 1 << "VELİ" << QStringList{"Ali", "VELİ"};
    // The rows differ only by a trailing blank; renaming row 1 must leave "Ali " alone.
    QTest::newRow("trailing blank") << QVariantList{"Ali ", "Ali"} << 1 << "VELİ" << QStringList{"Ali ", "VELİ"};
    // A NULL name shows as an empty box and can be renamed like any other.
    QTest::newRow("NULL row") << QVariantList{QVariant(), "B"} << 0 << "A" << QStringList{"A", "B"};
    // A change of letter case alone must still be stored.
    QTest::newRow("letter case only") << QVariantList{"ali", "B"} << 0 << "ALİ" << QStringList{"ALİ", "B"};
}

void TestTanimlar::rename()
{
    QFETCH(QVariantList, rows);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    fill("avukat", "AVUKAT", rows);
    // When the picked row has a name, a case file refers to it, so the slot can check that
    // renaming leaves that reference untouched.
    if (rows[row].isValid())
        QVERIFY(TestDb::exec(db_, QStringLiteral("insert into muvekkil (BURONO, AVUKAT) values ('1', '%1')")
                                      .arg(rows[row].toString())));

    DefinitionScreen *s = open("Tavukat");
    QVERIFY(s);
    pick(s, row);
    QCOMPARE(s->currentRow(), row);
    // QVariant().toString() is empty, so a NULL row must show an empty box.
    QCOMPARE(s->edit()->text(), rows[row].toString());
    retype(s->edit(), typed);
    QCOMPARE(s->grid()->displayText(row, "AVUKAT"), typed);
    QTest::mouseClick(s->saveButton(), Qt::LeftButton);

    QCOMPARE(dialogs_.messages, QStringList());
    // Compared sorted because only the content is fixed here; the loop below then checks the grid
    // against whatever order the server returns.
    QCOMPARE(sortedTexts(stored("avukat", "AVUKAT")), expected);
    QVERIFY(s->isOnNewRow());
    const QVariantList now = stored("avukat", "AVUKAT");
    for (int i = 0; i < now.size(); ++i)   // the grid keeps the table's order
        QCOMPARE(s->grid()->value(i, "AVUKAT"), now[i]);
    // Case files keep the name they were saved with.
    if (rows[row].isValid())
        QCOMPARE(stored("muvekkil", "AVUKAT"), QVariantList{rows[row]});
}

// Editing in the grid and moving to another row posts the edited row.
void TestTanimlar::renameInGrid()
{
    fill("dosyaturu", "TURU", {"A", "B", "C"});
    DefinitionScreen *s = open("Tdosyaturu");
    QVERIFY(s);
    pick(s, 1);
    QTreeView *view = s->grid()->view();
    view->setFocus();
    // F2 opens the view's own editor on the current cell, so the edit goes through the grid rather
    // than the box.
    QTest::keyClick(view, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    // Ctrl+A selects the existing "B" so the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    type(editor, "İCRA");
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY because the box may take the committed value only after the event loop runs.
    QTRY_COMPARE(s->edit()->text(), QStringLiteral("İCRA"));   // the box shows the grid
    // After Return the row is changed but not yet stored; only moving away posts it.
    QVERIFY(s->isModified());

    pick(s, 2);
    QTRY_COMPARE(s->currentRow(), 2);
    QCOMPARE(dialogs_.messages, QStringList());
    QCOMPARE(stored("dosyaturu", "TURU"), (QVariantList{"A", "İCRA", "C"}));
    QCOMPARE(s->edit()->text(), QStringLiteral("C"));
    // Three stored rows plus the new row at the end.
    QCOMPARE(s->grid()->rowCount(), 4);
}

// A changed row whose name is refused keeps the screen on it with the text.
void TestTanimlar::leavingRefusedRowStays()
{
    fill("avukat", "AVUKAT", {"A", "B", "C"});
    DefinitionScreen *s = open("Tavukat");
    QVERIFY(s);
    pick(s, 0);
    // "B" duplicates row 1, so posting row 0 must be refused when the cursor tries to leave it.
    retype(s->edit(), "B");
    pick(s, 2);
    QTRY_COMPARE(dialogs_.messages, QStringList{"Bu Kayıt Daha Önce Girilmiş"});
    // Both the screen and the grid must stay on row 0, or the typed "B" would be lost.
    QCOMPARE(s->currentRow(), 0);
    QCOMPARE(s->grid()->currentRow(), 0);
    QCOMPARE(s->edit()->text(), QStringLiteral("B"));
    QCOMPARE(stored("avukat", "AVUKAT"), (QVariantList{"A", "B", "C"}));

    // The navigator's cancel brings the stored name back.
    s->navigatorAction(DefinitionScreen::Cancel)->trigger();
    // Cancel drops the typed "B" and shows the stored "A" again.
    QCOMPARE(s->edit()->text(), QStringLiteral("A"));
    QVERIFY(!s->isModified());
}

// The navigator moves over the stored rows; leaving a typed new row inserts
// it, leaving one with blanks only drops it.
void TestTanimlar::navigator()
{
    fill("avukat", "AVUKAT", {"A", "B"});
    DefinitionScreen *s = open("Tavukat");
    QVERIFY(s);
    // Triggering the action runs the same handler as a click on the navigator button.
    auto press = [s](DefinitionScreen::NavigatorButton b) { s->navigatorAction(b)->trigger(); };
    press(DefinitionScreen::First);
    QCOMPARE(s->currentRow(), 0);
    QCOMPARE(s->edit()->text(), QStringLiteral("A"));
    press(DefinitionScreen::Next);
    QCOMPARE(s->edit()->text(), QStringLiteral("B"));
    // Next is disabled on the last stored row, so the new row cannot be reached by Next.
    QVERIFY(!s->navigatorAction(DefinitionScreen::Next)->isEnabled());

    press(DefinitionScreen::Insert);
    QVERIFY(s->isOnNewRow());
    QCOMPARE(QApplication::focusWidget(), s->edit());
    type(s->edit(), "C");
    // Leaving the typed new row with Prior inserts "C" first and then lands on the row before it,
    // "B" at index 1.
    press(DefinitionScreen::Prior);
    QCOMPARE(stored("avukat", "AVUKAT"), (QVariantList{"A", "B", "C"}));
    QCOMPARE(s->currentRow(), 1);
    QCOMPARE(s->edit()->text(), QStringLiteral("B"));
    // A, B and C plus an empty new row.
    QCOMPARE(s->grid()->rowCount(), 4);

    press(DefinitionScreen::Insert);
    type(s->edit(), "  ");
    // A new row holding only blanks is dropped silently on leaving: no message, and still three
    // stored rows.
    press(DefinitionScreen::First);
    QCOMPARE(s->currentRow(), 0);
    QCOMPARE(dialogs_.messages, QStringList());
    QCOMPARE(stored("avukat", "AVUKAT").size(), 3);
}

void TestTanimlar::remove_data()
{
    QTest::addColumn<bool>("navigator");
    QTest::addColumn<int>("row");       // -1: the new row with typed text
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QVariantList>("expected");
    // The two equal "A" rows let the "one of equal rows" case show which copy is removed.
    const QVariantList rows{"A", "B", "A"};
    QTest::newRow("Sil yes") << false << 1 << true << QVariantList{"A", "A"};
    QTest::newRow("Sil no") << false << 1 << false << rows;
    // Equal rows cannot be told apart: the first of them goes.
    QTest::newRow("Sil one of equal rows") << false << 2 << true << QVariantList{"B", "A"};
    // row -1 types "YENİ" on the new row; a yes must not touch any stored row.
    QTest::newRow("Sil unsaved row") << false << -1 << true << rows;
    QTest::newRow("navigator yes") << true << 0 << true << QVariantList{"B", "A"};
    QTest::newRow("navigator no") << true << 0 << false << rows;
}

void TestTanimlar::remove()
{
    QFETCH(bool, navigator);
    QFETCH(int, row);
    QFETCH(bool, answer);
    QFETCH(QVariantList, expected);
    fill("avukat", "AVUKAT", {"A", "B", "A"});
    DefinitionScreen *s = open("Tavukat");
    QVERIFY(s);
    if (row >= 0)
        pick(s, row);
    else
        type(s->edit(), "YENİ");
    // Queued before the click because the slot reads the question right after it; true means yes.
    dialogs_.answers.enqueue(answer);
    if (navigator)
        s->navigatorAction(DefinitionScreen::Delete)->trigger();
    else
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);

    QCOMPARE(dialogs_.questions.size(), 1);
    QCOMPARE(dialogs_.questions[0].title, QStringLiteral("Dikkat"));
    QVERIFY(dialogs_.questions[0].text.startsWith(QStringLiteral("Kaydı Silmek İstiyormusunuz  ? ")));
    // No is the default answer, so an accidental Enter keeps the row.
    QCOMPARE(dialogs_.questions[0].defaultAnswer, Answer::No);
    QCOMPARE(dialogs_.messages, QStringList());
    QCOMPARE(stored("avukat", "AVUKAT"), expected);
    for (int i = 0; i < expected.size(); ++i)   // the grid keeps the table's order
        QCOMPARE(s->grid()->value(i, "AVUKAT"), expected[i]);
    // Stored rows plus the new row at the end.
    QCOMPARE(s->grid()->rowCount(), expected.size() + 1);
    // After yes, or when deleting the unsaved row, the screen is on the new row; after no on a
    // stored row it stays on that row.
    QCOMPARE(s->isOnNewRow(), answer || row < 0);
    // The box is empty exactly when yes was given; after no, the picked name or "YENİ" stays.
    QCOMPARE(s->edit()->text().isEmpty(), answer);
}

// Another screen deleted the row meanwhile: the user is asked; "Vazgeç"
// keeps the typed name, "Üzerine Yaz" then stores it as a row of its own.
void TestTanimlar::renamedElsewhere()
{
    fill("avukat", "AVUKAT", {"A", "B"});
    DefinitionScreen *s = open("Tavukat");
    QVERIFY(s);
    pick(s, 1);
    // Deleted through the test's own connection after the screen has read the row, so the screen
    // still holds "B".
    QVERIFY(TestDb::exec(db_, "delete from avukat where AVUKAT='B'"));
    retype(s->edit(), "C");
    QTest::mouseClick(s->saveButton(), Qt::LeftButton);
    // The first save runs with no clash answer queued; the slot expects one clash question, the
    // typed "C" kept and nothing stored.
    QCOMPARE(dialogs_.messages, QStringList());
    QCOMPARE(dialogs_.clashQuestions().size(), 1);
    QCOMPARE(s->edit()->text(), QStringLiteral("C"));
    QCOMPARE(stored("avukat", "AVUKAT"), QVariantList{"A"});

    // With Overwrite queued, the second save asks again and stores "C" as a new row: A, C and the
    // new row make 3.
    dialogs_.clashAnswers << ClashAnswer::Overwrite;
    QTest::mouseClick(s->saveButton(), Qt::LeftButton);
    QCOMPARE(dialogs_.clashQuestions().size(), 2);
    QCOMPARE(stored("avukat", "AVUKAT"), (QVariantList{"A", "C"}));
    QCOMPARE(s->grid()->rowCount(), 3);
}

void TestTanimlar::close_data()
{
    QTest::addColumn<QString>("typed");   // empty: close without changes
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("unchanged") << "" << false << QVariantList{"A"};
    QTest::newRow("changed, save") << "YENİ" << true << QVariantList{"A", "YENİ"};
    QTest::newRow("changed, discard") << "YENİ" << false << QVariantList{"A"};
}

// Esc closes the screen; a changed row is offered for saving first.
void TestTanimlar::close()
{
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(QVariantList, expected);
    fill("avukat", "AVUKAT", {"A"});
    DefinitionScreen *s = open("Tavukat");
    QVERIFY(s);
    type(s->edit(), typed);
    // An answer is queued even when nothing is typed; the question count below shows it is only
    // used for a changed row.
    dialogs_.answers.enqueue(answer);
    // Esc is sent to the box itself, where the cursor stands while the user types.
    QTest::keyClick(s->edit(), Qt::Key_Escape);
    // QTRY waits until screen_ turns null, that is, until the screen has deleted itself after
    // closing.
    QTRY_VERIFY(screen_.isNull());
    QCOMPARE(dialogs_.questions.size(), typed.isEmpty() ? 0 : 1);
    QCOMPARE(stored("avukat", "AVUKAT"), expected);
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot in order.
QTEST_MAIN(TestTanimlar)
#include "tst_tanimlar.moc"
