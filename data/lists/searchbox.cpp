#include "data/lists/searchbox.h"

#include "data/card/cardfields.h"
#include "data/lists/letterfold.h"
#include "data/widgets/uppercase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace ruvo {

SearchBox::SearchBox(const SearchBoxSpec &spec, QWidget *parent)
    : QLineEdit(parent), spec_(spec)
{
    setObjectName(spec.name);
    setAccessibleName(spec.caption);
    setClearButtonEnabled(false);
    if (spec_.upperCase)
        pasteInUpperCase(this);   // typed keys: keyPressEvent
    // Connected first: the list's own handler reads typedText().
    connect(this, &QLineEdit::textChanged, this, &SearchBox::follow);
}

bool SearchBox::turkishTyped() const
{
    return LetterFold::hasTurkishLetter(typed_);
}

// Keeps `typed_` beside the text: the characters that stayed keep what was
// typed for them; those that came in are what the key (or the paste) gave
// before it was turned upper case, or else themselves.
void SearchBox::follow(const QString &text)
{
    if (typed_.size() != shown_.size()) {
        shown_ = typed_ = text;
        return;
    }
    qsizetype head = 0;
    while (head < text.size() && head < shown_.size() && text[head] == shown_[head])
        ++head;
    qsizetype tail = 0;
    while (tail < text.size() - head && tail < shown_.size() - head
           && text[text.size() - 1 - tail] == shown_[shown_.size() - 1 - tail])
        ++tail;
    const QString added = text.mid(head, text.size() - head - tail);
    const QString given = !pending_.isEmpty() && turkishUpper(pending_) == added && pending_.size() == added.size()
        ? pending_ : added;
    typed_ = typed_.left(head) + given + typed_.right(tail);
    shown_ = text;
}

void SearchBox::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Paste))
        pending_ = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    else
        pending_ = e->text();
    if (spec_.upperCase && !e->text().isEmpty()) {
        const QString upper = BoxKeys::upperCase(e->text());
        if (upper != e->text()) {
            QKeyEvent changed(e->type(), e->key(), e->modifiers(), upper, e->isAutoRepeat(), ushort(e->count()));
            QLineEdit::keyPressEvent(&changed);
            e->setAccepted(changed.isAccepted());
            pending_.clear();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
    pending_.clear();
}

void SearchBox::keyReleaseEvent(QKeyEvent *e)
{
    if (spec_.arrowMove && !e->isAutoRepeat() && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        e->accept();
        emit arrowReleased();
        return;
    }
    QLineEdit::keyReleaseEvent(e);
}

} // namespace ruvo
