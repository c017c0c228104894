// A scratch directory for a test, removed with everything in it afterwards.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/ktestXXXXXX";
        const char* made = mkdtemp(tmpl);
        path_ = made ? made : "/tmp";
    }
    ~TempDir() {
        std::string cmd = "rm -rf '" + path_ + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", path_.c_str());
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes `text` to `name` (sub-folders must exist).
    std::string Write(const std::string& name, const std::string& text) const {
        std::string p = *this / name;
        FILE* f = fopen(p.c_str(), "wb");
        if (f) {
            fwrite(text.data(), 1, text.size(), f);
            fclose(f);
        }
        return p;
    }

  private:
    std::string path_;
};
