// Window dumps: the state of every window and of every program started, as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

// An item of a menu bar or of an open pop-up menu, with its pop-up's items. `rect` (desktop) is
// known for the items of a bar and of a pop-up that shows now.
struct DumpMenuItem {
    std::string text;
    int id = 0; // the command number; 0 for pop-up titles and separators
    unsigned flags = 0;
    bool hasRect = false;
    RECT rect = {};
    std::vector<DumpMenuItem> items;
};

struct DumpWindow {
    HWND hwnd = 0;
    std::string className;
    std::string title;
    std::string text;
    bool visible = false, enabled = false, minimized = false, active = false, focus = false;
    RECT rect = {}; // desktop
    int clientW = 0, clientH = 0;
    int checked = -1;    // check boxes and radio buttons: 0 or 1
    bool isList = false; // list and combo boxes: their items and selection
    std::vector<std::string> items;
    int selection = -1;
    std::vector<DumpWindow> children;
    bool hasMenu = false; // a menu bar, or the menu an open pop-up window shows
    std::vector<DumpMenuItem> menu;
};

struct DumpStart {
    std::string program;
    std::vector<std::string> argv;
    std::string cwd;
    int result = 0;
};

// {"time": ticks, "windows": [...], "started": [...]}. Window texts are the platform's 8-bit
// characters and come out as their Unicode equivalents; host strings are UTF-8 already.
std::string DumpJson(uint32_t ticks, const std::vector<DumpWindow>& windows,
                     const std::vector<DumpStart>& started);

// Every top-level window, topmost first, with its children.
std::vector<DumpWindow> CollectWindows();
// Every program start so far.
std::vector<DumpStart> CollectStarts();

} // namespace platform
