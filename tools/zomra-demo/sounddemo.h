// The demo's sound button: a push button that plays a short chime through the library.
#pragma once

#include "zomra/gamewin.h"

// `report` is told what the button did, for the demo's status line.
void MakeSoundButton(GameWin& win, short id, const tagRECT& where, void (*report)(const char*));
