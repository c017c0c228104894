// The demo's menus: a bar built from markup text and a floating pop-up on the right button.
#pragma once

#include "global/basetype.h"

class GameWin;

struct DemoActions {
    void (*report)(const char* what);
    void (*dissolve)();
};

// Gives the window its bar and its pop-up; the window keeps the height of its client area.
void AttachDemoMenus(GameWin& win, const DemoActions& actions);
