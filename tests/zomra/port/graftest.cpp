// Shared fixtures of the graphics tests.
#include "graftest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/wing/wing.h"

namespace {

// Runs once around the whole test program. The variables are set before WINGINIT so that they are
// in place when the bitmap service is loaded.
class GrafEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("ZOMRA_DISPLAY", "headless", 1);
#ifdef ZOMRA_TEST_COLORS
        setenv("ZOMRA_COLORS", ZOMRA_TEST_COLORS, 1);
#else
        setenv("ZOMRA_COLORS", "256", 1);
#endif
#ifdef ZOMRA_TEST_BOTTOMUP
        setenv("ZOMRA_WING_BOTTOMUP", "1", 1);
#endif
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        WINGINIT();
        // A fatal failure here makes gtest run no tests at all.
        ASSERT_NE(WINGCREATEDC, nullptr) << "wing.dll not found in " ZOMRA_BIN_DIR;
    }
    void TearDown() override {
        WINGDISPOSE();
    }
};

::testing::Environment* const kGrafEnvironment =
    ::testing::AddGlobalTestEnvironment(new GrafEnvironment);

} // namespace

// Red alone tells the entries 0 to 255 apart. Entry 100 is (100, 155, 188), as 700 & 0xFF is 188.
void DistinctColor(int k, UChar* r, UChar* g, UChar* b) {
    *r = UChar(k);
    *g = UChar(255 - k);
    *b = UChar((k * 7) & 0xFF);
}

void FillDistinct(CTable& table) {
    UChar data[PALMAX];
    for (int k = 0; k < DACMAX; k++)
        DistinctColor(k, &data[3 * k], &data[3 * k + 1], &data[3 * k + 2]);
    table.Fill(0, DACMAX, data);
}

// Going through PixelMap for each row hides the row order, and copying only Width() bytes leaves
// the padding out. A port without memory gives an empty image.
std::vector<UChar> ImageOf(GRPort& port) {
    std::vector<UChar> image;
    if (!port.BaseAddr()) return image;
    for (int y = 0; y < port.Height(); y++) {
        const UChar* row = port.PixelMap(0, short(y));
        image.insert(image.end(), row, row + port.Width());
    }
    return image;
}

uint64_t HashOf(GRPort& port) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](UChar v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (UChar v : ImageOf(port))
        add(v);
    RGBQUAD colors[DACMAX];
    // Without a bitmap or the colour entry point the colours stay zero, so the hash remains
    // repeatable.
    std::memset(colors, 0, sizeof colors);
    if (port.MSGraf() && WINGGETDIBCOLORTABLE)
        WINGGETDIBCOLORTABLE(port.MSGraf()->hDC, 0, DACMAX, colors);
    for (const RGBQUAD& c : colors) {
        add(c.rgbRed);
        add(c.rgbGreen);
        add(c.rgbBlue);
    }
    return h;
}

std::string Difference(const std::vector<UChar>& want, const std::vector<UChar>& got, int width) {
    // Checked first because the loop below indexes both images by the size of `want`.
    if (want.size() != got.size())
        return "sizes differ: " + std::to_string(want.size()) + " / " + std::to_string(got.size());
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < want.size(); i++) {
        if (want[i] == got[i]) continue;
        // Only the first eight differences are listed, while `shown` goes on counting: twelve
        // differing pixels give eight lines and a total.
        if (shown++ < 8) {
            char line[96];
            std::snprintf(line, sizeof line, "(%d, %d): want %d, got %d\n", int(i % width),
                          int(i / width), want[i], got[i]);
            out += line;
        }
    }
    if (shown > 8) out += std::to_string(shown) + " pixels differ\n";
    return out;
}

// Writes memory directly, past the clip. BaseAddr is the lowest address in either row order, so
// one block covers all rows.
void FillMemory(GRPort& port, UChar value) {
    if (port.BaseAddr())
        std::memset(port.BaseAddr(), value, size_t(port.RowBytes()) * port.Height());
}

// Rows are taken in memory order, which is enough as all of them are checked. An empty port gives
// true without `base` being read.
bool PaddingIs(GRPort& port, UChar value) {
    const UChar* base = port.BaseAddr();
    for (int y = 0; y < port.Height(); y++)
        for (int x = port.Width(); x < port.RowBytes(); x++)
            if (base[size_t(y) * port.RowBytes() + x] != value) return false;
    return true;
}
