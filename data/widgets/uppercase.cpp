/*
 * Turns typed and pasted letters into Turkish upper case. An event filter drops each key press
 * whose text changes when upper-cased and resends it with upper-case text. Pasting is handed to
 * CharacterLimit.
 */
#include "data/widgets/uppercase.h"
#include "data/widgets/characterlimit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

namespace ruvo {

QString turkishUpper(const QString &text)
{
    // Built once and reused for every call.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

bool resendInUpperCase(QObject *receiver, QKeyEvent *key)
{
    if (key->type() != QEvent::KeyPress || key->text().isEmpty())
        return false;
    const QString upper = turkishUpper(key->text());
    // Text that is already upper case, such as digits or the resent key itself, passes unchanged,
    // so a resent key is not resent again.
    if (upper == key->text())
        return false;
    // The filter lets the resent key through, its text being upper case.
    QKeyEvent changed(key->type(), key->key(), key->modifiers(), upper, key->isAutoRepeat(), ushort(key->count()));
    QCoreApplication::sendEvent(receiver, &changed);
    return true;
}

namespace {

class UpperCaseTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && resendInUpperCase(watched, static_cast<QKeyEvent *>(event));
    }
};

} // namespace

void typeInUpperCase(QWidget *box)
{
    // The filter is the box's child, so it is deleted along with the box.
    box->installEventFilter(new UpperCaseTyping(box));
    pasteInUpperCase(box);
}

void pasteInUpperCase(QWidget *box)
{
    QLineEdit *line = qobject_cast<QLineEdit *>(box);
    // For a combo box the editor is its line edit; a non-editable combo box has none and is
    // skipped.
    if (auto *combo = qobject_cast<QComboBox *>(box))
        line = combo->lineEdit();
    if (line)
        CharacterLimit::applyUpperCase(line);
}

} // namespace ruvo
