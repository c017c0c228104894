// Dialog controls: the common base (DlgControl), push buttons, image buttons and invisible hot
// regions, and the data of the choice and platform-based controls that a dialog routes input to.
#pragma once

#include "global/basetype.h"
#include "ms/msctrl.h"
#include "zomra/port.h"

class CTable;
class DialogWin;
class Sprite;

typedef void (*PFCTRLEVENT)(short id);
typedef void (*PFCTRLSTATEEVENT)(short id, short value);
typedef short (*PFCTRLKEYFILTER)(short id, short key);
typedef void (*PFCTRLVALUEEVENT)(short value);

// Fields are open to the machine layer, whose control procedures read and update them.
class DlgControl {
  public:
    DlgControl();
    ~DlgControl();
    DlgControl(const DlgControl&) = delete;
    DlgControl& operator=(const DlgControl&) = delete;

    void Init(DialogWin& dlg, DlgControlType type, short id, tagRECT& r);
    void Init(DialogWin& dlg, DlgControlType type, short id, short left, short top, short right,
              short bottom);

    tagRECT* Area() { return &rArea; }
    DialogWin* Parent() const { return pParent; }
    short ID() const { return cID; }
    DlgControlType Type() const { return cType; }
    unsigned HControl() const { return hControl; }
    DlgControl* Next() const { return pNext; }
    char Default() const { return char(bIsDefault); }
    void SetHControl(unsigned h) { hControl = UInt(h); }

    void Move(short x, short y);
    void Show() { MSSHOWCONTROL(hControl); }
    void Hide() { MSHIDECONTROL(hControl); }
    void Focus() { MSSETCONTROLFOCUS(hControl); }
    void MakeDefault() { bIsDefault = 1; }
    void NotDefault() { bIsDefault = 0; }
    void DestroyWindow() { MSDESTROYCONTROL(this); }

    DlgControlType cType;
    Int cID;
    DialogWin* pParent;
    tagRECT rArea;
    UInt hControl;
    DlgControl* pNext;
    Bool bIsDefault;
    UChar cHotKey;
    Int nHotKeyPos;
};

// A push button whose three faces are drawn once, when it is made.
class SButton : public DlgControl {
  public:
    SButton();
    ~SButton();

    void Init(DialogWin& dlg, short id, tagRECT& r, const char* caption);
    void Init(DialogWin& dlg, short id, tagRECT& r, const char* caption, short visible);

    PFCTRLEVENT SetClick(PFCTRLEVENT pf);
    void BtnClick(short id) {
        if (pfBtnClick) pfBtnClick(id);
    }
    void Push() { MSPUSHBUTTON(hControl); }
    int IsEnabled() const { return enabled; }
    void Enable();
    void Disable();
    void MakeDefaultOnEnterKey();
    void MakeDefaultOnEscapeKey();

    Int enabled;
    PFCTRLEVENT pfBtnClick;
    Int backgroundColor; // -1: the platform's light grey, else an index of the dialog's table
};

// A button showing one of two pictures: the normal one, and the pressed one.
class SImageButton : public DlgControl {
  public:
    SImageButton();
    ~SImageButton();

    // The sprite is drawn centred on a field of colour bColor; the pressed picture is the same
    // moved 2 pixels right and down over a black edge.
    void Init(DialogWin& dlg, short id, short x, short y, short w, short h, Sprite& sprite,
              unsigned char bColor);
    void Init(DialogWin& dlg, short id, short x, short y, short w, short h, Sprite& sprite,
              unsigned char bColor, short visible);
    // The two pictures from resources: Init takes them as pictures loaded by number, InitTvPc
    // through the port's own picture initialisation.
    void Init(DialogWin& dlg, short id, short x, short y, short upID, short dnID, short palOff,
              short palNum);
    void Init(DialogWin& dlg, short id, short x, short y, short upID, short dnID, short palOff,
              short palNum, short visible);
    void InitTvPc(DialogWin& dlg, short id, short x, short y, short upID, short dnID, short palOff,
                  short palNum);
    void InitTvPc(DialogWin& dlg, short id, short x, short y, short upID, short dnID, short palOff,
                  short palNum, short visible);

    PFCTRLEVENT SetClick(PFCTRLEVENT pf);
    PFCTRLEVENT SetRClick(PFCTRLEVENT pf);
    void BtnClick(short id) {
        if (pfBtnClick) pfBtnClick(id);
    }
    void RBtnClick(short id) {
        if (pfRBtnClick) pfRBtnClick(id);
    }

    PFCTRLEVENT pfBtnClick;
    PFCTRLEVENT pfRBtnClick;
    GRPort UpPort;
    GRPort DnPort;
    CTable* pCTable;
    Bool bIsTavPic;

  private:
    void InitFromResources(DialogWin& dlg, short id, short x, short y, short upID, short dnID,
                           short palOff, short palNum, short visible);
};

// An invisible rectangle that reports the pointer entering, leaving, pressing and clicking.
class SRegion : public DlgControl {
  public:
    SRegion();
    ~SRegion();

    void Init(DialogWin& dlg, short id, tagRECT& r);

    PFCTRLEVENT SetEnter(PFCTRLEVENT pf);
    PFCTRLEVENT SetExit(PFCTRLEVENT pf);
    PFCTRLEVENT SetClick(PFCTRLEVENT pf);
    PFCTRLEVENT SetLMouseDown(PFCTRLEVENT pf);
    PFCTRLEVENT SetDblClick(PFCTRLEVENT pf);
    void RgnEnter(short id) { Fire(pfRgnEnter, id); }
    void RgnExit(short id) { Fire(pfRgnExit, id); }
    void RgnClick(short id) { Fire(pfRgnClick, id); }
    void RgnMouseDown(short id) { Fire(pfRgnDown, id); }
    void RgnMouseDblClick(short id) { Fire(pfRgnDblClick, id); }

    PFCTRLEVENT pfRgnEnter;
    PFCTRLEVENT pfRgnExit;
    PFCTRLEVENT pfRgnClick;
    PFCTRLEVENT pfRgnDown;
    PFCTRLEVENT pfRgnDblClick;

  private:
    static void Fire(PFCTRLEVENT pf, short id) {
        if (pf) pf(id);
    }
};

// ---- what the dialog reads of the other control kinds --------------------------------------
// A dialog moves the focus to check boxes and radio sets, presses them by hot key and hands the
// platform's notifications on to list, edit and scroll controls; these are the parts of those
// controls it relies on.

// A check box: a glyph from the program's bitmaps 304-306 and a caption.
class SCheckBox : public DlgControl {
  public:
    SCheckBox() : pfCheck(nullptr), cbState(0), enabled(1) {}
    ~SCheckBox();

    // The area is as wide as the caption (plus the glyph) unless a width is given.
    void Init(DialogWin& dlg, short id, short x, short y, const char* caption);
    void Init(DialogWin& dlg, short id, short x, short y, const char* caption, short visible);
    void Init(DialogWin& dlg, short id, short x, short y, short w, const char* caption);
    void Init(DialogWin& dlg, short id, short x, short y, short w, const char* caption,
              short visible);

    PFCTRLSTATEEVENT SetCheck(PFCTRLSTATEEVENT pf) {
        PFCTRLSTATEEVENT old = pfCheck;
        pfCheck = pf;
        return old;
    }
    void Check(short id, short state) {
        if (pfCheck) pfCheck(id, state);
    }
    void SetState(short s);
    short State() const { return cbState; }
    void Enable();
    void Disable();
    int Enabled() const { return enabled; }

    PFCTRLSTATEEVENT pfCheck;
    Int cbState;
    Int enabled;

  private:
    void Make(DialogWin& dlg, short id, tagRECT& area, const char* caption, short visible);
};

const int MAXRADIOTEXT = 128;

struct SRadioEntry {
    UInt hCtrl;
    tagRECT rArea;
    Int selNum;
    Int enabled;
    char text[MAXRADIOTEXT];
    UChar cHotKey;
    Int nHotKeyPos;
};

// A set of radio buttons, one window per choice, made from one string: choices separated by
// '_', each optionally led by '!' (disabled) or '^' (selected), with '~' before its hot key.
class SRadioSet : public DlgControl {
  public:
    SRadioSet()
        : pfChangeSel(nullptr), pfDblClick(nullptr), pfRClick(nullptr), nSels(0), nCols(1),
          curSel(-1), hRadios(0), pRadios(nullptr) {}
    ~SRadioSet();

    void Init(DialogWin& dlg, short id, tagRECT* pArea, short cls, const char* pStrings);
    void Init(DialogWin& dlg, short id, tagRECT* pArea, short cls, const char* pStrings,
              short visible);

    PFCTRLSTATEEVENT SetChangeSel(PFCTRLSTATEEVENT pf) { return Swap(pfChangeSel, pf); }
    PFCTRLSTATEEVENT SetDblClick(PFCTRLSTATEEVENT pf) { return Swap(pfDblClick, pf); }
    PFCTRLSTATEEVENT SetRClick(PFCTRLSTATEEVENT pf) { return Swap(pfRClick, pf); }
    void ChangeSel(short id, short sel) { Fire(pfChangeSel, id, sel); }
    void DblClick(short id, short sel) { Fire(pfDblClick, id, sel); }
    void RClick(short id, short sel) { Fire(pfRClick, id, sel); }
    short Selection() const { return curSel; }
    void SetSelect(short sel) { curSel = sel; }
    SRadioEntry* Entries() const { return pRadios; }
    short NumEntries() const { return nSels; }
    short NumColumns() const { return nCols; }
    void Disable(short i);
    void Enable(short i);
    void Disable();
    void Enable();
    void Show();
    void Hide();
    int IsInRadioSet(unsigned h) const {
        for (int i = 0; pRadios && i < nSels; i++)
            if (pRadios[i].hCtrl == h) return 1;
        return 0;
    }

    PFCTRLSTATEEVENT pfChangeSel;
    PFCTRLSTATEEVENT pfDblClick;
    PFCTRLSTATEEVENT pfRClick;
    Int nSels;
    Int nCols;
    Int curSel;
    Handle hRadios;
    SRadioEntry* pRadios;

  private:
    void ReleaseChoices();
    static PFCTRLSTATEEVENT Swap(PFCTRLSTATEEVENT& slot, PFCTRLSTATEEVENT pf) {
        PFCTRLSTATEEVENT old = slot;
        slot = pf;
        return old;
    }
    static void Fire(PFCTRLSTATEEVENT pf, short id, short sel) {
        if (pf) pf(id, sel);
    }
};

class SEditBox : public DlgControl {
  public:
    SEditBox() : pfChanged(nullptr), pfKeyDown(nullptr), bMulti(0), pDefaultButton(nullptr) {}

    PFCTRLEVENT SetOnChanged(PFCTRLEVENT pf) {
        PFCTRLEVENT old = pfChanged;
        pfChanged = pf;
        return old;
    }
    void Changed() {
        if (pfChanged) pfChanged(cID);
    }

    PFCTRLEVENT pfChanged;
    PFCTRLKEYFILTER pfKeyDown;
    Bool bMulti;
    SButton* pDefaultButton;
};

class SScrollBar : public DlgControl {
  public:
    SScrollBar()
        : pfScrolled(nullptr), pfDragging(nullptr), nPageSize(1), enabled(1), nScrollValue(0) {}

    void Scrolled(short value) {
        if (pfScrolled) pfScrolled(value);
    }
    void Dragging(short position) {
        if (pfDragging) pfDragging(position);
    }

    PFCTRLVALUEEVENT pfScrolled;
    PFCTRLVALUEEVENT pfDragging;
    Int nPageSize;
    Int enabled;
    Int nScrollValue;
};
