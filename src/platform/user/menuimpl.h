// The window manager's menu records: the items behind menu handles, how a bar and a pop-up lay
// their items out and draw them, and the tracking loop that opens them.
#pragma once

#include <string>
#include <vector>

#include "platform/user/wm.h"

namespace platform {
namespace wm {

struct MenuItem {
    UINT flags = 0; // MF_ state, kind and break bits, never MF_BYPOSITION
    UINT id = 0;    // the command number; 0 for separators and pop-up titles
    HMENU sub = 0;  // the pop-up it opens (MF_POPUP)
    std::string text;
};

struct Menu {
    HMENU handle = 0;
    bool popup = false;
    std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU h); // null for 0 and for handles that name no menu
void ResetMenus();

// Item boxes of a bar (relative to the band's top-left) or of a pop-up (relative to its window).
struct MenuLayout {
    std::vector<Box> items;
    int width = 0, height = 0;
};
MenuLayout LayoutBar(const Menu& m, int bandWidth);
MenuLayout LayoutPopup(const Menu& m);
// The band of a window's menu bar in window coordinates; empty without a bar.
Box MenuBand(const Wnd* w);
// Draws the bar of a top-level window into its non-client area.
void PaintMenuBar(HWND hwnd);
// Draws an open pop-up's window, `selected` highlighted (-1: none).
void PaintPopup(HWND hwnd, HDC dc, const Menu& m, int selected);

// Tracking. The bar: `key` is the mnemonic character that opened it (0 for Alt or F10 alone);
// with `mouse` the press at the desktop point `pt` opened it.
void TrackMenuBar(HWND hwnd, int key, bool mouse, POINT pt);
// The bar item that tracking shows selected in this window's bar, or -1.
int TrackedBarItem(HWND hwnd);
// The box of an open pop-up's item on the desktop, when `menu` is shown now.
bool OpenItemBox(HMENU menu, int pos, Box* out);
void EnsureMenuClass();

} // namespace wm
} // namespace platform
