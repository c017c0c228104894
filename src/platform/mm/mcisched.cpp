// The devices' wake-up: a one-shot multimedia timer whose callback posts to a hidden window of
// the devices, so that the work runs on the program's thread inside message dispatch. On the
// virtual clock the timer falls due exactly as the virtual time passes it.
#include "platform/mm/mcisched.h"

#include <atomic>
#include <cstring>

#include "platform/kernel/clock.h"
#include "platform/mm/mmsystem.h"
#include "platform/user/user.h"

namespace platform {

namespace {

const char kServiceClass[] = "MciServiceWindow";
const UINT kServiceMessage = WM_USER + 1;

HWND gWindow = 0;
UINT gTimer = 0;
void (*gService)() = nullptr;
// The request a posted wake-up belongs to: an older one that arrives late is passed over.
std::atomic<uint32_t> gRequest{0};

LRESULT ServiceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kServiceMessage) {
        if (uint32_t(lParam) == gRequest && gService) {
            gTimer = 0;
            gService();
        }
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void OnTimer(UINT, UINT, DWORD_PTR request, DWORD, DWORD) {
    PostMessage(gWindow, kServiceMessage, 0, LPARAM(request));
}

bool EnsureWindow() {
    char name[32] = "";
    // The handle may have gone to another window after ours was destroyed.
    if (gWindow && IsWindow(gWindow) && GetClassName(gWindow, name, sizeof name) &&
        strcmp(name, kServiceClass) == 0)
        return true;
    WNDCLASS probe;
    if (!GetClassInfo(0, kServiceClass, &probe)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = ServiceProc;
        wc.lpszClassName = kServiceClass;
        if (!RegisterClass(&wc)) return false;
    }
    gWindow = CreateWindow(kServiceClass, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    return gWindow != 0;
}

} // namespace

void MciScheduleAt(uint32_t dueMs, void (*service)()) {
    gService = service;
    if (gTimer) timeKillEvent(gTimer);
    gTimer = 0;
    uint32_t request = ++gRequest;
    if (dueMs == UINT32_MAX || !EnsureWindow()) return;
    int32_t wait = int32_t(dueMs - ClockNowMs());
    // A timer's delay is 16 bits wide and never 0: long plays wake up on the way.
    UINT delay = UINT(wait < 1 ? 1 : wait > 60000 ? 60000 : wait);
    gTimer = timeSetEvent(delay, 1, OnTimer, DWORD_PTR(request), TIME_ONESHOT);
}

} // namespace platform
