// The machine layer's pump, ticks, pseudo-thread daemon window and program start on the platform.
#include "ms/mstask.h"

#include "global/ticks.h"
#include "ms/msinit.h"
#include "ms/pc/winslots.h"
#include "platform/extensions.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "zomra/task.h"
#include "zomra/zomraerr.h"

namespace {

Int DispatchOne(UINT first, UINT last) {
    MSG m;
    if (!PeekMessage(&m, 0, first, last, PM_REMOVE)) return 0;
    TranslateMessage(&m);
    DispatchMessage(&m);
    return 1;
}

} // namespace

Int MSDOTASK() {
    return DispatchOne(0, 0);
}

Int MSDODRAW() {
    return DispatchOne(WM_PAINT, WM_PAINT);
}

void MSDOALLTASKS() {
    while (MSDOTASK()) {
    }
}

void MSDOALLDRAWS() {
    while (MSDODRAW()) {
    }
}

void MSFLUSHINPUT() {
    MSG m;
    while (PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

void MSFLUSHTASKS() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        // A repaint request stays queued until its window is marked drawn; taken without being
        // dispatched, it has to be marked here or it would come back for ever.
        if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
    }
}

ULong MSGETTICKS() {
    return ULong(MsToTicks(GetTickCount()));
}

void MSWAITTICKS(int n) {
    if (n <= 0) return;
    // What was drawn before the wait is shown before it, as the wait lets nothing else run.
    platform::PresentWindowChanges();
    ULong start = MSGETTICKS();
    for (;;) {
        ULong passed = MSGETTICKS() - start;
        if (passed >= ULong(n)) return;
        // The milliseconds that make the missing ticks, rounded up; the clock sleeps or jumps.
        uint32_t ms = TicksToMs(uint32_t(ULong(n) - passed));
        platform::WaitMs(ms ? ms : 1);
    }
}

UInt MSEXECUTEPROGRAM(char* command) {
    return WinExec(command, SW_SHOWNORMAL);
}

UInt MSINITPSEUDOTHREADDAEMON(MrPseudoThread* owner) {
    HWND hwnd =
        CreateWindow("MSMrThreadClass", "MrThread", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, GHCURINSTANCE, nullptr);
    if (!hwnd) {
        GUI.Log("Error: Cannot create thread daemon");
        return 0;
    }
    SetWindowLong(hwnd, kOwnerSlot, LONG_PTR(owner));
    return hwnd;
}

void MSDESTROYPSEUDOTHREADDAEMON(UInt hWnd) {
    if (hWnd) DestroyWindow(HWND(hWnd));
}

Int MSCALLTHREAD(UInt hWnd, int slot) {
    return PostMessage(HWND(hWnd), MS_THREADMSG, WPARAM(slot), 0) ? 1 : 0;
}

intptr_t MSMRTHREADPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    MrPseudoThread* owner = reinterpret_cast<MrPseudoThread*>(GetWindowLong(hWnd, kOwnerSlot));
    if (!owner || msg != MS_THREADMSG) return DefWindowProc(hWnd, msg, wParam, lParam);
    owner->ThreadEvent(wParam);
    return 0;
}
