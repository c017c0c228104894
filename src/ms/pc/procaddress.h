// An entry point of a loaded module as the function pointer type it is stored in.
#pragma once

#include "platform/kernel/kernel.h"

template <typename T> void LookUpEntry(HINSTANCE module, T* pointer, const char* name) {
    *pointer = reinterpret_cast<T>(GetProcAddress(module, name));
}
