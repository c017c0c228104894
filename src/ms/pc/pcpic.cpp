// The compressed picture format on this machine: the LZW decoding loop with its row-end handling,
// and the converter that turns GIF files into pictures (giflib reads them).
#include "ms/mspic.h"

#include <cstring>

#include <gif_lib.h>

#include "global/byteorder.h"
#include "global/inline.h"
#include "ms/msmem.h"
#include "zomra/diskfile.h"
#include "zomra/zomraerr.h"

namespace {

constexpr UInt kNoPrefix = 0xFFFF;
constexpr unsigned kMaxCodeSize = 12;

} // namespace

void PICINITTABLES(UInt* pTables, UChar paletteOffset) {
    UInt* pfx = pTables;
    UInt* ext = pTables + kPicTableEntries;
    UInt* len = pTables + 2 * kPicTableEntries;
    for (unsigned i = 0; i < kPicTableEntries; ++i) {
        pfx[i] = kNoPrefix;
        ext[i] = UInt((paletteOffset + i) & 0xFF);
        len[i] = 1;
    }
}

namespace {

// Strings of up to this many pixels are kept whole in their table entry, beside their length.
constexpr size_t kWhole = 7;

// Writes the `n` pixels of the long string `code` at `out`, backwards from the last one along the
// prefix chain down to the whole string it starts with, which is stored in two overlapping
// words: exactly the string's bytes are written.
void WriteLongString(UChar* out, size_t n, unsigned code, const UInt* pfx, const UInt* ext,
                     const uint64_t* entry) {
    UChar* p = out + n;
    while (p != out + kWhole) {
        *--p = UChar(ext[code]);
        code = pfx[code];
    }
    const uint64_t whole = entry[code] >> 8;
    const uint32_t head = uint32_t(whole), tail = uint32_t(whole >> 24);
    std::memcpy(out, &head, 4);
    std::memcpy(out + 3, &tail, 4);
}

// Writes exactly the `n` (at most kWhole) pixels of a whole string's entry.
inline void WriteWhole(UChar* out, size_t n, uint64_t entry) {
    for (size_t i = 0; i < n; ++i)
        out[i] = UChar(entry >> (8 * (i + 1)));
}

} // namespace

// Strings are written backwards from their last pixel, so no pixel stack is needed: the length
// table says in advance where each one ends. A string is written contiguously even across a row
// end; the bytes that ran past the row's picture width are moved on to the next row afterwards,
// which keeps the row padding out of the per-pixel work. Strings of up to eight pixels are
// written with one eight-byte store of the string and zeros where eight bytes remain before the
// last pixel; the zeros are overwritten by the strings after them.
//
// Each code's table entry holds its length in the low byte (8 and more for a long string, 0 for
// the clear and end codes and every code not yet defined) and, for a whole string, its pixels
// above it. The common code, a whole string well inside the output, is told from all others by
// that byte alone and written from the one entry it loads; `fastEnd` stays eight bytes short of
// the next row end and of the pixels' end. Only long strings keep a prefix, a last pixel and a
// full length, in the prepared tables.
int PICDECOMPRESSASM(const UChar* pIn, UChar* pOut, UInt* pTables, unsigned width, unsigned height,
                     unsigned rowBytes, unsigned basePixelSize, unsigned long inBytes) {
    if (basePixelSize < 1 || basePixelSize > kMaxCodeSize - 1 || rowBytes < width)
        return PIC_BADPARAMS;
    // The prepared tables give the roots' pixels and hold the prefixes, last pixels and full
    // lengths of the long strings.
    UInt* pfx = pTables;
    UInt* ext = pTables + kPicTableEntries;
    UInt* length = pTables + 2 * kPicTableEntries;

    const unsigned clear = 1u << basePixelSize;
    const unsigned end = clear + 1;
    unsigned codeSize = basePixelSize + 1;
    unsigned codeMask = (1u << codeSize) - 1;
    unsigned next = clear + 2;
    unsigned old = clear;
    uint64_t oldEntry = 0; // the entry of `old`
    size_t oldLen = 0;     // its length; 0 right after a clear

    uint64_t bits = 0;
    unsigned nbits = 0;
    const UChar* in = pIn;
    const UChar* const inEnd = pIn + inBytes;
    const UChar* blockEnd = pIn; // end of the open sub-block

    uint64_t entry[kPicTableEntries] = {};
    for (unsigned i = 0; i < clear; ++i)
        entry[i] = 1 | uint64_t(ext[i] & 0xFF) << 8;

    const size_t pad = rowBytes - width;
    UChar* out = pOut;
    const size_t pixels = size_t(width) * height;
    const UChar* outLimit = pOut + pixels;        // where the pixels still to come would end
    unsigned rowsAfter = pixels ? height - 1 : 0; // rows below the current one
    UChar* rowEnd = pixels ? pOut + width : pOut; // no address past an empty output
    // Eight-byte stores end at the last pixel's end at the latest.
    const UChar* const pixelsEnd = pixels ? pOut + size_t(height - 1) * rowBytes + width : pOut;
    const UChar* const storesEnd = pixelsEnd - pOut >= 8 ? pixelsEnd - 7 : pOut;
    const UChar* fastEnd = pOut;

    for (;;) {
        if (out >= fastEnd) {
            // Row ends the last string ran past. The last row never overflows: the pixels'
            // count forbids it.
            while (rowsAfter && out >= rowEnd) {
                if (pad) {
                    std::memmove(rowEnd + pad, rowEnd, size_t(out - rowEnd));
                    out += pad;
                    outLimit += pad;
                }
                rowEnd += rowBytes;
                --rowsAfter;
            }
            const UChar* const limitEnd = outLimit - pOut >= 8 ? outLimit - 7 : pOut;
            fastEnd = Min(limitEnd, storesEnd);
            if (rowsAfter && rowEnd < fastEnd) fastEnd = rowEnd;
        }

        // Inside a sub-block the bit buffer is topped up before every code without a branch on
        // its fill: the bytes loaded but not yet counted sit where they will be loaded again,
        // and or-ing them in again changes nothing.
        if (blockEnd - in >= 8) {
            uint64_t more;
            std::memcpy(&more, in, 8);
            bits |= more << nbits;
            in += (63 - nbits) / 8;
            nbits |= 56;
        } else {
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
        }
        const unsigned code = unsigned(bits) & codeMask;
        bits >>= codeSize;
        nbits -= codeSize;

        uint64_t e = entry[code];
        size_t n = e & 0xFF;
        UChar first;
        if (n - 1 < kWhole && out < fastEnd && oldLen) {
            const uint64_t string = e >> 8;
            std::memcpy(out, &string, 8);
            first = UChar(string);
        } else {
            if (code > next) return PIC_BADCODE;
            if (code == end) return PIC_ENDCODE;
            if (code == clear) {
                for (unsigned c = clear + 2; c < next; ++c)
                    entry[c] = 0;
                codeSize = basePixelSize + 1;
                codeMask = (1u << codeSize) - 1;
                next = clear + 2;
                oldLen = 0;
                continue;
            }
            if (oldLen == 0) {
                // Only a root can follow a clear; the table above the roots holds stale strings.
                if (code >= clear) return PIC_BADCODE;
                if (out == outLimit) return PIC_PASTEND_FIRST;
                *out++ = UChar(e >> 8);
                old = code;
                oldEntry = e;
                oldLen = 1;
                continue;
            }
            if (code < next) {
                if (n > kWhole) n = length[code];
                if (n > size_t(outLimit - out)) return PIC_PASTEND_OLD;
                if (n <= kWhole && out < storesEnd) {
                    const uint64_t string = e >> 8;
                    std::memcpy(out, &string, 8);
                } else if (n <= kWhole) {
                    WriteWhole(out, n, e);
                } else {
                    WriteLongString(out, n, code, pfx, ext, entry);
                }
            } else {
                // The code being defined: the string of `old` followed by its own first pixel.
                n = oldLen + 1;
                if (n > size_t(outLimit - out)) return PIC_PASTEND_NEW;
                if (oldLen <= kWhole)
                    WriteWhole(out, oldLen, oldEntry);
                else
                    WriteLongString(out, oldLen, old, pfx, ext, entry);
                out[oldLen] = out[0];
                e = oldEntry + 1 + (uint64_t(out[0]) << (8 * n & 63));
            }
            first = *out;
        }
        out += n;

        if (next < kPicTableEntries) {
            if (oldLen < kWhole) {
                entry[next] = oldEntry + 1 + (uint64_t(first) << (8 * (oldLen + 1)));
            } else {
                entry[next] = kWhole + 1;
                pfx[next] = UInt(old);
                ext[next] = first;
                length[next] = UInt(oldLen + 1);
            }
            ++next;
            if (next > codeMask && codeSize < kMaxCodeSize) {
                ++codeSize;
                codeMask = (1u << codeSize) - 1;
            }
        }
        old = code;
        oldEntry = e;
        oldLen = n;
    }
}

int MSPICDECOMPRESS(const UChar* pPicDataIn, UChar paletteOffset, unsigned basePixelSize,
                    unsigned rowBytes, unsigned width, unsigned height, UChar* pPicDataOut,
                    unsigned long inBytes) {
    Handle hTables = MSALLOCATEHANDLE(kPicTableBytes);
    if (!hTables) {
        GUI.Log("Error: Cannot allocate decompression tables in MSPicDecompress");
        return 0;
    }
    UInt* tables = static_cast<UInt*>(MSHLOCK(hTables));
    PICINITTABLES(tables, paletteOffset);
    PICDECOMPRESSASM(pPicDataIn, pPicDataOut, tables, width, height, rowBytes, basePixelSize,
                     inBytes);
    MSHUNLOCK(hTables);
    MSDISPOSEHANDLE(hTables);
    return 1;
}

namespace {

// The GIF's bytes as giflib reads them: zero bytes right after the global colour table, which
// some writers leave there, are passed over.
struct GifSource {
    const UChar* data;
    size_t size;
    size_t pos;
    size_t gapAt;  // where the zero bytes start
    size_t gapEnd; // the first byte after them
};

int ReadGifBytes(GifFileType* gif, GifByteType* buf, int want) {
    GifSource* src = static_cast<GifSource*>(gif->UserData);
    size_t done = 0;
    while (done < size_t(want) && src->pos < src->size) {
        if (src->pos == src->gapAt) src->pos = src->gapEnd;
        size_t stop = src->pos < src->gapAt ? src->gapAt : src->size;
        size_t n = Min(size_t(want) - done, stop - src->pos);
        std::memcpy(buf + done, src->data + src->pos, n);
        src->pos += n;
        done += n;
    }
    return int(done);
}

void LogNamed(const char* text, const char* name) {
    GUI.Log(text, const_cast<char*>(name));
}

// Appends the GIF's image data, sub-block by sub-block, ending with the terminator.
bool CopyImageData(GifFileType* gif, std::vector<UChar>& rfPic, int* pCodeSize) {
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, pCodeSize, &block) == GIF_ERROR) return false;
    while (block) {
        rfPic.insert(rfPic.end(), block, block + 1 + block[0]);
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    }
    rfPic.push_back(0);
    return true;
}

} // namespace

int GIFTOPICDATA(const UChar* pGif, size_t size, const char* name, std::vector<UChar>& rfPic) {
    rfPic.clear();
    if (size < 3 || std::memcmp(pGif, "GIF", 3) != 0) {
        LogNamed("Error: Resource is not a GIF - ", name);
        return 0;
    }
    if (size < 13 || !(pGif[10] & 0x80)) {
        LogNamed("Error: GIF contains no global color map - ", name);
        return 0;
    }
    GifSource src = {pGif, size, 0, size, size};
    const size_t tableEnd = 13 + 3 * (size_t(2) << (pGif[10] & 7));
    if (tableEnd < size) {
        src.gapAt = tableEnd;
        src.gapEnd = tableEnd;
        while (src.gapEnd < size && pGif[src.gapEnd] == 0)
            ++src.gapEnd;
    }
    int err = 0;
    GifFileType* gif = DGifOpen(&src, ReadGifBytes, &err);
    if (!gif) {
        LogNamed("Error: Resource is not a GIF - ", name);
        return 0;
    }
    // Extension blocks before the image (comments, graphic controls) are skipped whole.
    bool found = false;
    GifRecordType type;
    while (!found && DGifGetRecordType(gif, &type) == GIF_OK) {
        if (type == IMAGE_DESC_RECORD_TYPE) {
            found = true;
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) break;
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) break;
            if (ext) break;
        } else {
            break;
        }
    }
    if (!found || DGifGetImageDesc(gif) == GIF_ERROR) {
        // The descriptor ends with the minimum code size, which the reader refuses above 8.
        const bool wideCodes = found && gif->Image.Width > 0 && src.pos > 0 && src.pos <= size &&
                               pGif[src.pos - 1] > 8;
        LogNamed(wideCodes ? "Error: GIF minimum code size is not 2 to 8 - "
                           : "Error: GIF Image Block not found - ",
                 name);
        DGifCloseFile(gif, &err);
        return 0;
    }
    if (gif->Image.ColorMap) GUI.Log("Warning: Skipping local color table");
    // Interlaced rows would come out in the wrong order: the format stores rows top to bottom.
    if (gif->Image.Interlace) {
        LogNamed("Error: GIF is interlaced - ", name);
        DGifCloseFile(gif, &err);
        return 0;
    }
    const ColorMapObject* map = gif->SColorMap;
    const unsigned width = unsigned(gif->Image.Width);
    const unsigned height = unsigned(gif->Image.Height);
    // A picture is loaded into a port, whose sides are positive 16-bit sizes.
    if (width == 0 || height == 0 || width > kPicMaxSide || height > kPicMaxSide) {
        LogNamed("Error: GIF image size does not fit a port - ", name);
        DGifCloseFile(gif, &err);
        return 0;
    }
    const unsigned nColors = unsigned(map->ColorCount);

    rfPic.reserve(size);
    rfPic.push_back(UChar(width >> 8));
    rfPic.push_back(UChar(width));
    rfPic.push_back(UChar(height >> 8));
    rfPic.push_back(UChar(height));
    rfPic.push_back(0); // the minimum code size, known once the image data is reached
    rfPic.push_back(UChar(nColors - 1));
    for (unsigned i = 0; i < nColors; ++i) {
        rfPic.push_back(map->Colors[i].Red);
        rfPic.push_back(map->Colors[i].Green);
        rfPic.push_back(map->Colors[i].Blue);
    }
    int codeSize = 0;
    bool copied = CopyImageData(gif, rfPic, &codeSize);
    DGifCloseFile(gif, &err);
    if (!copied) {
        LogNamed("Error: GIF image data is damaged - ", name);
        rfPic.clear();
        return 0;
    }
    // The decoder starts its codes one bit wider than the pixels, which are 2 to 8 bits.
    if (codeSize < 2 || codeSize > 8) {
        LogNamed("Error: GIF minimum code size is not 2 to 8 - ", name);
        rfPic.clear();
        return 0;
    }
    rfPic[4] = UChar(codeSize);
    rfPic.push_back(0x3B);
    return 1;
}

int GIFTOPIC(const char* fnGif, const char* fnPic) {
    DiskFile in;
    long size = 0;
    Handle hGif = 0;
    if (in.Open((char*)fnGif) && (size = in.Size()) > 0 && (hGif = MSALLOCATEHANDLE(size)) != 0) {
        bool read = in.Read(static_cast<UChar*>(MSHLOCK(hGif)), size);
        MSHUNLOCK(hGif);
        if (!read) hGif = MSDISPOSEHANDLE(hGif);
    }
    in.Close();
    if (!hGif) {
        LogNamed("Error: GIF resource not found - ", fnGif);
        return 0;
    }
    std::vector<UChar> pic;
    int ok = GIFTOPICDATA(static_cast<UChar*>(MSHLOCK(hGif)), size_t(size), fnGif, pic);
    MSHUNLOCK(hGif);
    MSDISPOSEHANDLE(hGif);
    if (!ok) return 0;
    DiskFile out;
    if (!out.New((char*)fnPic) || !out.Write(pic.data(), long(pic.size()))) {
        LogNamed("Error: Cannot write picture file - ", fnPic);
        return 0;
    }
    return 1;
}
