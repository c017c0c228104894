// The compressed picture format ("TvPc"): a big-endian header, the palette, and the pixels as GIF
// image data (variable-width LZW in sub-blocks). The decoder and the converter from GIF files.
#pragma once

#include <cstddef>
#include <vector>

#include "global/basetype.h"

// The header of a "TvPc" resource as stored; Width and Height are big-endian (GetMacInt).
struct PicResInfo {
    // Width in pixels.
    UInt Width;
    // Height in pixels.
    UInt Height;
    // Bits per pixel of the LZW data's base codes (1 … 11).
    UChar BasePixelSize;
    // The number of palette colours minus 1.
    UChar NumColorsM1;
    // The palette (3 bytes per colour), then the image data.
    UChar Data[2];
};
// Bytes of the header before the palette.
constexpr size_t kPicHeaderSize = 6;
// The largest width or height of a picture: a port's sides are signed 16-bit sizes.
constexpr unsigned kPicMaxSide = 0x7FFF;

// Why PICDECOMPRESSASM stopped.
enum PicResult {
    // A code past the next free code, or a string code right after a clear.
    PIC_BADCODE = 1,
    // The end code: the normal end.
    PIC_ENDCODE = 2,
    // The string of the first code after a clear would pass the output.
    PIC_PASTEND_FIRST = 3,
    // The string of a code already in the table would pass the output.
    PIC_PASTEND_OLD = 4,
    // The string of the code being defined would pass the output.
    PIC_PASTEND_NEW = 5,
    // The data ran out (or its sub-blocks ended) before the end code.
    PIC_INPUTENDED = 6,
    // A base pixel size outside 1..11, or rows narrower than the picture.
    PIC_BADPARAMS = 7,
};

// Entries of each decoding table: the most codes of 12-bit LZW.
constexpr unsigned kPicTableEntries = 4096;
// Bytes of the prefix, extension and length tables together.
constexpr long kPicTableBytes = 3 * kPicTableEntries * 2;

// Decodes `inBytes` bytes of image data into `height` rows of `rowBytes` bytes, adding
// `paletteOffset` to every colour index. 1, or 0 when the tables cannot be allocated.
int MSPICDECOMPRESS(const UChar* pPicDataIn, UChar paletteOffset, unsigned basePixelSize,
                    unsigned rowBytes, unsigned width, unsigned height, UChar* pPicDataOut,
                    unsigned long inBytes);

// The decoding loop over prepared tables (three arrays of 4096 entries at pTables); a PicResult.
int PICDECOMPRESSASM(const UChar* pIn, UChar* pOut, UInt* pTables, unsigned width, unsigned height,
                     unsigned rowBytes, unsigned basePixelSize, unsigned long inBytes);

// Fills the three decoding tables for a palette offset.
void PICINITTABLES(UInt* pTables, UChar paletteOffset);

// Converts the GIF file `fnGif` into the picture file `fnPic`; SUCCESS (1) or FAILED (0), the
// reason logged.
int GIFTOPIC(const char* fnGif, const char* fnPic);

// The same conversion in memory; `name` names the source in the log texts.
int GIFTOPICDATA(const UChar* pGif, size_t size, const char* name, std::vector<UChar>& rfPic);
