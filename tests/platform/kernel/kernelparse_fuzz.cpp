// Fuzz target for the kernel's text parsers: profile files, command texts and platform paths.
// Whatever the bytes, answers stay inside their buffers and agree with what was stored.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/exec.h"
#include "platform/extensions.h"
#include "platform/kernel/kernel.h"

namespace {

std::string gScratch;

void RemoveScratch() {
    remove((gScratch + "/fuzz.ini").c_str());
    rmdir(gScratch.c_str());
}

const std::string& ScratchDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/kfuzzXXXXXX";
        const char* made = mkdtemp(tmpl);
        std::string d = made ? made : "/tmp";
        gScratch = d;
        setenv("ZOMRA_WINDIR", d.c_str(), 1);
        setenv("ZOMRA_DRIVES", ("C=" + d).c_str(), 1);
        atexit(RemoveScratch);
        return d;
    }();
    return dir;
}

void Check(bool ok) {
    if (!ok) abort();
}

// Reads `key` of `section` into a buffer of `size` with guard bytes after it.
void Lookup(const char* section, const char* key, int size) {
    char buf[600];
    memset(buf, 0x5A, sizeof buf);
    int n = GetPrivateProfileString(section, key, "default", buf, size, "fuzz.ini");
    Check(buf[size] == 0x5A);
    Check(n >= 0 && n < size);
    if (section && key) Check(size_t(n) == strlen(buf));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = ScratchDir();
    if (size == 0) return 0;
    int bufSize = 1 + data[0] % 512;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string path = dir + "/fuzz.ini";
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // Names taken from the input itself, so that lookups find something now and then.
    std::string section, key;
    size_t open = text.find('[');
    size_t close = text.find(']', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos)
        section = text.substr(open + 1, close - open - 1);
    size_t eq = text.find('=');
    if (eq != std::string::npos) {
        size_t start = text.rfind('\n', eq);
        key = text.substr(start == std::string::npos ? 0 : start + 1,
                          eq - (start == std::string::npos ? 0 : start + 1));
    }
    Lookup(section.c_str(), key.c_str(), bufSize);
    Lookup(section.c_str(), nullptr, bufSize);
    Lookup(nullptr, nullptr, bufSize);
    GetPrivateProfileInt(section.c_str(), key.c_str(), 7, "fuzz.ini");

    std::string line = text.substr(0, text.find('\0'));
    std::vector<std::string> words = platform::SplitCommandLine(line.c_str());
    for (const std::string& w : words)
        Check(w.size() <= line.size());

    char host[256];
    if (PlatformHostPath(line.c_str(), host, sizeof host)) Check(strlen(host) < sizeof host);
    return 0;
}
