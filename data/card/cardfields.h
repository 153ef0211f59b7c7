#pragma once
#include "data/record.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace ruvo {

class DateBox;
class NumberBox;
class TimeBox;

// Which movement keys a box gives up to the card.
enum class MoveKeys {
    None,     // multi-line boxes and lists keep their own keys
    Line,     // single-line boxes: Enter and Down to the next box, Up to the previous
    // Date and time boxes: Enter to the next box, as Tab (the box writes a
    // short form out in full when it is left); the arrows stay the box's own.
    Field,
    DropDown, // drop-downs: Right and Enter to the next box, Left to the previous
};

// The keyboard rules of a card's boxes, as one event filter: letters typed
// into an upper-case box arrive in Turkish upper case (i -> İ, ı -> I), and
// the movement keys move the cursor along the card's box order. The
// movement keys are consumed; boxes that cannot take the cursor (hidden on
// another tab page, disabled) are passed over, and the order wraps round.
// Typing into a closed pick-only drop-down picks the first item that
// begins with the typed text, else the first that holds it anywhere
// (letter case ignored, Turkish rules); a blank is part of the text and
// does not open the list. A pause of a second starts a new text. Typing
// into the open list of any drop-down highlights the item the same way,
// and Enter picks the highlighted item.
class BoxKeys : public QObject {
    Q_OBJECT
public:
    explicit BoxKeys(QObject *parent = nullptr);

    // Appends a box to the movement order.
    void add(QWidget *box, MoveKeys move, bool upperCase = false);
    // The box `step` places after (or before) `from` that can take the
    // cursor; nullptr when there is none.
    QWidget *neighbour(QWidget *from, int step) const;
    // Moves the cursor there; false when there was nowhere to go.
    bool move(QWidget *from, int step);

    static QString upperCase(const QString &text);
    // The item a typed text picks, as above; -1 when none.
    static int findItem(const QStringList &items, const QString &typed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QPointer<QWidget> box;
        MoveKeys move;
        bool upper;
    };
    int indexOf(const QObject *box) const;
    bool typeInto(QComboBox *box, const QString &text, bool open = false);
    QComboBox *comboOfView(const QObject *view) const;
    QVector<Entry> entries_;
    QString typed_;
    QPointer<QComboBox> typedBox_;
    QElapsedTimer lastTyped_;
};

// Binds a card's boxes to the columns of its working record by column name.
// The record is the card's state: showRecord() puts it into every box, and
// each edit by the user goes straight into its column (and into every other
// box bound to the same column). Text boxes accept at most their column's
// width; an emptied text box makes its column NULL.
class CardFields : public QObject {
    Q_OBJECT
public:
    explicit CardFields(Record *record, QObject *parent = nullptr);

    void bind(QLineEdit *box, const QString &column);
    void bind(DateBox *box, const QString &column);
    void bind(TimeBox *box, const QString &column);
    // A number box writes its column while it holds a number (or nothing).
    void bind(NumberBox *box, const QString &column);
    // Editable drop-downs take their text; pick-only ones the chosen item's
    // text, and show nothing for a value that is not among their items.
    void bind(QComboBox *box, const QString &column);
    void bind(QPlainTextEdit *box, const QString &column);

    // Shows the working record in every box.
    void showRecord();
    // The first box bound to the column; nullptr when none is.
    QWidget *box(const QString &column) const;

signals:
    void edited(const QString &column);

private:
    struct Field {
        int index;            // column in the record
        QPointer<QWidget> box;
        std::function<void(const QVariant &)> show;
    };
    int add(QWidget *box, const QString &column, std::function<void(const QVariant &)> show);
    void write(int field, const QVariant &value);
    int widthOf(const QString &column) const;

    Record *record_;
    QVector<Field> fields_;
    bool showing_ = false;
};

} // namespace ruvo
