// The launcher's entry: one running copy, the library brackets, and the main loop that ends with
// the quit flag.
//
// Implemented: WINMAIN (a second copy focuses a window of class "Inst95" and ends), GAMEMAIN with
//   the launcher font and the main loop, DOTHELOADER, IWANNAQUIT, the module's globals.
// Not yet: the launcher window itself; a plain captioned window of the launcher's size stands in
//   for it, and its close ends the program.
#include "launcher/lnchmain.h"

#include "ms/msevtwin.h"
#include "platform/entry/entry.h"
#include "platform/user/user.h"
#include "zomra/eventwin.h"
#include "zomra/init.h"
#include "zomra/task.h"

Char FILEPATH[2][500];
CTable GMAINCT;
Font RF;
Char GQUIT = 0;
Char SPECIALFX[20];

namespace {

// The launcher window's client size.
const Int kWidth = 537;
const Int kHeight = 454;

EventWin gPlainWin;

} // namespace

int WINMAIN(HINSTANCE hCurInstance, HINSTANCE hPrevInstance, LPSTR, int) {
    if (hPrevInstance) {
        if (HWND other = FindWindow("Inst95", nullptr)) SetFocus(other);
        return 0;
    }
    APPINIT(hCurInstance, hPrevInstance);
    GAMEMAIN();
    APPCLOSE();
    return 0;
}

void GAMEMAIN() {
    RF.InitType(FT_HELV, 18);
    GQUIT = 0;
    gPlainWin.Init("Tavrel Launcher", SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME, 0, 0, kWidth,
                   kHeight, GMAINCT);
    gPlainWin.SetClose(IWANNAQUIT);
    gPlainWin.Center();
    gPlainWin.Show();
    // The quit flag is tested after every dispatched message; an empty queue waits for input
    // instead of spinning, so an idle launcher uses no processor time.
    while (DOTHELOADER()) {
        if (!DoTask() && !GQUIT) MSWAITFOREVENT();
    }
}

Char DOTHELOADER() {
    return GQUIT ? 0 : 1;
}

Int IWANNAQUIT() {
    GQUIT = 1;
    return 1;
}
