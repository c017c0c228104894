// Fuzz target: icon and cursor files (DIB or PNG images) decoded, their pixels handed out as the
// display backends take them, and drawn at the edges of clipped 8-bit and monochrome bitmaps.
#include <cstdint>
#include <cstdlib>

#include "fuzzcanvas.h"
#include "platform/gdi/gdi.h"

namespace {

struct Stage {
    Stage() : colour(40, 36, 3, false), mono(40, 36, 3, true) {}
    FuzzCanvas colour, mono;
};

void Check(HICON icon, bool cursor, Stage& stage) {
    platform::CursorImage img;
    if (!platform::GetIconImage(icon, &img)) __builtin_trap();
    const int w = img.width, h = img.height;
    if (w < 1 || w > 256 || h < 1 || h > 256 || img.rgba.size() != (size_t)w * h) __builtin_trap();
    if (img.hotX < 0 || img.hotY < 0 || img.hotX >= w || img.hotY >= h) __builtin_trap();
    if (!cursor && (img.hotX || img.hotY)) __builtin_trap();
    // Inside, across each edge, and so far off that 16-bit coordinates would wrap.
    const int places[][2] = {{4, 4},   {-w / 2, 10}, {30, -h / 2},
                             {35, 31}, {-w, -h},     {32767 - 8, 5}};
    for (FuzzCanvas* cv : {&stage.colour, &stage.mono}) {
        for (const auto& p : places) {
            cv->Clear();
            if (!DrawIcon(cv->dc(), p[0], p[1], icon)) __builtin_trap();
            if (!cv->UntouchedOutside(p[0], p[1], (int64_t)p[0] + w, (int64_t)p[1] + h))
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage* stage = new Stage;
    // The two readers differ only in the type word, so every input goes to both.
    for (bool cursor : {false, true}) {
        HICON icon =
            cursor ? CreateCursorFromCUR(data, (DWORD)size) : CreateIconFromICO(data, (DWORD)size);
        if (!icon) continue;
        Check(icon, cursor, *stage);
        if (!(cursor ? DestroyCursor(icon) : DestroyIcon(icon))) __builtin_trap();
    }
    return 0;
}
