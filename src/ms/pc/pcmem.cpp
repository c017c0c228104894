// Memory handles on the platform's global movable blocks. Blocks do not move on this host; the
// platform counts the locks.
#include <cstdint>

#include "ms/msmem.h"

#include "platform/kernel/kernel.h"
#include "zomra/zomraerr.h"

// Wraps the platform's global memory blocks as handles, which are locked to get a pointer and
// unlocked afterwards. New blocks are filled with zeros, and a failed allocation is reported and
// returns 0. Copying and resizing both fill a new block before they replace the caller's handle,
// so that handle stays as it was when allocation fails.
Handle MSALLOCATEHANDLE(Long size) {
    // A negative size never reaches GlobalAlloc, where the cast would turn -1 into 4294967295
    // bytes.
    Handle h = size >= 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(size)) : 0;
    if (!h) REPORTERROR(ERR_MEMALLOCFAILED);
    return h;
}

UInt MSDISPOSEHANDLE(Handle h) {
    if (!h) {
        GUI.Log("Error: Tried to dispose of NULL Handle in MSDisposeHandle");
        return 0;
    }
    return GlobalFree(h);
}

void* MSHLOCK(Handle h) {
    return h ? GlobalLock(h) : nullptr;
}

void* MSHUNLOCK(Handle h) {
    if (h) GlobalUnlock(h);
    return nullptr;
}

// The original block is not freed; whoever else holds its handle still owns it.
void MSCOPYHANDLE(Handle* phData) {
    if (!phData || !*phData) return;
    Long size = MSBLOCKSIZE(*phData);
    Handle hNew = MSALLOCATEHANDLE(size);
    if (!hNew) return;
    MSCOPYMEM(static_cast<UChar*>(MSHLOCK(*phData)), static_cast<UChar*>(MSHLOCK(hNew)), size);
    MSHUNLOCK(hNew);
    MSHUNLOCK(*phData);
    *phData = hNew;
}

void MSCOPYMEM(UChar* pSrc, UChar* pDst, Long size) {
    hmemcpy(pDst, pSrc, size);
}

Long MSBLOCKSIZE(Handle h) {
    return Long(GlobalSize(h));
}

// Bytes gained by growing are zero. The old block is freed, so other copies of its handle and
// pointers into it become invalid.
void MSRESIZEHANDLE(Handle* phData, Long newSize) {
    if (!phData) return;
    Handle hNew = MSALLOCATEHANDLE(newSize);
    if (!hNew) return;
    Handle hOld = *phData;
    if (hOld) {
        Long oldSize = MSBLOCKSIZE(hOld);
        MSCOPYMEM(static_cast<UChar*>(MSHLOCK(hOld)), static_cast<UChar*>(MSHLOCK(hNew)),
                  oldSize < newSize ? oldSize : newSize);
        MSHUNLOCK(hNew);
        MSHUNLOCK(hOld);
        MSDISPOSEHANDLE(hOld);
    }
    *phData = hNew;
}

// Hosts have more than a signed 32-bit count holds: callers compare it as a size, never as less
// than nothing.
Long MSGETFREEMEM() {
    const DWORD free = GetFreeSpace(0);
    return free > DWORD(INT32_MAX) ? Long(INT32_MAX) : Long(free);
}

Int MSLOWMEMRESOURCES(Int thresholdK) {
    const UINT kLowPercent = 15;
    // A threshold of 512 asks for at least 524288 free bytes.
    if (ULong(MSGETFREEMEM()) < ULong(Long(thresholdK) * 1024)) return 1;
    if (GetFreeSystemResources(GFSR_GDIRESOURCES) < kLowPercent ||
        GetFreeSystemResources(GFSR_USERRESOURCES) < kLowPercent ||
        GetFreeSystemResources(GFSR_SYSTEMRESOURCES) < kLowPercent)
        return 1;
    return 0;
}
