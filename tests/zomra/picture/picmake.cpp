// Test pictures made in memory.
#include "picmake.h"

#include <cstring>
#include <map>
#include <string>

#include <gif_lib.h>

namespace {

// giflib hands each finished chunk to this callback. `UserData` is the pointer given to EGifOpen,
// here the output vector. Returning `n` reports the whole chunk as written; giflib takes a smaller
// count for a write error.
int WriteToVector(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// Entry i is (i + shift, 3i, 255 - i), each cut to a byte. A local map made with shift 1 thus
// differs from the global one in each red value, which shows which of the two a reader used. The
// caller frees the map.
ColorMapObject* GreyMap(int bits, int shift) {
    int n = 1 << bits;
    ColorMapObject* map = GifMakeMapObject(n, nullptr);
    for (int i = 0; i < n; ++i) {
        map->Colors[i].Red = GifByteType(i + shift);
        map->Colors[i].Green = GifByteType(i * 3);
        map->Colors[i].Blue = GifByteType(255 - i);
    }
    return map;
}

} // namespace

std::vector<uint8_t> MakeGif(const GifSpec& gifSpec) {
    std::vector<uint8_t> out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &err);
    ColorMapObject* global = GreyMap(gifSpec.colorBits, 0);
    EGifPutScreenDesc(gif, gifSpec.width, gifSpec.height, gifSpec.colorBits, 0, global);
    if (gifSpec.comment) EGifPutComment(gif, "made for a test");
    ColorMapObject* local = gifSpec.localMap ? GreyMap(gifSpec.colorBits, 1) : nullptr;
    EGifPutImageDesc(gif, 0, 0, gifSpec.width, gifSpec.height, gifSpec.interlace, local);
    // giflib writes interlaced rows in pass order; the pixels are given top to bottom.
    std::vector<int> order;
    if (gifSpec.interlace) {
        // Each pass has its first row and its step: five rows are written in the order 0, 4, 2, 1,
        // 3.
        const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = starts[p]; y < gifSpec.height; y += steps[p])
                order.push_back(y);
    } else {
        for (int y = 0; y < gifSpec.height; ++y)
            order.push_back(y);
    }
    for (int y : order)
        EGifPutLine(gif, const_cast<GifPixelType*>(gifSpec.pixels.data()) + y * gifSpec.width,
                    gifSpec.width);
    // Closing writes the end of the file through the callback, so `out` is complete only after
    // this call.
    EGifCloseFile(gif, &err);
    // giflib works on its own copies of both maps, so these are still ours to free.
    GifFreeMapObject(global);
    if (local) GifFreeMapObject(local);
    return out;
}

// The codes are not masked, so each must fit its width. `blockLen` must be 1 to 255: zero would
// never advance, and more would not fit the length byte. The codes 256 and 5, both 9 bits wide,
// give the bytes 00 0B 00, and with length and terminator 03 00 0B 00 00.
std::vector<uint8_t> PackCodes(const std::vector<std::pair<unsigned, unsigned>>& codes,
                               bool terminator, unsigned blockLen) {
    std::vector<uint8_t> stream;
    uint32_t bits = 0;
    unsigned n = 0;
    for (auto [code, width] : codes) {
        bits |= code << n;
        n += width;
        while (n >= 8) {
            stream.push_back(uint8_t(bits));
            bits >>= 8;
            n -= 8;
        }
    }
    // The last partial byte is filled up with zero bits.
    if (n) stream.push_back(uint8_t(bits));
    std::vector<uint8_t> out;
    for (size_t at = 0; at < stream.size(); at += blockLen) {
        size_t len = std::min<size_t>(blockLen, stream.size() - at);
        out.push_back(uint8_t(len));
        out.insert(out.end(), stream.begin() + long(at), stream.begin() + long(at + len));
    }
    if (terminator) out.push_back(0);
    return out;
}

// Greedy matching: `cur` is the code of the longest known string so far, and `table` maps a
// string's code and the next pixel to the longer string's code. Single pixels are their own codes
// and need no entry. `pixels` must not be empty.
std::vector<uint8_t> EncodeWithoutClears(const std::vector<uint8_t>& pixels, unsigned b) {
    const unsigned clear = 1u << b, end = clear + 1;
    std::map<std::pair<unsigned, uint8_t>, unsigned> table;
    unsigned enext = clear + 2;
    // The decoder defines each entry one code later than the encoder, and its code width follows
    // its own count: the widths below are the decoder's.
    unsigned dnext = clear + 2, dsize = b + 1;
    bool first = true;
    std::vector<std::pair<unsigned, unsigned>> codes = {{clear, dsize}};
    auto emit = [&](unsigned code) {
        codes.push_back({code, dsize});
        // The first code after a clear defines no entry, so the decoder's count stays where it is.
        if (first) {
            first = false;
            return;
        }
        if (dnext < 4096) {
            ++dnext;
            // With b = 2 the count starts at 6: the clear code and the next three codes take 3
            // bits, then the count reaches 8 and the fourth takes 4.
            if (dnext > (1u << dsize) - 1 && dsize < 12) ++dsize;
        }
    };
    unsigned cur = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        auto it = table.find({cur, pixels[i]});
        if (it != table.end()) {
            cur = it->second;
            continue;
        }
        emit(cur);
        // Once all 4096 codes are given out, no string is added, but the known ones are still
        // matched.
        if (enext < 4096) table[{cur, pixels[i]}] = enext++;
        cur = pixels[i];
    }
    emit(cur);
    codes.push_back({end, dsize});
    return PackCodes(codes);
}

std::vector<uint8_t> MakePic(unsigned width, unsigned height, unsigned b, unsigned nColors,
                             const std::vector<uint8_t>& imageData) {
    // Sizes are stored high byte first, so a width of 300 becomes 1, 44. The colour count is
    // stored less one, which lets 256 fit a byte; zero colours cannot be expressed.
    std::vector<uint8_t> pic = {uint8_t(width >> 8), uint8_t(width), uint8_t(height >> 8),
                                uint8_t(height),     uint8_t(b),     uint8_t(nColors - 1)};
    for (unsigned i = 0; i < nColors; ++i) {
        pic.push_back(uint8_t(i));
        pic.push_back(uint8_t(i));
        pic.push_back(uint8_t(i));
    }
    pic.insert(pic.end(), imageData.begin(), imageData.end());
    pic.push_back(0x3B);
    return pic;
}
