// Machine windows on the platform's window manager: opening, placing and closing windows, the
// open-window registry, cursors, button polling and the base window procedure MSWINDOWPROC.
#include "ms/mswin.h"

#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/msinit.h"
#include "ms/msmem.h"
#include "ms/pc/winslots.h"
#include "platform/extensions.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "zomra/color.h"
#include "zomra/eventwin.h"
#include "zomra/port.h"
#include "zomra/screen.h"
#include "zomra/zomraerr.h"

// The handles stand in the order of opening. Valid entries are the first nWins, or all MS_MAXWINS
// once the count has passed that.
Handle Wins[MS_MAXWINS];
Int nWins = 0;

namespace {

// The slot is filled by MSSCREENINIT. Until that call it reads as null, and every user of this
// function or of RecordOf has to cope with that.
Screen* ScreenOf(HWND hWnd) {
    return hWnd ? reinterpret_cast<Screen*>(GetWindowLong(hWnd, kScreenSlot)) : nullptr;
}

MSScreenPort* RecordOf(HWND hWnd) {
    Screen* s = ScreenOf(hWnd);
    return s ? s->MSScreen() : nullptr;
}

bool Attached(const MSScreenPort* p) {
    return (p->style & SWS_ATTACHED) != 0;
}

RECT ToRECT(const tagRECT& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

void AddWin(HWND hWnd) {
    // Only 64 handles are kept; past that the count alone goes on, so removals stay balanced.
    if (nWins >= 0 && nWins < MS_MAXWINS) Wins[nWins] = hWnd;
    nWins++;
}

// Closes the gap so that the kept handles stay contiguous: removing B from A, B, C moves C down to
// index 1. The count drops even when the handle is not found, since a window opened beyond the
// array was counted but not stored.
void RemoveWin(HWND hWnd) {
    Int kept = Min<Int>(nWins, MS_MAXWINS);
    for (Int i = 0; i < kept; i++) {
        if (Wins[i] == hWnd) {
            for (Int j = i; j + 1 < kept; j++)
                Wins[j] = Wins[j + 1];
            break;
        }
    }
    nWins--;
    if (nWins < 0) {
        GUI.Log("Error: MS window stack inaccurate");
        // A negative count would make the next window land before the array.
        nWins = 0;
    }
}

// The top-left corner of the outer window in the coordinates MoveWindow takes: the parent's
// client coordinates for a child, the desktop otherwise.
POINT OuterOrigin(const MSScreenPort* p) {
    // For an attached child at desktop position (150, 120) whose parent's client area starts at
    // (100, 80), the result is (50, 40). Passing the desktop position to MoveWindow instead would
    // shift the child on every resize.
    RECT r;
    GetWindowRect(p->hWnd, &r);
    POINT pt{r.left, r.top};
    HWND parent = GetParent(p->hWnd);
    if (Attached(p) && parent) {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        pt.x = int16_t(pt.x - origin.x);
        pt.y = int16_t(pt.y - origin.y);
    }
    return pt;
}

// A palette-index brush and the icon need the window's colours in the paint context.
void SelectWindowPalette(const MSScreenPort* p, HDC hdc) {
    if (!p->hCurPal || GPALETTEDEV != 1) return;
    SelectPalette(hdc, p->hCurPal, FALSE);
    RealizePalette(hdc);
}

// Paints in layers: first the tiles or, failing those, the background brush, then the centred
// image on top. BeginPaint and EndPaint must enclose every path, because BeginPaint is what marks
// the area drawn; without it WM_PAINT would keep coming.
void PaintWindow(HWND hWnd, MSScreenPort* p) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (IsIconic(hWnd)) {
        SelectWindowPalette(p, hdc);
        DrawIcon(hdc, 0, 0, p->hIcon ? p->hIcon : LoadIcon(0, IDI_APPLICATION));
        EndPaint(hWnd, &ps);
        return;
    }
    // This cannot be null here: the caller obtained p through the same window slot.
    Screen* scrn = ScreenOf(hWnd);
    const RECT& paint = ps.rcPaint;
    GRPort* tile = p->pTilePort;
    int tw = tile ? tile->Width() : 0, th = tile ? tile->Height() : 0;
    if (tw > 0 && th > 0) {
        tagRECT src = {0, 0, Int(tw), Int(th)};
        // Tiles are counted from the client origin, not from the paint rectangle, so a partial
        // repaint lines up with what is already there. With 32-pixel tiles and a paint area from y
        // = 40 to 100, rows 1 to 3 are drawn.
        for (int r = paint.top / th; r <= paint.bottom / th; r++) {
            for (int c = paint.left / tw; c <= paint.right / tw; c++) {
                tagRECT dst = {Int(c * tw), Int(r * th), Int(c * tw + tw), Int(r * th + th)};
                tile->CopyToScreen(*scrn, &src, &dst);
            }
        }
    } else if (p->hBkgnd) {
        SelectWindowPalette(p, hdc);
        FillRect(hdc, &paint, p->hBkgnd);
    }
    if (GRPort* centre = p->pCenterTile) {
        RECT client;
        GetClientRect(hWnd, &client);
        int cw = centre->Width(), ch = centre->Height();
        // The offsets turn negative when the image is larger than the client area. An image 300
        // wide in a client 200 wide gets ox = -50, so a full repaint copies from source column 50
        // and both sides are cut equally.
        int ox = (client.right - cw) >> 1, oy = (client.bottom - ch) >> 1;
        RECT placed{int16_t(ox), int16_t(oy), int16_t(ox + cw), int16_t(oy + ch)};
        RECT part;
        // Only the overlap with the paint rectangle is copied; subtracting ox and oy converts it
        // back into image coordinates.
        if (IntersectRect(&part, &placed, &paint)) {
            tagRECT dst = {part.left, part.top, part.right, part.bottom};
            tagRECT src = {Int(part.left - ox), Int(part.top - oy), Int(part.right - ox),
                           Int(part.bottom - oy)};
            centre->CopyToScreen(*scrn, &src, &dst);
        }
    }
    EndPaint(hWnd, &ps);
}

// Blocks until new input may have arrived. WaitMessage returns at once while anything is queued,
// and the messages a poll leaves alone stay queued: then only the display's own wait keeps the
// poll from spinning.
void WaitForInput() {
    MSG msg;
    // PM_NOREMOVE only looks: the message stays for the caller's own poll to find.
    if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
        WaitMessage();
        return;
    }
    platform::WaitForHostInput();
}

// The client-size and client-drag areas turn parts of the client area into frame and caption.
LRESULT AdjustHitTest(HWND hWnd, const MSScreenPort* p, LRESULT area, LPARAM lParam) {
    RECT outer, client;
    GetWindowRect(hWnd, &outer);
    GetClientRect(hWnd, &client);
    int px = int16_t(LOWORD(lParam)) - outer.left;
    int py = int16_t(HIWORD(lParam)) - outer.top;
    int cw = client.right, ch = client.bottom;
    if (p->clientsize && area == HTCLIENT) {
        // A width of 0 means the default of 5 pixels. Along an edge, the corner reaches four times
        // that far, which makes diagonal sizing easier to hit. With b = 5 and a client area 100 by
        // 80, the point (12, 2) is in the top band and left of 20, giving HTTOPLEFT, while (50, 2)
        // gives HTTOP.
        int b = p->cSizeWidth ? p->cSizeWidth : 5;
        enum { NONE, LOW, HIGH };
        int v = py < b ? LOW : ch - b < py ? HIGH : NONE;
        int u = px < b ? LOW : cw - b < px ? HIGH : NONE;
        if (v != NONE)
            u = px < 4 * b ? LOW : cw - 4 * b < px ? HIGH : NONE;
        else if (u != NONE)
            v = py < 4 * b ? LOW : ch - 4 * b < py ? HIGH : NONE;
        // Indexed by vertical band first and horizontal band second, in the order NONE, LOW, HIGH
        // of the enum above.
        static const LRESULT kAreas[3][3] = {
            {HTCLIENT, HTLEFT, HTRIGHT},
            {HTTOP, HTTOPLEFT, HTTOPRIGHT},
            {HTBOTTOM, HTBOTTOMLEFT, HTBOTTOMRIGHT},
        };
        area = kAreas[v][u];
    }
    // Runs after the sizing test, so the sizing border wins over dragging where both apply. A drag
    // height of 0 makes the whole remaining client area act as a caption.
    if (p->clientdrag && area == HTCLIENT && (p->cDragHeight == 0 || py < p->cDragHeight))
        area = HTCAPTION;
    // The window's cursor is set from the hit test, and only where the area is still plain client;
    // over frame and caption areas the platform chooses the shape.
    if (area == HTCLIENT) SetCursor(p->hCursor);
    return area;
}

} // namespace

// ---- opening and closing -----------------------------------------------------------------

MSScreenPort* MSOPENWINDOW(const char* title, Int style, Int x, Int y, Int w, Int h,
                           MSScreenPort* parent) {
    return MSOPENWINDOWOFCLASS("MSWindowClass", title, style, x, y, w, h, parent);
}

// Sizes are for the client area: the frame, caption and scroll bars are added to w and h before
// the window is created, and -1 leaves a value to the platform. A null result means that no record
// could be allocated. If only the window creation fails, the record still comes back with hWnd and
// hDC at 0, and MSCLOSEWINDOW must still be called to free it and balance the registry.
MSScreenPort* MSOPENWINDOWOFCLASS(const char* className, const char* title, Int style, Int x, Int y,
                                  Int w, Int h, MSScreenPort* parent) {
    Handle hScreen = MSALLOCATEHANDLE(sizeof(MSScreenPort));
    // The record stays locked for its whole life, so the pointer given out remains valid;
    // MSCLOSEWINDOW unlocks it through the stored handle.
    MSScreenPort* p = static_cast<MSScreenPort*>(MSHLOCK(hScreen));
    if (!p) return nullptr;
    p->hScreen = hScreen;

    DWORD ws = WS_CLIPCHILDREN;
    int caption = GetSystemMetrics(SM_CYCAPTION);
    int fx = 0, fy = 0;
    if (style & SWS_SIZEABLE) {
        ws |= WS_THICKFRAME;
        // Doubled because the frame takes its width on both sides.
        fx = 2 * GetSystemMetrics(SM_CXFRAME);
        fy = 2 * GetSystemMetrics(SM_CYFRAME);
    } else if ((style & SWS_BORDER) && !(style & SWS_CAPTION)) {
        // This looks at SWS_CAPTION as the caller passed it. The boxes below add the flag only
        // later, so a border with just a close box still takes this branch.
        ws |= WS_DLGFRAME;
        fx = 2 * GetSystemMetrics(SM_CXFRAME);
        fy = 2 * GetSystemMetrics(SM_CYFRAME);
    } else if (style & (SWS_BORDER | SWS_FRAME)) {
        ws |= WS_BORDER;
        fx = 2 * GetSystemMetrics(SM_CXBORDER);
        fy = 2 * GetSystemMetrics(SM_CYBORDER);
    }
    if (style & SWS_MINIMIZE) ws |= WS_MINIMIZEBOX;
    if (style & SWS_MAXIMIZE) ws |= WS_MAXIMIZEBOX;
    if (style & SWS_CLOSEBOX) ws |= WS_SYSMENU;
    // The three boxes live in the caption, so asking for one of them brings a caption and its
    // height along.
    if (style & (SWS_MINIMIZE | SWS_MAXIMIZE | SWS_CLOSEBOX)) style |= SWS_CAPTION;
    if (style & SWS_CAPTION)
        ws |= WS_CAPTION;
    else
        caption = 0;
    if (style & SWS_VSCROLL) {
        ws |= WS_VSCROLL;
        fx += GetSystemMetrics(SM_CXVSCROLL) - 1;
    }
    if (style & SWS_HSCROLL) {
        ws |= WS_HSCROLL;
        fy += GetSystemMetrics(SM_CYHSCROLL) - 1;
    }
    if ((style & SWS_ATTACHED) && parent) ws |= WS_CHILD | WS_CLIPSIBLINGS;
    // A popup cannot be a child as well, so it overrides the WS_CHILD set just above. SWS_ATTACHED
    // nevertheless remains in the stored style, which is what Attached tests.
    if (style & SWS_POPUP) {
        ws |= WS_POPUP;
        ws &= ~DWORD(WS_CHILD);
    }
    p->clientdrag = (style & SWS_CLIENTDRAG) ? 1 : 0;
    p->clientsize = (style & SWS_CLIENTSIZE) ? 1 : 0;

    int cx = x == -1 ? CW_USEDEFAULT : x;
    int cy = y == -1 ? CW_USEDEFAULT : y;
    int cw = w == -1 ? CW_USEDEFAULT : w + fx;
    // One pixel less than the plain sum: the caption's last line is the frame's top line.
    int ch = h == -1 ? CW_USEDEFAULT : h + caption + fy - 1;
    // Messages sent during creation find the screen slot still empty, so MSWINDOWPROC hands them
    // to DefWindowProc and never sees the half-filled record.
    HWND hWnd = CreateWindow(className, title, ws, cx, cy, cw, ch, parent ? parent->hWnd : 0, 0,
                             GHCURINSTANCE, nullptr);

    p->hWnd = hWnd;
    AddWin(hWnd);
    p->hDC = hWnd ? GetDC(hWnd) : 0;
    p->hCursor = LoadCursor(0, IDC_ARROW);
    p->hCurPal = p->hIcon = p->hBkgnd = p->hActiveChild = p->hTopMostChild = 0;
    p->destroyed = 0;
    p->cDragHeight = p->cSizeWidth = 0;
    p->pTilePort = p->pNCTilePort = p->pCenterTile = nullptr;
    p->style = style;
    return p;
}

// Links the window to its Screen. From here on MSWINDOWPROC finds the record through pScrn, so
// pScrn must live as long as the window does.
void MSSCREENINIT(Screen* pScrn, MSScreenPort* p) {
    if (p && p->hWnd) SetWindowLong(p->hWnd, kScreenSlot, reinterpret_cast<LONG_PTR>(pScrn));
}

// Returns null so that the caller can overwrite its pointer in the same statement; the record is
// gone afterwards.
MSScreenPort* MSCLOSEWINDOW(MSScreenPort* p) {
    if (!p) return nullptr;
    RemoveWin(p->hWnd);
    // WM_DESTROY sets destroyed, so a window that was already taken down is not destroyed a second
    // time. The record must outlive DestroyWindow, because MSWINDOWPROC still writes to it during
    // that call.
    if (!p->destroyed && p->hWnd) {
        // No event callback may run for a window that is being taken down. Its menu bar comes
        // off in WM_DESTROY, before the platform would destroy it with the window.
        SetWindowLong(p->hWnd, kEventWinSlot, 0);
        ShowWindow(p->hWnd, SW_HIDE);
        DestroyWindow(p->hWnd);
        p->hWnd = 0;
    }
    if (p->hBkgnd) DeleteObject(p->hBkgnd);
    Handle hScreen = p->hScreen;
    MSHUNLOCK(hScreen);
    MSDISPOSEHANDLE(hScreen);
    return nullptr;
}

// The close request is sent, not queued: it has been handled by the time this returns, and p may
// then already be marked destroyed.
void MSPOSTDESTROY(MSScreenPort* p) {
    if (p && p->hWnd) SendMessage(p->hWnd, WM_CLOSE, 0, 0);
}

void FREEOPENWINDOWS() {
    // Shut-down leaves the windows to the platform; the registry is only an account.
}

// ---- visibility, state and geometry -------------------------------------------------------

void MSSHOWWINDOW(MSScreenPort* p) {
    if (!p) return;
    ShowWindow(p->hWnd, SW_SHOW);
    if (Attached(p)) BringWindowToTop(p->hWnd);
}

void MSHIDEWINDOW(MSScreenPort* p) {
    if (p) ShowWindow(p->hWnd, SW_HIDE);
}

Int MSISWINDOWVISIBLE(MSScreenPort* p) {
    return p && IsWindowVisible(p->hWnd) ? 1 : 0;
}

void MSENABLEWINDOW(MSScreenPort* p, Int enable) {
    if (p) EnableWindow(p->hWnd, enable != 0);
}

void MSSETWINTITLE(MSScreenPort* p, const char* title) {
    if (p) SetWindowText(p->hWnd, title);
}

// The position is that of the outer window, in the parent's client coordinates for a child and on
// the desktop otherwise. The size is passed back unchanged, as MoveWindow sets both.
void MSMOVEWINDOW(MSScreenPort* p, Int x, Int y) {
    if (!p) return;
    RECT r;
    GetWindowRect(p->hWnd, &r);
    MoveWindow(p->hWnd, x, y, r.right - r.left, r.bottom - r.top, TRUE);
}

// Takes the wanted client size and keeps the outer position. With 8 pixels of frame in total, a
// width of 200 makes the outer window 208 wide.
void MSSIZEWINDOW(MSScreenPort* p, Int w, Int h) {
    if (!p) return;
    int ow = w + MSNONCLIENTWIDTH(p);
    int oh = h + MSNONCLIENTHEIGHT(p);
    POINT at = OuterOrigin(p);
    MoveWindow(p->hWnd, at.x, at.y, ow, oh, TRUE);
}

void MSFITWINDOW(MSScreenPort* p, tagRECT* r) {
    if (p && r) MoveWindow(p->hWnd, r->left, r->top, RectWidth(*r), RectHeight(*r), TRUE);
}

// Centres on the desktop without a parent, in the parent's client area when attached, and over the
// parent's outer rectangle otherwise. A window 640 by 480 on a screen of 1024 by 768 lands at
// (192, 144), and dx and dy are then added.
void MSCENTERWINDOW(MSScreenPort* p, Int dx, Int dy) {
    if (!p) return;
    RECT r;
    GetWindowRect(p->hWnd, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    HWND parent = GetParent(p->hWnd);
    int x, y;
    if (!parent) {
        x = (GetSystemMetrics(SM_CXSCREEN) - w) >> 1;
        y = (GetSystemMetrics(SM_CYSCREEN) - h) >> 1;
    } else if (Attached(p)) {
        RECT pc;
        GetClientRect(parent, &pc);
        x = (pc.right - w) >> 1;
        y = (pc.bottom - h) >> 1;
        // A child taller than its parent keeps its top edge in view, before dy is applied.
        if (y < 0) y = 0;
    } else {
        RECT pr;
        GetWindowRect(parent, &pr);
        x = pr.left + ((pr.right - pr.left - w) >> 1);
        y = pr.top + ((pr.bottom - pr.top - h) >> 1);
    }
    MoveWindow(p->hWnd, x + dx, y + dy, w, h, TRUE);
}

void MSMAXIMIZEWINDOW(MSScreenPort* p) {
    if (p) ShowWindow(p->hWnd, SW_SHOWMAXIMIZED);
}

void MSMINIMIZEWINDOW(MSScreenPort* p) {
    if (p) ShowWindow(p->hWnd, SW_MINIMIZE);
}

void MSRESTOREWINDOW(MSScreenPort* p) {
    if (p) ShowWindow(p->hWnd, SW_RESTORE);
}

Int MSISWINDOWMAXIMIZED(MSScreenPort* p) {
    return p && IsZoomed(p->hWnd) ? 1 : 0;
}
Int MSISWINDOWMINIMIZED(MSScreenPort* p) {
    return p && IsIconic(p->hWnd) ? 1 : 0;
}

Int MSWINWIDTH(MSScreenPort* p) {
    if (!p) return 0;
    RECT r;
    GetClientRect(p->hWnd, &r);
    return r.right;
}

Int MSWINHEIGHT(MSScreenPort* p) {
    if (!p) return 0;
    RECT r;
    GetClientRect(p->hWnd, &r);
    return r.bottom;
}

void MSGETWINSIZE(MSScreenPort* p, tagRECT* r) {
    if (!p || !r) return;
    RECT wr;
    GetWindowRect(p->hWnd, &wr);
    SetRect16(*r, wr.left, wr.top, wr.right, wr.bottom);
}

// The difference between outer and client width, measured on the live window, so it covers borders
// and a scroll bar in whatever state they are now.
Int MSNONCLIENTWIDTH(MSScreenPort* p) {
    if (!p) return 0;
    RECT wr, cr;
    GetWindowRect(p->hWnd, &wr);
    GetClientRect(p->hWnd, &cr);
    return Int(wr.right - wr.left - cr.right);
}

Int MSNONCLIENTHEIGHT(MSScreenPort* p) {
    if (!p) return 0;
    RECT wr, cr;
    GetWindowRect(p->hWnd, &wr);
    GetClientRect(p->hWnd, &cr);
    return Int(wr.bottom - wr.top - cr.bottom);
}

void MSGETDESKTOPSIZE(tagRECT* r) {
    if (r) SetRect16(*r, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void MSSCREENTODESKTOP(MSScreenPort* p, Int sx, Int sy, Int* pDx, Int* pDy) {
    if (!p) return;
    POINT pt{sx, sy};
    ClientToScreen(p->hWnd, &pt);
    if (pDx) *pDx = pt.x;
    if (pDy) *pDy = pt.y;
}

void MSSCREENTOPARENT(MSScreenPort* p, Int sx, Int sy, Int* pDx, Int* pDy) {
    if (!p) return;
    POINT pt{sx, sy};
    // Without a parent the target is 0, which stands for the desktop, so the result is in desktop
    // coordinates.
    MapWindowPoints(p->hWnd, GetParent(p->hWnd), &pt, 1);
    if (pDx) *pDx = pt.x;
    if (pDy) *pDy = pt.y;
}

void MSGETSIZEPARENT(MSScreenPort* p, tagRECT* r) {
    if (!p || !r) return;
    RECT wr;
    GetWindowRect(p->hWnd, &wr);
    POINT corners[2] = {{wr.left, wr.top}, {wr.right, wr.bottom}};
    MapWindowPoints(HWND_DESKTOP, GetParent(p->hWnd), corners, 2);
    SetRect16(*r, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void MSVALIDRECT(MSScreenPort* p, tagRECT* r) {
    if (!p) return;
    RECT rr;
    if (r) rr = ToRECT(*r);
    ValidateRect(p->hWnd, r ? &rr : nullptr);
}

void MSINVALIDRECT(MSScreenPort* p, tagRECT* r) {
    if (!p) return;
    RECT rr;
    if (r) rr = ToRECT(*r);
    // FALSE asks for no background erase; PaintWindow lays down the tiles or the brush itself.
    InvalidateRect(p->hWnd, r ? &rr : nullptr, FALSE);
}

void MSSETCLIENTDRAGHEIGHT(MSScreenPort* p, Int height) {
    if (p) p->cDragHeight = height;
}

void MSSETCLIENTSIZEWIDTH(MSScreenPort* p, Int width) {
    if (p) p->cSizeWidth = width;
}

// Only records the choice, and null clears it. The order is enforced later, when
// WM_WINDOWPOSCHANGING reaches another attached child; nothing is restacked here.
void MSSETTOPMOSTCHILD(MSScreenPort* parent, MSScreenPort* child) {
    if (!parent) return;
    if (!child) {
        parent->hTopMostChild = 0;
        return;
    }
    if (GetParent(child->hWnd) != parent->hWnd) {
        GUI.Log("Window not a child in MSSetTopMostChild");
        return;
    }
    Screen* s = ScreenOf(child->hWnd);
    if (!s || !(s->Style() & SWS_ATTACHED)) {
        GUI.Log("Window not SWS_ATTACHED in MSSetTopMostChild");
        return;
    }
    parent->hTopMostChild = child->hWnd;
}

// ---- background, palette and icon ---------------------------------------------------------

void MSSETBACKGROUND(MSScreenPort* p, char color) {
    if (!p) return;
    // The cast keeps colours above 127 from turning into negative indexes where char is signed.
    UChar index = UChar(color);
    if (p->hBkgnd) DeleteObject(p->hBkgnd);
    // On a palette device the brush refers to a palette entry, so it follows the palette that
    // PaintWindow selects. Otherwise the colour is looked up once, now, and a later change of the
    // colour table needs another call. Without a table the result is black.
    if (GPALETTEDEV == 1) {
        if (p->hCurPal) RealizePalette(p->hDC);
        p->hBkgnd = CreateSolidBrush(PALETTEINDEX(index));
    } else {
        UChar r = 0, g = 0, b = 0;
        Screen* s = ScreenOf(p->hWnd);
        if (s && s->GetCTable()) s->GetCTable()->Get(index, &r, &g, &b);
        p->hBkgnd = CreateSolidBrush(RGB(r, g, b));
    }
    InvalidateRect(p->hWnd, nullptr, FALSE);
}

// Only the pointer is stored, and MSCLOSEWINDOW does not free the port. It must stay alive while
// set here, since each repaint reads it.
void MSSETTILING(MSScreenPort* p, GRPort* port) {
    if (p) p->pTilePort = port;
}

void MSSETNCTILING(MSScreenPort* p, GRPort* port) {
    if (p) p->pNCTilePort = port;
}

void MSSETCENTERTILE(MSScreenPort* p, GRPort* port) {
    if (p) p->pCenterTile = port;
}

void MSSETMENU(MSScreenPort* p, UInt hMenu) {
    if (!p || !p->hWnd) return;
    // Measured before the bar changes, so that setting a menu twice or taking it off does not
    // grow the window.
    Int height = MSWINHEIGHT(p);
    SetMenu(p->hWnd, hMenu);
    // MSSIZEWINDOW measures the frame anew with the bar in place. If a 20-pixel bar cuts a client
    // height of 200 to 180, the outer window grows by 20 and the client is 200 again.
    MSSIZEWINDOW(p, MSWINWIDTH(p), height);
}

void MSASSIGNPAL(MSScreenPort* p, Handle hPal) {
    if (!p || GPALETTEDEV != 1) return;
    p->hCurPal = hPal;
    SelectPalette(p->hDC, hPal, FALSE);
}

void MSSETICON(MSScreenPort* p, UInt ID) {
    if (!p) return;
    HICON old = p->hIcon;
    p->hIcon = LoadIcon(GHCURINSTANCE, MAKEINTRESOURCE(ID));
    // The host's task bar shows it too.
    SendMessage(p->hWnd, WM_SETICON, ICON_BIG, LPARAM(p->hIcon));
    // The old icon is destroyed only after the window has been given the new one, so the window
    // never refers to a dead handle.
    if (old) DestroyIcon(old);
    if (IsIconic(p->hWnd)) InvalidateRect(p->hWnd, nullptr, TRUE);
}

// ---- cursors -----------------------------------------------------------------------------

Handle MSLOADCURSOR(Int ID) {
    return LoadCursor(GHCURINSTANCE, MAKEINTRESOURCE(ID));
}

void MSDISPOSECURSOR(Handle hCursor) {
    if (hCursor) DestroyCursor(hCursor);
}

Handle MSSETGLOBALCURSOR(Handle hCursor) {
    return SetCursor(hCursor);
}

void MSSETCURSOR(MSScreenPort* p, Handle hCursor, Int show) {
    if (!p || !hCursor) return;
    p->hCursor = hCursor;
    if (show) SetCursor(hCursor);
}

void MSSETCURSOR(MSScreenPort* p, Handle hCursor) {
    MSSETCURSOR(p, hCursor, Int(1));
}

// Changes only the stored cursor; it appears with the next hit test in the client area. Negative
// IDs other than the two system ones leave the cursor as it was.
void MSSETCURSOR(MSScreenPort* p, Int ID) {
    if (!p) return;
    if (ID >= 0)
        p->hCursor = LoadCursor(GHCURINSTANCE, MAKEINTRESOURCE(ID));
    else if (ID == MS_SYSCURSOR_DEFAULT)
        p->hCursor = LoadCursor(0, IDC_ARROW);
    else if (ID == MS_SYSCURSOR_WAIT)
        p->hCursor = LoadCursor(0, IDC_WAIT);
}

void MSSETCURSOR(MSScreenPort* p, Int ID, Int show) {
    MSSETCURSOR(p, ID);
    if (p && show) SetCursor(p->hCursor);
}

void MSSHOWCURSOR() {
    ShowCursor(TRUE);
}

// ShowCursor keeps a counter and returns its new value; the cursor is hidden below 0. From a count
// of 2 the loop runs three times and ends at -1, after which one MSSHOWCURSOR shows it again. A
// call while already hidden still takes one off, so it needs one more show.
void MSHIDECURSOR() {
    while (ShowCursor(FALSE) >= 0) {
    }
}

// ---- focus, modality and the mouse -------------------------------------------------------

void MSSETFOCUS(MSScreenPort* p) {
    if (!p) return;
    SetFocus(p->hWnd);
    BringWindowToTop(p->hWnd);
}

void MSSETKEYBOARDFOCUS(MSScreenPort* p) {
    if (p) SetFocus(p->hWnd);
}

void MSSETMODALWINDOW(MSScreenPort* p) {
    if (!p) return;
    HWND parent = GetParent(p->hWnd);
    if (parent && IsWindow(parent)) EnableWindow(parent, FALSE);
}

// The parent is found through p's window, so this has to run before that window is destroyed.
// Enabling is not counted: one call undoes any number of MSSETMODALWINDOW calls.
void MSRESETMODALWINDOW(MSScreenPort* p) {
    if (!p) return;
    HWND parent = GetParent(p->hWnd);
    if (parent && IsWindow(parent)) EnableWindow(parent, TRUE);
}

void MSLOCKMOUSE(MSScreenPort* p) {
    if (p) SetCapture(p->hWnd);
}

void MSUNLOCKMOUSE(MSScreenPort* p) {
    // Releases the capture whichever window of this thread holds it; p serves only as a check.
    if (p) ReleaseCapture();
}

void MSGETMOUSEPOS(MSScreenPort* p, Int* mx, Int* my) {
    if (!p) return;
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(p->hWnd, &pt);
    if (mx) *mx = pt.x;
    if (my) *my = pt.y;
}

// The key state is 0x8000 while held: as an unsigned value that is 256 or more.
Int MSLBUTTONDOWN() {
    // The low bit, which can report an earlier press, stays below 256 and so does not count as
    // held.
    return UInt(GetAsyncKeyState(VK_LBUTTON)) >= 256 ? 1 : 0;
}
Int MSRBUTTONDOWN() {
    return UInt(GetAsyncKeyState(VK_RBUTTON)) >= 256 ? 1 : 0;
}

// Reports a release of the chosen button, in the client or the frame area. With a null p, messages
// for all of this thread's windows are examined. With bRemoveEvent set, other mouse messages met
// on the way are thrown away, including presses and moves.
Int MSBUTTONPRESSED(MSScreenPort* p, char bLeftButton, char bRemoveEvent, char bWait) {
    HWND hWnd = p ? p->hWnd : 0;
    UINT clientUp = bLeftButton ? WM_LBUTTONUP : WM_RBUTTONUP;
    UINT ncUp = bLeftButton ? WM_NCLBUTTONUP : WM_NCRBUTTONUP;
    MSG msg;
    if (!bRemoveEvent) {
        // Messages that stay queued would be seen again for ever, so the queue is only asked
        // whether a release of the button is waiting, whatever comes before it.
        for (;;) {
            if (PeekMessage(&msg, hWnd, clientUp, clientUp, PM_NOREMOVE) ||
                PeekMessage(&msg, hWnd, ncUp, ncUp, PM_NOREMOVE))
                return 1;
            if (!bWait) return 0;
            WaitForInput();
        }
    }
    Int result = 0;
    for (;;) {
        while (PeekMessage(&msg, hWnd, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE) ||
               PeekMessage(&msg, hWnd, WM_NCLBUTTONUP, WM_NCLBUTTONUP, PM_REMOVE) ||
               PeekMessage(&msg, hWnd, WM_NCRBUTTONUP, WM_NCRBUTTONUP, PM_REMOVE)) {
            if (msg.message == clientUp || msg.message == ncUp) {
                result = 1;
                // Ends the outer wait, but the inner loop still empties the remaining mouse
                // messages first.
                bWait = 0;
            }
        }
        if (!bWait) return result;
        WaitForInput();
    }
}

// Ctrl and Shift are read from the key state. For Alt the whole queue is pumped: system key
// messages are swallowed and count as a press, all others are dispatched, so window callbacks can
// run inside this call.
Int MSKEYPRESSED(Int nKey) {
    if (nKey == KEY_CTRL) return GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
    if (nKey == KEY_SHIFT) return GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
    if (nKey != KEY_ALT) return 0;
    Int result = 0;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP ||
            msg.message == WM_SYSCHAR) {
            result = 1;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return result;
}

// ---- the base window procedure -----------------------------------------------------------

intptr_t MSWINDOWPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    MSScreenPort* p = RecordOf(hWnd);
    if (!p) return DefWindowProc(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // The menu object owns the bar and outlives the window.
        SetMenu(hWnd, 0);
        p->destroyed = 1;
        if (Attached(p)) {
            MSScreenPort* parent = RecordOf(GetParent(hWnd));
            // Clearing the parent's reference keeps later focus messages from being sent to a dead
            // window.
            if (parent && parent->hActiveChild == hWnd) parent->hActiveChild = 0;
        }
        break;
    case WM_SIZE:
        // A new size moves the centre, so the whole client area has to be redrawn, not just the
        // uncovered strip.
        if (p->pCenterTile) InvalidateRect(hWnd, nullptr, TRUE);
        ReleaseDC(hWnd, p->hDC);
        // The context is replaced on every size or move, so code that uses p->hDC must read it
        // from the record each time and not keep a copy.
        p->hDC = GetDC(hWnd);
        break;
    case WM_MOVE:
        ReleaseDC(hWnd, p->hDC);
        p->hDC = GetDC(hWnd);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Passes the active or inactive look of the frame on to the active child, as attached
        // children do not get it from the platform themselves.
        if (p->hActiveChild) SendMessage(p->hActiveChild, WM_NCACTIVATE, msg == WM_SETFOCUS, 0);
        break;
    case WM_CHILDACTIVATE:
        if (Attached(p)) {
            if (MSScreenPort* parent = RecordOf(GetParent(hWnd))) {
                // The previous child loses its active look before this one gains it, so no two
                // siblings show as active at once.
                if (parent->hActiveChild && parent->hActiveChild != hWnd)
                    SendMessage(parent->hActiveChild, WM_NCACTIVATE, FALSE, 0);
                SendMessage(hWnd, WM_NCACTIVATE, TRUE, 0);
                parent->hActiveChild = hWnd;
            }
        }
        break;
    case WM_WINDOWPOSCHANGING:
        if (Attached(p)) {
            WINDOWPOS* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            MSScreenPort* parent = RecordOf(GetParent(hWnd));
            if (wp && !(wp->flags & SWP_NOZORDER) && parent) {
                HWND top = parent->hTopMostChild;
                // Inserting after the topmost child puts this window directly beneath it, whatever
                // place was asked for. A hidden topmost child is ignored.
                if (top && top != hWnd && IsWindowVisible(top)) wp->hwndInsertAfter = top;
            }
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        if (Attached(p)) {
            SetFocus(hWnd);
            BringWindowToTop(hWnd);
        }
        break;
    case WM_SYSCOMMAND: {
        // The system uses the low four bits itself, so 0xF012 must be compared as 0xF010.
        UINT command = wParam & 0xFFF0;
        // Without a close box there is no system menu to open; a menu bar still opens.
        bool systemMenu = !GetMenu(hWnd) || (command == SC_KEYMENU && lParam == ' ');
        if ((command == SC_KEYMENU || command == SC_MOUSEMENU) && systemMenu &&
            !(p->style & SWS_CLOSEBOX))
            return 0;
        break;
    }
    case WM_PAINT:
        PaintWindow(hWnd, p);
        return 0;
    case WM_NCHITTEST:
        // The platform's own answer comes first; only a plain client hit is then reinterpreted as
        // frame or caption.
        return AdjustHitTest(hWnd, p, DefWindowProc(hWnd, msg, wParam, lParam), lParam);
    default:
        break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}
