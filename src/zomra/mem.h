// Memory handles of the portable layer: movable, zero-filled blocks named by 16-bit handles
// (0 = none), locked to get their address; locks nest.
#pragma once

#include "global/basetype.h"

// A new zero-filled block; on failure ERR_MEMALLOCFAILED is reported and 0 returned.
Handle ALLOCATEHANDLE(Long size);
// 0 when freed, else the handle.
UInt DISPOSEHDL(Handle h);
// The block's address, valid until its matching HDLUNLOCK; null for handle 0.
void* HDLLOCK(Handle h);
// Always null, so that a caller can clear its pointer with the result.
void* HDLUNLOCK(Handle h);
// Replaces *phData by a new block with a copy of the old one's contents; the old block stays as
// it was. Unchanged when the new block cannot be had.
void COPYHANDLE(Handle* phData);
// Copies size bytes from pSrc to pDst (note the order: source first).
void COPYMEM(UChar* pSrc, UChar* pDst, Long size);
// The size of a block in bytes.
Long BLOCKSIZE(Handle h);
// A new block of newSize holding the old contents up to the smaller size (zero beyond); the old
// block is freed. Unchanged when the new block cannot be had.
void RESIZEHANDLE(Handle* phData, Long newSize);
// Free memory in bytes, at most 2^31 - 1.
Long GETFREEMEM();
