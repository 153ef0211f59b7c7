#include "data/widgets/uppercase.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QWidget>

namespace ruvo {

QString turkishUpper(const QString &text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

bool resendInUpperCase(QObject *receiver, QKeyEvent *key)
{
    if (key->type() != QEvent::KeyPress || key->text().isEmpty())
        return false;
    const QString upper = turkishUpper(key->text());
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
    box->installEventFilter(new UpperCaseTyping(box));
}

} // namespace ruvo
