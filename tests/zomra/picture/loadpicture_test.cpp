// GRPort::LoadPicture: the port takes the picture's size and pixels (offset added) in either row
// order, the table takes the picture's colours at the same offset, and failures change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "../port/graftest.h"
#include "ms/mspic.h"
#include "picmake.h"
#include "platform/kernel/rescontainer.h"
#include "zomra/rsrc.h"

namespace {

constexpr int kW = 7, kH = 5; // rows padded in the bitmap

// Callers pass a null reference for "no table"; the sanitizers are told that this one is meant.
__attribute__((no_sanitize("null"))) SResult LoadWithoutTable(GRPort& rfPort, short id) {
    CTable* volatile p = nullptr;
    return rfPort.LoadPicture(id, 0, 256, *p);
}

// Picture 500: every pixel distinct, index 255 at the top left; 501: its image data cut short;
// 502: shorter than its palette.
class LoadPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        pixels_.resize(kW * kH);
        for (int i = 0; i < kW * kH; ++i)
            pixels_[i] = UChar(255 - i * 7);
        GifSpec gifSpec{kW, kH, 8, pixels_};
        std::vector<uint8_t> gif = MakeGif(gifSpec);
        ASSERT_EQ(GIFTOPICDATA(gif.data(), gif.size(), "test", pic_), 1);
        std::vector<uint8_t> cut(pic_.begin(), pic_.end() - 6),
            tiny(pic_.begin(), pic_.begin() + 40);

        platform::ResContainerWriter w;
        auto add = [&w](UInt id, const std::vector<uint8_t>& b) {
            w.Add(platform::ResId::Text("TvPc"), platform::ResId::Number(id), b.data(), b.size());
        };
        add(500, pic_);
        add(501, cut);
        add(502, tiny);
        std::vector<uint8_t> bytes = w.Finish();
        char tmpl[] = "/tmp/zomra-pic-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/pictures.res"; // a name without extension would be taken for a .dll
        FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ASSERT_NE(file_.Open(path_.c_str()), 0);
        FillDistinct(table_);
    }
    void TearDown() override {
        file_.Close();
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }
    // Picture colour k sits at offset 6 + 3k of the resource.
    void ExpectTableEntry(int n, const UChar* rgb) {
        UChar r, g, b;
        table_.Get(short(n), &r, &g, &b);
        EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{rgb[0], rgb[1], rgb[2]}))
            << "entry " << n;
    }

    std::vector<UChar> pixels_;
    std::vector<uint8_t> pic_;
    std::string dir_, path_;
    ResourceFile file_;
    CTable table_;
};

} // namespace

TEST_F(LoadPicture, PixelsAndColoursLandAtTheOffsetInEitherRowOrder) {
    for (short pref : {short(1), short(-1)}) {
        SCOPED_TRACE(pref == 1 ? "top-down" : "bottom-up");
        RowOrder order(pref);
        FillDistinct(table_);
        GRPort port;
        ASSERT_EQ(port.LoadPicture(500, 10, 230, table_), SUCCESS);
        EXPECT_EQ(port.Width(), kW);
        EXPECT_EQ(port.Height(), kH);
        EXPECT_EQ(MSGRAFORIENT(port.MSGraf()), pref == 1 ? 1 : 0);

        std::vector<UChar> want(pixels_);
        for (UChar& v : want)
            v = UChar(v + 10);
        EXPECT_EQ(want[0], 9) << "picture index 255 becomes 9";
        EXPECT_EQ(Difference(want, ImageOf(port), kW), "");

        for (int n = 10; n < 240; ++n)
            ExpectTableEntry(n, &pic_[kPicHeaderSize + 3 * (n - 10)]);
        for (int n : {0, 9, 240, 255}) {
            UChar rgb[3];
            DistinctColor(n, &rgb[0], &rgb[1], &rgb[2]);
            ExpectTableEntry(n, rgb);
        }
    }
}

TEST_F(LoadPicture, WithoutATableOnlyThePortChanges) {
    GRPort port;
    ASSERT_EQ(LoadWithoutTable(port, 500), SUCCESS);
    EXPECT_EQ(Difference(pixels_, ImageOf(port), kW), "");
}

TEST_F(LoadPicture, FailuresLeaveThePortAndTheTable) {
    struct Case {
        const char* what;
        short id;
    };
    const Case cases[] = {{"a missing number", 499}, {"shorter than its palette", 502}};
    for (const Case& c : cases) {
        GRPort port;
        ASSERT_EQ(port.Init(30, 4), SUCCESS);
        port.FillColor(3);
        FillDistinct(table_);
        EXPECT_EQ(port.LoadPicture(c.id, 10, 230, table_), FAILED) << c.what;
        EXPECT_EQ(port.Width(), 30) << c.what;
        EXPECT_EQ(port.Height(), 4) << c.what;
        EXPECT_EQ(port.GetPixel(29, 3), 3) << c.what;
        UChar rgb[3];
        DistinctColor(10, &rgb[0], &rgb[1], &rgb[2]);
        ExpectTableEntry(10, rgb);
    }
}

TEST_F(LoadPicture, DamagedImageDataKeepsWhatWasDecoded) {
    GRPort port;
    EXPECT_EQ(port.LoadPicture(501, 0, 256, table_), SUCCESS);
    EXPECT_EQ(port.Width(), kW);
    std::vector<UChar> image = ImageOf(port);
    EXPECT_EQ(image[0], pixels_[0]);
}
