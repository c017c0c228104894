// Machine side of dialog controls: the control kinds, the per-window control block, and the
// operations that create control windows, draw them and answer their messages.
#pragma once

#include <cstdint>

#include "global/basetype.h"

class DlgControl;
struct PAINTSTRUCT;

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
    Handle hBlock;
    void* pCtrl;    // the control object; for a radio button, its set
    UInt bmpCopies; // 1: the bitmaps belong to another block
    UInt hBMP1, hBMP2, hBMP3;
    Int state; // 1 while drawn pressed
    Int LB;
    Int RB;
    void* pPtr; // a check box's caption copy (from malloc, freed with the block); a radio entry
    void* pPtr2;
    DlgControlType type;
};

// The private message by which a dialog hands a list or combo notification back to the control.
const UInt MS_CTRLNOTIFY = 0x0400 + 200;

CtrlBlock* INITCTRLBLOCK(unsigned hWnd, void* pCtrl);
CtrlBlock* GETCTRLBLOCK(unsigned hWnd);
void DISPOSECTRLBLOCK(unsigned hWnd);

// MSCONTROLPROC, the base procedure of every control window, is declared with the classes
// (ms/msinit.h).
// Paints what lies behind a control: the game window's port, or the parent's background brush.
void DRAWBACKGROUND(PAINTSTRUCT* ps, unsigned hWnd);
// Takes the hot key out of a caption marked with '~', in place.
void MSGETHOTKEY(DlgControl* pCtrl, char* caption);

void MSDESTROYCONTROL(void* pCtrl);
void MSCONTROLPAINT(unsigned hWnd);
void MSDRAWCONTROL(unsigned hWnd);
void MSSHOWCONTROL(unsigned hWnd);
void MSHIDECONTROL(unsigned hWnd);
void MSMOVECONTROL(unsigned hWnd, short x, short y);
void MSSETCONTROLFOCUS(unsigned hWnd);

unsigned MSINITBUTTON(tagRECT* prArea, void* pBtn, const char* pTtl, short visible);
void MSDISPOSEBUTTON(unsigned hControl);
void MSPUSHBUTTON(unsigned hControl);
intptr_t MSBUTTONPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

unsigned MSINITIMAGEBUTTON(short x, short y, short w, short h, void* pBtn, short visible);
unsigned MSINITIMAGEBUTTON(short x, short y, void* pBtn, short upResID, short dnResID, short palOff,
                           short palNum, short visible);
void MSDISPOSEIMAGEBUTTON(unsigned hControl);
intptr_t MSIMAGEBUTTONPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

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
void MSCALCCHECKAREA(short x, short y, short w, tagRECT* pArea);
unsigned MSINITCHECK(tagRECT* pArea, void* pChk, const char* pTtl, short visible);
void MSDISPOSECHECK(unsigned h);
intptr_t MSCHECKPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
// Splits the string in place at each '_'; the number of pieces.
short CONVSELECTIONS(char* pStrings);
short MSCALCRADIOFONTHEIGHT();
// The choices of a radio set, from one string of '_'-separated pieces or from a table; the
// handle of the block of entries (unlocked), 0 when nothing could be made.
unsigned MSINITRADIO(short* pnSels, tagRECT* prArea, short nCols, void* pRdo, const char* pStrings,
                     short visible);
unsigned MSINITRADIO(short* pnSels, tagRECT* prArea, short nCols, void* pRdo, short nSels,
                     const char* const* pTable, short visible);
void MSDISPOSERADIO(short nSels, unsigned h);
intptr_t MSRADIOPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

// What a dialog asks of check boxes and radio buttons.
int MSISRADIOBUTTON(unsigned h);
int MSRADIOISSET(unsigned h);
int MSSAMERADIOGROUP(unsigned h1, unsigned h2);
void MSREDRAWRADIOITEM(unsigned h);
void MSTOGGLECHECK(unsigned h);
void MSTOGGLERADIOBUTTON(unsigned h);
// Scroll notifications of a scroll-bar control, turned into its callbacks.
void MSSCROLLBARPROC(unsigned h, unsigned msg, unsigned code, short position);
