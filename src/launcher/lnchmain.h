// The launcher's entry, main loop and quit flag, the globals of the launcher module, the
// installation state and the programs it starts, the intro and the hidden features.
#pragma once

#include "global/basetype.h"
#include "zomra/color.h"
#include "zomra/sprite.h"
#include "zomra/text.h"

class LaunchWin;

// 0 while the launcher runs, 1 once it is to end; every launcher operation and callback tests
// it first and returns at once when it is set.
extern Char GQUIT;
// Installation directory and disc location as read from the initialisation file.
extern Char FILEPATH[2][500];
// Frames of the animated logo, 140 x 140 each.
extern Sprite KELMMOSAIC[11];
// Portraits of the credits window, 54 x 99 each.
extern Sprite PEOPLE[11];
// 32 x 32 stone tiles: [1] paves the launcher's panel, [0] the credits' portrait frames.
extern Sprite STONETILES[2];
// The pieces the hidden click sequence draws.
extern Sprite SPECIALSTUFF[6];
// The places of the hidden click sequence; set by LaunchWin::InitRects.
extern tagRECT EEREGION[7];
// The launcher window with its credits window and its four buttons.
extern LaunchWin GMAINWIN;
// The colour table of the launcher's windows.
extern CTable GMAINCT;
// The launcher's font: FT_HELV at size 18, for the button captions.
extern Font RF;
// The characters typed so far towards a hidden word.
extern Char SPECIALFX[20];

// ---- installation state and launching --------------------------------------------------------

// The two locations the installer keeps in the initialisation file.
enum LocType { TavrelDisk = 0, TavrelCD = 1 };

extern const char TavrelINIFile[];
extern const char TavrelINISection[];
extern const char TavrelINIDirEntry[];
extern const char TavrelINICDEntry[];
// What a missing file, section or key reads as.
extern const char TavrelINIMissing[];

// The control identifiers of the four buttons.
enum : Int { ID_INSTALL = 500, ID_PLAY = 501, ID_README = 502, ID_EXIT = 503 };

// 1 when the initialisation file names an installation directory.
Char TAVRELINSTALLED();
// 1 when README.TXT of the installation directory can be opened for reading.
Char READMEPRESENT();
// The click callback of the four buttons.
void BUTTONCLICK(short ID);
// The restore callback: the buttons whose conditions now hold are enabled.
void CHECKTAV();

// ---- entry and main loop ------------------------------------------------------------------

void GAMEMAIN();
// 1 while the launcher is to keep running.
Char DOTHELOADER();
// The close callback and the Exit button: sets the quit flag and lets the close go ahead.
Int IWANNAQUIT();

// ---- intro and hidden features ------------------------------------------------------------

// The logo animation, the title's dissolve, then the buttons.
void DOINTRO();
// The key-down callback of the launcher window: the typed words.
void DOITDUMMY(Int key);
// 1 when (x, y) lies in rCheck, all four edges included.
Char POINTINRECT(tagRECT* rCheck, int x, int y);
