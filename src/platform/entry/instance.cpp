// The running-copy test: an flock'ed file per program, user and desktop session, which the kernel
// lets go of when the process ends, however it ends.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/entry/entry.h"

namespace platform {

namespace {

// A folder only this user can write to, so that nobody else can hold or fake our lock.
bool PrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 0022) == 0;
}

std::string LockFolder() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && PrivateFolder(runtime)) return runtime;
    std::string fallback = "/tmp/zomra-" + std::to_string(getuid());
    return PrivateFolder(fallback) ? fallback : std::string();
}

// The lock's name comes from the program's file name and the desktop session, reduced to
// characters safe in a path.
std::string LockName(const char* program, const std::string& session) {
    const char* base = strrchr(program, '/');
    base = base ? base + 1 : program;
    auto safe = [](const char* text) {
        std::string name;
        for (const char* p = text; *p && name.size() < 64; p++)
            name += isalnum(static_cast<unsigned char>(*p)) || *p == '-' || *p == '_' || *p == '.'
                        ? *p
                        : '_';
        return name;
    };
    std::string name = safe(base);
    if (name.empty() || name[0] == '.') name = "program" + name;
    if (!session.empty()) name += "@" + safe(session.c_str());
    return name + ".lock";
}

} // namespace

bool AnotherCopyRuns(const char* program, const std::string& session) {
    static int held = -1;
    if (held >= 0) return false;
    std::string folder = LockFolder();
    if (folder.empty()) return false;
    std::string path = folder + "/" + LockName(program, session);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK;
        close(fd);
        return busy;
    }
    held = fd;
    return false;
}

} // namespace platform
