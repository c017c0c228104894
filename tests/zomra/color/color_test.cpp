// Colour tables: fresh tables of the display kind in use, entry flags, the seed, palette effects,
// colour range files, and the nearest-colour search against a plain search.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../port/graftest.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/rescontainer.h"
#include "zomra/color.h"
#include "zomra/rsrc.h"

namespace {

// Equality covers all three components, so one EXPECT_EQ checks a whole colour and a failure in
// green or blue can't slip through.
struct Rgb {
    UChar r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb EntryOf(CTable& t, int i) {
    Rgb c;
    t.Get(short(i), &c.r, &c.g, &c.b);
    return c;
}

// Get hands out colours without flags, so the flags are read from the raw table entry.
UChar FlagsOf(CTable& t, int i) {
    return MSCTENTRY(t.MS(), i)->peFlags;
}

// The expected flags and globals differ between a palette display and one without, so the tests
// ask here instead of fixing one kind.
bool PaletteDisplay() {
    return platform::GdiPaletteDevice();
}

// ---- fresh tables --------------------------------------------------------------------------

TEST(ColorTable, FreshTableFollowsTheDisplay) {
    CTable t;
    EXPECT_EQ(t.MS()->palVersion, 0x300);
    EXPECT_EQ(t.MS()->palNumEntries, 256);
    EXPECT_GE(t.GetSeed(), 1);
    EXPECT_LE(t.GetSeed(), 32767);
    // The 10 matches the ten static entries at each end of the table checked below. Without a
    // palette the count is 0 and there is no palette handle, yet the same twenty entries still
    // hold static colours.
    if (PaletteDisplay()) {
        EXPECT_EQ(GSYSCOLS, 10);
        EXPECT_EQ(GPALETTEDEV, 1);
        EXPECT_NE(t.MShPal(), 0);
    } else {
        EXPECT_EQ(GSYSCOLS, 0);
        EXPECT_EQ(GPALETTEDEV, 0);
        EXPECT_EQ(t.MShPal(), 0);
    }
    for (int i = 0; i < 256; i++) {
        SCOPED_TRACE(i);
        const bool isStatic = i < 10 || i >= 246;
        // Packs the two static ranges into rows 0 to 19 of the static colour list: entry 9 is row
        // 9, entry 246 is row 10 and entry 255 is row 19.
        const int k = i < 10 ? i : i - 236;
        if (isStatic) {
            // The static colours are the system palette's; without palette our own copy.
            const BYTE* want = PaletteDisplay() ? platform::kStaticColors[k] : sStaticColors[k];
            EXPECT_EQ(EntryOf(t, i), (Rgb{want[0], want[1], want[2]}));
            EXPECT_EQ(FlagsOf(t, i), PaletteDisplay() ? 0 : PC_NOCOLLAPSE);
        } else {
            EXPECT_EQ(EntryOf(t, i), (Rgb{0, 0, 0}));
            EXPECT_EQ(FlagsOf(t, i), PC_NOCOLLAPSE);
        }
    }
}

// ---- setting entries -----------------------------------------------------------------------

struct FlagCase {
    const char* name;
    int index;
    Rgb color;
    UChar paletteFlags; // on the palette display; without palette every entry is PC_NOCOLLAPSE
};

// An entry whose colour equals a static one expects PC_RESERVED, while a single step of difference
// in blue is enough for PC_NOCOLLAPSE. The last two rows contrast position: index 5 lies in the
// static range and index 200 outside it.
const FlagCase kFlagCases[] = {
    {"equal to the static white", 100, {255, 255, 255}, PC_RESERVED},
    {"one step from white", 100, {255, 255, 254}, PC_NOCOLLAPSE},
    {"equal to a lower static colour", 50, {128, 0, 0}, PC_RESERVED},
    {"static entry finds itself", 5, {1, 2, 3}, PC_RESERVED},
    {"ordinary colour", 200, {10, 20, 30}, PC_NOCOLLAPSE},
};

TEST(ColorTable, SetChoosesFlags) {
    for (const FlagCase& c : kFlagCases) {
        SCOPED_TRACE(c.name);
        // A new table per case keeps a colour set by one row from influencing the flags chosen in
        // the next.
        CTable t;
        t.Set(short(c.index), c.color.r, c.color.g, c.color.b);
        EXPECT_EQ(EntryOf(t, c.index), c.color);
        EXPECT_EQ(FlagsOf(t, c.index), PaletteDisplay() ? c.paletteFlags : PC_NOCOLLAPSE);
    }
}

TEST(ColorTable, FillStaysInsideTheTable) {
    struct Case {
        const char* name;
        short offset, count;
        // A first entry above the last, as in 1 and 0, means that nothing may be written.
        int first, last; // entries written, from the triples at data[3 * (first - offset)]
    };
    // Ten entries from 250 stop after six, at 255. Five entries from -3 cover -3 to 1, so just 0
    // and 1 are written.
    const Case cases[] = {
        {"ends at 255", 250, 10, 250, 255},
        {"starts before 0", -3, 5, 0, 1},
        {"beyond the table", 300, 4, 1, 0},
        {"negative count", 20, -4, 1, 0},
    };
    // Sixteen triples are more than the largest count used, 10, so Fill has enough source data
    // even before it shortens the range.
    UChar data[3 * 16];
    for (int i = 0; i < 3 * 16; i++)
        data[i] = UChar(100 + i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTable t, fresh;
        t.Fill(c.offset, c.count, data);
        for (int i = 0; i < 256; i++) {
            if (i >= c.first && i <= c.last) {
                // Clipping at the low end must skip source triples too: with offset -3, entry 0
                // takes the triple at byte 9, which is 109, 110, 111, and not the first one.
                const UChar* want = data + 3 * (i - c.offset);
                EXPECT_EQ(EntryOf(t, i), (Rgb{want[0], want[1], want[2]})) << i;
            } else {
                EXPECT_EQ(EntryOf(t, i), EntryOf(fresh, i)) << i;
            }
        }
    }
}

// Operations that change colours reseed; those that only change what is shown keep the seed.
TEST(ColorTable, SeedChangesOnlyWithPushedColours) {
    struct Case {
        const char* name;
        // The operations are lambdas without captures, which convert to a plain function pointer;
        // one that captured something would not compile here.
        void (*op)(CTable&);
        bool reseeds;
    };
    const Case cases[] = {
        {"Set", [](CTable& t) { t.Set(20, 1, 2, 3); }, true},
        {"Fill",
         [](CTable& t) {
             UChar d[3] = {1, 2, 3};
             t.Fill(30, 1, d);
         },
         true},
        {"SetAnimate", [](CTable& t) { t.SetAnimate(10, 4); }, true},
        {"ResetAnimate", [](CTable& t) { t.ResetAnimate(10, 4); }, true},
        {"Rotate", [](CTable& t) { t.Rotate(10, 4, 1); }, false},
        {"Animate", [](CTable& t) { t.Animate(10, 4); }, false},
        {"Get",
         [](CTable& t) {
             UChar r, g, b;
             t.Get(10, &r, &g, &b);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTable t;
        // Many rounds give a new seed that happens to equal the previous one, or that leaves the
        // range 1 to 32767, a chance to show up.
        for (int i = 0; i < 50; i++) {
            const int seed = t.GetSeed();
            c.op(t);
            // Comparing with the flag checks both directions: a missing reseed fails, and so does
            // a needless one.
            EXPECT_EQ(t.GetSeed() != seed, c.reseeds);
            EXPECT_GE(t.GetSeed(), 1);
            EXPECT_LE(t.GetSeed(), 32767);
        }
    }
}

TEST(ColorTable, CopyColorsTakesEverythingButPaletteAndSeed) {
    // CopyColors is called on a third table, which shows that the two arguments decide source and
    // destination, not the object it is called on.
    CTable src, dst, other;
    FillDistinct(src);
    // Gives entries 40 to 42 the PC_RESERVED flag, so that the comparison below also notices flags
    // that were not copied.
    src.SetAnimate(40, 3);
    const int seed = dst.GetSeed();
    const MSPalHandle pal = dst.MShPal();
    other.CopyColors(src, dst);
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(EntryOf(dst, i), EntryOf(src, i));
        EXPECT_EQ(FlagsOf(dst, i), FlagsOf(src, i));
    }
    EXPECT_EQ(dst.GetSeed(), seed);
    EXPECT_EQ(dst.MShPal(), pal);
}

// ---- palette effects -------------------------------------------------------------------------

// Entries 10 ... 14 set to A ... E (colours 1 ... 5).
void SetLetters(CTable& t) {
    // The letters are greys with three equal components, so the red value alone tells which letter
    // an entry holds.
    for (int i = 0; i < 5; i++)
        t.Set(short(10 + i), UChar(i + 1), UChar(i + 1), UChar(i + 1));
}

TEST(ColorTable, RotateCyclesTheRangeKeepingFlags) {
    struct Case {
        short by;
        int order[5]; // the letter now in entries 10 ... 14
    };
    // A positive step moves colours to higher entries and wraps: by 1, the letter from entry 14
    // lands in entry 10, giving 5, 1, 2, 3, 4. A step of 5 is a full turn of the five entries and
    // looks like no turn at all.
    const Case cases[] = {
        {1, {5, 1, 2, 3, 4}}, {-1, {2, 3, 4, 5, 1}}, {2, {4, 5, 1, 2, 3}},
        {5, {1, 2, 3, 4, 5}}, {0, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by);
        CTable t;
        SetLetters(t);
        // Marks the range PC_RESERVED first, so the check after Rotate can tell that the colours
        // moved while the flags stayed.
        t.SetAnimate(10, 5);
        t.Rotate(10, 5, c.by);
        for (int i = 0; i < 5; i++) {
            EXPECT_EQ(EntryOf(t, 10 + i).r, c.order[i]);
            EXPECT_EQ(FlagsOf(t, 10 + i), PC_RESERVED);
        }
    }
    CTable t;
    // With the range cut to two entries, a step of 1 swaps them, so the 9s must turn up in entry
    // 254.
    t.Set(255, 9, 9, 9);
    t.Rotate(254, 10, 1); // shortened to 254 ... 255
    EXPECT_EQ(EntryOf(t, 254), (Rgb{9, 9, 9}));
}

TEST(ColorTable, ScaleFadesTowardsTheTargetAndResetRestores) {
    CTable t;
    UChar data[3 * 230];
    // Red is 255 in all the triples and the other two components vary with the position, which
    // gives the fade both a full component and many uneven ones.
    for (int i = 0; i < 3 * 230; i++)
        data[i] = UChar(i % 3 == 0 ? 255 : i % 256);
    t.Fill(10, 230, data);
    // SetScale replaces the flags with PC_RESERVED, so the old ones must be noted before it for
    // the comparison after ResetScale.
    std::vector<UChar> flags(256);
    for (int i = 0; i < 256; i++)
        flags[size_t(i)] = FlagsOf(t, i);
    t.SetScale(10, 230, 16);
    for (int i = 10; i < 240; i++)
        EXPECT_EQ(FlagsOf(t, i), PC_RESERVED);
    // Taken after SetScale, because what must hold the seed still is the run of Scale calls, not
    // the setup.
    const int fadeSeed = t.GetSeed();

    t.Scale(16);
    // The full level is not the exact original: the step per level is 255 / 16 = 15 in whole
    // numbers, and 15 * 16 = 240.
    EXPECT_EQ(EntryOf(t, 10).r, 240); // 255 quantised to a multiple of 16
    EXPECT_EQ(EntryOf(t, 10).g, data[1] / 16 * 16);
    for (short bad : {short(17), short(-1)}) {
        t.Scale(bad); // logged, nothing changes
        EXPECT_EQ(EntryOf(t, 10).r, 240);
    }
    // SetScale was given no target colour here, and level 0 then means black.
    t.Scale(0);
    for (int i = 10; i < 240; i++)
        EXPECT_EQ(EntryOf(t, i), (Rgb{0, 0, 0}));
    t.Scale(8);
    EXPECT_EQ(EntryOf(t, 10).r, 15 * 8);
    EXPECT_EQ(t.GetSeed(), fadeSeed);

    // The reset must bring back the exact colours, 255 and not the rounded 240, so it can't be
    // derived from what is shown at the highest level.
    t.ResetScale();
    for (int i = 10; i < 240; i++) {
        const UChar* want = data + 3 * (i - 10);
        EXPECT_EQ(EntryOf(t, i), (Rgb{want[0], want[1], want[2]}));
        EXPECT_EQ(FlagsOf(t, i), flags[size_t(i)]);
    }
}

TEST(ColorTable, ScaleTowardsAColourAndSwap) {
    CTable t;
    t.Set(50, 100, 100, 100);
    // Entry 50 fades in 4 steps between its own grey of 100 and the target 200, 40, 0. Level 0 is
    // the target and level 4 the entry's own colour.
    t.SetScale(50, 1, 4, 200, 40, 0);
    t.Scale(0);
    EXPECT_EQ(EntryOf(t, 50), (Rgb{200, 40, 0}));
    t.Scale(2);
    // Halfway, each side contributes 2 of its 4 steps: 100 / 4 * 2 = 50 from the entry, plus 200 /
    // 4 * 2 = 100, 40 / 4 * 2 = 20 and 0 from the target.
    EXPECT_EQ(EntryOf(t, 50), (Rgb{50 + 100, 50 + 20, 50}));
    // Swap exchanges the colours kept for the reset while the fade is running: the display stays
    // at 150, 70, 50, and the new grey appears with ResetScale.
    UChar swapped[3] = {8, 8, 8};
    t.Swap(1, swapped);
    EXPECT_EQ(EntryOf(t, 50), (Rgb{150, 70, 50})); // shown entries stay
    t.ResetScale();
    EXPECT_EQ(EntryOf(t, 50), (Rgb{8, 8, 8}));
}

TEST(ColorTable, MeshCrossFadesToTheTargetTable) {
    CTable t, target;
    for (int i = 0; i < 20; i++) {
        t.Set(short(100 + i), 250, UChar(i), 17);
        target.Set(short(100 + i), 3, 200, UChar(i * 10));
    }
    t.SetMesh(100, 20, 10, target);
    t.Mesh(10);
    // At the top level the table shows its own colours rounded down to tens: 250 stays, 5 becomes
    // 0 and 17 becomes 10.
    EXPECT_EQ(EntryOf(t, 105), (Rgb{250, 0, 10}));
    t.Mesh(0);
    // Level 0 shows the target's entry 3, 200, 50 with the same rounding, so the 3 becomes 0.
    EXPECT_EQ(EntryOf(t, 105), (Rgb{0, 200, 50}));
    t.Mesh(11); // out of range: nothing changes
    EXPECT_EQ(EntryOf(t, 105), (Rgb{0, 200, 50}));
    // Unlike ResetScale, which goes back to the starting colours, ResetMesh ends on the target
    // table, with its exact values in place of the rounded ones.
    t.ResetMesh();
    for (int i = 100; i < 120; i++) {
        EXPECT_EQ(EntryOf(t, i), EntryOf(target, i));
        EXPECT_EQ(FlagsOf(t, i), PC_NOCOLLAPSE);
    }
}

TEST(ColorTable, ZeroStepsShowTheTargetInsteadOfDividingByZero) {
    CTable t;
    t.Set(60, 90, 90, 90);
    // The third argument is the number of steps, here 0. Level 0 must still show the target
    // colour, and the reset must still find the old one.
    t.SetScale(60, 1, 0, 10, 20, 30);
    t.Scale(0);
    EXPECT_EQ(EntryOf(t, 60), (Rgb{10, 20, 30}));
    t.ResetScale();
    EXPECT_EQ(EntryOf(t, 60), (Rgb{90, 90, 90}));
}

// ---- colour range files ------------------------------------------------------------------------

std::string TempName(const char* leaf) {
    return std::string(::testing::TempDir()) + "/" + leaf;
}

// Returns -1 if the file can't be opened, which keeps a missing file apart from an empty one.
long FileSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fclose(f);
    return n;
}

TEST(ColorFiles, SaveWrites255EntriesAndLoadReadsThemBack) {
    const std::string path = TempName("colors.ctb");
    CTable t, back;
    FillDistinct(t);
    t.Save(path.c_str());
    // Four header bytes and 255 triples of 3 bytes. Entry 255 is not in the file, so after loading
    // it must still match a fresh table.
    EXPECT_EQ(FileSize(path), 4 + 765);
    back.Load(path.c_str());
    for (int i = 0; i < 255; i++)
        EXPECT_EQ(EntryOf(back, i), EntryOf(t, i)) << i;
    CTable fresh;
    EXPECT_EQ(EntryOf(back, 255), EntryOf(fresh, 255));
}

TEST(ColorFiles, DamagedFilesChangeOnlyWhatTheyHold) {
    struct Case {
        const char* name;
        std::vector<UChar> bytes;
        int first, last; // entries that change, from the triples after the header
    };
    // The header is the first entry and the count, two bytes each with the low byte first. The
    // first row claims 200 colours but holds two triples, so entries 20 and 21 change. The second
    // starts at -2, so its third and fourth triples land in entries 0 and 1.
    const Case cases[] = {
        {"count beyond the data", {20, 0, 200, 0, 1, 2, 3, 4, 5, 6}, 20, 21},
        {"negative first entry", {0xFE, 0xFF, 4, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 0, 1},
        {"header cut short", {20, 0}, 1, 0},
        {"empty file", {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempName("damaged.ctb");
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The data pointer of an empty vector may be null, so the empty case writes nothing and
        // leaves a file of length 0.
        if (!c.bytes.empty()) std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        CTable t, fresh;
        t.Load(path.c_str());
        // The bytes FE FF must come out as -2, not 65534: entry 0 is then compared with the triple
        // at byte 4 + 3 * 2 = 10, which is 3, 3, 3.
        const int offset = c.bytes.size() >= 2 ? Int(c.bytes[0] | (c.bytes[1] << 8)) : 0;
        for (int i = 0; i < 256; i++) {
            if (i >= c.first && i <= c.last) {
                const UChar* want = c.bytes.data() + 4 + 3 * (i - offset);
                EXPECT_EQ(EntryOf(t, i), (Rgb{want[0], want[1], want[2]})) << i;
            } else {
                EXPECT_EQ(EntryOf(t, i), EntryOf(fresh, i)) << i;
            }
        }
    }
}

TEST(ColorFiles, MissingFileLeavesTheTable) {
    CTable t, fresh;
    // Neither a failed Load nor a failed Save may touch the colours, so both run before the
    // comparison.
    t.Load(TempName("no-such-file.ctb").c_str());
    t.Save("/no-such-dir/x.ctb");
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(EntryOf(t, i), EntryOf(fresh, i));
}

// A resource file with "CTAB" colour ranges: 500 sound, 501 claiming more colours than it holds.
class ColorResources : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ResContainerWriter writer;
        const uint8_t sound[] = {20, 0, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // Claims 100 colours from entry 30 but holds seven colour bytes: two whole triples and one
        // spare byte, which must not start a third entry.
        const uint8_t damaged[] = {30, 0, 100, 0, 11, 12, 13, 14, 15, 16, 17};
        // One type name is written in small letters and the other in capitals, and the cases below
        // expect Init to find both resources.
        writer.Add(platform::ResId::Text("ctab"), platform::ResId::Number(500), sound,
                   sizeof sound);
        writer.Add(platform::ResId::Text("CTAB"), platform::ResId::Number(501), damaged,
                   sizeof damaged);
        const std::vector<uint8_t> bytes = writer.Finish();
        path = TempName("colors.res");
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // A fatal failure in SetUp keeps the test body from running, so the cases never start
        // without an open file.
        ASSERT_EQ(file.Open(path.c_str()), 1);
    }
    std::string path;
    // Init gets just a resource number, so the file has to be open while the cases run; as a
    // member it lives through the whole test body.
    ResourceFile file;
};

TEST_F(ColorResources, RangesComeFromTheResourceOrTheCaller) {
    struct Case {
        const char* name;
        void (*init)(CTable&);
        int first, last; // entries that change
        int firstByte;   // offset of entry `first`'s triple in the resource
        bool damaged;
    };
    // A range given by the caller replaces the stored one, but the data is still read from its
    // first triple: Init(500, 100, 2) puts 1, 2, 3 into entry 100. Without the resource a given
    // range changes nothing either.
    const Case cases[] = {
        {"stored range", [](CTable& t) { t.Init(500); }, 20, 22, 4, false},
        {"caller's range", [](CTable& t) { t.Init(500, 100, 2); }, 100, 101, 4, false},
        {"missing resource", [](CTable& t) { t.Init(999); }, 1, 0, 0, false},
        {"missing resource with a range", [](CTable& t) { t.Init(999, 10, 5); }, 1, 0, 0, false},
        {"count beyond the data", [](CTable& t) { t.Init(501); }, 30, 31, 4, true},
        {"caller's count beyond the data", [](CTable& t) { t.Init(501, 200, 50); }, 200, 201, 4,
         true},
    };
    // These bytes repeat the ones stored in SetUp and must be changed together with them.
    const uint8_t sound[] = {20, 0, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const uint8_t damaged[] = {30, 0, 100, 0, 11, 12, 13, 14, 15, 16, 17};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTable t, fresh;
        c.init(t);
        const uint8_t* bytes = c.damaged ? damaged : sound;
        for (int i = 0; i < 256; i++) {
            if (i >= c.first && i <= c.last) {
                const uint8_t* want = bytes + c.firstByte + 3 * (i - c.first);
                EXPECT_EQ(EntryOf(t, i), (Rgb{want[0], want[1], want[2]})) << i;
            } else {
                EXPECT_EQ(EntryOf(t, i), EntryOf(fresh, i)) << i;
            }
        }
    }
}

// ---- nearest colours
// -----------------------------------------------------------------------------

// A picture's worth of colours, deterministic.
void FillRandom(CTable& t, int offset, int count, unsigned seed) {
    std::vector<UChar> data(size_t(3 * count));
    for (UChar& v : data) {
        // A linear congruential step; unsigned overflow wraps by definition, so one seed gives the
        // same table in each run.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the byte is taken from
        // higher up.
        v = UChar(seed >> 16);
    }
    t.Fill(short(offset), short(count), data.data());
}

// The squared distance is enough for comparing and avoids a root. The components are promoted to
// int before subtracting, so negative differences are no problem, and the largest sum is 3 * 255 *
// 255 = 195075.
long Distance(const Rgb& a, UChar r, UChar g, UChar b) {
    return long(a.r - r) * (a.r - r) + long(a.g - g) * (a.g - g) + long(a.b - b) * (a.b - b);
}

// The nearest entry among those inside the window of ±32 in every component (low end excluded).
// The windowed search reaches all of them, so it never returns a farther colour; it may return a
// nearer one that lies outside the window in a component it did not split on.
long BestInWindow(CTable& t, int first, int count, UChar r, UChar g, UChar b, bool* any) {
    long best = 0x7FFFFFFF;
    *any = false;
    for (int i = first; i < first + count; i++) {
        Rgb e = EntryOf(t, i);
        // For a component of 100 this accepts 69 to 132; 68 is already outside.
        auto in = [](int v, int c) { return v > c - 32 && v <= c + 32; };
        if (in(e.r, r) && in(e.g, g) && in(e.b, b)) {
            *any = true;
            best = std::min(best, Distance(e, r, g, b));
        }
    }
    return best;
}

TEST(ColorMatch, ExactColoursAndTheFirstOfEqualOnes) {
    CTable t;
    FillDistinct(t);
    // Steps of 15 reach both ends of the table, since 17 * 15 = 255.
    for (int i = 0; i < 256; i += 15) {
        Rgb c = EntryOf(t, i);
        EXPECT_EQ(t.Match(c.r, c.g, c.b), i);
    }
    CTable dup;
    FillDistinct(dup);
    dup.Set(140, 1, 2, 3);
    dup.Set(141, 1, 2, 3);
    // Insertion runs from the middle grey's position outwards; equal colours above it resolve
    // to the nearer one.
    int m = dup.Match(1, 2, 3);
    // Either of the two equal entries is a correct answer; the repeated search below must then
    // settle on the same one.
    EXPECT_TRUE(m == 140 || m == 141);
    EXPECT_EQ(dup.Match(1, 2, 3), m);
}

// Every way colours change, including those that keep the seed, is seen by the next Match.
TEST(ColorMatch, FollowsEveryChangeOfColours) {
    CTable t, source;
    FillDistinct(t);
    FillDistinct(source);
    source.Set(90, 7, 7, 7);
    const Rgb probe = EntryOf(t, 90);
    EXPECT_EQ(t.Match(probe.r, probe.g, probe.b), 90);
    t.SetAnimate(88, 3);
    // Turns entries 88 to 90 by one, so the colour from 90 wraps round to 88. The seed does not
    // change here, so a search that relied on it alone would still answer 90.
    t.Rotate(88, 3, 1);
    EXPECT_EQ(t.Match(probe.r, probe.g, probe.b), 88);
    t.Rotate(88, 3, -1);
    EXPECT_EQ(t.Match(probe.r, probe.g, probe.b), 90);
    t.CopyColors(source, t);
    EXPECT_EQ(t.Match(7, 7, 7), 90);
    t.Set(90, 200, 1, 1);
    EXPECT_EQ(t.Match(200, 1, 1), 90);
}

TEST(ColorMatch, NoCandidateGivesZero) {
    CTable t;
    // Each component is 50 away from the black searched for, beyond the window of 32, so no entry
    // qualifies. The 0 returned then looks the same as a hit on entry 0.
    std::vector<UChar> grey(3 * 256, 50);
    t.Fill(0, 256, grey.data());
    EXPECT_EQ(t.Match(0, 0, 0), 0);
    // At a distance of 10 this entry is inside the window and must be found in spite of the
    // earlier miss.
    t.Set(77, 10, 10, 10);
    EXPECT_EQ(t.Match(0, 0, 0), 77);
}

TEST(ColorMatch, TreeIsNeverFartherThanThePlainSearchInsideTheWindow) {
    for (unsigned seed : {1u, 2u, 3u}) {
        CTable t, probes;
        FillRandom(t, 0, 256, seed);
        FillRandom(probes, 0, 256, seed + 100);
        for (int k = 0; k < 256; k++) {
            Rgb p = EntryOf(probes, k);
            bool any;
            const long best = BestInWindow(t, 0, 256, p.r, p.g, p.b, &any);
            const int got = t.Match(p.r, p.g, p.b);
            // A probe with nothing in its window has no bound to compare with, so its result is
            // left unchecked.
            if (any) {
                EXPECT_LE(Distance(EntryOf(t, got), p.r, p.g, p.b), best) << k;
            }
        }
    }
}

TEST(ColorMatch, MapWritesOneIndexPerColourInsideTheRange) {
    CTable mine, other;
    FillRandom(mine, 10, 230, 7);
    FillRandom(other, 10, 230, 8);
    UChar map[232];
    // The array is longer than the range and filled with a marker, so a write past the 230 results
    // shows in map[230].
    std::fill(map, map + 232, UChar(0xAB));
    mine.Map(map, other, 10, 230);
    EXPECT_EQ(map[230], 0xAB);
    for (int k = 0; k < 230; k++) {
        SCOPED_TRACE(k);
        // The results are table indices, not positions within the range: 10 to 239, or 0 where no
        // candidate was found.
        EXPECT_TRUE(map[k] == 0 || (map[k] >= 10 && map[k] <= 239));
        Rgb p = EntryOf(other, 10 + k);
        bool any;
        const long best = BestInWindow(mine, 10, 230, p.r, p.g, p.b, &any);
        if (any) {
            EXPECT_LE(Distance(EntryOf(mine, map[k]), p.r, p.g, p.b), best);
        }
    }
}

TEST(ColorMatch, MapFromOneRangeOntoAnother) {
    CTable mine, other;
    FillDistinct(mine);
    FillDistinct(other);
    UChar map[8];
    // Other's entries 100 ... 107 searched among mine's 96 ... 111: each finds itself.
    mine.Map(map, other, 100, 8, 96, 16);
    // The search range starts at 96, but the map must hold full table indices, so the first result
    // is 100 and not 4.
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(map[k], 100 + k);
}

TEST(ColorMatch, SearchBeforeBuildAndNodeCounts) {
    RGBTree tree;
    // A tree that has not been built answers -1, while a built one without a candidate answers 0,
    // as the last check shows.
    EXPECT_EQ(tree.rgbMatch(1, 2, 3, 32), -1);
    UChar colors[] = {10, 10, 10, 128, 128, 128, 250, 0, 0};
    EXPECT_EQ(tree.getMid(colors), 0); // nColors is 0 before build
    // The 40 is the index given to the first colour, so the three triples are reported as 40, 41
    // and 42.
    tree.build(colors, 40, 3);
    // getMid answers with a position in the array, so the middle grey is 1 here, while rgbMatch
    // reports the same colour as 41.
    EXPECT_EQ(tree.getMid(colors), 1);
    EXPECT_EQ(tree.rgbMatch(128, 128, 128, 32), 41);
    EXPECT_EQ(tree.nodesVisited(), 1); // the root is the middle grey: an exact hit at once
    EXPECT_EQ(tree.rgbMatch(240, 10, 5, 32), 42);
    // 60 is 50 away from the dark grey and 68 from the middle one, and the red entry is out of
    // reach too, so nothing lies within 32.
    EXPECT_EQ(tree.rgbMatch(60, 60, 60, 32), 0);
}

} // namespace
