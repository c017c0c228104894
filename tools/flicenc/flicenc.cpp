// The FLI/FLC encoder: file and frame headers, palette packets, run-length and stored frames and
// the two line deltas, each against the frame before.
#include "flicenc.h"

#include <algorithm>
#include <cstddef>

namespace flicenc {
namespace {

// Builds a whole animation file in memory as a byte vector. Encode writes a 128-byte header, then
// for each frame an optional palette chunk and at most one pixel chunk, and patches sizes and
// offsets into the header once they are known. The chunk bodies come from Palette, ByteRun,
// DeltaFLC and DeltaFLI, which keep no state of their own; Encode carries the last palette and the
// last shown pixels from frame to frame, so frames must be encoded in order. Demo makes input that
// forces the different chunk kinds.
typedef std::vector<uint8_t> Bytes;

// Appends the low 16 bits, low byte first; higher bits are dropped, which DeltaFLC uses to store
// negative numbers.
void Put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Overwrites four bytes that must already exist, low byte first. Encode also uses it to fill two
// adjacent 16-bit fields at once, the second one in the high half.
void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A chunk: its 6-byte head and data.
Bytes Chunk(unsigned type, const Bytes& data) {
    Bytes c;
    Put32(c, uint32_t(6 + data.size()));
    Put16(c, type);
    c.insert(c.end(), data.begin(), data.end());
    return c;
}

// Packets of the entries that differ from `before` (all of them when it is empty).
Bytes Palette(const Bytes& now, const Bytes& before, bool six) {
    Bytes d;
    // Room for the packet count, which is filled in at the end.
    Put16(d, 0);
    unsigned packets = 0;
    int last = 0; // the colour after the last packet
    for (int i = 0; i < 256;) {
        // With no earlier palette nothing counts as the same, so a single packet carries all 256
        // colours. The comparison uses the full 8-bit values even when six bits are stored.
        auto same = [&](int k) {
            return !before.empty() &&
                   std::equal(&now[size_t(3 * k)], &now[size_t(3 * k + 3)], &before[size_t(3 * k)]);
        };
        if (same(i)) {
            i++;
            continue;
        }
        int j = i;
        while (j < 256 && !same(j))
            j++;
        // A skip counts at most 255 colours: longer gaps take an empty packet.
        while (i - last > 255) {
            d.push_back(255);
            d.push_back(1);
            const int k = last + 255;
            for (int c = 0; c < 3; c++)
                d.push_back(uint8_t(six ? now[size_t(3 * k + c)] >> 2 : now[size_t(3 * k + c)]));
            last = k + 1;
            packets++;
        }
        // The skip counts from the end of the last packet: changes in colours 10 to 12 and 20 give
        // skip 10, count 3, then skip 7, count 1.
        d.push_back(uint8_t(i - last));
        // A count of 256 does not fit the byte and is written as 0.
        d.push_back(uint8_t(j - i == 256 ? 0 : j - i));
        for (int k = i; k < j; k++)
            for (int c = 0; c < 3; c++)
                d.push_back(uint8_t(six ? now[size_t(3 * k + c)] >> 2 : now[size_t(3 * k + c)]));
        packets++;
        last = i = j;
    }
    d[0] = uint8_t(packets);
    d[1] = uint8_t(packets >> 8);
    return d;
}

// Packs each row on its own, so no packet crosses a row end and the packets of a row add up to
// exactly `w` pixels.
Bytes ByteRun(const Bytes& px, int w, int h) {
    Bytes d;
    for (int y = 0; y < h; y++) {
        const uint8_t* row = &px[size_t(y) * size_t(w)];
        const size_t countAt = d.size();
        d.push_back(0);
        unsigned packets = 0;
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && run < 127 && row[x + run] == row[x])
                run++;
            // A positive count repeats one pixel and a negative count introduces literal pixels,
            // the opposite of the delta chunks. The row 5 5 5 5 1 2 3 becomes 04 05, then FD 01 02
            // 03.
            if (run >= 3 || x + run == w) {
                d.push_back(uint8_t(run));
                d.push_back(row[x]);
                x += run;
            } else {
                int n = 0;
                // The literal stops before three equal pixels, which the next packet stores as a
                // repeat. A run that long cannot start at `x` itself, so `n` is at least 1 and the
                // loop advances.
                while (x + n < w && n < 127 &&
                       !(x + n + 2 < w && row[x + n] == row[x + n + 1] &&
                         row[x + n] == row[x + n + 2]))
                    n++;
                d.push_back(uint8_t(-n));
                d.insert(d.end(), row + x, row + x + n);
                x += n;
            }
            packets++;
        }
        // The count has one byte; a larger number is stored as 0.
        d[countAt] = uint8_t(packets > 255 ? 0 : packets);
    }
    return d;
}

// Column spans of a row where `now` differs from `before`, in units of `unit` pixels, over the
// first `w` pixels; gaps shorter than `join` units are kept inside a span.
std::vector<std::pair<int, int>> Changes(const uint8_t* now, const uint8_t* before, int w, int unit,
                                         int join) {
    std::vector<std::pair<int, int>> spans;
    const int n = w / unit;
    auto differs = [&](int k) {
        return !std::equal(now + k * unit, now + k * unit + unit, before + k * unit);
    };
    for (int k = 0; k < n;) {
        if (!differs(k)) {
            k++;
            continue;
        }
        // Grows the span over short gaps, because resending a few unchanged pixels costs no more
        // than the two bytes that open a new packet. With `join` 3, changes at units 2 and 5 give
        // one span {2, 6}, while changes at 2 and 6 give two. Unchanged units at the end of the
        // row are left out.
        int e = k + 1;
        for (;;) {
            while (e < n && differs(e))
                e++;
            int g = e;
            while (g < n && g - e < join && !differs(g))
                g++;
            if (g < n && g - e < join && differs(g))
                e = g;
            else
                break;
        }
        spans.push_back({k, e});
        k = e;
    }
    return spans;
}

// Each changed line is a series of 16-bit words told apart by their top two bits: both set for a
// line skip, only the highest for a last pixel, none for the packet count that ends the series.
// The leading line count covers lines with a packet count, not skipped ones, and unchanged lines
// at the bottom are not written at all.
Bytes DeltaFLC(const Bytes& now, const Bytes& before, int w, int h) {
    Bytes d;
    Put16(d, 0);
    unsigned lines = 0;
    int skipped = 0;
    for (int y = 0; y < h; y++) {
        const uint8_t* a = &now[size_t(y) * size_t(w)];
        const uint8_t* b = &before[size_t(y) * size_t(w)];
        // Packets work in pairs of pixels, so with an odd width the last column is outside them
        // and needs its own word.
        const bool lastPixel = (w & 1) && a[w - 1] != b[w - 1];
        auto spans = Changes(a, b, w & ~1, 2, 2);
        if (spans.empty() && !lastPixel) {
            skipped++;
            continue;
        }
        while (skipped > 0) {
            // The skip is stored negated, so 5 lines become 0xFFFB. The limit keeps both top bits
            // set: 0x3FFF lines give 0xC001.
            const int k = std::min(skipped, 0x3FFF);
            Put16(d, unsigned(0x10000 - k));
            skipped -= k;
        }
        if (lastPixel) Put16(d, 0x8000u | a[w - 1]);
        Bytes packets;
        unsigned count = 0;
        int x = 0; // in words
        for (const auto& s : spans) {
            int k = s.first;
            // A gap of 300 words takes two empty packets of 127 words each, and the real packet
            // then skips the other 46 with a skip byte of 92.
            while (k - x > 255 / 2) { // a skip byte counts pixels: at most 127 words at once
                packets.push_back(254);
                packets.push_back(0);
                x += 127;
                count++;
            }
            while (k < s.second) {
                int run = 1;
                while (k + run < s.second && run < 128 && a[2 * (k + run)] == a[2 * k] &&
                       a[2 * (k + run) + 1] == a[2 * k + 1])
                    run++;
                packets.push_back(uint8_t(2 * (k - x)));
                // Two equal words already pay off as a repeat: four bytes against six. The count
                // is in words, negative for a repeat and positive for a literal.
                if (run >= 2) {
                    packets.push_back(uint8_t(-run));
                    packets.push_back(a[2 * k]);
                    packets.push_back(a[2 * k + 1]);
                    k += run;
                } else {
                    int n = 0;
                    while (k + n < s.second && n < 127 &&
                           !(k + n + 1 < s.second && a[2 * (k + n)] == a[2 * (k + n + 1)] &&
                             a[2 * (k + n) + 1] == a[2 * (k + n + 1) + 1]))
                        n++;
                    packets.push_back(uint8_t(n));
                    packets.insert(packets.end(), a + 2 * k, a + 2 * (k + n));
                    k += n;
                }
                x = k;
                count++;
            }
        }
        Put16(d, count);
        d.insert(d.end(), packets.begin(), packets.end());
        lines++;
    }
    d[0] = uint8_t(lines);
    d[1] = uint8_t(lines >> 8);
    return d;
}

// Stores one block of rows from the first changed to the last changed. Unchanged rows inside the
// block still need their packet count, which is 0.
Bytes DeltaFLI(const Bytes& now, const Bytes& before, int w, int h) {
    int first = 0, last = h - 1;
    auto same = [&](int y) {
        return std::equal(&now[size_t(y) * size_t(w)], &now[size_t(y + 1) * size_t(w)],
                          &before[size_t(y) * size_t(w)]);
    };
    while (first < h && same(first))
        first++;
    while (last > first && same(last))
        last--;
    Bytes d;
    // Identical frames give a block of zero rows.
    if (first == h) {
        Put16(d, 0);
        Put16(d, 0);
        return d;
    }
    Put16(d, unsigned(first));
    Put16(d, unsigned(last - first + 1));
    for (int y = first; y <= last; y++) {
        const uint8_t* a = &now[size_t(y) * size_t(w)];
        const uint8_t* b = &before[size_t(y) * size_t(w)];
        Bytes packets;
        unsigned count = 0;
        int x = 0;
        for (const auto& s : Changes(a, b, w, 1, 3)) {
            int k = s.first;
            // A skip byte reaches 255 pixels, so a gap of 600 takes two empty packets and leaves a
            // skip of 90.
            while (k - x > 255) {
                packets.push_back(255);
                packets.push_back(0);
                x += 255;
                count++;
            }
            while (k < s.second) {
                int run = 1;
                while (k + run < s.second && run < 128 && a[k + run] == a[k])
                    run++;
                packets.push_back(uint8_t(k - x));
                // In single bytes a repeat gains only from three equal pixels on; a pair stays in
                // the literal.
                if (run >= 3) {
                    packets.push_back(uint8_t(-run));
                    packets.push_back(a[k]);
                    k += run;
                } else {
                    int n = 0;
                    while (k + n < s.second && n < 127 &&
                           !(k + n + 2 < s.second && a[k + n] == a[k + n + 1] &&
                             a[k + n] == a[k + n + 2]))
                        n++;
                    packets.push_back(uint8_t(n));
                    packets.insert(packets.end(), a + k, a + k + n);
                    k += n;
                }
                x = k;
                count++;
            }
        }
        // A line of more than 255 packets goes as one copy of everything from its first change.
        if (count > 255) {
            packets.clear();
            count = 0;
            x = 0;
            // The copy starts at column 0 with every skip 0: a row of 320 pixels becomes three
            // packets of 127, 127 and 66.
            for (int k = 0; k < w;) {
                const int n = std::min(127, w - k);
                packets.push_back(uint8_t(k - x));
                packets.push_back(uint8_t(n));
                packets.insert(packets.end(), a + k, a + k + n);
                k += n;
                x = k;
                count++;
            }
        }
        d.push_back(uint8_t(count));
        d.insert(d.end(), packets.begin(), packets.end());
    }
    return d;
}

} // namespace

std::vector<uint8_t> Encode(const Animation& a) {
    const int w = a.width, h = a.height;
    Bytes file(128, 0);
    Set32(file, 4, (a.fli ? 0xAF11u : 0xAF12u) | uint32_t(a.frames.size()) << 16);
    Set32(file, 8, uint32_t(w) | uint32_t(h) << 16);
    Set32(file, 12, 8); // depth 8, flags 0
    Set32(file, 16, a.speed);
    Set32(file, 22, a.created);
    Set32(file, 80, 128);
    Bytes before(size_t(w) * size_t(h), 0), palette;
    for (size_t f = 0; f < a.frames.size(); f++) {
        const Frame& fr = a.frames[f];
        std::vector<Bytes> chunks;
        // `palette` is empty until the first palette arrives, which makes Palette send all of it.
        // A palette equal to the last one adds no chunk.
        if (!fr.palette.empty() && fr.palette != palette) {
            const bool six = fr.color64;
            chunks.push_back(Chunk(six ? 11 : 4, Palette(fr.palette, palette, six)));
            palette = fr.palette;
        }
        Pixels kind = fr.kind;
        // Black comes first because its chunk has no data. The first frame has no predecessor to
        // differ from, so it is run-length coded. Later frames are encoded both ways and the
        // smaller wins, ByteRun on a tie. Copy and None are used only when the caller asks for
        // them.
        if (kind == Pixels::Auto) {
            const bool black =
                std::all_of(fr.pixels.begin(), fr.pixels.end(), [](uint8_t v) { return v == 0; });
            if (black) {
                kind = Pixels::Black;
            } else if (f == 0) {
                kind = Pixels::ByteRun;
            } else {
                const Bytes run = ByteRun(fr.pixels, w, h);
                const Bytes delta =
                    a.fli ? DeltaFLI(fr.pixels, before, w, h) : DeltaFLC(fr.pixels, before, w, h);
                kind = delta.size() < run.size() ? (a.fli ? Pixels::DeltaFLI : Pixels::DeltaFLC)
                                                 : Pixels::ByteRun;
            }
        }
        switch (kind) {
        case Pixels::ByteRun:
            chunks.push_back(Chunk(15, ByteRun(fr.pixels, w, h)));
            break;
        case Pixels::DeltaFLC:
            chunks.push_back(Chunk(7, DeltaFLC(fr.pixels, before, w, h)));
            break;
        case Pixels::DeltaFLI:
            chunks.push_back(Chunk(12, DeltaFLI(fr.pixels, before, w, h)));
            break;
        case Pixels::Copy:
            chunks.push_back(Chunk(16, fr.pixels));
            break;
        case Pixels::Black:
            chunks.push_back(Chunk(13, {}));
            break;
        case Pixels::Auto:
        case Pixels::None:
            break;
        }
        // Keeps what the viewer now sees as the base of the next delta. A None frame leaves the
        // picture alone, so its `pixels` are ignored. A forced Black frame must really be all 0,
        // or the next delta would start from the wrong picture.
        if (kind != Pixels::None) before = fr.pixels;
        Bytes head;
        // The frame size includes its own 16-byte head, so a frame without chunks has size 16.
        size_t bytes = 16;
        for (const Bytes& c : chunks)
            bytes += c.size();
        Put32(head, uint32_t(bytes));
        Put16(head, 0xF1FA);
        Put16(head, unsigned(chunks.size()));
        head.resize(16, 0);
        // At this point the file ends where the second frame begins. With a single frame the field
        // stays 0.
        if (f == 1) Set32(file, 84, uint32_t(file.size()));
        file.insert(file.end(), head.begin(), head.end());
        for (const Bytes& c : chunks)
            file.insert(file.end(), c.begin(), c.end());
    }
    Set32(file, 0, uint32_t(file.size()));
    return file;
}

Animation Demo(int width, int height, int frames, bool fli) {
    Animation a;
    a.width = width;
    a.height = height;
    a.fli = fli;
    a.speed = fli ? 5 : 66;
    Bytes palette(768);
    for (int k = 0; k < 256; k++) {
        palette[size_t(3 * k)] = uint8_t(k);
        palette[size_t(3 * k + 1)] = uint8_t((k * 3) & 0xFC);
        palette[size_t(3 * k + 2)] = uint8_t(255 - k);
    }
    // What each frame shows and how it is stored, in turn, so that a short animation still meets
    // every chunk kind.
    const Pixels order[] = {Pixels::ByteRun, Pixels::DeltaFLC, Pixels::DeltaFLI, Pixels::Copy,
                            Pixels::Black,   Pixels::ByteRun,  Pixels::DeltaFLC, Pixels::DeltaFLI};
    for (int f = 0; f < frames; f++) {
        Frame fr;
        fr.kind = order[size_t(f) % std::size(order)];
        fr.pixels.assign(size_t(width) * size_t(height), 0);
        if (fr.kind != Pixels::Black) {
            // The maximum with 1 avoids a division by zero for an empty picture.
            const int cx = (f * 7) % std::max(width, 1), cy = (f * 3) % std::max(height, 1);
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++) {
                    // A background that changes in a few rows, a square that moves, and runs.
                    uint8_t v = uint8_t(1 + ((x / 8 + y / 8) & 7) * 30);
                    if (y % 5 == f % 5) v = uint8_t(v + f);
                    if (x >= cx && x < cx + width / 4 && y >= cy && y < cy + height / 4)
                        v = uint8_t(200 + f);
                    // Changes in the last column exercise the separate last-pixel word of DeltaFLC
                    // when the width is odd.
                    if (x == width - 1 && (y + f) % 3 == 0) v = uint8_t(250 - f);
                    fr.pixels[size_t(y) * size_t(width) + size_t(x)] = v;
                }
        }
        // Frames 0, 2, 5, 8 and so on bring a palette; the others leave it empty and keep the last
        // one. The shifts in red add up, since `palette` lives across frames.
        if (f == 0 || f % 3 == 2) {
            for (int k = 100 + f; k < 140 + f; k++)
                palette[size_t(3 * k)] = uint8_t(palette[size_t(3 * k)] + 40);
            fr.palette = palette;
            fr.color64 = fli || f % 2 == 1;
            // Clearing the two low bits in the frame's copy means the 6-bit form loses nothing.
            if (fr.color64)
                for (uint8_t& c : fr.palette)
                    c = uint8_t(c & 0xFC);
        }
        a.frames.push_back(fr);
    }
    return a;
}

} // namespace flicenc
