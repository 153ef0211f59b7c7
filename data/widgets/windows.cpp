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

void centerOnScreen(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace ruvo
