#pragma once
#include "data/lists/listscreen.h"

#include <QTest>

// A list (or any screen that reads its rows the same way, isLoading())
// reads its rows off the screen's thread: waits until it shows the rows of
// the last thing typed (or that load ended with its message); false when
// that takes longer than 20 s.
template <class Screen>
inline bool rowsSettled(const Screen *list)
{
    return QTest::qWaitFor([list] { return !list->isLoading(); }, 20000);
}
