// The portable names of the memory handles; the machine layer does the work.
#include "zomra/mem.h"

#include "ms/msmem.h"

Handle ALLOCATEHANDLE(Long size) {
    return MSALLOCATEHANDLE(size);
}
UInt DISPOSEHDL(Handle h) {
    return MSDISPOSEHANDLE(h);
}
void* HDLLOCK(Handle h) {
    return MSHLOCK(h);
}
void* HDLUNLOCK(Handle h) {
    return MSHUNLOCK(h);
}
void COPYHANDLE(Handle* phData) {
    MSCOPYHANDLE(phData);
}
void COPYMEM(UChar* pSrc, UChar* pDst, Long size) {
    MSCOPYMEM(pSrc, pDst, size);
}
Long BLOCKSIZE(Handle h) {
    return MSBLOCKSIZE(h);
}
void RESIZEHANDLE(Handle* phData, Long newSize) {
    MSRESIZEHANDLE(phData, newSize);
}
Long GETFREEMEM() {
    return MSGETFREEMEM();
}
