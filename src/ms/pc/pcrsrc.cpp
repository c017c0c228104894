// The machine layer's resources on the platform's resource calls; a resource file is a library
// module opened with LoadLibrary.
#include "ms/msrsrc.h"

#include <cstdio>

#include "platform/extensions.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "zomra/zomraerr.h"

UInt ResCount = 0;
UInt hResFiles[kMaxResFiles];

namespace {

// Searches the program, then each open file; `name` is the platform's resource name argument.
UInt FindAndLoad(const UChar* ttID, LPCSTR name) {
    if (!ttID) return 0;
    char type[5] = {char(ttID[0]), char(ttID[1]), char(ttID[2]), char(ttID[3]), 0};
    HINSTANCE program = GetModuleHandle(nullptr);
    if (HRSRC r = FindResource(program, name, type)) return LoadResource(program, r);
    for (unsigned i = 0; i < ResCount; ++i)
        if (HRSRC r = FindResource(hResFiles[i], name, type)) return LoadResource(hResFiles[i], r);
    return 0;
}

} // namespace

// Number 0 as an integer name would be the null name, so it goes by its text form "#0".
UInt MSGETRESOURCE(const UChar* ttID, UInt ID) {
    return FindAndLoad(ttID, ID ? MAKEINTRESOURCE(ID) : "#0");
}

UInt MSGETNAMEDRESOURCE(const UChar* ttID, UChar* name) {
    if (!name) return 0;
    for (UChar* p = name; *p; ++p)
        if (*p == ' ' || *p == '.' || *p == '\'') *p = '_';
    return FindAndLoad(ttID, reinterpret_cast<LPCSTR>(name));
}

void* MSLOCKRESOURCE(UInt hRes) {
    return LockResource(hRes);
}

void MSUNLOCKRESOURCE(UInt hRes) {
    if (hRes) GlobalUnlock(hRes);
}

Int MSRELEASERESOURCE(UInt hRes) {
    return hRes ? Int(FreeResource(hRes)) : 0;
}

Long MSGETRSRCSIZE(UInt hRes) {
    return hRes ? Long(GlobalSize(hRes)) : 0;
}

UInt MSOPENRESFILE(const char* filename) {
    if (!filename) return 0;
    platform::RegisterResourceModules();
    if (ResCount >= kMaxResFiles) {
        GUI.Log("Error: Too many resource files open - ", const_cast<char*>(filename));
        return 0;
    }
    HINSTANCE h = LoadLibrary(filename);
    if (h < 32) {
        char text[128];
        std::snprintf(text, sizeof text, "Error: Resource file %s not found.", filename);
        GUI.Log(text);
        return 0;
    }
    hResFiles[ResCount++] = h;
    return h;
}

void MSDISPOSERESOURCEFILE(UInt hResFile) {
    for (unsigned i = 0; i < ResCount; ++i) {
        if (hResFiles[i] != hResFile) continue;
        for (unsigned j = i + 1; j < ResCount; ++j)
            hResFiles[j - 1] = hResFiles[j];
        --ResCount;
        FreeLibrary(hResFile);
        return;
    }
}
