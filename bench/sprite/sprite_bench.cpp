// Sprite drawing on the launcher's port, beside SDL's blits of the same pixels: at 1:1 the
// run-length colour-keyed 8-bit blit, scaled a scale-then-blit through SDL_BlitScaled.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/port.h"
#include "zomra/sprite.h"

namespace {

const int kPortW = 537, kPortH = 454;
const int kAtX = 100, kAtY = 90;

// The pixels of one sprite place of sheet 372, as the launcher loads them (picture index + 10).
struct Piece {
    int w = 0, h = 0;
    UChar key = 0;
    std::vector<UChar> pixels;
};

// The whole emblem (the last of its frames, 140 × 140, 34 transparent) and a portrait as the
// credits draw it (54 × 99, 17 transparent).
Piece Cut(int which) {
    Piece p;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(ZOMRA_ART_DIR "/pic372.gif", &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) std::abort();
    const int left = which == 0 ? 10 * 141 : 2 * 55, top = which == 0 ? 0 : 165;
    p.w = which == 0 ? 140 : 54;
    p.h = which == 0 ? 140 : 99;
    p.key = which == 0 ? 34 : 17;
    for (int y = top; y < top + p.h; y++)
        for (int x = left; x < left + p.w; x++)
            p.pixels.push_back(UChar(gif->SavedImages[0].RasterBits[y * gif->SWidth + x] + 10));
    DGifCloseFile(gif, &error);
    return p;
}

const Piece& PieceOf(int which) {
    static const Piece pieces[] = {Cut(0), Cut(1)};
    return pieces[which];
}

struct Stage {
    Stage() {
        setenv("ZOMRA_DISPLAY", "headless", 0);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 0);
        WINGINIT();
        INITSCALETABLE();
    }
};

void NeedStage() {
    static Stage stage;
}

// A sprite cut from a port holding the piece, the way the launcher cuts its sprites.
void MakeSprite(const Piece& p, Sprite& s) {
    GRPort sheet;
    sheet.Init(short(p.w), short(p.h));
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++)
            *sheet.PixelMap(short(x), short(y)) = p.pixels[size_t(y) * p.w + x];
    s.Extract(sheet, p.key, 0, 0, p.w, p.h);
}

void SetPixels(benchmark::State& state, const Piece& p, int num, int den) {
    state.SetItemsProcessed(int64_t(state.iterations()) * (p.w * num / den) * (p.h * num / den));
}

void BM_SpriteDraw(benchmark::State& state) {
    NeedStage();
    const Piece& p = PieceOf(int(state.range(0)));
    const int num = int(state.range(1)), den = int(state.range(2));
    Sprite s;
    MakeSprite(p, s);
    GRPort port;
    port.Init(kPortW, kPortH);
    port.FillColor(5);
    SETGLOBALSPRITESCALE(num, den);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.Draw(port, kAtX, kAtY));
        benchmark::ClobberMemory();
    }
    SETGLOBALSPRITESCALE(1, 1);
    SetPixels(state, p, num, den);
}

// 8-bit surfaces sharing one palette, so that SDL copies indices unchanged.
struct SdlSurfaces {
    explicit SdlSurfaces(const Piece& p) {
        palette = SDL_AllocPalette(256);
        src = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 8, SDL_PIXELFORMAT_INDEX8);
        dst = SDL_CreateRGBSurfaceWithFormat(0, kPortW, kPortH, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(src, palette);
        SDL_SetSurfacePalette(dst, palette);
        for (int y = 0; y < p.h; y++)
            std::memcpy(static_cast<UChar*>(src->pixels) + y * src->pitch,
                        &p.pixels[size_t(y) * p.w], size_t(p.w));
        SDL_FillRect(dst, nullptr, 5);
    }
    ~SdlSurfaces() {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        SDL_FreePalette(palette);
    }
    SdlSurfaces(const SdlSurfaces&) = delete;
    SdlSurfaces& operator=(const SdlSurfaces&) = delete;
    SDL_Palette* palette;
    SDL_Surface* src;
    SDL_Surface* dst;
};

void BM_SdlRleBlit(benchmark::State& state) {
    const Piece& p = PieceOf(int(state.range(0)));
    SdlSurfaces s(p);
    SDL_SetColorKey(s.src, SDL_TRUE, p.key);
    SDL_SetSurfaceRLE(s.src, 1);
    SDL_Rect at{kAtX, kAtY, p.w, p.h};
    for (auto _ : state) {
        SDL_Rect r = at;
        benchmark::DoNotOptimize(SDL_BlitSurface(s.src, nullptr, s.dst, &r));
        benchmark::ClobberMemory();
    }
    SetPixels(state, p, 1, 1);
}

// Scaled into a buffer of the drawn size, then blitted colour-keyed: SDL has no keyed 8-bit
// scaler that writes only the opaque pixels.
void BM_SdlScaleThenBlit(benchmark::State& state) {
    const Piece& p = PieceOf(int(state.range(0)));
    const int num = int(state.range(1)), den = int(state.range(2));
    SdlSurfaces s(p);
    const int w = p.w * num / den, h = p.h * num / den;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_SetSurfacePalette(scaled, s.palette);
    SDL_SetColorKey(scaled, SDL_TRUE, p.key);
    SDL_Rect at{kAtX, kAtY, w, h};
    for (auto _ : state) {
        SDL_Rect r = at;
        benchmark::DoNotOptimize(SDL_BlitScaled(s.src, nullptr, scaled, nullptr));
        benchmark::DoNotOptimize(SDL_BlitSurface(scaled, nullptr, s.dst, &r));
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(scaled);
    SetPixels(state, p, num, den);
}

// Arguments: the piece (0 the emblem, 1 a portrait), then the scale num, den.
void OneToOne(benchmark::internal::Benchmark* b) {
    b->ArgNames({"piece", "num", "den"})->Args({0, 1, 1})->Args({1, 1, 1});
}
void Scaled(benchmark::internal::Benchmark* b) {
    b->ArgNames({"piece", "num", "den"});
    for (int piece : {0, 1})
        b->Args({piece, 3, 2})->Args({piece, 2, 3});
}

} // namespace

BENCHMARK(BM_SpriteDraw)->Apply(OneToOne);
BENCHMARK(BM_SdlRleBlit)->Apply(OneToOne);
BENCHMARK(BM_SpriteDraw)->Apply(Scaled);
BENCHMARK(BM_SdlScaleThenBlit)->Apply(Scaled);

BENCHMARK_MAIN();
