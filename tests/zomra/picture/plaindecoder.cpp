// A plain copy of the picture decoding loop as it stood before its fast paths: the reference the
// decoder is compared with, byte for byte and result for result.
#include "plaindecoder.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned kMaxCodeSize = 12;

} // namespace

// Strings are written backwards from their last pixel, so no pixel stack is needed: the length
// table says in advance where each one ends. A string is written contiguously even across a row
// end; the bytes that ran past the row's picture width are moved on to the next row afterwards,
// which keeps the row padding out of the per-pixel work. Strings of up to eight pixels, nearly all
// of them in a noisy picture, are also kept whole in eight bytes and written with one store; the
// bytes past such a string are overwritten by the strings after it, so the store is only made
// where eight bytes remain before the last pixel.
int PlainDecode(const UChar* pIn, UChar* pOut, UInt* pTables, unsigned width, unsigned height,
                unsigned rowBytes, unsigned basePixelSize, unsigned long inBytes) {
    if (basePixelSize < 1 || basePixelSize > kMaxCodeSize - 1 || rowBytes < width)
        return PIC_BADPARAMS;
    UInt* pfx = pTables;
    UInt* ext = pTables + kPicTableEntries;
    UInt* len = pTables + 2 * kPicTableEntries;

    const unsigned clear = 1u << basePixelSize;
    const unsigned end = clear + 1;
    unsigned codeSize = basePixelSize + 1;
    unsigned codeMask = (1u << codeSize) - 1;
    unsigned next = clear + 2;
    unsigned old = clear;

    uint64_t bits = 0;
    unsigned nbits = 0;
    const UChar* in = pIn;
    const UChar* const inEnd = pIn + inBytes;
    const UChar* blockEnd = pIn; // end of the open sub-block

    // The pixels of each string of up to eight, the first in the low byte; only the entries of
    // the roots and of codes already defined are ever read.
    uint64_t shortString[kPicTableEntries];
    for (unsigned i = 0; i < clear; ++i)
        shortString[i] = ext[i];

    const size_t pad = rowBytes - width;
    UChar* out = pOut;
    size_t left = size_t(width) * height;       // pixels still to come
    unsigned rowsAfter = left ? height - 1 : 0; // rows below the current one
    UChar* rowEnd = left ? pOut + width : pOut; // no address past an empty output
    // Eight-byte stores end at the last pixel's end at the latest.
    const UChar* const pixelsEnd = left ? pOut + size_t(height - 1) * rowBytes + width : pOut;

    for (;;) {
        // Row ends the last string ran past. The last row never overflows: `left` forbids it.
        while (rowsAfter && out >= rowEnd) {
            if (pad) {
                std::memmove(rowEnd + pad, rowEnd, size_t(out - rowEnd));
                out += pad;
            }
            rowEnd += rowBytes;
            --rowsAfter;
        }

        // Inside a sub-block the bit buffer is filled several bytes at once.
        if (nbits < codeSize && blockEnd - in >= 8) {
            uint64_t more;
            std::memcpy(&more, in, 8);
            const unsigned take = (63 - nbits) / 8;
            bits |= (more & (~uint64_t(0) >> (64 - 8 * take))) << nbits;
            in += take;
            nbits += 8 * take;
        }
        while (nbits < codeSize) {
            if (in == blockEnd) {
                if (in == inEnd || *in == 0) return PIC_INPUTENDED;
                size_t blockLen = *in++;
                blockEnd = size_t(inEnd - in) < blockLen ? inEnd : in + blockLen;
                if (in == blockEnd) return PIC_INPUTENDED;
            }
            bits |= uint64_t(*in++) << nbits;
            nbits += 8;
        }
        const unsigned code = unsigned(bits) & codeMask;
        bits >>= codeSize;
        nbits -= codeSize;

        if (code > next) return PIC_BADCODE;
        if (code == end) return PIC_ENDCODE;
        if (code == clear) {
            codeSize = basePixelSize + 1;
            codeMask = (1u << codeSize) - 1;
            next = clear + 2;
            old = clear;
            continue;
        }
        if (old == clear) {
            // Only a root can follow a clear; the table above the roots holds stale strings.
            if (code >= clear) return PIC_BADCODE;
            if (left == 0) return PIC_PASTEND_FIRST;
            *out++ = UChar(ext[code]);
            --left;
            old = code;
            continue;
        }

        UChar first;
        if (code < next) {
            const size_t n = len[code];
            if (n > left) return PIC_PASTEND_OLD;
            if (n <= 8 && pixelsEnd - out >= 8) {
                std::memcpy(out, &shortString[code], 8);
                first = *out;
                out += n;
                left -= n;
            } else {
                UChar* p = out + n;
                unsigned c = code;
                do {
                    *--p = UChar(ext[c]);
                    c = pfx[c];
                } while (p != out);
                first = *out;
                out += n;
                left -= n;
            }
        } else {
            // The code being defined: the string of `old` followed by its own first pixel.
            const size_t n = size_t(len[old]) + 1;
            if (n > left) return PIC_PASTEND_NEW;
            UChar* p = out + n - 1;
            unsigned c = old;
            do {
                *--p = UChar(ext[c]);
                c = pfx[c];
            } while (p != out);
            first = *out;
            out[n - 1] = first;
            out += n;
            left -= n;
        }

        if (next < kPicTableEntries) {
            pfx[next] = UInt(old);
            len[next] = UInt(len[old] + 1);
            ext[next] = first;
            if (len[old] < 8)
                shortString[next] = shortString[old] | uint64_t(first) << (8 * len[old]);
            ++next;
            if (next > codeMask && codeSize < kMaxCodeSize) {
                ++codeSize;
                codeMask = (1u << codeSize) - 1;
            }
        }
        old = code;
    }
}
