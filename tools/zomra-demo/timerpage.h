// The demo's timer page: a window of things that run on the library's timers, opened with T from
// the main window, and the low-memory report on M.
#pragma once

class CTable;
class GameWin;

// Lets T in `main` open the page, which shows itself in `colors`.
void AddTimerPage(GameWin& main, CTable& colors);
