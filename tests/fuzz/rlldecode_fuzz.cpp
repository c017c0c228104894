// Fuzz target: run-length streams decoded whole. The result is exactly as long as the records
// say, and re-encoding what decodes gives the same bytes back.
#include <cstdint>
#include <cstring>

#include "zomra/mem.h"
#include "zomra/tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    Handle h = ALLOCATEHANDLE(Long(size));
    if (!h) return 0;
    if (size) memcpy(HDLLOCK(h), data, size);
    HDLUNLOCK(h);
    Long n = RLLDECODE(&h);
    if (n != BLOCKSIZE(h)) __builtin_trap();
    if (n > 0) {
        Handle copy = ALLOCATEHANDLE(n);
        memcpy(HDLLOCK(copy), HDLLOCK(h), size_t(n));
        HDLUNLOCK(copy);
        HDLUNLOCK(h);
        if (RLLENCODE(&copy, n) > 0) {
            if (RLLDECODE(&copy) != n) __builtin_trap();
            if (memcmp(HDLLOCK(copy), HDLLOCK(h), size_t(n)) != 0) __builtin_trap();
            HDLUNLOCK(copy);
            HDLUNLOCK(h);
        }
        DISPOSEHDL(copy);
    }
    DISPOSEHDL(h);
    return 0;
}
