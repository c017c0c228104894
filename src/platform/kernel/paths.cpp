// Platform paths on the host: drive letters through ZOMRA_DRIVES or the Wine prefix, the current
// drive, and every component looked up without regard to case as the platform's file system did.
#include "platform/kernel/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <locale.h>
#include <wctype.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/extensions.h"
#include "platform/kernel/kernel.h"

namespace platform {

namespace {

// Drives are numbered 1 to 26 for A to Z, and 0 stands for no drive, so arrays indexed by drive
// need kDrives + 1 slots.
constexpr int kDrives = 26;

// Guards gDrive and the remembered directories, and is held around the chdir calls below. It is
// not recursive: functions named ...Locked expect it held already, and code holding it must not
// call HostPathOf.
std::mutex gMutex;
int gDrive = 0; // 0 until a drive was chosen
// The last directory made current on each drive.
std::string* DriveCwds() {
    // Never deleted, so the array stays usable while static objects are destroyed at exit. Slot 0
    // goes unused.
    static auto* cwds = new std::string[kDrives + 1];
    return cwds;
}

std::string HomeDir() {
    const char* home = getenv("HOME");
    if (home && *home) return home;
    struct passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/";
}

// Empty when the prefix directory does not exist, which callers take as having no Wine prefix at
// all.
std::string WinePrefix() {
    const char* prefix = getenv("WINEPREFIX");
    std::string p = prefix && *prefix ? prefix : HomeDir() + "/.wine";
    return IsHostDir(p) ? p : std::string();
}

// One character of UTF-8; false at a byte that starts no valid sequence (p then moves past it).
bool DecodeUtf8(const unsigned char*& p, const unsigned char* end, char32_t* out) {
    const unsigned char b = *p++;
    if (b < 0x80) {
        *out = b;
        return true;
    }
    // Counts the continuation bytes that must follow. 0x80-0xC1 give -1, since they are
    // continuations or could only begin an overlong form; 0xF5 and above fall into the 2 case and
    // are turned away on the next line.
    const int more = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
    if (more < 0 || b >= 0xF5 || end - p < more) return false;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 more bytes. E2 82
    // AC starts as 2, becomes 0x82, then 0x20AC.
    char32_t c = b & (0x3F >> more);
    for (int i = 0; i < more; i++) {
        if ((p[i] & 0xC0) != 0x80) return false;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Smallest value each length may carry, indexed by `more`; a lower one is an overlong
    // spelling, such as E0 80 80 for 0. Surrogates and values past 0x10FFFF fail too.
    static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
    // Only a valid sequence consumes its continuation bytes. After a failure the caller resumes
    // right behind the lead byte, so its loop still advances.
    p += more;
    *out = c;
    return true;
}

// The inverse of DecodeUtf8: 0xE9 becomes C3 A9. The value is not checked, so callers must pass no
// more than 0x10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A name with every letter in one case, by the host's Unicode tables, whatever the program's
// locale; bytes that are not UTF-8 stand for themselves, apart from every character.
std::u32string FoldedName(const std::string& name) {
    // Made once and kept. When the host lacks this locale the handle is null, and only ASCII
    // letters are folded below.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    std::u32string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name.data());
    const unsigned char* end = p + name.size();
    while (p < end) {
        const unsigned char* at = p;
        char32_t c = 0;
        if (!DecodeUtf8(p, end, &c)) {
            // Unicode ends at 0x10FFFF, so a stray byte E9 becomes 0x1100E9 and cannot equal the
            // real character U+00E9.
            out += char32_t(0x110000 + *at);
            continue;
        }
        // Going up and then down brings together letters that share one capital: both Greek small
        // sigmas become the same letter, which lowering alone would not do.
        if (utf8)
            c = char32_t(towlower_l(towupper_l(wint_t(c), utf8), utf8));
        else if (c < 0x80)
            c = char32_t(tolower(int(c)));
        out += c;
    }
    return out;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// ZOMRA_DRIVES: "C=/home/u/.wine/drive_c;D=/mnt/cd".
std::string DriveFromSetting(const char* setting, int drive) {
    const char* p = setting;
    while (*p) {
        const char* end = strchr(p, ';');
        size_t len = end ? size_t(end - p) : strlen(p);
        // Drive 3 looks for 'C', in either case. The first matching entry wins, entries of another
        // shape are skipped, and "C=" gives an empty string, the same as no entry.
        if (len >= 2 && p[1] == '=' && toupper((unsigned char)p[0]) == 'A' + drive - 1)
            return std::string(p + 2, len - 2);
        p += len;
        if (*p == ';') ++p;
    }
    return std::string();
}

// Appends the components of `rest` ('\' or '/' separated) to `base`, never climbing above
// `floor`; components that exist are matched without regard to case.
std::string Walk(std::string base, const std::string& floor, const char* rest) {
    // True while `base` may be searched. Once a component is missing, nothing below it can be
    // looked up, so later names are appended without reading directories.
    bool exists = true;
    while (*rest) {
        while (*rest == '\\' || *rest == '/')
            ++rest;
        const char* end = rest;
        while (*end && *end != '\\' && *end != '/')
            ++end;
        std::string part(rest, size_t(end - rest));
        rest = end;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            size_t slash = base.find_last_of('/');
            // The climb is textual and does not follow symbolic links. With floor "/mnt/d",
            // "/mnt/d/A" goes back to "/mnt/d" and a further ".." changes nothing. When the only
            // slash is the leading one it is kept, leaving "/".
            if (base.size() > floor.size() && slash != std::string::npos)
                base.erase(slash == 0 ? 1 : slash);
            // Leaving a missing directory can land in one that exists, so in "NEW\..\DOCS" the
            // name DOCS is matched without regard to case again.
            exists = IsHostDir(base);
            continue;
        }
        // An existing entry supplies its own spelling; a name not found is kept, turned into UTF-8
        // if need be, so that paths of files yet to be created resolve too.
        std::string found = exists ? FindInDirNoCase(base, part) : std::string();
        if (found.empty()) {
            exists = false;
            found = HostNameOf(part);
        }
        base = JoinPath(base, found);
    }
    return base;
}

// Picks the drive with the longest root containing `dir`, so a drive at "/home/u/c" wins over one
// at "/" for files below it; equal roots go to the earlier letter. Roots are resolved paths, so
// `dir` should be as well. 0 means no drive holds it.
int DriveOfHostDir(const std::string& dir) {
    int best = 0;
    size_t bestLen = 0;
    for (int d = 1; d <= kDrives; ++d) {
        std::string root = DriveRoot(d);
        if (root.empty()) continue;
        // The character after the root must be a slash, or "/mnt/cd" would claim "/mnt/cdrom". The
        // root "/" is excepted because its slash is already part of the match.
        if (dir.compare(0, root.size(), root) == 0 &&
            (dir.size() == root.size() || dir[root.size()] == '/' || root == "/") &&
            root.size() > bestLen) {
            best = d;
            bestLen = root.size();
        }
    }
    return best;
}

int CurrentDriveLocked() {
    // The first call settles on the drive holding the working directory, or 3 (C:) when none does.
    // After that only PlatformChDrive changes it.
    if (gDrive == 0) {
        int d = DriveOfHostDir(HostCwd());
        gDrive = d ? d : 3;
    }
    return gDrive;
}

int DriveLetter(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    return 0;
}

// The directory a drive-relative path ("C:FOO") starts from.
std::string DriveCwdLocked(int drive, const std::string& root) {
    // The process has one working directory, and PlatformChDir may have moved it to another drive
    // without changing gDrive. It therefore counts for the current drive only while it lies there.
    if (drive == CurrentDriveLocked()) {
        std::string cwd = HostCwd();
        if (DriveOfHostDir(cwd) == drive) return cwd;
    }
    const std::string& last = DriveCwds()[drive];
    // Drive roots are worked out anew on each call, so a remembered directory is used only if it
    // still begins with the root and still exists.
    if (!last.empty() && last.compare(0, root.size(), root) == 0 && IsHostDir(last)) return last;
    return root;
}

bool HostPathLocked(const char* path, std::string* out) {
    // On failure `out` is left untouched. Success means only that the path could be mapped, not
    // that anything exists there.
    if (!path || !*path) return false;
    // A host path stays off the drive map, but the platform's programs append to it with
    // backslashes ("/opt/tavrel\README.TXT"), so it is walked like any other.
    if (path[0] == '/') {
        *out = Walk("/", "/", path + 1);
        return true;
    }
    int drive = 0;
    const char* rest = path;
    if (DriveLetter(path[0]) && path[1] == ':') {
        drive = DriveLetter(path[0]);
        rest = path + 2;
    }
    // A leading backslash without a letter means the current drive's root. A path with neither is
    // walked from the working directory with "/" as floor, so its ".." may climb above a drive's
    // root.
    if (drive || rest[0] == '\\') {
        if (!drive) drive = CurrentDriveLocked();
        std::string root = DriveRoot(drive);
        if (root.empty()) return false;
        if (root.size() > 1 && root.back() == '/') root.pop_back();
        // "D:\A" starts at the drive's root, "D:A" at the directory last current on D. In both
        // cases the root is the floor for "..".
        bool fromRoot = rest[0] == '\\' || rest[0] == '/';
        std::string start = fromRoot ? root : DriveCwdLocked(drive, root);
        *out = Walk(start, root, rest);
        return true;
    }
    *out = Walk(HostCwd(), "/", rest);
    return true;
}

} // namespace

// Needs no lock, since the search reads only the environment and the file system.
int DriveOfHostPath(const std::string& dir) {
    return DriveOfHostDir(dir);
}

std::vector<std::string> SplitPathList(const char* list) {
    std::vector<std::string> out;
    if (!list) return out;
    for (const char* p = list; *p;) {
        const char* end = strchr(p, ':');
        size_t len = end ? size_t(end - p) : strlen(p);
        // Empty entries are dropped: "a::b" gives a and b. A null list gives none.
        if (len) out.emplace_back(p, len);
        p += len;
        if (*p == ':') ++p;
    }
    return out;
}

// Unlike FoldedName, this compares byte by byte under the program's locale, which suits plain
// names and extensions.
bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = strlen(suffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// stat follows symbolic links, so a link to a directory counts; any error reads as false.
bool IsHostDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsHostFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsUtf8(const std::string& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        char32_t c = 0;
        if (!DecodeUtf8(p, end, &c)) return false;
    }
    return true;
}

std::string Utf8FromWindows1252(const std::string& text) {
    // 0x80-0x9F; the five bytes the character set leaves free keep their C1 control.
    static const char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    for (unsigned char b : text) {
        // Outside 0x80-0x9F a byte equals its code point. Byte 80 becomes U+20AC, written E2 82
        // AC.
        const char32_t c = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
        AppendUtf8(out, c);
    }
    return out;
}

std::string HostNameOf(const std::string& name) {
    // Text that is valid UTF-8 already, plain ASCII included, must pass unchanged, or its accented
    // letters would be encoded twice.
    return IsUtf8(name) ? name : Utf8FromWindows1252(name);
}

std::string FindInDirNoCase(const std::string& dir, const std::string& name) {
    // Takes a single component; a name containing a slash is never found.
    if (name.empty() || name.find('/') != std::string::npos) return std::string();
    // The name as given, then as the platform's character set spells it in UTF-8.
    std::vector<std::string> forms = {name};
    if (!IsUtf8(name)) forms.push_back(Utf8FromWindows1252(name));
    struct stat st;
    // An exact spelling wins and spares reading the directory. lstat lets a dangling link count as
    // an entry.
    for (const std::string& form : forms)
        if (lstat(JoinPath(dir, form).c_str(), &st) == 0) return form;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::string();
    std::vector<std::u32string> keys;
    for (const std::string& form : forms)
        keys.push_back(FoldedName(form));
    std::string found;
    // Index of the best form matched so far, lower being better. With two forms it starts at 2; a
    // match on the second sets 1, after which only the first form can replace it, and 0 ends the
    // search.
    size_t rank = keys.size();
    while (struct dirent* e = readdir(d)) {
        const std::u32string key = FoldedName(e->d_name);
        for (size_t i = 0; i < rank; i++) {
            if (key == keys[i]) {
                found = e->d_name;
                rank = i;
                break;
            }
        }
        if (rank == 0) break;
    }
    closedir(d);
    return found;
}

std::string DriveRoot(int drive) {
    if (drive < 1 || drive > kDrives) return std::string();
    std::string root;
    const char* setting = getenv("ZOMRA_DRIVES");
    // A non-empty setting replaces the Wine prefix entirely: letters it does not list have no
    // root.
    if (setting && *setting) {
        root = DriveFromSetting(setting, drive);
    } else {
        std::string prefix = WinePrefix();
        if (!prefix.empty()) {
            char name[3] = {char('a' + drive - 1), ':', 0};
            root = prefix + "/dosdevices/" + name;
        }
    }
    if (root.empty()) return root;
    char real[PATH_MAX];
    // Resolving links makes the root comparable with what getcwd returns, which DriveOfHostDir
    // relies on. A target that is missing or no directory leaves the drive unmapped.
    if (!realpath(root.c_str(), real) || !IsHostDir(real)) return std::string();
    return real;
}

bool HostPathOf(const char* path, std::string* out) {
    std::lock_guard<std::mutex> lock(gMutex);
    return HostPathLocked(path, out);
}

std::string WinePathOf(const std::string& host) {
    char real[PATH_MAX];
    // realpath fails for a file that does not exist yet; the path is then used as given.
    const std::string path = realpath(host.c_str(), real) ? real : host;
    const int drive = DriveOfHostDir(path);
    std::string rest = path;
    if (drive) {
        const std::string root = DriveRoot(drive);
        // Cutting the root "/" would take the path's leading slash with it. With C: at
        // "/home/u/c", "/home/u/c/Docs/a.txt" leaves "/Docs/a.txt" and ends as "C:\Docs\a.txt".
        rest = root == "/" ? path : path.substr(root.size());
    }
    for (char& c : rest)
        if (c == '/') c = '\\';
    // The path was the drive's root itself, which is written "C:\" and not "C:".
    if (rest.empty()) rest = "\\";
    return std::string(1, char(drive ? 'A' + drive - 1 : 'Z')) + ":" + rest;
}

std::string HostCwd() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        if (getcwd(buf.data(), buf.size())) return buf.data();
        // Only a buffer that is too small is worth another try, with twice the size, until it has
        // passed 1 MiB. Other errors, such as a deleted working directory, give "/".
        if (errno != ERANGE || buf.size() > (1u << 20)) return "/";
        buf.resize(buf.size() * 2);
    }
}

std::string ProgramPath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    // readlink adds no terminator; the byte held back from its size leaves room for this one.
    buf[n] = 0;
    return buf;
}

std::string ProgramDir() {
    std::string p = ProgramPath();
    size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string WindowsDir() {
    const char* env = getenv("ZOMRA_WINDIR");
    // Taken as given, without checking that it exists. The last fallback, the zomra folder under
    // the user's configuration, is not checked either.
    if (env && *env) return env;
    std::string prefix = WinePrefix();
    if (!prefix.empty()) {
        std::string driveC = FindInDirNoCase(prefix, "drive_c");
        if (!driveC.empty()) {
            std::string c = prefix + "/" + driveC;
            std::string win = FindInDirNoCase(c, "windows");
            if (!win.empty() && IsHostDir(c + "/" + win)) return c + "/" + win;
        }
    }
    const char* xdg = getenv("XDG_CONFIG_HOME");
    std::string config = xdg && *xdg ? xdg : HomeDir() + "/.config";
    return config + "/zomra";
}

std::string SystemDir() {
    std::string win = WindowsDir();
    std::string sys = FindInDirNoCase(win, "system");
    return JoinPath(win, sys.empty() ? "system" : sys);
}

} // namespace platform

int PlatformChDir(LPCSTR path) {
    std::lock_guard<std::mutex> lock(platform::gMutex);
    std::string host;
    // Null and empty paths fail here, which is what makes reading path[0] and path[1] below valid.
    if (!platform::HostPathLocked(path, &host) || chdir(host.c_str()) != 0) return -1;
    std::string now = platform::HostCwd();
    int drive = platform::DriveLetter(path[0]) && path[1] == ':' ? platform::DriveLetter(path[0])
                                                                 : platform::DriveOfHostDir(now);
    // Remembered per drive so that a later "D:FOO" or a change to D: starts here. The current
    // drive stays as it was, even for a path that names another.
    if (drive) platform::DriveCwds()[drive] = now;
    return 0;
}

int PlatformChDrive(int drive) {
    std::lock_guard<std::mutex> lock(platform::gMutex);
    std::string root = platform::DriveRoot(drive);
    if (root.empty()) return -1;
    std::string dir = platform::DriveCwdLocked(drive, root);
    if (chdir(dir.c_str()) != 0) return -1;
    // Set only after chdir succeeded, so a failed call leaves the current drive unchanged.
    platform::gDrive = drive;
    return 0;
}

int PlatformGetDrive() {
    std::lock_guard<std::mutex> lock(platform::gMutex);
    return platform::CurrentDriveLocked();
}

bool PlatformHostPath(LPCSTR path, char* out, size_t size) {
    std::string host;
    // The length must be below `size` to leave room for the terminator; a path that does not fit
    // is refused, not cut short.
    if (!platform::HostPathOf(path, &host) || !out || host.size() >= size) return false;
    memcpy(out, host.c_str(), host.size() + 1);
    return true;
}

UINT GetWindowsDirectory(LPSTR buf, UINT size) {
    std::string dir = platform::WindowsDir();
    // A result of `size` or more means nothing was copied. For a 21-character directory, size 21
    // returns 22, while size 22 copies it and returns 21.
    if (!buf || size <= dir.size()) return UINT(dir.size() + 1); // the size a buffer needs
    memcpy(buf, dir.c_str(), dir.size() + 1);
    return UINT(dir.size());
}

UINT GetSystemDirectory(LPSTR buf, UINT size) {
    std::string dir = platform::SystemDir();
    // Same contract as GetWindowsDirectory: the needed size with terminator on failure, the length
    // without it on success.
    if (!buf || size <= dir.size()) return UINT(dir.size() + 1);
    memcpy(buf, dir.c_str(), dir.size() + 1);
    return UINT(dir.size());
}
