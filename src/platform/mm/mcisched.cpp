// The devices' wake-up as a thread-less window timer: it falls due on either clock (the virtual
// one jumps to it while the program waits) and runs inside message dispatch.
#include "platform/mm/mcisched.h"

#include <algorithm>

#include "platform/kernel/clock.h"
#include "platform/user/user.h"

namespace platform {

namespace {

UINT gTimer = 0;
void (*gService)() = nullptr;
uint32_t gDue = UINT32_MAX;

void Arm();

void OnTimer(HWND, UINT, UINT, DWORD) {
    KillTimer(0, gTimer);
    gTimer = 0;
    if (int32_t(ClockNowMs() - gDue) < 0) {
        // A timer spans at most 65 seconds: long plays take several.
        Arm();
        return;
    }
    gDue = UINT32_MAX;
    if (gService) gService();
}

void Arm() {
    uint32_t now = ClockNowMs();
    uint32_t wait = int32_t(gDue - now) > 0 ? gDue - now : 0;
    gTimer =
        SetTimer(0, gTimer, UINT(std::min<uint32_t>(std::max<uint32_t>(wait, 1), 60000)), OnTimer);
}

} // namespace

void MciScheduleAt(uint32_t dueMs, void (*service)()) {
    gService = service;
    gDue = dueMs;
    if (dueMs == UINT32_MAX) {
        if (gTimer) KillTimer(0, gTimer);
        gTimer = 0;
        return;
    }
    Arm();
}

} // namespace platform
