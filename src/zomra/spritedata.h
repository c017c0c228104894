// The pieces of the sprite data block that the sprite files share: its row records, its
// little-endian fields, locking it for one operation, and the scale tables made on first use.
#pragma once

#include <climits>

#include "global/basetype.h"
#include "global/byteorder.h"
#include "zomra/mem.h"

namespace sprdata {

// Sets up the global scale if nothing has yet.
void EnsureSpriteScales();

inline bool FitsInt(long v) {
    return v >= SHRT_MIN && v <= SHRT_MAX;
}

// The address of a block for one operation; the block's lock count is as before afterwards.
class BlockLock {
  public:
    BlockLock(Handle h, UChar* pLocked)
        : h_(h), p_(pLocked ? pLocked : static_cast<UChar*>(h ? HDLLOCK(h) : nullptr)),
          locked_(!pLocked && p_) {}
    ~BlockLock() {
        if (locked_) HDLUNLOCK(h_);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    UChar* get() const { return p_; }

  private:
    Handle h_;
    UChar* p_;
    bool locked_;
};

inline void PutPCInt(UChar* p, int v) {
    p[0] = UChar(v & 0xFF);
    p[1] = UChar((v >> 8) & 0xFF);
}

inline Int GetInt(const UChar* p) {
    return Int(GetPCInt(PeekInt(p)));
}

// A row record of a data block, found by walking the records before it.
struct RowSpan {
    int skip;
    int count;
    const UChar* pixels;
};

// The row records of a block, one per row; false when the block does not hold `rows` records
// whose pixels lie within the columns first … last − 1 (counted from the gross left edge).
inline bool WalkRows(const UChar* p, Long size, int rows, int first, int last, RowSpan* pOut) {
    Long at = 0;
    for (int r = 0; r < rows; r++) {
        if (size - at < 4) return false;
        const int skip = GetInt(p + at), count = GetInt(p + at + 2);
        if (skip < 0 || count < 0 || size - at - 4 < count) return false;
        if (count > 0 && (skip < first || skip + count > last)) return false;
        if (pOut) pOut[r] = RowSpan{skip, count, p + at + 4};
        at += 4 + count;
    }
    return true;
}

} // namespace sprdata
