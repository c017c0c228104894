// Colour tables on the platform: the table is kept as a logical palette whose flags map it one to
// one onto the hardware palette (static colours in place, every other entry in a slot of its own).
#include <cstring>

#include "ms/mscolor.h"
#include "platform/gdi/gdi.h"

// Fills, edits and copies 256-entry colour tables and turns them into platform palettes.
// MSINITCOLORTABLE has to run first: it asks the screen whether it works with a palette and sets
// GSYSCOLS, the number of static colours at each end, and GPALETTEDEV, which the palette calls
// test. Colour changes stay in the table until MSUPDATEPALETTE or MSANIMATEPAL hands a range of it
// to the palette. The flags travel with the colours and decide how the platform places them.
Int GSYSCOLS = 0;
Int GPALETTEDEV = 1;

// The first ten go to entries 0 to 9 and the last ten to 246 to 255, so the order matters.
const UChar sStaticColors[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {164, 200, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// Two 16-bit header fields and 256 four-byte entries make 1028 bytes; AsLogPalette hands the table
// over unconverted and depends on this.
static_assert(sizeof(MSCTable) == 4 + 4 * DACMAX, "the table is a logical palette of 256 entries");
static_assert(sizeof(MSPalEntry) == sizeof(PALETTEENTRY), "entries have the platform's layout");

namespace {

const LOGPALETTE* AsLogPalette(const MSCTable* pCT) {
    return reinterpret_cast<const LOGPALETTE*>(pCT);
}

const PALETTEENTRY* Entries(const MSCTable* pCT, int start) {
    return reinterpret_cast<const PALETTEENTRY*>(MSCTENTRY(pCT, start));
}

bool InTable(int i) {
    return i >= 0 && i < DACMAX;
}

} // namespace

void MSINITCOLORTABLE(MSCTable* pCT) {
    if (!pCT) return;
    pCT->palVersion = 0x300;
    pCT->palNumEntries = DACMAX;
    HDC hdc = GetDC(0);
    if (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) {
        int half = GetDeviceCaps(hdc, NUMCOLORS) / 2;
        // Half the static colours sit at each end: 20 gives 10, so entries 0 to 9 and 246 to 255
        // keep the hardware colours read below. The cap of 128 stops the ends overlapping.
        GSYSCOLS = Int(half < 0 ? 0 : half > DACMAX / 2 ? DACMAX / 2 : half);
        GetSystemPaletteEntries(hdc, 0, DACMAX, reinterpret_cast<PALETTEENTRY*>(MSCTENTRY(pCT, 0)));
    } else {
        GSYSCOLS = 0;
        GPALETTEDEV = 0;
    }
    ReleaseDC(0, hdc);
    for (int i = 0; i < DACMAX; i++) {
        MSPalEntry* e = MSCTENTRY(pCT, i);
        if (i < GSYSCOLS || i >= DACMAX - GSYSCOLS) {
            e->peFlags = 0;
        } else {
            e->peRed = e->peGreen = e->peBlue = 0;
            // Keeps the platform from merging the many black entries into one hardware slot.
            e->peFlags = PC_NOCOLLAPSE;
        }
    }
    if (GPALETTEDEV == 0) {
        for (int k = 0; k < 20; k++) {
            MSPalEntry* e = MSCTENTRY(pCT, k < 10 ? k : DACMAX - 20 + k);
            e->peRed = sStaticColors[k][0];
            e->peGreen = sStaticColors[k][1];
            e->peBlue = sStaticColors[k][2];
        }
    }
}

MSPalHandle MSINITPALETTE(MSCTable* pCT) {
    if (GPALETTEDEV != 1 || !pCT) return 0;
    return CreatePalette(AsLogPalette(pCT));
}

void MSDESTROYPALETTE(MSPalHandle hPal) {
    if (GPALETTEDEV == 1 && hPal) DeleteObject(hPal);
}

void MSUPDATEPALETTE(MSCTable* pCT, MSPalHandle hPal, Int start, Int count) {
    MSCLIPRANGE(start, count);
    if (GPALETTEDEV != 1 || !pCT || !hPal || count == 0) return;
    // Changes the logical palette only; the screen follows when the palette is next realized.
    SetPaletteEntries(hPal, UINT(start), UINT(count), Entries(pCT, start));
}

void MSANIMATEPAL(MSCTable* pCT, MSPalHandle hPal, Int start, Int count) {
    MSCLIPRANGE(start, count);
    if (GPALETTEDEV != 1 || !pCT || !hPal || count == 0) return;
    // Shows on the screen at once, but only for palette entries flagged PC_RESERVED, the flag
    // MSTAGANIMATE sets.
    AnimatePalette(hPal, UINT(start), UINT(count), Entries(pCT, start));
}

void MSGETCTENTRY(MSCTable* pCT, Int i, UChar* r, UChar* g, UChar* b) {
    const bool ok = pCT && InTable(i);
    const MSPalEntry* e = ok ? MSCTENTRY(pCT, i) : nullptr;
    if (r) *r = e ? e->peRed : 0;
    if (g) *g = e ? e->peGreen : 0;
    if (b) *b = e ? e->peBlue : 0;
}

void MSRAWSETCTENTRY(MSCTable* pCT, Int i, UChar r, UChar g, UChar b) {
    if (!pCT || !InTable(i)) return;
    MSPalEntry* e = MSCTENTRY(pCT, i);
    e->peRed = r;
    e->peGreen = g;
    e->peBlue = b;
}

void MSSETCTENTRY(MSCTable* pCT, Int i, UChar r, UChar g, UChar b) {
    if (!pCT || !InTable(i)) return;
    MSPalEntry* e = MSCTENTRY(pCT, i);
    e->peRed = r;
    e->peGreen = g;
    e->peBlue = b;
    e->peFlags = PC_NOCOLLAPSE;
    // A colour equal to a static one would be collapsed onto it by the platform; reserving it
    // keeps the entry on the hardware slot of its own number.
    for (int k = 0; k < DACMAX; k++) {
        // Skips the middle: with 10 static colours k runs 0 to 9, then 246 to 255. With none it
        // jumps to 256 and the loop ends without a match.
        if (k == GSYSCOLS) k = DACMAX - GSYSCOLS;
        if (k >= DACMAX) break;
        const MSPalEntry* s = MSCTENTRY(pCT, k);
        if (s->peRed == r && s->peGreen == g && s->peBlue == b) {
            e->peFlags = PC_RESERVED;
            break;
        }
    }
}

void MSTAGANIMATE(MSCTable* pCT, Int start, Int count) {
    MSCLIPRANGE(start, count);
    if (!pCT) return;
    for (int i = start; i < start + count; i++)
        MSCTENTRY(pCT, i)->peFlags = PC_RESERVED;
}

void MSTAGNONANIMATE(MSCTable* pCT, Int start, Int count) {
    MSCLIPRANGE(start, count);
    if (!pCT) return;
    for (int i = start; i < start + count; i++) {
        // Setting the entry to its own colour chooses the flag afresh; one that equals a static
        // colour ends up PC_RESERVED again.
        const MSPalEntry e = *MSCTENTRY(pCT, i);
        MSSETCTENTRY(pCT, Int(i), e.peRed, e.peGreen, e.peBlue);
    }
}

void MSCOPYCOLORS(MSCTable* pSrc, MSCTable* pDst) {
    if (pSrc && pDst) std::memcpy(pDst, pSrc, sizeof(MSCTable));
}

void MSCOPYRAWCOLORS(MSCTable* pCT, UChar* pData, Int start, Int count) {
    Int skipped = 0;
    MSCLIPRANGE(start, count, &skipped);
    if (!pCT || !pData) return;
    // The buffer is laid out for the range as asked: with 2 entries cut off the front, writing
    // starts at byte 6.
    pData += 3 * skipped;
    for (int k = 0; k < count; k++) {
        const MSPalEntry* e = MSCTENTRY(pCT, start + k);
        pData[3 * k] = e->peRed;
        pData[3 * k + 1] = e->peGreen;
        pData[3 * k + 2] = e->peBlue;
    }
}
