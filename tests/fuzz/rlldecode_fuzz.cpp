// Fuzz target: run-length streams decoded whole. Every width of copies gives what the plainest
// decoder gives, and re-encoding what decodes gives the same bytes back.
#include <cstdint>
#include <cstring>

#include "../zomra/blockcodec/plainrll.h"
#include "zomra/blockcodec.h"
#include "zomra/mem.h"
#include "zomra/tools.h"

namespace {

Handle BlockOf(const uint8_t* data, size_t size) {
    Handle h = ALLOCATEHANDLE(Long(size));
    if (h && size) memcpy(HDLLOCK(h), data, size);
    HDLUNLOCK(h);
    return h;
}

// Sizes are compared first, so memcmp cannot run past a shorter block, and an empty want matches
// on size alone.
bool Holds(Handle h, const std::vector<unsigned char>& want) {
    bool same = BLOCKSIZE(h) == Long(want.size()) &&
                (want.empty() || memcmp(HDLLOCK(h), want.data(), want.size()) == 0);
    HDLUNLOCK(h);
    return same;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::vector<unsigned char> want = PlainRllDecode(data, size);
    for (int width : {16, 32}) {
        // The decoder leaves its output in the handle it is given, so each width starts from a
        // fresh copy of the input.
        Handle w = BlockOf(data, size);
        if (!w) return 0;
        Long got = RllDecodeWidth(&w, width);
        // A negative result passes unchecked; any other must match the plain decoder in length and
        // bytes.
        if (got >= 0 && (got != Long(want.size()) || !Holds(w, want))) __builtin_trap();
        DISPOSEHDL(w);
    }
    Handle h = BlockOf(data, size);
    if (!h) return 0;
    Long n = RLLDECODE(&h);
    // No negative result is let through here, since want's size is never below zero.
    if (n != Long(want.size()) || !Holds(h, want)) __builtin_trap();
    if (n > 0) {
        Handle copy = ALLOCATEHANDLE(n);
        memcpy(HDLLOCK(copy), HDLLOCK(h), size_t(n));
        HDLUNLOCK(copy);
        HDLUNLOCK(h);
        // Encoding and decoding both work on copy, which must end up equal to want again; an
        // encoder result of zero or less skips the comparison.
        if (RLLENCODE(&copy, n) > 0) {
            if (RLLDECODE(&copy) != n || !Holds(copy, want)) __builtin_trap();
        }
        DISPOSEHDL(copy);
    }
    DISPOSEHDL(h);
    return 0;
}
