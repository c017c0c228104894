// Sprite drawing on the launcher's port: at 1:1 beside SDL's run-length colour-keyed 8-bit blit,
// scaled beside Allegro 4's stretch_sprite and beside SDL_SoftStretch followed by a keyed blit,
// all on the same pixels and the same 8-bit target. Every side's pixels are checked.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "allegro_anchor.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/port.h"
#include "zomra/sprite.h"

namespace {

const int kPortW = 537, kPortH = 454;
const int kAtX = 100, kAtY = 90;
const UChar kBackground = 5;

[[noreturn]] void Fail(const std::string& why) {
    fprintf(stderr, "bench_sprite: %s\n", why.c_str());
    std::exit(1);
}

// The pixels of one sprite place of sheet 372, as the launcher loads them (picture index + 10).
struct Piece {
    const char* name;
    int w = 0, h = 0;
    UChar key = 0;
    std::vector<UChar> pixels;
    UChar At(int x, int y) const { return pixels[size_t(y) * w + x]; }
};

// The whole emblem (the last of its frames, 140 × 140, 34 transparent) and a portrait as the
// credits draw it (54 × 99, 17 transparent).
Piece Cut(int which) {
    Piece p;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(ZOMRA_ART_DIR "/pic372.gif", &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) Fail("cannot decode " ZOMRA_ART_DIR "/pic372.gif");
    const int left = which == 0 ? 10 * 141 : 2 * 55, top = which == 0 ? 0 : 165;
    p.name = which == 0 ? "emblem 140x140" : "portrait 54x99";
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
        if (!allegro_anchor::Start()) Fail("Allegro cannot start");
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
            *sheet.PixelMap(short(x), short(y)) = p.At(x, y);
    s.Extract(sheet, p.key, 0, 0, p.w, p.h);
}

using RowOf = std::function<const UChar*(int y)>;

// A w × h drawing of the piece at (kAtX, kAtY) on the background: every pixel is the background
// where a nearest source pixel (within one of the exact position) is transparent, or one of those
// source pixels; nothing outside is touched. Answers the opaque pixels.
int CheckDrawn(const Piece& p, int w, int h, const RowOf& row, const std::string& who) {
    int opaque = 0;
    for (int y = 0; y < kPortH; y++) {
        const UChar* r = row(y);
        for (int x = 0; x < kPortW; x++) {
            const int dx = x - kAtX, dy = y - kAtY;
            const bool inside = dx >= 0 && dy >= 0 && dx < w && dy < h;
            if (!inside) {
                if (r[x] != kBackground) Fail(who + " drew outside its rectangle");
                continue;
            }
            bool fits = false;
            const int sx = dx * p.w / w, sy = dy * p.h / h;
            for (int j = sy - 1; j <= sy + 1 && !fits; j++)
                for (int i = sx - 1; i <= sx + 1 && !fits; i++) {
                    if (i < 0 || j < 0 || i >= p.w || j >= p.h) continue;
                    const UChar v = p.At(i, j);
                    fits = v == p.key ? r[x] == kBackground : r[x] == v;
                }
            if (!fits)
                Fail(who + " drew a pixel that is not the piece's at " + std::to_string(dx) + "," +
                     std::to_string(dy));
            opaque += r[x] != kBackground;
        }
    }
    return opaque;
}

// The opaque pixels of our drawing, which the anchors' counts must come close to.
int gOurOpaque[2][3];

int ScaleIndex(int num, int den) {
    return num == den ? 0 : num > den ? 1 : 2;
}

void CheckAgainstOurs(int which, int num, int den, int opaque, const std::string& who) {
    const int ours = gOurOpaque[which][ScaleIndex(num, den)];
    if (ours == 0) return;
    if (opaque < ours * 95 / 100 || opaque > ours * 105 / 100)
        Fail(who + " drew " + std::to_string(opaque) + " opaque pixels where ours drew " +
             std::to_string(ours));
}

void SetPixels(benchmark::State& state, int w, int h) {
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}

void BM_Ours(benchmark::State& state, int which, int num, int den) {
    NeedStage();
    const Piece& p = PieceOf(which);
    Sprite s;
    MakeSprite(p, s);
    GRPort port;
    port.Init(kPortW, kPortH);
    port.FillColor(kBackground);
    SETGLOBALSPRITESCALE(num, den);
    tagRECT drawn{};
    for (auto _ : state) {
        drawn = s.Draw(port, kAtX, kAtY);
        benchmark::ClobberMemory();
    }
    SETGLOBALSPRITESCALE(1, 1);
    // The rectangle drawn is that of the opaque pixels, inside the scaled piece's.
    const int w = p.w * num / den, h = p.h * num / den;
    if (drawn.left < kAtX || drawn.top < kAtY || drawn.right > kAtX + w || drawn.bottom > kAtY + h)
        Fail("our sprite covered another rectangle");
    gOurOpaque[which][ScaleIndex(num, den)] = CheckDrawn(
        p, w, h, [&](int y) { return port.PixelMap(0, short(y)); }, "our sprite");
    SetPixels(state, w, h);
}

// 8-bit surfaces sharing one palette, so that SDL copies indices unchanged.
struct SdlSurfaces {
    SdlSurfaces(const Piece& p, int w, int h) {
        palette = SDL_AllocPalette(256);
        src = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 8, SDL_PIXELFORMAT_INDEX8);
        scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        dst = SDL_CreateRGBSurfaceWithFormat(0, kPortW, kPortH, 8, SDL_PIXELFORMAT_INDEX8);
        if (!palette || !src || !scaled || !dst) Fail(std::string("SDL: ") + SDL_GetError());
        for (SDL_Surface* s : {src, scaled, dst})
            SDL_SetSurfacePalette(s, palette);
        for (int y = 0; y < p.h; y++)
            std::memcpy(static_cast<UChar*>(src->pixels) + y * src->pitch,
                        &p.pixels[size_t(y) * p.w], size_t(p.w));
        SDL_FillRect(dst, nullptr, kBackground);
    }
    ~SdlSurfaces() {
        SDL_FreeSurface(src);
        SDL_FreeSurface(scaled);
        SDL_FreeSurface(dst);
        SDL_FreePalette(palette);
    }
    SdlSurfaces(const SdlSurfaces&) = delete;
    SdlSurfaces& operator=(const SdlSurfaces&) = delete;
    const UChar* Row(int y) const {
        return static_cast<const UChar*>(dst->pixels) + y * dst->pitch;
    }
    SDL_Palette* palette;
    SDL_Surface* src;
    SDL_Surface* scaled;
    SDL_Surface* dst;
};

void BM_SdlRleBlit(benchmark::State& state, int which) {
    const Piece& p = PieceOf(which);
    SdlSurfaces s(p, p.w, p.h);
    SDL_SetColorKey(s.src, SDL_TRUE, p.key);
    SDL_SetSurfaceRLE(s.src, 1);
    const SDL_Rect at{kAtX, kAtY, p.w, p.h};
    int failed = 0;
    for (auto _ : state) {
        SDL_Rect r = at;
        failed |= SDL_BlitSurface(s.src, nullptr, s.dst, &r);
        benchmark::ClobberMemory();
    }
    if (failed) Fail(std::string("SDL_BlitSurface: ") + SDL_GetError());
    CheckDrawn(
        p, p.w, p.h, [&](int y) { return s.Row(y); }, "SDL's keyed blit");
    SetPixels(state, p.w, p.h);
}

// SDL has no keyed 8-bit scaler: the piece is scaled into a buffer of the drawn size, then
// blitted colour-keyed.
void BM_SdlStretchThenBlit(benchmark::State& state, int which, int num, int den) {
    const Piece& p = PieceOf(which);
    const int w = p.w * num / den, h = p.h * num / den;
    SdlSurfaces s(p, w, h);
    SDL_SetColorKey(s.scaled, SDL_TRUE, p.key);
    const SDL_Rect at{kAtX, kAtY, w, h};
    int failed = 0;
    for (auto _ : state) {
        SDL_Rect r = at;
        failed |= SDL_SoftStretch(s.src, nullptr, s.scaled, nullptr);
        failed |= SDL_BlitSurface(s.scaled, nullptr, s.dst, &r);
        benchmark::ClobberMemory();
    }
    if (failed) Fail(std::string("SDL_SoftStretch or SDL_BlitSurface: ") + SDL_GetError());
    const std::string who = "SDL_SoftStretch and a keyed blit";
    CheckAgainstOurs(which, num, den,
                     CheckDrawn(
                         p, w, h, [&](int y) { return s.Row(y); }, who),
                     who);
    SetPixels(state, w, h);
}

// Allegro's transparent colour is index 0, which no piece uses: the key becomes 0 on its copy.
void BM_AllegroStretch(benchmark::State& state, int which, int num, int den) {
    NeedStage();
    const Piece& p = PieceOf(which);
    const int w = p.w * num / den, h = p.h * num / den;
    std::vector<UChar> keyed = p.pixels;
    for (UChar& v : keyed) {
        if (v == 0) Fail("a piece uses Allegro's transparent index");
        if (v == p.key) v = 0;
    }
    allegro_anchor::Image* sprite = allegro_anchor::Make(p.w, p.h, keyed.data(), 0);
    allegro_anchor::Image* dst = allegro_anchor::Make(kPortW, kPortH, nullptr, kBackground);
    if (!sprite || !dst) Fail("Allegro cannot make its bitmaps");
    for (auto _ : state) {
        allegro_anchor::Stretch(dst, sprite, kAtX, kAtY, w, h);
        benchmark::ClobberMemory();
    }
    const std::string who = "Allegro's stretch_sprite";
    CheckAgainstOurs(which, num, den,
                     CheckDrawn(
                         p, w, h, [&](int y) { return allegro_anchor::Row(dst, y); }, who),
                     who);
    allegro_anchor::Free(sprite);
    allegro_anchor::Free(dst);
    SetPixels(state, w, h);
}

void Register() {
    for (int which : {0, 1}) {
        const std::string row = std::string("sprite ") + PieceOf(which).name + " 1:1";
        benchmark::RegisterBenchmark((row + "/ours").c_str(), BM_Ours, which, 1, 1);
        benchmark::RegisterBenchmark((row + "/vs:SDL RLE keyed blit").c_str(), BM_SdlRleBlit,
                                     which);
    }
    const int scales[][2] = {{3, 2}, {2, 3}};
    for (int which : {0, 1})
        for (const auto& sc : scales) {
            const int num = sc[0], den = sc[1];
            const std::string row = std::string("sprite ") + PieceOf(which).name + " " +
                                    std::to_string(num) + ":" + std::to_string(den);
            benchmark::RegisterBenchmark((row + "/ours").c_str(), BM_Ours, which, num, den);
            benchmark::RegisterBenchmark((row + "/vs:Allegro stretch_sprite@2").c_str(),
                                         BM_AllegroStretch, which, num, den);
            benchmark::RegisterBenchmark((row + "/vs:SDL_SoftStretch+keyed blit@2").c_str(),
                                         BM_SdlStretchThenBlit, which, num, den);
        }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
