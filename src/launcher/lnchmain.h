// The launcher's entry, main loop and quit flag, and the globals of the launcher module.
#pragma once

#include "global/basetype.h"
#include "zomra/color.h"
#include "zomra/text.h"

// 0 while the launcher runs, 1 once it is to end; every launcher operation and callback tests
// it first and returns at once when it is set.
extern Char GQUIT;
// Installation directory and disc location as read from the initialisation file.
extern Char FILEPATH[2][500];
// The colour table of the launcher's windows.
extern CTable GMAINCT;
// The launcher's font: FT_HELV at size 18, for the button captions.
extern Font RF;
// The characters typed so far towards a hidden word.
extern Char SPECIALFX[20];

void GAMEMAIN();
// 1 while the launcher is to keep running.
Char DOTHELOADER();
// The close callback and the Exit button: sets the quit flag and lets the close go ahead.
Int IWANNAQUIT();
