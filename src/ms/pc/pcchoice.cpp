// Check boxes and radio sets on the platform's window manager: their windows and control blocks,
// the glyph-and-caption face, the mouse and keyboard rules, and what a dialog asks of them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/msctrl.h"
#include "ms/msinit.h"
#include "ms/msmem.h"
#include "ms/msmisc.h"
#include "ms/pc/pcctrl.h"
#include "ms/pc/serve.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/dialog.h"
#include "zomra/text.h"
#include "zomra/zomraerr.h"

using namespace pcctl;

// Palette index of the enabled check box caption; 0 stands for no choice and makes CaptionColour
// return its fallback, so entry 0 of a dialog's colour table can't be picked here. The three below
// work the same way. The fallback is black, except for disabled radio captions, which get the dark
// grey RGB(64, 64, 64).
UChar GCHECKTEXTCOLOR = 0;
UChar GCHECKDISABLEDTEXTCOLOR = 0;
UChar GRADIOTEXTCOLOR = 0;
UChar GRADIODISABLEDTEXTCOLOR = 0;

namespace {

// The glyph fills columns 0 to 31 of the control and takes rows 7 to 26 of its bitmap. The focus
// frame starts right beside it at 32 and the caption at 37, which leaves five pixels between glyph
// and text.
const int kGlyphW = 32;
const int kGlyphH = 20;
const int kGlyphTop = 7; // the glyph's row in its 32 x 32 bitmap
const int kCaptionLeft = 37;
const int kFocusLeft = 32;

// Shared by every check box, and by every radio button: the captured control gets the release.
Int sCheckLB = 0;
// Set by a left press and cleared by the release; while it is set, further left presses on radio
// buttons are ignored. A path that sets it must therefore make sure that a release arrives.
Int sRadioLB = 0;
Int sRadioRB = 0;

HBITMAP Glyph(int number) {
    return LoadBitmap(HINSTANCE(GHCURINSTANCE), MAKEINTRESOURCE(number));
}

// Gives 0 without a usable font, so that callers taking the larger of this and kGlyphH end up with
// the glyph's height.
int FontHeight(const Font* f) {
    return f && f->Hdl() ? f->Height() : 0;
}

HFONT PlatformFont(const Font* f) {
    return f && f->Hdl() ? HFONT(MSPLATFORMFONT(f->Hdl())) : HFONT(0);
}

// A caption colour: the dialog's table entry when the global names one, else the fallback.
COLORREF CaptionColour(const DlgControl* c, UChar index, COLORREF fallback, HDC hdc) {
    // The parent is known to be non-null further down, because a table can only have come from it.
    CTable* table = c->pParent ? c->pParent->GetCTable() : nullptr;
    if (!index || !table) return fallback;
    UChar r = 0, g = 0, b = 0;
    MSGETCTENTRY(table->MS(), index, &r, &g, &b);
    MSScreenPort* rec = c->pParent->MSScreen();
    // On a palette device the window's palette is selected and realised first, and the colour is
    // returned in the PALETTERGB form, which GDI matches against the logical palette instead of
    // the system colours.
    if (GPALETTEDEV == 1 && rec && rec->hCurPal) {
        SelectPalette(hdc, rec->hCurPal, FALSE);
        RealizePalette(hdc);
        return PALETTERGB(r, g, b);
    }
    return RGB(r, g, b);
}

// Frames the caption part directly on the window, outside WM_PAINT. A later full repaint of the
// face wipes the frame, so the paint functions call this again after PaintFace while the control
// has the focus.
void DrawChoiceFocus(HWND h) {
    HDC hdc = GetDC(h);
    RECT r;
    GetClientRect(h, &r);
    r.left = kFocusLeft;
    FrameRect(hdc, &r, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
    ReleaseDC(h, hdc);
}

// The focus mark and the space bar, the same for both kinds; true when the message was taken.
bool FocusAndSpace(HWND h, UINT msg, WPARAM wParam, bool switching) {
    switch (msg) {
    case WM_SETFOCUS:
        if (!switching) return false;
        DrawChoiceFocus(h);
        return true;
    // Taken even when focus switching is off, unlike the other two messages, so that a frame drawn
    // earlier doesn't stay behind.
    case WM_KILLFOCUS:
        MSCONTROLPAINT(h);
        return true;
    case WM_KEYDOWN:
        if (wParam != VK_SPACE || !switching) return false;
        // The space bar replays a click through the control's own procedure. SendMessage returns
        // only after the press has been handled, so the release then clears the press flag and the
        // mouse capture.
        SendMessage(h, WM_LBUTTONDOWN, 0, 0);
        SendMessage(h, WM_LBUTTONUP, 0, 0);
        return true;
    default:
        return false;
    }
}

// What PaintFace needs, for either kind of control. The handles and the caption are borrowed. The
// caption must not be null, while a glyph or font of 0 is skipped and a hotPos outside the caption
// draws no mark.
struct Face {
    HBITMAP glyph;
    const char* caption;
    Int hotPos;
    HFONT font;
    COLORREF colour;
};

// The glyph laid over what lies behind the control, then the caption and its hot-key mark.
void PaintFace(HWND h, const Face& f) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    RECT client;
    GetClientRect(h, &client);
    // The glyph is drawn over the background, so the whole face is drawn anew every time.
    ps.rcPaint = client;
    DRAWBACKGROUND(&ps, h);
    // The previous font is kept so that it can be selected back before EndPaint; the shared
    // caption font must not stay selected in the context.
    HGDIOBJ oldFont = f.font ? SelectObject(hdc, f.font) : HGDIOBJ(0);
    SetBkMode(hdc, TRANSPARENT);
    // Centres the glyph vertically: in a control 26 pixels high it starts at row (26 - 20) / 2 =
    // 3, in one 20 pixels high at row 0.
    if (f.glyph)
        PCMASKEDBLT(hdc, f.glyph, 0, Int((client.bottom - kGlyphH) / 2), kGlyphW, kGlyphH, 0,
                    kGlyphTop);
    SetTextColor(hdc, f.colour);
    RECT text = {kCaptionLeft, 0, client.right, client.bottom};
    const int len = int(strlen(f.caption));
    // DT_NOPREFIX makes an ampersand show as a plain character; the hot key is marked by the lines
    // drawn below instead.
    DrawText(hdc, f.caption, len, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (f.hotPos >= 0 && f.hotPos < len) {
        // The mark is 10 pixels wide and two high, since LineTo leaves out its end point. In a
        // control 20 pixels high it covers rows 17 and 18 and leaves the last row free.
        int xs = HotKeyMarkLeft(hdc, f.caption, f.hotPos, kCaptionLeft);
        for (int y = client.bottom - 3; y < client.bottom - 1; y++) {
            MoveTo(hdc, xs, y);
            LineTo(hdc, xs + 10, y);
        }
    }
    if (oldFont) SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

// Valid only for a block of type DC_CHECK with a control; MSCHECKPROC tests both before it gets
// here.
SCheckBox* CheckOf(const CtrlBlock* b) {
    return static_cast<SCheckBox*>(b->pCtrl);
}

void PaintCheck(HWND h, CtrlBlock* b) {
    SCheckBox* box = CheckOf(b);
    const bool enabled = box->enabled != 0;
    // A disabled box gives up the keyboard focus when it is next painted. This comes before the
    // drawing, so the focus test at the end no longer adds a frame.
    if (!enabled && GetFocus() == h) SetFocus(0);
    // The colour may need a device context before PaintFace has opened its own with BeginPaint, so
    // a temporary one is borrowed and released.
    HDC probe = GetDC(h);
    COLORREF colour = enabled ? CaptionColour(box, GCHECKTEXTCOLOR, RGB(0, 0, 0), probe)
                              : CaptionColour(box, GCHECKDISABLEDTEXTCOLOR, RGB(0, 0, 0), probe);
    ReleaseDC(h, probe);
    // The disabled glyph wins over the state, so a disabled box looks the same whether checked or
    // not.
    Face f = {HBITMAP(!enabled       ? b->hBMP1
                      : box->cbState ? b->hBMP3
                                     : b->hBMP2),
              static_cast<const char*>(b->pPtr ? b->pPtr : ""), box->nHotKeyPos,
              PlatformFont(GPCHECKFONT), colour};
    PaintFace(h, f);
    if (GetFocus() == h && FocusSwitching(box)) DrawChoiceFocus(h);
}

struct RadioParts {
    SRadioSet* set;
    SRadioEntry* entry;
};

// Guards the casts: a block counts as a radio button only with the right type, a set and an entry.
// On false, out is left untouched.
bool RadioOf(const CtrlBlock* b, RadioParts* out) {
    if (!b || b->type != DC_RADIO || !b->pCtrl || !b->pPtr) return false;
    out->set = static_cast<SRadioSet*>(b->pCtrl);
    out->entry = static_cast<SRadioEntry*>(b->pPtr);
    return true;
}

void PaintRadio(HWND h, CtrlBlock* b) {
    RadioParts r;
    if (!RadioOf(b, &r)) return;
    const bool enabled = r.entry->enabled != 0;
    // A button keeps no selected state of its own. It compares its number with the set's curSel,
    // so changing curSel moves the selection, and both the old and the new button then need a
    // redraw.
    const bool selected = r.set->curSel == r.entry->selNum;
    HDC probe = GetDC(h);
    COLORREF colour = enabled
                          ? CaptionColour(r.set, GRADIOTEXTCOLOR, RGB(0, 0, 0), probe)
                          : CaptionColour(r.set, GRADIODISABLEDTEXTCOLOR, RGB(64, 64, 64), probe);
    ReleaseDC(h, probe);
    Face f = {HBITMAP(!enabled   ? b->hBMP1
                      : selected ? b->hBMP3
                                 : b->hBMP2),
              r.entry->text, r.entry->nHotKeyPos, PlatformFont(GPRADIOFONT), colour};
    PaintFace(h, f);
    if (GetFocus() == h && FocusSwitching(r.set)) DrawChoiceFocus(h);
}

// Call this before changing curSel, or the old choice keeps its selected look. It only
// invalidates; the painting comes later and reads the new curSel. A curSel outside 0 to nSels - 1
// means no selection and is skipped.
void RedrawSelection(const SRadioSet* set) {
    if (set->pRadios && set->curSel >= 0 && set->curSel < set->nSels)
        MSREDRAWRADIOITEM(set->pRadios[set->curSel].hCtrl);
}

// The next enabled choice in a direction (+1 or -1) from the selection, wrapping; -1 for none.
int NextEnabled(const SRadioSet* set, int dir) {
    const int n = set->nSels;
    if (!set->pRadios || n <= 0) return -1;
    // The search runs n steps, so the current selection is tried last and is returned if it is the
    // only enabled choice. With no valid selection, going forward starts at 0 and going backward
    // at n - 1. Adding n before the second remainder handles negative values: with n = 4, curSel =
    // 0 and dir = -1, the first step gives -1, then 3.
    for (int k = 1; k <= n; k++) {
        int i = set->curSel < 0 || set->curSel >= n ? (dir > 0 ? k - 1 : n - k)
                                                    : ((set->curSel + dir * k) % n + n) % n;
        if (set->pRadios[i].enabled) return i;
    }
    return -1;
}

// Right and down mean the next choice, left and up the previous one. 0 means the key is no arrow,
// and MSRADIOPROC then passes it to the parent.
int KeyDirection(WPARAM key) {
    switch (key) {
    case VK_RIGHT:
    case VK_DOWN:
    case VK_NUMPAD6:
    case VK_NUMPAD2:
        return 1;
    case VK_LEFT:
    case VK_UP:
    case VK_NUMPAD4:
    case VK_NUMPAD8:
        return -1;
    default:
        return 0;
    }
}

// One choice's caption from its piece of markup: '!' disables it, '^' makes it the selection.
void ParseChoice(const char* piece, SRadioEntry* e, SRadioSet* set, short index) {
    // One leading mark is read at most: "!^Red" gives a disabled choice and hands "^Red" on to
    // ParseHotKey. When several choices carry '^', the last one wins; when none does, curSel keeps
    // its value.
    e->enabled = 1;
    if (*piece == '!') {
        e->enabled = 0;
        piece++;
    } else if (*piece == '^') {
        set->curSel = index;
        piece++;
    }
    // strncpy adds no terminator when the text fills the space, so the last byte is set by hand;
    // longer captions are cut.
    strncpy(e->text, piece, MAXRADIOTEXT - 1);
    e->text[MAXRADIOTEXT - 1] = '\0';
    e->cHotKey = 0;
    ParseHotKey(e->text, &e->nHotKeyPos, &e->cHotKey);
}

// The choice windows of a set, laid out in columns over the area; tableForm picks the table
// form's row height and column break.
unsigned MakeChoices(short* pnSels, const tagRECT& area, short nCols, SRadioSet* set,
                     const std::vector<const char*>& pieces, bool tableForm, short visible) {
    const int n = int(pieces.size());
    // Cleared first, so that the early returns report no choices.
    if (pnSels) *pnSels = 0;
    if (n <= 0) return 0;
    Handle hBlock = MSALLOCATEHANDLE(Long(n * sizeof(SRadioEntry)));
    SRadioEntry* entries = static_cast<SRadioEntry*>(MSHLOCK(hBlock));
    if (!entries) {
        if (hBlock) MSDISPOSEHANDLE(hBlock);
        return 0;
    }
    // A zero hCtrl marks a choice without a window, and the redraw and dispose code skip it. That
    // holds for choices whose window can't be made below.
    memset(entries, 0, n * sizeof(SRadioEntry));
    // No columns at all would divide by zero; one column is what such a set can show.
    const int cols = nCols < 1 ? 1 : nCols;
    const int16_t areaH = int16_t(RectHeight(area));
    const int16_t cw = int16_t(RectWidth(area) / cols);
    // In the string form with several columns an odd count is rounded up so that the columns fit.
    // Five choices in two columns over a height of 60 count as 6, giving rows of 2 * 60 / 6 = 20
    // and three to a column. The table form divides by the true count, here 120 / 5 = 24.
    const int16_t rows = int16_t(!tableForm && cols != 1 && n % 2 ? n + 1 : n);
    // The product is narrowed to 16 bits, so columns times area height must stay below 32768.
    const int16_t rh = int16_t(int16_t(cols * areaH) / rows);
    const int16_t fh = MSCALCRADIOFONTHEIGHT();
    const HWND dialog = DialogWindow(set);
    const DWORD style = WS_CHILD | WS_TABSTOP | (visible ? WS_VISIBLE : 0);
    // The order follows hBMP1 to hBMP3 as PaintRadio reads them: disabled, unselected, selected.
    // One set of glyphs is loaded and shared by all buttons of the set.
    HBITMAP glyphs[3] = {Glyph(301), Glyph(303), Glyph(302)};
    bool shared = false;

    int16_t px = int16_t(area.left), py = int16_t(area.top);
    for (int i = 0; i < n; i++) {
        SRadioEntry& e = entries[i];
        // Centres the control in its row: with rh = 30 and fh = 20 it starts 15 - 10 = 5 pixels
        // below the row's top.
        const int16_t top = int16_t(py + rh / 2 - fh / 2);
        e.selNum = Int(i);
        ParseChoice(pieces[size_t(i)], &e, set, short(i));
        e.rArea = tagRECT{px, top, Int(px + cw), Int(top + fh)};
        HWND h = CreateControlWindow(style, px, top, cw, fh, dialog);
        // The block's pPtr will point into the entry array, so the array must outlive the windows.
        CtrlBlock* b = h ? INITCTRLBLOCK(h, set) : nullptr;
        if (b) {
            b->type = DC_RADIO;
            b->pPtr = &e;
            b->hBMP1 = glyphs[0];
            b->hBMP2 = glyphs[1];
            b->hBMP3 = glyphs[2];
            // The first button that gets a block is marked as the owner of the glyphs with 0, the
            // later ones as holding copies with 1.
            b->bmpCopies = shared ? 1 : 0;
            shared = true;
            SetWindowText(h, e.text);
            // The procedure is switched last, because MSRADIOPROC relies on the type, set and
            // entry filled in above.
            SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSRADIOPROC));
            e.hCtrl = h;
        } else if (h) {
            // A window without a control block is useless and is removed. The choice still counts
            // and keeps its place, so the numbering of the others doesn't shift.
            DestroyWindow(h);
        }
        py = int16_t(py + rh);
        // The next column begins when the next position reaches the area's bottom: the row's top
        // in the table form, the centred control's top in the string form. In the example with
        // rows of 20 and controls of 20 over 0 to 60, the fourth choice would start at 60, so it
        // goes to the top of column two.
        const int16_t next = tableForm ? py : int16_t(py + rh / 2 - fh / 2);
        if (next >= area.bottom) {
            px = int16_t(px + cw);
            py = int16_t(area.top);
        }
    }
    // Without a window to own them, the glyphs would be lost.
    if (!shared)
        for (HBITMAP g : glyphs)
            if (g) DeleteObject(g);
    if (pnSels) *pnSels = short(n);
    MSHUNLOCK(hBlock);
    return hBlock;
}

} // namespace

// ---- check boxes -------------------------------------------------------------------------------

void MSCALCCHECKAREA(const char* pTitle, short x, short y, tagRECT* pArea) {
    if (!pArea) return;
    const Font* f = GPCHECKFONT;
    // Without a usable font or title the text counts as 0 wide, leaving the 37 pixels before the
    // caption. A caption 50 pixels wide gives an area 87 wide, and the height is never below the
    // glyph's 20.
    int w = f && f->Hdl() && pTitle ? f->TextLength(pTitle) : 0;
    *pArea = tagRECT{x, y, Int(x + w + 37), Int(y + std::max(FontHeight(f), kGlyphH))};
}

void MSCALCCHECKAREA(short x, short y, short w, tagRECT* pArea) {
    if (!pArea) return;
    *pArea = tagRECT{x, y, Int(x + w), Int(y + std::max(FontHeight(GPCHECKFONT), kGlyphH))};
}

unsigned MSINITCHECK(tagRECT* pArea, void* pChk, const char* pTtl, short visible) {
    SCheckBox* box = static_cast<SCheckBox*>(pChk);
    if (!pArea || !box) return 0;
    // The control keeps its own copy, since painting reads the caption through pPtr long after
    // this call. Until pPtr holds it, each failure path has to free it here.
    char* caption = static_cast<char*>(std::malloc(strlen(pTtl ? pTtl : "") + 1));
    if (!caption) return 0;
    strcpy(caption, pTtl ? pTtl : "");
    DWORD style = WS_CHILD | WS_TABSTOP | (visible ? WS_VISIBLE : 0);
    HWND h = CreateControlWindow(style, pArea->left, pArea->top, RectWidth(*pArea),
                                 RectHeight(*pArea), DialogWindow(box));
    if (!h) {
        std::free(caption);
        return 0;
    }
    MSGETHOTKEY(box, caption);
    SetWindowText(h, caption);
    CtrlBlock* b = INITCTRLBLOCK(h, box);
    if (!b) {
        std::free(caption);
        DestroyWindow(h);
        return 0;
    }
    b->type = DC_CHECK;
    // Disabled, unchecked and checked, in the order PaintCheck expects. Unlike radio buttons,
    // every check box loads its own three.
    b->hBMP1 = Glyph(306);
    b->hBMP2 = Glyph(305);
    b->hBMP3 = Glyph(304);
    b->pPtr = caption;
    SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSCHECKPROC));
    return h;
}

void MSDISPOSECHECK(unsigned h) {
    if (!h) GUI.Log("Error: Tried to dispose NULL CheckBox in MSDisposeCheck");
}

// Paint, mouse, focus and state messages are handled here, other keys go to the parent window, and
// the rest falls through to MSCONTROLPROC. A window whose block is not a complete check box goes
// there straight away.
intptr_t MSCHECKPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    CtrlBlock* b = GETCTRLBLOCK(hWnd);
    if (!b || b->type != DC_CHECK || !b->pCtrl) return MSCONTROLPROC(hWnd, msg, wParam, lParam);
    SCheckBox* box = CheckOf(b);
    if (FocusAndSpace(hWnd, msg, wParam, FocusSwitching(box))) return 0;
    switch (msg) {
    case WM_PAINT:
        PaintCheck(hWnd, b);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A quick second click is a click too; a disabled box takes none.
        if (sCheckLB || !box->enabled) return 0;
        SetFocus(hWnd);
        // The state flips on the press, not on the release. The release only ends the capture.
        box->cbState = box->cbState ? 0 : 1;
        sCheckLB = 1;
        SetCapture(hWnd);
        InvalidateRect(hWnd, nullptr, FALSE);
        // The callback comes last, with flag, capture and redraw already done, and the box is not
        // touched after it.
        ServeEvent(box->pParent, [&] { box->Check(box->cID, box->cbState); });
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hWnd) ReleaseCapture();
        sCheckLB = 0;
        return 0;
    case WM_QUERYCHECKSTATE:
        // Answers 1 for unchecked and 2 for checked, so the result is nonzero either way.
        return 1 + (box->cbState ? 1 : 0);
    case WM_KEYDOWN:
        SendMessage(GetParent(hWnd), msg, wParam, lParam);
        return 0;
    default:
        break;
    }
    return MSCONTROLPROC(hWnd, msg, wParam, lParam);
}

// ---- radio sets --------------------------------------------------------------------------------

short CONVSELECTIONS(char* pStrings) {
    // Splits the string in place and counts the pieces, one more than the underscores.
    // "Red_Green__Blue" gives four, the third empty; an empty string gives one empty piece. The
    // caller then steps from piece to piece by strlen + 1.
    if (!pStrings) return 0;
    short n = 1;
    for (char* p = pStrings; *p; p++)
        if (*p == '_') {
            *p = '\0';
            n++;
        }
    return n;
}

short MSCALCRADIOFONTHEIGHT() {
    return short(std::max(FontHeight(GPCHECKFONT), kGlyphH));
}

unsigned MSINITRADIO(short* pnSels, tagRECT* prArea, short nCols, void* pRdo, const char* pStrings,
                     short visible) {
    if (pnSels) *pnSels = 0;
    if (!prArea || !pRdo) return 0;
    // Splitting writes into the string, so it works on a local copy, cut at MAXRADIOSTRING
    // characters. The copy may vanish on return because ParseChoice copies each caption into its
    // entry.
    char work[MAXRADIOSTRING + 1];
    size_t len = pStrings ? strnlen(pStrings, MAXRADIOSTRING) : 0;
    memcpy(work, pStrings ? pStrings : "", len);
    work[len] = '\0';
    const short n = CONVSELECTIONS(work);
    std::vector<const char*> pieces;
    const char* p = work;
    for (short i = 0; i < n; i++) {
        pieces.push_back(p);
        p += strlen(p) + 1;
    }
    return MakeChoices(pnSels, *prArea, nCols, static_cast<SRadioSet*>(pRdo), pieces, false,
                       visible);
}

unsigned MSINITRADIO(short* pnSels, tagRECT* prArea, short nCols, void* pRdo, short nSels,
                     const char* const* pTable, short visible) {
    if (pnSels) *pnSels = 0;
    if (!prArea || !pRdo || !pTable || nSels <= 0) return 0;
    // A null table entry becomes an empty caption rather than being dropped, so each choice's
    // number still equals its table index.
    std::vector<const char*> pieces;
    for (short i = 0; i < nSels; i++)
        pieces.push_back(pTable[i] ? pTable[i] : "");
    return MakeChoices(pnSels, *prArea, nCols, static_cast<SRadioSet*>(pRdo), pieces, true,
                       visible);
}

void MSDISPOSERADIO(short nSels, unsigned h) {
    if (!h) {
        GUI.Log("Error: Tried to dismantle NULL RadioSet in MSDisposeRadio");
        return;
    }
    SRadioEntry* entries = static_cast<SRadioEntry*>(MSHLOCK(h));
    // The first button owns the shared glyphs, so it goes last.
    for (int i = nSels - 1; entries && i >= 0; i--) {
        // The window may already be gone, for instance destroyed along with its parent dialog,
        // hence the IsWindow test.
        if (entries[i].hCtrl && IsWindow(HWND(entries[i].hCtrl))) DestroyWindow(entries[i].hCtrl);
        entries[i].hCtrl = 0;
    }
    MSHUNLOCK(h);
    // Freed after the windows, because their control blocks point into this memory.
    MSDISPOSEHANDLE(h);
}

intptr_t MSRADIOPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    CtrlBlock* b = GETCTRLBLOCK(hWnd);
    RadioParts r;
    if (!RadioOf(b, &r)) return MSCONTROLPROC(hWnd, msg, wParam, lParam);
    SRadioSet* set = r.set;
    SRadioEntry* e = r.entry;
    const bool switching = FocusSwitching(set);
    if (FocusAndSpace(hWnd, msg, wParam, switching)) return 0;
    switch (msg) {
    case WM_PAINT:
        PaintRadio(hWnd, b);
        return 0;
    case WM_LBUTTONDOWN:
        if (sRadioLB) return 0;
        if (set->curSel != e->selNum && e->enabled) {
            // Must come before curSel changes, since it redraws whichever choice curSel names.
            RedrawSelection(set);
            set->curSel = e->selNum;
            SetFocus(hWnd);
            MSREDRAWRADIOITEM(hWnd);
            ServeEvent(set->pParent, [&] { set->ChangeSel(set->cID, set->curSel); });
        }
        // From here on only the static flag and the window handle are used, not set or e, which
        // the callback may have freed. The flag is set even when the press changed nothing; the
        // release clears it.
        sRadioLB = 1;
        // The callback may have taken the set away.
        if (IsWindow(hWnd)) SetCapture(hWnd);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hWnd) ReleaseCapture();
        sRadioLB = 0;
        return 0;
    case WM_LBUTTONDBLCLK:
        if (!e->enabled) return 0;
        // Normally the first click has already selected the choice. If it hasn't, the selection
        // moves here without a ChangeSel call, and DblClick alone reports it.
        if (set->curSel != e->selNum) {
            RedrawSelection(set);
            set->curSel = e->selNum;
            MSREDRAWRADIOITEM(hWnd);
        }
        ServeEvent(set->pParent, [&] { set->DblClick(set->cID, e->selNum); });
        return 0;
    // A right click leaves the selection alone and is reported for disabled choices too. The
    // capture brings the release back to this window, which clears sRadioRB.
    case WM_RBUTTONDOWN:
        if (sRadioRB) return 0;
        sRadioRB = 1;
        SetCapture(hWnd);
        ServeEvent(set->pParent, [&] { set->RClick(set->cID, e->selNum); });
        return 0;
    case WM_RBUTTONUP:
        if (GetCapture() == hWnd) ReleaseCapture();
        sRadioRB = 0;
        return 0;
    case WM_QUERYCHECKSTATE:
        return 1 + (set->curSel == e->selNum ? 1 : 0);
    case WM_KEYDOWN: {
        // Arrow keys move the selection only while focus switching is on; otherwise they go to the
        // parent like other keys.
        const int dir = switching ? KeyDirection(wParam) : 0;
        if (dir) {
            int found = NextEnabled(set, dir);
            // With no enabled choice the arrow key is swallowed.
            if (found < 0) return 0;
            HWND target = set->pRadios[found].hCtrl;
            // The test matters, because SetFocus with 0 would take the focus from every window.
            // MSREDRAWRADIOITEM ignores 0 by itself.
            if (target) SetFocus(target);
            RedrawSelection(set);
            set->curSel = Int(found);
            MSREDRAWRADIOITEM(target);
            // ChangeSel also runs when the search came back to the current choice because no other
            // is enabled.
            ServeEvent(set->pParent, [&] { set->ChangeSel(set->cID, set->curSel); });
        } else {
            SendMessage(GetParent(hWnd), msg, wParam, lParam);
        }
        return 0;
    }
    default:
        break;
    }
    return MSCONTROLPROC(hWnd, msg, wParam, lParam);
}

// ---- what a dialog asks of check boxes and radio buttons ----------------------------------

int MSISRADIOBUTTON(unsigned h) {
    // The window class is checked before the control block is read, so that a handle of some other
    // kind of window is turned away first.
    if (!h || !IsWindow(HWND(h))) return 0;
    char name[32];
    GetClassName(HWND(h), name, int(sizeof name));
    // Window class names ignore case, so the name is upper-cased before comparing. The UChar cast
    // keeps toupper from getting a negative value.
    for (char* p = name; *p; p++)
        *p = char(std::toupper(UChar(*p)));
    if (strcmp(name, "MSCONTROLCLASS") != 0) return 0;
    CtrlBlock* b = GETCTRLBLOCK(h);
    return b && b->type == DC_RADIO ? 1 : 0;
}

int MSRADIOISSET(unsigned h) {
    if (!MSISRADIOBUTTON(h)) return 0;
    CtrlBlock* b = GETCTRLBLOCK(h);
    const SRadioSet* set = static_cast<const SRadioSet*>(b->pCtrl);
    const SRadioEntry* e = static_cast<const SRadioEntry*>(b->pPtr);
    return set && e && set->curSel == e->selNum ? 1 : 0;
}

int MSSAMERADIOGROUP(unsigned h1, unsigned h2) {
    if (!MSISRADIOBUTTON(h1) || !MSISRADIOBUTTON(h2)) return 0;
    // Buttons belong together when their blocks point to the same set object; a button is always
    // in its own group.
    return h1 == h2 || GETCTRLBLOCK(h1)->pCtrl == GETCTRLBLOCK(h2)->pCtrl ? 1 : 0;
}

void MSREDRAWRADIOITEM(unsigned h) {
    // Nothing is erased, because PaintFace redraws the whole background itself. The call only
    // marks the window, and painting follows with its next WM_PAINT.
    if (h) InvalidateRect(HWND(h), nullptr, FALSE);
}

// Does for a dialog what a click does: focus, flipped state, redraw, then the same Check callback.
// It leaves sCheckLB alone, as no release will follow to clear it.
void MSTOGGLECHECK(unsigned h) {
    CtrlBlock* b = GETCTRLBLOCK(h);
    if (!b || b->type != DC_CHECK) return;
    SCheckBox* box = static_cast<SCheckBox*>(ControlOf(b));
    SetFocus(HWND(h));
    box->cbState = box->cbState ? 0 : 1;
    // No mouse capture here: no button release would ever end it.
    InvalidateRect(HWND(h), nullptr, FALSE);
    ServeEvent(box->pParent, [&] { box->Check(box->cID, box->cbState); });
}

// Selects a button for a dialog without press flag or capture. The old choice is invalidated
// before curSel moves on, as in MSRADIOPROC.
void MSTOGGLERADIOBUTTON(unsigned h) {
    CtrlBlock* b = GETCTRLBLOCK(h);
    if (!b || b->type != DC_RADIO || !b->pCtrl || !b->pPtr) return;
    SRadioSet* set = static_cast<SRadioSet*>(b->pCtrl);
    SRadioEntry* e = static_cast<SRadioEntry*>(b->pPtr);
    SetFocus(HWND(h));
    if (set->curSel != e->selNum && e->enabled) {
        if (set->curSel >= 0 && set->curSel < set->nSels && set->pRadios)
            MSREDRAWRADIOITEM(set->pRadios[set->curSel].hCtrl);
        set->curSel = e->selNum;
        MSREDRAWRADIOITEM(h);
    }
    // Unlike a mouse click, this reports the set's current selection even when it didn't change,
    // as with a disabled or already selected choice.
    ServeEvent(set->pParent, [&] { set->ChangeSel(set->cID, set->curSel); });
}
