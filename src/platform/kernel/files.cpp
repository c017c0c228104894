// Files of the platform: OpenFile with its search for bare names and its error codes, and the
// handle-based calls, on host descriptors (which are small enough to be the handles).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace {

// Any errno not listed becomes 2, file not found. ENOENT alone cannot say whether the file or its
// folder is missing, so OpenFile sorts that case out itself.
WORD ErrorCode(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    default:
        return 2;
    }
}

// Only the two access bits count, so sharing bits have no effect: 0x0042 & 3 is 2, which gives
// O_RDWR. The value 3 falls to read-only.
int AccessFlags(UINT mode) {
    switch (mode & 3) {
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// Handle 0 means "no file" to the platform's programs, so a descriptor 0 (standard input was
// closed) moves up.
HFILE AsHandle(int fd) {
    if (fd == 0) {
        // Duplicates to the lowest free descriptor from 1 up and keeps close-on-exec, which a
        // plain dup would drop. On failure `moved` is -1 and the check below reports it.
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
        const int err = errno;
        close(fd);
        errno = err;
        fd = moved;
    }
    if (fd < 0) return HFILE_ERROR;
    // A descriptor this high could not be told from the error value, so it is closed and reported
    // as too many open files.
    if (fd >= HFILE_ERROR) {
        close(fd);
        errno = EMFILE;
        return HFILE_ERROR;
    }
    return HFILE(fd);
}

// Only regular files open, and without waiting: a named pipe or a device would block the
// program for ever, and a folder is no file to the platform.
int OpenRegular(const std::string& host, int flags, mode_t perm) {
    const int fd = open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, perm);
    if (fd < 0) return fd;
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder opens without error when read-only, so it is caught here. If fstat failed, `st`
        // is still zeroed and the result is EACCES.
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        close(fd);
        errno = err;
        return -1;
    }
    // O_NONBLOCK was only for the open itself; the handle goes back to ordinary blocking reads and
    // writes.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// "/a.txt" gives "/", "/x/a.txt" gives "/x", and "a.txt" gives ".".
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A bare name that is not in the current folder is looked for where the platform looked.
std::string SearchBareName(const char* name) {
    // The first folder with a match wins, so the order matters; it is the same as WinExec's
    // search.
    std::vector<std::string> dirs = {platform::HostCwd(), platform::WindowsDir(),
                                     platform::SystemDir(), platform::ProgramDir()};
    for (const std::string& dir : platform::SplitPathList(getenv("PATH")))
        dirs.push_back(dir);
    for (const std::string& dir : dirs) {
        std::string found = platform::FindInDirNoCase(dir, name);
        if (!found.empty() && platform::IsHostFile(dir + "/" + found)) return dir + "/" + found;
    }
    return std::string();
}

} // namespace

HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT mode) {
    OFSTRUCT scratch;
    if (!of) of = &scratch;
    // `name` now points into the struct itself, which is why the path is not copied back below.
    if (mode & OF_REOPEN) name = of->szPathName;
    of->cBytes = BYTE(sizeof(OFSTRUCT));
    of->fFixedDisk = 1;
    of->nErrCode = 0;
    if (!name || !*name) {
        of->nErrCode = 2;
        return HFILE_ERROR;
    }
    std::string host;
    // Creating skips the search; otherwise a new file could truncate one of the same name in a
    // system folder or on PATH.
    if (!(mode & OF_CREATE) && !strpbrk(name, "\\/:")) host = SearchBareName(name);
    if (host.empty() && !platform::HostPathOf(name, &host)) {
        of->nErrCode = 3;
        return HFILE_ERROR;
    }
    if (name != of->szPathName) {
        size_t n =
            host.size() < sizeof of->szPathName - 1 ? host.size() : sizeof of->szPathName - 1;
        memcpy(of->szPathName, host.c_str(), n);
        of->szPathName[n] = 0;
    }
    // The path is already filled in, and the file is neither opened nor checked.
    if (mode & OF_PARSE) return 0;
    if (mode & OF_DELETE) {
        if (unlink(host.c_str()) != 0) {
            of->nErrCode = ErrorCode(errno);
            return HFILE_ERROR;
        }
        return 1;
    }
    int flags = AccessFlags(mode);
    // A creator must be able to write, so OF_READ is raised to O_RDWR: mode 0x1000 opens
    // read-write, 0x1001 write-only.
    if (mode & OF_CREATE)
        flags = ((mode & 3) == OF_READ ? O_RDWR : AccessFlags(mode)) | O_CREAT | O_TRUNC;
    int fd = OpenRegular(host, flags, 0644);
    if (fd < 0) {
        // Saved first, because the folder check may change errno. ENOENT with the parent folder
        // missing becomes 3, path not found; with the folder there it stays 2.
        int err = errno;
        of->nErrCode = err == ENOENT && !platform::IsHostDir(ParentOf(host)) ? 3 : ErrorCode(err);
        return HFILE_ERROR;
    }
    // The 1 means only that the open succeeded; it is not a handle to read from or close.
    if (mode & OF_EXIST) {
        close(fd);
        return 1;
    }
    return AsHandle(fd);
}

// Unlike OpenFile, this searches no further folders for a bare name.
HFILE _lopen(LPCSTR path, int mode) {
    std::string host;
    if (!platform::HostPathOf(path, &host)) return HFILE_ERROR;
    return AsHandle(OpenRegular(host, AccessFlags(UINT(mode)), 0));
}

HFILE _lcreat(LPCSTR path, int attr) {
    std::string host;
    if (!platform::HostPathOf(path, &host)) return HFILE_ERROR;
    // The mode governs later opens only, so the handle returned here can still write to a new
    // read-only file.
    mode_t perm = (attr & 1) ? 0444 : 0644; // attribute 1: read-only
    return AsHandle(OpenRegular(host, O_RDWR | O_CREAT | O_TRUNC, perm));
}

// Loops because read may deliver less than asked. An error after some data returns the count so
// far: 60 bytes and then a failure gives 60, not -1.
long _hread(HFILE f, void* buf, long bytes) {
    if (f == HFILE_ERROR || bytes < 0 || (!buf && bytes)) return -1;
    long done = 0;
    while (done < bytes) {
        ssize_t n = read(f, static_cast<char*>(buf) + done, size_t(bytes - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? done : -1;
        if (n == 0) break;
        done += long(n);
    }
    return done;
}

long _hwrite(HFILE f, const void* buf, long bytes) {
    if (f == HFILE_ERROR || bytes < 0 || (!buf && bytes)) return -1;
    long done = 0;
    while (done < bytes) {
        ssize_t n = write(f, static_cast<const char*>(buf) + done, size_t(bytes - done));
        if (n < 0 && errno == EINTR) continue;
        // Unlike _hread, a failure part way returns -1 even though earlier bytes are already
        // written. Zero counts as failure too, so the loop cannot spin.
        if (n <= 0) return -1;
        done += long(n);
    }
    return done;
}

UINT _lread(HFILE f, void* buf, UINT bytes) {
    long n = _hread(f, buf, bytes);
    return n < 0 ? UINT(HFILE_ERROR) : UINT(n);
}

UINT _lwrite(HFILE f, const void* buf, UINT bytes) {
    long n = _hwrite(f, buf, bytes);
    return n < 0 ? UINT(HFILE_ERROR) : UINT(n);
}

LONG _llseek(HFILE f, LONG offset, int origin) {
    if (f == HFILE_ERROR || origin < 0 || origin > 2) return -1;
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t pos = lseek(f, offset, whence[origin]);
    // Positions above 0x7FFFFFFF are reported as -1.
    return pos < 0 || pos > 0x7FFFFFFF ? -1 : LONG(pos);
}

HFILE _lclose(HFILE f) {
    if (f == HFILE_ERROR || close(f) != 0) return HFILE_ERROR;
    return 0;
}
