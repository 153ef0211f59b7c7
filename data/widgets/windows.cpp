#include "data/widgets/windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ruvo {

void showMaximizedOnScreen(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

bool openMaximised(QWidget *window, bool visible, bool &busy)
{
    if (!visible || !window->isWindow() || window->isVisible() || busy)
        return false;
    busy = true;
    showMaximizedOnScreen(window);
    busy = false;
    return true;
}

void centerOnScreen(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace ruvo
