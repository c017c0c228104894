// The stored form of sprites: files and "SPRT" resources in both forms, round trips, and damaged
// data taking the loaders' failure path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/rescontainer.h"
#include "sprtest.h"
#include "zomra/color.h"
#include "zomra/mem.h"
#include "zomra/rsrc.h"
#include "zomra/sprite.h"

namespace {

std::vector<UChar> DataOf(const Sprite& s) {
    // A sprite without data compares as an empty vector, so the block size is not asked for a
    // handle that has no block behind it.
    if (!s.pData) return {};
    return std::vector<UChar>(s.pData, s.pData + BLOCKSIZE(s.hData));
}

bool SameRect(const tagRECT& a, const tagRECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Compares the data by content and not by handle, so a sprite and its loaded copy can match. The
// lock is checked on the second sprite only, the one just loaded or kept.
void ExpectSameSprite(const Sprite& a, const Sprite& b) {
    EXPECT_TRUE(SameRect(a.grossRect, b.grossRect));
    EXPECT_TRUE(SameRect(a.realRect, b.realRect));
    EXPECT_EQ(a.hotX, b.hotX);
    EXPECT_EQ(a.hotY, b.hotY);
    EXPECT_EQ(a.seeThru, b.seeThru);
    EXPECT_EQ(DataOf(a), DataOf(b));
    EXPECT_TRUE(b.IsLocked());
}

void ExpectColor(CTable& t, int n, int r, int g, int b) {
    UChar cr, cg, cb;
    t.Get(short(n), &cr, &cg, &cb);
    EXPECT_EQ(cr, r) << "entry " << n;
    EXPECT_EQ(cg, g) << "entry " << n;
    EXPECT_EQ(cb, b) << "entry " << n;
}

// Gives each test a small sprite with known pixels, five known colours and a folder of its own
// that goes away with the test.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(port.Init(8, 6), SUCCESS);
        port.FillColor(17);
        // Odd rows set columns 2, 4 and 6, even rows 1, 3 and 5. The pixels span columns 1 to 6
        // and rows 1 to 4, so the real rectangle is smaller than the 8 by 6 gross one. The values
        // run from 110 to 137 and so don't meet the see-through colour 17.
        for (int y = 1; y < 5; y++)
            for (int x = 1 + y % 2; x < 7; x += 2)
                port.SetPixel(short(x), short(y), short(100 + 8 * y + x));
        sprite.Extract(port, UChar(17), 0, 0, 8, 6);
        sprite.SetHotSpot(-4, -3);
        for (int k = 0; k < 5; k++)
            colors.Set(short(20 + k), UChar(10 * k), UChar(200 - k), UChar(3 * k + 1));
    }

    GRPort port;
    Sprite sprite;
    CTable colors;
    TempDir dir;
};

TEST_F(StorageTest, FilesKeepEveryFieldAndTheData) {
    const std::string path = dir.Path("a.spr");
    ASSERT_EQ(sprite.Save(path.c_str()), SUCCESS);
    // The plain form is a 25-byte header followed by the whole data block.
    EXPECT_EQ(ReadBytes(path).size(), size_t(25 + BLOCKSIZE(sprite.hData)));
    Sprite loaded;
    ASSERT_EQ(loaded.Load(path.c_str()), SUCCESS);
    ExpectSameSprite(sprite, loaded);

    Sprite byName;
    ASSERT_EQ(byName.Init(path.c_str()), SUCCESS);
    ExpectSameSprite(sprite, byName);
}

TEST_F(StorageTest, TheColourFormCarriesARangeOfTheTable) {
    const std::string path = dir.Path("c.spr");
    ASSERT_EQ(sprite.Save(path.c_str(), 20, 5, colors), SUCCESS);
    const std::vector<UChar> bytes = ReadBytes(path);
    const size_t n = size_t(BLOCKSIZE(sprite.hData));
    // The colour form appends 4 bytes, the first entry and the count as two-byte numbers, and then
    // three bytes for each of the 5 colours.
    ASSERT_EQ(bytes.size(), 25 + n + 4 + 15);
    EXPECT_EQ(bytes[25 + n], 20);
    EXPECT_EQ(bytes[25 + n + 2], 5);

    // At the stored place, at the caller's place, and never more than the file holds.
    CTable stored, moved, capped;
    Sprite a, b, c;
    ASSERT_EQ(a.Load(path.c_str(), stored), SUCCESS);
    ASSERT_EQ(b.Load(path.c_str(), 100, 3, moved), SUCCESS);
    // Nine entries are asked for but five are stored, so entries 100 to 104 change and 105 is the
    // first that must not.
    ASSERT_EQ(c.Load(path.c_str(), 100, 9, capped), SUCCESS);
    ExpectSameSprite(sprite, a);
    UChar r0, g0, b0;
    capped.Get(105, &r0, &g0, &b0);
    for (int k = 0; k < 5; k++) {
        ExpectColor(stored, 20 + k, 10 * k, 200 - k, 3 * k + 1);
        ExpectColor(capped, 100 + k, 10 * k, 200 - k, 3 * k + 1);
        if (k < 3) ExpectColor(moved, 100 + k, 10 * k, 200 - k, 3 * k + 1);
    }
    // An untouched table supplies the expected values, so the test needs no knowledge of what a
    // new table holds.
    CTable fresh;
    UChar r1, g1, b1;
    fresh.Get(105, &r1, &g1, &b1);
    EXPECT_EQ(r0, r1); // entry 105 is as a new table has it
    EXPECT_EQ(g0, g1);
    EXPECT_EQ(b0, b1);
}

TEST_F(StorageTest, ResourcesInBothFormsAreFoundByNumber) {
    const std::string plain = dir.Path("a.spr"), tinted = dir.Path("c.spr");
    ASSERT_EQ(sprite.Save(plain.c_str()), SUCCESS);
    ASSERT_EQ(sprite.Save(tinted.c_str(), 20, 5, colors), SUCCESS);
    const std::vector<UChar> p = ReadBytes(plain), t = ReadBytes(tinted);
    platform::ResContainerWriter w;
    // One type name is in capitals and the other in small letters; both sprites must be found, so
    // the case of the type must not matter.
    ASSERT_TRUE(
        w.Add(platform::ResId::Text("SPRT"), platform::ResId::Number(700), p.data(), p.size()));
    ASSERT_TRUE(
        w.Add(platform::ResId::Text("sprt"), platform::ResId::Number(701), t.data(), t.size()));
    const std::string res = dir.Path("sprites.res");
    WriteBytes(res, w.Finish());
    ResourceFile file(res.c_str());
    // The sprites below are asked for by number alone, with no file named, so the resource file
    // has to be open first.
    ASSERT_NE(file.hResFile, 0);

    Sprite a, b;
    ASSERT_EQ(a.Init(700), SUCCESS);
    ExpectSameSprite(sprite, a);
    CTable table;
    ASSERT_EQ(b.Init(701, table), SUCCESS);
    ExpectSameSprite(sprite, b);
    // Entry 24 is the last of the range, k = 4: 10 * 4, 200 - 4 and 3 * 4 + 1.
    ExpectColor(table, 24, 40, 196, 13);

    LogCapture log;
    // A failed Init on a sprite that already holds data must leave that data in place.
    EXPECT_EQ(a.Init(702), FAILED);
    EXPECT_TRUE(log.Has("Error: SPRT resource not found - 702"));
    ExpectSameSprite(sprite, a);
}

// One way to spoil a stored sprite. `colourForm` chooses both the file that is spoiled and the
// loader that reads it; `apply` edits the bytes in place and may shorten them.
struct Damage {
    const char* name;
    bool colourForm;
    std::function<void(std::vector<UChar>&)> apply;
};

// Stores the low byte first and overwrites without growing the vector, so `at + 1` must lie inside
// it. Negative values are given as their 16-bit pattern: 0xFFFE stands for -2.
void PutInt(std::vector<UChar>& b, size_t at, int v) {
    b[at] = UChar(v & 0xFF);
    b[at + 1] = UChar((v >> 8) & 0xFF);
}
// The low half goes first: 0x80000000 is stored as 00 00 00 80, which reads as negative in a
// signed 32-bit number.
void PutLong(std::vector<UChar>& b, size_t at, uint32_t v) {
    PutInt(b, at, int(v & 0xFFFF));
    PutInt(b, at + 2, int(v >> 16));
}

// The offsets follow the stored layout: the gross rectangle at 4, the real one at 12, each as
// left, top, right, bottom, the data size at 21, and the first row's skip and count at 25 and 27.
// In the colour form the last 19 bytes are the colour part, so its count sits at size - 17.
const Damage kDamage[] = {
    {"shorter than its header", false, [](std::vector<UChar>& b) { b.resize(20); }},
    {"empty", false, [](std::vector<UChar>& b) { b.clear(); }},
    {"data size past the end", false,
     [](std::vector<UChar>& b) { PutLong(b, 21, uint32_t(b.size())); }},
    {"negative data size", false, [](std::vector<UChar>& b) { PutLong(b, 21, 0x80000000u); }},
    {"data cut short", false, [](std::vector<UChar>& b) { b.resize(b.size() - 6); }},
    {"more rows than records", false,
     [](std::vector<UChar>& b) {
         PutInt(b, 10, 9); // gross bottom
         PutInt(b, 18, 9); // real bottom: rows past the terminator
     }},
    {"a negative count", false, [](std::vector<UChar>& b) { PutInt(b, 27, 0xFFFF); }},
    {"a count running past the block", false, [](std::vector<UChar>& b) { PutInt(b, 27, 200); }},
    {"a row wider than the sprite", false, [](std::vector<UChar>& b) { PutInt(b, 25, 8); }},
    {"a negative skip", false, [](std::vector<UChar>& b) { PutInt(b, 25, 0xFFFE); }},
    {"a row outside the real rectangle", false, [](std::vector<UChar>& b) { PutInt(b, 25, 0); }},
    {"real rectangle outside the gross one", false,
     [](std::vector<UChar>& b) { PutInt(b, 16, 9); }},
    {"real rectangle left of the gross one", false,
     [](std::vector<UChar>& b) { PutInt(b, 12, 0xFFFF); }},
    {"gross rectangle upside down", false, [](std::vector<UChar>& b) { PutInt(b, 10, 0xFFF0); }},
    {"taller than 16 bits can say", false,
     [](std::vector<UChar>& b) {
         PutInt(b, 6, 0xC000);  // gross top -16384
         PutInt(b, 10, 0x4000); // gross bottom 16384
         PutInt(b, 14, 0xC000); // real top
         // 16384 - (-16384) is 32768, one more than a signed 16-bit height can hold.
         PutInt(b, 18, 0x4000); // real bottom: 32768 rows
     }},
    {"no colour part", true, [](std::vector<UChar>& b) { b.resize(b.size() - 19); }},
    {"colour count past the end", true,
     [](std::vector<UChar>& b) { PutInt(b, b.size() - 17, 200); }},
    {"colour count over 256", true, [](std::vector<UChar>& b) { PutInt(b, b.size() - 17, 300); }},
    {"negative colour count", true,
     [](std::vector<UChar>& b) { PutInt(b, b.size() - 17, 0xFFFF); }},
};

TEST_F(StorageTest, DamagedDataLeavesTheSpriteAsItWas) {
    const std::string plain = dir.Path("a.spr"), tinted = dir.Path("c.spr");
    ASSERT_EQ(sprite.Save(plain.c_str()), SUCCESS);
    ASSERT_EQ(sprite.Save(tinted.c_str(), 20, 5, colors), SUCCESS);
    const std::string damaged = dir.Path("damaged.spr");
    for (const Damage& d : kDamage) {
        SCOPED_TRACE(d.name);
        // The good file is read anew for each case, so damage does not add up from one case to the
        // next.
        std::vector<UChar> bytes = ReadBytes(d.colourForm ? tinted : plain);
        d.apply(bytes);
        WriteBytes(damaged, bytes);

        Sprite target;
        sprite.CopyTo(target);
        // The handle is compared as well as the content: a loader that freed the old block and
        // then built an equal one would fail here.
        const Handle before = target.hData;
        CTable table;
        // A new capture for each case keeps an earlier case's message from satisfying the check.
        LogCapture log;
        const SResult r =
            d.colourForm ? target.Load(damaged.c_str(), table) : target.Load(damaged.c_str());
        EXPECT_EQ(r, FAILED);
        EXPECT_TRUE(log.Has("Error: Sprite file damaged - " + damaged)) << log.Text();
        EXPECT_EQ(target.hData, before);
        ExpectSameSprite(sprite, target);
        // The same bytes straight from memory, with an exact-size copy for the sanitizers.
        std::vector<UChar> exact(bytes);
        // The colour form passes a table and the plain form null, so the same reader is tried both
        // ways without the file code around it.
        EXPECT_EQ(
            target.Read(exact.data(), Long(exact.size()), -1, -1, d.colourForm ? &table : nullptr),
            FAILED);
    }
    Sprite target;
    EXPECT_EQ(target.Load(dir.Path("missing.spr").c_str()), FAILED);
    // A sprite that was empty before the failed load stays empty.
    EXPECT_EQ(target.hData, 0);
}

} // namespace
