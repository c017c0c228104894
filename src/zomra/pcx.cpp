// GRPort::LoadPCX: 8-bit PCX pictures from "PCXS" resources, with the VGA palette at their end.
#include <cstring>
#include <vector>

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

// A run of `n` (at most 63) bytes of `v`, stored 32 at a time: up to 31 bytes past the run are
// written, into the scratch line's room at its end.
inline void PutRun(UChar* o, UChar v, size_t n) {
    const uint64_t v8 = 0x0101010101010101ull * v;
    for (int k = 0; k < 32; k += 8)
        std::memcpy(o + k, &v8, 8);
    if (n > 32)
        for (int k = 32; k < 64; k += 8)
            std::memcpy(o + k, &v8, 8);
}

// One code of the stream at `p`, which has two bytes or more: its pixel or run at `o`. The
// number of pixels it stands for.
inline size_t PutCode(const UChar*& p, UChar* o, UChar offset, UChar* value) {
    // A pixel is taken as a run of one: pictures mix the two.
    const UChar c = p[0];
    const bool run = c >= 0xC0;
    const size_t n = run ? c & 0x3F : 1;
    *value = UChar((run ? p[1] : c) + offset);
    p += 1 + run;
    PutRun(o, *value, n);
    return n;
}

// The run-length stream: a byte with both top bits set counts (its low six bits) the byte after
// it; any other byte is one pixel. Runs go on from one line into the next; of each line's `bpl`
// bytes the first `w` are pixels. The position after the last line's data.
//
// Each line is decoded into a scratch line that has room for the wide stores of a run, and then
// copied: a line that fits its bitmap row whole (its bytes past `w` land in the row's padding), a
// longer one only its pixels. A line the data ends inside keeps the rest of its row.
const UChar* DECODEPCXRLE(const UChar* p, const UChar* end, UChar* base, size_t stride, unsigned w,
                          unsigned h, unsigned bpl, UChar offset) {
    std::vector<UChar> scratch(size_t(bpl) + 64);
    const size_t keep = bpl > stride ? Min<size_t>(w, bpl) : bpl;
    size_t carry = 0; // what the last run still owes the next line
    UChar value = 0;
    for (unsigned y = 0; y < h; y++) {
        UChar* const line = scratch.data();
        UChar* o = line;
        UChar* const e = o + bpl;
        size_t n = Min(carry, size_t(e - o));
        std::memset(o, value, n);
        o += n;
        carry -= n;
        // Far from the line's end no run can pass it, and far from the data's end every code
        // has its byte.
        if (bpl > 63 && end - p > 1) {
            UChar* const safe = e - 63;
            const UChar* const last = end - 1;
            while (o < safe && p < last)
                o += PutCode(p, o, offset, &value);
        }
        while (o < e) {
            if (end - p >= 2) {
                n = PutCode(p, o, offset, &value);
                const size_t room = size_t(e - o);
                if (n > room) {
                    carry = n - room;
                    n = room;
                }
                o += n;
                continue;
            }
            // The last byte: a pixel, or a count whose byte is missing.
            if (p == end) break;
            const UChar c = *p++;
            if (c >= 0xC0) break;
            *o++ = UChar(c + offset);
        }
        std::memcpy(base + y * stride, line, Min(keep, size_t(o - line)));
        if (o < e) return p; // the data ended inside this line
    }
    return p;
}

} // namespace

SResult GRPort::LoadPCX(int picID, int palOffset, int numColors, CTable& rfCTab) {
    return LoadPictureResource(*this, &GRPort::ReadPCX, kResPcx, picID,
                               "Error: PCX resource not found - ", palOffset, numColors,
                               TableOrNull(&rfCTab));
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
