#pragma once
#include "data/card/cardbase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

// Driving a key-box card the way the user does.
namespace CardKeys {

// Types a key into the card's key box (replacing what it held); an empty
// key empties the box.
inline void typeKey(ruvo::CardBase *card, const QString &key)
{
    card->keyBox()->setFocus();
    card->keyBox()->selectAll();
    if (key.isEmpty())
        QTest::keyClick(card->keyBox(), Qt::Key_Delete);
    else
        QTest::keyClicks(card->keyBox(), key);
}

// Types the key and leaves the box with Enter.
inline void loadKey(ruvo::CardBase *card, const QString &key)
{
    typeKey(card, key);
    QTest::keyClick(card->keyBox(), Qt::Key_Return);
}

// Key events with their text, so that Turkish letters arrive as typed; a
// line box is replaced, not appended to.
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

// A key to the box that has the cursor (or to `fallback`).
inline void press(int key, QWidget *fallback)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QTest::keyClick(target, Qt::Key(key));
}

} // namespace CardKeys
