// The multimedia timer service: periodic and one-shot timers with millisecond periods, and the
// service's own time.
//
// Contract: timeSetEvent answers a timer number (never 0) or 0 when it refuses (a delay of 0, no
// callback, a kind other than TIME_ONESHOT or TIME_PERIODIC, too many timers). On the real clock
// every callback runs on one timer thread of the service that sleeps until the next due time;
// a callback should only post (PostMessage is safe from any thread) and never block. On the
// virtual clock the callbacks run on the program's thread while a wait of the clock passes their
// due time, in due order, so that a session replays exactly. A periodic timer keeps its phase:
// its n-th firing is due at start + n * delay. After timeKillEvent returns, the timer's callback
// does not run again (from another thread it waits for a callback in progress to end; from inside
// the callback it only stops what follows). The resolution is accepted and not needed: every
// timer fires as close to its due time as the host allows.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

typedef UINT MMRESULT;
// A value the caller hands to timeSetEvent and gets back in its callback; wide enough for a
// pointer.
typedef uintptr_t DWORD_PTR;
typedef void (*LPTIMECALLBACK)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD dw1, DWORD dw2);

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001

#define MMSYSERR_NOERROR 0
#define MMSYSERR_INVALPARAM 11
#define TIMERR_NOERROR 0
#define TIMERR_BASE 96
#define TIMERR_NOCANDO (TIMERR_BASE + 1)
#define TIMERR_STRUCT (TIMERR_BASE + 33)

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};

UINT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpFunction, DWORD_PTR dwUser,
                  UINT fuEvent);
// TIMERR_NOERROR, or TIMERR_NOCANDO for a number that names no timer.
MMRESULT timeKillEvent(UINT uTimerID);
// Periods are counted: each begin needs its end. TIMERR_NOCANDO for a period outside the caps
// or an end without its begin.
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
// Milliseconds of the platform's clock (the same count as GetTickCount).
DWORD timeGetTime();

namespace platform {

// Timers running now, and periods begun and not ended (of every value).
int MultimediaTimersRunning();
int MultimediaPeriodsHeld();
// Tests: kill every timer and forget every period.
void ResetMultimediaTimers();

} // namespace platform
