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
    const UChar* pData; // the first row record
    Long dataSize;      // bytes of the block from pData on; nothing past them is read
    Int nRows;          // row records in the block (the sprite's real height)
    UChar* pBase;       // the port's pixel memory
    Long stride;        // signed step from one image row to the next one down
    Int portHeight;     // a bottom-up bitmap needs it to find image row y
    const Int* pHorz;   // destination column -> source column of the gross rectangle
    const Int* pVert;   // destination row -> source row of the gross rectangle
    int key;            // transparent colour 0-255, or kSprNoKey
    Int tlX, tlY;       // port position of the first drawn pixel (after clipping)
    Int width, height;  // clipped size in port pixels
    Int xClip, yClip;   // destination pixels cut away at the left and the top
    Int dxOff, dyOff;   // real rectangle's corner within the gross rectangle, source pixels
    Int hDiff, vDiff;   // the same corner in destination pixels: the tables' starting entries
};

// The three row loops. They read the row records as they stand at every call, so edits of the
// block show at once. Columns and rows that the tables map outside the stored data are left
// alone, so a table or offset out of step with the data cannot read or write past either.
void DRAWSPRITEASM(const SprBlit& b);
void DRAWMONOSPRITEASM(const SprBlit& b, UChar color);
void DRAWSTRETCHSPRITEASM(const SprBlit& b);

// This machine has no sprite hardware: both draw nothing and answer 0.
Int MSFASTSPRITEDRAW(Sprite& rfSprite, GRPort& rfPort, int x, int y, int sThru);
Int MSFASTSCALEDDRAW(Sprite& rfSprite, GRPort& rfPort, int x, int y, int sThru, int num, int den);
