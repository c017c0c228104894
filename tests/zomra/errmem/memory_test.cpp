// Memory handles: zero fill, resizing and copying with their exact results, and the failure paths
// under a real memory cap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "ms/msmem.h"
#include "platform/kernel/memory.h"
#include "zomra/mem.h"
#include "zomra/zomraerr.h"

namespace {

// Takes memory handles through allocation, locking, resizing, copying and disposal, then pushes
// the same calls into failure by lowering the platform's memory limit. Every test starts with the
// MRED error state cleared, and TearDown lifts the limit so that a cap can't reach the next test.
// LeaveRoom counts from the memory in use when it is called, so blocks a test relies on must be
// allocated before it. Filled supplies blocks with a byte pattern that the checks compute again.
class HandleTest : public ::testing::Test {
  protected:
    void SetUp() override { MRED.Clear(); }
    void TearDown() override { platform::SetMemoryLimit(platform::kNoMemoryLimit); }

    // Caps memory so that `bytes` more can be had.
    void LeaveRoom(uint64_t bytes) { platform::SetMemoryLimit(platform::MemoryInUse() + bytes); }

    // The bytes count up from first and wrap at 256: size 300 from 5 runs 5 to 255, then starts
    // again at 0 at index 251. The caller owns the returned handle, which is no longer locked.
    static Handle Filled(Long size, UChar first) {
        Handle h = ALLOCATEHANDLE(size);
        auto* p = static_cast<UChar*>(HDLLOCK(h));
        for (Long i = 0; i < size; ++i)
            p[i] = UChar(first + i);
        HDLUNLOCK(h);
        return h;
    }
};

TEST_F(HandleTest, NewBlockIsZeroAndLocksNest) {
    Handle h = ALLOCATEHANDLE(100000);
    ASSERT_NE(h, 0);
    EXPECT_EQ(BLOCKSIZE(h), 100000);
    auto* p = static_cast<UChar*>(HDLLOCK(h));
    std::vector<UChar> zero(100000, 0);
    EXPECT_EQ(memcmp(p, zero.data(), zero.size()), 0);
    EXPECT_EQ(HDLLOCK(h), p);
    EXPECT_EQ(HDLUNLOCK(h), nullptr);
    EXPECT_EQ(HDLUNLOCK(h), nullptr);
    EXPECT_EQ(HDLUNLOCK(h), nullptr); // null for every handle and state
    EXPECT_EQ(HDLUNLOCK(0), nullptr);
    EXPECT_EQ(HDLLOCK(0), nullptr);
    EXPECT_EQ(DISPOSEHDL(h), 0);
    EXPECT_EQ(DISPOSEHDL(h), h); // not a block any more
    EXPECT_EQ(MRED.GetLastError(), ERR_NOERROR);
}

TEST_F(HandleTest, ResizeKeepsTheSmallerContentsAndZeroesGrowth) {
    struct {
        Long from, to;
    } cases[] = {{100, 40}, {40, 100}, {70000, 140000}, {10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        Handle h = Filled(c.from, 1);
        Handle old = h;
        RESIZEHANDLE(&h, c.to);
        EXPECT_NE(h, old);
        EXPECT_EQ(BLOCKSIZE(old), 0); // the old block is gone
        ASSERT_EQ(BLOCKSIZE(h), c.to);
        auto* p = static_cast<UChar*>(HDLLOCK(h));
        // For 40 grown to 100, bytes 0 to 39 still hold 1 to 40 and bytes 40 to 99 must read 0.
        // For 100 cut to 40 only the kept bytes are compared.
        for (Long i = 0; i < c.to; ++i)
            ASSERT_EQ(p[i], i < c.from ? UChar(1 + i) : 0) << i;
        HDLUNLOCK(h);
        DISPOSEHDL(h);
    }
}

TEST_F(HandleTest, CopyLeavesTheOldBlockIntact) {
    Handle h = Filled(300, 5);
    Handle old = h;
    COPYHANDLE(&h);
    ASSERT_NE(h, old);
    ASSERT_EQ(BLOCKSIZE(h), 300);
    EXPECT_EQ(memcmp(HDLLOCK(h), HDLLOCK(old), 300), 0);
    HDLUNLOCK(h);
    HDLUNLOCK(old);
    EXPECT_EQ(DISPOSEHDL(old), 0);
    EXPECT_EQ(DISPOSEHDL(h), 0);
}

TEST_F(HandleTest, FailuresReportAndKeepTheOldHandle) {
    testing::internal::CaptureStderr();
    Handle h = Filled(400, 9);
    LeaveRoom(1000);

    EXPECT_EQ(ALLOCATEHANDLE(2000), 0);
    EXPECT_EQ(MRED.GetLastError(), ERR_MEMALLOCFAILED);
    EXPECT_EQ(MRED.errorStatus, 0x2);

    MRED.Clear();
    Handle keep = h;
    // Growing 400 to 1200 adds only 800, which would fit in the 1000 left. It still fails because
    // the whole new block is needed while the old one exists, and that is why h can keep its old
    // value.
    RESIZEHANDLE(&h, 1200);
    EXPECT_EQ(h, keep);
    EXPECT_EQ(MRED.GetLastError(), ERR_MEMALLOCFAILED);

    Handle hog = ALLOCATEHANDLE(700); // leaves less than the 400 a copy needs
    ASSERT_NE(hog, 0);
    MRED.Clear();
    COPYHANDLE(&h);
    EXPECT_EQ(h, keep);
    EXPECT_EQ(MRED.GetLastError(), ERR_MEMALLOCFAILED);
    EXPECT_EQ(ALLOCATEHANDLE(-1), 0);

    ASSERT_EQ(BLOCKSIZE(h), 400);
    auto* p = static_cast<UChar*>(HDLLOCK(h));
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(p[i], UChar(9 + i));
    HDLUNLOCK(h);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Error: \tERR_MEMALLOCFAILED"), std::string::npos);
    DISPOSEHDL(hog);
    DISPOSEHDL(h);
}

TEST_F(HandleTest, DisposingNullLogsAndFreesNothing) {
    char tmpl[] = "/tmp/zlogXXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("ZOMRA_LOG", tmpl, 1);
    unsigned before = platform::GlobalHandlesInUse();
    // 0 is also what a successful disposal returns, so the handle count is compared as well to
    // show that nothing was freed.
    EXPECT_EQ(DISPOSEHDL(0), 0u);
    EXPECT_EQ(platform::GlobalHandlesInUse(), before);
    unsetenv("ZOMRA_LOG");
    std::ifstream in(tmpl);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "Error: Tried to dispose of NULL Handle in MSDisposeHandle\n");
    remove(tmpl);
}

TEST_F(HandleTest, FreeMemoryAboveTwoGigabytesStaysPositive) {
    // 3 GiB is 3221225472, above the signed 32-bit maximum of 2147483647, where a plain narrowing
    // would come out negative.
    platform::SetMemoryLimit(platform::MemoryInUse() + (3ull << 30));
    const Long free = GETFREEMEM();
    platform::SetMemoryLimit(platform::kNoMemoryLimit);
    EXPECT_GT(free, 0);
    EXPECT_GT(GETFREEMEM(), 0);
}

TEST_F(HandleTest, LowResourcesByMemoryOrByHandles) {
    LeaveRoom(100 * 1024);
    EXPECT_LE(GETFREEMEM(), 100 * 1024);
    // With at most 100 KB free, a threshold of 200 is low and 50 is not: the argument counts
    // kilobytes.
    EXPECT_EQ(MSLOWMEMRESOURCES(200), 1);
    EXPECT_EQ(MSLOWMEMRESOURCES(50), 0);
    EXPECT_EQ(MSLOWMEMRESOURCES(0), 0);
    platform::SetMemoryLimit(platform::kNoMemoryLimit);

    // Threshold 0 only goes low through the resources: the handles run short.
    std::vector<Handle> handles;
    while (MSLOWMEMRESOURCES(0) == 0) {
        Handle h = ALLOCATEHANDLE(1);
        ASSERT_NE(h, 0);
        handles.push_back(h);
    }
    // In whole numbers 65535 * 84 / 100 is 55049, so at least 55050 one-byte blocks must fit
    // before resources count as low.
    EXPECT_GT(handles.size(), 65535u * 84 / 100);
    for (Handle h : handles)
        DISPOSEHDL(h);
    EXPECT_EQ(MSLOWMEMRESOURCES(0), 0);
}

} // namespace
