// FindResource and its relatives over resource containers. Container files are a kind of module
// that LoadLibrary opens; the program's container rides on the program's own module.
#include "platform/kernel/resource.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/extensions.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/module.h"
#include "platform/kernel/rescontainer.h"

namespace {

struct ResModule {
    std::vector<uint8_t> owned; // a file's bytes; the program's container is not copied
    platform::ResContainer container;
};

// A found resource: its module's container and its entry. A row dies with its module.
struct Found {
    const ResModule* module;
    const platform::ResEntry* entry;
};

std::mutex gMutex;
std::vector<Found> gFound; // HRSRC h names gFound[h - 1]

// Written before main by the generated registration and read later, so both stay plain data.
const uint8_t* gProgramBytes = nullptr;
size_t gProgramSize = 0;
// The program's parsed container lives for the whole run, also while the module table is torn
// down at exit; this pointer keeps it reachable (`used`: the store must not be optimised away).
__attribute__((used)) ResModule* gProgramModule = nullptr;

void ForgetModule(const ResModule* m) {
    for (Found& f : gFound)
        if (f.module == m) f = Found{nullptr, nullptr};
}

void* OpenContainerFile(const char* hostPath) {
    FILE* f = std::fopen(hostPath, "rb");
    if (!f) return nullptr;
    // Only the magic is read from files that are something else (shared objects).
    char magic[4] = {};
    std::unique_ptr<ResModule> m;
    if (std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "ZRES", 4) == 0 &&
        std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            m.reset(new ResModule);
            m->owned.resize(size_t(size));
            if (std::fread(m->owned.data(), 1, m->owned.size(), f) != m->owned.size() ||
                !m->container.Parse(m->owned.data(), m->owned.size(), nullptr))
                m.reset();
        }
    }
    std::fclose(f);
    return m.release();
}

void CloseContainer(void* object) {
    ResModule* m = static_cast<ResModule*>(object);
    {
        std::lock_guard<std::mutex> lock(gMutex);
        ForgetModule(m);
    }
    delete m;
}

const platform::ModuleKind kContainerKind = {"resource container", OpenContainerFile,
                                             CloseContainer, nullptr};

// The program's container joins the program's module on first use, not before main: the module
// table may not exist yet while static objects are being built.
void AttachProgram() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::RegisterModuleKind(&kContainerKind);
        if (!gProgramBytes) return;
        ResModule* m = new ResModule;
        if (!m->container.Parse(gProgramBytes, gProgramSize, nullptr)) {
            OutputDebugString("resources: the program's own container is damaged\n");
            delete m;
            return;
        }
        gProgramModule = m;
        platform::SetModuleObject(platform::ProgramInstance(), &kContainerKind, m);
    });
}

const ResModule* ModuleOf(HINSTANCE h) {
    AttachProgram();
    return static_cast<const ResModule*>(platform::ModuleObject(h, &kContainerKind));
}

// Parses a type or name argument; false for a text that cannot name anything.
bool ToId(LPCSTR p, std::string* storage, platform::ResId* out) {
    if (IS_INTRESOURCE(p)) {
        *out = platform::ResId::Number(WORD(uintptr_t(p)));
        return true;
    }
    size_t len = strnlen(p, platform::kResTextMax + 1);
    if (len == 0 || len > platform::kResTextMax) return false;
    if (p[0] == '#') {
        unsigned long n = 0;
        for (size_t i = 1; i < len; ++i) {
            if (p[i] < '0' || p[i] > '9' || n > 0xFFFF) return false;
            n = n * 10 + unsigned(p[i] - '0');
        }
        if (len < 2 || n > 0xFFFF) return false;
        *out = platform::ResId::Number(WORD(n));
        return true;
    }
    storage->assign(p, len);
    *out = platform::ResId::Text(*storage);
    return true;
}

const Found* FoundOf(HRSRC h) {
    if (h == 0 || h > gFound.size() || !gFound[h - 1].module) return nullptr;
    return &gFound[h - 1];
}

} // namespace

namespace platform {

void SetProgramResources(const uint8_t* bytes, size_t size) {
    gProgramBytes = bytes;
    gProgramSize = size;
}

void RegisterResourceModules() {
    AttachProgram();
}

} // namespace platform

HRSRC FindResource(HINSTANCE hModule, LPCSTR name, LPCSTR type) {
    const ResModule* m = ModuleOf(hModule);
    std::string nameText, typeText;
    platform::ResId nameId, typeId;
    if (!m || !name || !type || !ToId(name, &nameText, &nameId) || !ToId(type, &typeText, &typeId))
        return 0;
    const platform::ResEntry* e = m->container.Find(typeId, nameId);
    if (!e) return 0;
    std::lock_guard<std::mutex> lock(gMutex);
    size_t freeRow = gFound.size();
    for (size_t i = 0; i < gFound.size(); ++i) {
        if (gFound[i].module == m && gFound[i].entry == e) return HRSRC(i + 1);
        if (!gFound[i].module && freeRow == gFound.size()) freeRow = i;
    }
    if (freeRow == gFound.size()) {
        if (gFound.size() >= 0xFFFF) return 0;
        gFound.push_back(Found{m, e});
    } else {
        gFound[freeRow] = Found{m, e};
    }
    return HRSRC(freeRow + 1);
}

HGLOBAL LoadResource(HINSTANCE hModule, HRSRC hRsrc) {
    const ResModule* m = ModuleOf(hModule);
    const uint8_t* data;
    uint32_t size;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        const Found* f = FoundOf(hRsrc);
        if (!m || !f || f->module != m) return 0;
        data = f->entry->data;
        size = f->entry->size;
    }
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!h) return 0;
    if (size) {
        std::memcpy(GlobalLock(h), data, size);
        GlobalUnlock(h);
    }
    return h;
}

void* LockResource(HGLOBAL hRes) {
    return hRes ? GlobalLock(hRes) : nullptr;
}

BOOL FreeResource(HGLOBAL hRes) {
    return hRes && GlobalFree(hRes) == 0 ? FALSE : TRUE;
}

DWORD SizeofResource(HINSTANCE hModule, HRSRC hRsrc) {
    const ResModule* m = ModuleOf(hModule);
    std::lock_guard<std::mutex> lock(gMutex);
    const Found* f = FoundOf(hRsrc);
    return m && f && f->module == m ? f->entry->size : 0;
}
