// The platform's resource calls on resource containers: the program's own (linked in) and
// container files opened with LoadLibrary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wintypes.h"

// A resource type or name is a pointer to a text, or a number in the low word of the pointer.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// A text "#123" names the number 123; other texts compare without regard to case.
HRSRC FindResource(HINSTANCE hModule, LPCSTR name, LPCSTR type);
// A movable global block holding a copy of the resource's bytes: lock it with LockResource,
// unlock with GlobalUnlock, size with GlobalSize, free with FreeResource.
HGLOBAL LoadResource(HINSTANCE hModule, HRSRC hRsrc);
void* LockResource(HGLOBAL hRes);
BOOL FreeResource(HGLOBAL hRes); // FALSE when freed
DWORD SizeofResource(HINSTANCE hModule, HRSRC hRsrc);

namespace platform {

// The program's own container, registered by the code the build generates for it (before main;
// the bytes stay valid for the whole run). Without one the program has no resources.
void SetProgramResources(const uint8_t* bytes, size_t size);

} // namespace platform
