// Byte-order readers for the fields of stored formats: big-endian ("Mac") picture and IFF headers,
// little-endian ("PC") sprites, colour ranges, GIF and PCX.
#pragma once

#include <cstring>

#include "global/basetype.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
// 1 on a big-endian machine, else 0.
#define ZOMRA_BIG_ENDIAN 1
#else
// 1 on a big-endian machine, else 0.
#define ZOMRA_BIG_ENDIAN 0
#endif

// v with its two bytes swapped.
inline UInt ReverseInt(UInt v) {
    return UInt((v >> 8) | (v << 8));
}

// v with its four bytes in reverse order.
inline ULong ReverseLong(ULong v) {
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

// Each takes a value loaded from stored data in the machine's own order and returns the field.
#if ZOMRA_BIG_ENDIAN
// A big-endian 16-bit field.
inline UInt GetMacInt(UInt v) {
    return v;
}
// A big-endian 32-bit field.
inline ULong GetMacLong(ULong v) {
    return v;
}
// A little-endian 16-bit field.
inline UInt GetPCInt(UInt v) {
    return ReverseInt(v);
}
// A little-endian 32-bit field.
inline ULong GetPCLong(ULong v) {
    return ReverseLong(v);
}
#else
// A big-endian 16-bit field.
inline UInt GetMacInt(UInt v) {
    return ReverseInt(v);
}
// A big-endian 32-bit field.
inline ULong GetMacLong(ULong v) {
    return ReverseLong(v);
}
// A little-endian 16-bit field.
inline UInt GetPCInt(UInt v) {
    return v;
}
// A little-endian 32-bit field.
inline ULong GetPCLong(ULong v) {
    return v;
}
#endif

// Stored fields rarely sit at aligned addresses, so they are loaded byte-wise first.
inline UInt PeekInt(const void* p) {
    UInt v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The same for 32 bits.
inline ULong PeekLong(const void* p) {
    ULong v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A stored field at any address: little-endian ("PC") or big-endian ("Mac").
inline UInt ReadPCInt(const void* p) {
    return GetPCInt(PeekInt(p));
}
// A little-endian 32-bit field.
inline ULong ReadPCLong(const void* p) {
    return GetPCLong(PeekLong(p));
}
// A big-endian 16-bit field.
inline UInt ReadMacInt(const void* p) {
    return GetMacInt(PeekInt(p));
}
// A big-endian 32-bit field.
inline ULong ReadMacLong(const void* p) {
    return GetMacLong(PeekLong(p));
}

// Copies a rectangle of four little-endian 16-bit values from resource data.
inline void GetPCRect(tagRECT* pDst, const void* pSrc) {
    const UChar* p = static_cast<const UChar*>(pSrc);
    pDst->left = Int(GetPCInt(PeekInt(p)));
    pDst->top = Int(GetPCInt(PeekInt(p + 2)));
    pDst->right = Int(GetPCInt(PeekInt(p + 4)));
    pDst->bottom = Int(GetPCInt(PeekInt(p + 6)));
}
