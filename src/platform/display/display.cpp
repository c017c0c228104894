// The display in use, the choice of backend from the environment, and the hardware palette that
// every backend presents through.
#include "platform/display/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/display/backend.h"

namespace platform {

namespace {

// The 20 colours a palette device reserves for the system: ten at each end.
const uint8_t kStaticColors[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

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

void HardwarePaletteChanged() {
    HardwarePalette& pal = GetHardwarePalette();
    pal.version++;
    if (pal.version == 0) pal.version = 1;
    CurrentDisplay().PaletteChanged();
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

Display* CreateDisplayFromEnvironment() {
    const char* wanted = getenv("ZOMRA_DISPLAY");
    if (wanted && *wanted) {
        const DisplayBootstrap* b = FindDisplayBootstrap(wanted);
        if (!b) {
            fprintf(stderr, "ZOMRA_DISPLAY: no display named \"%s\" (sdl, headless)\n", wanted);
        } else if (Display* d = b->create()) {
            return d;
        } else {
            fprintf(stderr, "ZOMRA_DISPLAY: the %s display cannot run here\n", b->name);
            return kHeadlessBootstrap.create();
        }
    }
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) {
        for (const DisplayBootstrap* b : kBootstraps)
            if (!b->onlyByName)
                if (Display* d = b->create()) return d;
    }
    return kHeadlessBootstrap.create();
}

} // namespace platform
