// The masked bitmap copy of check boxes and radio buttons, built from plain blits and a
// monochrome mask.
#include "ms/msmisc.h"
#include "platform/gdi/gdi.h"

void PCMASKEDBLT(UInt hDC, UInt hBMP, Int px, Int py, Int wd, Int ht, Int ulX, Int ulY) {
    HDC srcDC = CreateCompatibleDC(hDC);
    HDC maskDC = CreateCompatibleDC(hDC);
    HDC workDC = CreateCompatibleDC(hDC);
    HBITMAP maskBmp = CreateBitmap(wd, ht, 1, 1, nullptr);
    HBITMAP workBmp = CreateCompatibleBitmap(hDC, wd, ht);
    HGDIOBJ oldSrc = SelectObject(srcDC, hBMP);
    HGDIOBJ oldMask = SelectObject(maskDC, maskBmp);
    HGDIOBJ oldWork = SelectObject(workDC, workBmp);
    SetBkColor(workDC, RGB(255, 255, 255));
    SetTextColor(workDC, RGB(0, 0, 0));
    SetBkColor(srcDC, RGB(0, 128, 128));

    // Key-coloured source pixels become 1 in the mask, all others 0.
    BitBlt(maskDC, 0, 0, wd, ht, srcDC, ulX, ulY, SRCCOPY);
    BitBlt(workDC, 0, 0, wd, ht, hDC, px, py, SRCCOPY);
    BitBlt(workDC, 0, 0, wd, ht, srcDC, ulX, ulY, SRCINVERT);
    // The mask turns into white (kept) and black (cleared) on the colour bitmap.
    BitBlt(workDC, 0, 0, wd, ht, maskDC, 0, 0, SRCAND);
    BitBlt(workDC, 0, 0, wd, ht, srcDC, ulX, ulY, SRCINVERT);
    BitBlt(hDC, px, py, wd, ht, workDC, 0, 0, SRCCOPY);

    SelectObject(maskDC, oldMask);
    DeleteObject(maskBmp);
    SelectObject(workDC, oldWork);
    DeleteObject(workBmp);
    SelectObject(srcDC, oldSrc);
    DeleteDC(srcDC);
    DeleteDC(maskDC);
    DeleteDC(workDC);
}
