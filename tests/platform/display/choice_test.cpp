// Which display the environment chooses: the one named, else a real one where the host has a
// display, and the headless one when nothing else can run.
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/display/display.h"

namespace platform {
namespace {

void SetOrClear(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(CreateDisplayFromEnvironment, ChoosesTheNamedDisplayElseARealOneWhereTheHostHasADisplay) {
    struct Case {
        const char* zomraDisplay;
        const char* x11;
        const char* wayland;
        const char* videoDriver; // SDL's, when asked for: "dummy" stands in for a host display
        const char* chosen;      // null: no display, the program must end
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "dummy", "headless"},
        {nullptr, ":7", nullptr, "dummy", "sdl"},
        {nullptr, nullptr, "wayland-0", "dummy", "sdl"},
        {"", ":7", nullptr, "dummy", "sdl"},
        {"headless", ":7", nullptr, "dummy", "headless"},
        {"sdl", nullptr, nullptr, "dummy", "sdl"},
        {"SDL", nullptr, nullptr, "dummy", "sdl"},
        {"sdl", ":7", nullptr, "no-such-driver", nullptr},
        {nullptr, ":7", nullptr, "no-such-driver", nullptr},
        {"vga", nullptr, nullptr, "dummy", "headless"},
        {"vga", ":7", nullptr, "dummy", "sdl"},
        // Displays nobody answers on: SDL's own off-screen fallback does not count.
        {nullptr, ":9876", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "no-such-wayland-socket", nullptr, nullptr},
        {"headless", ":9876", nullptr, nullptr, "headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.zomraDisplay ? c.zomraDisplay : "(unset)") << " "
                     << (c.x11 ? c.x11 : "-") << " " << (c.wayland ? c.wayland : "-") << " "
                     << (c.videoDriver ? c.videoDriver : "-"));
        SetOrClear("ZOMRA_DISPLAY", c.zomraDisplay);
        SetOrClear("DISPLAY", c.x11);
        SetOrClear("WAYLAND_DISPLAY", c.wayland);
        SetOrClear("SDL_VIDEODRIVER", c.videoDriver);
        std::unique_ptr<Display> d(CreateDisplayFromEnvironment());
        if (!c.chosen) {
            EXPECT_FALSE(d) << d->Name();
            continue;
        }
        ASSERT_TRUE(d);
        EXPECT_STREQ(d->Name(), c.chosen);
    }
    unsetenv("ZOMRA_DISPLAY");
}

} // namespace
} // namespace platform
