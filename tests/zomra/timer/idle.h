// The program idle for a while on the virtual clock: it dispatches what is queued and waits for
// the next due time, as its main loop would.
#pragma once

#include <cstdint>

#include "ms/mstask.h"
#include "platform/kernel/clock.h"

inline void RunIdle(uint32_t ms) {
    uint32_t end = platform::ClockNowMs() + ms;
    for (;;) {
        MSDOALLTASKS();
        uint32_t now = platform::ClockNowMs();
        if (int32_t(now - end) >= 0) return;
        uint32_t next = platform::ClockNextDue();
        bool before = next != UINT32_MAX && int32_t(next - end) < 0;
        platform::ClockWaitUntil(before ? next : end);
    }
}
