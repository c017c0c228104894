// The low-memory watch: a repeating timer checks free memory and the system's free resources and,
// when they run low, shows a small report window with a text resource and an "Okay" button.
#pragma once

#include "global/basetype.h"

class EventWin;
class GameWin;
class SButton;

struct LowMemData {
    EventWin* pParent; // the window the report belongs to
    Int threshold;     // free-memory threshold in KB
    UInt resTXT;       // the "TEXT" resource the report shows
    Int disable;       // 1: the parent is disabled while the report is up
    Int timerID;       // the watch's timer slot, 0 when off
    Int warnPosted;    // 1 while a report is on screen
    Int nWarns;        // reports since memory was last found sufficient
    Long nextWarn;     // tick count before which no further report is shown
};

extern LowMemData lmdCheck;
// The report's window and button; null when no report exists.
extern GameWin* pgwLowMem;
extern SButton* pbtnLowMem;

// Checks every `checkfreq` seconds (1 to 32), replacing an earlier watch.
void ENABLELOWMEMORYCHECK(int thresholdK, int checkfreq, unsigned resTXT, EventWin& rfParent,
                          int disable);
// A report on screen stays until its button is clicked.
void DISABLELOWMEMORYCHECK();
void LOWMEMTIMERPROC(int slot, int count);
void POSTLOWMEMREPORT(unsigned resID, EventWin& rfParent, int disable);
// The click callback of the report's button.
void ENDLOWMEMREPORT(short id);
