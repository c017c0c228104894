// Straight copies into a window's pixels that store only the bytes that differ and answer the area
// that changed, so that a program copying its whole frame presents only what moved in it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::gdi {

// The changed part of a block, in its own columns and rows; empty (left == right) when nothing
// changed.
struct ChangedArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Copies `h` rows of `w` bytes from `s` into `d` (rows `sstep` and `dstep` bytes apart) and
// answers the bounding rectangle of the bytes that differed.
ChangedArea CopyChangedRows(uint8_t* d, ptrdiff_t dstep, const uint8_t* s, ptrdiff_t sstep, int w,
                            int h);

// The ways the copy is done, for tests that hold the vector ones against the plain one; a way is
// available when the processor has its instructions.
enum class ChangedCopy { Plain, Avx2, Avx512 };
bool ChangedCopyAvailable(ChangedCopy way);
ChangedArea CopyChangedRowsWith(ChangedCopy way, uint8_t* d, ptrdiff_t dstep, const uint8_t* s,
                                ptrdiff_t sstep, int w, int h);

} // namespace platform::gdi
