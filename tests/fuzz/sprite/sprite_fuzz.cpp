// Fuzz target: a sprite file or "SPRT" resource read in both forms and, when it is accepted,
// drawn at several scales and places, recoloured and merged, as the program would use it.
#include <cstdint>
#include <cstdlib>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/wing/wing.h"
#include "zomra/color.h"
#include "zomra/port.h"
#include "zomra/sprite.h"

namespace {

struct Stage {
    Stage() {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        WINGINIT();
        INITSCALETABLE();
        // Without the bitmap service there is no port to draw into; reading is still fuzzed.
        if (WINGCREATEDC && port.Init(80, 60) == SUCCESS) {
            tagRECT clip{3, 2, 77, 57};
            port.SetClip(&clip);
        }
    }
    GRPort port;
    CTable table;
};

void Exercise(Sprite& s, GRPort& port) {
    if (!port.BaseAddr()) return;
    const struct {
        int hn, hd, vn, vd;
    } scales[] = {{1, 1, 1, 1}, {2, 1, 2, 1}, {1, 2, 1, 2}, {3, 2, 2, 3}};
    const int places[][2] = {{0, 0}, {-20, -7}, {60, 50}, {-300, 10}, {10, -32000}};
    for (const auto& sc : scales) {
        SETGLOBALSPRITESCALE(sc.hn, sc.hd);
        SETGLOBALDUALSPRITESCALE(sc.hn, sc.hd, sc.vn, sc.vd);
        for (const auto& p : places) {
            s.Draw(port, p[0], p[1]);
            s.DrawZ(port, p[0], p[1]);
            s.DrawMono(port, UChar(s.GetSeeThru() + 1), p[0], p[1], char(5));
            s.StretchDraw(port, p[0], p[1]);
        }
    }
    SETGLOBALSPRITESCALE(1, 1);
    unsigned char map[256];
    for (int v = 0; v < 256; v++)
        map[v] = UChar(255 - v);
    s.ChangeColor(s.GetSeeThru(), UChar(s.GetSeeThru() ^ 1));
    s.Remap(map, 0, 256);
    Sprite merged;
    s.CopyTo(merged, 3, 2);
    s.CopyOnto(merged, -5, 7);
    merged.Draw(port, 10, 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage* stage = new Stage;
    for (bool colours : {false, true}) {
        Sprite s;
        if (s.Read(data, Long(size), -1, -1, colours ? &stage->table : nullptr))
            Exercise(s, stage->port);
    }
    return 0;
}
