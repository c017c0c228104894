// The whole present a user pays for under X: a port copied into its window and shown by the sdl
// display, beside a plain SDL program that blits the same 8-bit frames to its window surface and
// updates the window, for a launcher frame, random pixels and long runs, at the launcher's size
// and at 1920 × 1080, with caches warm and flushed; the conversion alone beside a memcpy of its
// output; and a frame whose only change is the intro's emblem. Our presents do not wait for the X
// server each time, only for an image it still reads: the last timed present waits for all of
// them, and what the window shows is checked after the loop as well as before.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/display/display.h"
#include "platform/display/sdl/convert.h"
#include "platform/extensions.h"
#include "platform/user/hostinput.h"
#include "platform/user/user.h"
#include "platform/user/wincore.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "xshown.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
    fprintf(stderr, "bench_present: %s\n", why.c_str());
    std::exit(1);
}

// Frames use the picture entries of the palette, which the window passes through unchanged.
const int kFirst = 10, kColors = 236;

enum Kind { LAUNCHER, RANDOM, RUNS };
const char* const kKindNames[] = {"launcher frame", "random pixels", "long runs"};

struct Size {
    int w, h;
};
const Size kSizes[] = {{537, 454}, {1920, 1080}};

struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// The launcher after its intro, as its screenshot shows it; larger sizes repeat it.
Frame LauncherFrame(int w, int h) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    const char* path = ZOMRA_DOCS_DIR "/images/launcher.png";
    if (!png_image_begin_read_from_file(&image, path)) Fail(std::string("cannot read ") + path);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        Fail(std::string("cannot decode ") + path);
    std::map<uint32_t, int> index;
    std::vector<uint8_t> shot(size_t(image.width) * image.height);
    for (size_t i = 0; i < shot.size(); i++) {
        uint32_t c = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        auto it = index.emplace(c, int(index.size())).first;
        shot[i] = uint8_t(kFirst + it->second % kColors);
    }
    Frame f{w, h, std::vector<uint8_t>(size_t(w) * h)};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            f.px[size_t(y) * w + x] = shot[(y % image.height) * image.width + x % image.width];
    return f;
}

Frame MakeFrame(Kind kind, int w, int h, uint32_t seed) {
    if (kind == LAUNCHER) return LauncherFrame(w, h);
    Frame f{w, h, std::vector<uint8_t>(size_t(w) * h)};
    uint8_t colour = 0;
    size_t runLeft = 0;
    for (uint8_t& p : f.px) {
        if (runLeft == 0) {
            seed = seed * 1103515245u + 12345u;
            colour = uint8_t(kFirst + (seed >> 16) % kColors);
            runLeft = kind == RANDOM ? 1 : 40 + (seed >> 8) % 200;
        }
        p = colour;
        runLeft--;
    }
    return f;
}

// The second frame of a pair differs from the first in every pixel, so that every present of the
// pair changes the whole window.
Frame Other(const Frame& f) {
    Frame g = f;
    for (uint8_t& p : g.px)
        p = uint8_t(kFirst + (p - kFirst + 1) % kColors);
    return g;
}

// Evicts everything a present touches from every cache level (the last one is 32 MB here).
void FlushCaches() {
    static std::vector<uint8_t> junk(96u << 20);
    static uint8_t fill = 0;
    memset(junk.data(), ++fill, junk.size());
    benchmark::DoNotOptimize(junk.data());
    benchmark::ClobberMemory();
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

SDL_Window* WindowTitled(const std::string& title) {
    for (Uint32 id = 1; id < 256; id++)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            if (title == SDL_GetWindowTitle(w)) return w;
    return nullptr;
}

// Every pixel of the window, as the X server shows it, is the palette colour of its frame index.
// A `mark` (not UINT32_MAX) is what the top-left pixel shows instead.
void CheckShown(SDL_Window* window, const Frame& f, const std::string& who,
                uint32_t mark = UINT32_MAX) {
    std::vector<uint32_t> shown = ShownInWindow(window, f.w, f.h);
    if (shown.empty()) Fail(who + ": the window cannot be read back from the X server");
    for (size_t i = 0; i < shown.size(); i++) {
        const uint8_t* c = platform::GetHardwarePalette().rgb[f.px[i]];
        uint32_t want = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
        if (i == 0 && mark != UINT32_MAX) want = mark;
        if (shown[i] != want)
            Fail(who + ": the window shows a wrong pixel at " + std::to_string(i % f.w) + "," +
                 std::to_string(i / f.w));
    }
}

void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The library on the sdl display, with the window colours the frames use.
struct Stage {
    Stage() {
        setenv("ZOMRA_DISPLAY", "sdl", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 0);
        setenv("ZOMRA_COLORS", "256", 1);
        // SDL's default routes window surfaces through OpenGL, here a software renderer; both
        // sides use X11's shared-memory images instead, as the sdl display does.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        platform::SetDisplay(platform::CreateDisplayFromEnvironment());
        if (strcmp(platform::CurrentDisplay().Name(), "sdl") != 0)
            Fail("the sdl display cannot run here (no X display?)");
        INITCLASSES();
        WINGINIT();
        if (!WINGCREATEDC) Fail("the off-screen bitmap module is not in " ZOMRA_BIN_DIR);
        UChar data[3 * kColors];
        for (int k = 0; k < kColors; k++) {
            data[3 * k] = UChar(k * 7);
            data[3 * k + 1] = UChar(255 - k);
            data[3 * k + 2] = UChar(k * 13 + 5);
        }
        table.Fill(kFirst, kColors, data);
    }
    CTable table;
};

Stage& GetStage() {
    static Stage stage;
    return stage;
}

// One of our windows per size, shown and drawn once.
struct OurWindow {
    explicit OurWindow(Size s) {
        title = "ours " + std::to_string(s.w) + "x" + std::to_string(s.h);
        // Apart from every other window: the check reads the window back from the screen.
        win.Init(title.c_str(), SWS_DEFAULT, 0, s.w > 1000 ? 500 : 0, s.w, s.h, GetStage().table);
        win.Show();
        Pump();
        host = WindowTitled(title);
        if (!host) Fail("no host window for " + title);
        if (win.Width() != s.w || win.Height() != s.h) Fail(title + ": the port has another size");
    }
    void Load(const Frame& f) {
        for (int y = 0; y < f.h; y++)
            memcpy(win.PixelMap(0, short(y)), &f.px[size_t(y) * f.w], size_t(f.w));
    }
    // The timed part: the port copied into the window, and the window presented.
    void Present() {
        win.Update();
        platform::PresentWindowChanges();
    }
    void AwaitShown() { platform::CurrentDisplay().AwaitPresents(); }
    std::string title;
    GameWin win;
    SDL_Window* host = nullptr;
};

OurWindow& Ours(int size) {
    static std::unique_ptr<OurWindow> windows[2];
    if (!windows[size]) windows[size] = std::make_unique<OurWindow>(kSizes[size]);
    return *windows[size];
}

// The plain SDL program: its own window, an 8-bit surface per frame with the same colours.
struct SdlWindow {
    explicit SdlWindow(Size s) {
        std::string title = "sdl " + std::to_string(s.w) + "x" + std::to_string(s.h);
        window = SDL_CreateWindow(title.c_str(), 2000, s.w > 1000 ? 500 : 0, s.w, s.h, 0);
        if (!window) Fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
        surface = SDL_GetWindowSurface(window);
        if (!surface) Fail(std::string("SDL_GetWindowSurface: ") + SDL_GetError());
    }
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
};

SdlWindow& Sdl(int size) {
    static std::unique_ptr<SdlWindow> windows[2];
    if (!windows[size]) windows[size] = std::make_unique<SdlWindow>(kSizes[size]);
    return *windows[size];
}

struct Indexed {
    explicit Indexed(Frame& f) {
        s = SDL_CreateRGBSurfaceWithFormatFrom(f.px.data(), f.w, f.h, 8, f.w,
                                               SDL_PIXELFORMAT_INDEX8);
        if (!s) Fail(std::string("SDL_CreateRGBSurfaceWithFormatFrom: ") + SDL_GetError());
        SDL_Color colors[256];
        const platform::HardwarePalette& pal = platform::GetHardwarePalette();
        for (int i = 0; i < 256; i++)
            colors[i] = {pal.rgb[i][0], pal.rgb[i][1], pal.rgb[i][2], 255};
        if (SDL_SetPaletteColors(s->format->palette, colors, 0, 256) != 0)
            Fail(std::string("SDL_SetPaletteColors: ") + SDL_GetError());
    }
    ~Indexed() { SDL_FreeSurface(s); }
    Indexed(const Indexed&) = delete;
    Indexed& operator=(const Indexed&) = delete;
    SDL_Surface* s = nullptr;
};

void SdlPresent(SdlWindow& w, SDL_Surface* src) {
    if (SDL_BlitSurface(src, nullptr, w.surface, nullptr) != 0)
        Fail(std::string("SDL_BlitSurface: ") + SDL_GetError());
    if (SDL_UpdateWindowSurface(w.window) != 0)
        Fail(std::string("SDL_UpdateWindowSurface: ") + SDL_GetError());
}

void SetPixels(benchmark::State& state, const Frame& f) {
    state.SetItemsProcessed(int64_t(state.iterations()) * f.w * f.h);
}

void BM_OursPresent(benchmark::State& state, Kind kind, int size, bool cold) {
    GetStage();
    OurWindow& w = Ours(size);
    Frame frames[2] = {MakeFrame(kind, kSizes[size].w, kSizes[size].h, 1), {}};
    frames[1] = Other(frames[0]);
    for (const Frame& f : frames) {
        w.Load(f);
        w.Present();
        w.AwaitShown();
        CheckShown(w.host, f, "our present");
    }
    Pump();
    int k = 0;
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        w.Load(frames[k ^= 1]);
        if (cold) FlushCaches();
        auto t0 = std::chrono::steady_clock::now();
        w.Present();
        // Presents do not wait for the X server: the last one's time includes all it owes.
        if (++n == state.max_iterations) w.AwaitShown();
        state.SetIterationTime(Seconds(t0));
    }
    CheckShown(w.host, frames[k], "our presents");
    SetPixels(state, frames[0]);
}

void BM_SdlPresent(benchmark::State& state, Kind kind, int size, bool cold) {
    GetStage();
    SdlWindow& w = Sdl(size);
    Frame frames[2] = {MakeFrame(kind, kSizes[size].w, kSizes[size].h, 1), {}};
    frames[1] = Other(frames[0]);
    Indexed sources[2] = {Indexed(frames[0]), Indexed(frames[1])};
    for (int i = 0; i < 2; i++) {
        SdlPresent(w, sources[i].s);
        CheckShown(w.window, frames[i], "SDL's blit");
    }
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        if (cold) FlushCaches();
        auto t0 = std::chrono::steady_clock::now();
        SdlPresent(w, sources[k].s);
        state.SetIterationTime(Seconds(t0));
    }
    CheckShown(w.window, frames[k], "SDL's blits");
    SetPixels(state, frames[0]);
}

// What both sides pay the X server: the window's image put to it and waited for, nothing drawn.
void BM_XUpdateAlone(benchmark::State& state, int size) {
    GetStage();
    SdlWindow& w = Sdl(size);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (SDL_UpdateWindowSurface(w.window) != 0)
            Fail(std::string("SDL_UpdateWindowSurface: ") + SDL_GetError());
        state.SetIterationTime(Seconds(t0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSizes[size].w * kSizes[size].h);
}

// The conversion alone into a buffer of the window's layout, and memcpy of the same bytes.
void BM_OursConvert(benchmark::State& state, Kind kind, int size) {
    const Size s = kSizes[size];
    Frame frames[2] = {MakeFrame(kind, s.w, s.h, 1), {}};
    frames[1] = Other(frames[0]);
    std::vector<uint32_t> out(size_t(s.w) * s.h);
    SDL_PixelFormat* fmt = SDL_AllocFormat(SDL_PIXELFORMAT_RGB888);
    platform::IndexedConverter conv;
    conv.Update(platform::GetHardwarePalette(), fmt->format,
                [fmt](uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(fmt, r, g, b); });
    int k = 0;
    for (auto _ : state) {
        const Frame& f = frames[k ^= 1];
        conv.Convert(f.px.data(), f.w, reinterpret_cast<uint8_t*>(out.data()), f.w * 4, f.w, f.h,
                     1);
        benchmark::ClobberMemory();
    }
    for (size_t i = 0; i < out.size(); i++)
        if (out[i] != conv.Pixel(frames[k].px[i])) Fail("our conversion is wrong");
    SDL_FreeFormat(fmt);
    SetPixels(state, frames[0]);
}

void* (*volatile gMemcpy)(void*, const void*, size_t) = std::memcpy;

void BM_Memcpy(benchmark::State& state, int size) {
    const Size s = kSizes[size];
    std::vector<uint32_t> from(size_t(s.w) * s.h, 0x123456), to(from.size());
    for (auto _ : state) {
        gMemcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
    if (to != from) Fail("memcpy copied wrongly");
    state.SetItemsProcessed(int64_t(state.iterations()) * s.w * s.h);
}

// The intro's emblem frames: the whole port is copied for each, but only 140 × 140 changed.
void BM_OursEmblemFrame(benchmark::State& state) {
    GetStage();
    OurWindow& w = Ours(0);
    Frame frames[2] = {MakeFrame(LAUNCHER, kSizes[0].w, kSizes[0].h, 1), {}};
    frames[1] = frames[0];
    const int ex = 100, ey = 20, es = 140;
    for (int y = ey; y < ey + es; y++)
        for (int x = ex; x < ex + es; x++) {
            uint8_t& p = frames[1].px[size_t(y) * frames[1].w + x];
            p = uint8_t(kFirst + (p - kFirst + 1) % kColors);
        }
    w.Load(frames[0]);
    w.Present();
    w.AwaitShown();
    Pump();
    // A mark outside the emblem that a present of the whole window would overwrite.
    const uint32_t kMark = 0xABCDEF;
    if (!MarkWindow(w.host, 0, 0, kMark)) Fail("cannot draw into our window");
    int k = 0;
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        w.Load(frames[k ^= 1]);
        auto t0 = std::chrono::steady_clock::now();
        w.Present();
        if (++n == state.max_iterations) w.AwaitShown();
        state.SetIterationTime(Seconds(t0));
    }
    CheckShown(w.host, frames[k], "our emblem frames", kMark);
    platform::HostExposed(w.win.MSScreen()->hWnd);
}

std::string Row(const char* what, Kind kind, int size, const char* cache) {
    return std::string(what) + " " + kKindNames[kind] + " " + std::to_string(kSizes[size].w) + "x" +
           std::to_string(kSizes[size].h) + " " + cache;
}

void Register() {
    for (int size = 0; size < 2; size++)
        for (Kind kind : {LAUNCHER, RANDOM, RUNS})
            for (bool cold : {false, true}) {
                const std::string row = Row("present", kind, size, cold ? "flushed" : "warm");
                auto* ours = benchmark::RegisterBenchmark((row + "/ours").c_str(), BM_OursPresent,
                                                          kind, size, cold);
                auto* sdl = benchmark::RegisterBenchmark((row + "/vs:SDL blit+update@2").c_str(),
                                                         BM_SdlPresent, kind, size, cold);
                for (auto* b : {ours, sdl}) {
                    b->UseManualTime()->Unit(benchmark::kMicrosecond);
                    if (cold) b->Iterations(size == 0 ? 200 : 60);
                }
            }
    for (int size = 0; size < 2; size++)
        benchmark::RegisterBenchmark(
            (Row("present", RANDOM, size, "warm") + "/vs:X update alone").c_str(), BM_XUpdateAlone,
            size)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    for (int size = 0; size < 2; size++)
        for (Kind kind : {LAUNCHER, RANDOM, RUNS}) {
            const std::string row = Row("convert", kind, size, "warm");
            benchmark::RegisterBenchmark((row + "/ours").c_str(), BM_OursConvert, kind, size)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((row + "/vs:memcpy of the output@0.67").c_str(), BM_Memcpy,
                                         size)
                ->Unit(benchmark::kMicrosecond);
        }
    benchmark::RegisterBenchmark("present emblem frame 537x454 (140x140 changed) warm/ours",
                                 BM_OursEmblemFrame)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "present emblem frame 537x454 (140x140 changed) warm/vs:whole-window present",
        BM_OursPresent, LAUNCHER, 0, false)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
