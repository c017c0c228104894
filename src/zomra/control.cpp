// The control base, push buttons, image buttons and regions: their portable side.
#include "zomra/control.h"

#include "global/inline.h"
#include "zomra/color.h"
#include "zomra/dialog.h"
#include "zomra/sprite.h"

// ---- DlgControl --------------------------------------------------------------------------------

DlgControl::DlgControl()
    : cType(DC_UNKNOWN), cID(0), pParent(nullptr), rArea{0, 0, 0, 0}, hControl(0), pNext(nullptr),
      bIsDefault(0), cHotKey(0), nHotKeyPos(-1) {}

DlgControl::~DlgControl() {
    // Another control may carry the same identifier: this one leaves the list, not the first
    // of that number.
    if (pParent) pParent->UnlinkControl(this);
    pNext = nullptr;
    // The derived destructor has already run, so only the DlgControl fields of this object are
    // still valid here.
    MSDESTROYCONTROL(this);
}

// Fills in the fields first and joins the dialog's list last, so the dialog is handed a control
// whose id, kind and area are already set. The handle stays 0 until the derived Init has made the
// platform control. The hot key fields are left as they were.
void DlgControl::Init(DialogWin& dlg, DlgControlType type, short id, tagRECT& r) {
    pParent = &dlg;
    cType = type;
    cID = id;
    rArea = r;
    pNext = nullptr;
    hControl = 0;
    bIsDefault = 0;
    dlg.AddControl(this);
}

void DlgControl::Init(DialogWin& dlg, DlgControlType type, short id, short left, short top,
                      short right, short bottom) {
    // A local rectangle is enough, since the other Init copies it into rArea.
    tagRECT r = {left, top, right, bottom};
    Init(dlg, type, id, r);
}

void DlgControl::Move(short x, short y) {
    MSMOVECONTROL(hControl, x, y);
    // The size has to be read before rArea is overwritten. An area of {10, 20, 50, 40} moved to
    // 100, 5 is 40 by 20 and becomes {100, 5, 140, 25}.
    Int w = RectWidth(rArea), h = RectHeight(rArea);
    rArea = tagRECT{x, y, Int(x + w), Int(y + h)};
}

// ---- SButton -----------------------------------------------------------------------------------

SButton::SButton() : enabled(0), pfBtnClick(nullptr), backgroundColor(-1) {
    cHotKey = 0;
}

SButton::~SButton() {
    // The handle is 0 if Init never ran, and then there is nothing to dispose of. This runs before
    // the base destructor takes the button out of the dialog's list.
    if (hControl) MSDISPOSEBUTTON(hControl);
}

void SButton::Init(DialogWin& dlg, short id, tagRECT& r, const char* caption) {
    Init(dlg, id, r, caption, 1);
}

void SButton::Init(DialogWin& dlg, short id, tagRECT& r, const char* caption, short visible) {
    // The base part comes first because it resets the handle to 0 and sets the parent, id and area
    // of the object that MSINITBUTTON then receives.
    DlgControl::Init(dlg, DC_BUTTON, id, r);
    // Init drops any earlier callback, so SetClick has to follow it.
    pfBtnClick = nullptr;
    hControl = UInt(MSINITBUTTON(&r, this, caption, visible));
    enabled = 1;
}

PFCTRLEVENT SButton::SetClick(PFCTRLEVENT pf) {
    PFCTRLEVENT old = pfBtnClick;
    pfBtnClick = pf;
    return old;
}

// The face is chosen when the paint happens, so changes made together show together.
void SButton::Enable() {
    // The flag changes before the redraw is requested, so even an immediate paint sees the new
    // state.
    enabled = 1;
    MSDRAWCONTROL(hControl);
}

void SButton::Disable() {
    enabled = 0;
    MSDRAWCONTROL(hControl);
}

void SButton::MakeDefaultOnEnterKey() {
    // Before Init there is no dialog to tell, and the call does nothing.
    if (pParent) pParent->SetDefaultButton(this);
}

void SButton::MakeDefaultOnEscapeKey() {
    if (pParent) pParent->SetESCDefaultButton(this);
}

// ---- SImageButton ------------------------------------------------------------------------------

SImageButton::SImageButton()
    : pfBtnClick(nullptr), pfRBtnClick(nullptr), pCTable(nullptr), bIsTavPic(0) {}

SImageButton::~SImageButton() {
    if (hControl) MSDISPOSEIMAGEBUTTON(hControl);
}

void SImageButton::Init(DialogWin& dlg, short id, short x, short y, short w, short h,
                        Sprite& sprite, unsigned char bColor) {
    Init(dlg, id, x, y, w, h, sprite, bColor, 1);
}

void SImageButton::Init(DialogWin& dlg, short id, short x, short y, short w, short h,
                        Sprite& sprite, unsigned char bColor, short visible) {
    bIsTavPic = 0;
    pCTable = dlg.GetCTable();
    tagRECT area = {x, y, Int(x + w), Int(y + h)};
    DlgControl::Init(dlg, DC_IMAGEBUTTON, id, area);
    pfBtnClick = nullptr;

    // The sprite scale is global: it is saved, set to 1:1 for these pictures and put back below,
    // or later drawing elsewhere would keep the 1:1 scale.
    int scaleNum, scaleDen;
    GETGLOBALSPRITESCALE(&scaleNum, &scaleDen);
    SETGLOBALSPRITESCALE(1, 1);
    DnPort.Init(w, h);
    UpPort.Init(w, h);
    DnPort.FillColor(bColor);
    UpPort.FillColor(bColor);
    int hotX, hotY;
    // The sprite belongs to the caller, so its hot spot is only borrowed to centre the drawing and
    // is restored afterwards.
    sprite.GetHotSpot(&hotX, &hotY);
    sprite.SetHotSpot(-(sprite.GrossWidth() / 2), -(sprite.GrossHeight() / 2));
    sprite.Draw(UpPort, w / 2, h / 2);
    sprite.Draw(DnPort, w / 2, h / 2);
    sprite.SetHotSpot(hotX, hotY);
    SETGLOBALSPRITESCALE(scaleNum, scaleDen);

    DnPort.FillColor(GSYSBLACK);
    // Both rectangles span w - 3 by h - 3, so the picture is shifted and not scaled. With w = 40
    // they run from 0 to 37 and from 2 to 39; whatever the target does not cover keeps the black
    // fill.
    tagRECT src = {0, 0, Int(w - 3), Int(h - 3)};
    tagRECT dst = {2, 2, Int(w - 1), Int(h - 1)};
    UpPort.CopyToPort(DnPort, &src, &dst);
    // Syncing comes after the copy, so each finished picture goes through it once; without a
    // colour table it is skipped.
    if (pCTable) {
        UpPort.ColorSync(*pCTable);
        DnPort.ColorSync(*pCTable);
    }
    // Made last, so the platform control receives an object whose two pictures are complete.
    hControl = UInt(MSINITIMAGEBUTTON(x, y, w, h, this, visible));
}

// The shared part of Init and InitTvPc. The caller must set bIsTavPic beforehand, because
// MSINITIMAGEBUTTON is handed this object.
void SImageButton::InitFromResources(DialogWin& dlg, short id, short x, short y, short upID,
                                     short dnID, short palOff, short palNum, short visible) {
    pCTable = dlg.GetCTable();
    // The size comes from the pictures: the machine layer sets the area once they are loaded.
    tagRECT area = {x, y, x, y};
    DlgControl::Init(dlg, DC_IMAGEBUTTON, id, area);
    pfBtnClick = nullptr;
    hControl = UInt(MSINITIMAGEBUTTON(x, y, this, upID, dnID, palOff, palNum, visible));
}

void SImageButton::Init(DialogWin& dlg, short id, short x, short y, short upID, short dnID,
                        short palOff, short palNum) {
    Init(dlg, id, x, y, upID, dnID, palOff, palNum, 1);
}

void SImageButton::Init(DialogWin& dlg, short id, short x, short y, short upID, short dnID,
                        short palOff, short palNum, short visible) {
    bIsTavPic = 0;
    InitFromResources(dlg, id, x, y, upID, dnID, palOff, palNum, visible);
}

void SImageButton::InitTvPc(DialogWin& dlg, short id, short x, short y, short upID, short dnID,
                            short palOff, short palNum) {
    InitTvPc(dlg, id, x, y, upID, dnID, palOff, palNum, 1);
}

void SImageButton::InitTvPc(DialogWin& dlg, short id, short x, short y, short upID, short dnID,
                            short palOff, short palNum, short visible) {
    bIsTavPic = 1;
    InitFromResources(dlg, id, x, y, upID, dnID, palOff, palNum, visible);
}

PFCTRLEVENT SImageButton::SetClick(PFCTRLEVENT pf) {
    PFCTRLEVENT old = pfBtnClick;
    pfBtnClick = pf;
    return old;
}

PFCTRLEVENT SImageButton::SetRClick(PFCTRLEVENT pf) {
    PFCTRLEVENT old = pfRBtnClick;
    pfRBtnClick = pf;
    return old;
}

// ---- SRegion -----------------------------------------------------------------------------------

SRegion::SRegion()
    : pfRgnEnter(nullptr), pfRgnExit(nullptr), pfRgnClick(nullptr), pfRgnDown(nullptr),
      pfRgnDblClick(nullptr) {}

SRegion::~SRegion() {
    if (hControl) MSDISPOSEREGION(hControl);
}

// Unlike the buttons' Init, this leaves the callbacks alone, so they may be set before or after
// it.
void SRegion::Init(DialogWin& dlg, short id, tagRECT& r) {
    DlgControl::Init(dlg, DC_REGION, id, r);
    hControl = UInt(MSINITREGION(&r, this));
}

namespace {
// Takes the slot by reference, so the member itself changes; a null pf switches that event off.
PFCTRLEVENT Replace(PFCTRLEVENT& slot, PFCTRLEVENT pf) {
    PFCTRLEVENT old = slot;
    slot = pf;
    return old;
}
} // namespace

PFCTRLEVENT SRegion::SetEnter(PFCTRLEVENT pf) {
    return Replace(pfRgnEnter, pf);
}
PFCTRLEVENT SRegion::SetExit(PFCTRLEVENT pf) {
    return Replace(pfRgnExit, pf);
}
PFCTRLEVENT SRegion::SetClick(PFCTRLEVENT pf) {
    return Replace(pfRgnClick, pf);
}
// The callback stored here is the one RgnMouseDown fires, separate from the click callback.
PFCTRLEVENT SRegion::SetLMouseDown(PFCTRLEVENT pf) {
    return Replace(pfRgnDown, pf);
}
PFCTRLEVENT SRegion::SetDblClick(PFCTRLEVENT pf) {
    return Replace(pfRgnDblClick, pf);
}
