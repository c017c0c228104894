// List boxes, combo boxes, edit boxes, scroll bars and static texts: their portable side, each a
// thin layer over its platform control.
#include "global/inline.h"
#include "ms/msctrl.h"
#include "zomra/control.h"
#include "zomra/dialog.h"
#include "zomra/text.h"

namespace {

// Wraps the platform's list, combo, edit, scroll bar and static controls as dialog controls. Each
// full Init copies the area, sets up the DlgControl part, creates the platform control and keeps
// its handle in hControl; the shorter forms fill in defaults and call the full one. Calls that act
// on the control pass hControl on, so they come after Init. List and combo boxes share the
// SItemList code, which reaches the platform through one of two function tables. The destructors
// dispose of a control only when its handle is non-zero.
const SItemList::Ops kListOps = {MSADDLBITEM,       MSCLEARLBITEM,      MSCLEARALLLBITEMS,
                                 MSGETLBITEM,       MSGETCURRENTLBITEM, MSGETCURRENTLBSEL,
                                 MSSETCURRENTLBSEL, MSGETLBCOUNT,       MSSETLBFONT};
// Entries match the fields of SItemList::Ops by position, so a new operation needs the same place
// in both tables.
const SItemList::Ops kComboOps = {MSADDCBITEM,       MSCLEARCBITEM,      MSCLEARALLCBITEMS,
                                  MSGETCBITEM,       MSGETCURRENTCBITEM, MSGETCURRENTCBSEL,
                                  MSSETCURRENTCBSEL, MSGETCBCOUNT,       MSSETCBFONT};

} // namespace

// ---- list and combo boxes ----------------------------------------------------------------------

void SItemList::SetFont(Font& font) {
    ops_.font(hControl, font.Hdl());
}

// The count is the platform's, read back after each change, so that a refused item or one
// removed by the platform never leaves it out of step.
void SItemList::AddItem(const char* text) {
    ops_.add(hControl, text);
    Recount();
}

void SItemList::ClearItem(short index) {
    ops_.clear(hControl, index);
    Recount();
}

void SItemList::ClearItems() {
    ops_.clearAll(hControl);
    Recount();
}

PFCTRLEVENT SItemList::SetDblClick(PFCTRLEVENT pf) {
    // The former handler is returned, so a caller can put it back later or call it from its own.
    PFCTRLEVENT old = pfOnDblClick;
    pfOnDblClick = pf;
    return old;
}

PFCTRLEVENT SItemList::SetSelectionChange(PFCTRLEVENT pf) {
    PFCTRLEVENT old = pfOnSelChange;
    pfOnSelChange = pf;
    return old;
}

SListBox::SListBox() : SItemList(kListOps) {}

SListBox::~SListBox() {
    if (hControl) MSDISPOSELISTBOX(hControl);
}

void SListBox::Init(DialogWin& dlg, short id, tagRECT* area) {
    Init(dlg, id, area, 1);
}

void SListBox::Init(DialogWin& dlg, short id, tagRECT* area, short visible) {
    // Copied so that the platform call, which gets a pointer to r, cannot change the caller's
    // rectangle. A null area becomes an empty one at 0, 0.
    tagRECT r = area ? *area : tagRECT{0, 0, 0, 0};
    DlgControl::Init(dlg, DC_LISTBOX, id, r);
    hControl = UInt(MSINITLISTBOX(&r, this, visible));
    Recount();
}

SComboBox::SComboBox() : SItemList(kComboOps) {}

SComboBox::~SComboBox() {
    if (hControl) MSDISPOSECOMBOBOX(hControl);
}

void SComboBox::Init(DialogWin& dlg, short id, tagRECT* area) {
    Init(dlg, id, area, 1);
}

void SComboBox::Init(DialogWin& dlg, short id, tagRECT* area, short visible) {
    tagRECT r = area ? *area : tagRECT{0, 0, 0, 0};
    DlgControl::Init(dlg, DC_COMBOBOX, id, r);
    hControl = UInt(MSINITCOMBOBOX(&r, this, visible));
    Recount();
}

// ---- edit boxes --------------------------------------------------------------------------------

SEditBox::~SEditBox() {
    if (hControl) MSDISPOSEEDITBOX(hControl);
}

void SEditBox::Init(DialogWin& dlg, short id, tagRECT* area, const char* pContents) {
    Init(dlg, id, area, pContents, MSEDIT_SINGLELINE, 1);
}

void SEditBox::Init(DialogWin& dlg, short id, tagRECT* area, const char* pContents,
                    unsigned long attributes) {
    Init(dlg, id, area, pContents, attributes, 1);
}

// The fifth argument's type picks the overload: a short is the visible flag, an unsigned long the
// attributes. A plain int converts equally well to either and is ambiguous, so callers need the
// exact type.
void SEditBox::Init(DialogWin& dlg, short id, tagRECT* area, const char* pContents, short visible) {
    Init(dlg, id, area, pContents, MSEDIT_SINGLELINE, visible);
}

void SEditBox::Init(DialogWin& dlg, short id, tagRECT* area, const char* pContents,
                    unsigned long attributes, short visible) {
    tagRECT r = area ? *area : tagRECT{0, 0, 0, 0};
    DlgControl::Init(dlg, DC_EDITBOX, id, r);
    hControl = UInt(MSINITEDITBOX(&r, this, attributes, visible));
    MSSETEBCONTENTS(hControl, pContents);
}

void SEditBox::Init(DialogWin& dlg, short id, short nX, short nY, short nPixLength,
                    const char* pContents) {
    Init(dlg, id, nX, nY, nPixLength, pContents, 1);
}

void SEditBox::Init(DialogWin& dlg, short id, short nX, short nY, short nPixLength,
                    const char* pContents, short visible) {
    // This form clears pfChanged, so a change handler has to be set after the call, not before.
    pfChanged = nullptr;
    // The height is fixed at 30: position 10, 20 with length 100 gives the rectangle 10, 20, 110,
    // 50.
    tagRECT r = {nX, nY, Int(nX + nPixLength), Int(nY + 30)};
    Init(dlg, id, &r, pContents, MSEDIT_SINGLELINE, visible);
}

short SEditBox::MLGetLineLength(short line) {
    // The length is asked for by the index MSMULTIGETLINEINDEX gives, not by the line number. A
    // negative index yields 0; cast to unsigned short, -1 would become 65535.
    short at = MSMULTIGETLINEINDEX(hControl, line);
    return at < 0 ? short(0) : MSMULTIGETLINELENGTH(hControl, (unsigned short)(at));
}

// ---- scroll bars -------------------------------------------------------------------------------

SScrollBar::~SScrollBar() {
    if (hControl) MSDISPOSESCROLLBAR(hControl);
}

void SScrollBar::Init(DialogWin& dlg, short id, tagRECT* area, unsigned long uStyle) {
    Init(dlg, id, area, uStyle, 1);
}

void SScrollBar::Init(DialogWin& dlg, short id, tagRECT* area, unsigned long uStyle,
                      short visible) {
    tagRECT r = area ? *area : tagRECT{0, 0, 0, 0};
    DlgControl::Init(dlg, DC_SCROLLBAR, id, r);
    hControl = UInt(MSINITSCROLLBAR(&r, this, uStyle, visible));
}

void SScrollBar::Disable() {
    enabled = 0;
    MSENABLESB(hControl, 0);
}

void SScrollBar::Enable() {
    enabled = 1;
    MSENABLESB(hControl, 1);
}

short SScrollBar::SetPageSize(short nSize) {
    short lo = 0, hi = 0;
    MSGETSBRANGE(hControl, &lo, &hi);
    // With a range of 0 to 100, a size of 10 is stored and 150 leaves nPageSize alone. Both calls
    // return 100, the width of the range, so the caller compares that with nSize to see whether
    // the size was taken.
    if (hi - lo >= nSize) nPageSize = nSize;
    return short(hi - lo);
}

// ---- static texts ------------------------------------------------------------------------------

SStatic::~SStatic() {
    if (hControl) MSDISPOSESTATIC(hControl);
}

void SStatic::Init(DialogWin& dlg, short id, tagRECT* area, const char* pText,
                   unsigned long uStyle) {
    tagRECT r = area ? *area : tagRECT{0, 0, 0, 0};
    DlgControl::Init(dlg, DC_STATIC, id, r);
    hControl = UInt(MSINITSTATIC(&r, this, pText, uStyle));
}
