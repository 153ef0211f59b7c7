#include "data/lists/searchbox.h"

#include "data/card/cardfields.h"

#include <QKeyEvent>

namespace ruvo {

SearchBox::SearchBox(const SearchBoxSpec &spec, QWidget *parent)
    : QLineEdit(parent), spec_(spec)
{
    setObjectName(spec.name);
    setAccessibleName(spec.caption);
    setClearButtonEnabled(false);
}

void SearchBox::keyPressEvent(QKeyEvent *e)
{
    if (spec_.upperCase && !e->text().isEmpty()) {
        const QString upper = BoxKeys::upperCase(e->text());
        if (upper != e->text()) {
            QKeyEvent changed(e->type(), e->key(), e->modifiers(), upper, e->isAutoRepeat(), ushort(e->count()));
            QLineEdit::keyPressEvent(&changed);
            e->setAccepted(changed.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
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
