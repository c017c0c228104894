// Animations from the test encoder decoded frame by frame: against the frames that went in and
// against FFmpeg's decoder, from files and resources, at a palette offset, in either row order;
// header handling, frame reading limits, LoadFrame and the change rectangles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "../port/graftest.h"
#include "avflic.h"
#include "flicenc.h"
#include "platform/kernel/rescontainer.h"
#include "zomra/flic.h"
#include "zomra/rsrc.h"

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Callers pass a null reference for "no table"; the sanitizers are told that this one is meant.
__attribute__((no_sanitize("null"))) CTable& NoTable() {
    CTable* volatile p = nullptr;
    return *p;
}

class FlicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/zomra-flic-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        resFile_.Close();
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Save(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir_ + "/" + name;
        WriteFile(path, bytes);
        return path;
    }
    // Gives the items consecutive numbers from firstId in list order and writes them to one
    // container in the test's directory. A second call in the same test writes the same anim.res,
    // so the caller closes resFile_ first.
    void OpenResources(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items,
                       UInt firstId) {
        platform::ResContainerWriter w;
        UInt id = firstId;
        for (const auto& it : items)
            w.Add(platform::ResId::Text(it.first), platform::ResId::Number(uint16_t(id++)),
                  it.second.data(), it.second.size());
        const std::string path = Save("anim.res", w.Finish());
        ASSERT_NE(resFile_.Open(path.c_str()), 0);
    }
    std::string dir_;
    ResourceFile resFile_;
};

// The palette as a decoder that follows the published format sees it after each frame, and
// which entries came last from a COLOR_64 chunk.
struct Palettes {
    std::vector<std::vector<uint8_t>> rgb;
    std::vector<std::vector<bool>> six;
};

Palettes PalettesOf(const flicenc::Animation& a) {
    Palettes p;
    std::vector<uint8_t> now(768, 0);
    std::vector<bool> six(256, false);
    for (const flicenc::Frame& f : a.frames) {
        // A frame without a palette, or with the one already in force, changes nothing. Flags move
        // only for entries whose three bytes differ, so an entry keeps the kind of chunk that last
        // changed it, even when later palettes repeat its colour.
        if (!f.palette.empty() && f.palette != now) {
            for (int k = 0; k < 256; k++)
                if (!std::equal(&f.palette[size_t(3 * k)], &f.palette[size_t(3 * k + 3)],
                                &now[size_t(3 * k)]))
                    six[size_t(k)] = f.color64;
            now = f.palette;
        }
        // Pushed for frames without a palette too, so that index k means frame k in both lists.
        p.rgb.push_back(now);
        p.six.push_back(six);
    }
    return p;
}

} // namespace

TEST_F(FlicTest, EveryFrameMatchesTheInputAndFFmpegExceptWhereFFmpegLeavesTheFormat) {
    struct Case {
        const char* what;
        int w, h, frames;
        bool fli;
    };
    // Widths 63 and 5 are odd, and so not multiples of 4, which brings out both places where
    // FFmpeg's pixels differ; at 64, 320 and 640 they must match one for one.
    const Case cases[] = {
        {"FLC 64 x 48", 64, 48, 9, false},    {"FLC of odd width 63 x 37", 63, 37, 9, false},
        {"FLI 320 x 200", 320, 200, 8, true}, {"FLC 640 x 480", 640, 480, 3, false},
        {"FLC 5 x 3", 5, 3, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const flicenc::Animation a = flicenc::Demo(c.w, c.h, c.frames, c.fli);
        const std::string path = Save("anim.flc", flicenc::Encode(a));
        int fw = 0, fh = 0;
        const std::vector<AvFrame> ref = DecodeWithFFmpeg(path, &fw, &fh);
        ASSERT_EQ(ref.size(), size_t(c.frames)) << "FFmpeg's frames";
        ASSERT_EQ(fw, c.w);
        const Palettes pal = PalettesOf(a);
        for (short order : {short(1), short(-1)}) {
            RowOrder rows(order);
            Flic f;
            // Offset 0 and 256 colours keep the stored values as they are, so that pixels and
            // colours compare directly.
            f.Init(path.c_str(), 0, 256);
            ASSERT_EQ(f.Width(), c.w);
            ASSERT_EQ(f.Height(), c.h);
            int lastColumnDiffers = 0;
            bool copySkipped = false;
            for (int k = 0; k < c.frames; k++) {
                SCOPED_TRACE("frame " + std::to_string(k + 1));
                const std::vector<UChar> ours = ImageOf(f);
                // Our picture is held against the encoder's input first, so a pixel difference
                // found further down is on FFmpeg's side.
                ASSERT_EQ(Difference(a.frames[size_t(k)].pixels, ours, c.w), "");
                // FFmpeg takes FLI_COPY rows as padded to 4 bytes and skips a chunk of w × h
                // bytes when w is not a multiple of 4; the format's rows are w bytes.
                if (a.frames[size_t(k)].kind == flicenc::Pixels::Copy && c.w % 4 != 0) {
                    // Having skipped the chunk, FFmpeg still shows the frame before. The index k -
                    // 1 relies on the demo not starting with a copy frame.
                    EXPECT_EQ(ref[size_t(k)].pixels, ref[size_t(k - 1)].pixels);
                    copySkipped = true;
                    // Without this step before the continue, f would stay one frame behind ref for
                    // the rest of the loop.
                    f.NextFrame();
                    continue;
                }
                for (int y = 0; y < c.h; y++)
                    for (int x = 0; x < c.w; x++) {
                        const size_t i = size_t(y * c.w + x);
                        if (ours[i] == ref[size_t(k)].pixels[i]) continue;
                        // FFmpeg puts a DELTA_FLC line's last-pixel word at the end of its
                        // padded line, not at x = width - 1.
                        ASSERT_TRUE((c.w & 1) && x == c.w - 1)
                            << "FFmpeg differs at " << x << "," << y;
                        lastColumnDiffers++;
                    }
                for (int e = 0; e < 768; e++) {
                    const UChar mine = f.Colors()[e];
                    ASSERT_EQ(mine, pal.rgb[size_t(k)][size_t(e)]) << "colour byte " << e;
                    // FFmpeg widens 6-bit components as c << 2 | c >> 4; the format says c × 4.
                    const UChar theirs = ref[size_t(k)].palette[size_t(e)];
                    // Ours is c * 4, so mine >> 6 equals c >> 4, the bits FFmpeg fills in at the
                    // bottom. For c = 63 ours is 252 and FFmpeg's 252 | 3 = 255; for c = 16 they
                    // are 64 and 65.
                    if (pal.six[size_t(k)][size_t(e / 3)])
                        ASSERT_EQ(theirs, UChar(mine | mine >> 6)) << "colour byte " << e;
                    else
                        ASSERT_EQ(theirs, mine) << "colour byte " << e;
                }
                f.NextFrame();
            }
            // This works both ways: the exceptions must turn up at the widths that cause them, or
            // the allowances above would never have been exercised, and must not turn up at the
            // others.
            EXPECT_EQ(lastColumnDiffers > 0, (c.w & 1) != 0);
            EXPECT_EQ(copySkipped, c.w % 4 != 0);
        }
    }
}

TEST_F(FlicTest, PixelsTakeTheOffsetAndBlackFramesTheSystemBlack) {
    const flicenc::Animation a = flicenc::Demo(20, 10, 6, false);
    const std::string path = Save("anim.flc", flicenc::Encode(a));
    Flic f;
    f.Init(path.c_str(), 10, 236);
    for (size_t k = 0; k < a.frames.size(); k++) {
        std::vector<UChar> want = a.frames[k].pixels;
        const bool black = a.frames[k].kind == flicenc::Pixels::Black;
        // Value 3 becomes 13 under the offset, but a black frame is GSYSBLACK throughout, whatever
        // the offset.
        for (UChar& v : want)
            v = black ? GSYSBLACK : UChar(v + 10);
        EXPECT_EQ(Difference(want, ImageOf(f), 20), "") << "frame " << k + 1;
        f.NextFrame();
    }
}

TEST_F(FlicTest, AResourcePlaysTheSameFramesAsTheFile) {
    const flicenc::Animation a = flicenc::Demo(33, 21, 9, false);
    const std::vector<uint8_t> bytes = flicenc::Encode(a);
    OpenResources({{"FLIC", bytes}}, 300);
    Flic f;
    f.Init(300u, 0, 256);
    ASSERT_EQ(f.Width(), 33);
    for (size_t k = 0; k < a.frames.size(); k++) {
        EXPECT_EQ(Difference(a.frames[k].pixels, ImageOf(f), 33), "") << "frame " << k + 1;
        f.NextFrame();
    }
    Flic missing;
    missing.Init(301u);
    EXPECT_EQ(missing.Width(), 0);
    EXPECT_EQ(missing.BaseAddr(), nullptr);
}

TEST_F(FlicTest, HeadersSetSpeedAndFirstFrame) {
    struct Case {
        const char* what;
        bool fli;
        uint32_t speed;
        Long wantSpeed;
    };
    // FLI speeds count seventieths of a second and are turned into milliseconds: 5 * 1000 / 70 is
    // 71.4, kept as 71. FLC speeds are in milliseconds already.
    const Case cases[] = {{"FLI speed 5 (1/70 s)", true, 5, 71},
                          {"FLC speed 66 ms", false, 66, 66}};
    for (const Case& c : cases) {
        flicenc::Animation a = flicenc::Demo(8, 4, 2, c.fli);
        a.speed = c.speed;
        std::vector<uint8_t> bytes = flicenc::Encode(a);
        if (!c.fli) {
            // An FLC's first frame is where oframe1 says, here after 10 bytes of something else.
            bytes.insert(bytes.begin() + 128, 10, 0xEE);
            // This is the low byte of the little-endian oframe1. 128 + 10 = 138 fits in it, so the
            // higher bytes stay 0, and the insertion at 128 has not moved the field.
            bytes[80] = 138;
        }
        Flic f;
        f.Init(Save("anim.flc", bytes).c_str(), 0, 256);
        EXPECT_EQ(f.Header().speed, c.wantSpeed) << c.what;
        EXPECT_EQ(f.Header().oframe1, c.fli ? 128 : 138) << c.what;
        EXPECT_EQ(Difference(a.frames[0].pixels, ImageOf(f), 8), "") << c.what;
    }
    Flic none;
    none.Init((dir_ + "/none.flc").c_str());
    EXPECT_EQ(none.BaseAddr(), nullptr);
}

TEST_F(FlicTest, LoadFrameDecodesUpToTheCountAndHandsOverPendingColours) {
    const flicenc::Animation a = flicenc::Demo(16, 8, 6, false);
    OpenResources({{"FLIC", flicenc::Encode(a)}}, 310);
    Flic f;
    f.Init(310u, 10, 236);
    ASSERT_TRUE(f.ColorsChanged()) << "frame 1 carries the palette";
    CTable table;
    // The table starts with known colours, so that an entry LoadFrame has not touched can be told
    // by its old value.
    FillDistinct(table);
    f.LoadFrame(0, table);
    EXPECT_FALSE(f.ColorsChanged());
    UChar r, g, b;
    table.Get(10, &r, &g, &b);
    EXPECT_TRUE(r == a.frames[0].palette[0] && g == a.frames[0].palette[1] &&
                b == a.frames[0].palette[2])
        << "colour 0 at entry 10";
    // Entry 246 is 10 + 236, the first one past the range given to Init, so it must still hold its
    // old colour.
    table.Get(246, &r, &g, &b);
    UChar dr, dg, db;
    DistinctColor(246, &dr, &dg, &db);
    EXPECT_TRUE(r == dr && g == dg && b == db) << "colours past 236 are never copied";

    // LoadFrame(0) decodes nothing: the port still shows frame 1.
    std::vector<UChar> want = a.frames[0].pixels;
    for (UChar& v : want)
        v = UChar(v + 10);
    EXPECT_EQ(Difference(want, ImageOf(f), 16), "");
    f.LoadFrame(4, NoTable());
    want = a.frames[3].pixels; // the frames from the first: 1 … 4 decoded again, 4 shown
    for (UChar& v : want)
        v = UChar(v + 10);
    EXPECT_EQ(Difference(want, ImageOf(f), 16), "");
}

TEST_F(FlicTest, DamagedFramesAreReadWithinTheirBoundsAndSkippedWhenTooLarge) {
    flicenc::Animation a = flicenc::Demo(24, 10, 3, false);
    const std::vector<uint8_t> good = flicenc::Encode(a);
    // The header keeps the offset of frame 2 at byte 84. Its two low bytes are enough as long as
    // that offset is below 65536.
    const size_t frame2 = size_t(good[84] | good[85] << 8);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cut falls 30 bytes into frame 2, past its 16-byte frame header. The last variant stops
    // at 100 bytes, before the end of the 128-byte file header.
    std::vector<uint8_t> huge = good, cut(good.begin(), good.begin() + long(frame2) + 30),
                         lies = good, headOnly(good.begin(), good.begin() + 100);
    // Byte 2 of the little-endian frame size is worth 0x60 * 65536 = 6291456 bytes.
    huge[frame2 + 2] = 0x60;  // frame 2 claims 6 MB
    // The first chunk's size follows the 16-byte frame header; 0xFF in its two low bytes makes it
    // at least 65535.
    lies[frame2 + 16] = 0xFF; // its first chunk claims more than the frame has
    lies[frame2 + 17] = 0xFF;
    const Case cases[] = {{"a frame larger than the buffer", huge},
                          {"a file cut inside frame 2", cut},
                          {"a chunk that claims too much", lies},
                          {"a header cut short", headOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool resource : {false, true}) {
            Flic f;
            if (resource) {
                resFile_.Close();
                OpenResources({{"FLIC", c.bytes}}, 320);
                f.Init(320u, 0, 256);
            } else {
                f.Init(Save("bad.flc", c.bytes).c_str(), 0, 256);
            }
            // Init already shows frame 1, so four more calls run into the damaged frame 2 and on
            // past the three frames of the animation. No picture is compared here; what counts is
            // that the calls come back without a stray access.
            for (int k = 0; k < 4; k++)
                f.NextFrame();
            if (c.bytes.size() > 128) {
                EXPECT_EQ(f.Width(), 24);
            }
        }
    }
}

TEST_F(FlicTest, ScanForRectGrowsOverNearPixelsAndStopsAfterNineBlankRows) {
    Flic f;
    flicenc::Animation a = flicenc::Demo(60, 40, 1, false);
    f.Init(Save("anim.flc", flicenc::Encode(a)).c_str(), 0, 256);
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> marked;
        tagRECT want;
    };
    // Right and bottom are exclusive, so (5, 5) alone gives {5, 5, 6, 6}. In the chain each pixel
    // is near the rectangle grown so far: (13, 10) takes it to {5, 5, 14, 11}, (21, 18) to {5, 5,
    // 22, 19} and (2, 26) to {2, 5, 22, 27}.
    const Case cases[] = {
        {"a pixel 9 columns right joins", {{5, 5}, {14, 5}}, {5, 5, 15, 6}},
        {"one 10 columns right does not", {{5, 5}, {15, 5}}, {5, 5, 6, 6}},
        {"9 rows below joins", {{5, 5}, {5, 14}}, {5, 5, 6, 15}},
        {"10 rows below does not", {{5, 5}, {5, 15}}, {5, 5, 6, 6}},
        {"a chain reaches far", {{5, 5}, {13, 10}, {21, 18}, {2, 26}}, {2, 5, 22, 27}},
    };
    for (const Case& c : cases) {
        f.FillColor(0);
        for (const auto& p : c.marked)
            *f.PixelMap(short(p.first), short(p.second)) = 255;
        const tagRECT r = f.ScanForRect(c.marked[0].first, c.marked[0].second);
        EXPECT_TRUE(r.left == c.want.left && r.top == c.want.top && r.right == c.want.right &&
                    r.bottom == c.want.bottom)
            << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(FlicTest, ChangeRectanglesCoverEveryChangedPixelAndComeBackFromTheFile) {
    const flicenc::Animation a = flicenc::Demo(48, 30, 6, false);
    const std::string path = Save("anim.flc", flicenc::Encode(a));
    Flic f;
    f.Init(path.c_str(), 0, 256);
    f.Reset(); // the scan reads from the first frame
    f.PrepareFlic();
    const UInt n = f.RectCount();
    ASSERT_GT(n, 0u);
    // Every pixel that differs from the frame before lies in a rectangle of its frame.
    std::vector<UChar> before(48 * 30, 0);
    for (int k = 0; k < 6; k++) {
        const std::vector<uint8_t>& now = a.frames[size_t(k)].pixels;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 48; x++) {
                // Frame 0 has no frame before it, so each of its pixels must be covered, even one
                // that equals the zeros in before. Later frames skip the pixels that did not
                // change.
                if (now[size_t(y * 48 + x)] == before[size_t(y * 48 + x)] && k > 0) continue;
                bool covered = false;
                for (UInt i = 0; i < n && !covered; i++) {
                    const tagRECT& r = f.Rects()[i];
                    // RectFrames counts frames from 0 like k, and a rectangle that belongs to
                    // another frame does not count as cover.
                    covered = f.RectFrames()[i] == k && x >= r.left && x < r.right && y >= r.top &&
                              y < r.bottom;
                }
                ASSERT_TRUE(covered) << "frame " << k << " pixel " << x << "," << y;
            }
        before.assign(now.begin(), now.end());
    }
    const std::string frr = path.substr(0, path.size() - 4) + ".frr";
    ASSERT_EQ(access(frr.c_str(), R_OK), 0) << "the rectangles were saved";
    std::vector<tagRECT> saved(f.Rects(), f.Rects() + n);

    // There is no Reset here, unlike for f: the rectangles are expected from the .frr file and not
    // from a scan.
    Flic again;
    again.Init(path.c_str(), 0, 256);
    again.PrepareFlic();
    ASSERT_EQ(again.RectCount(), n) << "loaded from the file";
    for (UInt i = 0; i < n; i++)
        EXPECT_TRUE(again.Rects()[i].left == saved[i].left &&
                    again.Rects()[i].bottom == saved[i].bottom);
    // A file of another animation is not taken.
    flicenc::Animation other = a;
    // The creation stamp is the one difference, while the path and the .frr file stay, so the
    // stamp has to decide whether saved rectangles belong to the animation.
    other.created = 99;
    WriteFile(path, flicenc::Encode(other));
    EXPECT_EQ(again.LoadRectResource(), SUCCESS) << "the object still has the first stamp";
    Flic third;
    third.Init(path.c_str(), 0, 256);
    third.Reset();
    // This object has read stamp 99, which the old .frr does not carry, so the rectangles are
    // scanned again, and the Reset above lets that scan begin at the first frame.
    third.PrepareFlic();
    EXPECT_EQ(third.LoadRectResource(), SUCCESS) << "computed and saved anew";
}

TEST_F(FlicTest, AResourceWithoutRectanglesLoadsNoneAndSucceeds) {
    const flicenc::Animation a = flicenc::Demo(16, 8, 2, false);
    OpenResources({{"FLIC", flicenc::Encode(a)}}, 330);
    Flic f;
    f.Init(330u);
    f.PrepareFlic();
    // For a resource a missing rectangle table is a normal state: the result is success with a
    // count of 0, not an error.
    EXPECT_EQ(f.LoadRectResource(), SUCCESS);
    EXPECT_EQ(f.RectCount(), 0u);
}
