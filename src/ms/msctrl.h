// Machine side of dialog controls: the control kinds, the per-window control block, and the
// operations that create control windows, draw them and answer their messages.
#pragma once

#include <cstdint>

#include "global/basetype.h"

class DlgControl;
struct PAINTSTRUCT;

// The kinds of dialog control, kept in each control and its control block.
enum DlgControlType : Int {
    DC_UNKNOWN = 0,
    DC_REGION = 1,
    DC_CHECK = 2,
    DC_RADIO = 3,
    DC_EDITBOX = 4,
    DC_IMAGEBUTTON = 5,
    DC_BUTTON = 6,
    DC_LISTBOX = 7,
    DC_SCROLLBAR = 8,
    DC_STATIC = 9,
    DC_COMBOBOX = 10,
};

// The machine record of one control window, in a locked block of its own; the window's first
// extra long points at it.
struct CtrlBlock {
    // The block holding this record.
    Handle hBlock;
    void* pCtrl;    // the control object; for a radio button, its set
    UInt bmpCopies; // 1: the bitmaps belong to another block
    // The control's bitmaps: a button's faces, or a check glyph's disabled, clear and set forms.
    UInt hBMP1, hBMP2, hBMP3;
    Int state; // 1 while drawn pressed
    // Nonzero while the left or right button is held over the control.
    Int LB;
    Int RB;
    void* pPtr; // a check box's caption copy (from malloc, freed with the block); a radio entry
    // A second pointer of the control kind's own use.
    void* pPtr2;
    // The control's kind.
    DlgControlType type;
};

// The private message by which a dialog hands a list or combo notification back to the control.
const UInt MS_CTRLNOTIFY = 0x0400 + 200;

// Makes the control block of window hWnd for the control object pCtrl; null when out of memory.
CtrlBlock* INITCTRLBLOCK(unsigned hWnd, void* pCtrl);
// The control block of window hWnd; null when it has none.
CtrlBlock* GETCTRLBLOCK(unsigned hWnd);
// Frees the window's control block and what it owns.
void DISPOSECTRLBLOCK(unsigned hWnd);

// MSCONTROLPROC, the base procedure of every control window, is declared with the classes
// (ms/msinit.h).
// Paints what lies behind a control: the game window's port, or the parent's background brush.
void DRAWBACKGROUND(PAINTSTRUCT* ps, unsigned hWnd);
// Takes the hot key out of a caption marked with '~', in place.
void MSGETHOTKEY(DlgControl* pCtrl, char* caption);

// Destroys the platform window of a control object (a DlgControl) and its block.
void MSDESTROYCONTROL(void* pCtrl);
// Paints the control window now, in answer to a paint message.
void MSCONTROLPAINT(unsigned hWnd);
// Asks for the control window to be repainted.
void MSDRAWCONTROL(unsigned hWnd);
// Show, hide, move (x, y in the dialog's client pixels) or focus a control window.
void MSSHOWCONTROL(unsigned hWnd);
void MSHIDECONTROL(unsigned hWnd);
void MSMOVECONTROL(unsigned hWnd, short x, short y);
void MSSETCONTROLFOCUS(unsigned hWnd);

// Push buttons: make one for the SButton pBtn over prArea with the caption pTtl (its window
// handle, 0 on failure), free it, press it as its hot key does, and its window procedure.
unsigned MSINITBUTTON(tagRECT* prArea, void* pBtn, const char* pTtl, short visible);
void MSDISPOSEBUTTON(unsigned hControl);
void MSPUSHBUTTON(unsigned hControl);
intptr_t MSBUTTONPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

// Image buttons: make one for the SImageButton pBtn from its ports, or from two picture
// resources placed at palOff for palNum colours; free it; its window procedure.
unsigned MSINITIMAGEBUTTON(short x, short y, short w, short h, void* pBtn, short visible);
unsigned MSINITIMAGEBUTTON(short x, short y, void* pBtn, short upResID, short dnResID, short palOff,
                           short palNum, short visible);
void MSDISPOSEIMAGEBUTTON(unsigned hControl);
intptr_t MSIMAGEBUTTONPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

// Hot regions: make an invisible one for the SRegion pRgn over prArea, free it, and its window
// procedure.
unsigned MSINITREGION(tagRECT* prArea, void* pRgn);
void MSDISPOSEREGION(unsigned hControl);
intptr_t MSREGIONPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

// ---- check boxes and radio sets ------------------------------------------------------------

// Colours of their captions: indices into the dialog's colour table, 0 for the default (black;
// dark grey for a disabled radio caption).
extern UChar GCHECKTEXTCOLOR;
extern UChar GCHECKDISABLEDTEXTCOLOR;
extern UChar GRADIOTEXTCOLOR;
extern UChar GRADIODISABLEDTEXTCOLOR;

// The longest choice string a radio set reads; the rest is ignored.
const int MAXRADIOSTRING = 1024;

// The area of a check box: the caption's width in the check font plus the glyph, or a width.
void MSCALCCHECKAREA(const char* pTitle, short x, short y, tagRECT* pArea);
// The area of a check box of width w at x, y.
void MSCALCCHECKAREA(short x, short y, short w, tagRECT* pArea);
// Check boxes: make one for the SCheckBox pChk with the caption pTtl, free it, and its window
// procedure.
unsigned MSINITCHECK(tagRECT* pArea, void* pChk, const char* pTtl, short visible);
void MSDISPOSECHECK(unsigned h);
intptr_t MSCHECKPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
// Splits the string in place at each '_'; the number of pieces.
short CONVSELECTIONS(char* pStrings);
// The line height of a radio caption in pixels.
short MSCALCRADIOFONTHEIGHT();
// The choices of a radio set, from one string of '_'-separated pieces or from a table; the
// handle of the block of entries (unlocked), 0 when nothing could be made.
unsigned MSINITRADIO(short* pnSels, tagRECT* prArea, short nCols, void* pRdo, const char* pStrings,
                     short visible);
unsigned MSINITRADIO(short* pnSels, tagRECT* prArea, short nCols, void* pRdo, short nSels,
                     const char* const* pTable, short visible);
// Destroys the nSels radio windows of the entry block h and frees it.
void MSDISPOSERADIO(short nSels, unsigned h);
// The window procedure of each radio button.
intptr_t MSRADIOPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

// ---- the controls built on the platform's own classes ---------------------------------------

// Creation attributes of edit boxes, scroll bars and static texts.
const unsigned long MSEDIT_SINGLELINE = 0x1;
const unsigned long MSEDIT_DEFAULT = 0x1;
const unsigned long MSEDIT_MULTILINE = 0x2;
const unsigned long MSEDIT_MULTILINENOWRAP = 0x3;
const unsigned long MSEDIT_PASSWORD = 0x4;
const unsigned long MSEDIT_UPPERCASE = 0x8;
const unsigned long MSEDIT_LOWERCASE = 0x10;
const unsigned long MSEDIT_VSCROLL = 0x20;
const unsigned long MSEDIT_HSCROLL = 0x40;
const unsigned long MSEDIT_WANTRETURN = 0x80;
const unsigned long MSEDIT_READONLY = 0x100;
// Scroll bar orientation.
const unsigned long MSSCROLL_HORIZONTAL = 0;
const unsigned long MSSCROLL_VERTICAL = 1;
// Static text borders: a thin line, sunk or raised.
const unsigned long MSSTATIC_THINBORDER = 0x1;
const unsigned long MSSTATIC_DOWNBORDER = 0x2;
const unsigned long MSSTATIC_UPBORDER = 0x4;

// A font argument is the memory handle of a font (MSFontHdl).
// List boxes: make one for the SListBox pLB over pArea (its handle, 0 on failure) and its window
// procedure; then add, remove one or all, read an item (the buffer must hold it), read and set the
// selection (-1: none), count, set the font and free.
unsigned MSINITLISTBOX(tagRECT* pArea, void* pLB, short visible);
intptr_t MSLISTBOXPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
void MSADDLBITEM(unsigned h, const char* text);
void MSCLEARLBITEM(unsigned h, short index);
void MSCLEARALLLBITEMS(unsigned h);
void MSGETLBITEM(unsigned h, short index, char* buf);
void MSGETCURRENTLBITEM(unsigned h, char* buf);
short MSGETCURRENTLBSEL(unsigned h);
void MSSETCURRENTLBSEL(unsigned h, short index);
// The number of items the list holds (0 for no list).
short MSGETLBCOUNT(unsigned h);
void MSSETLBFONT(unsigned h, UInt hFont);
void MSDISPOSELISTBOX(unsigned h);

// Combo boxes: the same operations as list boxes, for an SComboBox.
unsigned MSINITCOMBOBOX(tagRECT* pArea, void* pCB, short visible);
intptr_t MSCOMBOBOXPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
void MSADDCBITEM(unsigned h, const char* text);
void MSCLEARCBITEM(unsigned h, short index);
void MSCLEARALLCBITEMS(unsigned h);
void MSGETCBITEM(unsigned h, short index, char* buf);
void MSGETCURRENTCBITEM(unsigned h, char* buf);
short MSGETCURRENTCBSEL(unsigned h);
void MSSETCURRENTCBSEL(unsigned h, short index);
short MSGETCBCOUNT(unsigned h);
void MSSETCBFONT(unsigned h, UInt hFont);
void MSDISPOSECOMBOBOX(unsigned h);

// Edit boxes: make one for the SEditBox pEB with MSEDIT_... attributes and its window procedure;
// then enable, read and set the text, limit its length, select start..end, and the line operations
// of boxes of several lines (lines and character positions count from 0).
unsigned MSINITEDITBOX(tagRECT* pArea, void* pEB, unsigned long attributes, short visible);
intptr_t MSEDITBOXPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
void MSENABLEEB(unsigned h, short enable);
void MSGETEBCONTENTS(unsigned h, char* buf);
void MSSETEBCONTENTS(unsigned h, const char* text);
void MSSETEBLIMIT(unsigned h, short n);
void MSSETEBSELECTION(unsigned h, short start, short end);
// Copies the line into pLine, which holds max bytes with the terminating zero; its length.
short MSMULTIGETLINE(unsigned h, short line, char* pLine, unsigned short max);
short MSMULTIGETLINECOUNT(unsigned h);
short MSMULTIGETFIRSTVISIBLELINE(unsigned h);
short MSMULTIGETLINEFROMCHAR(unsigned h, unsigned short pos);
short MSMULTIGETLINEINDEX(unsigned h, short line);
// The length of the line holding character position pos.
short MSMULTIGETLINELENGTH(unsigned h, unsigned short pos);
void MSMULTILINESCROLL(unsigned h, short vScrollCount, short hScrollCount);
void MSMULTISETCARETPOSITION(unsigned h, unsigned short pos);
unsigned short MSMULTIGETCARETPOSITION(unsigned h);
unsigned short MSMULTIGETBUFFERSIZE(unsigned h);
void MSMULTICARETEOL(unsigned h);
short MSMULTICHECKEOL(unsigned h);
void MSMULTIINSERTSTRING(unsigned h, const char* text);
// Destroys the edit box.
void MSDISPOSEEDITBOX(unsigned h);

// Scroll bars: make one for the SScrollBar pScrollBar with MSSCROLL_... orientation and its window
// procedure; then enable, set the range (redrawing unless redraw is 0) and read it, set the value
// and free.
unsigned MSINITSCROLLBAR(tagRECT* prArea, void* pScrollBar, unsigned long uStyle, short visible);
intptr_t MSSCROLLPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
void MSENABLESB(unsigned h, short enable);
void MSSETSBRANGE(unsigned h, short nMin, short nMax);
void MSSETSBRANGE(unsigned h, short nMin, short nMax, short redraw);
void MSGETSBRANGE(unsigned h, short* pMin, short* pMax);
void MSSETSBVALUE(unsigned h, short nValue);
void MSDISPOSESCROLLBAR(unsigned h);

// Static texts: make one for the SStatic pST with the text and MSSTATIC_... styles and its window
// procedure.
unsigned MSINITSTATIC(tagRECT* pArea, void* pST, const char* pText, unsigned long uStyle);
intptr_t MSSTATICPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
// Draws the border the styles ask for into the control's context.
void MSDRAWSTATICBORDER(unsigned hWnd, unsigned hDC, unsigned long uStyle);
// Replaces the text.
void MSSETSTATICTEXT(unsigned h, const char* text);
// At most 254 characters and the terminating zero.
short MSGETSTATICTEXT(unsigned h, char* buf);
// Reads and changes the MSSTATIC_... styles; MSDISPOSESTATIC frees the control.
unsigned long MSGETSTATICSTYLE(unsigned h);
void MSSETSTATICSTYLE(unsigned h, unsigned long uStyle);
void MSDISPOSESTATIC(unsigned h);

// Alert boxes: msgType 0 information, 1 question, 2 exclamation, 3 stop, other none; buttonType
// 1 OK, 2 OK Cancel, 4 Yes No, 8 Yes No Cancel, 16 Abort Retry Ignore, 32 Retry Cancel, other
// OK. The answer names the button pressed.
enum MSAlertAnswer : short {
    MSALERT_OK = 0,
    MSALERT_CANCEL = 1,
    MSALERT_YES = 2,
    MSALERT_NO = 3,
    MSALERT_ABORT = 4,
    MSALERT_RETRY = 5,
    MSALERT_IGNORE = 6,
};
// Shows a modal alert with the text pStr (and a title) and waits for the answer.
short MSALERTBOX(const char* pStr, short msgType, short buttonType);
short MSALERTBOX(const char* pTitle, const char* pStr, short msgType, short buttonType);

// What a dialog asks of check boxes and radio buttons.
// Whether h is a radio button, whether it is set, whether two are of the same set; redraw one.
int MSISRADIOBUTTON(unsigned h);
int MSRADIOISSET(unsigned h);
int MSSAMERADIOGROUP(unsigned h1, unsigned h2);
void MSREDRAWRADIOITEM(unsigned h);
// Toggles a check box, or sets a radio button, calling the control's callback.
void MSTOGGLECHECK(unsigned h);
void MSTOGGLERADIOBUTTON(unsigned h);
// Scroll notifications of a scroll-bar control, turned into its callbacks.
void MSSCROLLBARPROC(unsigned h, unsigned msg, unsigned code, short position);
