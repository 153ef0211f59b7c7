#pragma once
#include <QPushButton>

namespace ruvo {

// A command button of the address-book screens: Enter in a box never
// presses it.
inline QPushButton *commandButton(QWidget *owner, const char *objectName, const QString &text)
{
    auto *b = new QPushButton(text, owner);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    b->setMinimumWidth(105);
    return b;
}

} // namespace ruvo
