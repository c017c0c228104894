// GRPort::LoadLBM: IFF pictures from "LBMS" resources, chunky (PBM) and interleaved-plane (ILBM)
// bodies, uncompressed or ByteRun1.
#include <cstring>
#include <vector>

#include "global/byteorder.h"
#include "global/inline.h"
#include "zomra/color.h"
#include "zomra/picload.h"
#include "zomra/port.h"
#include "zomra/rsrc.h"

namespace {


// The IFF bitmap header with its fields in the machine's order.
struct BMHD {
    unsigned w, h, x, y;
    unsigned nPlanes, masking, compression, pad1;
    unsigned transparentColor;
    unsigned xAspect, yAspect;
    unsigned pageWidth, pageHeight;
};

BMHD ReadHeader(const UChar* p, size_t n) {
    UChar raw[20] = {};
    std::memcpy(raw, p, n < sizeof raw ? n : sizeof raw);
    BMHD b;
    b.w = GetMacInt(PeekInt(raw));
    b.h = GetMacInt(PeekInt(raw + 2));
    b.x = GetMacInt(PeekInt(raw + 4));
    b.y = GetMacInt(PeekInt(raw + 6));
    b.nPlanes = raw[8];
    b.masking = raw[9];
    b.compression = raw[10];
    b.pad1 = raw[11];
    b.transparentColor = GetMacInt(PeekInt(raw + 12));
    b.xAspect = raw[14];
    b.yAspect = raw[15];
    b.pageWidth = GetMacInt(PeekInt(raw + 16));
    b.pageHeight = GetMacInt(PeekInt(raw + 18));
    return b;
}

// The body's bytes, read forward; reads past the end give nothing.
struct Body {
    const UChar* p;
    const UChar* end;
};

// One row of `n` bytes into pOut: stored as is (compression 0) or ByteRun1 (1); any other
// compression leaves the row alone. Runs past the row's end are cut there.
void GETROW(Body& rfBody, UChar* pOut, size_t n, unsigned compression) {
    if (compression == 0) {
        const size_t k = Min<size_t>(n, size_t(rfBody.end - rfBody.p));
        std::memcpy(pOut, rfBody.p, k);
        rfBody.p += k;
        return;
    }
    if (compression != 1) return;
    size_t x = 0;
    while (x < n && rfBody.p < rfBody.end) {
        const int c = int(static_cast<signed char>(*rfBody.p++));
        if (c >= 0) {
            size_t k = Min<size_t>(size_t(c) + 1, size_t(rfBody.end - rfBody.p));
            const size_t put = Min(k, n - x);
            std::memcpy(pOut + x, rfBody.p, put);
            rfBody.p += k;
            x += put;
        } else if (c != -128) {
            if (rfBody.p == rfBody.end) break;
            const size_t put = Min<size_t>(size_t(1 - c), n - x);
            std::memset(pOut + x, *rfBody.p++, put);
            x += put;
        }
    }
}

// One ILBM row: each plane row gives one bit of every pixel, plane 0 the lowest, the leftmost
// pixel in each byte's top bit; a mask plane, when there is one, is read and dropped.
void READROW(Body& rfBody, UChar* pRow, unsigned w, size_t planeBytes, const BMHD& rfHead,
             UChar* pPlane) {
    std::memset(pRow, 0, w);
    for (unsigned plane = 0; plane < rfHead.nPlanes; plane++) {
        std::memset(pPlane, 0, planeBytes);
        GETROW(rfBody, pPlane, planeBytes, rfHead.compression);
        const UChar bit = UChar(1u << plane);
        for (unsigned x = 0; x < w; x++)
            if (pPlane[x >> 3] & (0x80 >> (x & 7))) pRow[x] |= bit;
    }
    if (rfHead.masking == 1) GETROW(rfBody, pPlane, planeBytes, rfHead.compression);
}

void AddOffset(UChar* p, size_t n, UChar offset) {
    if (offset)
        for (size_t i = 0; i < n; i++)
            p[i] = UChar(p[i] + offset);
}

} // namespace

SResult GRPort::LoadLBM(int picID, int palOffset, int numColors, CTable& rfCTab) {
    return LoadPictureResource(*this, &GRPort::ReadLBM, kResLbm, picID,
                               "Error: LBM resource not found - ", palOffset, numColors,
                               TableOrNull(rfCTab));
}

SResult GRPort::ReadLBM(const UChar* pData, size_t size, int palOffset, int numColors,
                        CTable* pCTab, const PicName& name) {
    if (!pData || size < 4 || std::memcmp(pData, "FORM", 4) != 0)
        return REJECTPICTURE("Error: LBM Resource must have FORM - ", name, ERR_BADPICFORMAT);
    const bool pbm = size >= 12 && std::memcmp(pData + 8, "PBM ", 4) == 0;
    if (!pbm && (size < 12 || std::memcmp(pData + 8, "ILBM", 4) != 0))
        return REJECTPICTURE("Error: LBM Resource is not a ILBM/PBM - ", name, ERR_BADPICFORMAT);

    BMHD head = ReadHeader(pData, 0);
    Body body{pData + size, pData + size};
    size_t at = 12;
    while (size - at >= 8) {
        const UChar* chunk = pData + at;
        ULong ckSize = GetMacLong(PeekLong(chunk + 4));
        if (ckSize & 1) ckSize++;
        const size_t have = Min<size_t>(size_t(ckSize), size - at - 8);
        if (std::memcmp(chunk, "BMHD", 4) == 0) {
            head = ReadHeader(chunk + 8, have);
            if (head.nPlanes > 8) {
                REPORTERROR(ERR_BADPICFORMAT);
                return FAILED;
            }
        } else if (std::memcmp(chunk, "CMAP", 4) == 0) {
            // Never more colours than the chunk holds.
            if (pCTab)
                pCTab->Fill(short(palOffset),
                            short(PictureColorCount(palOffset, numColors, int(have / 3))),
                            const_cast<UChar*>(chunk + 8));
        } else if (std::memcmp(chunk, "BODY", 4) == 0) {
            body.p = chunk + 8;
            body.end = chunk + 8 + have;
            break;
        }
        at += 8 + have;
    }

    if (head.w == 1 && head.h == 1) head.w = head.h = 0;
    const size_t rowBytes8 = pbm ? size_t(head.w + (head.w & 1)) : size_t((head.w + 15) / 16) * 2;
    const unsigned portWidth = head.nPlanes <= 4 ? head.w + (head.w & 1) : head.w;
    if (portWidth > 0x7FFF || head.h > 0x7FFF)
        return REJECTPICTURE("Error: LBM Resource is not a ILBM/PBM - ", name, ERR_BADPICFORMAT);
    tagRECT rArea = {0, 0, Int(portWidth), Int(head.h)};
    if (ResizePort(&rArea) != SUCCESS) return FAILED;
    if (UChar* base = BaseAddr()) {
        const size_t stride = size_t(rowBytes);
        const UChar offset = UChar(palOffset);
        // A chunky row may be wider than the picture by its padding byte, which lands in the
        // bitmap's own row padding, never in the next row.
        const size_t chunky = Min(rowBytes8, stride);
        std::vector<UChar> plane(pbm ? 0 : rowBytes8 + 1);
        std::vector<UChar> scratch(pbm && chunky < rowBytes8 ? rowBytes8 : 0);
        for (unsigned y = 0; y < head.h; y++) {
            UChar* row = base + y * stride;
            if (pbm) {
                if (!scratch.empty()) {
                    GETROW(body, scratch.data(), rowBytes8, head.compression);
                    std::memcpy(row, scratch.data(), chunky);
                } else {
                    GETROW(body, row, rowBytes8, head.compression);
                }
                if (head.compression <= 1) AddOffset(row, chunky, offset);
            } else {
                READROW(body, row, Min<unsigned>(head.w, unsigned(stride)), rowBytes8, head,
                        plane.data());
                AddOffset(row, Min<size_t>(head.w, stride), offset);
            }
        }
    }
    FinishPicture(*this, pCTab);
    return SUCCESS;
}
