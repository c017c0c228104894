// Machine side of memory handles: movable, zero-filled blocks named by 16-bit handles (0 = none).
#pragma once

#include "global/basetype.h"

Handle MSALLOCATEHANDLE(Long size);
UInt MSDISPOSEHANDLE(Handle h);
void* MSHLOCK(Handle h);
void* MSHUNLOCK(Handle h);
void MSCOPYHANDLE(Handle* phData);
void MSCOPYMEM(UChar* pSrc, UChar* pDst, Long size);
Long MSBLOCKSIZE(Handle h);
void MSRESIZEHANDLE(Handle* phData, Long newSize);
Long MSGETFREEMEM();
// 1 when free memory is below thresholdK KB or a free-resource percentage below 15.
Int MSLOWMEMRESOURCES(Int thresholdK);
