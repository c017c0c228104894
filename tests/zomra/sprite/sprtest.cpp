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

#include "zomra/sprite.h"

namespace {

// The off-screen bitmap service comes from the graphics tests' environment; sprites start at 1:1.
class SpriteEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { INITSCALETABLE(); }
};

::testing::Environment* const kSpriteEnvironment =
    ::testing::AddGlobalTestEnvironment(new SpriteEnvironment);

std::string TempBase() {
    // An empty TMPDIR counts as unset, since an empty base would put the folders straight under
    // the root.
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

} // namespace

LogCapture::LogCapture() {
    char name[] = "/tmp/sprite-log-XXXXXX";
    const int fd = mkstemp(name);
    // Creating the file reserves the name; the descriptor is closed because the log is written and
    // read by path.
    if (fd >= 0) close(fd);
    path_ = name;
    setenv("ZOMRA_LOG", path_.c_str(), 1);
}

LogCapture::~LogCapture() {
    unsetenv("ZOMRA_LOG");
    std::remove(path_.c_str());
}

std::string LogCapture::Text() const {
    // The file is opened again at each call, so lines logged since the last call are seen.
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
    // If no folder can be made, the shared base stands in, and the destructor must then leave it
    // alone.
    dir_ = made ? made : TempBase();
}

TempDir::~TempDir() {
    if (dir_ == TempBase()) return;
    if (DIR* d = opendir(dir_.c_str())) {
        // Names with a leading dot are skipped, which keeps "." and ".." out of the removal.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') std::remove(Path(e->d_name).c_str());
        closedir(d);
    }
    // rmdir takes only an empty folder, so the files have to go first.
    rmdir(dir_.c_str());
}

std::vector<UChar> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty vector, not an error.
    return std::vector<UChar>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<UChar>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
