// Basic types of the library: fixed widths behind the names every layer uses.
#pragma once

#include <cstdint>

// A truth value: 0 false, anything else true.
typedef int8_t Bool;
// A character.
typedef char Char;
// A signed 16-bit number: coordinates, sizes, colour indices.
typedef int16_t Int;
// An unsigned 16-bit number; also resource and window handles.
typedef uint16_t UInt;
// A signed 32-bit number: byte counts and offsets.
typedef int32_t Long;
// An unsigned 32-bit number: tick counts.
typedef uint32_t ULong;
// A byte: pixels, colour components.
typedef unsigned char UChar;
// A memory block's handle; 0 for none.
typedef uint16_t Handle;

// A pointer to Bool.
typedef Bool* BoolPtr;
// A pointer to Char.
typedef Char* CharPtr;
// A pointer to Int.
typedef Int* IntPtr;
// A pointer to UInt.
typedef UInt* UIntPtr;
// A pointer to Long.
typedef Long* LongPtr;
// A pointer to ULong.
typedef ULong* ULongPtr;
// A pointer to UChar.
typedef UChar* UCharPtr;
// A pointer to Handle.
typedef Handle* HandlePtr;

#ifndef TRUE
// Truth values.
#define TRUE 1
#endif
#ifndef FALSE
// False.
#define FALSE 0
#endif

// A rectangle in pixels. Fills, copies and clip tests treat right and bottom as exclusive;
// POINTINRECT and outlines include them.
struct tagRECT {
    // Left edge, the first column inside.
    Int left;
    // Top edge, the first row inside.
    Int top;
    // Right edge, the first column past the inside for fills and copies.
    Int right;
    // Bottom edge, the first row past the inside for fills and copies.
    Int bottom;
};
// Another name for tagRECT.
typedef tagRECT Rect;
// A pointer to a rectangle.
typedef tagRECT* RectPtr;
