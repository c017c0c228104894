// The run-length decoder in its plainest form, record by record into a growing buffer: what the
// fast decoder must agree with on every stream, damaged or not.
#pragma once

#include <cstddef>
#include <vector>

inline std::vector<unsigned char> PlainRllDecode(const unsigned char* in, size_t n) {
    std::vector<unsigned char> out;
    size_t at = 0;
    while (n - at >= 2) {
        unsigned c = in[at++];
        if (c < 0x80) {
            out.insert(out.end(), c, in[at++]);
        } else {
            size_t k = c - 0x80 < n - at ? c - 0x80 : n - at;
            out.insert(out.end(), in + at, in + at + k);
            at += k;
        }
    }
    return out;
}
