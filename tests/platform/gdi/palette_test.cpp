// The palette manager: realisation onto the system palette, collapsing and fresh entries,
// foreground and background palettes, animation, and colours drawn through a palette.
#include <cstring>

#include "gdifixture.h"
#include "platform/display/display.h"

namespace {

struct LogPal {
    std::vector<uint8_t> mem;
    explicit LogPal(const std::vector<PALETTEENTRY>& entries)
        : mem(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY)) {
        LOGPALETTE* lp = (LOGPALETTE*)mem.data();
        lp->palVersion = 0x300;
        lp->palNumEntries = (WORD)entries.size();
        memcpy(lp->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    }
    HPALETTE Create() const { return CreatePalette((const LOGPALETTE*)mem.data()); }
};

// The library's usual table: static colours with no flags, a ramp of own colours in between.
std::vector<PALETTEENTRY> IdentityEntries(BYTE middleFlags = PC_NOCOLLAPSE) {
    std::vector<PALETTEENTRY> e(256);
    for (int i = 0; i < 20; ++i) {
        const BYTE* c = platform::kStaticColors[i];
        e[i < 10 ? i : 236 + i] = PALETTEENTRY{c[0], c[1], c[2], 0};
    }
    for (int i = 10; i < 246; ++i)
        e[i] = PALETTEENTRY{(BYTE)i, (BYTE)(255 - i), (BYTE)(i / 2), middleFlags};
    return e;
}

std::vector<PALETTEENTRY> SystemEntries(HDC dc) {
    std::vector<PALETTEENTRY> sys(256);
    GetSystemPaletteEntries(dc, 0, 256, sys.data());
    return sys;
}

// The hardware index each logical entry draws with.
std::vector<uint8_t> Mapping(HDC dc, HPALETTE pal, int n) {
    Canvas cv(n, 1, 0);
    SelectPalette(cv.dc, pal, FALSE);
    for (int i = 0; i < n; ++i)
        SetPixel(cv.dc, i, 0, PALETTEINDEX(i));
    SelectPalette(cv.dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    (void)dc;
    return cv.Pixels();
}

TEST_F(GdiTest, AnIdentityPaletteKeepsEveryIndexAndTheStaticColours) {
    HDC dc = CreateCompatibleDC(0);
    std::vector<PALETTEENTRY> before = SystemEntries(dc);
    LogPal lp(IdentityEntries());
    HPALETTE pal = lp.Create();
    SelectPalette(dc, pal, FALSE);
    EXPECT_GT(RealizePalette(dc), 0u);
    std::vector<PALETTEENTRY> sys = SystemEntries(dc);
    for (int i = 0; i < 256; ++i) {
        bool stat = i < 10 || i >= 246;
        const PALETTEENTRY want = stat ? before[i] : IdentityEntries()[i];
        EXPECT_EQ(sys[i].peRed, want.peRed) << i;
        EXPECT_EQ(sys[i].peGreen, want.peGreen) << i;
    }
    std::vector<uint8_t> map = Mapping(dc, pal, 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(map[i], i);
    // Realising it again changes nothing and does not touch the hardware palette.
    uint32_t version = platform::GetHardwarePalette().version;
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_EQ(platform::GetHardwarePalette().version, version);
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(pal);
    DeleteDC(dc);
}

// Realising again takes notice of whatever changed since the palette was last found in place:
// its colours, its flags, and the hardware colours under it.
TEST_F(GdiTest, RealisingAgainShowsWhatChangedSinceTheLastTime) {
    HDC dc = CreateCompatibleDC(0);
    LogPal lp(IdentityEntries());
    HPALETTE pal = lp.Create();
    SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    EXPECT_EQ(RealizePalette(dc), 0u); // in place
    platform::HardwarePalette& hw = platform::GetHardwarePalette();
    // A new colour for entry 50.
    const PALETTEENTRY recoloured{7, 8, 9, PC_NOCOLLAPSE};
    SetPaletteEntries(pal, 50, 1, &recoloured);
    RealizePalette(dc);
    EXPECT_EQ(hw.rgb[50][0], 7);
    EXPECT_EQ(RealizePalette(dc), 0u);
    // The hardware colour moved by someone else's hand.
    hw.rgb[60][0] = uint8_t(hw.rgb[60][0] + 1);
    RealizePalette(dc);
    EXPECT_EQ(hw.rgb[60][0], IdentityEntries()[60].peRed);
    // Entry 70 tagged for animation: it animates at once.
    const PALETTEENTRY tagged{70, 185, 35, PC_RESERVED};
    SetPaletteEntries(pal, 70, 1, &tagged);
    RealizePalette(dc);
    const PALETTEENTRY next{1, 2, 3, 0};
    EXPECT_TRUE(AnimatePalette(pal, 70, 1, &next));
    EXPECT_EQ(hw.rgb[70][0], 1);
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(pal);
    DeleteDC(dc);
}

struct CollapseCase {
    const char* name;
    BYTE flags;
    bool ownSlot; // takes a slot of its own instead of the static white
};

TEST_F(GdiTest, OnlyPlainEntriesCollapseOntoEqualColours) {
    const CollapseCase cases[] = {
        {"plain", 0, false},
        {"PC_NOCOLLAPSE", PC_NOCOLLAPSE, true},
        {"PC_RESERVED", PC_RESERVED, true},
    };
    for (const CollapseCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GdiReset();
        HDC dc = CreateCompatibleDC(0);
        LogPal lp({PALETTEENTRY{255, 255, 255, c.flags}, PALETTEENTRY{1, 2, 3, 0}});
        HPALETTE pal = lp.Create();
        SelectPalette(dc, pal, FALSE);
        RealizePalette(dc);
        std::vector<uint8_t> map = Mapping(dc, pal, 2);
        if (c.ownSlot) {
            EXPECT_GE(map[0], 10);
            EXPECT_LT(map[0], 246);
        } else {
            EXPECT_EQ(map[0], 255);
        }
        // A colour the system palette lacks always gets a free slot, with that colour.
        EXPECT_GE(map[1], 10);
        EXPECT_NE(map[1], map[0]);
        EXPECT_EQ(SystemEntries(dc)[map[1]].peBlue, 3);
        SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        DeleteObject(pal);
        DeleteDC(dc);
    }
}

TEST_F(GdiTest, ExplicitEntriesNameHardwareSlots) {
    HDC dc = CreateCompatibleDC(0);
    LogPal lp({PALETTEENTRY{200, 0, 0, PC_EXPLICIT}});
    HPALETTE pal = lp.Create();
    SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    EXPECT_EQ(Mapping(dc, pal, 1)[0], 200);
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(pal);
    DeleteDC(dc);
}

TEST_F(GdiTest, ABackgroundPaletteDoesNotTakeTheForegroundsSlots) {
    HDC fg = CreateCompatibleDC(0), bg = CreateCompatibleDC(0);
    LogPal full(IdentityEntries());
    HPALETTE a = full.Create();
    SelectPalette(fg, a, FALSE);
    RealizePalette(fg);
    std::vector<PALETTEENTRY> sys = SystemEntries(fg);
    LogPal other({PALETTEENTRY{11, 244, 5, PC_NOCOLLAPSE}, PALETTEENTRY{250, 250, 250, 0}});
    HPALETTE b = other.Create();
    SelectPalette(bg, b, TRUE);
    RealizePalette(bg);
    std::vector<PALETTEENTRY> after = SystemEntries(bg);
    EXPECT_EQ(memcmp(sys.data(), after.data(), 256 * sizeof(PALETTEENTRY)), 0);
    // With no free slot left, each colour takes the nearest one: (11, 244, 5) is entry 11.
    std::vector<uint8_t> map = Mapping(bg, b, 2);
    EXPECT_EQ(map[0], 11);
    EXPECT_EQ(map[1], 246 + 9); // the static white
    // The first palette still holds its place.
    SelectPalette(fg, a, FALSE);
    EXPECT_EQ(RealizePalette(fg), 0u);
    for (HDC dc : {fg, bg}) {
        SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        DeleteDC(dc);
    }
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(GdiTest, AnimatePaletteChangesReservedEntriesOnTheDisplayAtOnce) {
    HDC dc = CreateCompatibleDC(0);
    std::vector<PALETTEENTRY> entries = IdentityEntries();
    for (int i = 100; i < 110; ++i)
        entries[i].peFlags = PC_RESERVED;
    LogPal lp(entries);
    HPALETTE pal = lp.Create();
    SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    platform::HardwarePalette& hw = platform::GetHardwarePalette();
    uint32_t version = hw.version;
    // Entries 98 … 101: the first two are not reserved and stay as they are.
    PALETTEENTRY next[4] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 4, 4, 0}};
    EXPECT_TRUE(AnimatePalette(pal, 98, 4, next));
    EXPECT_NE(hw.version, version);
    EXPECT_EQ(hw.rgb[100][0], 3);
    EXPECT_EQ(hw.rgb[101][0], 4);
    EXPECT_EQ(hw.rgb[98][0], entries[98].peRed);
    PALETTEENTRY logical[4];
    GetPaletteEntries(pal, 98, 4, logical);
    EXPECT_EQ(logical[0].peRed, entries[98].peRed);
    EXPECT_EQ(logical[2].peRed, 3);
    // Animating entries that are not reserved changes nothing at all.
    version = hw.version;
    AnimatePalette(pal, 50, 2, next);
    EXPECT_EQ(hw.version, version);
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(pal);
    DeleteDC(dc);
}

TEST_F(GdiTest, PlainColoursTakeTheNearestStaticColour) {
    Canvas cv(3, 1, 0);
    SetPixel(cv.dc, 0, 0, RGB(250, 5, 5));
    SetPixel(cv.dc, 1, 0, RGB(190, 190, 190));
    SetPixel(cv.dc, 2, 0, PALETTERGB(250, 250, 250)); // the default palette's nearest
    EXPECT_EQ(cv.Pixels(), (std::vector<uint8_t>{249, 7, 255}));
    HDC screen = GetDC(0);
    EXPECT_EQ(GetNearestColor(screen, RGB(1, 1, 130)), RGB(0, 0, 128));
    ReleaseDC(0, screen);
}

TEST_F(GdiTest, NoStaticUseFreesAllButBlackAndWhite) {
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_NOSTATIC), (UINT)SYSPAL_STATIC);
    std::vector<PALETTEENTRY> e(254);
    for (int i = 0; i < 254; ++i)
        e[i] = PALETTEENTRY{(BYTE)i, 7, 7, PC_NOCOLLAPSE};
    LogPal lp(e);
    HPALETTE pal = lp.Create();
    SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    std::vector<uint8_t> map = Mapping(dc, pal, 254);
    for (int i = 0; i < 254; ++i)
        EXPECT_EQ(map[i], i + 1);
    SetSystemPaletteUse(dc, SYSPAL_STATIC);
    EXPECT_EQ(SystemEntries(dc)[1].peRed, 128); // the static dark red is back
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(pal);
    DeleteDC(dc);
}

TEST_F(GdiTest, TheTrueColourDisplayHasNoPaletteLimits) {
    setenv("ZOMRA_COLORS", "24", 1);
    platform::GdiReset();
    HDC dc = CreateCompatibleDC(0);
    LogPal lp({PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE}, PALETTEENTRY{7, 8, 9, 0}});
    HPALETTE pal = lp.Create();
    SelectPalette(dc, pal, FALSE);
    RealizePalette(dc);
    // Entries land on the slots of their own index, whatever their flags.
    EXPECT_EQ(SystemEntries(dc)[1].peBlue, 9);
    EXPECT_EQ(Mapping(dc, pal, 2), (std::vector<uint8_t>{0, 1}));
    // Plain colours take any slot; exact black and white stay 0 and 255.
    Canvas cv(3, 1, 3);
    SetPixel(cv.dc, 0, 0, RGB(7, 8, 9));
    SetPixel(cv.dc, 1, 0, RGB(255, 255, 255));
    SetPixel(cv.dc, 2, 0, RGB(0, 0, 0));
    EXPECT_EQ(cv.Pixels(), (std::vector<uint8_t>{1, 255, 0}));
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    DeleteObject(pal);
    DeleteDC(dc);
}

} // namespace
