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

class Font;

// What list boxes and combo boxes share: items, one selection, and two callbacks; each kind
// reaches its own platform control through its table of machine operations.
class SItemList : public DlgControl {
  public:
    struct Ops {
        void (*add)(unsigned, const char*);
        void (*clear)(unsigned, short);
        void (*clearAll)(unsigned);
        void (*get)(unsigned, short, char*);
        void (*current)(unsigned, char*);
        short (*currentSel)(unsigned);
        void (*setSel)(unsigned, short);
        short (*count)(unsigned);
        void (*font)(unsigned, UInt);
    };

    explicit SItemList(const Ops& ops)
        : nSels(0), pfOnDblClick(nullptr), pfOnSelChange(nullptr), ops_(ops) {}

    void SetFont(Font& font);
    // An item past the most a list holds is refused; NumItems stays as it is.
    void AddItem(const char* text);
    short NumItems() const { return nSels; }
    void ClearItem(short index);
    void ClearItems();
    // The buffer must hold the item's text.
    void GetSelection(char* buf) { ops_.current(hControl, buf); }
    short GetSelection() { return ops_.currentSel(hControl); }
    void SetSelection(short index) { ops_.setSel(hControl, index); }
    PFCTRLEVENT SetDblClick(PFCTRLEVENT pf);
    PFCTRLEVENT SetSelectionChange(PFCTRLEVENT pf);
    void OnDblClick() {
        if (pfOnDblClick) pfOnDblClick(cID);
    }
    void OnSelectionChange() {
        if (pfOnSelChange) pfOnSelChange(cID);
    }

    Int nSels;
    PFCTRLEVENT pfOnDblClick;
    PFCTRLEVENT pfOnSelChange;

  protected:
    void GetItem(short index, char* buf) { ops_.get(hControl, index, buf); }
    void Recount() { nSels = ops_.count(hControl); }

  private:
    const Ops& ops_;
};

class SListBox : public SItemList {
  public:
    SListBox();
    ~SListBox();
    void Init(DialogWin& dlg, short id, tagRECT* area);
    void Init(DialogWin& dlg, short id, tagRECT* area, short visible);
    void GetLBItem(short index, char* buf) { GetItem(index, buf); }
};

// A drop-down list of strings.
class SComboBox : public SItemList {
  public:
    SComboBox();
    ~SComboBox();
    void Init(DialogWin& dlg, short id, tagRECT* area);
    void Init(DialogWin& dlg, short id, tagRECT* area, short visible);
    void GetCBItem(short index, char* buf) { GetItem(index, buf); }
};

// An edit box of one line or several (MSEDIT_... attributes).
class SEditBox : public DlgControl {
  public:
    SEditBox() : pfChanged(nullptr), pfKeyDown(nullptr), bMulti(0), pDefaultButton(nullptr) {}
    ~SEditBox();

    void Init(DialogWin& dlg, short id, tagRECT* area, const char* pContents);
    void Init(DialogWin& dlg, short id, tagRECT* area, const char* pContents,
              unsigned long attributes);
    void Init(DialogWin& dlg, short id, tagRECT* area, const char* pContents, short visible);
    void Init(DialogWin& dlg, short id, tagRECT* area, const char* pContents,
              unsigned long attributes, short visible);
    // A box 30 pixels tall.
    void Init(DialogWin& dlg, short id, short nX, short nY, short nPixLength,
              const char* pContents);
    void Init(DialogWin& dlg, short id, short nX, short nY, short nPixLength, const char* pContents,
              short visible);

    void SetTextLimit(short n) { MSSETEBLIMIT(hControl, n); }
    void Disable() { MSENABLEEB(hControl, 0); }
    void Enable() { MSENABLEEB(hControl, 1); }
    PFCTRLEVENT SetOnChanged(PFCTRLEVENT pf) {
        PFCTRLEVENT old = pfChanged;
        pfChanged = pf;
        return old;
    }
    void Changed() {
        if (pfChanged) pfChanged(cID);
    }
    PFCTRLKEYFILTER SetOnKeyDown(PFCTRLKEYFILTER pf) {
        PFCTRLKEYFILTER old = pfKeyDown;
        pfKeyDown = pf;
        return old;
    }
    // The callback's answer for the key; 1 (keep it) without a callback.
    short KeyDown(short key) { return pfKeyDown ? pfKeyDown(cID, key) : short(1); }
    void Set(const char* text) { MSSETEBCONTENTS(hControl, text); }
    // The buffer must hold the text and its terminating zero.
    void Get(char* buf) { MSGETEBCONTENTS(hControl, buf); }

    // Boxes of several lines.
    short MLGetLine(short line, char* buf, unsigned short max) {
        return MSMULTIGETLINE(hControl, line, buf, max);
    }
    short MLGetLineCount() { return MSMULTIGETLINECOUNT(hControl); }
    short MLGetFirstVisibleLine() { return MSMULTIGETFIRSTVISIBLELINE(hControl); }
    short MLLineNumberOfPosition(unsigned short pos) {
        return MSMULTIGETLINEFROMCHAR(hControl, pos);
    }
    short MLGetLinePosition(short line) { return MSMULTIGETLINEINDEX(hControl, line); }
    // The length of line `line` (0 for a line the text does not have).
    short MLGetLineLength(short line);
    void MLScroll(short lines, short chars) { MSMULTILINESCROLL(hControl, lines, chars); }
    void MLSetCursorPosition(unsigned short pos) { MSMULTISETCARETPOSITION(hControl, pos); }
    unsigned short MLGetCursorPosition() { return MSMULTIGETCARETPOSITION(hControl); }
    unsigned short MLGetBufferSize() { return MSMULTIGETBUFFERSIZE(hControl); }
    void MLMoveCursorEOL() { MSMULTICARETEOL(hControl); }
    void MLInsertString(const char* text) { MSMULTIINSERTSTRING(hControl, text); }
    void MLSelectText(short start, short end) { MSSETEBSELECTION(hControl, start, end); }
    short MLCheckEOL() { return MSMULTICHECKEOL(hControl); }

    PFCTRLEVENT pfChanged;
    PFCTRLKEYFILTER pfKeyDown;
    Bool bMulti;
    SButton* pDefaultButton;
};

class SScrollBar : public DlgControl {
  public:
    SScrollBar()
        : pfScrolled(nullptr), pfDragging(nullptr), nPageSize(1), enabled(1), nScrollValue(0) {}
    ~SScrollBar();

    // uStyle: MSSCROLL_HORIZONTAL or MSSCROLL_VERTICAL. A new bar runs from 1 to 100 at 1.
    void Init(DialogWin& dlg, short id, tagRECT* area, unsigned long uStyle);
    void Init(DialogWin& dlg, short id, tagRECT* area, unsigned long uStyle, short visible);

    void SetValue(short v) { MSSETSBVALUE(hControl, v); }
    short GetValue() const { return nScrollValue; }
    void Disable();
    void Enable();
    int Enabled() const { return enabled; }
    void SetRange(short nMin, short nMax) { MSSETSBRANGE(hControl, nMin, nMax); }
    void GetRange(short* pMin, short* pMax) { MSGETSBRANGE(hControl, pMin, pMax); }
    PFCTRLVALUEEVENT SetScrolled(PFCTRLVALUEEVENT pf) {
        PFCTRLVALUEEVENT old = pfScrolled;
        pfScrolled = pf;
        return old;
    }
    PFCTRLVALUEEVENT SetDragging(PFCTRLVALUEEVENT pf) {
        PFCTRLVALUEEVENT old = pfDragging;
        pfDragging = pf;
        return old;
    }
    void Scrolled(short value) {
        if (pfScrolled) pfScrolled(value);
    }
    void Dragging(short position) {
        if (pfDragging) pfDragging(position);
    }
    // Takes the page size when the range is at least that long; the range's length.
    short SetPageSize(short nSize);
    short PageSize() const { return nPageSize; }

    PFCTRLVALUEEVENT pfScrolled;
    PFCTRLVALUEEVENT pfDragging;
    Int nPageSize;
    Int enabled;
    Int nScrollValue;
};

// A line of text with an optional border (MSSTATIC_... styles).
class SStatic : public DlgControl {
  public:
    SStatic() {}
    ~SStatic();
    void Init(DialogWin& dlg, short id, tagRECT* area, const char* pText, unsigned long uStyle);
    void Set(const char* text) { MSSETSTATICTEXT(hControl, text); }
    // At most 254 characters and the terminating zero.
    void Get(char* buf) { MSGETSTATICTEXT(hControl, buf); }
    unsigned long GetStyle() { return MSGETSTATICSTYLE(hControl); }
    void SetStyle(unsigned long uStyle) { MSSETSTATICSTYLE(hControl, uStyle); }
};
