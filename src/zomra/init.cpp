// Start-up and shut-down of the library.
#include "zomra/init.h"

#include <cstdio>

#include "global/version.h"
#include "ms/msinit.h"
#include "zomra/sprite.h"
#include "zomra/text.h"
#include "zomra/timer.h"
#include "zomra/zomraerr.h"

Int APPINIT(Handle hCurInstance, Handle hPrevInstance) {
    GHCURINSTANCE = hCurInstance;
    GHPREVINSTANCE = hPrevInstance;
    MSSETMESSAGEQUEUE(64);
    ZOMRAINIT();
    MSINITSYSTEM();
    return 1;
}

void ZOMRAINIT() {
    GSYSFONT.InitType(FT_SYSTEM, 14);
    GUI.FileInit("ZOMRA.LOG", "GUI Library Error Log");
    char version[40];
    snprintf(version, sizeof version, "Version: %d.%d.%d       ", ZOMRA_VERSION_MAJOR,
             ZOMRA_VERSION_MINOR, ZOMRA_VERSION_PATCH);
    GUI.Log(version);
    INITSCALETABLE();
}

Int APPCLOSE() {
    MSCLOSESYSTEM();
    // Every slot stops before the daemon goes, so no callback runs after this.
    delete GPMRTIMER;
    GPMRTIMER = nullptr;
    return 1;
}
