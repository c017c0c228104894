// The low-memory watch and its report window.
#include "zomra/lowmem.h"

#include <cstring>
#include <string>

#include "ms/msmem.h"
#include "ms/mstext.h"
#include "ms/mswin.h"
#include "zomra/control.h"
#include "global/inline.h"
#include "zomra/gamewin.h"
#include "zomra/rsrc.h"
#include "zomra/task.h"
#include "zomra/text.h"
#include "zomra/timer.h"
#include "zomra/tools.h"

// Polls for low memory with a library timer and tells the user in a small window with one button.
// ENABLELOWMEMORYCHECK stores the settings in lmdCheck and starts the timer; LOWMEMTIMERPROC
// decides at each tick whether a report is due. POSTLOWMEMREPORT builds the window, and the
// button's click runs ENDLOWMEMREPORT, which frees it and lets the timer report again. The flag
// warnPosted holds the timer off from the posting until that click.
LowMemData lmdCheck = {};
GameWin* pgwLowMem = nullptr;
SButton* pbtnLowMem = nullptr;

namespace {

const UChar kTextType[] = {'T', 'E', 'X', 'T'};
const short kWrapWidth = 420;
const short kButtonId = 101;
const Long kTicksBetweenReports = 3600; // one minute
const int kMostReports = 3;
const UChar kPanelGrey = 7;
const UChar kLight = 255;
const UChar kDark = 248;

// The report's window and button in one allocation: the button is destroyed first, and the
// window is deleted as exactly what it is.
struct Report {
    GameWin window;
    SButton button;
};
Report* gReport = nullptr;

// The resource's text up to its NUL, never beyond the resource's end; false without it.
bool ReportText(unsigned resID, std::string* text) {
    UInt hRes = GetRes(kTextType, UInt(resID));
    if (!hRes) return false;
    const char* p = static_cast<const char*>(LockRes(hRes));
    if (p) {
        size_t size = size_t(MSGETRSRCSIZE(hRes));
        const void* end = memchr(p, 0, size);
        text->assign(p, end ? static_cast<const char*>(end) - p : size);
    }
    // The text has been copied by now, because the locked pointer must not be read after this.
    UnlockRes(hRes);
    ReleaseRes(hRes);
    return p != nullptr;
}

} // namespace

void ENABLELOWMEMORYCHECK(int thresholdK, int checkfreq, unsigned resTXT, EventWin& rfParent,
                          int disable) {
    // The old timer has to stop before its slot number is overwritten, or nothing could stop it
    // later.
    if (lmdCheck.timerID != 0) RESETTIMER(lmdCheck.timerID);
    lmdCheck.threshold = Int(thresholdK);
    lmdCheck.resTXT = UInt(resTXT);
    lmdCheck.pParent = &rfParent;
    lmdCheck.disable = Int(disable);
    // With no warnings counted, the first low reading reports at once, whatever nextWarn holds.
    lmdCheck.nWarns = 0;
    lmdCheck.warnPosted = 0;
    // The period is a 16-bit count of milliseconds.
    lmdCheck.timerID = SETTIMER(LOWMEMTIMERPROC, int(Int(checkfreq * 1000)), -1);
}

void DISABLELOWMEMORYCHECK() {
    if (lmdCheck.timerID != 0) RESETTIMER(lmdCheck.timerID);
    // Cleared so that a second call does not reset a slot that may by then belong to another
    // timer.
    lmdCheck.timerID = 0;
}

void LOWMEMTIMERPROC(int, int) {
    if (MSLOWMEMRESOURCES(lmdCheck.threshold) == 0) {
        // A good reading ends the shortage: the next one starts with a full count of reports and
        // no wait.
        lmdCheck.nWarns = 0;
        return;
    }
    if (lmdCheck.warnPosted) return;
    // The signed difference stays right when the tick counter wraps. With nextWarn at 10000, tick
    // 9000 gives -1000, which is too soon; 10001 gives 1 and passes.
    bool tooSoon = Long(GetTicks() - ULong(lmdCheck.nextWarn)) <= 0;
    if (lmdCheck.nWarns != 0 && (lmdCheck.nWarns >= kMostReports || tooSoon)) return;
    lmdCheck.warnPosted = 1;
    lmdCheck.nWarns++;
    if (lmdCheck.pParent) POSTLOWMEMREPORT(lmdCheck.resTXT, *lmdCheck.pParent, lmdCheck.disable);
}

void POSTLOWMEMREPORT(unsigned resID, EventWin& rfParent, int disable) {
    // One report at a time; a missing text or colour table leaves the watch silent.
    if (gReport) return;
    std::string text;
    if (!ReportText(resID, &text) || !rfParent.GetCTable()) return;

    tagRECT measured = MSCALCTEXTRECT(GSYSFONT.Hdl(), text.c_str(), kWrapWidth);
    const Int tw = Int(measured.right - measured.left);
    const Int th = Int(measured.bottom - measured.top);
    // A text of 200 x 30 makes a window of 232 x 102: the text ends at 46, and the button runs
    // from 54 to 86.
    const Int w = Int(tw + 32);
    const Int h = Int(th + 72);
    tagRECT rText = {16, 16, Int(16 + tw), Int(16 + th)};
    const Int btnLeft = Int((w - 64) >> 1);
    tagRECT rBtn = {btnLeft, Int(h - 48), Int(btnLeft + 72), Int(h - 16)};

    gReport = new Report;
    pgwLowMem = &gReport->window;
    pbtnLowMem = &gReport->button;
    pgwLowMem->Init("", SWS_FRAME | SWS_CLIENTDRAG | SWS_POPUP, 0, 0, w, h, *rfParent.GetCTable(),
                    rfParent);
    pgwLowMem->FillColor(kPanelGrey);
    pgwLowMem->Center();
    pbtnLowMem->Init(*pgwLowMem, kButtonId, rBtn, "Okay");
    pbtnLowMem->SetClick(ENDLOWMEMREPORT);

    tagRECT r = {0, 0, w, h};
    FRAMEINFORECT(*pgwLowMem, &r, 3, kLight, kDark);
    SetRect16(r, r.left + 6, r.top + 6, r.right - 6, r.bottom - 6);
    FRAMEINFORECT(*pgwLowMem, &r, -1, kLight, kDark);
    FRAMEINFORECT(*pgwLowMem, &r, 1, kLight, kDark);
    TEXTCOLOR(0);
    pgwLowMem->Text(GSYSFONT, text.c_str(), &rText, TJ_CENTER);

    pgwLowMem->Show();
    MSSHOWCURSOR();
    DoAllTasks();
    if (disable) rfParent.Disable();
}

void ENDLOWMEMREPORT(short) {
    if (lmdCheck.pParent) lmdCheck.pParent->Enable();
    if (pgwLowMem) pgwLowMem->Hide();
    DoAllTasks();
    delete gReport;
    gReport = nullptr;
    pbtnLowMem = nullptr;
    pgwLowMem = nullptr;
    // The minute counts from the closing of the report, not from its opening.
    lmdCheck.nextWarn = Long(GetTicks() + kTicksBetweenReports);
    lmdCheck.warnPosted = 0;
}
