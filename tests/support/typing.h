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
