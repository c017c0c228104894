// Control windows on the platform's window manager: control blocks, the base control procedure
// and what lies behind a control, push buttons with their three faces, and the scroll
// notifications a dialog hands to scroll-bar controls.
//
// Done: push buttons (faces, hot-key mark, focus mark, mouse, space bar, program presses),
// background of transparent controls.
// Elsewhere: image buttons (pcimgbtn.cpp), regions (pcregion.cpp), check boxes and radio sets
// (pcchoice.cpp), the platform-based controls (pcstdctl.cpp).
#include "ms/msctrl.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "ms/msmem.h"
#include "ms/mstask.h"
#include "ms/pc/pcctrl.h"
#include "ms/pc/serve.h"
#include "ms/pc/winslots.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/dialog.h"
#include "zomra/gamewin.h"
#include "zomra/text.h"
#include "zomra/zomraerr.h"

namespace pcctl {

// The pointer was stored as void*, so this cast holds only while a control and its DlgControl part
// share one address.
DlgControl* ControlOf(const CtrlBlock* b) {
    return static_cast<DlgControl*>(b->pCtrl);
}

HWND DialogWindow(const DlgControl* c) {
    if (!c || !c->pParent || !c->pParent->MSScreen()) return 0;
    return c->pParent->MSScreen()->hWnd;
}

bool FocusSwitching(const DlgControl* c) {
    return c && c->pParent && c->pParent->FocusSwitching();
}

// Takes the pointer relative to the control's own corner, so only the size of the area counts: a
// width of 80 accepts x from 0 to 79. The coordinates are signed because a captured mouse reports
// negative ones left of or above the window.
bool Inside(const tagRECT& area, LPARAM lParam) {
    int x = int16_t(LOWORD(lParam)), y = int16_t(HIWORD(lParam));
    return x >= 0 && y >= 0 && x < RectWidth(area) && y < RectHeight(area);
}

// UpdateWindow paints before it returns, so callers may change the state again right after this
// call.
void RepaintNow(HWND h) {
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
}

// Waits, without serving the queue, until the space bar is up again.
void WaitForSpaceRelease() {
    while (UInt(GetAsyncKeyState(VK_SPACE)) & 0x8000) {
        MSG m;
        // Peeking marks the waiting messages as seen, so WaitMessage sleeps until something new
        // comes in, such as the key going up. Nothing is removed; the messages are served later.
        PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
        WaitMessage();
    }
}

HWND CreateControlWindow(DWORD style, int x, int y, int w, int h, HWND parent) {
    return CreateWindow("MSControlClass", "", style, x, y, w, h, parent, 0, GHCURINSTANCE, nullptr);
}

// Centres a mark ten pixels wide under the hot key. With textLeft 20, 8 pixels of text before the
// key and 15 up to its end, x1 is 27 and x2 is 36, so the mark starts at 27 + 4 - 5 = 26.
int HotKeyMarkLeft(HDC dc, const char* text, Int hotPos, int textLeft) {
    int before = LOWORD(GetTextExtent(dc, text, hotPos));
    int upTo = LOWORD(GetTextExtent(dc, text, hotPos + 1));
    int x1 = hotPos == 0 ? textLeft : textLeft + before - 1;
    int x2 = textLeft + upTo + 1;
    return x1 + (x2 - x1) / 2 - 5;
}

} // namespace pcctl

using namespace pcctl;

namespace {

// The WM_COMMAND code by which MSSCROLLBARPROC takes a new position; it ignores other codes.
const UInt kSetScrollValue = 127;

// Draws straight onto the window, outside its paint cycle, so the next repaint wipes the mark.
// MSBUTTONPROC therefore draws it again after painting, and removes it by repainting when the
// focus leaves.
void DrawFocusMark(HWND h) {
    HDC hdc = GetDC(h);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH grey = HBRUSH(GetStockObject(DKGRAY_BRUSH));
    FrameRect(hdc, &r, grey);
    InflateRect(&r, -4, -4);
    FrameRect(hdc, &r, grey);
    ReleaseDC(h, hdc);
}

// ---- push button faces ------------------------------------------------------------------------

enum Face { FACE_UP, FACE_DOWN, FACE_DISABLED };

// The tools are shared by the three faces. A set facePen takes precedence over fill, and a font of
// 0 leaves the device context's own font in use. MSINITBUTTON deletes the pens it made; the stock
// brush and the button font are not its to delete.
struct FaceTools {
    HBRUSH fill;  // the light-grey face, or
    HPEN facePen; // a face colour of the dialog's table
    HPEN white;
    HPEN grey;
    HFONT font;
};

// LineTo leaves out its end point, which is why callers pass ends one pixel past the last one they
// want.
void Line(HDC dc, int x0, int y0, int x1, int y1, int x2, int y2) {
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

void DrawFace(HDC dc, const RECT& r, Face face, const char* text, Int hotPos, const FaceTools& t) {
    if (t.facePen) {
        SelectObject(dc, t.facePen);
        for (int y = r.top; y < r.bottom; y++) {
            MoveTo(dc, r.left, y);
            LineTo(dc, r.right, y);
        }
    } else {
        FillRect(dc, &r, t.fill);
    }
    // Light edges at the top and left with grey ones at the bottom and right look raised. The
    // pressed face has just the grey top and left, each edge being two pixels thick.
    SelectObject(dc, face == FACE_DOWN ? t.grey : t.white);
    Line(dc, r.left, r.bottom, r.left, r.top, r.right, r.top);
    Line(dc, r.left + 1, r.bottom - 1, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
    if (face != FACE_DOWN) {
        SelectObject(dc, t.grey);
        Line(dc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, r.right - 1, r.top);
        Line(dc, r.left + 2, r.bottom - 2, r.right - 2, r.bottom - 2, r.right - 2, r.top + 1);
    }

    RECT cell = r;
    if (face == FACE_DOWN) {
        // Moving only the left and top edges by 2 shifts the centred caption by 1: in a cell 60
        // wide the centre goes from 30 to 2 + 58 / 2 = 31.
        cell.left = int16_t(cell.left + 2);
        cell.top = int16_t(cell.top + 2);
    }
    if (t.font) SelectObject(dc, t.font);
    int len = int(strlen(text));
    DWORD extent = GetTextExtent(dc, text, len);
    int tw = LOWORD(extent), th = HIWORD(extent);
    int c = cell.left + (cell.right - cell.left) / 2;
    // The rectangle is exactly as wide as the text, so tr.left is the true start of the caption
    // and can serve to place the hot-key mark below.
    RECT tr = {int16_t(c - tw / 2), cell.top, int16_t(c - tw / 2 + tw), cell.bottom};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (face == FACE_DISABLED) {
        SetTextColor(dc, RGB(255, 255, 255));
        // The white copy has to come first: the grey one, a pixel up and to the left, covers most
        // of it and leaves a white rim that looks engraved.
        DrawText(dc, text, len, &tr, format);
        RECT shadow = tr;
        OffsetRect(&shadow, -1, -1);
        SetTextColor(dc, RGB(128, 128, 128));
        DrawText(dc, text, len, &shadow, format);
    } else {
        SetTextColor(dc, RGB(0, 0, 0));
        DrawText(dc, text, len, &tr, format);
    }

    // ParseHotKey gives -1 when the caption has no hot key.
    if (hotPos < 0 || hotPos >= len) return;
    // The mark goes under the caption where it is centred, so it stays under the hot key on
    // buttons taller than the text.
    int xs = HotKeyMarkLeft(dc, text, hotPos, tr.left);
    // Follows the vertical centring of DrawText: a cell from 0 to 24 with text 16 high puts the
    // text bottom at 4 + 16 = 20, and the mark fills rows 18 and 19.
    int textBottom = tr.top + (tr.bottom - tr.top - th) / 2 + th;
    SelectObject(dc, t.grey);
    for (int y = textBottom - 2; y < textBottom; y++) {
        MoveTo(dc, xs, y);
        LineTo(dc, xs + 10, y);
    }
}

} // namespace

// ---- control blocks ----------------------------------------------------------------------------

CtrlBlock* INITCTRLBLOCK(unsigned hWnd, void* pCtrl) {
    if (!hWnd) {
        GUI.Log("Error: Tried to initialize NULL control in InitCtrlBlock");
        return nullptr;
    }
    // The block stays locked for as long as the window has it, so the raw pointer kept in the
    // window slot remains valid until DISPOSECTRLBLOCK unlocks it.
    Handle hBlock = MSALLOCATEHANDLE(sizeof(CtrlBlock));
    CtrlBlock* b = static_cast<CtrlBlock*>(MSHLOCK(hBlock));
    if (!b) return nullptr;
    b->hBlock = hBlock;
    b->pCtrl = pCtrl;
    b->bmpCopies = 0;
    b->hBMP1 = b->hBMP2 = b->hBMP3 = 0;
    b->state = b->LB = b->RB = 0;
    b->pPtr = b->pPtr2 = nullptr;
    // The creator sets the real type and the bitmaps afterwards; disposal goes by these fields, so
    // they must be in a defined state from the start.
    b->type = DC_UNKNOWN;
    SetWindowLong(HWND(hWnd), kBlockSlot, reinterpret_cast<LONG_PTR>(b));
    return b;
}

// Null means the window has no block, or no longer has one. Code that lets the queue run calls
// this again to learn whether its control is still there.
CtrlBlock* GETCTRLBLOCK(unsigned hWnd) {
    if (!hWnd) return nullptr;
    return reinterpret_cast<CtrlBlock*>(GetWindowLong(HWND(hWnd), kBlockSlot));
}

void DISPOSECTRLBLOCK(unsigned hWnd) {
    if (!hWnd) {
        GUI.Log("Error: Tried to dispose NULL control in DisposeCtrlBlock");
        return;
    }
    CtrlBlock* b = GETCTRLBLOCK(hWnd);
    if (!b) return;
    // A nonzero bmpCopies marks bitmaps this block does not own, so they are left alone.
    if (!b->bmpCopies) {
        for (UInt bmp : {b->hBMP1, b->hBMP2, b->hBMP3})
            if (bmp) DeleteObject(bmp);
    }
    // Just a check box's pPtr is freed here; a radio button's points to its SRadioEntry, which
    // outlives the block.
    if (b->type == DC_CHECK) std::free(b->pPtr);
    // The handle is stored inside the block it refers to, so it is read out before the unlock.
    Handle hBlock = b->hBlock;
    MSHUNLOCK(hBlock);
    MSDISPOSEHANDLE(hBlock);
    // Messages still to come after the block is gone go to the base procedure, which copes without
    // one and passes them on; MSBUTTONPROC would swallow them.
    SetWindowLong(HWND(hWnd), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSCONTROLPROC));
    SetWindowLong(HWND(hWnd), kBlockSlot, 0);
}

// ---- the base control procedure --------------------------------------------------------------

intptr_t MSCONTROLPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    switch (msg) {
    case WM_DESTROY:
        // The owner is told that its window is gone before the block is freed, since the block is
        // the only way from the window to the owner. For a radio button the entry in the set is
        // cleared instead of the control.
        if (CtrlBlock* b = GETCTRLBLOCK(hWnd)) {
            if (b->type == DC_RADIO) {
                if (b->pPtr) static_cast<SRadioEntry*>(b->pPtr)->hCtrl = 0;
            } else if (b->pCtrl) {
                ControlOf(b)->SetHControl(0);
            }
            if (b->type == DC_REGION) LetGoOfRegion(hWnd);
            DISPOSECTRLBLOCK(hWnd);
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair validates the window even if no background is drawn;
        // without it WM_PAINT would keep coming.
        BeginPaint(hWnd, &ps);
        DRAWBACKGROUND(&ps, hWnd);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // Keys a control does not use go to the dialog, which sees them as if it had the focus
        // itself.
        SendMessage(GetParent(hWnd), msg, wParam, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

void DRAWBACKGROUND(PAINTSTRUCT* ps, unsigned hWnd) {
    if (!ps || !hWnd) return;
    HWND parent = GetParent(HWND(hWnd));
    if (!parent) return;
    const RECT& paint = ps->rcPaint;
    // A parent is either a game window, whose picture is copied from its off-screen context, or a
    // screen, whose background brush is used. The game window's slot is tried first, and if
    // neither gives a source the area is left as it is.
    if (GameWin* gw = reinterpret_cast<GameWin*>(GetWindowLong(parent, kGameWinSlot))) {
        GRPort* port = gw;
        MSGrafPort* graf = port->MSGraf();
        if (!graf || !WINGBITBLT) return;
        POINT at{paint.left, paint.top};
        // The picture is addressed in the parent's coordinates: for a control whose client area
        // starts at 100, 40, the point 5, 5 becomes 105, 45.
        MapWindowPoints(HWND(hWnd), parent, &at, 1);
        MSScreenPort* rec = gw->MSScreen();
        if (GPALETTEDEV == 1 && rec && rec->hCurPal) {
            // The palette has to be in the target context before drawing, or the colours would be
            // matched against the default palette.
            SelectPalette(ps->hdc, rec->hCurPal, FALSE);
            RealizePalette(ps->hdc);
        }
        WINGBITBLT(ps->hdc, paint.left, paint.top, paint.right - paint.left,
                   paint.bottom - paint.top, graf->hDC, at.x, at.y);
        return;
    }
    Screen* s = reinterpret_cast<Screen*>(GetWindowLong(parent, kScreenSlot));
    MSScreenPort* rec = s ? s->MSScreen() : nullptr;
    if (rec && rec->hBkgnd) {
        if (GPALETTEDEV == 1 && rec->hCurPal) {
            SelectPalette(ps->hdc, rec->hCurPal, FALSE);
            RealizePalette(ps->hdc);
        }
        FillRect(ps->hdc, &paint, rec->hBkgnd);
    }
}

// Cuts the first tilde out of the caption, in place, and reports the character after it: "P~lay"
// becomes "Play" with position 1 and key 'l'. With no tilde, or one at the very end, the position
// is -1 and the key keeps its old value. The buffer must be writable.
void pcctl::ParseHotKey(char* caption, Int* pos, UChar* key) {
    Int at = 0;
    char* p = caption;
    while (*p && *p != '~') {
        p++;
        at++;
    }
    if (*p == '~') memmove(p, p + 1, strlen(p + 1) + 1);
    if (size_t(at) < strlen(caption)) {
        *pos = at;
        *key = UChar(std::tolower(UChar(caption[at])));
    } else {
        *pos = -1;
    }
}

void MSGETHOTKEY(DlgControl* pCtrl, char* caption) {
    if (!pCtrl || !caption) return;
    ParseHotKey(caption, &pCtrl->nHotKeyPos, &pCtrl->cHotKey);
}

// ---- control windows ---------------------------------------------------------------------------

void MSDESTROYCONTROL(void* pCtrl) {
    DlgControl* c = static_cast<DlgControl*>(pCtrl);
    // A radio set's buttons go with the set's own disposal.
    if (!c || c->cType == DC_RADIO || !c->hControl) return;
    // DestroyWindow sends WM_DESTROY before it returns, and that is where the block and its
    // bitmaps go. The IsWindow test covers a window that has already gone with its parent.
    if (IsWindow(c->hControl)) DestroyWindow(c->hControl);
    c->hControl = 0;
}

void MSCONTROLPAINT(unsigned hWnd) {
    if (!hWnd) return;
    InvalidateRect(HWND(hWnd), nullptr, TRUE);
    UpdateWindow(HWND(hWnd));
}

// Only marks the control for repainting, without erasing; MSCONTROLPAINT erases and paints before
// it returns.
void MSDRAWCONTROL(unsigned hWnd) {
    if (hWnd) InvalidateRect(HWND(hWnd), nullptr, FALSE);
}

void MSSHOWCONTROL(unsigned hWnd) {
    if (hWnd) ShowWindow(HWND(hWnd), SW_SHOW);
}

void MSHIDECONTROL(unsigned hWnd) {
    if (hWnd) ShowWindow(HWND(hWnd), SW_HIDE);
}

void MSMOVECONTROL(unsigned hWnd, short x, short y) {
    if (!hWnd) return;
    RECT r;
    // This rectangle is in screen coordinates, so only its size is used; x and y are relative to
    // the parent.
    GetWindowRect(HWND(hWnd), &r);
    MoveWindow(HWND(hWnd), x, y, r.right - r.left, r.bottom - r.top, TRUE);
}

void MSSETCONTROLFOCUS(unsigned hWnd) {
    if (hWnd) SetFocus(HWND(hWnd));
}

// ---- push buttons ------------------------------------------------------------------------------

unsigned MSINITBUTTON(tagRECT* prArea, void* pBtn, const char* pTtl, short visible) {
    SButton* btn = static_cast<SButton*>(pBtn);
    if (!prArea || !btn) return 0;
    char caption[256];
    // Works on a copy because the hot-key parsing edits the text. At most 255 characters are kept,
    // and strncpy does not terminate a longer title by itself.
    strncpy(caption, pTtl ? pTtl : "", sizeof caption - 1);
    caption[sizeof caption - 1] = '\0';

    const int w = RectWidth(*prArea), h = RectHeight(*prArea);
    DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | (visible ? WS_VISIBLE : 0);
    HWND hWnd = CreateControlWindow(style, prArea->left, prArea->top, w, h, DialogWindow(btn));
    if (!hWnd) return 0;
    // Has to come before the faces are drawn: it removes the tilde and sets the nHotKeyPos that
    // DrawFace uses.
    MSGETHOTKEY(btn, caption);
    // The face carries the caption; the window text names the button to automation and to
    // assistive tools.
    SetWindowText(hWnd, caption);

    // WS_BORDER takes one pixel on each side, so the faces are two smaller both ways.
    RECT r = {0, 0, int16_t(w - 2), int16_t(h - 2)};
    HDC hdc = GetDC(hWnd);
    HBITMAP faces[3] = {0, 0, 0};
    for (HBITMAP& f : faces) {
        // Made from the window's context; a fresh memory context would yield monochrome bitmaps.
        f = CreateCompatibleBitmap(hdc, r.right, r.bottom);
        if (!f) {
            GUI.Log("Could not create bitmap in MSInitButton");
            for (HBITMAP made : faces)
                if (made) DeleteObject(made);
            ReleaseDC(hWnd, hdc);
            DestroyWindow(hWnd);
            return 0;
        }
    }

    HDC mem = CreateCompatibleDC(hdc);
    SetBkMode(mem, TRANSPARENT);
    FaceTools tools = {};
    // A backgroundColor of -1 stands for the light-grey face; other values index the dialog's
    // colour table. Without a table the face comes out black.
    if (btn->backgroundColor == -1) {
        tools.fill = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    } else {
        MSScreenPort* rec = btn->pParent ? btn->pParent->MSScreen() : nullptr;
        CTable* table = btn->pParent ? btn->pParent->GetCTable() : nullptr;
        UChar cr = 0, cg = 0, cb = 0;
        if (table) MSGETCTENTRY(table->MS(), UChar(btn->backgroundColor), &cr, &cg, &cb);
        COLORREF colour = RGB(cr, cg, cb);
        if (GPALETTEDEV == 1 && rec && rec->hCurPal) {
            SelectPalette(mem, rec->hCurPal, FALSE);
            RealizePalette(mem);
            // A plain colour would only find the nearest static colour on a palette device.
            colour = PALETTERGB(cr, cg, cb);
        }
        tools.facePen = CreatePen(PS_SOLID, 1, colour);
    }
    tools.white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    tools.grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    tools.font = GPBUTTONFONT ? HFONT(MSPLATFORMFONT(GPBUTTONFONT->Hdl())) : HFONT(0);

    // The original objects are put back after drawing, because a pen cannot be deleted, nor a
    // bitmap selected into another context, while this one holds it.
    HGDIOBJ oldBitmap = SelectObject(mem, faces[0]);
    HGDIOBJ oldPen = SelectObject(mem, tools.white);
    HGDIOBJ oldFont = tools.font ? SelectObject(mem, tools.font) : HGDIOBJ(0);
    const Face kinds[3] = {FACE_UP, FACE_DOWN, FACE_DISABLED};
    for (int i = 0; i < 3; i++) {
        SelectObject(mem, faces[i]);
        DrawFace(mem, r, kinds[i], caption, btn->nHotKeyPos, tools);
    }
    if (oldFont) SelectObject(mem, oldFont);
    SelectObject(mem, oldPen);
    SelectObject(mem, oldBitmap);
    if (tools.facePen) DeleteObject(tools.facePen);
    DeleteObject(tools.white);
    DeleteObject(tools.grey);
    DeleteDC(mem);
    ReleaseDC(hWnd, hdc);

    CtrlBlock* b = INITCTRLBLOCK(hWnd, btn);
    if (!b) {
        // No block has taken the bitmaps over yet, so they are freed here; once stored in the
        // block they go with it in DISPOSECTRLBLOCK.
        for (HBITMAP f : faces)
            DeleteObject(f);
        DestroyWindow(hWnd);
        return 0;
    }
    b->hBMP1 = faces[0];
    b->hBMP2 = faces[1];
    b->hBMP3 = faces[2];
    b->type = DC_BUTTON;
    // Comes last because MSBUTTONPROC needs a filled block; until then the base procedure serves
    // the window.
    SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSBUTTONPROC));
    return hWnd;
}

void MSDISPOSEBUTTON(unsigned hControl) {
    // Frees nothing: the block and the faces are released when the window is destroyed.
    if (!hControl) GUI.Log("Error: Tried to dispose NULL Button in MSDisposeButton");
}

// What the push button and the image button do alike while a button of the mouse or the space bar
// holds them down: the face shows pressed only while the pointer is inside, and a release inside
// makes the click.
void pcctl::BeginPress(HWND hWnd, Int& held) {
    held = 1;
    SetFocus(hWnd);
    // With the capture set, moves and the release reach the control even when the pointer has left
    // it.
    SetCapture(hWnd);
}

void pcctl::TrackPress(HWND hWnd, CtrlBlock* b, const tagRECT& area, LPARAM lParam) {
    if (b->LB != 1) return;
    Int now = Inside(area, lParam) ? 1 : 0;
    // Repaints only when the pointer crosses the edge, not on each move. The press itself also
    // comes through here, which draws the pressed face for the first time.
    if (now != b->state) {
        b->state = now;
        RepaintNow(hWnd);
    }
}

// True when the release came inside: the face is already drawn up again.
bool pcctl::EndPress(HWND hWnd, CtrlBlock* b, Int& held, const tagRECT& area, LPARAM lParam) {
    // A release without a press that began on this control makes no click, such as when the mouse
    // was pressed elsewhere and dragged in.
    if (held != 1) return false;
    ReleaseCapture();
    held = 0;
    InvalidateRect(hWnd, nullptr, FALSE);
    b->state = 0;
    if (!Inside(area, lParam)) return false;
    // Paints the raised face before the caller runs the click, which may take long.
    UpdateWindow(hWnd);
    return true;
}

// The space bar shows the pressed face until the key is up again. A push button lets the queue
// run first; false when that took the control away.
bool pcctl::SpacePress(HWND hWnd, CtrlBlock* b, bool serveQueue) {
    b->state = 1;
    RepaintNow(hWnd);
    // The pressed face is already on the screen and stays until the next paint, so the state can
    // go back to 0 before the queue runs.
    b->state = 0;
    if (serveQueue) {
        MSDOALLTASKS();
        // The pointer is only compared, not followed, since b may have been freed by now.
        if (GETCTRLBLOCK(hWnd) != b) return false;
    }
    WaitForSpaceRelease();
    RepaintNow(hWnd);
    return true;
}

// Presses the button from the program as if clicked: it takes the focus, shows the pressed face
// for 8 ticks and then calls the same BtnClick as the mouse and the space bar. Disabled buttons
// and other control types are ignored.
void MSPUSHBUTTON(unsigned hControl) {
    CtrlBlock* b = GETCTRLBLOCK(hControl);
    if (!b || b->type != DC_BUTTON) return;
    SButton* btn = static_cast<SButton*>(ControlOf(b));
    if (!btn->enabled) return;
    HWND h = HWND(hControl);
    SetFocus(h);
    b->state = 1;
    RepaintNow(h);
    b->state = 0;
    MSDOALLTASKS();
    // What the queue ran may have taken the button away.
    if (GETCTRLBLOCK(hControl) != b) return;
    MSWAITTICKS(8);
    RepaintNow(h);
    ServeEvent(btn->pParent, [&] { btn->BtnClick(btn->cID); });
}

intptr_t MSBUTTONPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    CtrlBlock* b = GETCTRLBLOCK(hWnd);
    if (!b) return 0;
    SButton* btn = static_cast<SButton*>(ControlOf(b));
    const bool switching = FocusSwitching(btn);
    switch (msg) {
    case WM_PAINT: {
        HWND dlg = DialogWindow(btn);
        if (dlg) {
            RECT area = {btn->rArea.left, btn->rArea.top, btn->rArea.right, btn->rArea.bottom};
            // Takes the button's area out of what the dialog still has to paint, so the dialog
            // does not draw over it.
            ValidateRect(dlg, &area);
        }
        // Disabled wins over pressed.
        UInt face = !btn->enabled ? b->hBMP3 : b->state ? b->hBMP2 : b->hBMP1;
        // A disabled button gives up the focus: to no window while the dialog is switching focus,
        // otherwise to the dialog.
        if (!btn->enabled && GetFocus() == hWnd) SetFocus(switching ? HWND(0) : dlg);
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, face);
        BitBlt(hdc, 0, 0, RectWidth(btn->rArea), RectHeight(btn->rArea), mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        EndPaint(hWnd, &ps);
        // Drawn after EndPaint, on top of the copied face, which would otherwise cover it.
        if (GetFocus() == hWnd && switching) DrawFocusMark(hWnd);
        return 0;
    }
    case WM_SETFOCUS:
        if (!switching) break;
        DrawFocusMark(hWnd);
        return 0;
    case WM_KILLFOCUS:
        MSCONTROLPAINT(hWnd);
        return 0;
    case WM_LBUTTONDOWN:
        if (!btn->enabled) return 0;
        BeginPress(hWnd, b->LB);
        [[fallthrough]];
    case WM_MOUSEMOVE:
        TrackPress(hWnd, b, btn->rArea, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (EndPress(hWnd, b, b->LB, btn->rArea, lParam))
            ServeEvent(btn->pParent, [&] { btn->BtnClick(btn->cID); });
        return 0;
    case WM_KEYDOWN:
        // The space bar presses the button only while FocusSwitching holds for the dialog;
        // otherwise it goes to the dialog like any other key.
        if (wParam == VK_SPACE && btn->enabled && switching) {
            if (SpacePress(hWnd, b, true))
                ServeEvent(btn->pParent, [&] { btn->BtnClick(btn->cID); });
        } else {
            SendMessage(GetParent(hWnd), msg, wParam, lParam);
        }
        return 0;
    default:
        break;
    }
    return MSCONTROLPROC(hWnd, msg, wParam, lParam);
}

// ---- scroll bars -----------------------------------------------------------------------------

void MSSCROLLBARPROC(unsigned h, unsigned msg, unsigned code, short position) {
    if (!h || !IsWindow(HWND(h))) return;
    // The SScrollBar pointer sits in the last 8 extra bytes of the window, behind those of the
    // class itself: with 20 extra bytes it is read at offset 12. A class with fewer than 8 cannot
    // hold one.
    int extra = GetClassWord(HWND(h), GCW_CBWNDEXTRA);
    if (extra < 8) return;
    SScrollBar* sb = reinterpret_cast<SScrollBar*>(GetWindowLong(HWND(h), extra - 8));
    if (!sb) return;
    if (msg == WM_COMMAND) {
        if (code != kSetScrollValue) return;
        SetScrollPos(HWND(h), SB_CTL, position, TRUE);
        // The position is read back because the platform limits it to the bar's range.
        sb->nScrollValue = Int(GetScrollPos(HWND(h), SB_CTL));
        return;
    }
    if (msg != WM_HSCROLL && msg != WM_VSCROLL) return;
    int value = sb->nScrollValue;
    switch (code) {
    case SB_LINEUP:
        value -= 1;
        break;
    case SB_LINEDOWN:
        value += 1;
        break;
    case SB_PAGEUP:
        value -= sb->nPageSize;
        break;
    case SB_PAGEDOWN:
        value += sb->nPageSize;
        break;
    case SB_THUMBPOSITION:
        SetScrollPos(HWND(h), SB_CTL, position, TRUE);
        sb->nScrollValue = position;
        ServeEvent(sb->pParent, [&] { sb->Scrolled(position); });
        return;
    case SB_THUMBTRACK:
        // While the thumb is dragged the control only hears of the position; the bar and
        // nScrollValue change when the thumb is let go.
        ServeEvent(sb->pParent, [&] { sb->Dragging(position); });
        return;
    default:
        return;
    }
    SetScrollPos(HWND(h), SB_CTL, Int(value), TRUE);
    // Line and page steps may overshoot, and reading back corrects them: with a range of 0 to 100,
    // a value of 95 and a page of 10, 105 is set, 100 comes back, and 100 is stored and reported.
    // Scrolled is also called when the value has not changed.
    value = GetScrollPos(HWND(h), SB_CTL);
    sb->nScrollValue = Int(value);
    ServeEvent(sb->pParent, [&] { sb->Scrolled(Int(value)); });
}
