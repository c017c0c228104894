// GRPort::LoadPCX: 8-bit PCX pictures from "PCXS" resources, with the VGA palette at their end.
#include <cstring>

#include "global/byteorder.h"
#include "global/inline.h"
#include "zomra/color.h"
#include "zomra/picload.h"
#include "zomra/port.h"
#include "zomra/rsrc.h"

namespace {

constexpr size_t kPcxHeader = 128;
constexpr size_t kVgaPalette = 768;

// The header fields the loader reads, at their stored offsets.
struct PCXHeader {
    unsigned Mfg, Ver, Encode, Bpp;
    unsigned X1, Y1, X2, Y2;
    unsigned Planes, Bpl;
};

PCXHeader ReadHeader(const UChar* p) {
    PCXHeader h;
    h.Mfg = p[0];
    h.Ver = p[1];
    h.Encode = p[2];
    h.Bpp = p[3];
    h.X1 = GetPCInt(PeekInt(p + 4));
    h.Y1 = GetPCInt(PeekInt(p + 6));
    h.X2 = GetPCInt(PeekInt(p + 8));
    h.Y2 = GetPCInt(PeekInt(p + 10));
    h.Planes = p[65];
    h.Bpl = GetPCInt(PeekInt(p + 66));
    return h;
}

// The run-length stream: a byte with both top bits set counts (its low six bits) the byte after
// it; any other byte is one pixel. Runs go on from one line into the next; of each line's `bpl`
// bytes the first `w` are pixels. The position after the last line's data.
const UChar* DECODEPCXRLE(const UChar* p, const UChar* end, UChar* base, size_t stride, unsigned w,
                          unsigned h, unsigned bpl, UChar offset) {
    const unsigned keep = Min(w, bpl);
    unsigned run = 0;
    UChar value = 0;
    for (unsigned y = 0; y < h; y++) {
        UChar* row = base + y * stride;
        unsigned x = 0;
        while (x < bpl) {
            if (run == 0) {
                if (p == end) return p;
                const UChar c = *p++;
                if ((c & 0xC0) != 0xC0) {
                    if (x < keep) row[x] = UChar(c + offset);
                    x++;
                    continue;
                }
                if (p == end) return p;
                run = c & 0x3F;
                value = UChar(*p++ + offset);
                continue;
            }
            const unsigned n = Min(run, bpl - x);
            if (x < keep) std::memset(row + x, value, Min(n, keep - x));
            x += n;
            run -= n;
        }
    }
    return p;
}

} // namespace

SResult GRPort::LoadPCX(int picID, int palOffset, int numColors, CTable& rfCTab) {
    return LoadPictureResource(*this, &GRPort::ReadPCX, kResPcx, picID,
                               "Error: PCX resource not found - ", palOffset, numColors,
                               TableOrNull(rfCTab));
}

SResult GRPort::ReadPCX(const UChar* pData, size_t size, int palOffset, int numColors,
                        CTable* pCTab, const PicName& name) {
    UChar raw[kPcxHeader] = {};
    if (pData) std::memcpy(raw, pData, Min(size, kPcxHeader));
    const PCXHeader head = ReadHeader(raw);
    if (!pData || size < kPcxHeader || (head.Mfg != 10 && head.Encode == 0))
        return REJECTPICTURE("Error: Not a PCX file - ", name, ERR_BADPICFORMAT);
    if (head.Bpp != 8 && head.Planes != 1)
        return REJECTPICTURE("Error: Not a 256 color or 1plane PCX resource - ", name,
                             ERR_BADPICFORMAT);
    const unsigned w = head.X2 + 1, h = head.Y2 + 1;
    if (w > 0x7FFF || h > 0x7FFF)
        return REJECTPICTURE("Error: Not a PCX file - ", name, ERR_BADPICFORMAT);
    tagRECT rArea = {0, 0, Int(w), Int(h)};
    if (ResizePort(&rArea) != SUCCESS) return FAILED;
    const UChar* end = pData + size;
    const UChar* after = pData + kPcxHeader;
    if (BaseAddr())
        after = DECODEPCXRLE(after, end, BaseAddr(), size_t(rowBytes), w, h, head.Bpl,
                             UChar(palOffset));
    if (pCTab && after < end && *after == 0x0C && size_t(end - after) > kVgaPalette)
        pCTab->Fill(short(palOffset), short(PictureColorCount(palOffset, numColors, 256)),
                    const_cast<UChar*>(after + 1));
    FinishPicture(*this, pCTab);
    return SUCCESS;
}
