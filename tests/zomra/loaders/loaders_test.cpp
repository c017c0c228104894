// GIF, IFF and PCX pictures made by netpbm and ImageMagick load pixel for pixel as those programs
// decode them; colours land at the offset; damaged files take the failure path and change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "../port/graftest.h"
#include "../picture/picmake.h"
#include "platform/kernel/rescontainer.h"
#include "zomra/picload.h"
#include "zomra/rsrc.h"

namespace {

struct Rgb {
    UChar r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Pixels lie row by row from the top, w * h of them. A default image of size 0 x 0 stands for a
// picture that could not be read.
struct Image {
    int w = 0, h = 0;
    std::vector<Rgb> px;
};

// A picture of `colours` distinct colours in diagonal bands, so that every row and column differs.
Image Bands(int w, int h, int colours) {
    Image im{w, h, {}};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // For x = 7, y = 3 this is 7 + 6 + 4 = 17, taken modulo the number of colours. Red is
            // k * 37 modulo 256, and as 37 is odd it differs for all k below 256, so distinct
            // values of k never share a colour.
            const int k = (x + 2 * y + x * y / 5) % colours;
            im.px.push_back(Rgb{UChar(k * 37), UChar(255 - k * 11), UChar((k * 91) & 0xFF)});
        }
    return im;
}

std::string PpmOf(const Image& im) {
    std::string s = "P6\n" + std::to_string(im.w) + " " + std::to_string(im.h) + "\n255\n";
    for (const Rgb& c : im.px) {
        s.push_back(char(c.r));
        s.push_back(char(c.g));
        s.push_back(char(c.b));
    }
    return s;
}

// Reads the binary PPM that a netpbm decoder wrote (maxval 255).
Image ReadPpm(const std::string& bytes) {
    Image im;
    int maxval = 0, used = 0;
    // %n stores how many characters the header took and is not counted in the result, hence the
    // comparison with 3.
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &im.w, &im.h, &maxval, &used) != 3) return {};
    // Exactly one whitespace byte separates the header from the pixels. It is stepped over by
    // hand, because a space in the format would also swallow leading pixel bytes that happen to
    // have whitespace values.
    size_t at = size_t(used) + 1;
    // The length is checked before the loop reads three bytes per pixel. A short file gives the
    // empty image, which Compare then reports as a wrong size.
    if (maxval != 255 || bytes.size() < at + size_t(3 * im.w * im.h)) return {};
    for (int i = 0; i < im.w * im.h; i++, at += 3)
        im.px.push_back(Rgb{UChar(bytes[at]), UChar(bytes[at + 1]), UChar(bytes[at + 2])});
    return im;
}

std::string ReadFile(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int, so that the byte 0xFF stays different from EOF. A file that cannot be opened
        // gives an empty string, the same as an empty file.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            s.push_back(char(c));
        std::fclose(f);
    }
    return s;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT leaves just this helper, not the calling test; the test goes on with the failure
    // recorded.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// What the port shows through the table, in the first `w` columns.
Image Shown(GRPort& port, CTable& table, int w) {
    Image im{w, port.Height(), {}};
    for (int y = 0; y < port.Height(); y++)
        for (int x = 0; x < w; x++) {
            Rgb c;
            // Going through the table makes pixels and colours count together. An encoder may
            // number its colours in another order than Bands did, and the result is still the same
            // picture.
            table.Get(short(*port.PixelMap(short(x), short(y))), &c.r, &c.g, &c.b);
            im.px.push_back(c);
        }
    return im;
}

// An empty string means equal, so tests compare the result with "" and a failure prints where the
// pictures part. Sizes are compared first, which keeps the index valid for both pixel lists.
std::string Compare(const Image& want, const Image& got) {
    if (want.w != got.w || want.h != got.h)
        return "size " + std::to_string(got.w) + "x" + std::to_string(got.h) + ", want " +
               std::to_string(want.w) + "x" + std::to_string(want.h);
    for (size_t i = 0; i < want.px.size(); i++)
        if (!(want.px[i] == got.px[i]))
            return "first difference at " + std::to_string(int(i) % want.w) + "," +
                   std::to_string(int(i) / want.w);
    return "";
}

// Callers pass a null reference for "no table"; the sanitizers are told that this one is meant.
__attribute__((no_sanitize("null"))) SResult LoadPcxWithoutTable(GRPort& port, int id) {
    CTable* volatile p = nullptr;
    return port.LoadPCX(id, 0, 256, *p);
}

// Each test has its own temporary directory. Pictures are gathered with AddResource, OpenResources
// writes them into one container and opens it, and after that the loaders find them by type and
// id; a resource added later would not be in the file.
class Loaders : public ::testing::Test {
  protected:
    void SetUp() override {
        // A local array and not a literal, because mkdtemp writes the chosen name over the X
        // characters.
        char tmpl[] = "/tmp/zomra-loaders-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // Gives each table entry a known colour that DistinctColor can compute again, so a test
        // can tell an entry that a loader changed from one it left alone.
        FillDistinct(table_);
        MRED.Clear();
    }
    void TearDown() override {
        file_.Close();
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    // Runs a converter over `input` (written to a file) and returns what it wrote to stdout.
    std::string Convert(const std::string& command, const std::string& input,
                        const std::string& ext = "ppm") {
        // Each call uses the same two file names again, so a result lives on only in the returned
        // string.
        const std::string in = dir_ + "/in." + ext, out = dir_ + "/out";
        WriteFile(in, input);
        // The input name comes last in the command. A command that ends in "<" therefore gets the
        // file on its standard input, as the ImageMagick case does.
        std::string cmd = command + " '" + in + "' > '" + out + "' 2>/dev/null";
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // After a failed command the caller gets whatever was written, perhaps nothing.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return ReadFile(out);
    }

    void AddResource(const char* type, UInt id, const std::string& bytes) {
        resources_.push_back({type, id, Bytes(bytes)});
    }
    void OpenResources() {
        platform::ResContainerWriter w;
        for (const Res& r : resources_)
            w.Add(platform::ResId::Text(r.type), platform::ResId::Number(uint16_t(r.id)),
                  r.bytes.data(), r.bytes.size());
        std::vector<uint8_t> bytes = w.Finish();
        const std::string path = dir_ + "/pictures.res";
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
        ASSERT_NE(file_.Open(path.c_str()), 0);
    }

    struct Res {
        // Just the pointer is kept, so the text must live until OpenResources has run; the tests
        // pass string literals.
        const char* type;
        UInt id;
        std::vector<uint8_t> bytes;
    };
    std::vector<Res> resources_;
    std::string dir_;
    ResourceFile file_;
    CTable table_;
};

// Which loader reads a resource of each type.
SResult Load(GRPort& port, const char* type, int id, int offset, int count, CTable& table) {
    // Made a string so that == compares the text and not the addresses. Any type other than the
    // first two goes to the PCX loader.
    const std::string t = type;
    if (t == "GIFS") return port.LoadGIF(id, offset, count, table);
    if (t == "LBMS") return port.LoadLBM(id, offset, count, table);
    return port.LoadPCX(id, offset, count, table);
}

} // namespace

TEST_F(Loaders, FilesOfOtherProgramsLoadAsTheirOwnDecodersSeeThemInEitherRowOrder) {
    struct Case {
        const char* what;
        const char* type;
        const char* encode;
        const char* decode;
        int w, h, colours;
    };
    const Case cases[] = {
        {"ppmtogif, 256 colours", "GIFS", "ppmtogif", "giftopnm", 61, 23, 256},
        {"ppmtogif, 5 colours", "GIFS", "ppmtogif", "giftopnm", 8, 9, 5},
        {"ImageMagick GIF with a comment and a graphic control", "GIFS",
         "convert -comment hello -dispose none ppm:- gif:-  <", "giftopnm", 33, 17, 40},
        {"ppmtoilbm, 8 planes, ByteRun1", "LBMS", "ppmtoilbm -maxplanes 8", "ilbmtoppm", 37, 11,
         200},
        {"ppmtoilbm, 3 planes, stored", "LBMS", "ppmtoilbm -maxplanes 8 -nocompress", "ilbmtoppm",
         13, 7, 6},
        {"ppmtoilbm, 1 plane, width past 16", "LBMS", "ppmtoilbm", "ilbmtoppm", 19, 3, 2},
        {"ppmtopcx, width 101 (Bpl 102)", "PCXS", "ppmtopcx -8bit", "pcxtoppm", 101, 12, 180},
        {"ppmtopcx, long runs", "PCXS", "ppmtopcx -8bit", "pcxtoppm", 200, 3, 2},
    };
    // Ids count up from 600 in the order of the cases. The loading loop starts again at 600 and
    // finds the right picture only while both loops keep that order.
    UInt id = 600;
    std::vector<Image> refs;
    for (const Case& c : cases) {
        const Image im = Bands(c.w, c.h, c.colours);
        const std::string encoded = Convert(c.encode, PpmOf(im));
        ASSERT_FALSE(encoded.empty()) << c.what;
        const Image ref = ReadPpm(Convert(c.decode, encoded, "bin"));
        // First makes sure that encoding and decoding by the other programs lost nothing. Without
        // this, a later difference could come from them and not from the loader.
        ASSERT_EQ(Compare(im, ref), "") << c.what << ": the reference decoder";
        refs.push_back(ref);
        AddResource(c.type, id++, encoded);
    }
    OpenResources();
    for (short pref : {short(1), short(-1)}) {
        RowOrder order(pref);
        id = 600;
        for (size_t i = 0; i < std::size(cases); i++, id++) {
            SCOPED_TRACE(std::string(cases[i].what) + (pref == 1 ? ", top-down" : ", bottom-up"));
            // The load before has put its own colours in the table; filling it again keeps them
            // from making this load look right.
            FillDistinct(table_);
            GRPort port;
            ASSERT_EQ(Load(port, cases[i].type, int(id), 0, 256, table_), SUCCESS);
            EXPECT_EQ(port.Height(), cases[i].h);
            // A lower bound only, as the port may be wider than the picture. Shown then reads just
            // the picture's columns.
            EXPECT_GE(port.Width(), cases[i].w);
            EXPECT_EQ(Compare(refs[i], Shown(port, table_, cases[i].w)), "");
        }
    }
    // The error was cleared in SetUp and not since, so this one check covers all 16 loads, eight
    // pictures in two row orders.
    EXPECT_EQ(MRED.GetLastError(), ERR_NOERROR);
}

TEST_F(Loaders, AGifFileLoadsLikeTheResource) {
    const Image im = Bands(20, 10, 30);
    const std::string gif = Convert("ppmtogif", PpmOf(im));
    const std::string path = dir_ + "/picture.gif";
    WriteFile(path, gif);
    GRPort port;
    ASSERT_EQ(port.LoadGIF(path.c_str(), 0, 256, table_), SUCCESS);
    EXPECT_EQ(Compare(im, Shown(port, table_, 20)), "");
}

// A 16-colour GIF with pixel index k at x = k: where colours and pixels land for each offset.
TEST_F(Loaders, ColoursAndPixelsLandAtTheOffsetAndNeverPastTheTable) {
    std::vector<uint8_t> pixels(16);
    for (int k = 0; k < 16; k++)
        pixels[size_t(k)] = uint8_t(k);
    const std::vector<uint8_t> gif = MakeGif(GifSpec{16, 1, 4, pixels});
    AddResource("GIFS", 700, std::string(gif.begin(), gif.end()));
    // Zero bytes between the colour table and the first block are passed over.
    std::string padded(gif.begin(), gif.end());
    // The header and screen descriptor take 13 bytes and the 16 colours 48, so the three zero
    // bytes go in at byte 61, right before the first block.
    padded.insert(13 + 3 * 16, 3, '\0');
    AddResource("GIFS", 701, padded);
    OpenResources();
    GRPort paddedPort;
    ASSERT_EQ(paddedPort.LoadGIF(701, 0, 256, table_), SUCCESS);
    EXPECT_EQ(*paddedPort.PixelMap(15, 0), 15);
    struct Case {
        int offset, count;
        int firstFilled, lastFilled; // table entries that take picture colours
    };
    const Case cases[] = {
        {10, 230, 10, 25},    // 16 colours, not 230
        {250, 100, 250, 255}, // cut at the table's end
        {0, 3, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + ", count " + std::to_string(c.count));
        FillDistinct(table_);
        GRPort port;
        ASSERT_EQ(port.LoadGIF(700, c.offset, c.count, table_), SUCCESS);
        // The offset is added to each pixel in a byte, so it wraps where the colours are cut: with
        // offset 250, pixel 6 becomes 256 and is stored as 0. The count limits the colours but not
        // the pixels; with count 3, pixel 15 is still 15.
        for (int k = 0; k < 16; k++)
            EXPECT_EQ(*port.PixelMap(short(k), 0), UChar(k + c.offset)) << "pixel " << k;
        for (int n = 0; n < 256; n++) {
            UChar r, g, b, dr, dg, db;
            table_.Get(short(n), &r, &g, &b);
            DistinctColor(n, &dr, &dg, &db);
            const bool filled = n >= c.firstFilled && n <= c.lastFilled;
            if (filled) {
                // Entry n takes picture colour n - offset. With offset 10, entry 12 holds colour
                // 2, whose three bytes start at 13 + 6 = 19 in the file.
                const uint8_t* rgb = &gif[13 + 3 * size_t(n - c.offset)];
                EXPECT_TRUE(r == rgb[0] && g == rgb[1] && b == rgb[2]) << "entry " << n;
            } else {
                EXPECT_TRUE(r == dr && g == dg && b == db) << "entry " << n << " changed";
            }
        }
    }
}

TEST_F(Loaders, PbmBodiesDecodeStoredAndByteRun1RowsOfEvenWidth) {
    // 7 × 2, 8 planes: rows are 8 bytes, the eighth in the bitmap's padding. Row 0 stored as
    // ByteRun1: a copy of 3, a run of 5 (its last byte past the picture), then row 1 the same.
    auto Form = [](UChar compression, const std::string& body, bool cmap) {
        // The BMHD chunk is 20 bytes, the 0x14 below: width 7, height 2, a zero position, 8 planes
        // and no mask make 10, then come the compression byte and nine zeros. The lengths are
        // passed explicitly because the strings contain zero bytes.
        std::string bmhd("\0\x07\0\x02\0\0\0\0\x08\0", 10);
        bmhd.push_back(char(compression));
        bmhd += std::string(9, '\0');
        std::string chunks = std::string("BMHD") + std::string("\0\0\0\x14", 4) + bmhd;
        if (cmap)
            chunks +=
                std::string("CMAP") + std::string("\0\0\0\x06", 4) + "\x01\x02\x03\x04\x05\x06";
        std::string b = body;
        // IFF chunks are padded to an even length, and the pad byte is not counted in the size
        // field, which is why the size comes from body. That size is written as one byte, so a
        // body must stay below 256 bytes.
        if (b.size() & 1) b.push_back('\0');
        chunks += std::string("BODY") + std::string("\0\0\0", 3) + char(body.size()) + b;
        // The FORM size counts the four bytes of the type and all chunks, but not "FORM" and the
        // size itself. With the colour map and the 12-byte body it is 4 + 28 + 14 + 20 = 66.
        const size_t n = 4 + chunks.size();
        return std::string("FORM") + std::string("\0\0", 2) + char(n >> 8) + char(n & 0xFF) +
               "PBM " + chunks;
    };
    // In ByteRun1 a count byte of 2 copies the next 3 bytes, and 0xFC, which is -4, repeats the
    // next byte 5 times. One row thus unpacks to 1 2 3 9 9 9 9 9, and the last 9 must not reach
    // the 7-pixel row or shift the next one.
    const std::string rle = std::string("\x02\x01\x02\x03\xFC\x09", 6);
    AddResource("LBMS", 800, Form(1, rle + rle, true));
    AddResource(
        "LBMS", 801,
        Form(0, std::string("\x01\x02\x03\x09\x09\x09\x09\x07\x01\x02\x03\x09\x09\x09\x09\x07", 16),
             false));
    OpenResources();
    for (UInt id : {800u, 801u}) {
        SCOPED_TRACE(id);
        FillDistinct(table_);
        GRPort port;
        ASSERT_EQ(port.LoadLBM(int(id), 20, 200, table_), SUCCESS);
        EXPECT_EQ(port.Width(), 7);
        EXPECT_EQ(port.Height(), 2);
        // File values plus the offset 20. The padding byte, 9 in the packed picture and 7 in the
        // stored one, would show up as 29 or 27 if it were taken for a pixel.
        const std::vector<UChar> want = {21, 22, 23, 29, 29, 29, 29, 21, 22, 23, 29, 29, 29, 29};
        EXPECT_EQ(Difference(want, ImageOf(port), 7), "");
        UChar r, g, b;
        table_.Get(21, &r, &g, &b);
        if (id == 800) {
            EXPECT_TRUE(r == 4 && g == 5 && b == 6) << "CMAP colour 1 at entry 21";
        } else {
            UChar dr, dg, db;
            DistinctColor(21, &dr, &dg, &db);
            EXPECT_TRUE(r == dr && g == dg && b == db) << "no CMAP: the table stays";
        }
    }
}

TEST_F(Loaders, DamagedOrForeignDataFailsAndLeavesPortAndTable) {
    const std::string gif = Convert("ppmtogif", PpmOf(Bands(12, 6, 8)));
    const std::string pcx = Convert("ppmtopcx -8bit", PpmOf(Bands(12, 6, 8)));
    const std::string deep = Convert("ppmtoilbm -24force", PpmOf(Bands(4, 4, 8)));
    std::string noMap = gif;
    // The top bit of byte 10 says that a global colour map follows the screen descriptor.
    noMap[10] = char(noMap[10] & 0x7F);
    std::string badBlock = gif;
    // The low three bits of byte 10 give the number of colours as 2 << bits. For 8 colours the
    // bits are 2 and the map takes 24 bytes, so the first block starts at byte 37.
    badBlock[13 + 3 * (2 << (gif[10] & 7))] = 0x3B; // the trailer where the image should be
    std::string ilbmType = deep;
    // Bytes 8 to 11 hold the type of the form, after "FORM" and the four-byte size.
    ilbmType.replace(8, 4, "ACBM");
    std::string pcxNotEncoded = pcx;
    pcxNotEncoded[0] = 5;
    pcxNotEncoded[2] = 0;
    std::string pcx4Planes = pcx;
    pcx4Planes[3] = 1;
    // Byte 3 is the number of bits per pixel and byte 65 the number of planes, so the header now
    // describes 16 colours in four separate planes.
    pcx4Planes[65] = 4;
    struct Case {
        const char* what;
        const char* type;
        std::string bytes;
        SError err;
    };
    const Case cases[] = {
        {"a GIF that is not one", "GIFS", "GIX89a" + gif.substr(6), ERR_BADPICFORMAT},
        {"a GIF without a global colour map", "GIFS", noMap, ERR_BADPICFORMAT},
        {"a GIF without an image block", "GIFS", badBlock, ERR_BADPICFORMAT},
        {"a GIF cut in its colour map", "GIFS", gif.substr(0, 20), ERR_BADPICFORMAT},
        {"an IFF file without FORM", "LBMS", "LIST" + deep.substr(4), ERR_BADPICFORMAT},
        {"an IFF form of another type", "LBMS", ilbmType, ERR_BADPICFORMAT},
        {"an ILBM of 24 planes", "LBMS", deep, ERR_BADPICFORMAT},
        {"a PCX neither 10 nor encoded", "PCXS", pcxNotEncoded, ERR_BADPICFORMAT},
        {"a PCX of 4 planes of 1 bit", "PCXS", pcx4Planes, ERR_BADPICFORMAT},
        {"a PCX shorter than its header", "PCXS", pcx.substr(0, 100), ERR_BADPICFORMAT},
    };
    UInt id = 900;
    for (const Case& c : cases)
        AddResource(c.type, id++, c.bytes);
    OpenResources();
    id = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GRPort port;
        // The port holds a picture before the load. Its width and its last pixel, checked below,
        // show that a failed load neither replaced it nor wrote into it.
        ASSERT_EQ(port.Init(30, 4), SUCCESS);
        port.FillColor(3);
        FillDistinct(table_);
        MRED.Clear();
        EXPECT_EQ(Load(port, c.type, int(id++), 10, 230, table_), FAILED);
        EXPECT_EQ(MRED.GetLastError(), c.err);
        EXPECT_EQ(port.Width(), 30);
        EXPECT_EQ(port.GetPixel(29, 3), 3);
        UChar r, g, b, dr, dg, db;
        // With offset 10 this entry would take picture colour 2, so it would change if a loader
        // stored colours before it had accepted the file.
        table_.Get(12, &r, &g, &b);
        DistinctColor(12, &dr, &dg, &db);
        EXPECT_TRUE(r == dr && g == dg && b == db) << "the table changed";
    }
    // Missing resources and files.
    for (const char* type : {"GIFS", "LBMS", "PCXS"}) {
        GRPort port;
        MRED.Clear();
        EXPECT_EQ(Load(port, type, 1234, 0, 256, table_), FAILED) << type;
        EXPECT_EQ(MRED.GetLastError(), ERR_RESOURCENOTFOUND) << type;
    }
    GRPort port;
    MRED.Clear();
    EXPECT_EQ(port.LoadGIF((dir_ + "/none.gif").c_str(), 0, 256, table_), FAILED);
    EXPECT_EQ(MRED.GetLastError(), ERR_RESOURCENOTFOUND);
}

TEST_F(Loaders, WithoutATableOnlyThePortChanges) {
    const std::string pcx = Convert("ppmtopcx -8bit", PpmOf(Bands(10, 3, 4)));
    AddResource("PCXS", 1000, pcx);
    // A PCX palette is a marker byte and 256 colours of three bytes, 769 bytes at the end of the
    // file. Without them the pixels still load, and the table must stay as it was.
    AddResource("PCXS", 1001, pcx.substr(0, pcx.size() - 769)); // no palette at the end
    OpenResources();
    for (int id : {1000, 1001}) {
        FillDistinct(table_);
        GRPort port;
        ASSERT_EQ(LoadPcxWithoutTable(port, id), SUCCESS);
        ASSERT_EQ(port.LoadPCX(id, 0, 256, table_), SUCCESS);
        UChar r, g, b, dr, dg, db;
        table_.Get(1, &r, &g, &b);
        DistinctColor(1, &dr, &dg, &db);
        // Both sides are truth values: entry 1 must be unchanged for 1001, which has no palette,
        // and must be changed for 1000.
        EXPECT_EQ(r == dr && g == dg && b == db, id == 1001) << id;
    }
}

TEST_F(Loaders, GifRowsOfAnInterlacedImageComeInStreamOrder) {
    std::vector<uint8_t> pixels(8 * 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++)
            pixels[size_t(y * 8 + x)] = uint8_t(y);
    GifSpec spec{8, 4, 2, pixels};
    spec.interlace = true;
    // A colour map of the image's own lies between the image descriptor and the pixel data, so the
    // loader also has to get past it here.
    spec.localMap = true;
    const std::vector<uint8_t> gif = MakeGif(spec);
    AddResource("GIFS", 1100, std::string(gif.begin(), gif.end()));
    OpenResources();
    GRPort port;
    ASSERT_EQ(port.LoadGIF(1100, 0, 256, table_), SUCCESS);
    // Interlaced rows are stored 0, 2, 1, 3 for a picture of four rows.
    const int streamRow[] = {0, 2, 1, 3};
    for (int y = 0; y < 4; y++)
        EXPECT_EQ(*port.PixelMap(0, short(y)), streamRow[y]) << "row " << y;
}

TEST_F(Loaders, AnIlbmMaskPlaneIsPassedOver) {
    const Image im = Bands(13, 7, 20);
    WriteFile(dir_ + "/mask.pbm", "P1\n13 7\n" + std::string(13 * 7, '1'));
    const std::string ilbm =
        Convert("ppmtoilbm -maxplanes 8 -maskfile '" + dir_ + "/mask.pbm'", PpmOf(im));
    ASSERT_GT(ilbm.size(), 30u);
    // The masking byte is the tenth of the BMHD data, which starts at 20 after the 12-byte FORM
    // header and the 8-byte chunk header. A loader that did not step over the mask would read its
    // bytes as the first plane of the next row.
    ASSERT_EQ(ilbm[29], 1) << "BMHD masking: a mask plane follows the planes";
    const Image ref = ReadPpm(Convert("ilbmtoppm", ilbm, "bin"));
    ASSERT_EQ(Compare(im, ref), "");
    AddResource("LBMS", 1200, ilbm);
    OpenResources();
    GRPort port;
    ASSERT_EQ(port.LoadLBM(1200, 0, 256, table_), SUCCESS);
    EXPECT_EQ(Compare(ref, Shown(port, table_, 13)), "");
}

// Random run-length streams of every width around the decoder's store sizes, with lines longer
// and shorter than their pixels, runs across line ends and data that stops anywhere, against a
// decoder that takes one byte at a time.
TEST_F(Loaders, PcxStreamsDecodeAsOneByteAtATime) {
    // A fixed seed gives the same streams on each run, so a failure can be repeated.
    std::mt19937 rng(1221);
    auto at = [&](unsigned n) { return unsigned(rng() % n); };
    const PicName name{"stream", 0};
    for (unsigned w = 1; w <= 70; w++)
        for (int variant = 0; variant < 6; variant++) {
            const unsigned h = 1 + at(4);
            // Variant 0 has lines as long as the picture is wide, variant 1 has 1 to 3 bytes more,
            // variant 2 has 20 to 79 more, and the others take any length from 1 to w + 8, so some
            // lines end before the picture does.
            const unsigned bpl = variant == 0   ? w
                                 : variant == 1 ? w + 1 + at(3)
                                 : variant == 2 ? w + 20 + at(60)
                                                : 1 + at(w + 8);
            const bool cut = variant >= 4;
            const UChar offset = UChar(at(3) * 7);
            std::string f(128, '\0');
            f[0] = 10;
            f[1] = 5;
            f[2] = 1;
            f[3] = 8;
            // Bytes 8 to 11 hold the last column and row, not the size, hence the - 1. The first
            // column and row in bytes 4 to 7 stay 0.
            f[8] = char((w - 1) & 0xFF);
            f[9] = char((w - 1) >> 8);
            f[10] = char(h - 1);
            f[65] = 1;
            f[66] = char(bpl & 0xFF);
            f[67] = char(bpl >> 8);
            // Tokens until the lines are full (the last run may reach past them).
            std::vector<UChar> flat;
            // flat is the body as plain bytes with the offset already added, without regard to
            // where lines end. A run may cross from one line into the next.
            while (flat.size() < size_t(bpl) * h) {
                if (at(3) == 0) {
                    // Kept below 0xC0, since a byte with both top bits set would be read as a
                    // count.
                    const UChar v = UChar(at(0xC0));
                    f.push_back(char(v));
                    flat.push_back(UChar(v + offset));
                } else {
                    // The count goes from 0 to 63, the six bits it has. A run of 0 takes two bytes
                    // in the stream and adds no pixel.
                    const unsigned n = at(64), v = at(256);
                    f.push_back(char(0xC0 | n));
                    f.push_back(char(v));
                    flat.insert(flat.end(), n, UChar(v + offset));
                }
            }
            size_t size = f.size();
            if (cut) {
                // The data stops after some bytes of the body, maybe between a count and its byte.
                size = 128 + at(unsigned(f.size() - 128) + 1);
                flat.clear();
                for (size_t i = 128; i < size; i++) {
                    const UChar c = UChar(f[i]);
                    if (c < 0xC0) {
                        flat.push_back(UChar(c + offset));
                    } else if (i + 1 < size) {
                        flat.insert(flat.end(), c & 0x3F, UChar(UChar(f[++i]) + offset));
                    }
                }
            } else {
                f.push_back(12);
                // Palette byte k has the value k * 5 modulo 256, so colour 1, bytes 3 to 5, is 15,
                // 20, 25, the values checked at entry offset + 1 below.
                for (int k = 0; k < 768; k++)
                    f.push_back(char(k * 5));
                size = f.size();
            }
            SCOPED_TRACE(testing::Message() << "width " << w << " bpl " << bpl << " height " << h
                                            << (cut ? " cut" : ""));
            FillDistinct(table_);
            GRPort port;
            ASSERT_EQ(port.ReadPCX(reinterpret_cast<const UChar*>(f.data()), size, offset, 256,
                                   &table_, name),
                      SUCCESS);
            for (unsigned y = 0; y < h; y++)
                for (unsigned x = 0; x < w; x++) {
                    const size_t i = size_t(y) * bpl + x;
                    // Line y starts at y * bpl in the body. Pixels beyond a short line or beyond
                    // the end of the data are plain 0, without the offset: with width 10 and 6
                    // bytes per line, columns 6 to 9 are 0.
                    const UChar want = x < bpl && i < flat.size() ? flat[i] : 0;
                    ASSERT_EQ(*port.PixelMap(short(x), short(y)), want) << x << "," << y;
                }
            UChar r, g, b, dr, dg, db;
            table_.Get(short(offset + 1), &r, &g, &b);
            DistinctColor(offset + 1, &dr, &dg, &db);
            if (cut)
                EXPECT_TRUE(r == dr && g == dg && b == db) << "a palette out of nothing";
            else
                EXPECT_TRUE(r == 15 && g == 20 && b == 25) << "the palette after the lines";
        }
}
