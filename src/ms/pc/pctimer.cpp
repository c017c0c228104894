// The multi-slot timers on the platform: the timer library loaded by name, the daemon window
// whose procedure turns notices into timer events, and the multimedia timers behind the slots.
#include "ms/mstimer.h"

#include "ms/msinit.h"
#include "ms/pc/procaddress.h"
#include "ms/pc/winslots.h"
#include "platform/kernel/kernel.h"
#include "platform/mm/mmsystem.h"
#include "platform/user/user.h"
#include "zomra/timer.h"
#include "zomra/zomraerr.h"

Handle HTIMERDLLINSTANCE = 0;
TIMERCALLBACKPROC PFTIMERCALLBACK = nullptr;
SETTIMERIDPROC PFSETTIMERID = nullptr;
GETTIMERIDPROC PFGETTIMERID = nullptr;
GETTIMERINDEXPROC PFGETTIMERINDEX = nullptr;
RESETTIMERNOTIFIEDPROC PFRESETTIMERNOTIFIED = nullptr;

namespace {

const UINT kResolution = 5;

// The entries are cleared with the library, so that nothing calls into a released module.
void ReleaseLibrary() {
    PFTIMERCALLBACK = nullptr;
    PFSETTIMERID = nullptr;
    PFGETTIMERID = nullptr;
    PFGETTIMERINDEX = nullptr;
    PFRESETTIMERNOTIFIED = nullptr;
    if (HTIMERDLLINSTANCE) FreeLibrary(HTIMERDLLINSTANCE);
    HTIMERDLLINSTANCE = 0;
}

} // namespace

UInt MSINITTIMERDAEMON(MrTimer* owner) {
    HINSTANCE h = LoadLibrary("timerdll.dll");
    // Results below 32 are the loader's failure codes, not modules.
    if (h < 32) {
        REPORTERROR(ERR_LOADMODULEFAILED);
        return 0;
    }
    HTIMERDLLINSTANCE = h;
    LookUpEntry(HTIMERDLLINSTANCE, &PFTIMERCALLBACK, "TimerCallBack");
    LookUpEntry(HTIMERDLLINSTANCE, &PFSETTIMERID, "SetTimerID");
    LookUpEntry(HTIMERDLLINSTANCE, &PFGETTIMERID, "GetTimerID");
    LookUpEntry(HTIMERDLLINSTANCE, &PFGETTIMERINDEX, "GetTimerIndex");
    LookUpEntry(HTIMERDLLINSTANCE, &PFRESETTIMERNOTIFIED, "ResetTimerNotified");
    if (!PFTIMERCALLBACK || !PFSETTIMERID || !PFGETTIMERID || !PFGETTIMERINDEX ||
        !PFRESETTIMERNOTIFIED) {
        REPORTERROR(ERR_DYNAMICLINKFAILED);
        ReleaseLibrary();
        return 0;
    }
    HWND hwnd =
        CreateWindow("MSMrTimerClass", "MrTimer", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, GHCURINSTANCE, nullptr);
    if (!hwnd) {
        REPORTERROR(ERR_CANTCREATEWINDOW);
        ReleaseLibrary();
        return 0;
    }
    timeBeginPeriod(kResolution);
    SetWindowLong(hwnd, kOwnerSlot, LONG_PTR(owner));
    return hwnd;
}

void MSDESTROYMRTIMER(UInt hDaemon) {
    if (!hDaemon) return;
    timeEndPeriod(kResolution);
    DestroyWindow(HWND(hDaemon));
    ReleaseLibrary();
}

Int MSGETNEWTIMER(UInt hDaemon, int timeout, int slot) {
    if (!hDaemon || !PFTIMERCALLBACK) return 0;
    // The period is the 16-bit count as the system takes it.
    UINT id = timeSetEvent(UINT(uint16_t(timeout)), kResolution, PFTIMERCALLBACK,
                           DWORD_PTR(hDaemon), TIME_PERIODIC);
    if (!id) {
        REPORTERROR(ERR_TIMERSETFAILED);
        return 0;
    }
    PFSETTIMERID(uint16_t(slot), id);
    return 1;
}

void MSRESETTIMER(UInt hDaemon, int slot) {
    if (!hDaemon || !PFGETTIMERID) return;
    UINT id = PFGETTIMERID(uint16_t(slot));
    if (id) timeKillEvent(id);
    PFSETTIMERID(uint16_t(slot), 0);
}

intptr_t MSMRTIMERPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    MrTimer* owner = reinterpret_cast<MrTimer*>(GetWindowLong(hWnd, kOwnerSlot));
    if (!owner || (msg != WM_TIMER && msg != MS_TIMERMSG))
        return DefWindowProc(hWnd, msg, wParam, lParam);
    owner->TimerEvent(wParam);
    // The callback may have ended the timers, and the library with them.
    if (msg == MS_TIMERMSG && PFRESETTIMERNOTIFIED) PFRESETTIMERNOTIFIED(wParam);
    return 0;
}
