#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

// Types `text` into a box the way the user does: the cursor into the box
// (as by a click), what it held selected, then each character as a key
// with its text, so that Turkish letters arrive as typed.
inline void typeText(QWidget *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}
