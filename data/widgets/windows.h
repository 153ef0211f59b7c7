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

// Esc closes the window, but only an Esc that nothing inside took first:
// an open drop-down list, calendar, cell editor or search keeps its Esc.
void closeOnEscape(QWidget *window);

// The style draws the focus frame only after keyboard moves; a move made
// by the program (after a message, after Enter in a key box, at opening)
// would leave it hidden. From this call on the focus frame also shows
// after every move but a mouse click.
void showFocusAfterProgramMoves();

} // namespace ruvo
