// Shared fixtures of the sprite tests.
#include "sprtest.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ms/msgraf.h"
#include "ms/msinit.h"
#include "platform/wing/wing.h"
#include "zomra/sprite.h"

namespace {

class SpriteEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_COLORS", "256", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        WINGINIT();
        ASSERT_NE(WINGCREATEDC, nullptr) << "wing.dll not found in " ZOMRA_BIN_DIR;
        INITSCALETABLE();
    }
    void TearDown() override { WINGDISPOSE(); }
};

::testing::Environment* const kSpriteEnvironment =
    ::testing::AddGlobalTestEnvironment(new SpriteEnvironment);

std::string TempBase() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

} // namespace

std::vector<UChar> ImageOf(GRPort& port) {
    std::vector<UChar> image;
    if (!port.BaseAddr()) return image;
    for (int y = 0; y < port.Height(); y++) {
        const UChar* row = port.PixelMap(0, short(y));
        image.insert(image.end(), row, row + port.Width());
    }
    return image;
}

std::string Difference(const std::vector<UChar>& want, const std::vector<UChar>& got, int width) {
    if (want.size() != got.size())
        return "sizes differ: " + std::to_string(want.size()) + " / " + std::to_string(got.size());
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < want.size(); i++) {
        if (want[i] == got[i]) continue;
        if (shown++ < 8) {
            char line[96];
            std::snprintf(line, sizeof line, "(%d, %d): want %d, got %d\n", int(i % width),
                          int(i / width), want[i], got[i]);
            out += line;
        }
    }
    if (shown > 8) out += std::to_string(shown) + " pixels differ\n";
    return out;
}

LogCapture::LogCapture() {
    char name[] = "/tmp/sprite-log-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
    setenv("ZOMRA_LOG", path_.c_str(), 1);
}

LogCapture::~LogCapture() {
    unsetenv("ZOMRA_LOG");
    std::remove(path_.c_str());
}

std::string LogCapture::Text() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TempDir::TempDir() {
    std::string pattern = TempBase() + "/sprite-test-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const char* made = mkdtemp(name.data());
    dir_ = made ? made : TempBase();
}

TempDir::~TempDir() {
    if (dir_ == TempBase()) return;
    if (DIR* d = opendir(dir_.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') std::remove(Path(e->d_name).c_str());
        closedir(d);
    }
    rmdir(dir_.c_str());
}

std::vector<UChar> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<UChar>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<UChar>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

RowOrder::RowOrder(short pref) {
    MSFORCEPORTORIENT(pref);
}

RowOrder::~RowOrder() {
    MSFORCEPORTORIENT(0);
}
