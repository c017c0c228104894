// Graphics ports on the platform: each port's pixels are an off-screen bitmap of the WinG service
// with its own drawing context; lines and text go through the platform's drawing into it.
#include <cstring>

#include "global/inline.h"
#include "ms/msgraf.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "ms/msmem.h"
#include "ms/mswin.h"
#include "platform/gdi/gdi.h"
#include "platform/wing/wing.h"
#include "zomra/color.h"
#include "zomra/zomraerr.h"

// Each port couples a WinG device context with an 8-bit bitmap selected into it, so GDI calls on
// the context and direct byte access reach the same pixels. MSINITGRAF builds the pair and
// MSCLOSEGRAF takes it apart; in between, the drawing, colour and copy functions work on the port
// it returned. Text and lines take their colour from one shared index, GCURTEXTCOLOR, looked up in
// the port's own colour table at the moment of drawing. The WinG entry points must have been
// loaded first; while they are null, no port is made and the copies do nothing.
UChar GCURTEXTCOLOR = 0;
// With -1 new ports are bottom-up, with 1 top-down; any other value follows WinG's recommendation.
// It is read when a port is made, so changing it leaves existing ports as they are.
Int sPortPref = 0;

namespace {

// Set once the bottom-up recommendation has been logged.
Int warned = 0;

// A bitmap-info header followed by room for 256 colour entries.
struct DIBHeader {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[DACMAX];
};

// BITMAPINFO declares a single colour entry, while DIBHeader has the same layout with the whole
// table behind it, so the callee can use all the entries.
BITMAPINFO* AsInfo(DIBHeader& h) {
    return reinterpret_cast<BITMAPINFO*>(&h);
}

// Rectangles that merely touch count as disjoint: sides 0 to 10 and 10 to 20 give left 10 and
// right 10, and the result becomes all zeros rather than an inverted or zero-width rectangle.
tagRECT Intersect(const tagRECT& a, const tagRECT& b) {
    tagRECT r{Max(a.left, b.left), Max(a.top, b.top), Min(a.right, b.right),
              Min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) r = tagRECT{0, 0, 0, 0};
    return r;
}

// Turns a table index into the RGB value GDI wants. The entry starts as zeros, so without the WinG
// lookup the answer is black.
COLORREF TableColor(MSGrafPort* p, UChar index) {
    RGBQUAD q{0, 0, 0, 0};
    if (WINGGETDIBCOLORTABLE) WINGGETDIBCOLORTABLE(p->hDC, index, 1, &q);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Selects the font and the current drawing colour into the port's context for one text output.
class TextSetup {
  public:
    // The font that was selected before is kept for the destructor, so the port's context gets it
    // back on every way out of the calling function. The text colour is left set, since the next
    // output sets its own.
    TextSetup(MSGrafPort* p, MSFontHdl hFont) : p_(p) {
        oldFont_ = SelectObject(p->hDC, MSPLATFORMFONT(hFont));
        SetTextColor(p->hDC, TableColor(p, GCURTEXTCOLOR));
    }
    ~TextSetup() {
        if (oldFont_) SelectObject(p_->hDC, oldFont_);
    }
    TextSetup(const TextSetup&) = delete;
    TextSetup& operator=(const TextSetup&) = delete;

  private:
    MSGrafPort* p_;
    HGDIOBJ oldFont_;
};

RECT ToRECT(const tagRECT& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

} // namespace

// ---- bitmaps ------------------------------------------------------------------------------------

MSGrafPort* MSINITGRAF(tagRECT* pRect) {
    if (!pRect) return nullptr;
    const int w = RectWidth(*pRect), h = RectHeight(*pRect);
    if (w <= 0 || h <= 0) return nullptr;
    // Without the off-screen bitmap service there is nothing to call; the port stays empty.
    HDC hdc = WINGCREATEDC && WINGCREATEBITMAP && WINGRECOMMENDDIBFORMAT ? WINGCREATEDC() : 0;
    if (!hdc) {
        GUI.Log("Error: Unable to create DC in MSInitGraf");
        return nullptr;
    }
    DIBHeader info;
    std::memset(&info, 0, sizeof info);
    WINGRECOMMENDDIBFORMAT(AsInfo(info));
    // Rows are padded to a multiple of four bytes, as DIBs require: a width of 5 gives (5 + 3) / 4
    // * 4 = 8. The padded figure becomes the bitmap's width, while the port keeps the requested 5
    // in its width field.
    const int rowBytes = ((w + 3) / 4) * 4;
    info.bmiHeader.biWidth = rowBytes;
    const int recommended = info.bmiHeader.biHeight > 0 ? 1 : -1;
    if (recommended > 0 && warned == 0) {
        GUI.Log("WinG: Recommends bottom-up orientation");
        warned = 1;
    }
    // The sign of the height sets the row order: positive is bottom-up, negative top-down. For a
    // height of 200, preference -1 gives 200, preference 1 gives -200, and otherwise the sign
    // recommended above is applied.
    info.bmiHeader.biHeight = sPortPref == -1 ? h : sPortPref == 1 ? -h : h * recommended;
    // Only the header of the recommendation is wanted; the port starts with a black table until
    // its colours are set.
    std::memset(info.bmiColors, 0, sizeof info.bmiColors);
    HBITMAP hbmp = WINGCREATEBITMAP(hdc, AsInfo(info), nullptr);
    if (!hbmp) {
        GUI.Log("Error: Unable to create Bitmap in MSInitGraf");
        DeleteDC(hdc);
        return nullptr;
    }
    Handle hGraf = MSALLOCATEHANDLE(long(sizeof(MSGrafPort)));
    MSGrafPort* p = static_cast<MSGrafPort*>(MSHLOCK(hGraf));
    if (!p) {
        // The bitmap has not been selected into the context yet, so it can be deleted directly
        // here.
        DeleteObject(hbmp);
        DeleteDC(hdc);
        return nullptr;
    }
    p->hGraf = hGraf;
    p->hDC = hdc;
    p->hClipRgn = 0;
    p->hBMP = hbmp;
    p->rowBytes = Int(rowBytes);
    p->width = Int(w);
    p->height = Int(h);
    // The bitmap that came with the context is kept, because MSCLOSEGRAF must put it back before
    // it can delete the port's own.
    p->hoBMP = SelectObject(hdc, hbmp);
    p->topDown = info.bmiHeader.biHeight < 0 ? 1 : 0;
    SetBkMode(hdc, TRANSPARENT);
    return p;
}

void MSFORCEPORTORIENT(short pref) {
    sPortPref = pref;
}

// Returns null in every case, so a caller can clear its pointer by assigning the result.
MSGrafPort* MSCLOSEGRAF(MSGrafPort* p) {
    if (!p) return nullptr;
    if (p->hDC) {
        // GDI does not delete a bitmap properly while it is selected into a context, so the
        // original one goes back first.
        SelectObject(p->hDC, p->hoBMP);
        DeleteObject(p->hBMP);
        DeleteDC(p->hDC);
    }
    if (p->hClipRgn) DeleteObject(p->hClipRgn);
    // The handle is stored inside the block it refers to, so it is copied out before the block is
    // unlocked and disposed of.
    Handle hGraf = p->hGraf;
    MSHUNLOCK(hGraf);
    MSDISPOSEHANDLE(hGraf);
    return nullptr;
}

int MSROWBYTES(MSGrafPort* p) {
    return p ? p->rowBytes : 0;
}

int MSGRAFORIENT(MSGrafPort* p) {
    return p && p->topDown == 1 ? 1 : 0;
}

// Gives the address of the bitmap's first byte in memory. Whether that is the top or the bottom
// row of the picture depends on MSGRAFORIENT.
UChar* MSLOCKGRAF(MSGrafPort* p) {
    if (!p || !WINGGETDIBPOINTER) return nullptr;
    return static_cast<UChar*>(WINGGETDIBPOINTER(p->hBMP, nullptr));
}

UChar* MSUNLOCKGRAF(MSGrafPort*) {
    return nullptr;
}

// Flips the picture by swapping rows from both ends towards the middle through a one-row buffer.
// With height 5, rows 0 and 4 and then 1 and 3 change places, and row 2 stays. The topDown flag is
// not touched, and if the buffer cannot be had the pixels remain unchanged.
void MSINVERTGRAF(MSGrafPort* p) {
    UChar* base = MSLOCKGRAF(p);
    if (!base) return;
    Handle hRow = MSALLOCATEHANDLE(p->rowBytes);
    UChar* row = static_cast<UChar*>(MSHLOCK(hRow));
    if (row) {
        for (int i = 0; i < p->height / 2; i++) {
            UChar* a = base + Long(i) * p->rowBytes;
            UChar* b = base + Long(p->height - 1 - i) * p->rowBytes;
            std::memcpy(row, a, size_t(p->rowBytes));
            std::memcpy(a, b, size_t(p->rowBytes));
            std::memcpy(b, row, size_t(p->rowBytes));
        }
        MSHUNLOCK(hRow);
    }
    if (hRow) MSDISPOSEHANDLE(hRow);
}

// ---- colour tables of bitmaps -------------------------------------------------------------------

void MSSETGRAFCOLORS(MSGrafPort* p, CTable& rfCTab, short start, short count) {
    Int s = start, n = count;
    // The range is clipped before use because the local array has DACMAX entries; an empty range
    // ends the call.
    MSCLIPRANGE(s, n);
    if (!p || n == 0 || !WINGSETDIBCOLORTABLE) return;
    RGBQUAD colors[DACMAX];
    for (int k = 0; k < n; k++) {
        UChar r, g, b;
        rfCTab.Get(short(s + k), &r, &g, &b);
        // The local array counts from 0 while the table counts from s: with s = 10, colors[0]
        // holds entry 10. RGBQUAD stores blue first, hence the reversed order.
        colors[k] = RGBQUAD{b, g, r, 0};
    }
    WINGSETDIBCOLORTABLE(p->hDC, UINT(s), UINT(n), colors);
}

void MSGETGRAFCOLORS(MSGrafPort* p, CTable& rfCTab, short start, short count) {
    Int s = start, n = count;
    MSCLIPRANGE(s, n);
    if (!p || n == 0 || !WINGGETDIBCOLORTABLE) return;
    RGBQUAD colors[DACMAX];
    UINT got = WINGGETDIBCOLORTABLE(p->hDC, UINT(s), UINT(n), colors);
    // WinG reports how many entries it filled in; the rest of the array is uninitialised and must
    // not reach the table.
    for (UINT k = 0; k < got && int(k) < n; k++)
        rfCTab.Set(short(s + k), colors[k].rgbRed, colors[k].rgbGreen, colors[k].rgbBlue);
}

void MSSYNCHCOLORS(MSGrafPort* p, CTable& rfCTab) {
    MSSETGRAFCOLORS(p, rfCTab, 0, DACMAX);
}

void MSSYNCTABLEWITHPALETTE(MSGrafPort* p, MSPalHandle hPal) {
    if (!p || !hPal || !WINGSETDIBCOLORTABLE) return;
    PALETTEENTRY entries[DACMAX];
    // GetPaletteEntries may fill fewer than DACMAX entries when the palette is smaller; the
    // remaining ones then become black.
    std::memset(entries, 0, sizeof entries);
    GetPaletteEntries(hPal, 0, DACMAX, entries);
    RGBQUAD colors[DACMAX];
    for (int i = 0; i < DACMAX; i++)
        colors[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    WINGSETDIBCOLORTABLE(p->hDC, 0, DACMAX, colors);
}

// ---- lines and clipping -------------------------------------------------------------------------

void MSDRAWLINE(MSGrafPort* p, short x0, short y0, short x1, short y1) {
    if (!p) return;
    HPEN pen = CreatePen(PS_SOLID, 1, TableColor(p, GCURTEXTCOLOR));
    HGDIOBJ old = SelectObject(p->hDC, pen);
    MoveTo(p->hDC, x0, y0);
    // LineTo stops short of its end point, so the pixel at x1, y1 is not drawn.
    LineTo(p->hDC, x1, y1);
    // The pen must leave the context before it is deleted.
    SelectObject(p->hDC, old);
    DeleteObject(pen);
}

void MSSETCLIP(MSGrafPort*, tagRECT*) {}

// ---- copies to windows and ports ----------------------------------------------------------------

void MSBITBLT(MSGrafPort* p, short sx, short sy, short w, short h, MSScreenPort* pScreen, short dx,
              short dy) {
    if (!p || !pScreen || !WINGBITBLT) return;
    // A minimised window shows a miniature of its port, which its next paint makes anew.
    if (IsIconic(pScreen->hWnd)) {
        InvalidateRect(pScreen->hWnd, nullptr, FALSE);
        return;
    }
    // Realising works on the palette already selected into the window's context, so that selection
    // must have been made earlier.
    if (pScreen->hCurPal && GPALETTEDEV == 1) RealizePalette(pScreen->hDC);
    WINGBITBLT(pScreen->hDC, dx, dy, w, h, p->hDC, sx, sy);
}

void MSSTRETCHBLT(MSGrafPort* p, short sx, short sy, short sw, short sh, MSScreenPort* pScreen,
                  short dx, short dy, short dw, short dh) {
    if (!p || !pScreen || !WINGSTRETCHBLT) return;
    if (IsIconic(pScreen->hWnd)) {
        InvalidateRect(pScreen->hWnd, nullptr, FALSE);
        return;
    }
    if (pScreen->hCurPal && GPALETTEDEV == 1) RealizePalette(pScreen->hDC);
    WINGSTRETCHBLT(pScreen->hDC, dx, dy, dw, dh, p->hDC, sx, sy, sw, sh);
}

// Both ends are off-screen ports, so neither the minimised-window check nor the palette step of
// the window version applies.
void MSSTRETCHBLT(MSGrafPort* p, short sx, short sy, short sw, short sh, MSGrafPort* pDst, short dx,
                  short dy, short dw, short dh) {
    if (!p || !pDst || !WINGSTRETCHBLT) return;
    WINGSTRETCHBLT(pDst->hDC, dx, dy, dw, dh, p->hDC, sx, sy, sw, sh);
}

// Copies the screen area pRect, in screen coordinates, to the port's top left corner by way of a
// temporary bitmap. A failed copy is logged and the clean-up still runs.
void MSDOBADTHINGSMAN(MSGrafPort* p, tagRECT* pRect) {
    if (!p || !pRect) return;
    const int w = RectWidth(*pRect), h = RectHeight(*pRect);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    if (!BitBlt(mem, 0, 0, w, h, screen, pRect->left, pRect->top, SRCCOPY))
        GUI.Log("BitBlt error: copy screen to memDC");
    if (!BitBlt(p->hDC, 0, 0, w, h, mem, 0, 0, SRCCOPY))
        GUI.Log("BitBlt error: copy memDC to WinGDC");
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteDC(screen);
    DeleteObject(bmp);
}

// ---- text ---------------------------------------------------------------------------------------

void MSDRAWSTRING(MSGrafPort* p, MSFontHdl hFont, const char* s, short x, short y, tagRECT* pClip,
                  TextJust tj) {
    if (!hFont) {
        GUI.Log("Error: NULL font in MSDrawString");
        return;
    }
    if (!p || !s) return;
    const int w = MSGETTEXTLENGTH(hFont, s), h = MSGETTEXTHEIGHT(hFont);
    tagRECT r{x, y, Int(x + w), Int(y + h)};
    TextSetup setup(p, hFont);
    const int hw = w / 2, hh = h / 2;
    // The point x, y starts as the centre of the text, and each flag shifts it by half a size.
    // With a width of 40, no horizontal flag gives -20, TJ_LEFT gives 0 and TJ_RIGHT gives -40, so
    // the text ends at x.
    int dx = -hw, dy = -hh;
    if (tj & TJ_LEFT) dx += hw;
    if (tj & TJ_TOP) dy += hh;
    if (tj & TJ_BOTTOM) dy -= hh;
    if (tj & TJ_RIGHT) dx -= hw;
    r = tagRECT{Int(r.left + dx), Int(r.top + dy), Int(r.right + dx), Int(r.bottom + dy)};
    // The text starts at the rectangle's corner whatever the clip cuts away.
    UINT align = GetTextAlign(p->hDC);
    // With TA_UPDATECP the text is placed from the current position, which MoveTo sets next, and
    // the old alignment is restored after drawing.
    SetTextAlign(p->hDC, TA_UPDATECP);
    MoveTo(p->hDC, r.left, r.top);
    RECT clip = ToRECT(pClip ? Intersect(r, *pClip) : r);
    DrawText(p->hDC, s, -1, &clip, 0);
    SetTextAlign(p->hDC, align);
}

void MSDRAWSTRING(MSGrafPort* p, MSFontHdl hFont, const char* s, tagRECT* pRect, TextJust tj) {
    if (!hFont) {
        GUI.Log("Error: NULL font in MSDrawString");
        return;
    }
    if (!p || !s || !pRect) return;
    TextSetup setup(p, hFont);
    // Centring needs tj to equal TJ_CENTER exactly. Otherwise the right and bottom bits are handed
    // to DrawText as they are, so their values act directly as DT_ flags.
    UINT format = tj == TJ_CENTER ? DT_CENTER | DT_VCENTER | DT_SINGLELINE
                                  : UINT(tj & (TJ_RIGHT | TJ_BOTTOM));
    RECT r = ToRECT(*pRect);
    DrawText(p->hDC, s, -1, &r, format);
}

void MSDRAWTEXT(MSGrafPort* p, MSFontHdl hFont, const char* s, tagRECT* pRect, TextJust tj) {
    if (!hFont) {
        GUI.Log("Error: NULL font in MSDrawText");
        return;
    }
    if (!p || !s || !pRect) return;
    TextSetup setup(p, hFont);
    // Lines wrap at the rectangle's width, and only the horizontal placement is taken from tj;
    // text starts at the top.
    UINT format = DT_WORDBREAK | (tj == TJ_CENTER ? DT_CENTER : (tj & TJ_RIGHT) ? DT_RIGHT : 0);
    RECT r = ToRECT(*pRect);
    DrawText(p->hDC, s, -1, &r, format);
}
