// Dialog controls: the common base (DlgControl), push buttons, image buttons and invisible hot
// regions, and the data of the choice and platform-based controls that a dialog routes input to.
#pragma once

#include "global/basetype.h"
#include "ms/msctrl.h"
#include "zomra/port.h"

class CTable;
class DialogWin;
class Sprite;

// Called with the control's id when it is clicked, entered, left or changed.
typedef void (*PFCTRLEVENT)(short id);
// Called with the control's id and its new state or selection.
typedef void (*PFCTRLSTATEEVENT)(short id, short value);
// Called with the edit box's id and a key; returns nonzero to keep the key, 0 to drop it.
typedef short (*PFCTRLKEYFILTER)(short id, short key);
// Called with a scroll bar's new value or thumb position.
typedef void (*PFCTRLVALUEEVENT)(short value);

// What every dialog control has: its dialog, kind, id, area and platform control. Fields are open
// to the machine layer, whose control procedures read and update them.
class DlgControl {
  public:
    // A control not yet in a dialog; Init places it.
    DlgControl();
    // Destroys the platform control if there is one.
    ~DlgControl();
    DlgControl(const DlgControl&) = delete;
    DlgControl& operator=(const DlgControl&) = delete;

    // Adds the control to dlg's list with its kind, id and area (dialog client pixels); the dialog
    // keeps a pointer, so the control must outlive it or be destroyed first.
    void Init(DialogWin& dlg, DlgControlType type, short id, tagRECT& r);
    void Init(DialogWin& dlg, DlgControlType type, short id, short left, short top, short right,
              short bottom);

    // The control's area in the dialog's client pixels.
    tagRECT* Area() { return &rArea; }
    // The dialog it was placed in; null before Init.
    DialogWin* Parent() const { return pParent; }
    // The id given to Init, passed to every callback.
    short ID() const { return cID; }
    // The control's kind (DC_...).
    DlgControlType Type() const { return cType; }
    // The platform control's handle; 0 before it is made. SetHControl replaces it.
    unsigned HControl() const { return hControl; }
    // The next control of the same dialog; null for the last.
    DlgControl* Next() const { return pNext; }
    // Nonzero for the default control (MakeDefault, NotDefault).
    char Default() const { return char(bIsDefault); }
    void SetHControl(unsigned h) { hControl = UInt(h); }

    // Moves the control's top left corner to x, y in dialog client pixels, keeping its size.
    void Move(short x, short y);
    // Show and Hide the platform control; Focus gives it the keyboard focus.
    void Show() { MSSHOWCONTROL(hControl); }
    void Hide() { MSHIDECONTROL(hControl); }
    void Focus() { MSSETCONTROLFOCUS(hControl); }
    // Marks (or unmarks) the control as its dialog's default one.
    void MakeDefault() { bIsDefault = 1; }
    void NotDefault() { bIsDefault = 0; }
    // Destroys the platform control now; the object stays in the dialog's list.
    void DestroyWindow() { MSDESTROYCONTROL(this); }

    // The fields behind the getters above.
    DlgControlType cType;
    Int cID;
    DialogWin* pParent;
    tagRECT rArea;
    UInt hControl;
    DlgControl* pNext;
    Bool bIsDefault;
    // The hot key marked with '~' in the caption, in lower case; 0: none.
    UChar cHotKey;
    // Where the hot key stands in the caption; -1: none.
    Int nHotKeyPos;
};

// A push button whose three faces are drawn once, when it is made.
class SButton : public DlgControl {
  public:
    // A button not yet made; Init makes it.
    SButton();
    ~SButton();

    // Makes the button in dlg over r with the caption ('~' marks the hot key); with visible 0 it
    // starts hidden.
    void Init(DialogWin& dlg, short id, tagRECT& r, const char* caption);
    void Init(DialogWin& dlg, short id, tagRECT& r, const char* caption, short visible);

    // Sets the click callback (null: none) and returns the previous one.
    PFCTRLEVENT SetClick(PFCTRLEVENT pf);
    // Calls the click callback, as a click does.
    void BtnClick(short id) {
        if (pfBtnClick) pfBtnClick(id);
    }
    // Shows the button pressed and clicks it, as the hot key does.
    void Push() { MSPUSHBUTTON(hControl); }
    // Nonzero unless Disable was called; a disabled button is drawn greyed and ignores clicks.
    int IsEnabled() const { return enabled; }
    void Enable();
    void Disable();
    // Makes the button the one the Enter key (or Escape) clicks in its dialog.
    void MakeDefaultOnEnterKey();
    void MakeDefaultOnEscapeKey();

    // Nonzero while enabled.
    Int enabled;
    // The click callback; null: none.
    PFCTRLEVENT pfBtnClick;
    Int backgroundColor; // -1: the platform's light grey, else an index of the dialog's table
};

// A button showing one of two pictures: the normal one, and the pressed one.
class SImageButton : public DlgControl {
  public:
    // A button not yet made; Init makes it.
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

    // SetClick and SetRClick set the left and right click callbacks (null: none) and return the
    // previous ones; BtnClick and RBtnClick call them.
    PFCTRLEVENT SetClick(PFCTRLEVENT pf);
    PFCTRLEVENT SetRClick(PFCTRLEVENT pf);
    void BtnClick(short id) {
        if (pfBtnClick) pfBtnClick(id);
    }
    void RBtnClick(short id) {
        if (pfRBtnClick) pfRBtnClick(id);
    }

    // The left and right click callbacks.
    PFCTRLEVENT pfBtnClick;
    PFCTRLEVENT pfRBtnClick;
    // The normal and the pressed picture, owned by the button.
    GRPort UpPort;
    GRPort DnPort;
    // The colour table of the pictures loaded from resources; null for a sprite button.
    CTable* pCTable;
    // Nonzero when the pictures came through InitTvPc.
    Bool bIsTavPic;

  private:
    void InitFromResources(DialogWin& dlg, short id, short x, short y, short upID, short dnID,
                           short palOff, short palNum, short visible);
};

// An invisible rectangle that reports the pointer entering, leaving, pressing and clicking.
class SRegion : public DlgControl {
  public:
    // A region not yet placed; Init places it.
    SRegion();
    ~SRegion();

    // Places the region over r in dlg's client pixels; it draws nothing.
    void Init(DialogWin& dlg, short id, tagRECT& r);

    // The callbacks for the pointer entering, leaving, clicking, pressing the left button and
    // double-clicking; each setter returns the previous one, null means none. RgnEnter and the
    // other Rgn... functions call them.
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

    // The callbacks set above; null: none.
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
    // A check box not yet made; Init makes it.
    SCheckBox() : pfCheck(nullptr), cbState(0), enabled(1) {}
    ~SCheckBox();

    // The area is as wide as the caption (plus the glyph) unless a width is given.
    void Init(DialogWin& dlg, short id, short x, short y, const char* caption);
    void Init(DialogWin& dlg, short id, short x, short y, const char* caption, short visible);
    void Init(DialogWin& dlg, short id, short x, short y, short w, const char* caption);
    void Init(DialogWin& dlg, short id, short x, short y, short w, const char* caption,
              short visible);

    // Sets the callback called with the new state when the box is toggled; returns the previous
    // one. Check calls it.
    PFCTRLSTATEEVENT SetCheck(PFCTRLSTATEEVENT pf) {
        PFCTRLSTATEEVENT old = pfCheck;
        pfCheck = pf;
        return old;
    }
    void Check(short id, short state) {
        if (pfCheck) pfCheck(id, state);
    }
    // Sets the state (0 clear, 1 checked) and redraws the glyph without calling the callback; State
    // reads it.
    void SetState(short s);
    short State() const { return cbState; }
    // Enable and Disable the box (a disabled one is greyed and ignores clicks); Enabled reads it.
    void Enable();
    void Disable();
    int Enabled() const { return enabled; }

    // The toggle callback, the state (0 or 1) and whether it is enabled.
    PFCTRLSTATEEVENT pfCheck;
    Int cbState;
    Int enabled;

  private:
    void Make(DialogWin& dlg, short id, tagRECT& area, const char* caption, short visible);
};

// The longest choice text of a radio set, with its terminating zero.
const int MAXRADIOTEXT = 128;

// One choice of a radio set: its platform control, area, number, state, text and hot key.
struct SRadioEntry {
    UInt hCtrl;              // the choice's platform control
    tagRECT rArea;           // in the dialog's client pixels
    Int selNum;              // its number in the set, from 0
    Int enabled;             // 0 for a choice led by '!' or disabled since
    char text[MAXRADIOTEXT]; // the caption without its markup
    UChar cHotKey;           // the key after '~', in lower case; 0: none
    Int nHotKeyPos;          // where the hot key stands in the text; -1: none
};

// A set of radio buttons, one window per choice, made from one string: choices separated by
// '_', each optionally led by '!' (disabled) or '^' (selected), with '~' before its hot key.
class SRadioSet : public DlgControl {
  public:
    // A set not yet made; Init makes it.
    SRadioSet()
        : pfChangeSel(nullptr), pfDblClick(nullptr), pfRClick(nullptr), nSels(0), nCols(1),
          curSel(-1), hRadios(0), pRadios(nullptr) {}
    ~SRadioSet();

    // Makes one radio button per choice in pStrings inside pArea, laid out in cls columns; with
    // visible 0 they start hidden.
    void Init(DialogWin& dlg, short id, tagRECT* pArea, short cls, const char* pStrings);
    void Init(DialogWin& dlg, short id, tagRECT* pArea, short cls, const char* pStrings,
              short visible);

    // The callbacks for a changed selection, a double click and a right click, each called with the
    // set's id and the choice's number; each setter returns the previous one. ChangeSel, DblClick
    // and RClick call them.
    PFCTRLSTATEEVENT SetChangeSel(PFCTRLSTATEEVENT pf) { return Swap(pfChangeSel, pf); }
    PFCTRLSTATEEVENT SetDblClick(PFCTRLSTATEEVENT pf) { return Swap(pfDblClick, pf); }
    PFCTRLSTATEEVENT SetRClick(PFCTRLSTATEEVENT pf) { return Swap(pfRClick, pf); }
    void ChangeSel(short id, short sel) { Fire(pfChangeSel, id, sel); }
    void DblClick(short id, short sel) { Fire(pfDblClick, id, sel); }
    void RClick(short id, short sel) { Fire(pfRClick, id, sel); }
    // The selected choice's number; -1: none. SetSelect stores one without redrawing.
    short Selection() const { return curSel; }
    void SetSelect(short sel) { curSel = sel; }
    // The choices (owned by the set), how many there are and in how many columns they stand.
    SRadioEntry* Entries() const { return pRadios; }
    short NumEntries() const { return nSels; }
    short NumColumns() const { return nCols; }
    // Disable or Enable choice i, or the whole set without an argument.
    void Disable(short i);
    void Enable(short i);
    void Disable();
    void Enable();
    // Show or Hide every choice.
    void Show();
    void Hide();
    // Nonzero if h is the platform control of one of the choices.
    int IsInRadioSet(unsigned h) const {
        for (int i = 0; pRadios && i < nSels; i++)
            if (pRadios[i].hCtrl == h) return 1;
        return 0;
    }

    // The callbacks set above; null: none.
    PFCTRLSTATEEVENT pfChangeSel;
    PFCTRLSTATEEVENT pfDblClick;
    PFCTRLSTATEEVENT pfRClick;
    // The number of choices, of columns, and the selected choice (-1: none).
    Int nSels;
    Int nCols;
    Int curSel;
    // The memory block holding the choices, and the choices in it.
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
    // The machine operations of one list kind, each given the platform control first.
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

    // A list reaching its platform control through ops, which must outlive it.
    explicit SItemList(const Ops& ops)
        : nSels(0), pfOnDblClick(nullptr), pfOnSelChange(nullptr), ops_(ops) {}

    // Shows the items in font; the font must outlive the list.
    void SetFont(Font& font);
    // An item past the most a list holds is refused; NumItems stays as it is.
    void AddItem(const char* text);
    // How many items the list holds.
    short NumItems() const { return nSels; }
    // Removes the item at index (from 0), or every item.
    void ClearItem(short index);
    void ClearItems();
    // The buffer must hold the item's text.
    void GetSelection(char* buf) { ops_.current(hControl, buf); }
    // The selected item's index; -1: none. SetSelection selects one, -1 none.
    short GetSelection() { return ops_.currentSel(hControl); }
    void SetSelection(short index) { ops_.setSel(hControl, index); }
    // Set the double-click and selection-change callbacks (null: none); each returns the previous
    // one. OnDblClick and OnSelectionChange call them.
    PFCTRLEVENT SetDblClick(PFCTRLEVENT pf);
    PFCTRLEVENT SetSelectionChange(PFCTRLEVENT pf);
    void OnDblClick() {
        if (pfOnDblClick) pfOnDblClick(cID);
    }
    void OnSelectionChange() {
        if (pfOnSelChange) pfOnSelChange(cID);
    }

    // The number of items, kept up to date with the platform control.
    Int nSels;
    // The callbacks set above; null: none.
    PFCTRLEVENT pfOnDblClick;
    PFCTRLEVENT pfOnSelChange;

  protected:
    // Copies item index into buf, which must hold it.
    void GetItem(short index, char* buf) { ops_.get(hControl, index, buf); }
    // Reads the number of items back from the platform control.
    void Recount() { nSels = ops_.count(hControl); }

  private:
    const Ops& ops_;
};

// A list box of strings.
class SListBox : public SItemList {
  public:
    // A list box not yet made; Init makes it.
    SListBox();
    ~SListBox();
    // Makes the list box over area in dlg; with visible 0 it starts hidden.
    void Init(DialogWin& dlg, short id, tagRECT* area);
    void Init(DialogWin& dlg, short id, tagRECT* area, short visible);
    // Copies item index into buf, which must hold it.
    void GetLBItem(short index, char* buf) { GetItem(index, buf); }
};

// A drop-down list of strings.
class SComboBox : public SItemList {
  public:
    // A combo box not yet made; Init makes it.
    SComboBox();
    ~SComboBox();
    // Makes the combo box over area in dlg (the area includes the dropped list); with visible 0 it
    // starts hidden.
    void Init(DialogWin& dlg, short id, tagRECT* area);
    void Init(DialogWin& dlg, short id, tagRECT* area, short visible);
    // Copies item index into buf, which must hold it.
    void GetCBItem(short index, char* buf) { GetItem(index, buf); }
};

// An edit box of one line or several (MSEDIT_... attributes).
class SEditBox : public DlgControl {
  public:
    // An edit box not yet made; Init makes it.
    SEditBox() : pfChanged(nullptr), pfKeyDown(nullptr), bMulti(0), pDefaultButton(nullptr) {}
    ~SEditBox();

    // Makes the box over area with the starting text pContents (null: empty) and MSEDIT_...
    // attributes; with visible 0 it starts hidden.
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

    // The most characters the box takes.
    void SetTextLimit(short n) { MSSETEBLIMIT(hControl, n); }
    // Disable and Enable typing into the box.
    void Disable() { MSENABLEEB(hControl, 0); }
    void Enable() { MSENABLEEB(hControl, 1); }
    // Sets the callback called after every change of the text; returns the previous one. Changed
    // calls it.
    PFCTRLEVENT SetOnChanged(PFCTRLEVENT pf) {
        PFCTRLEVENT old = pfChanged;
        pfChanged = pf;
        return old;
    }
    void Changed() {
        if (pfChanged) pfChanged(cID);
    }
    // Sets the key filter called for every key typed; returns the previous one.
    PFCTRLKEYFILTER SetOnKeyDown(PFCTRLKEYFILTER pf) {
        PFCTRLKEYFILTER old = pfKeyDown;
        pfKeyDown = pf;
        return old;
    }
    // The callback's answer for the key; 1 (keep it) without a callback.
    short KeyDown(short key) { return pfKeyDown ? pfKeyDown(cID, key) : short(1); }
    // Replaces the whole text.
    void Set(const char* text) { MSSETEBCONTENTS(hControl, text); }
    // The buffer must hold the text and its terminating zero.
    void Get(char* buf) { MSGETEBCONTENTS(hControl, buf); }

    // Boxes of several lines.
    short MLGetLine(short line, char* buf, unsigned short max) {
        return MSMULTIGETLINE(hControl, line, buf, max);
    }
    // The number of lines, and the first line shown.
    short MLGetLineCount() { return MSMULTIGETLINECOUNT(hControl); }
    short MLGetFirstVisibleLine() { return MSMULTIGETFIRSTVISIBLELINE(hControl); }
    // The line holding character position pos, and the character position where a line starts.
    short MLLineNumberOfPosition(unsigned short pos) {
        return MSMULTIGETLINEFROMCHAR(hControl, pos);
    }
    short MLGetLinePosition(short line) { return MSMULTIGETLINEINDEX(hControl, line); }
    // The length of line `line` (0 for a line the text does not have).
    short MLGetLineLength(short line);
    // Scrolls the text by whole lines and characters.
    void MLScroll(short lines, short chars) { MSMULTILINESCROLL(hControl, lines, chars); }
    // Sets and reads the caret's character position.
    void MLSetCursorPosition(unsigned short pos) { MSMULTISETCARETPOSITION(hControl, pos); }
    unsigned short MLGetCursorPosition() { return MSMULTIGETCARETPOSITION(hControl); }
    // The size of the text buffer, in characters.
    unsigned short MLGetBufferSize() { return MSMULTIGETBUFFERSIZE(hControl); }
    // Moves the caret to the end of its line.
    void MLMoveCursorEOL() { MSMULTICARETEOL(hControl); }
    // Inserts text at the caret, replacing any selection.
    void MLInsertString(const char* text) { MSMULTIINSERTSTRING(hControl, text); }
    // Selects the characters from start up to end.
    void MLSelectText(short start, short end) { MSSETEBSELECTION(hControl, start, end); }
    // Nonzero if the caret is at the end of a line.
    short MLCheckEOL() { return MSMULTICHECKEOL(hControl); }

    // The change callback and the key filter; null: none.
    PFCTRLEVENT pfChanged;
    PFCTRLKEYFILTER pfKeyDown;
    // Nonzero for a box of several lines.
    Bool bMulti;
    // The button Enter clicks from this box; null: the dialog's default.
    SButton* pDefaultButton;
};

// A horizontal or vertical scroll bar with a range, a page size and a value.
class SScrollBar : public DlgControl {
  public:
    // A bar not yet made; Init makes it.
    SScrollBar()
        : pfScrolled(nullptr), pfDragging(nullptr), nPageSize(1), enabled(1), nScrollValue(0) {}
    ~SScrollBar();

    // uStyle: MSSCROLL_HORIZONTAL or MSSCROLL_VERTICAL. A new bar runs from 1 to 100 at 1.
    void Init(DialogWin& dlg, short id, tagRECT* area, unsigned long uStyle);
    void Init(DialogWin& dlg, short id, tagRECT* area, unsigned long uStyle, short visible);

    // Moves the thumb to v; GetValue is the last value the bar reported.
    void SetValue(short v) { MSSETSBVALUE(hControl, v); }
    short GetValue() const { return nScrollValue; }
    // Disable and Enable the bar; Enabled reads it.
    void Disable();
    void Enable();
    int Enabled() const { return enabled; }
    // Sets and reads the bar's range, both ends included.
    void SetRange(short nMin, short nMax) { MSSETSBRANGE(hControl, nMin, nMax); }
    void GetRange(short* pMin, short* pMax) { MSGETSBRANGE(hControl, pMin, pMax); }
    // The callbacks for a finished scroll (with the new value) and a dragged thumb (with its
    // position); each setter returns the previous one. Scrolled and Dragging call them.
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
    // How far a page click moves the value.
    short PageSize() const { return nPageSize; }

    // The callbacks set above; null: none.
    PFCTRLVALUEEVENT pfScrolled;
    PFCTRLVALUEEVENT pfDragging;
    // The page size, whether the bar is enabled, and the last value reported.
    Int nPageSize;
    Int enabled;
    Int nScrollValue;
};

// A line of text with an optional border (MSSTATIC_... styles).
class SStatic : public DlgControl {
  public:
    // A static text not yet made; Init makes it.
    SStatic() {}
    ~SStatic();
    // Makes the text pText over area with MSSTATIC_... styles.
    void Init(DialogWin& dlg, short id, tagRECT* area, const char* pText, unsigned long uStyle);
    // Replaces the text.
    void Set(const char* text) { MSSETSTATICTEXT(hControl, text); }
    // At most 254 characters and the terminating zero.
    void Get(char* buf) { MSGETSTATICTEXT(hControl, buf); }
    // Reads and changes the MSSTATIC_... styles.
    unsigned long GetStyle() { return MSGETSTATICSTYLE(hControl); }
    void SetStyle(unsigned long uStyle) { MSSETSTATICSTYLE(hControl, uStyle); }
};
