// What the built-in control classes share: their registration, the look of the period (system
// colours, sunken 3-D edges, the system font), notifications to the parent, and the scroll bar
// part that scroll bar controls, list boxes and edit controls all draw and track the same way.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace platform {
namespace wm {

// Registers "LISTBOX", "COMBOBOX", "EDIT", "SCROLLBAR" and "STATIC" when they are not yet.
void EnsureControlClasses();

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The state object of a control lives in the first extra long of its window.
template <class T> T* ControlState(HWND hwnd) {
    return reinterpret_cast<T*>(GetWindowLong(hwnd, 0));
}

// The class a window's procedure finally comes from: what a subclassed copy keeps as its class
// procedure. Null for windows of no built-in control class.
WNDPROC BaseProcOf(HWND hwnd);

// WM_COMMAND to the parent (or to `target` when the control reports to another window).
void NotifyParent(HWND hwnd, WORD code, HWND target = 0);

// The font a control draws with: the one WM_SETFONT gave it, else the system font.
HFONT ControlFont(HFONT given);
int FontLineHeight(HDC hdc);

void FillBox(HDC hdc, int left, int top, int right, int bottom, COLORREF colour);
// The 2-pixel sunken edge of list boxes, edit fields and combo boxes; `r` shrinks to the inside.
void DrawSunkenEdge(HDC hdc, RECT* r);
// A raised button face (arrow boxes, thumbs, the combo box's button); pressed draws it flat.
void DrawRaisedBox(HDC hdc, const RECT& r, bool pressed);
// A small solid triangle pointing up, down, left or right, centred in `r`.
enum Arrow { ARROW_UP, ARROW_DOWN, ARROW_LEFT, ARROW_RIGHT };
void DrawArrow(HDC hdc, const RECT& r, Arrow dir, COLORREF colour);
// The dotted focus frame of the period.
void DrawFocusFrame(HDC hdc, const RECT& r);
// The parent's brush for the control's background (WM_CTLCOLOR), or 0.
HBRUSH ParentBrush(HWND hwnd, HDC hdc, int type);

// Host clipboard text (UTF-8) to the platform's 8-bit text and back: characters past 0xFF and
// broken sequences become '?', a NUL ends the text.
std::string FromHostText(const std::string& utf8);
std::string ToHostText(const std::string& text);
// The clipboard's text as the platform keeps it, and setting it (false when it cannot be set).
std::string ClipboardText(HWND owner);
bool SetClipboardText(HWND owner, const std::string& text);

// ---- the scroll bar part ----------------------------------------------------------------------
enum ScrollHit { HIT_NONE, HIT_ARROW1, HIT_PAGE1, HIT_THUMB, HIT_PAGE2, HIT_ARROW2 };

struct ScrollPart {
    bool vertical = true;
    RECT box{}; // where it lies, in the client coordinates of its window
    int min = 0, max = 0, pos = 0;
    bool enabled = true;

    // Tracking a press: which part was pressed, whether the pointer is still on it, where the
    // thumb is being dragged to.
    ScrollHit pressed = HIT_NONE;
    bool pressedIn = false;
    int grab = 0; // the pointer's offset into the thumb
    int dragPos = 0;
    int dragPixel = -1; // the dragged thumb's place in the track; -1 when not dragging

    // Scrolling is possible: a range, and room for the thumb.
    bool Active() const;
    ScrollHit HitTest(int x, int y) const;
    void Paint(HDC hdc) const;

    // The press, the pointer moving, the release, and the auto-repeat timer of a press on an
    // arrow or page area. `send` receives the scroll code and the thumb position; Down captures
    // the mouse for `hwnd` and starts the timer (true when the press was on the bar).
    using Sender = std::function<void(int code, int pos)>;
    bool Down(HWND hwnd, int x, int y, const Sender& send);
    void Move(HWND hwnd, int x, int y, const Sender& send);
    void Up(HWND hwnd, const Sender& send);
    void Timer(HWND hwnd, const Sender& send);
    bool Tracking() const { return pressed != HIT_NONE; }

  private:
    int Length() const;
    int Thickness() const;
    int ArrowSize() const;
    int ThumbSize() const;
    int ThumbAt() const; // offset of the thumb from the bar's start
    int PosFromPixel(int pixel) const;
};

// A combo box and its list: the list learns which combo box it reports to, and reports back
// (WM_COMMAND) that its pop-up closed with a choice or without.
constexpr UINT kListSetOwner = 0x03F1;
constexpr WORD kPopupAccept = 0x7F01;
constexpr WORD kPopupCancel = 0x7F02;

// The timer a control uses for a scroll bar's auto-repeat.
constexpr UINT kScrollTimer = 0xFE01;

} // namespace wm
} // namespace platform
