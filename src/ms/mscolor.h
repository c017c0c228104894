// Machine layer of the colour tables: the table record in the platform's logical-palette layout and
// the operations that keep it mapped one to one onto the display's hardware palette.
#pragma once

#include "global/basetype.h"

#define DACMAX 256
#define PALMAX 768

typedef UInt MSPalHandle;

struct MSPalEntry {
    UChar peRed;
    UChar peGreen;
    UChar peBlue;
    UChar peFlags;
};

// The platform's logical palette for 256 entries. Entry i always lies 4 + 4 * i bytes from the
// start of the record, so the record can be handed to the platform as it is.
struct MSCTable {
    UInt palVersion;
    UInt palNumEntries;
    MSPalEntry palPalEntry[1];
    MSPalEntry RGBs[DACMAX - 1];
};

// Entry i of a table, 0 ... 255; callers check the index.
inline MSPalEntry* MSCTENTRY(MSCTable* pCT, int i) {
    return reinterpret_cast<MSPalEntry*>(reinterpret_cast<UChar*>(pCT) + 4 + 4 * i);
}
inline const MSPalEntry* MSCTENTRY(const MSCTable* pCT, int i) {
    return reinterpret_cast<const MSPalEntry*>(reinterpret_cast<const UChar*>(pCT) + 4 + 4 * i);
}

// Narrows a range of entries to the part that lies inside 0 ... 255. A start below 0 drops the
// entries before 0; `skipped` (when given) receives how many were dropped from the front.
inline void MSCLIPRANGE(Int& start, Int& count, Int* skipped = nullptr) {
    int s = start, n = count, skip = 0;
    if (n < 0) n = 0;
    if (s < 0) {
        skip = -s;
        n -= skip;
        s = 0;
    }
    if (s > DACMAX) s = DACMAX;
    if (n > DACMAX - s) n = DACMAX - s;
    if (n < 0) n = 0;
    start = Int(s);
    count = Int(n);
    if (skipped) *skipped = Int(skip);
}

// Number of static colours at each end of the palette (10 on a standard 256-colour display, 0 on a
// display without palette), and whether the display is a palette device.
extern Int GSYSCOLS;
extern Int GPALETTEDEV;
// The static colours put into entries 0 ... 9 and 246 ... 255 when the display has no palette.
extern const UChar sStaticColors[20][3];

void MSINITCOLORTABLE(MSCTable* pCT);
MSPalHandle MSINITPALETTE(MSCTable* pCT);
void MSDESTROYPALETTE(MSPalHandle hPal);
void MSUPDATEPALETTE(MSCTable* pCT, MSPalHandle hPal, Int start, Int count);
void MSANIMATEPAL(MSCTable* pCT, MSPalHandle hPal, Int start, Int count);
void MSGETCTENTRY(MSCTable* pCT, Int i, UChar* r, UChar* g, UChar* b);
void MSRAWSETCTENTRY(MSCTable* pCT, Int i, UChar r, UChar g, UChar b);
void MSSETCTENTRY(MSCTable* pCT, Int i, UChar r, UChar g, UChar b);
void MSTAGANIMATE(MSCTable* pCT, Int start, Int count);
void MSTAGNONANIMATE(MSCTable* pCT, Int start, Int count);
void MSCOPYCOLORS(MSCTable* pSrc, MSCTable* pDst);
void MSCOPYRAWCOLORS(MSCTable* pCT, UChar* pData, Int start, Int count);
