// Modules beyond shared objects: a kind of file that LoadLibrary can open (a resource container),
// and the program's own module.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

struct ModuleKind {
    const char* name;
    // Opens the host file when it is of this kind and answers the kind's object, else null.
    void* (*open)(const char* hostPath);
    void (*close)(void* object);
    // Entry points by name; null when the kind has none.
    FARPROC (*procAddress)(void* object, const char* name);
};

// Kinds are tried in the order registered, before a file is taken for a shared object.
void RegisterModuleKind(const ModuleKind* kind);
// The object that `kind` keeps for module `h`; null when `h` is no module of that kind.
void* ModuleObject(HMODULE h, const ModuleKind* kind);
// Attach an object of a kind to a module that exists already (the program's linked-in resources
// on its own module); the module does not close it.
void SetModuleObject(HMODULE h, const ModuleKind* kind, void* object);

// The running program's module: its instance handle, never freed.
HINSTANCE ProgramInstance();

// The folders a shared object named without a directory is looked for in, in order: beside the
// program, its installed modules folder, then those of ZOMRA_MODULES.
std::vector<std::string> SharedObjectFolders();

} // namespace platform
