// The run-length codec in its plainest form, byte by byte into growing buffers: what the fast
// encoder and decoder must agree with on every input, damaged or not.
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

// The stream for n bytes, however long it comes out (the codec itself gives up once it is not
// shorter than the input).
inline std::vector<unsigned char> PlainRllEncode(const unsigned char* b, size_t n) {
    std::vector<unsigned char> out;
    size_t r = 0, q = 1;
    while (r < n) {
        while (q < n && b[q] == b[r])
            ++q;
        size_t run = q - r;
        if (run >= 3) {
            for (; run > 0; run -= run > 127 ? 127 : run) {
                out.push_back(static_cast<unsigned char>(run > 127 ? 127 : run));
                out.push_back(b[r]);
            }
            r = q;
        }
        while (q + 1 < n && b[q + 1] != b[q])
            ++q;
        if (q + 1 == n) q = n;
        while (r < q) {
            size_t k = q - r > 127 ? 127 : q - r;
            out.push_back(static_cast<unsigned char>(0x80 + k));
            out.insert(out.end(), b + r, b + r + k);
            r += k;
        }
    }
    return out;
}
