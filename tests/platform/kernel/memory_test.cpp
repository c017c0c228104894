// Global and local blocks: zero fill, nested locks, resizing, the cap and the handle table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory.h"

namespace {

// Drives the global and local allocators through their handles: a block is allocated, locked to
// get its address, unlocked, resized and freed, with size and contents checked between the steps.
// The memory cap and the handle table are shared by the whole process, so tests give back the
// blocks they obtain, and the fixture lifts the cap after each of its tests. Copying over 64K, the
// cap from the environment and the debug break need no fixture; the environment case runs in a
// child process, since the setting has to be there before the first allocation.
class MemoryTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::SetMemoryLimit(platform::kNoMemoryLimit); }
};

TEST_F(MemoryTest, NewBlockIsZeroAndLocksNest) {
    // 70000 does not fit in 16 bits, so a size cut to a 16-bit word would fail the size check and
    // the comparison over the full length.
    HGLOBAL h = GlobalAlloc(GHND | GMEM_SHARE, 70000);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 70000u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    std::vector<unsigned char> zero(70000, 0);
    EXPECT_EQ(memcmp(p, zero.data(), zero.size()), 0);
    EXPECT_EQ(GlobalLock(h), p);
    // The low byte of the flags holds the lock count, here 2 after two locks. Unlocking answers
    // whether the block is still locked: 2 to 1 gives true, 1 to 0 gives false.
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)); // an unlocked block stays unlocked
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h); // freed once only
    EXPECT_EQ(GlobalLock(0), nullptr);
}

TEST_F(MemoryTest, ReAllocKeepsContentsAndZeroesGrowth) {
    HGLOBAL h = GlobalAlloc(GHND, 40);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    memset(p, 0xAB, 40);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE), h);
    // The handle survives the resize but the address need not, so the block is locked again
    // instead of using the old pointer.
    p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], i < 40 ? 0xAB : 0) << i;
    // A locked block that would have to move may not grow without GMEM_MOVEABLE; shrinking
    // keeps its address.
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 10);
    void* at = GlobalLock(fixed);
    memset(at, 0xFF, 10);
    EXPECT_EQ(GlobalReAlloc(fixed, 1000, 0), 0);
    EXPECT_EQ(GlobalSize(fixed), 10u);
    EXPECT_EQ(GlobalReAlloc(fixed, 4, 0), fixed);
    EXPECT_EQ(GlobalLock(fixed), at);
    EXPECT_EQ(GlobalSize(fixed), 4u);
    GlobalUnlock(fixed);
    ASSERT_EQ(GlobalReAlloc(fixed, 10, GMEM_MOVEABLE), fixed); // the given-up tail is gone
    auto* q = static_cast<unsigned char*>(GlobalLock(fixed));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(q[i], i < 4 ? 0xFF : 0) << i;
    GlobalUnlock(fixed);
    GlobalFree(fixed);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST_F(MemoryTest, CapMakesAllocationsFailAndFreeingGivesRoom) {
    // The cap is set relative to what is already in use, so blocks held elsewhere in the process
    // do not upset the sums: 600 of the 1000 spare bytes go to the first block, and another 600
    // would need 1200.
    uint64_t used = platform::MemoryInUse();
    platform::SetMemoryLimit(used + 1000);
    HGLOBAL a = GlobalAlloc(GHND, 600);
    ASSERT_NE(a, 0);
    EXPECT_EQ(GlobalAlloc(GHND, 600), 0);
    EXPECT_EQ(LocalAlloc(LHND, 600), 0); // the local heap draws on the same memory
    EXPECT_EQ(GlobalReAlloc(a, 2000, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(a), 600u);
    EXPECT_LE(GetFreeSpace(0), 400u);
    GlobalFree(a);
    // Exactly the whole allowance: this fits only if the 600 bytes came back and the refused
    // requests were not counted.
    HGLOBAL b = GlobalAlloc(GHND, 1000);
    EXPECT_NE(b, 0);
    GlobalFree(b);
}

TEST_F(MemoryTest, HandleTableRunsOutAt65535) {
    std::vector<HGLOBAL> handles;
    for (;;) {
        HGLOBAL h = GlobalAlloc(GHND, 1);
        if (!h) break;
        handles.push_back(h);
        // Ends the loop with a failure if the table never fills.
        ASSERT_LT(handles.size(), 70000u);
    }
    EXPECT_EQ(platform::GlobalHandlesInUse(), 65535u);
    EXPECT_LT(GetFreeSystemResources(GFSR_SYSTEMRESOURCES), 1u);
    for (HGLOBAL h : handles)
        GlobalFree(h);
    EXPECT_EQ(GetFreeSystemResources(GFSR_GDIRESOURCES), 100u);
    HGLOBAL again = GlobalAlloc(GHND, 1);
    EXPECT_NE(again, 0);
    GlobalFree(again);
}

TEST_F(MemoryTest, LocalBlocksAreTheirOwnHandles) {
    HLOCAL l = LocalAlloc(LHND, 300);
    ASSERT_NE(l, 0);
    EXPECT_EQ(LocalSize(l), 300u);
    auto* p = static_cast<unsigned char*>(LocalLock(l));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[299], 0);
    EXPECT_FALSE(LocalUnlock(l));
    EXPECT_EQ(LocalFree(l), 0);
    EXPECT_EQ(LocalLock(l), nullptr);
}

TEST(HmemcpyTest, CopiesBlocksOver64K) {
    std::vector<unsigned char> src(200000), dst(200000, 0);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>(i * 7);
    hmemcpy(dst.data(), src.data(), long(src.size()));
    EXPECT_EQ(src, dst);
    // The source is shifted by one byte, where neighbouring values differ by 7, so even one copied
    // byte would make the buffers unequal.
    hmemcpy(dst.data(), src.data() + 1, -5); // nothing for a negative count
    EXPECT_EQ(src, dst);
}

// ZOMRA_MEMLIMIT caps a fresh process from its first allocation on.
TEST(MemoryLimitSetting, CapsAFreshProcess) {
    // In this style the child runs the test program anew, so it meets the variable set below
    // before it has allocated anything. 4000 bytes fit under 5000, and 2000 more do not.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("ZOMRA_MEMLIMIT", "5000", 1);
    EXPECT_EXIT(
        {
            HGLOBAL a = GlobalAlloc(GHND, 4000);
            HGLOBAL b = GlobalAlloc(GHND, 2000);
            _exit(a != 0 && b == 0 && platform::MemoryLimit() == 5000 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("ZOMRA_MEMLIMIT");
}

TEST(DebugBreakTest, ReturnsWithoutADebugger) {
    DebugBreak();
    SUCCEED();
}

} // namespace
