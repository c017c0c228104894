// Fuzz target: the same bytes as a GIF, an IFF picture and a PCX picture, loaded into a port with
// and without a colour table; pictures too large to allocate take the failed-resize path.
#include <cstdint>
#include <cstdlib>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/color.h"
#include "zomra/picload.h"
#include "zomra/port.h"

namespace {

// A port that refuses the bitmaps a fuzzer's header could ask for beyond a few megabytes.
class SmallPort : public GRPort {
  public:
    SResult ResizePort(tagRECT* prArea) override {
        const long w = prArea->right - prArea->left, h = prArea->bottom - prArea->top;
        if (w * h > (1L << 22)) return FAILED;
        return GRPort::ResizePort(prArea);
    }
};

struct Stage {
    Stage() {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        WINGINIT();
    }
    CTable table;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage* stage = new Stage;
    const PicName name{"fuzz", 0};
    const int offset = size ? data[size - 1] : 0; // the trailer byte picks the palette offset
    for (CTable* table : {&stage->table, static_cast<CTable*>(nullptr)}) {
        SmallPort gif, lbm, pcx;
        gif.ReadGIF(data, size, offset, 256, table, name);
        lbm.ReadLBM(data, size, offset, 230, table, name);
        pcx.ReadPCX(data, size, offset, 100, table, name);
    }
    return 0;
}
