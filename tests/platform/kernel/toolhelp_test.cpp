// The stack-trace helper: a walk starts at its caller, names the modules of its frames and ends
// in the start-up code; the memory counts hang together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolhelp/toolhelp.h"

namespace {

struct Frame {
    std::string module;
    WORD segment;
};

__attribute__((noinline)) std::vector<Frame> WalkHere() {
    std::vector<Frame> frames;
    STACKTRACEENTRY ste;
    for (BOOL more = StackTraceFirst(&ste); more; more = StackTraceNext(&ste)) {
        MODULEENTRY me;
        frames.push_back({ModuleFindHandle(&me, ste.hModule) ? me.szModule : "?", ste.wSegment});
    }
    __asm__ volatile("" ::: "memory");
    return frames;
}

TEST(ToolhelpTest, WalkNamesModulesAndEndsInTheStartUpCode) {
    std::vector<Frame> frames = WalkHere();
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0].module, "KERNEL_T"); // this program, cut to eight characters
    EXPECT_EQ(frames[0].segment, 2);
    EXPECT_EQ(frames.back().segment, 1);
    // Once in the start-up code, the walk stays there.
    size_t first = 0;
    while (first < frames.size() && frames[first].segment != 1)
        ++first;
    for (size_t i = first; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].segment, 1) << i;
    MODULEENTRY me;
    EXPECT_EQ(ModuleFindHandle(&me, 0), 0);
}

TEST(ToolhelpTest, MemoryCountsHangTogether) {
    MEMMANINFO info;
    ASSERT_TRUE(MemManInfo(&info));
    EXPECT_GT(info.dwTotalPages, 0u);
    EXPECT_LE(info.dwFreePages, info.dwTotalPages);
    EXPECT_LE(info.dwFreeLinearSpace, info.dwTotalLinearSpace);
    EXPECT_GE(info.dwTotalLinearSpace, info.dwTotalPages);
}

} // namespace
