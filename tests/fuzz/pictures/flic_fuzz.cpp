// Fuzz target: an animation file and the same bytes as a "FLIC" resource, opened, decoded frame
// by frame, shown into a table, rewound, and scanned for change rectangles.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/kernel/rescontainer.h"
#include "zomra/color.h"
#include "zomra/flic.h"
#include "zomra/rsrc.h"

namespace {

// An animation whose port refuses the sizes a fuzzer's header could ask for beyond a few MB.
class SmallFlic : public Flic {
  public:
    SResult ResizePort(tagRECT* prArea) override {
        const long w = prArea->right - prArea->left, h = prArea->bottom - prArea->top;
        if (w * h > (1L << 20)) return FAILED;
        return GRPort::ResizePort(prArea);
    }
};

struct Stage {
    Stage() {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        WINGINIT();
        char tmpl[] = "/tmp/zomra-fuzz-flic-XXXXXX";
        if (mkdtemp(tmpl)) dir = tmpl;
        std::atexit(CleanUp);
    }
    // The files of the last input and their folder go when the run ends.
    static void CleanUp();
    CTable table;
    std::string dir;
};

Stage* gStage = nullptr;

void Stage::CleanUp() {
    if (!gStage || gStage->dir.empty()) return;
    for (const char* f : {"/fuzz.flc", "/fuzz.frr", "/fuzz.res"})
        std::remove((gStage->dir + f).c_str());
    rmdir(gStage->dir.c_str());
}

bool Write(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void Exercise(SmallFlic& f, CTable& table, bool scan) {
    for (int k = 0; k < 12; k++)
        f.NextFrame();
    f.LoadFrame(3, table);
    f.Reset();
    if (scan) f.PrepareFlic();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage* stage = gStage = new Stage;
    if (stage->dir.empty()) return 0;
    const std::string file = stage->dir + "/fuzz.flc";
    if (Write(file, data, size)) {
        SmallFlic f;
        f.Init(file.c_str(), data && size ? data[0] : 10, 236);
        Exercise(f, stage->table, true);
    }
    platform::ResContainerWriter w;
    w.Add(platform::ResId::Text("FLIC"), platform::ResId::Number(1), data, size);
    w.Add(platform::ResId::Text("FRRS"), platform::ResId::Number(1), data, size);
    const std::vector<uint8_t> res = w.Finish();
    const std::string resPath = stage->dir + "/fuzz.res";
    if (Write(resPath, res.data(), res.size())) {
        ResourceFile rf(resPath.c_str());
        SmallFlic f;
        f.Init(1u);
        Exercise(f, stage->table, true);
    }
    return 0;
}
