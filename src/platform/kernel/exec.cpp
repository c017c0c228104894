// WinExec: one named program, searched like the platform did, started directly (never through a
// shell) in the current directory, and not waited for; Windows executables through wine.
#include "platform/kernel/exec.h"

#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

extern char** environ;

namespace {

constexpr UINT kStarted = 33;
constexpr UINT kOutOfMemory = 8;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kAccessDenied = 5;
constexpr UINT kBadFormat = 11;

std::mutex gMutex;
std::vector<platform::StartedProgram>& Started() {
    static auto* started = new std::vector<platform::StartedProgram>;
    return *started;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A program name without an extension means an .EXE, as on the platform; the name as written is
// tried after it for host programs.
std::vector<std::string> NameForms(const std::string& name) {
    size_t slash = name.find_last_of("\\/:");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.find('.') == std::string::npos) return {name + ".EXE", name};
    return {name};
}

// A host program by exact name along PATH (wine, xdg-open).
std::string FindOnPath(const char* name) {
    for (const std::string& dir : platform::SplitPathList(getenv("PATH"))) {
        std::string candidate = dir + "/" + name;
        if (platform::IsHostFile(candidate) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

std::vector<std::string> SearchDirs() {
    std::vector<std::string> dirs = {platform::HostCwd(), platform::WindowsDir(),
                                     platform::SystemDir(), platform::ProgramDir()};
    for (const std::string& dir : platform::SplitPathList(getenv("PATH")))
        dirs.push_back(dir);
    return dirs;
}

// The host file of the program named, or the platform's error code.
UINT FindProgram(const std::string& name, std::string* out) {
    bool hasDir = name.find_first_of("\\/:") != std::string::npos;
    if (hasDir) {
        bool dirSeen = false;
        for (const std::string& form : NameForms(name)) {
            std::string host;
            if (!platform::HostPathOf(form.c_str(), &host)) continue;
            if (platform::IsHostFile(host)) {
                *out = host;
                return 0;
            }
            size_t slash = host.find_last_of('/');
            if (platform::IsHostDir(slash == 0 ? "/" : host.substr(0, slash))) dirSeen = true;
        }
        return dirSeen ? kFileNotFound : kPathNotFound;
    }
    for (const std::string& dir : SearchDirs()) {
        for (const std::string& form : NameForms(name)) {
            std::string found = platform::FindInDirNoCase(dir, form);
            if (!found.empty() && platform::IsHostFile(dir + "/" + found)) {
                *out = dir + "/" + found;
                return 0;
            }
        }
    }
    return kFileNotFound;
}

enum class Kind { Windows, Host, Other };

Kind KindOf(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return Kind::Other;
    unsigned char head[4] = {};
    size_t n = fread(head, 1, sizeof head, f);
    fclose(f);
    if (n >= 2 && head[0] == 'M' && head[1] == 'Z') return Kind::Windows;
    if ((n >= 2 && head[0] == '#' && head[1] == '!') || (n == 4 && memcmp(head,
                                                                          "\x7f"
                                                                          "ELF",
                                                                          4) == 0))
        return Kind::Host;
    return Kind::Other;
}

UINT SpawnError(int err) {
    switch (err) {
    case ENOMEM:
    case EAGAIN:
        return kOutOfMemory;
    case EACCES:
    case EPERM:
        return kAccessDenied;
    case ENOEXEC:
        return kBadFormat;
    default:
        return kFileNotFound;
    }
}

void* WaitFor(void* arg) {
    pid_t pid = pid_t(reinterpret_cast<intptr_t>(arg));
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

// Children are reaped by a small thread each; one that could not get its thread is reaped at a
// later start instead.
std::vector<pid_t>& Unreaped() {
    static auto* pids = new std::vector<pid_t>;
    return *pids;
}

void Reap(pid_t pid) {
    std::lock_guard<std::mutex> lock(gMutex);
    std::vector<pid_t>& pending = Unreaped();
    for (size_t i = 0; i < pending.size();) {
        int status;
        if (waitpid(pending[i], &status, WNOHANG) != 0) {
            pending.erase(pending.begin() + long(i));
        } else {
            ++i;
        }
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attr, 64 * 1024);
    pthread_t thread;
    if (pthread_create(&thread, &attr, WaitFor, reinterpret_cast<void*>(intptr_t(pid))) != 0)
        pending.push_back(pid);
    pthread_attr_destroy(&attr);
}

// Our environment for a started program, less the session script: a program built on this
// platform must not replay our session.
std::vector<char*> ChildEnvironment() {
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "ZOMRA_SCRIPT=", 13) != 0) env.push_back(*e);
    env.push_back(nullptr);
    return env;
}

// Starts argv[0] in `cwd` with none of our descriptors but the standard three, and reaps it when
// it ends.
UINT Spawn(const std::vector<std::string>& argv, const std::string& cwd) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return kOutOfMemory;
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    std::vector<char*> env = ChildEnvironment();
    int err = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return SpawnError(err);
    Reap(pid);
    return kStarted;
}

// An argument that names an existing file or folder, as the started program can open it: the
// host path for a host program, a drive path for one under Wine. Any other passes unchanged.
std::string ArgumentFor(const std::string& arg, bool underWine) {
    std::string host;
    struct stat st;
    if (arg.empty() || !platform::HostPathOf(arg.c_str(), &host) || stat(host.c_str(), &st) != 0)
        return arg;
    return underWine ? platform::WinePathOf(host) : host;
}

// The text viewer: ZOMRA_NOTEPAD (a path, or a command searched on PATH), else xdg-open.
std::string FindViewer() {
    const char* viewer = getenv("ZOMRA_NOTEPAD");
    if (!viewer || !*viewer) return FindOnPath("xdg-open");
    if (strchr(viewer, '/')) return viewer;
    return FindOnPath(viewer);
}

bool IsNotepad(const std::string& name) {
    size_t slash = name.find_last_of("\\/:");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    return platform::EqualNoCase(base, "notepad.exe") || platform::EqualNoCase(base, "notepad");
}

void Record(const std::string& program, const std::vector<std::string>& argv,
            const std::string& cwd, UINT result) {
    std::lock_guard<std::mutex> lock(gMutex);
    Started().push_back({program, argv, cwd, result});
}

} // namespace

namespace platform {

std::vector<StartedProgram> StartedPrograms() {
    std::lock_guard<std::mutex> lock(gMutex);
    return Started();
}

std::vector<std::string> SplitCommandLine(const char* cmdLine) {
    std::vector<std::string> out;
    if (!cmdLine) return out;
    const char* p = cmdLine;
    while (IsBlank(*p))
        ++p;
    if (!*p) return out;
    std::string program;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            program += *p++;
        if (*p == '"') ++p;
    } else {
        while (*p && !IsBlank(*p))
            program += *p++;
    }
    out.push_back(program);
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (!*p) break;
        std::string arg;
        bool quoted = false;
        while (*p && (quoted || !IsBlank(*p))) {
            if (*p == '\\') {
                size_t slashes = 0;
                while (*p == '\\') {
                    ++slashes;
                    ++p;
                }
                if (*p == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++p;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (*p == '"') {
                // Within quotes, a doubled quote is one literal quote, as the run-time had it.
                if (quoted && p[1] == '"') {
                    arg += '"';
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else {
                arg += *p++;
            }
        }
        out.push_back(arg);
    }
    return out;
}

} // namespace platform

UINT WinExec(LPCSTR cmdLine, UINT) {
    std::vector<std::string> words = platform::SplitCommandLine(cmdLine);
    std::string cwd = platform::HostCwd();
    if (words.empty() || words[0].empty()) {
        Record(words.empty() ? "" : words[0], {}, cwd, kFileNotFound);
        return kFileNotFound;
    }
    std::vector<std::string> args(words.begin() + 1, words.end());
    std::string program;
    UINT missing = FindProgram(words[0], &program);
    std::vector<std::string> argv;
    if (missing) {
        if (!IsNotepad(words[0])) {
            Record(words[0], {}, cwd, missing);
            return missing;
        }
        // No Notepad here: the host's text viewer shows the file.
        program = FindViewer();
        if (program.empty()) {
            Record(words[0], {}, cwd, kFileNotFound);
            return kFileNotFound;
        }
        argv.push_back(program);
        for (const std::string& a : args)
            argv.push_back(ArgumentFor(a, false));
    } else {
        bool underWine = false;
        switch (KindOf(program)) {
        case Kind::Windows: {
            std::string wine = FindOnPath("wine");
            if (wine.empty()) {
                Record(program, {}, cwd, kBadFormat);
                return kBadFormat;
            }
            argv = {wine, program};
            underWine = true;
            break;
        }
        case Kind::Host:
            if (access(program.c_str(), X_OK) != 0) {
                Record(program, {}, cwd, kAccessDenied);
                return kAccessDenied;
            }
            argv = {program};
            break;
        case Kind::Other:
            Record(program, {}, cwd, kBadFormat);
            return kBadFormat;
        }
        for (const std::string& a : args)
            argv.push_back(ArgumentFor(a, underWine));
    }
    UINT result = Spawn(argv, cwd);
    Record(program, result >= 32 ? argv : std::vector<std::string>(), cwd, result);
    return result;
}
