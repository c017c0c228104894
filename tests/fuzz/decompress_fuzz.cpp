// Fuzz target: blocks given to DECOMPRESS. Damaged or foreign data gives 0 and leaves the block
// as it was; what it restores compresses and restores again to the same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "zomra/mem.h"
#include "zomra/tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 16)) return 0;
    Handle h = ALLOCATEHANDLE(Long(size));
    if (!h) return 0;
    memcpy(HDLLOCK(h), data, size);
    HDLUNLOCK(h);
    int n = DECOMPRESS(&h, unsigned(size));
    const UChar* p = static_cast<const UChar*>(HDLLOCK(h));
    if (n == 0) {
        if (BLOCKSIZE(h) != Long(size) || memcmp(p, data, size) != 0) __builtin_trap();
    } else {
        if (BLOCKSIZE(h) != n) __builtin_trap();
        std::vector<UChar> restored(p, p + n);
        HDLUNLOCK(h);
        int packed = COMPRESS(&h, unsigned(n));
        if (packed <= 0 || DECOMPRESS(&h, unsigned(packed)) != n) __builtin_trap();
        if (memcmp(HDLLOCK(h), restored.data(), size_t(n)) != 0) __builtin_trap();
    }
    HDLUNLOCK(h);
    DISPOSEHDL(h);
    return 0;
}
