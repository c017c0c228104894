// The low-memory watch: a repeating timer checks free memory and the system's free resources and,
// when they run low, shows a small report window with a text resource and an "Okay" button.
#pragma once

#include "global/basetype.h"

class EventWin;
class GameWin;
class SButton;

// The state of the low-memory watch.
struct LowMemData {
    // The window the report belongs to.
    EventWin* pParent;
    // Free-memory threshold in KB.
    Int threshold;
    // The "TEXT" resource the report shows.
    UInt resTXT;
    // 1: the parent is disabled while the report is up.
    Int disable;
    // The watch's timer slot, 0 when off.
    Int timerID;
    // 1 while a report is on screen.
    Int warnPosted;
    // Reports since memory was last found sufficient.
    Int nWarns;
    // Tick count before which no further report is shown.
    Long nextWarn;
};

// The one watch of the program.
extern LowMemData lmdCheck;
// The report's window and button; null when no report exists.
extern GameWin* pgwLowMem;
// The report's "Okay" button.
extern SButton* pbtnLowMem;

// Starts the watch: every `checkfreq` seconds (1 to 32) it checks whether less than thresholdK KB
// of memory is free (or the system's resources run low) and then reports with the text of "TEXT"
// resource resTXT over rfParent (disabled while the report is up when disable is 1). Replaces an
// earlier watch.
void ENABLELOWMEMORYCHECK(int thresholdK, int checkfreq, unsigned resTXT, EventWin& rfParent,
                          int disable);
// Stops the watch. A report on screen stays until its button is clicked.
void DISABLELOWMEMORYCHECK();
// The watch's timer callback: posts a report when memory is low, at most a few times and not too
// soon after the last one was closed.
void LOWMEMTIMERPROC(int slot, int count);
// Shows the report with the text of "TEXT" resource resID over rfParent (disabled while it is up
// when disable is 1); nothing while a report is up or the text is missing.
void POSTLOWMEMREPORT(unsigned resID, EventWin& rfParent, int disable);
// The click callback of the report's button.
void ENDLOWMEMREPORT(short id);
