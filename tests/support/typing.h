#pragma once
#include <QLineEdit>
#include <QTest>

// Typing into a box as a user does: the cursor put there, the old text
// selected and typed over.
namespace Typing {

// Any text (QTest::keyClicks takes Latin-1 only).
inline void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    box->insert(text);
}

// Typed key by key, then confirmed with Enter.
inline void confirm(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace Typing

#include <QApplication>
#include <QKeyEvent>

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
