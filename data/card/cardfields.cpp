#include "data/card/cardfields.h"
#include "data/widgets/characterlimit.h"

#include "data/card/timebox.h"
#include "data/widgets/datebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace ruvo {

// ---- BoxKeys ---------------------------------------------------------------

BoxKeys::BoxKeys(QObject *parent) : QObject(parent) {}

void BoxKeys::add(QWidget *box, MoveKeys move, bool upperCase)
{
    entries_.push_back({box, move, upperCase});
    box->installEventFilter(this);
}

QString BoxKeys::upperCase(const QString &text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

int BoxKeys::indexOf(const QObject *box) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].box == box)
            return i;
    return -1;
}

QWidget *BoxKeys::neighbour(QWidget *from, int step) const
{
    const int n = int(entries_.size());
    const int start = indexOf(from);
    if (start < 0 || n < 2)
        return nullptr;
    for (int k = 1; k < n; ++k) {
        QWidget *w = entries_[((start + k * step) % n + n) % n].box;
        if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            return w;
    }
    return nullptr;
}

bool BoxKeys::move(QWidget *from, int step)
{
    QWidget *to = neighbour(from, step);
    if (!to)
        return false;
    to->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool BoxKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int i = indexOf(watched);
    if (i < 0)
        return false;
    const Entry entry = entries_[i];
    auto *key = static_cast<QKeyEvent *>(event);
    auto *box = static_cast<QWidget *>(watched);

    if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        int step = 0;
        if (entry.move == MoveKeys::Line) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down)
                step = 1;
            else if (key->key() == Qt::Key_Up)
                step = -1;
        } else if (entry.move == MoveKeys::DropDown) {
            if (key->key() == Qt::Key_Right)
                step = 1;
            else if (key->key() == Qt::Key_Left)
                step = -1;
        }
        if (step != 0) {
            move(box, step);
            return true;
        }
    }

    if (entry.upper && !key->text().isEmpty()) {
        const QString upper = upperCase(key->text());
        if (upper != key->text()) {
            // The box gets the same key with the upper-case text instead;
            // this filter lets that one through unchanged.
            QKeyEvent changed(key->type(), key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                              ushort(key->count()));
            QCoreApplication::sendEvent(box, &changed);
            return true;
        }
    }
    return false;
}

// ---- CardFields ------------------------------------------------------------

namespace {

QVariant textValue(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString shownText(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

CardFields::CardFields(Record *record, QObject *parent) : QObject(parent), record_(record) {}

int CardFields::widthOf(const QString &column) const
{
    const ColumnDesc *c = record_->desc().column(column);
    return c && (c->kind == ColumnKind::Text) ? c->width : 0;
}

int CardFields::add(QWidget *box, const QString &column, std::function<void(const QVariant &)> show)
{
    const int index = record_->desc().indexOf(column);
    Q_ASSERT_X(index >= 0, "CardFields::bind", qPrintable(column));
    fields_.push_back({index, box, std::move(show)});
    return int(fields_.size()) - 1;
}

void CardFields::bind(QLineEdit *box, const QString &column)
{
    if (const int width = widthOf(column); width > 0)
        CharacterLimit::apply(box, width);
    const int f = add(box, column, [box](const QVariant &v) { box->setText(shownText(v)); });
    connect(box, &QLineEdit::textEdited, this, [this, f](const QString &text) { write(f, textValue(text)); });
}

void CardFields::bind(DateBox *box, const QString &column)
{
    const int f = add(box, column, [box](const QVariant &v) { box->setValue(v); });
    connect(box, &DateBox::dateEdited, this, [this, f, box] { write(f, box->value()); });
}

void CardFields::bind(TimeBox *box, const QString &column)
{
    const int f = add(box, column, [box](const QVariant &v) { box->setValue(v); });
    connect(box, &TimeBox::timeEdited, this, [this, f, box] { write(f, box->value()); });
}

void CardFields::bind(QComboBox *box, const QString &column)
{
    if (box->isEditable()) {
        if (const int width = widthOf(column); width > 0)
            CharacterLimit::apply(box->lineEdit(), width);
        const int f = add(box, column, [box](const QVariant &v) {
            const QString text = shownText(v);
            box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
            box->setEditText(text);
        });
        connect(box, &QComboBox::currentTextChanged, this, [this, f](const QString &text) {
            if (!showing_)
                write(f, textValue(text));
        });
    } else {
        const int f = add(box, column, [box](const QVariant &v) {
            const QString text = shownText(v);
            box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly));
        });
        connect(box, &QComboBox::currentIndexChanged, this, [this, f, box](int index) {
            if (!showing_)
                write(f, index < 0 ? QVariant() : textValue(box->itemText(index)));
        });
    }
}

void CardFields::bind(QPlainTextEdit *box, const QString &column)
{
    const int width = widthOf(column);
    const int f = add(box, column, [box](const QVariant &v) { box->setPlainText(shownText(v)); });
    connect(box, &QPlainTextEdit::textChanged, this, [this, f, box, width] {
        if (showing_)
            return;
        QString text = box->toPlainText();
        if (width > 0 && text.size() > width) {
            // The box takes no more than the column holds: the overflow of
            // the last edit is dropped and the cursor stays where it was.
            const int position = std::min(box->textCursor().position(), width);
            text = cutToCharacters(text, width);
            showing_ = true;
            box->setPlainText(text);
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(std::min(position, int(text.size())));
            box->setTextCursor(cursor);
            showing_ = false;
        }
        write(f, textValue(text));
    });
}

void CardFields::showRecord()
{
    showing_ = true;
    for (const Field &field : std::as_const(fields_))
        if (field.box)
            field.show(record_->value(field.index));
    showing_ = false;
}

QWidget *CardFields::box(const QString &column) const
{
    const int index = record_->desc().indexOf(column);
    for (const Field &field : fields_)
        if (field.index == index)
            return field.box;
    return nullptr;
}

void CardFields::write(int f, const QVariant &value)
{
    const int index = fields_[f].index;
    record_->setValue(index, value);
    // Every other box of the column shows the new value.
    showing_ = true;
    for (int i = 0; i < fields_.size(); ++i)
        if (i != f && fields_[i].index == index && fields_[i].box)
            fields_[i].show(value);
    showing_ = false;
    emit edited(record_->desc().columns()[index].name);
}

} // namespace ruvo
