// The library's callbacks run with the window they serve as the current event window
// (GPEVENTWIN), so that a callback can ask which window it serves; a message with several
// callbacks makes it current again before each, as an earlier one may have served another window.
#pragma once

#include "zomra/eventwin.h"

template <typename Callback> auto ServeEvent(EventWin* window, Callback&& callback) {
    GPEVENTWIN = window;
    return callback();
}
