#include "data/card/cardfields.h"
#include "data/widgets/characterlimit.h"

#include "data/card/timebox.h"
#include "data/widgets/datebox.h"
#include "data/widgets/numberbox.h"
#include "data/widgets/uppercase.h"

#include <QAbstractItemView>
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
    if (upperCase)
        pasteInUpperCase(box);
    // Typing into the open list goes to its view, which the list's own
    // handling watches too: ours comes first.
    if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->view()->installEventFilter(this);
}

QString BoxKeys::upperCase(const QString &text)
{
    return turkishUpper(text);
}

int BoxKeys::findItem(const QStringList &items, const QString &typed)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString needle = turkish.toLower(typed);
    if (needle.isEmpty())
        return -1;
    int inside = -1;
    for (int i = 0; i < items.size(); ++i) {
        const QString item = turkish.toLower(items[i]);
        if (item.startsWith(needle))
            return i;
        if (inside < 0 && item.contains(needle))
            inside = i;
    }
    return inside;
}

bool BoxKeys::typeInto(QComboBox *box, const QString &text, bool open)
{
    if (typedBox_ != box || !lastTyped_.isValid() || lastTyped_.elapsed() > 1000)
        typed_.clear();
    typedBox_ = box;
    lastTyped_.restart();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    const int found = findItem(items, typed_ + text);
    if (found < 0)
        return true; // the text picks nothing: the choice stays
    typed_ += text;
    if (open) {
        // The open list highlights the item; Enter (or a click) picks it.
        const QModelIndex item = box->model()->index(found, box->modelColumn(), box->rootModelIndex());
        box->view()->setCurrentIndex(item);
        box->view()->scrollTo(item);
    } else {
        box->setCurrentIndex(found);
    }
    return true;
}

QComboBox *BoxKeys::comboOfView(const QObject *view) const
{
    for (const Entry &e : entries_)
        if (auto *combo = qobject_cast<QComboBox *>(e.box.data()); combo && combo->view() == view)
            return combo;
    return nullptr;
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
    if (QComboBox *combo = comboOfView(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && !key->text().isEmpty() && key->text().at(0).isPrint())
            return typeInto(combo, key->text(), true);
        return false;
    }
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
        } else if (entry.move == MoveKeys::Field) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                step = 1;
        } else if (entry.move == MoveKeys::DropDown) {
            if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                step = 1;
            else if (key->key() == Qt::Key_Left)
                step = -1;
        }
        if (step != 0) {
            move(box, step);
            return true;
        }
    }

    if (auto *combo = qobject_cast<QComboBox *>(box); combo && !combo->isEditable()
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && !key->text().isEmpty() && key->text().at(0).isPrint())
        return typeInto(combo, key->text());

    return entry.upper && resendInUpperCase(box, key);
}

// ---- CardFields ------------------------------------------------------------

namespace {

QVariant textValue(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Marks the item of a pick-only drop-down that only shows a stored value.
constexpr int kStoredOnlyRole = Qt::UserRole + 71;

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
    const int f = add(box, column, [box](const QVariant &v) {
        CharacterLimit::showText(box, shownText(v));
        box->setCursorPosition(0); // a long text shows its start
    });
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

void CardFields::bind(NumberBox *box, const QString &column)
{
    const int f = add(box, column, [box](const QVariant &v) { box->setValue(v); });
    connect(box, &NumberBox::valueEdited, this, [this, f, box] { write(f, box->value()); });
}

void CardFields::bind(QComboBox *box, const QString &column)
{
    if (box->isEditable()) {
        if (const int width = widthOf(column); width > 0)
            CharacterLimit::apply(box->lineEdit(), width);
        const int f = add(box, column, [box](const QVariant &v) {
            const QString text = shownText(v);
            box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
            CharacterLimit::showText(box->lineEdit(), text);
            box->lineEdit()->setCursorPosition(0);
        });
        connect(box, &QComboBox::currentTextChanged, this, [this, f](const QString &text) {
            if (!showing_)
                write(f, textValue(text));
        });
    } else {
        const int f = add(box, column, [box](const QVariant &v) {
            const QString text = shownText(v);
            // A stored value that the list no longer holds (a renamed or
            // deleted definition) is shown as an extra last item, so that
            // the box shows what the record holds and saving keeps it.
            for (int i = box->count() - 1; i >= 0; --i)
                if (box->itemData(i, kStoredOnlyRole).toBool())
                    box->removeItem(i);
            int index = text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly);
            if (index < 0 && !text.isEmpty()) {
                box->addItem(text);
                index = box->count() - 1;
                box->setItemData(index, true, kStoredOnlyRole);
                box->setItemData(index, QStringLiteral("Listede yok: kayıtta duran değer"), Qt::ToolTipRole);
            }
            box->setCurrentIndex(index);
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
        if (width > 0) {
            // The box takes no more than the column holds: what the last
            // edit inserted over the limit is refused, what was there stays.
            const int before = characterCount(shownText(record_->value(fields_[f].index)));
            int position = box->textCursor().position();
            const QString kept = dropOverflow(text, position, width, before);
            if (kept != text) {
                text = kept;
                showing_ = true;
                box->setPlainText(text);
                QTextCursor cursor = box->textCursor();
                cursor.setPosition(std::min(position, int(text.size())));
                box->setTextCursor(cursor);
                showing_ = false;
            }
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
