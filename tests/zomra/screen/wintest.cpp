// The window tests run on the headless display (the palette kind unless a program asks for true
// colour), with the library's window classes and its off-screen bitmap service loaded, as the
// program has them after start-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ms/msinit.h"
#include "ms/mswing.h"

namespace {

class WindowEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("ZOMRA_DISPLAY", "headless", 1);
#ifdef ZOMRA_TEST_COLORS
        setenv("ZOMRA_COLORS", ZOMRA_TEST_COLORS, 1);
#else
        setenv("ZOMRA_COLORS", "256", 1);
#endif
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        INITCLASSES();
        WINGINIT();
        ASSERT_NE(WINGCREATEDC, nullptr) << "wing.dll not found in " ZOMRA_BIN_DIR;
    }
    void TearDown() override {
        WINGDISPOSE();
    }
};

::testing::Environment* const kWindowEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

} // namespace
