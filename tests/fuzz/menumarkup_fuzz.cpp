// Fuzz target: menu markup text. Whatever the text, the build ends within it, reserves its block
// of 100 numbers, and leaves a tree that can be searched and destroyed.
#include <cstdint>
#include <string>

#include "ms/msmenu.h"
#include "platform/user/user.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The markup is a zero-terminated text: what follows a zero is not part of it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    gMenuCount = 100;
    UInt bar = MSINITMENU(text.c_str());
    if (!bar || gMenuCount != 200) __builtin_trap();
    gMenuDepthChart = 0;
    Long where = RecursiveMenuSearcher(bar, 100);
    // Item 100 exists exactly when the text holds a command item; a found one lies inside a menu.
    if (where && (where >> 16) == 0) __builtin_trap();
    MSDESTROYMENU(bar);
    if (GetMenuItemCount(bar) != -1) __builtin_trap();
    return 0;
}
