// Basic types of the library: fixed widths behind the names every layer uses.
#pragma once

#include <cstdint>

typedef int8_t Bool;
typedef char Char;
typedef int16_t Int;
typedef uint16_t UInt;
typedef int32_t Long;
typedef uint32_t ULong;
typedef unsigned char UChar;
typedef uint16_t Handle;

typedef Bool* BoolPtr;
typedef Char* CharPtr;
typedef Int* IntPtr;
typedef UInt* UIntPtr;
typedef Long* LongPtr;
typedef ULong* ULongPtr;
typedef UChar* UCharPtr;
typedef Handle* HandlePtr;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A rectangle in pixels. Fills, copies and clip tests treat right and bottom as exclusive;
// POINTINRECT and outlines include them.
struct tagRECT {
    Int left;
    Int top;
    Int right;
    Int bottom;
};
typedef tagRECT Rect;
typedef tagRECT* RectPtr;
