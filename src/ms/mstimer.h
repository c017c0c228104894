// The machine layer's multi-slot timers: the daemon window that receives the timer notices, the
// system timers behind the slots, and the timer library ("timerdll.dll") that joins the two.
#pragma once

#include <cstdint>

#include "global/basetype.h"

// The timer notice of a slot (wParam): posted by the timer library, acknowledged after handling.
#define MS_TIMERMSG (0x0400 + 300)

// The timer library's entry points (null while it is not loaded). The callback has the form of a
// multimedia-timer callback; slots and system timer numbers are 16-bit.
typedef void (*TIMERCALLBACKPROC)(uint16_t id, uint16_t msg, uintptr_t user, uint32_t dw1,
                                  uint32_t dw2);
typedef uint16_t (*SETTIMERIDPROC)(uint16_t slot, uint16_t id);
typedef uint16_t (*GETTIMERIDPROC)(uint16_t slot);
typedef uint16_t (*GETTIMERINDEXPROC)(uint16_t id);
typedef uint16_t (*RESETTIMERNOTIFIEDPROC)(uint16_t slot);

extern Handle HTIMERDLLINSTANCE;
extern TIMERCALLBACKPROC PFTIMERCALLBACK;
extern SETTIMERIDPROC PFSETTIMERID;
extern GETTIMERIDPROC PFGETTIMERID;
extern GETTIMERINDEXPROC PFGETTIMERINDEX;
extern RESETTIMERNOTIFIEDPROC PFRESETTIMERNOTIFIED;

class MrTimer;
// Loads the timer library, creates the daemon window owned by `owner` and holds the 5 ms timer
// resolution; the window handle, or 0 after reporting why not.
UInt MSINITTIMERDAEMON(MrTimer* owner);
// Gives back the resolution, destroys the daemon window (and its queued notices) and releases
// the timer library.
void MSDESTROYMRTIMER(UInt hDaemon);
// Starts a periodic system timer of `timeout` ms for `slot`; 1, or 0 after reporting
// ERR_TIMERSETFAILED.
Int MSGETNEWTIMER(UInt hDaemon, int timeout, int slot);
// Stops the system timer of `slot`.
void MSRESETTIMER(UInt hDaemon, int slot);
