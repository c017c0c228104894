// Presenting a launcher-sized window: our 8-bit to 32-bit conversion through the hardware palette
// beside SDL's own conversion and blit of an 8-bit surface with the same palette.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/sdl/convert.h"

namespace {

const int kW = 537, kH = 454;

// A picture-like frame: runs of colours, as the intro's pictures have.
std::vector<uint8_t> Frame() {
    std::vector<uint8_t> px(size_t(kW) * kH);
    uint32_t seed = 12345;
    for (size_t i = 0; i < px.size(); i++) {
        if (i % 7 == 0) seed = seed * 1103515245u + 12345u;
        px[i] = uint8_t(seed >> 16);
    }
    return px;
}

// A full palette of distinct colours, as the launcher's pictures fill it.
const platform::HardwarePalette& Palette() {
    static platform::HardwarePalette pal = [] {
        platform::HardwarePalette p;
        for (int i = 0; i < 256; i++) {
            p.rgb[i][0] = uint8_t(i);
            p.rgb[i][1] = uint8_t(255 - i);
            p.rgb[i][2] = uint8_t(i * 7);
        }
        p.version = 1;
        return p;
    }();
    return pal;
}

SDL_Surface* IndexedSurface(std::vector<uint8_t>& px) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kW, kH, 8, kW, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colors[256];
    const platform::HardwarePalette& pal = Palette();
    for (int i = 0; i < 256; i++)
        colors[i] = {pal.rgb[i][0], pal.rgb[i][1], pal.rgb[i][2], 255};
    SDL_SetPaletteColors(s->format->palette, colors, 0, 256);
    return s;
}

void BM_OurConvert(benchmark::State& state) {
    std::vector<uint8_t> px = Frame();
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    platform::IndexedConverter conv;
    SDL_PixelFormat* fmt = dst->format;
    for (auto _ : state) {
        conv.Update(Palette(), fmt->format,
                    [fmt](uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(fmt, r, g, b); });
        conv.Convert(px.data(), kW, static_cast<uint8_t*>(dst->pixels), dst->pitch, kW, kH, 1);
        benchmark::DoNotOptimize(dst->pixels);
    }
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_OurConvert);

// Every frame with every entry changed, as while the whole palette fades.
void BM_OurConvertPaletteChanging(benchmark::State& state) {
    std::vector<uint8_t> px = Frame();
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    platform::IndexedConverter conv;
    SDL_PixelFormat* fmt = dst->format;
    platform::HardwarePalette pal = Palette();
    for (auto _ : state) {
        pal.version++;
        for (auto& entry : pal.rgb)
            entry[1]++;
        conv.Update(pal, fmt->format,
                    [fmt](uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(fmt, r, g, b); });
        conv.Convert(px.data(), kW, static_cast<uint8_t*>(dst->pixels), dst->pitch, kW, kH, 1);
        benchmark::DoNotOptimize(dst->pixels);
    }
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_OurConvertPaletteChanging);

// Every frame with three entries moved, as while a few colours cycle.
void BM_OurConvertPaletteAnimating(benchmark::State& state) {
    std::vector<uint8_t> px = Frame();
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    platform::IndexedConverter conv;
    SDL_PixelFormat* fmt = dst->format;
    platform::HardwarePalette pal = Palette();
    for (auto _ : state) {
        pal.version++;
        for (int i = 240; i < 243; i++)
            pal.rgb[i][0] += 3;
        conv.Update(pal, fmt->format,
                    [fmt](uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(fmt, r, g, b); });
        conv.Convert(px.data(), kW, static_cast<uint8_t*>(dst->pixels), dst->pitch, kW, kH, 1);
        benchmark::DoNotOptimize(dst->pixels);
    }
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_OurConvertPaletteAnimating);

void BM_OurConvertZoom2(benchmark::State& state) {
    std::vector<uint8_t> px = Frame();
    std::vector<uint32_t> dst(size_t(kW) * kH * 4);
    platform::IndexedConverter conv;
    conv.Update(Palette(), 1, [](uint8_t r, uint8_t g, uint8_t b) {
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    });
    for (auto _ : state) {
        conv.Convert(px.data(), kW, reinterpret_cast<uint8_t*>(dst.data()), kW * 2 * 4, kW, kH, 2);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_OurConvertZoom2);

void BM_SdlBlitSurface(benchmark::State& state) {
    std::vector<uint8_t> px = Frame();
    SDL_Surface* src = IndexedSurface(px);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::DoNotOptimize(dst->pixels);
    }
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
}
BENCHMARK(BM_SdlBlitSurface);

void BM_SdlConvertSurface(benchmark::State& state) {
    std::vector<uint8_t> px = Frame();
    SDL_Surface* src = IndexedSurface(px);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    for (auto _ : state) {
        SDL_Surface* out = SDL_ConvertSurface(src, dst->format, 0);
        benchmark::DoNotOptimize(out->pixels);
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
}
BENCHMARK(BM_SdlConvertSurface);

} // namespace

BENCHMARK_MAIN();
