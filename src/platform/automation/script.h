// Session scripts: the commands a script file holds, read and checked before any of them runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

enum class ScriptOp {
    Wait,
    Idle,
    Move,
    Press,
    Release,
    Click,
    RClick,
    DblClick,
    Key,
    Down,
    Up,
    Type,
    Minimize,
    Restore,
    Close,
    Shot,
    Dump,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Idle;
    int line = 0;
    uint32_t ticks = 0;     // wait
    int x = 0, y = 0;       // mouse commands, client coordinates
    bool hasWindow = false; // false: the active window
    std::string window;     // a title
    std::vector<UINT> keys; // key, down, up: modifiers first; type: one key per character
    std::string file;       // shot, dump: as written in the script
};

// The longest wait a script may ask for: a day of ticks.
constexpr uint32_t kMaxWaitTicks = 24u * 60 * 60 * 60;

// Reads a whole script. On a bad line, answers false with `error` naming the line
// ("line 3: unknown key \"F13\"").
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* out, std::string* error);

// The virtual-key code of a key name of the scripts ("RETURN", "F4", "A"); 0 for none.
UINT ScriptKeyCode(const std::string& name);

} // namespace platform
