#pragma once
#include "data/archive/evraklar.h"
#include "data/card/cardfields.h"
#include "data/context.h"
#include "data/openrow.h"
#include "data/record.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace ruvo {

class DataGrid;
class DateBox;
class ListScreen;
class NumberBox;
class ServerCalls;
class TimeBox;
struct GridColumn;

// Where the key of the card's row comes from.
enum class KeyEntry {
    // Typed into the key box `Edit1`, which is not bound; leaving the box
    // loads the key's row.
    Typed,
    // The key box is an ordinary box of the working record (a number box for
    // a number key); rows come onto the card from its own list.
    Bound,
    // The card numbers new rows itself (`nextKey`, `insertNew`); the key is
    // never shown and rows come onto the card from its own list.
    Assigned,
};

// Captions of the card's commands.
struct CardCommands {
    QString saveItem = QStringLiteral("Kaydet ");       // pop-up items
    QString deleteItem = QStringLiteral("Kayıt Sil");
    QString listItem = QStringLiteral("Cari Listesi");
    QString exitItem = QStringLiteral("Çıkış");
    QString exitButton = QStringLiteral("Çıkış Esc");
    bool deleteFirst = false;   // bottom bar: "Sil" before "Kaydet"

    // The cards with a list of their rows and no picking list: "Kaydet"
    // (F2), "Sil" (F3), "Çıkış Esc"; the bar "Sil", "Kaydet" ... "Çıkış".
    static CardCommands withRowList()
    {
        return {QStringLiteral("Kaydet"), QStringLiteral("Sil"), QString(), QStringLiteral("Çıkış Esc"),
                QStringLiteral("Çıkış"), true};
    }
};

// What a concrete card supplies besides its layout.
struct CardSpec {
    QString name;        // object name, e.g. "firmaf"
    QString caption;     // window caption
    KeyedTable table;    // the register's table and the key column the card finds rows by
    // What one row is called in the card's notes and questions, e.g.
    // "dosya" ("2025-001 numaralı dosya silinsin..."); empty: "kayıt".
    QString recordNoun;
    // Values of a fresh working record after a save or a delete (a loaded
    // key without a row, and a card just opened, show every column empty).
    std::function<void(Record &)> defaults;
    std::optional<EvrakKind> documents;  // scanned documents kept for each row
    bool deleteNeedsNoDocuments = false; // refuse deleting a row while documents are listed
    // "Liste": the register's picking list, shown modally; without one the
    // card has no "Liste".
    std::function<ListScreen *(const Context &, QWidget *)> pickingList;

    KeyEntry keyEntry = KeyEntry::Typed;
    QString keyBoxName = QStringLiteral("Edit1");
    // Bound: the message for a save without a key (else "Ekranda
    // Kayıtedilecek Bilgi Yok").
    QString emptyKey;
    // Assigned: the key a new row is offered, and the insert of a new row
    // under a free key (the key stored is left in the record).
    std::function<Result<QVariant>(const QSqlDatabase &)> nextKey;
    std::function<Status(const QSqlDatabase &, Record &)> insertNew;
    // Boxes that take the cursor on a blank card: when it opens, and after
    // a save or a delete (empty: the one on opening). Empty: the key box.
    QString firstColumn;
    QString afterSaveColumn;
    bool maximized = true;   // else centred on the screen
    CardCommands commands;
};

// The key-box card: a window that edits one in-memory working record
// (`firmarx`) of a table whose rows it finds by a typed key.
//
//  - The key box `Edit1` is not bound. Leaving it (Tab, Enter, a click
//    elsewhere, a button) loads the key: the stored row, or an empty record
//    for a new key. An empty key box cannot be left.
//  - "Kaydet" (F2) inserts or updates the row on the card, "Sil" (F3)
//    deletes it after the question naming it, "Liste" (F11) takes a row from the
//    picking list, "Çıkış Esc" (Esc) hides the card. The keys work wherever
//    the cursor stands; the same commands are on the card's pop-up menu.
//    Esc in an open drop-down list, calendar or other pop-up closes only
//    that.
//  - Leaving a record that differs from what was loaded (Esc, "Liste",
//    loading another key, entering the card's row list) asks
//    "Değişiklikler kaydedilsin mi?" with Evet / Hayır / Vazgeç first; Evet
//    stores it under its own key, Vazgeç ends the command.
//  - A write lands only on the record the card shows: the row it loaded,
//    or a new row under a key that has none. A key typed into the key box
//    and not loaded yet (F2 or F3 with the cursor still there) is loaded
//    first, asking about unsaved changes as above; "Kaydet" then stops and
//    says so, "Sil" goes on to its question about the record now shown. A
//    new record whose key another row holds is not written over that row
//    without the clash question.
//  - A line beside the buttons tells what the last load, save or delete
//    did ("2025-001 kaydedildi, 13:20"), without a click.
//  - A date or time box cannot be left holding something that is not a
//    date or time; short forms are written out in full on leaving.
//  - Bound boxes are made by the add* functions in the order of the Tab
//    and Enter keys; their widths and upper case come from the table
//    description.
//  - A card may keep a list of its table's rows below its boxes
//    (addRowList): entering the list, a click, a double click or a key in
//    it brings the list's current row onto the card.
//  - Number boxes refuse, when left and on "Kaydet", text that is no number.
//  - Errors of the database reach the user with the server's text; the card
//    then keeps what it held.
//  - The card remembers the row as it loaded it. A save or delete finding
//    that another user changed, deleted or created the row meanwhile writes
//    nothing before the user has chosen "Üzerine Yaz" (for a delete "Yine de
//    Sil"), "Yeniden Yükle" or "Vazgeç" (OpenRow). A write cut off by a
//    lost connection is read back and the user told; the typed values stay.
//  - Loads, saves and deletes go to the server in a thread of their own
//    (ServerCalls); the questions are asked here, between the round trips.
//    The window repaints under the busy cursor, takes no keys meanwhile, and
//    a server that does not answer can be given up on ("Vazgeç"): the card
//    stays as it was before the command, and a write given up on is told
//    as one whose outcome is unknown.
class CardBase : public QWidget {
    Q_OBJECT
public:
    CardBase(const Context &context, CardSpec spec, QWidget *parent = nullptr);
    ~CardBase() override;

    const CardSpec &spec() const { return spec_; }
    const Context &context() const { return context_; }

    QLineEdit *keyBox() const { return keyBox_; }
    // The key box's text as it is looked up and stored.
    QString key() const;
    // The working record.
    const Record &record() const { return record_; }
    // The first box bound to a column (the key box for the key column).
    QWidget *box(const QString &column) const;
    Evraklar *documents() const { return documents_; }
    DataGrid *rowList() const { return rows_; }   // null when the card has none
    QMenu *popupMenu() const { return menu_; }
    QPushButton *saveButton() const { return saveButton_; }
    QPushButton *deleteButton() const { return deleteButton_; }
    QPushButton *listButton() const { return listButton_; }
    QPushButton *exitButton() const { return exitButton_; }
    QLabel *note() const { return note_; }
    // The working record or its document list differs from what was loaded.
    bool isModified() const;
    // "2025-001 numaralı dosya"
    QString describe(const QString &key) const;

    // Messages shared by the cards.
    static QString nothingToSave();   // "Ekranda Kayıtedilecek Bilgi Yok"
    static QString nothingToDelete(); // "Ekranda Silinecek Bilgi Yok"
    static QString deleteTitle();     // "Dikkat"
    static QString deleteQuestion();  // "Kaydı Silmek İstiyormusunuz  ? "
    static QString leaveQuestion();   // "Değişiklikler kaydedilsin mi?"
    // "Kaydet" with a key that was typed but never loaded: the key's record
    // was brought onto the card instead and nothing was stored.
    QString typedKeyLoaded(const QString &key) const;
    // The clash question when a new record's key, typed into a bound key
    // box, is the key of a stored row that is not on the card.
    QString newKeyHasRow(const QString &key, ClashAction action) const;

public slots:
    void load();   // the key box's row onto the card
    void save();   // "Kaydet"
    void remove(); // "Sil"
    void pick();   // "Liste"

    void setVisible(bool visible) override; // maximised, or centred (CardSpec::maximized)

protected:
    // Bound boxes, appended to the movement order.
    QLineEdit *addText(const QString &column, const QString &objectName);
    DateBox *addDate(const QString &column, const QString &objectName);
    TimeBox *addTime(const QString &column, const QString &objectName);
    // A number, shown with its column's format and edited as a plain number.
    NumberBox *addNumber(const QString &column, const QString &objectName);
    // A drop-down that also takes typed text.
    QComboBox *addChoice(const QString &column, const QString &objectName, const QStringList &items);
    // A drop-down of listed values only; `box` lets a card bring its own
    // kind of drop-down (items come later through setItems).
    QComboBox *addPickOnly(const QString &column, const QString &objectName, QComboBox *box = nullptr);
    QPlainTextEdit *addMemo(const QString &column, const QString &objectName);
    // The document group of spec().documents (last in the Tab order).
    Evraklar *addDocuments();
    // The card's own list of rows (read-only), filled by `statement` when
    // the card opens, after each save and delete and when it is entered.
    DataGrid *addRowList(const QString &statement, const QVector<GridColumn> &columns);
    // New items for a drop-down; the box then shows the record's value again.
    void setItems(QComboBox *box, const QStringList &items);

    // Layout helpers. The area above the button bar that the card fills:
    QWidget *body() const { return body_; }
    // The column's caption, as a label for `box`.
    QLabel *caption(const QString &column, QWidget *box) const;
    // A grid for captions and boxes, spaced alike on every card.
    QGridLayout *newGrid(QWidget *owner) const;
    // Caption at (row, 2*pair) and box at (row, 2*pair+1) spanning `span`
    // grid columns; without `box`, the column's first box.
    void place(QGridLayout *grid, int row, int pair, const QString &column, QWidget *box, int span = 1) const;
    void place(QGridLayout *grid, int row, int pair, const QString &column, int span = 1) const
    {
        place(grid, row, pair, column, box(column), span);
    }
    // A titled group with the columns' boxes side by side, the last one
    // taking the room that is left.
    QGroupBox *rowGroup(const QString &title, const QStringList &columns) const;

    // Hooks of the concrete card.
    virtual void opening() {}          // when shown, after server.mdb: read the drop-down lists
    virtual void showFirstPage() {}    // bring the first page to the front (no cursor move)
    virtual bool checkSave() { return true; } // false after telling the user why not
    virtual void loadedNew(const QString &key) { Q_UNUSED(key) } // a key without a row came onto the card

    // Puts a value into an empty column of the working record and its box;
    // a column that holds something keeps it.
    void fillEmpty(const QString &column, const QVariant &value);

    void tell(const QString &text);
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Asks before the record on the card is left; false when the user
    // stays (Vazgeç, or the record could not be stored).
    bool mayLeave();
    bool store(const QString &key); // the working record into the key's row
    // The key box holds a key the record on the card was not loaded for.
    bool keyNotLoaded() const;
    // Brings the key box's key onto the card (asking about unsaved changes
    // first); false when the card stays as it was.
    bool loadTypedKey();
    // The card goes on with `stored`, the row as it was stored, as loaded.
    void holdStored(const Record &stored);
    void checkLeftBox(QWidget *box);
    // Writes a short date or time out in full; the message when the box
    // holds something that is no date or time, else empty.
    QString dateOrTimeProblem(QWidget *box) const;
    void showNote(const QString &text);
    void orderTabsByLayout();
    bool datesAndTimesValid();
    bool numbersValid();
    bool keyEmpty() const;
    QVariant keyValue() const;
    void focusBox(const QString &column);
    void reloadRows();
    void loadListedRow();
    void buildFrame();
    QAction *command(const QString &text, const QKeySequence &key, void (CardBase::*slot)());
    void enroll(QWidget *box, MoveKeys move, const QString &column);
    template <class Box>
    Box *addBound(const QString &column, const QString &objectName, MoveKeys move);
    // `stored`: the record is the key's row as stored (else a new one).
    void showRecord(const Record &record, const QString &key, bool stored);
    // The clash question about the record of `key`.
    OpenRow::Ask clashAsker(const QString &key);
    // What the card does after a checked write that did not end plainly
    // written: shows the reloaded row, or tells what a cut-off write did.
    // `typedKey` is the key the write was for, as the key box shows it.
    void afterUnfinishedWrite(const OpenRow::Done &done, const QString &typedKey, ClashAction action);
    void clearCard(bool withDefaults);

    Context context_;
    CardSpec spec_;
    Record record_;
    Record shown_;          // the record as loaded, to tell a changed card
    OpenRow open_;          // the stored row as loaded, against which writes are checked
    QString shownDocuments_;
    QString loadedKey_;     // key of the record on the card; null when none was loaded
    BoxKeys *keys_;
    CardFields *fields_;
    ServerCalls *calls_;   // loads, saves and deletes
    QWidget *body_ = nullptr;
    QLineEdit *keyBox_ = nullptr;
    Evraklar *documents_ = nullptr;
    QWidget *lastInOrder_ = nullptr;
    QVector<QPointer<QWidget>> tabStops_; // in the order they were added
    QMenu *menu_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *deleteButton_ = nullptr;
    QPushButton *listButton_ = nullptr;
    QPushButton *exitButton_ = nullptr;
    DataGrid *rows_ = nullptr;
    QString rowsStatement_;
    bool reloadingRows_ = false;
    QPointer<QWidget> lastBox_;   // the box the cursor was in before the row list
    QPointer<QWidget> refused_;   // number box refused when left, with its text
    QString refusedText_;
    QLabel *note_ = nullptr;
    bool maximising_ = false;
    bool centred_ = false;
    bool tabOrderDone_ = false;
};

} // namespace ruvo
