/*
 * Helpers for window placement and keyboard handling: maximising over the primary screen's
 * available area, centring, closing on an Esc that nothing else took through a per-window event
 * filter, and one application-wide filter that marks focus changes not made by the mouse.
 */
#include "data/widgets/windows.h"

#include <QGuiApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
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
    // False when hiding, for a non-window, for a window already shown, or during the nested call,
    // so the caller's own setVisible then runs as usual.
    if (!visible || !window->isWindow() || window->isVisible() || busy)
        return false;
    // busy is set around showing because showMaximized calls setVisible on the same window again.
    busy = true;
    showMaximizedOnScreen(window);
    busy = false;
    return true;
}

void centerOnScreen(QWidget *window)
{
    // Uses the primary screen's available area and places the window's centre on that area's
    // centre.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

namespace {

class EscapeCloses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a key press that reached the window itself, i.e. one that
        // no widget inside it accepted.
        if (event->type() == QEvent::KeyPress && watched == parent()) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                static_cast<QWidget *>(watched)->close();
                return true;
            }
        }
        return false;
    }
};

class FocusShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::MouseFocusReason)
                static_cast<QWidget *>(watched)->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
        }
        return false;
    }
};

} // namespace

void showFocusAfterProgramMoves()
{
    // The static pointer makes repeated calls install only one filter; with no application object
    // nothing is installed, and a later call tries again.
    static FocusShown *filter = nullptr;
    if (!filter && QCoreApplication::instance()) {
        filter = new FocusShown(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

void closeOnEscape(QWidget *window)
{
    // The filter is the window's child and is deleted with it.
    window->installEventFilter(new EscapeCloses(window));
}

} // namespace ruvo
