// Fuzz target: a "TvPc" picture decoded into rows of exactly its size (plus a padding chosen by
// the input), the way LoadPicture decodes a resource.
#include <cstdint>
#include <vector>

#include "global/byteorder.h"
#include "ms/mspic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kPicHeaderSize + 1) return 0;
    const unsigned width = GetMacInt(PeekInt(data));
    const unsigned height = GetMacInt(PeekInt(data + 2));
    const unsigned b = data[4];
    const size_t palette = 3 * (size_t(data[5]) + 1);
    const unsigned pad = data[size - 1] & 3; // the trailer byte picks the row padding
    if (size_t(width + pad) * height > (1u << 22) || kPicHeaderSize + palette > size) return 0;
    const unsigned rowBytes = width + pad;
    std::vector<UChar> out(size_t(rowBytes) * height);
    const size_t at = kPicHeaderSize + palette;
    MSPICDECOMPRESS(data + at, 10, b, rowBytes, width, height, out.data(), size - at);
    return 0;
}
