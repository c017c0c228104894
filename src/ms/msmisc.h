// Small drawing services of the machine layer.
#pragma once

#include "global/basetype.h"

// Copies the wd × ht area at (ulX, ulY) of bitmap hBMP to (px, py) of drawing context hDC,
// leaving the destination untouched wherever the source has the key colour (red 0, green 128,
// blue 128).
void PCMASKEDBLT(UInt hDC, UInt hBMP, Int px, Int py, Int wd, Int ht, Int ulX, Int ulY);
