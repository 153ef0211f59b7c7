#include "data/lists/searchbox.h"

#include <QKeyEvent>

namespace ruvo {

SearchBox::SearchBox(const SearchBoxSpec &spec, QWidget *parent)
    : QLineEdit(parent), spec_(spec)
{
    setObjectName(spec.name);
    setAccessibleName(spec.caption);
    setClearButtonEnabled(false);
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
