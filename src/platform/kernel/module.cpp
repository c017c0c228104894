// Modules by name: "wing.dll" becomes the shared object wing.so beside the program or in
// ZOMRA_MODULES, opened with dlopen; registered kinds open other module files. One handle per host
// file, counted by every LoadLibrary and FreeLibrary.
#include "platform/kernel/module.h"

#include <dlfcn.h>
#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/paths.h"

namespace {

constexpr HMODULE kFirstModule = 0x0100;
constexpr size_t kMaxModules = 0x0F00;
constexpr HINSTANCE kNotFound = 2;
constexpr HINSTANCE kPathNotFound = 3;
constexpr HINSTANCE kOutOfMemory = 8;
constexpr HINSTANCE kBadFormat = 11;

struct Module {
    bool used = false;
    bool program = false;
    std::string hostPath;
    std::string name; // module name: upper case, without directory and extension
    void* dl = nullptr;
    const platform::ModuleKind* kind = nullptr;
    void* object = nullptr;
    bool ownsObject = false;
    int refs = 0;
};

std::mutex gMutex;
// Made on first use and never destroyed: static objects may load modules before main and free
// them at exit.
std::vector<Module>& Modules() {
    static auto* modules = new std::vector<Module>;
    return *modules;
}

std::vector<const platform::ModuleKind*>& Kinds() {
    static auto* kinds = new std::vector<const platform::ModuleKind*>;
    return *kinds;
}

std::string ModuleName(const std::string& path) {
    size_t slash = path.find_last_of("/\\:");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find('.');
    if (dot != std::string::npos) base.erase(dot);
    for (char& c : base)
        c = char(toupper((unsigned char)c));
    return base;
}

Module* Find(HMODULE h) {
    if (h < kFirstModule || size_t(h - kFirstModule) >= Modules().size()) return nullptr;
    Module& m = Modules()[h - kFirstModule];
    return m.used ? &m : nullptr;
}

// Takes `m` only when a handle is free.
HMODULE NewModule(Module& m) {
    for (size_t i = 0; i < Modules().size(); ++i) {
        if (!Modules()[i].used) {
            Modules()[i] = std::move(m);
            return HMODULE(kFirstModule + i);
        }
    }
    if (Modules().size() >= kMaxModules) return 0;
    Modules().push_back(std::move(m));
    return HMODULE(kFirstModule + Modules().size() - 1);
}

HINSTANCE ProgramInstanceLocked() {
    for (size_t i = 0; i < Modules().size(); ++i)
        if (Modules()[i].used && Modules()[i].program) return HINSTANCE(kFirstModule + i);
    Module m;
    m.used = true;
    m.program = true;
    m.hostPath = platform::ProgramPath();
    m.name = ModuleName(m.hostPath);
    m.dl = dlopen(nullptr, RTLD_NOW);
    m.refs = 1;
    return NewModule(m);
}

struct Candidate {
    std::string path;
    bool sharedObject; // may be opened with dlopen
};

// The folder of the file that holds the library's code: the shared library, or the program itself
// when the library is linked in.
std::string LibraryDir() {
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&LibraryDir), &info) || !info.dli_fname) return {};
    char real[PATH_MAX];
    if (!realpath(info.dli_fname, real)) return {};
    std::string path = real;
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Where a module file may be: names given with a directory are taken there; bare names beside the
// program, in its installed modules folder and in ZOMRA_MODULES. Data modules (resource containers)
// are also looked for in the current, Windows and system directories, as the platform did; a shared
// object never is, so that no file dropped into a working directory gets run.
std::vector<Candidate> Candidates(const char* name) {
    std::string given = name;
    size_t slash = given.find_last_of("/\\:");
    std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
    if (base.find('.') == std::string::npos) given += ".dll";
    std::vector<std::string> names;
    if (platform::EndsWithNoCase(given, ".dll"))
        names.push_back(given.substr(0, given.size() - 4) + ".so");
    names.push_back(given);

    std::vector<Candidate> out;
    if (slash != std::string::npos) {
        for (const std::string& n : names) {
            std::string host;
            if (platform::HostPathOf(n.c_str(), &host)) out.push_back({host, true});
        }
        return out;
    }
    std::vector<std::pair<std::string, bool>> dirs;
    for (const std::string& dir : platform::SharedObjectFolders())
        dirs.push_back({dir, true});
    dirs.push_back({platform::HostCwd(), false});
    dirs.push_back({platform::WindowsDir(), false});
    dirs.push_back({platform::SystemDir(), false});
    for (const auto& dir : dirs) {
        for (const std::string& n : names) {
            std::string found = platform::FindInDirNoCase(dir.first, n);
            if (!found.empty()) out.push_back({dir.first + "/" + found, dir.second});
        }
    }
    return out;
}

// A loaded module whose file is `real`, counted once more; 0 when none.
HMODULE TakeLoaded(const char* real) {
    for (size_t i = 0; i < Modules().size(); ++i) {
        Module& m = Modules()[i];
        if (m.used && !m.program && m.hostPath == real) {
            ++m.refs;
            return HMODULE(kFirstModule + i);
        }
    }
    return 0;
}

void Close(const Module& m) {
    if (m.dl) dlclose(m.dl);
    if (m.ownsObject && m.kind && m.kind->close) m.kind->close(m.object);
}

} // namespace

namespace platform {

void RegisterModuleKind(const ModuleKind* kind) {
    std::lock_guard<std::mutex> lock(gMutex);
    for (const ModuleKind* k : Kinds())
        if (k == kind) return;
    Kinds().push_back(kind);
}

void* ModuleObject(HMODULE h, const ModuleKind* kind) {
    std::lock_guard<std::mutex> lock(gMutex);
    Module* m = Find(h);
    return m && m->kind == kind ? m->object : nullptr;
}

void SetModuleObject(HMODULE h, const ModuleKind* kind, void* object) {
    Module replaced;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Module* m = Find(h);
        if (!m) return;
        if (m->ownsObject) {
            replaced.kind = m->kind;
            replaced.object = m->object;
            replaced.ownsObject = true;
        }
        m->kind = kind;
        m->object = object;
        m->ownsObject = false;
    }
    Close(replaced);
}

HINSTANCE ProgramInstance() {
    std::lock_guard<std::mutex> lock(gMutex);
    return ProgramInstanceLocked();
}

std::vector<std::string> SharedObjectFolders() {
    // An installed program keeps its modules in lib/zomra beside its bin folder.
    std::vector<std::string> dirs = {ProgramDir(), ProgramDir() + "/../lib/zomra"};
    // A program built against the library elsewhere takes the library's own modules: beside the
    // shared library (lib/zomra, also from a multiarch lib/<triplet>), or where it was installed.
    if (std::string lib = LibraryDir(); !lib.empty() && lib != ProgramDir()) {
        dirs.push_back(lib + "/zomra");
        dirs.push_back(lib + "/../zomra");
    }
    dirs.push_back(ZOMRA_LIBRARY_MODULE_DIR);
    for (const std::string& dir : SplitPathList(getenv("ZOMRA_MODULES")))
        dirs.push_back(dir);
    return dirs;
}

} // namespace platform

// Kinds and shared objects are opened and closed without the table's lock held, since their
// code (a module's constructors, a kind's parser) may itself load modules.
HINSTANCE LoadLibrary(LPCSTR name) {
    if (!name || !*name) return kNotFound;
    std::vector<Candidate> candidates = Candidates(name);
    bool sawFile = false;
    bool sawDir = false;
    for (const Candidate& c : candidates) {
        std::string dir = c.path.substr(0, c.path.find_last_of('/') + 1);
        if (platform::IsHostDir(dir.empty() ? "." : dir)) sawDir = true;
        char real[PATH_MAX];
        if (!platform::IsHostFile(c.path) || !realpath(c.path.c_str(), real)) continue;
        sawFile = true;
        std::vector<const platform::ModuleKind*> kinds;
        {
            std::lock_guard<std::mutex> lock(gMutex);
            if (HMODULE h = TakeLoaded(real)) return h;
            kinds = Kinds();
        }
        Module m;
        m.used = true;
        m.hostPath = real;
        m.name = ModuleName(name);
        m.refs = 1;
        for (const platform::ModuleKind* kind : kinds) {
            if (void* object = kind->open(real)) {
                m.kind = kind;
                m.object = object;
                m.ownsObject = true;
                break;
            }
        }
        if (!m.kind && c.sharedObject && platform::EndsWithNoCase(real, ".so"))
            m.dl = dlopen(real, RTLD_NOW | RTLD_LOCAL);
        if (!m.kind && !m.dl) continue;
        HMODULE h;
        {
            std::lock_guard<std::mutex> lock(gMutex);
            HMODULE loaded = TakeLoaded(real); // opened meanwhile, by the module itself perhaps
            h = loaded ? loaded : NewModule(m);
            if (h && !loaded) return h;
        }
        Close(m);
        return h ? h : kOutOfMemory;
    }
    if (sawFile) return kBadFormat;
    return sawDir || candidates.empty() ? kNotFound : kPathNotFound;
}

void FreeLibrary(HINSTANCE h) {
    Module gone;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Module* m = Find(h);
        if (!m || m->program || --m->refs > 0) return;
        gone = std::move(*m);
        *m = Module();
    }
    Close(gone);
}

FARPROC GetProcAddress(HINSTANCE h, LPCSTR name) {
    if (!name) return nullptr;
    std::lock_guard<std::mutex> lock(gMutex);
    Module* m = Find(h);
    if (!m) return nullptr;
    if (m->dl) return reinterpret_cast<FARPROC>(dlsym(m->dl, name));
    if (m->kind && m->kind->procAddress) return m->kind->procAddress(m->object, name);
    return nullptr;
}

HMODULE GetModuleHandle(LPCSTR name) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!name) return ProgramInstanceLocked();
    std::string wanted = ModuleName(name);
    for (size_t i = 0; i < Modules().size(); ++i)
        if (Modules()[i].used && Modules()[i].name == wanted) return HMODULE(kFirstModule + i);
    return 0;
}

int GetModuleFileName(HINSTANCE h, LPSTR buf, int size) {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Module* m = h ? Find(h) : nullptr;
        if (h && !m) return 0;
        path = m ? m->hostPath : platform::ProgramPath();
    }
    if (!buf || size <= 0) return 0;
    size_t n = path.size() < size_t(size - 1) ? path.size() : size_t(size - 1);
    memcpy(buf, path.c_str(), n);
    buf[n] = 0;
    return int(n);
}
