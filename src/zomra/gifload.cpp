// GRPort::LoadGIF: a GIF picture from a "GIFS" resource or a file into a port. The image data is
// decoded by the same LZW decoder as the library's own pictures.
#include <cstring>

#include "global/byteorder.h"
#include "ms/msmem.h"
#include "ms/mspic.h"
#include "zomra/color.h"
#include "zomra/diskfile.h"
#include "zomra/picload.h"
#include "zomra/port.h"
#include "zomra/rsrc.h"

namespace {

const char kNotFound[] = "Error: GIF resource not found - ";
const char kNoBlock[] = "Error: GIF Image Block not found - ";

constexpr size_t kScreenHeader = 13; // signature, screen size, flags, background, aspect
constexpr size_t kImageHeader = 9;   // left, top, width, height, flags

size_t ColorTableBytes(UChar flags) {
    return 3 * (size_t(1) << ((flags & 7) + 1));
}

// Extension blocks (comments, graphic controls, applications) may stand before the image; each
// is its label and a chain of sub-blocks. The position of the image separator, or 0.
size_t FindImage(const UChar* p, size_t at, size_t size) {
    while (at < size) {
        if (p[at] == 0) {
            at++;
        } else if (p[at] == 0x2C) {
            return at;
        } else if (p[at] == 0x21) {
            at += 2;
            while (at < size && p[at] != 0)
                at += size_t(p[at]) + 1;
            at++;
        } else {
            return 0;
        }
    }
    return 0;
}

} // namespace

SResult GRPort::LoadGIF(int picID, int palOffset, int numColors, CTable& rfCTab) {
    return LoadPictureResource(*this, &GRPort::ReadGIF, kResGif, picID, kNotFound, palOffset,
                               numColors, TableOrNull(rfCTab));
}

SResult GRPort::LoadGIF(const char* picName, int palOffset, int numColors, CTable& rfCTab) {
    const PicName name{picName ? picName : "", 0};
    DiskFile file;
    if (!picName || !file.Open(picName))
        return REJECTPICTURE(kNotFound, name, ERR_RESOURCENOTFOUND);
    const Long size = file.Size();
    Handle h = size > 0 ? MSALLOCATEHANDLE(size) : 0;
    if (size > 0 && !h) return FAILED;
    UChar* pData = h ? static_cast<UChar*>(MSHLOCK(h)) : nullptr;
    SResult result;
    if (!pData || !file.Read(pData, size))
        result = REJECTPICTURE(kNotFound, name, ERR_RESOURCENOTFOUND);
    else
        result = ReadGIF(pData, size_t(size), palOffset, numColors, TableOrNull(rfCTab), name);
    if (h) {
        MSHUNLOCK(h);
        MSDISPOSEHANDLE(h);
    }
    return result;
}

SResult GRPort::ReadGIF(const UChar* pData, size_t size, int palOffset, int numColors,
                        CTable* pCTab, const PicName& name) {
    if (!pData || size < 3 || std::memcmp(pData, "GIF", 3) != 0)
        return REJECTPICTURE("Error: Resource is not a GIF - ", name, ERR_BADPICFORMAT);
    if (size < kScreenHeader || !(pData[10] & 0x80))
        return REJECTPICTURE("Error: GIF contains no global color map - ", name, ERR_BADPICFORMAT);
    const size_t mapBytes = ColorTableBytes(pData[10]);
    const size_t mapEnd = kScreenHeader + mapBytes;
    // Everything up to the image data is checked before the port or the table changes.
    size_t at = mapEnd <= size ? FindImage(pData, mapEnd, size) : 0;
    if (at == 0 || size - at < 1 + kImageHeader + 1)
        return REJECTPICTURE(kNoBlock, name, ERR_BADPICFORMAT);
    const UChar* desc = pData + at + 1;
    const unsigned w = GetPCInt(PeekInt(desc + 4)), h = GetPCInt(PeekInt(desc + 6));
    at += 1 + kImageHeader;
    if (desc[8] & 0x80) {
        GUI.Log("Warning: Skipping local color table");
        at += ColorTableBytes(desc[8]);
    }
    if (at >= size || w > 0x7FFF || h > 0x7FFF)
        return REJECTPICTURE(kNoBlock, name, ERR_BADPICFORMAT);

    if (pCTab)
        pCTab->Fill(short(palOffset),
                    short(PictureColorCount(palOffset, numColors, int(mapBytes / 3))),
                    const_cast<UChar*>(pData + kScreenHeader));
    tagRECT rArea = {0, 0, Int(w), Int(h)};
    if (ResizePort(&rArea) != SUCCESS) return FAILED;
    const unsigned codeSize = pData[at];
    if (BaseAddr())
        MSPICDECOMPRESS(pData + at + 1, UChar(palOffset), codeSize, unsigned(rowBytes), w, h,
                        BaseAddr(), size - at - 1);
    FinishPicture(*this, pCTab);
    return SUCCESS;
}
