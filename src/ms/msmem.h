// Machine side of memory handles: movable, zero-filled blocks named by 16-bit handles (0 = none).
#pragma once

#include "global/basetype.h"

// A new zero-filled block of size bytes; 0 after reporting ERR_MEMALLOCFAILED.
Handle MSALLOCATEHANDLE(Long size);
// Frees a block; 0 when freed, else the handle (handle 0 is logged).
UInt MSDISPOSEHANDLE(Handle h);
// Locks the block and returns its address; null for handle 0.
void* MSHLOCK(Handle h);
// Undoes one lock; always null.
void* MSHUNLOCK(Handle h);
// Replaces *phData by a new copy of its block, leaving the old one; unchanged on failure.
void MSCOPYHANDLE(Handle* phData);
// Copies size bytes from pSrc to pDst.
void MSCOPYMEM(UChar* pSrc, UChar* pDst, Long size);
// The size of a block in bytes.
Long MSBLOCKSIZE(Handle h);
// Replaces *phData by a block of newSize with the old contents; unchanged on failure.
void MSRESIZEHANDLE(Handle* phData, Long newSize);
// Free memory in bytes, at most 2^31 - 1.
Long MSGETFREEMEM();
// 1 when free memory is below thresholdK KB or a free-resource percentage below 15.
Int MSLOWMEMRESOURCES(Int thresholdK);
