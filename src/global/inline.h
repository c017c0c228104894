// Small helpers shared by every layer: rectangle sizes, minimum and maximum.
#pragma once

#include "global/basetype.h"

inline Int RectWidth(const tagRECT& r) { return Int(r.right - r.left); }
inline Int RectHeight(const tagRECT& r) { return Int(r.bottom - r.top); }

template <typename T> inline T Min(T a, T b) { return a < b ? a : b; }
template <typename T> inline T Max(T a, T b) { return a > b ? a : b; }

inline void SetRect16(tagRECT& r, int l, int t, int rt, int b) {
    r.left = Int(l);
    r.top = Int(t);
    r.right = Int(rt);
    r.bottom = Int(b);
}
