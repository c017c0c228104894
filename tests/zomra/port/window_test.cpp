// Ports shown in windows: what a headless window's surface shows through the hardware palette
// after CopyToScreen, and palette effects on reserved entries that change the display without
// any new copy.
#include <gtest/gtest.h>
#include <string>

#include "graftest.h"
#include "ms/msinit.h"
#include "platform/display/display.h"
#include "platform/user/wincore.h"
#include "platform/user/wmhost.h"
#include "zomra/screen.h"

namespace {

// Checks that pixels drawn in a port reach a window in the right colours, and that palette effects
// recolour pixels already shown. The fixture fills a table, opens a window with it and draws a
// pattern of indices, which Copy moves to the window. ExpectShown then reads the window back
// through ShownIndex and ShownColor and compares it with the colour expected for the port's index
// at the same place. Tests branch on GPALETTEDEV: with the value 1 an effect must show without a
// copy, otherwise it shows only after a later change and copy.
const int kW = 64, kH = 48;

struct Rgb {
    UChar r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        // The casts make the channels print as numbers; a plain UChar would go out as a character.
        return os << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
};

// A window with its table, and a port drawn with a pattern of the picture range 10 ... 239.
class WindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { INITCLASSES(); }
    static void TearDownTestSuite() { DISPOSECLASSES(); }

    // The table is filled before the screen is set up with it. A failed ASSERT here makes
    // GoogleTest skip the test body.
    void SetUp() override {
        UChar data[3 * 230];
        for (int k = 0; k < 230; k++) {
            // Red and green wrap past 255, but blue falls by one each step and keeps the entries
            // distinct: k = 0 gives 40,0,255 and k = 229 gives 13,175,26.
            data[3 * k] = UChar(40 + k);
            data[3 * k + 1] = UChar(k * 3);
            data[3 * k + 2] = UChar(255 - k);
        }
        // Entries equal to static colours must still keep slots of their own.
        for (int k : {90, 91})
            data[3 * k] = data[3 * k + 1] = data[3 * k + 2] = k == 90 ? 255 : 0;
        // data[0..2] becomes entry 10, so the white and black triples at k = 90 and 91 become
        // entries 100 and 101.
        table.Fill(10, 230, data);
        screen.Init("Port test", SWS_DEFAULT, 20, 20, kW, kH, table);
        screen.Show();
        ASSERT_NE(screen.MSScreen(), nullptr);
        ASSERT_EQ(port.Init(kW, kH), SUCCESS);
#ifdef ZOMRA_TEST_BOTTOMUP
        ASSERT_EQ(MSGRAFORIENT(port.MSGraf()), 0);
#endif
        // x + 7 * y runs from 0 to 392, so every index from 10 to 239 occurs. Pixel (63, 47) gives
        // 392 % 230 = 162, hence index 172.
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                port.SetPixel(short(x), short(y), short(10 + (x + 7 * y) % 230));
    }

    void Copy() {
        tagRECT r{0, 0, kW, kH};
        port.CopyToScreen(screen, &r, &r);
    }

    // The hardware index the window shows at client (x, y).
    UChar ShownIndex(int x, int y) {
        platform::WindowDrawTarget target;
        if (!platform::GetWindowDrawTarget(screen.MSScreen()->hWnd, true, &target)) {
            ADD_FAILURE() << "the window shows no pixels";
            return 0;
        }
        const platform::Surface& s = *target.surface;
        // The client area starts at originX, originY within the surface, so client coordinates are
        // shifted before the pitch is applied.
        return s.pixels[size_t(target.originY + y) * s.pitch + target.originX + x];
    }

    Rgb ShownColor(int x, int y) {
        const platform::Surface* s = platform::WindowSurface(screen.MSScreen()->hWnd);
        if (!s) return Rgb{1, 2, 3};
        // The colour comes from the palette of the window's own surface, not from `table`, which
        // is what makes the comparison with TableColor meaningful.
        const UChar* c = platform::SurfacePalette(*s).rgb[ShownIndex(x, y)];
        return Rgb{c[0], c[1], c[2]};
    }

    Rgb TableColor(int index) {
        Rgb c;
        table.Get(short(index), &c.r, &c.g, &c.b);
        return c;
    }

    // Every pixel shows the colour its port index has in `colorOf`.
    template <typename F> void ExpectShown(F colorOf) {
        // Counts mismatches so that at most five of the 3072 pixels print a message; one wrong
        // entry could otherwise flood the log.
        int wrong = 0;
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                if (!(ShownColor(x, y) == colorOf(port.GetPixel(short(x), short(y)))) &&
                    wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " index "
                                  << port.GetPixel(short(x), short(y)) << " shows "
                                  << ShownColor(x, y) << " not "
                                  << colorOf(port.GetPixel(short(x), short(y)));
    }

    // Members are destroyed in reverse order, so the screen goes before the table it was set up
    // with.
    CTable table;
    Screen screen;
    GRPort port;
};

TEST_F(WindowTest, CopyShowsExactlyThePortInTheTableColours) {
    Copy();
    ExpectShown([&](int index) { return TableColor(index); });
    // On the palette display the table maps one to one onto the hardware palette, so the
    // window holds the port's own indices.
    if (GPALETTEDEV != 1) return;
    // Equal colours alone would not prove this: the indices themselves must survive the copy.
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++)
            ASSERT_EQ(ShownIndex(x, y), port.GetPixel(short(x), short(y))) << x << "," << y;
}

TEST_F(WindowTest, PartialCopyLandsAtTheDestinationCorner) {
    GRPort black;
    ASSERT_EQ(black.Init(kW, kH), SUCCESS);
    // A uniform background of index 0 makes stray pixels outside the destination visible.
    black.FillColor(0);
    tagRECT all{0, 0, kW, kH};
    black.CopyToScreen(screen, &all, &all);
    // The source is 10 by 6 pixels. The destination's right and bottom reach past the window, yet
    // only its corner (30, 20) counts and nothing is stretched.
    tagRECT src{5, 6, 15, 12}, dst{30, 20, 99, 99};
    port.CopyToScreen(screen, &src, &dst);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            // Covers x 30 to 39 and y 20 to 25. Window pixel (30, 20) must show port pixel (30 -
            // 25, 20 - 14) = (5, 6), the source corner.
            const bool inside = x >= 30 && x < 40 && y >= 20 && y < 26;
            const Rgb want =
                inside ? TableColor(port.GetPixel(short(x - 25), short(y - 14))) : TableColor(0);
            ASSERT_TRUE(ShownColor(x, y) == want) << x << "," << y;
        }
}

TEST_F(WindowTest, RotateAndScaleOfReservedEntriesShowWithoutACopy) {
    // Entries 10 to 14 are reserved before the copy, so the window first shows them already
    // tagged.
    table.SetAnimate(10, 5);
    Copy();
    Rgb before[5];
    for (int i = 0; i < 5; i++)
        before[i] = TableColor(10 + i);
    // Taken after the copy, so a later difference comes from the effect and not from showing the
    // window.
    const uint32_t version = platform::GetHardwarePalette().version;

    // One step moves each colour up an entry: entry 11 takes the old colour of 10, and entry 10
    // takes that of 14, since (0 + 4) % 5 = 4.
    table.Rotate(10, 5, 1);
    if (GPALETTEDEV == 1) {
        EXPECT_NE(platform::GetHardwarePalette().version, version);
        ExpectShown([&](int index) {
            return index >= 10 && index < 15 ? before[(index - 10 + 4) % 5] : TableColor(index);
        });
        // The same range is tagged again for scaling; level 0 must turn it black, still without a
        // copy.
        table.SetScale(10, 5, 16);
        table.Scale(0);
        ExpectShown([&](int index) {
            return index >= 10 && index < 15 ? Rgb{0, 0, 0} : TableColor(index);
        });
    } else {
        // Without a palette the effect waits for the next change that moves the seed.
        ExpectShown([&](int index) {
            return index >= 10 && index < 15 ? before[index - 10] : TableColor(index);
        });
        // Changing entry 200, outside the rotated range, is enough for the next copy to bring the
        // rotated colours along.
        table.Set(200, 1, 2, 3);
        Copy();
        ExpectShown([&](int index) { return TableColor(index); });
    }
}

// A library user tags a range before or after the window first showed the port, with or without
// a copy in between; every order must reach the screen at the next effect.
enum Effect { ROTATE, SCALE, MESH, ANIMATE };
struct EffectOrder {
    const char* name;
    // The two flags place Copy before and after the tagging call. With the first one false, the
    // window gets its first copy with the range already tagged.
    bool copyBeforeTag;
    bool copyAfterTag;
    Effect effect;
};
const EffectOrder kEffectOrders[] = {
    {"RotateTaggedAfterShowing", true, false, ROTATE},
    {"RotateTaggedAfterShowingCopiedAgain", true, true, ROTATE},
    {"ScaleTaggedAfterShowing", true, false, SCALE},
    {"ScaleTaggedAfterShowingCopiedAgain", true, true, SCALE},
    {"ScaleTaggedBeforeShowing", false, true, SCALE},
    {"MeshTaggedAfterShowing", true, false, MESH},
    {"MeshTaggedAfterShowingCopiedAgain", true, true, MESH},
    {"AnimateTaggedAfterShowing", true, false, ANIMATE},
    {"AnimateTaggedAfterShowingCopiedAgain", true, true, ANIMATE},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes.
void PrintTo(const EffectOrder& c, std::ostream* os) {
    *os << c.name;
}

class EffectOrderTest : public WindowTest, public ::testing::WithParamInterface<EffectOrder> {};

TEST_P(EffectOrderTest, EffectShowsAtOnceAndSurvivesTheNextCopy) {
    if (GPALETTEDEV != 1) return;
    const EffectOrder& c = GetParam();
    if (c.copyBeforeTag) Copy();
    Rgb before[5];
    // Saved before tagging, because ROTATE derives its expected colours from the original order.
    for (int i = 0; i < 5; i++)
        before[i] = TableColor(20 + i);
    // Only the mesh case uses this second table; its entries 20 to 24 are the blue that level 0
    // must reach.
    CTable target;
    for (int i = 20; i < 25; i++)
        target.Set(short(i), 0, 0, 240);
    switch (c.effect) {
    case ROTATE:
    case ANIMATE:
        table.SetAnimate(20, 5);
        break;
    case SCALE:
        table.SetScale(20, 5, 16);
        break;
    case MESH:
        table.SetMesh(20, 5, 16, target);
        break;
    }
    if (c.copyAfterTag) Copy();
    {
        // Tagging alone must not change any colour on screen, whether or not a copy followed it.
        SCOPED_TRACE("after tagging");
        ExpectShown([&](int index) { return TableColor(index); });
    }
    Rgb want[5];
    switch (c.effect) {
    case ROTATE:
        table.Rotate(20, 5, 1);
        for (int i = 0; i < 5; i++)
            want[i] = before[(i + 4) % 5];
        break;
    case SCALE:
        table.Scale(0);
        for (Rgb& w : want)
            w = Rgb{0, 0, 0};
        break;
    case MESH:
        table.Mesh(0);
        for (Rgb& w : want)
            w = Rgb{0, 0, 240};
        break;
    case ANIMATE:
        for (int i = 0; i < 5; i++) {
            // Writes the entries directly into the table's data; the Animate call below is what
            // has to bring them to the display.
            MSRAWSETCTENTRY(table.MS(), Int(20 + i), UChar(7 * i), 200, 9);
            want[i] = Rgb{UChar(7 * i), 200, 9};
        }
        table.Animate(20, 5);
        break;
    }
    // Reserved entries are compared with `want`, so the check does not depend on what an effect
    // leaves stored in the table.
    auto shown = [&](int index) {
        return index >= 20 && index < 25 ? want[index - 20] : TableColor(index);
    };
    {
        SCOPED_TRACE("after the effect");
        ExpectShown(shown);
    }
    // The next copy keeps what the effect showed instead of falling back to other slots.
    Copy();
    SCOPED_TRACE("after the next copy");
    ExpectShown(shown);
}

// The generator turns the case name into part of the test name, so names in kEffectOrders must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Orders, EffectOrderTest, ::testing::ValuesIn(kEffectOrders),
                         [](const ::testing::TestParamInfo<EffectOrder>& info) {
                             return std::string(info.param.name);
                         });

// Without a palette every window shows through its own colour table: a second 8-bit window with
// other colours at the same indices leaves the first one as it was.
TEST_F(WindowTest, WindowsWithOtherColoursShowSideBySide) {
    if (GPALETTEDEV == 1) return;
    Copy();
    CTable other;
    UChar data[3 * 230];
    for (int k = 0; k < 230; k++) {
        // Red and blue run the opposite way to the fixture's table, so the same index means
        // another colour in the second window.
        data[3 * k] = UChar(255 - k);
        data[3 * k + 1] = 17;
        data[3 * k + 2] = UChar(k);
    }
    other.Fill(10, 230, data);
    Screen second;
    second.Init("Other colours", SWS_DEFAULT, 120, 20, kW, kH, other);
    second.Show();
    tagRECT r{0, 0, kW, kH};
    // The port is synced to the second table before the copy, so its indices are shown as that
    // table's colours.
    port.ColorSync(other);
    port.CopyToScreen(second, &r, &r);
    // Checked after the second copy, when the first window could have been disturbed.
    ExpectShown([&](int index) { return TableColor(index); });
    platform::WindowDrawTarget target;
    ASSERT_TRUE(platform::GetWindowDrawTarget(second.MSScreen()->hWnd, true, &target));
    const platform::HardwarePalette& colors = platform::SurfacePalette(*target.surface);
    int wrong = 0;
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            const UChar* c =
                colors
                    .rgb[target.surface->pixels[size_t(target.originY + y) * target.surface->pitch +
                                                target.originX + x]];
            Rgb want;
            other.Get(port.GetPixel(short(x), short(y)), &want.r, &want.g, &want.b);
            if (!(Rgb{c[0], c[1], c[2]} == want) && wrong++ < 5)
                ADD_FAILURE() << "second window, pixel " << x << "," << y;
        }
}

TEST_F(WindowTest, StretchToTheWindowDoublesEachPixel) {
    // A quarter of the port, 32 by 24 pixels, fills the whole window, so each source pixel covers
    // a 2 by 2 block.
    tagRECT src{0, 0, kW / 2, kH / 2}, dst{0, 0, kW, kH};
    port.StretchBlt(screen, &src, &dst);
    // A step of 3 meets both even and odd coordinates: window pixel (3, 3) must show port pixel
    // (1, 1).
    for (int y = 0; y < kH; y += 3)
        for (int x = 0; x < kW; x += 3)
            ASSERT_TRUE(ShownColor(x, y) == TableColor(port.GetPixel(short(x / 2), short(y / 2))))
                << x << "," << y;
}

TEST_F(WindowTest, PortWithoutBitmapCopiesNothing) {
    Copy();
    // Init is not called, so this port has no pixels; the earlier copy must stay on screen.
    GRPort empty;
    tagRECT r{0, 0, kW, kH};
    empty.CopyToScreen(screen, &r, &r);
    ExpectShown([&](int index) { return TableColor(index); });
}

} // namespace
