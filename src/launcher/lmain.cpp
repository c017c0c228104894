// The launcher's entry: one running copy, the library brackets, and the main loop that ends with
// the quit flag.
#include "launcher/lnchmain.h"
#include "launcher/lnchwin.h"
#include "ms/msevtwin.h"
#include "platform/entry/entry.h"
#include "platform/user/user.h"
#include "zomra/init.h"
#include "zomra/task.h"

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
    GMAINWIN.Init();
    // The quit flag is tested after every dispatched message; an empty queue waits for input
    // instead of spinning, so an idle launcher uses no processor time.
    while (DOTHELOADER()) {
        if (!DoTask() && !GQUIT) MSWAITFOREVENT();
    }
}

Char DOTHELOADER() {
    return GMAINWIN.QueryQuit() ? 0 : 1;
}

Int IWANNAQUIT() {
    GQUIT = 1;
    return 1;
}
