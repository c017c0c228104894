// Start-up and shut-down: the classes, the queue's size, the off-screen bitmap service loaded by
// name, the edit heap, and what shut-down releases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "platform/user/wmhost.h"
#include "zomra/init.h"
#include "zomra/sprite.h"
#include "zomra/text.h"

namespace {

struct ClassCase {
    const char* name;
    UINT style;
    int wndExtra;
    bool cursor;
};

class InitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        platform::ResetWindowManager();
        GHEDITBOXHEAP = 0;
    }
    void TearDown() override { platform::ResetWindowManager(); }
};

TEST_F(InitTest, AppInitRegistersTheClassesLoadsTheServiceAndMakesTheHeap) {
    SETGLOBALSPRITESCALE(3, 2);
    ASSERT_EQ(APPINIT(5, 0), 1);
    int num = 0, den = 0;
    GETGLOBALSPRITESCALE(&num, &den);
    EXPECT_EQ(num, 1); // sprites start at 1:1
    EXPECT_EQ(den, 1);
    EXPECT_EQ(GHCURINSTANCE, 5);
    EXPECT_EQ(GHPREVINSTANCE, 0);
    const ClassCase kClasses[] = {
        {"MSWindowClass", CS_OWNDC | CS_DBLCLKS, 20, false},
        {"MSMovieClass", CS_OWNDC | CS_DBLCLKS, 20, false},
        {"MSControlClass", CS_PARENTDC | CS_DBLCLKS, 16, true},
        {"MSMrTimerClass", 0, 4, false},
        {"MSMrThreadClass", 0, 4, false},
    };
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        WNDCLASS wc;
        ASSERT_TRUE(GetClassInfo(GHCURINSTANCE, c.name, &wc));
        EXPECT_EQ(wc.style, c.style);
        EXPECT_EQ(wc.cbWndExtra, c.wndExtra);
        EXPECT_EQ(wc.cbClsExtra, 0);
        EXPECT_EQ(wc.hbrBackground, 0);
        EXPECT_EQ(wc.hIcon, 0);
        EXPECT_EQ(wc.hCursor != 0, c.cursor);
    }
    // Every entry point of the service, found by name in the module beside the program.
    ASSERT_NE(GWINGINSTANCE, 0);
    const void* kEntries[] = {
        reinterpret_cast<void*>(WINGCREATEDC),
        reinterpret_cast<void*>(WINGRECOMMENDDIBFORMAT),
        reinterpret_cast<void*>(WINGCREATEBITMAP),
        reinterpret_cast<void*>(WINGGETDIBPOINTER),
        reinterpret_cast<void*>(WINGGETDIBCOLORTABLE),
        reinterpret_cast<void*>(WINGSETDIBCOLORTABLE),
        reinterpret_cast<void*>(WINGCREATEHALFTONEPALETTE),
        reinterpret_cast<void*>(WINGCREATEHALFTONEBRUSH),
        reinterpret_cast<void*>(WINGBITBLT),
        reinterpret_cast<void*>(WINGSTRETCHBLT),
    };
    for (const void* e : kEntries)
        EXPECT_NE(e, nullptr);
    ASSERT_NE(GHEDITBOXHEAP, 0);
    EXPECT_EQ(GlobalSize(GHEDITBOXHEAP), 20000u);
    EXPECT_NE(GSYSFONT.Hdl(), 0);

    // The queue now holds 64 posted messages.
    HWND w =
        CreateWindow("MSMrThreadClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0, 0, nullptr);
    int posted = 0;
    while (posted < 100 && PostMessage(w, WM_USER, 0, 0))
        ++posted;
    EXPECT_EQ(posted, 64);
    DestroyWindow(w);

    EXPECT_EQ(APPCLOSE(), 1);
    EXPECT_EQ(GHEDITBOXHEAP, 0);
}

TEST_F(InitTest, ASecondInstanceSharesTheFirstOnesClasses) {
    GHPREVINSTANCE = 0;
    APPINIT(7, 3);
    WNDCLASS wc;
    EXPECT_FALSE(GetClassInfo(7, "MSWindowClass", &wc));
    APPCLOSE();
}

TEST_F(InitTest, DisposeClassesUnregistersThemAndLogsWhatItCouldNot) {
    INITCLASSES();
    DISPOSECLASSES(); // "MSAppWindow" was never registered: its failure goes to the log
    WNDCLASS wc;
    for (const char* name :
         {"MSWindowClass", "MSControlClass", "MSMrTimerClass", "MSMrThreadClass"})
        EXPECT_FALSE(GetClassInfo(0, name, &wc)) << name;
    // The movie class is not in the list the library unregisters.
    EXPECT_TRUE(GetClassInfo(0, "MSMovieClass", &wc));
}

} // namespace
