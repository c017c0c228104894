// The container format: what the writer stores the reader finds unchanged, and damaged containers
// are refused without reading outside them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/rescontainer.h"

using platform::ResContainer;
using platform::ResContainerWriter;
using platform::ResId;

namespace {

// Leaves out the terminating zero, so "picture" gives 7 bytes.
std::vector<uint8_t> Bytes(const char* s) {
    return std::vector<uint8_t>(s, s + std::strlen(s));
}

// Covers three key shapes: text with number, number with number, and text with text, the last
// without data. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::vector<uint8_t> Sample() {
    ResContainerWriter w;
    auto pic = Bytes("picture");
    auto icon = Bytes("icon bytes");
    std::vector<uint8_t> empty;
    EXPECT_TRUE(w.Add(ResId::Text("TvPc"), ResId::Number(140), pic.data(), pic.size()));
    EXPECT_TRUE(w.Add(ResId::Number(14), ResId::Number(900), icon.data(), icon.size()));
    EXPECT_TRUE(w.Add(ResId::Text("TEXT"), ResId::Text("Low_Memory"), empty.data(), 0));
    return w.Finish();
}

} // namespace

TEST(ResContainer, RoundTripKeepsBytesTypesAndNames) {
    std::vector<uint8_t> c = Sample();
    ResContainer r;
    std::string error;
    ASSERT_TRUE(r.Parse(c.data(), c.size(), &error)) << error;
    ASSERT_EQ(r.Entries().size(), 3u);

    // Texts match without regard to case: "TvPc" was stored, and both "tvpc" and "TVPC" must lead
    // to the same entry.
    const platform::ResEntry* e = r.Find(ResId::Text("tvpc"), ResId::Number(140));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e->data), e->size), "picture");
    EXPECT_EQ(r.Find(ResId::Text("TVPC"), ResId::Number(140)), e);

    e = r.Find(ResId::Number(14), ResId::Number(900));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e->data), e->size), "icon bytes");

    e = r.Find(ResId::Text("text"), ResId::Text("LOW_MEMORY"));
    ASSERT_NE(e, nullptr);
    // An entry of length 0 is still found, so a null result means absent, not empty.
    EXPECT_EQ(e->size, 0u);

    // A number and a text never stand for each other, and other numbers find nothing.
    EXPECT_EQ(r.Find(ResId::Text("TvPc"), ResId::Text("140")), nullptr);
    // Each lookup misses by one half of the key: 900 is stored under type 14, not 2, and "TvP" is
    // only a prefix of a stored type.
    EXPECT_EQ(r.Find(ResId::Text("TvPc"), ResId::Number(141)), nullptr);
    EXPECT_EQ(r.Find(ResId::Number(2), ResId::Number(900)), nullptr);
    EXPECT_EQ(r.Find(ResId::Text("TvP"), ResId::Number(140)), nullptr);
}

TEST(ResContainer, WriterRefusesDuplicatesAndUnusableNames) {
    ResContainerWriter w;
    uint8_t b = 1;
    EXPECT_TRUE(w.Add(ResId::Text("TvPc"), ResId::Number(1), &b, 1));
    // Differs from the first key only in case, which makes it a duplicate.
    EXPECT_FALSE(w.Add(ResId::Text("TVPC"), ResId::Number(1), &b, 1));
    EXPECT_FALSE(w.Add(ResId::Text(""), ResId::Number(2), &b, 1));
    // 256 characters are one too many; substr(1) below leaves 255, which is accepted.
    std::string longName(256, 'x');
    EXPECT_FALSE(w.Add(ResId::Text("TvPc"), ResId::Text(longName), &b, 1));
    EXPECT_TRUE(w.Add(ResId::Text("TvPc"), ResId::Text(longName.substr(1)), &b, 1));
}

// Writes the lowest byte first, whatever the host's byte order: 16 becomes 10 00 00 00 in hex. All
// four bytes from `at` must already exist in the vector.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

// Each case damages the sample at one place; the reader must refuse it (ASan sees any read
// outside the copy, which is exactly as long as the damaged container).
TEST(ResContainer, RefusesDamagedContainers) {
    constexpr size_t kEntry0 = 16;
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& v) { v.clear(); }},
        {"bad magic", [](std::vector<uint8_t>& v) { v[0] = 'X'; }},
        {"other version", [](std::vector<uint8_t>& v) { v[4] = 2; }},
        {"truncated", [](std::vector<uint8_t>& v) { v.resize(v.size() - 1); }},
        {"header only",
         [](std::vector<uint8_t>& v) {
             // The length field at 12 is set to the new size, so the refusal must come from the
             // entries that the count still promises.
             v.resize(16);
             Put32(v, 12, 16);
         }},
        {"huge count", [](std::vector<uint8_t>& v) { Put32(v, 8, 0x0AAAAAAB); }},
        {"data past the end",
         [](std::vector<uint8_t>& v) { Put32(v, kEntry0 + 20, uint32_t(v.size())); }},
        {"data offset wraps",
         [](std::vector<uint8_t>& v) {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which lies inside the container, so a
             // check of the plain sum would let it through.
             Put32(v, kEntry0 + 16, 0xFFFFFFF0u);
             Put32(v, kEntry0 + 20, 0x20);
         }},
        {"type text past the end",
         [](std::vector<uint8_t>& v) { Put32(v, kEntry0 + 4, uint32_t(v.size())); }},
        {"type text length past the end",
         [](std::vector<uint8_t>& v) {
             // The text now starts at the last byte, which is its length: 200 characters would
             // follow where none are left.
             Put32(v, kEntry0 + 4, uint32_t(v.size() - 1));
             v.back() = 200;
         }},
        {"empty type text",
         [](std::vector<uint8_t>& v) {
             Put32(v, kEntry0 + 4, uint32_t(v.size() - 1));
             v.back() = 0;
         }},
        {"unknown kind", [](std::vector<uint8_t>& v) { v[kEntry0] = 7; }},
    };
    const std::vector<uint8_t> good = Sample();
    for (const Case& c : cases) {
        // A fresh copy for each case, so that damage does not add up.
        std::vector<uint8_t> v = good;
        c.damage(v);
        ResContainer r;
        std::string error;
        EXPECT_FALSE(r.Parse(v.data(), v.size(), &error)) << c.what;
        // A refusal must give a reason and leave no entries behind from a partly read table.
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(r.Entries().empty()) << c.what;
    }
}
