// Check boxes and radio sets: their portable side.
#include "global/inline.h"
#include "ms/msctrl.h"
#include "ms/msmem.h"
#include "zomra/control.h"
#include "zomra/dialog.h"

// ---- SCheckBox ---------------------------------------------------------------------------------

SCheckBox::~SCheckBox() {
    // Nothing is disposed when hControl is 0, as after a MSINITCHECK that returned 0.
    if (hControl) MSDISPOSECHECK(hControl);
}

void SCheckBox::Init(DialogWin& dlg, short id, short x, short y, const char* caption) {
    Init(dlg, id, x, y, caption, 1);
}

// The area is worked out from the caption and the position; the overload with `w` takes the width
// from the caller instead.
void SCheckBox::Init(DialogWin& dlg, short id, short x, short y, const char* caption,
                     short visible) {
    tagRECT area;
    MSCALCCHECKAREA(caption, x, y, &area);
    Make(dlg, id, area, caption, visible);
}

void SCheckBox::Init(DialogWin& dlg, short id, short x, short y, short w, const char* caption) {
    Init(dlg, id, x, y, w, caption, 1);
}

void SCheckBox::Init(DialogWin& dlg, short id, short x, short y, short w, const char* caption,
                     short visible) {
    tagRECT area;
    MSCALCCHECKAREA(x, y, w, &area);
    Make(dlg, id, area, caption, visible);
}

// Both ways of sizing end here. The base and `enabled` are set before MSINITCHECK receives `this`,
// so the object is ready if the new control refers back to it.
void SCheckBox::Make(DialogWin& dlg, short id, tagRECT& area, const char* caption, short visible) {
    DlgControl::Init(dlg, DC_CHECK, id, area);
    enabled = 1;
    hControl = UInt(MSINITCHECK(&area, this, caption, visible));
}

// The face is chosen when the paint happens, so changes made together show together.
void SCheckBox::SetState(short s) {
    cbState = s;
    MSDRAWCONTROL(hControl);
}

void SCheckBox::Enable() {
    enabled = 1;
    MSDRAWCONTROL(hControl);
}

void SCheckBox::Disable() {
    enabled = 0;
    MSDRAWCONTROL(hControl);
}

// ---- SRadioSet ---------------------------------------------------------------------------------

SRadioSet::~SRadioSet() {
    ReleaseChoices();
}

// Shared by the destructor and Init. The count is passed on before it is cleared, and the zeroed
// handle makes a second call return at once.
void SRadioSet::ReleaseChoices() {
    if (!hRadios) return;
    MSHUNLOCK(hRadios);
    MSDISPOSERADIO(short(nSels), hRadios);
    hRadios = 0;
    pRadios = nullptr;
    nSels = 0;
}

void SRadioSet::Init(DialogWin& dlg, short id, tagRECT* pArea, short cls, const char* pStrings) {
    Init(dlg, id, pArea, cls, pStrings, 1);
}

void SRadioSet::Init(DialogWin& dlg, short id, tagRECT* pArea, short cls, const char* pStrings,
                     short visible) {
    // Init may run again on the same set: the old buttons go and the set leaves its former parent
    // before it is set up anew.
    ReleaseChoices();
    if (pParent) pParent->UnlinkControl(this);
    // A null pArea becomes an empty rectangle, and the calls below work on a copy, not on the
    // caller's rectangle.
    tagRECT area = pArea ? *pArea : tagRECT{0, 0, 0, 0};
    DlgControl::Init(dlg, DC_RADIO, id, area);
    pfChangeSel = pfDblClick = pfRClick = nullptr;
    nCols = cls;
    curSel = 0;
    short n = 0;
    hRadios = Handle(MSINITRADIO(&n, &area, cls, this, pStrings, visible));
    nSels = n;
    // The block stays locked while the set holds it, so pRadios remains valid until ReleaseChoices
    // unlocks it.
    pRadios = hRadios ? static_cast<SRadioEntry*>(MSHLOCK(hRadios)) : nullptr;
    if (!pRadios) nSels = 0;
}

void SRadioSet::Disable(short i) {
    if (!pRadios || i < 0 || i >= nSels) return;
    // Disabling the selected choice leaves none selected (-1), and Enable does not bring the
    // selection back.
    if (curSel == i) curSel = -1;
    pRadios[i].enabled = 0;
    MSREDRAWRADIOITEM(pRadios[i].hCtrl);
}

void SRadioSet::Enable(short i) {
    if (!pRadios || i < 0 || i >= nSels) return;
    pRadios[i].enabled = 1;
    MSREDRAWRADIOITEM(pRadios[i].hCtrl);
}

// With three choices and curSel 1, the second pass sets curSel to -1, where it stays.
void SRadioSet::Disable() {
    for (short i = 0; i < nSels; i++)
        Disable(i);
}

void SRadioSet::Enable() {
    for (short i = 0; i < nSels; i++)
        Enable(i);
}

void SRadioSet::Show() {
    for (short i = 0; pRadios && i < nSels; i++) {
        MSSHOWCONTROL(pRadios[i].hCtrl);
        MSREDRAWRADIOITEM(pRadios[i].hCtrl);
    }
}

void SRadioSet::Hide() {
    for (short i = 0; pRadios && i < nSels; i++)
        MSHIDECONTROL(pRadios[i].hCtrl);
}
