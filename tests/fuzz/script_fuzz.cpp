// Fuzz target: session scripts read whole. A refused script names its line; an accepted one holds
// only commands the player can carry out as they stand.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/automation/script.h"

using platform::ScriptCommand;
using platform::ScriptOp;

namespace {

bool Playable(const ScriptCommand& c) {
    switch (c.op) {
    case ScriptOp::Wait:
        return c.ticks <= platform::kMaxWaitTicks;
    case ScriptOp::Idle:
        return !c.hasWindow;
    case ScriptOp::Move:
    case ScriptOp::Press:
    case ScriptOp::Release:
    case ScriptOp::Click:
    case ScriptOp::RClick:
    case ScriptOp::DblClick:
        // Mouse positions become 16-bit message coordinates.
        return c.x >= -32768 && c.x <= 32767 && c.y >= -32768 && c.y <= 32767;
    case ScriptOp::Key:
    case ScriptOp::Down:
    case ScriptOp::Up:
        if (c.keys.empty()) return false;
        [[fallthrough]];
    case ScriptOp::Type:
        for (UINT vk : c.keys)
            if (vk == 0 || vk > 0xFF) return false;
        return true;
    case ScriptOp::Minimize:
    case ScriptOp::Restore:
    case ScriptOp::Close:
        return c.hasWindow;
    case ScriptOp::Shot:
        return c.hasWindow && !c.file.empty();
    case ScriptOp::Dump:
        return !c.file.empty();
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char ch : text)
        lines += ch == '\n';
    std::vector<ScriptCommand> cmds;
    std::string error;
    if (!platform::ParseScript(text, &cmds, &error)) {
        if (error.compare(0, 5, "line ") != 0) __builtin_trap();
        const int line = std::atoi(error.c_str() + 5);
        if (line < 1 || line > lines) __builtin_trap();
        return 0;
    }
    int last = 0;
    for (const ScriptCommand& c : cmds) {
        // Commands keep the order and the line numbers of the file, one command a line.
        if (c.line <= last || c.line > lines) __builtin_trap();
        last = c.line;
        if (!Playable(c)) __builtin_trap();
        // A window title is what stood between its quotes, so it never holds one.
        if (c.window.find('"') != std::string::npos) __builtin_trap();
    }
    return 0;
}
