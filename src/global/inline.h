// Small helpers shared by every layer: rectangle sizes, minimum and maximum.
#pragma once

#include "global/basetype.h"

// The width of r, right - left.
inline Int RectWidth(const tagRECT& r) { return Int(r.right - r.left); }
// The height of r, bottom - top.
inline Int RectHeight(const tagRECT& r) { return Int(r.bottom - r.top); }

// The smaller of a and b.
template <typename T> inline T Min(T a, T b) { return a < b ? a : b; }
// The larger of a and b.
template <typename T> inline T Max(T a, T b) { return a > b ? a : b; }

// Sets r to (l, t, rt, b), each cut to 16 bits.
inline void SetRect16(tagRECT& r, int l, int t, int rt, int b) {
    r.left = Int(l);
    r.top = Int(t);
    r.right = Int(rt);
    r.bottom = Int(b);
}
