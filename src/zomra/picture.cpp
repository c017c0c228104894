// GRPort::LoadPicture: a compressed picture resource into a port, its colours into a table.
#include <cstddef>

#include "global/byteorder.h"
#include "global/inline.h"
#include "ms/mspic.h"
#include "zomra/color.h"
#include "zomra/picload.h"
#include "zomra/port.h"
#include "zomra/rsrc.h"
#include "zomra/zomraerr.h"

namespace {


} // namespace

// Decodes one compressed picture resource straight into this port. The resource is locked, its
// header and palette size are checked, the port is resized, the table takes the colours, and then
// the pixels are unpacked into the bitmap. The order matters: a damaged resource or a failed
// resize returns before the colour table is touched, and FinishPicture runs last because it needs
// both the pixels and the filled table. Each path after a successful GetRes unlocks and then
// releases the resource.
SResult GRPort::LoadPicture(short PicID, short Paloffset, short numColors, CTable& rfCTab) {
    UInt hRes = GetRes(kResPicture, UInt(PicID));
    if (!hRes) {
        GUI.Log("Error: Picture resource not found - ", long(PicID));
        REPORTERROR(ERR_RESOURCENOTFOUND);
        return FAILED;
    }
    const UChar* pRes = static_cast<const UChar*>(LockRes(hRes));
    const size_t size = size_t(MSGETRSRCSIZE(hRes));
    const PicResInfo* pInfo = reinterpret_cast<const PicResInfo*>(pRes);
    // The header and the whole palette must be there before anything is changed.
    size_t nColors = 0, dataStart = 0;
    unsigned w = 0, h = 0;
    if (pRes && size >= kPicHeaderSize) {
        nColors = size_t(pInfo->NumColorsM1) + 1;
        dataStart = kPicHeaderSize + 3 * nColors;
        w = GetMacInt(pInfo->Width);
        h = GetMacInt(pInfo->Height);
    }
    // A resource shorter than its header leaves dataStart at 0, which the size comparison alone
    // would let through, so 0 is tested separately. For example, NumColorsM1 = 15 means 16
    // colours, so the data starts 48 bytes after the header.
    if (!pRes || size < dataStart || dataStart == 0 || w > kPicMaxSide || h > kPicMaxSide) {
        GUI.Log("Error: Picture resource is damaged - ", long(PicID));
        REPORTERROR(ERR_BADPICFORMAT);
        UnlockRes(hRes);
        ReleaseRes(hRes);
        return FAILED;
    }

    tagRECT rArea = {0, 0, Int(w), Int(h)};
    if (ResizePort(&rArea) != SUCCESS) {
        UnlockRes(hRes);
        ReleaseRes(hRes);
        return FAILED;
    }
    CTable* pCTab = TableOrNull(&rfCTab);
    if (pCTab)
        pCTab->Fill(Paloffset, short(Min<size_t>(size_t(Max<short>(numColors, 0)), nColors)),
                    const_cast<UChar*>(pRes + kPicHeaderSize));
    if (BaseAddr())
        MSPICDECOMPRESS(pRes + dataStart, UChar(Paloffset), pInfo->BasePixelSize, rowBytes, w, h,
                        BaseAddr(), size - dataStart);
    FinishPicture(*this, pCTab);
    UnlockRes(hRes);
    ReleaseRes(hRes);
    return SUCCESS;
}
