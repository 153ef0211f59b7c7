/*
 * Makes a pick-only combo box whose keyboard search treats typed a-z as A-Z. typing_ is set around
 * the base key handling so that the activated handler can drop selections made by typing and emit
 * chosen only for other picks.
 */
#include "data/widgets/lookupbox.h"

#include <QKeyEvent>

namespace ruvo {

QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

LookupBox::LookupBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setCurrentIndex(-1);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // activated can fire during keyboard search inside keyPressEvent; typing_ filters those
        // cases out.
        if (!typing_)
            emit chosen(index);
    });
}

void LookupBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        clearChoice();
        return;
    }
    typing_ = true;
    const QString upper = asciiUpper(event->text());
    if (upper != event->text()) {
        // The copy keeps the key code, modifiers, auto-repeat and count; only the text that the
        // search matches changes.
        QKeyEvent changed(event->type(), event->key(), event->modifiers(), upper, event->isAutoRepeat(),
                          ushort(event->count()));
        QComboBox::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
    } else {
        QComboBox::keyPressEvent(event);
    }
    typing_ = false;
}

} // namespace ruvo
