// Drawing tools of the library: bevelled frames of any thickness, and the pixel dissolve that
// brings a picture into a game window grain by grain.
#pragma once

#include "global/basetype.h"

class GRPort;
class GameWin;

// Nested one-pixel rings inward from *pRect, |level| of them: raised (light top and left) for a
// positive level, sunken for a negative one. *pRect ends inset by |level| on every side, and the
// drawing colour stays at the last ring's top-left colour.
void FRAMEINFORECT(GRPort& rfPort, tagRECT* pRect, short level, short light, short dark);

// Copies *pSrc of rfPort into rfGW's port at (x, y) in passes of `step` rows of a random order,
// showing the area after each pass and waiting `delay` ticks; pixels equal to seeThru (when it is
// 0 or more) are left out. Each pixel is copied exactly once, whatever the random numbers.
void DOFIZZLE(GRPort& rfPort, GameWin& rfGW, tagRECT* pSrc, short x, short y, short seeThru,
              short step, short delay);
void DOFIZZLE(GRPort& rfPort, GameWin& rfGW, tagRECT* pSrc, short x, short y, short seeThru,
              short step);

// One pass of the dissolve: row-order positions i … i + step − 1 (below h). For column c the
// position's row is rotated by pShift[c], so one pass touches a different row in every column.
// Row offsets come from the ports' row tables; nothing is clipped.
void FIZZLELINEASM(const UChar* pSrcBase, UChar* pDstBase, const UInt* pShift, const UInt* pOrder,
                   const Long* pSrcRows, const Long* pDstRows, short i, short w, short h,
                   short step, short srcLeft, short srcTop, short x, short y, short seeThru);

// A pseudo-random number in 0 … n − 1 from the run-time library's 15-bit generator.
int rnd(short n);

// ---- block codecs -----------------------------------------------------------------------------
// Blocks are memory handles; where a block is replaced, the old one is freed and *ph receives
// the new one.

// Run-length encodes the first inLen bytes: records of a control byte c, then for 1 ... 127 one
// byte repeated c times, for 0x81 ... 0xFF the next c - 0x80 bytes as they are. Returns the
// encoded length, or -1 (block unchanged) when the encoded form would not be shorter.
Long RLLENCODE(Handle* phData, Long inLen);
// Decodes the whole block; returns the decoded length, 0 when no block for the result could be
// had (the block is then unchanged). A truncated stream decodes as far as it goes.
Long RLLDECODE(Handle* phData);

// Lossless compression of the first `size` bytes (zlib); returns the compressed length, 0 on
// failure with the block unchanged.
int COMPRESS(Handle* mem, unsigned size);
// Restores exactly what COMPRESS was given from the first `size` bytes; 0 for data that is not
// such a stream or is damaged, or an empty result, with the block unchanged.
int DECOMPRESS(Handle* mem, unsigned size);

// ---- dialogs ----------------------------------------------------------------------------------
class Font;
class Screen;

// The modal choice dialog: pTtl above a column of choices separated by '_' (a radio set's markup:
// '^' preselects, '!' disables, '~' marks a hot key; at most 127 characters each), with OK and
// Cancel. Centred on the screen, or on pScreen as its owner. Returns the index of the last choice
// selected or double-clicked (a double click also closes it), 0 when OK comes first, -1 for
// Cancel or Escape.
int CHOOSEONE(const char* pTtl, const char* pString);
int CHOOSEONE(const char* pTtl, const char* pString, Screen* pScreen);
// The number of choices ('_' count + 1); *pMax gets the pixel width of the widest in rfFont.
int COUNTSELECTIONS(const char* pStrings, int* pMax, Font& rfFont);
// The lines a text is given: its one-line pixel width / maxwidth + 1.
int MAXLINES(const char* pString, int maxwidth, Font& rfFont);
// The choice dialog's callbacks: 101 OK, 102 Cancel; a new selection; a double click.
void CHOOSEBUTTONPROC(short ID);
void CHOOSECHANGESEL(short ID, short sel);
void CHOOSEDBLCLICK(short ID, short sel);
// The answer being built, and the dialog whose modal loop the callbacks end.
extern short sSelect;
extern GameWin* spGW;

// The text-input dialog: pTitle above a one-line edit box that starts with the text in pInput,
// all of it selected, and OK and Cancel where the choice dialog has them. Return or OK copies what
// was typed into pInput (at most size - 1 characters and a zero) and gives 1; Escape or Cancel
// leaves pInput as it was and gives 0. Without a size, pInput must hold 128 bytes.
int GETINPUT(const char* pTitle, char* pInput);
int GETINPUT(const char* pTitle, char* pInput, int size);

// The portable alert box: the machine layer's, with the default title or the given one.
int ALERTBOX(const char* pStr, int msgType, int buttonType);
int ALERTBOX(const char* pTitle, const char* pStr, int msgType, int buttonType);
