// Fuzz target: the GIF converter, and the decoder on every picture it produces.
#include <cstdint>
#include <vector>

#include "global/byteorder.h"
#include "ms/mspic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<UChar> pic;
    if (!GIFTOPICDATA(data, size, "fuzz input", pic)) return 0;
    const unsigned width = GetMacInt(PeekInt(&pic[0]));
    const unsigned height = GetMacInt(PeekInt(&pic[2]));
    if (size_t(width) * height > (1u << 22)) return 0;
    const size_t at = kPicHeaderSize + 3 * (size_t(pic[5]) + 1);
    if (at > pic.size()) __builtin_trap(); // the converter wrote a header without its palette
    std::vector<UChar> out(size_t(width) * height);
    MSPICDECOMPRESS(pic.data() + at, 0, pic[4], width, width, height, out.data(), pic.size() - at);
    return 0;
}
