// Machine layer of FLIC animations: the chunk decoders of the FLI and FLC formats, the markers
// that find the pixels a chunk changes, and the copy of one rectangle of a port to a screen.
#pragma once

#include <cstddef>

#include "global/basetype.h"

struct MSGrafPort;
struct MSScreenPort;

// Where a chunk's pixels go: row y of the picture starts at pBase + y × rowStep (rowStep is
// negative for a bottom-up bitmap); only columns 0 … w − 1 of rows 0 … h − 1 are ever written.
// Every decoded pixel is its stored value + palOffset.
struct FlicTarget {
    // Row 0 of the picture.
    UChar* pBase;
    // Bytes from one row to the next.
    Long rowStep;
    // The picture's width and height in pixels.
    int w;
    int h;
    // Added to every decoded pixel value.
    UChar palOffset;
};

// Each decoder reads its chunk's data from pData up to pEnd and never beyond; what lies past
// the picture's edges or past the data is dropped.
void MSDECODECOLOR256(const UChar* pData, const UChar* pEnd, UChar* pDst);
void MSDECODECOLOR64(const UChar* pData, const UChar* pEnd, UChar* pDst);
void MSDECODEDELTAFLC(const UChar* pData, const UChar* pEnd, const FlicTarget& t);
void MSDECODEDELTAFLI(const UChar* pData, const UChar* pEnd, const FlicTarget& t);
void MSDECODEBYTERUN(const UChar* pData, const UChar* pEnd, const FlicTarget& t);
void MSDECODELITERAL(const UChar* pData, const UChar* pEnd, const FlicTarget& t);

// The same walks, writing 255 into every pixel the chunk writes (palOffset is not used).
void MSDECODEDELTAFLCRECT(const UChar* pData, const UChar* pEnd, const FlicTarget& t);
void MSDECODEDELTAFLIRECT(const UChar* pData, const UChar* pEnd, const FlicTarget& t);
void MSDECODEBYTERUNRECT(const UChar* pData, const UChar* pEnd, const FlicTarget& t);

// Copies the source rectangle of the port's bitmap to the destination's top-left corner in the
// screen's window, through the window's palette on a palette display.
void MSFASTFRAME(MSGrafPort* pGraf, MSScreenPort* pScreen, tagRECT* pSrcRect, tagRECT* pDstRect);
