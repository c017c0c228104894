// The display in use, the choice of backend from the environment, and the hardware palette that
// every backend presents through.
#include "platform/display/display.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "platform/display/backend.h"
#include "platform/extensions.h"

namespace platform {

// The 20 colours a palette device reserves for the system: ten at each end. The hardware palette
// starts with them, and the drawing services match and dither with them.
const uint8_t kStaticColors[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

namespace {

HardwarePalette MakeInitialPalette() {
    HardwarePalette pal;
    memset(pal.rgb, 0, sizeof pal.rgb);
    for (int i = 0; i < 10; i++) {
        memcpy(pal.rgb[i], kStaticColors[i], 3);
        memcpy(pal.rgb[246 + i], kStaticColors[10 + i], 3);
    }
    pal.version = 1;
    return pal;
}

// Never destroyed: global objects of a program release their windows after main() returned, and
// those calls still reach the display.
Display* gDisplay = nullptr;

const DisplayBootstrap* const kBootstraps[] = {&kSdlBootstrap, &kHeadlessBootstrap};

} // namespace

HardwarePalette& GetHardwarePalette() {
    static HardwarePalette palette = MakeInitialPalette();
    return palette;
}

uint32_t NextPaletteVersion() {
    // 1 is the initial hardware palette's.
    static std::atomic<uint32_t> last{1};
    uint32_t v = ++last;
    while (v == 0)
        v = ++last;
    return v;
}

void HardwarePaletteChanged() {
    GetHardwarePalette().version = NextPaletteVersion();
    CurrentDisplay().PaletteChanged();
}

void WaitForHostInput() {
    Display& display = CurrentDisplay();
    display.WaitInput(UINT32_MAX);
    display.PollInput();
}

bool DisplayShowsHostWindows() {
    return CurrentDisplay().Caps() & DISPLAY_HOST_WINDOWS;
}

Display& CurrentDisplay() {
    if (!gDisplay) gDisplay = kHeadlessBootstrap.create();
    return *gDisplay;
}

void SetDisplay(Display* display) {
    if (display == gDisplay) return;
    delete gDisplay;
    gDisplay = display;
}

const DisplayBootstrap* FindDisplayBootstrap(const char* name) {
    for (const DisplayBootstrap* b : kBootstraps)
        if (strcasecmp(b->name, name) == 0) return b;
    return nullptr;
}

namespace {

// The host display the environment names, as "DISPLAY=:0", for messages; empty when none.
std::string HostDisplayFromEnvironment() {
    std::string names;
    for (const char* var : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = getenv(var);
        if (!value || !*value) continue;
        if (!names.empty()) names += ", ";
        names += std::string(var) + "=" + value;
    }
    return names;
}

Display* CannotOpen(const char* backend) {
    std::string where = HostDisplayFromEnvironment();
    fprintf(stderr,
            "the %s display cannot be opened%s%s; set ZOMRA_DISPLAY=headless to run without one\n",
            backend, where.empty() ? "" : " on ", where.c_str());
    return nullptr;
}

} // namespace

Display* CreateDisplayFromEnvironment() {
    const char* wanted = getenv("ZOMRA_DISPLAY");
    if (wanted && *wanted) {
        const DisplayBootstrap* b = FindDisplayBootstrap(wanted);
        if (!b) {
            fprintf(stderr, "ZOMRA_DISPLAY: no display named \"%s\" (sdl, headless)\n", wanted);
        } else if (Display* d = b->create()) {
            return d;
        } else {
            return CannotOpen(b->name);
        }
    }
    if (HostDisplayFromEnvironment().empty()) return kHeadlessBootstrap.create();
    // A display the environment names but nothing can open is an error: running unseen would
    // hold the running-copy lock for ever.
    for (const DisplayBootstrap* b : kBootstraps)
        if (!b->onlyByName)
            if (Display* d = b->create()) return d;
    return CannotOpen("desktop");
}

} // namespace platform
