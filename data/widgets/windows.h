#pragma once

class QWidget;

namespace ruvo {

// Shows a window maximised. Without a window manager (a bare virtual
// display) maximising does nothing, so the window is also given the whole
// available screen first.
void showMaximizedOnScreen(QWidget *window);

// Moves a window to the centre of the screen it is on.
void centerOnScreen(QWidget *window);

} // namespace ruvo
