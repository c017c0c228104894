// Machine layer of the sprites: the row loops that draw run-length sprite data into a port's
// bitmap (normal, single colour, stretched), and the accelerated entries this machine lacks.
#pragma once

#include "global/basetype.h"

class Sprite;
class GRPort;

// No transparent colour: every stored pixel is drawn.
constexpr int kSprNoKey = -1;
// Entries of a scale table; tables and drawn sizes never go past them.
constexpr int kSprTableSize = 1024;

// One clipped drawing: where the rows go, which source rows and columns they show, and the
// transparent colour. Rows of the data are the row records of the sprite data block.
struct SprBlit {
    // The first row record.
    const UChar* pData;
    // Bytes of the block from pData on; nothing past them is read.
    Long dataSize;
    // Row records in the block (the sprite's real height).
    Int nRows;
    // The port's pixel memory.
    UChar* pBase;
    // Signed step from one image row to the next one down.
    Long stride;
    // A bottom-up bitmap needs it to find image row y.
    Int portHeight;
    // Destination column -> source column of the gross rectangle.
    const Int* pHorz;
    // Destination row -> source row of the gross rectangle.
    const Int* pVert;
    // Transparent colour 0-255, or kSprNoKey.
    int key;
    // Port position of the first drawn pixel (after clipping).
    Int tlX, tlY; //!< (tlY: its row)
    // Clipped size in port pixels.
    Int width, height; //!< (height: rows)
    // Destination pixels cut away at the left and the top.
    Int xClip, yClip; //!< (yClip: at the top)
    // Real rectangle's corner within the gross rectangle, source pixels.
    Int dxOff, dyOff; //!< (dyOff: its row)
    // The same corner in destination pixels: the tables' starting entries.
    Int hDiff, vDiff; //!< (vDiff: the vertical table's)
};

// The three row loops. They read the row records as they stand at every call, so edits of the
// block show at once. Columns and rows that the tables map outside the stored data are left
// alone, so a table or offset out of step with the data cannot read or write past either.
void DRAWSPRITEASM(const SprBlit& b);
// The same with every drawn pixel in color.
void DRAWMONOSPRITEASM(const SprBlit& b, UChar color);
// The same with separate horizontal and vertical tables.
void DRAWSTRETCHSPRITEASM(const SprBlit& b);

// The instruction sets the row loops are built for, widest first. Drawing uses the widest the
// processor has; tests choose each in turn to compare them.
enum SprRowLoops {
    kSprLoopsWidest, // whatever is widest here
    kSprLoopsAvx512, // 64-byte masked stores (AVX-512BW and BMI2)
    kSprLoopsAvx2,   // 32-byte blends (AVX2)
    kSprLoopsSse2,   // 16-byte blends and byte shuffles (SSE2, SSSE3 when present)
    kSprLoopsPlain,  // one pixel at a time, on any processor
};
// Draws with `loops` from now on; false, with nothing changed, when this processor cannot.
bool MSSPRITEROWLOOPS(int loops);

// This machine has no sprite hardware: both draw nothing and answer 0.
Int MSFASTSPRITEDRAW(Sprite& rfSprite, GRPort& rfPort, int x, int y, int sThru);
// The same at scale num:den.
Int MSFASTSCALEDDRAW(Sprite& rfSprite, GRPort& rfPort, int x, int y, int sThru, int num, int den);
