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
// Records system timer id for slot.
typedef uint16_t (*SETTIMERIDPROC)(uint16_t slot, uint16_t id);
// The system timer of slot.
typedef uint16_t (*GETTIMERIDPROC)(uint16_t slot);
// The slot of system timer id.
typedef uint16_t (*GETTIMERINDEXPROC)(uint16_t id);
// Acknowledges slot's notice, so that the next one may be posted.
typedef uint16_t (*RESETTIMERNOTIFIEDPROC)(uint16_t slot);

// The loaded timer library; 0 while it is not loaded.
extern Handle HTIMERDLLINSTANCE;
// The library's timer callback, which posts the notices.
extern TIMERCALLBACKPROC PFTIMERCALLBACK;
// The library's SETTIMERIDPROC.
extern SETTIMERIDPROC PFSETTIMERID;
// The library's GETTIMERIDPROC.
extern GETTIMERIDPROC PFGETTIMERID;
// The library's GETTIMERINDEXPROC.
extern GETTIMERINDEXPROC PFGETTIMERINDEX;
// The library's RESETTIMERNOTIFIEDPROC.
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
