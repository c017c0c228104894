// Closing a window the way a window manager's close box does. Apart from the test, since the X11
// headers define names (None, Bool) that clash with the test framework's.
#pragma once

// Sends WM_DELETE_WINDOW to `window` on the X display `display`; false when it cannot connect.
bool SendDeleteWindow(const char* display, unsigned long window);
