#pragma once

class QWidget;

namespace ruvo {

// Shows a window maximised. Without a window manager (a bare virtual
// display) maximising does nothing, so the window is also given the whole
// available screen first.
void showMaximizedOnScreen(QWidget *window);

// For a window that always opens maximised, called from its setVisible():
// shows it maximised (on the whole screen) the first time it becomes
// visible and returns true; false when the caller should go on as usual.
// `busy` is the window's own guard against the nested setVisible call.
bool openMaximised(QWidget *window, bool visible, bool &busy);

// Moves a window to the centre of the screen it is on.
void centerOnScreen(QWidget *window);

} // namespace ruvo
