// giftopic: converts a GIF file into the library's compressed picture format.
//
//   giftopic IN.gif OUT.pic
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ms/mspic.h"

namespace {

const char kUsage[] =
    "usage: giftopic IN.gif OUT.pic\n"
    "Converts a GIF (one image, not interlaced, with a global colour table) into the library's\n"
    "compressed picture format. OUT.pic is replaced only when the conversion succeeds.\n";

int Refuse(const char* what, const char* path, int err) {
    std::fprintf(stderr, "giftopic: %s %s: %s\n", what, path, std::strerror(err));
    return 1;
}

// A named pipe or a device would block the read, and a folder is no GIF.
int CheckInput(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refuse("cannot read", path, errno);
    struct stat st = {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular ? 0 : Refuse("cannot read", path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* in = argv[1];
    const std::string out = argv[2];
    if (int refused = CheckInput(in)) return refused;
    struct stat target = {};
    const bool exists = stat(out.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) return Refuse("cannot write", out.c_str(), EISDIR);

    // The picture goes to a file beside the target, which it replaces only once it is whole.
    std::string temp = FolderOf(out) + "/.giftopic-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return Refuse("cannot write", out.c_str(), errno);
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, exists ? target.st_mode & 07777 : 0666 & ~mask);
    close(fd);

    // The library's log says why a conversion fails, on standard error; appending keeps its lines
    // and ours apart when standard error is a file.
    const int flags = fcntl(2, F_GETFL);
    if (flags >= 0) fcntl(2, F_SETFL, flags | O_APPEND);
    setenv("ZOMRA_LOG", "/dev/stderr", 0);
    if (!GIFTOPIC(in, temp.c_str())) {
        unlink(temp.c_str());
        std::fprintf(stderr, "giftopic: cannot convert %s\n", in);
        return 1;
    }
    if (rename(temp.c_str(), out.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        return Refuse("cannot write", out.c_str(), err);
    }
    return 0;
}
