// Machine layer of the colour tables: the table record in the platform's logical-palette layout and
// the operations that keep it mapped one to one onto the display's hardware palette.
#pragma once

#include "global/basetype.h"

// Entries in a colour table.
#define DACMAX 256
// Bytes of a whole table as red, green, blue triples.
#define PALMAX 768

// A handle of the display palette of a table; 0 when the display has no palette.
typedef UInt MSPalHandle;

// One entry: a colour and how the palette treats it.
struct MSPalEntry {
    // Red, 0 … 255.
    UChar peRed;
    // Green, 0 … 255.
    UChar peGreen;
    // Blue, 0 … 255.
    UChar peBlue;
    // Reserved for animation (changes show at once) or kept apart from the static colours.
    UChar peFlags;
};

// The platform's logical palette for 256 entries. Entry i always lies 4 + 4 * i bytes from the
// start of the record, so the record can be handed to the platform as it is.
struct MSCTable {
    // The layout's version, 0x300.
    UInt palVersion;
    // Always DACMAX.
    UInt palNumEntries;
    // Entry 0.
    MSPalEntry palPalEntry[1];
    // Entries 1 … 255.
    MSPalEntry RGBs[DACMAX - 1];
};

// Entry i of a table, 0 ... 255; callers check the index.
inline MSPalEntry* MSCTENTRY(MSCTable* pCT, int i) {
    return reinterpret_cast<MSPalEntry*>(reinterpret_cast<UChar*>(pCT) + 4 + 4 * i);
}
// The same for a table that is only read.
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
// 1 when the display has a hardware palette, 0 when not.
extern Int GPALETTEDEV;
// The static colours put into entries 0 ... 9 and 246 ... 255 when the display has no palette.
extern const UChar sStaticColors[20][3];

// Fills a table with black, and the static colours at each end: the display's own GSYSCOLS on a
// palette display, else sStaticColors in entries 0 … 9 and 246 … 255.
void MSINITCOLORTABLE(MSCTable* pCT);
// A display palette of the table's colours; 0 without a palette display.
MSPalHandle MSINITPALETTE(MSCTable* pCT);
// Frees a display palette; 0 does nothing.
void MSDESTROYPALETTE(MSPalHandle hPal);
// Copies count entries from start into the display palette; they show when it is next realised.
void MSUPDATEPALETTE(MSCTable* pCT, MSPalHandle hPal, Int start, Int count);
// Shows count animated entries from start on the display at once.
void MSANIMATEPAL(MSCTable* pCT, MSPalHandle hPal, Int start, Int count);
// Reads entry i; black for an index outside the table. Any pointer may be null.
void MSGETCTENTRY(MSCTable* pCT, Int i, UChar* r, UChar* g, UChar* b);
// Sets the colour of entry i and leaves its flags, as palette effects need.
void MSRAWSETCTENTRY(MSCTable* pCT, Int i, UChar r, UChar g, UChar b);
// Sets entry i so that it keeps its own hardware slot, even when its colour equals a static one.
void MSSETCTENTRY(MSCTable* pCT, Int i, UChar r, UChar g, UChar b);
// Marks count entries from start as animated.
void MSTAGANIMATE(MSCTable* pCT, Int start, Int count);
// Marks them as plain entries again.
void MSTAGNONANIMATE(MSCTable* pCT, Int start, Int count);
// Copies the whole table pSrc, flags included, into pDst.
void MSCOPYCOLORS(MSCTable* pSrc, MSCTable* pDst);
// Copies count entries from start out to pData as red, green, blue triples (cut to the table).
void MSCOPYRAWCOLORS(MSCTable* pCT, UChar* pData, Int start, Int count);
