// The built-in control classes' registration and shared look: system colours, sunken and raised
// 3-D edges, arrows, the focus frame, notifications, and the scroll bar part they all use.
#include "platform/user/ctlshare.h"

#include <algorithm>
#include <vector>

#include "platform/user/wincore.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// Registers the built-in control classes and provides what their window procedures share: painting
// helpers, parent notification and the scroll bar logic. One class table serves both registration
// and BaseProcOf, which recognises a control by the procedure of its class. ScrollPart computes
// its geometry from box, range and position on demand; Down starts a press, Move and Timer
// continue it, and Up ends it. It reports scroll codes through the caller's send function and does
// not change pos itself, so the owner has to update that.
struct ClassPlan {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
};

const ClassPlan kClasses[] = {
    {"LISTBOX", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {"COMBOBOX", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {"EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM},
    {"SCROLLBAR", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW},
    {"STATIC", StaticProc, CS_PARENTDC, IDC_ARROW},
};

// Every built-in class keeps its state object in one long.
constexpr int kExtra = 4;

} // namespace

void EnsureControlClasses() {
    for (const ClassPlan& c : kClasses) {
        WNDCLASS wc{};
        // CS_GLOBALCLASS makes the class usable from other modules than the one registering it.
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = kExtra;
        wc.hCursor = LoadCursor(0, c.cursor);
        wc.lpszClassName = c.name;
        RegisterClass(&wc); // refused, harmlessly, when it is there already
    }
}

// Looks at the class's procedure, not the window's own, so a control whose procedure was replaced,
// like the combo box's edit field, is still recognised. Other classes give nullptr.
WNDPROC BaseProcOf(HWND hwnd) {
    WNDPROC proc = WNDPROC(GetClassLong(hwnd, GCL_WNDPROC));
    for (const ClassPlan& c : kClasses)
        if (proc == c.proc) return proc;
    return nullptr;
}

} // namespace wm

void EnsureDialogClasses() {
    wm::EnsureControlClasses();
    wm::EnsureMessageBoxClasses();
}

bool InputCanArrive() {
    return wm::InputCanArrive();
}

// Appends to items without clearing it first. For a window that is neither a list box nor a combo
// box it returns false and leaves both outputs untouched.
bool ListControlItems(HWND hwnd, std::vector<std::string>* items, int* selection) {
    WNDPROC base = wm::BaseProcOf(hwnd);
    const bool list = base == wm::ListBoxProc, combo = base == wm::ComboBoxProc;
    if (!list && !combo) return false;
    const int n = int(SendMessage(hwnd, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; i++) {
        int len = int(SendMessage(hwnd, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, WPARAM(i), 0));
        // An error length of -1 counts as 0, leaving one byte for the terminator and an empty
        // entry, so indexes still match the control's.
        std::string s(size_t(std::max(len, 0)) + 1, '\0');
        SendMessage(hwnd, list ? LB_GETTEXT : CB_GETLBTEXT, WPARAM(i), LPARAM(&s[0]));
        s.resize(size_t(std::max(len, 0)));
        items->push_back(std::move(s));
    }
    *selection = int(SendMessage(hwnd, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
    return true;
}

namespace wm {

// The message is sent, not posted: the receiver has handled it by the time this returns and may
// have destroyed hwnd. A target replaces the parent for controls that report to another window.
void NotifyParent(HWND hwnd, WORD code, HWND target) {
    HWND to = target ? target : GetParent(hwnd);
    if (to) SendMessage(to, WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd, code));
}

HFONT ControlFont(HFONT given) {
    return given ? given : HFONT(GetStockObject(SYSTEM_FONT));
}

int FontLineHeight(HDC hdc) {
    TEXTMETRIC tm{};
    if (GetTextMetrics(hdc, &tm) && tm.tmHeight > 0) return tm.tmHeight + tm.tmExternalLeading;
    return 16;
}

namespace {

// Solid brushes of the few colours the controls paint with, made once: deleting a drawing object
// costs a walk over every drawing context. A brush that no longer is what it was made as (the
// drawing services were reset) is made again.
HBRUSH SolidBrush(COLORREF colour) {
    struct Kept {
        COLORREF colour;
        HBRUSH brush;
    };
    static std::vector<Kept> kept;
    for (Kept& k : kept) {
        if (k.colour != colour) continue;
        LOGBRUSH lb{};
        // The handle may have become invalid or now name a different object, so type and colour
        // are both compared before it is reused.
        if (GetObject(k.brush, sizeof lb, &lb) == int(sizeof lb) && lb.lbStyle == BS_SOLID &&
            lb.lbColor == colour)
            return k.brush;
        k.brush = CreateSolidBrush(colour);
        return k.brush;
    }
    // A full cache answers 0 for a new colour, and FillBox then makes a temporary brush. Cached
    // brushes stay in use and must not be deleted by callers.
    if (kept.size() >= 64) return 0;
    kept.push_back(Kept{colour, CreateSolidBrush(colour)});
    return kept.back().brush;
}

} // namespace

// Right and bottom are exclusive, and an empty or inverted box draws nothing. Coordinates are
// narrowed to 16 bits for RECT.
void FillBox(HDC hdc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    RECT r{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
    if (HBRUSH kept = SolidBrush(colour)) {
        FillRect(hdc, &r, kept);
        return;
    }
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

// Draws two one-pixel rings, shadow and black at the top left, highlight and face colour at the
// bottom right, then shrinks r to the area within. A box of (0, 0, 100, 22) comes back as (2, 2,
// 98, 20).
void DrawSunkenEdge(HDC hdc, RECT* r) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = RGB(0, 0, 0), face = GetSysColor(COLOR_BTNFACE);
    int l = r->left, t = r->top, rr = r->right, b = r->bottom;
    FillBox(hdc, l, t, rr - 1, t + 1, shadow);
    FillBox(hdc, l, t, l + 1, b - 1, shadow);
    FillBox(hdc, l, b - 1, rr, b, light);
    FillBox(hdc, rr - 1, t, rr, b, light);
    FillBox(hdc, l + 1, t + 1, rr - 2, t + 2, dark);
    FillBox(hdc, l + 1, t + 1, l + 2, b - 2, dark);
    FillBox(hdc, l + 1, b - 2, rr - 1, b - 1, face);
    FillBox(hdc, rr - 2, t + 1, rr - 1, b - 1, face);
    InflateRect(r, -2, -2);
}

void DrawRaisedBox(HDC hdc, const RECT& r, bool pressed) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = RGB(0, 0, 0);
    int l = r.left, t = r.top, rr = r.right, b = r.bottom;
    FillBox(hdc, l, t, rr, b, face);
    // The pressed look is a flat one-pixel frame instead of the two-step raised edge.
    if (pressed) {
        FillBox(hdc, l, t, rr, t + 1, shadow);
        FillBox(hdc, l, t, l + 1, b, shadow);
        FillBox(hdc, l, b - 1, rr, b, shadow);
        FillBox(hdc, rr - 1, t, rr, b, shadow);
        return;
    }
    FillBox(hdc, l, t, rr - 1, t + 1, face);
    FillBox(hdc, l, t, l + 1, b - 1, face);
    FillBox(hdc, l + 1, t + 1, rr - 2, t + 2, light);
    FillBox(hdc, l + 1, t + 1, l + 2, b - 2, light);
    FillBox(hdc, l, b - 1, rr, b, dark);
    FillBox(hdc, rr - 1, t, rr, b, dark);
    FillBox(hdc, l + 1, b - 2, rr - 1, b - 1, shadow);
    FillBox(hdc, rr - 2, t + 1, rr - 1, b - 1, shadow);
}

void DrawArrow(HDC hdc, const RECT& r, Arrow dir, COLORREF colour) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int size = std::max(2, std::min(w, h) / 4); // rows of the triangle
    const int cx = r.left + w / 2, cy = r.top + h / 2;
    for (int i = 0; i < size; i++) {
        switch (dir) {
        case ARROW_UP:
            FillBox(hdc, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1, colour);
            break;
        case ARROW_DOWN:
            FillBox(hdc, cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1, colour);
            break;
        case ARROW_LEFT:
            FillBox(hdc, cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1, colour);
            break;
        case ARROW_RIGHT:
            FillBox(hdc, cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1, colour);
            break;
        }
    }
}

void DrawFocusFrame(HDC hdc, const RECT& r) {
    const COLORREF c = RGB(0, 0, 0);
    // Setting every second pixel gives the dotted line.
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(hdc, x, r.top, c);
        SetPixel(hdc, x, r.bottom - 1, c);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(hdc, r.left, y, c);
        SetPixel(hdc, r.right - 1, y, c);
    }
}

// Asks the parent for a background brush. Callers need a fallback, because the answer is 0 without
// a parent.
HBRUSH ParentBrush(HWND hwnd, HDC hdc, int type) {
    HWND parent = GetParent(hwnd);
    if (!parent) return 0;
    return HBRUSH(SendMessage(parent, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(hwnd, type)));
}

// ---- the scroll bar part ----------------------------------------------------------------------

int ScrollPart::Length() const {
    return vertical ? box.bottom - box.top : box.right - box.left;
}

int ScrollPart::Thickness() const {
    return vertical ? box.right - box.left : box.bottom - box.top;
}

// Arrow buttons are square until the bar gets too short, then they share its length: 16 thick and
// 20 long gives 10 each.
int ScrollPart::ArrowSize() const {
    return std::max(0, std::min(Thickness(), Length() / 2));
}

int ScrollPart::ThumbSize() const {
    return Thickness();
}

// Needs a range and enough room for the thumb between the arrows. At a thickness of 16 the bar
// must be at least 48 long.
bool ScrollPart::Active() const {
    return enabled && max > min && Length() - 2 * ArrowSize() >= ThumbSize();
}

// Offset of the thumb from the start of the bar. At length 100 and thickness 16, room is 52, so
// position 50 in 0 to 100 gives 16 + 26 = 42. During a drag the pointer decides instead of pos.
// Clamping needs a room that is not negative, so HitTest and Paint check Active first.
int ScrollPart::ThumbAt() const {
    const int room = Length() - 2 * ArrowSize() - ThumbSize();
    if (dragPixel >= 0) return ArrowSize() + std::clamp(dragPixel, 0, room);
    if (max <= min) return ArrowSize();
    const int p = std::clamp(pos, min, max);
    // The product is formed in 64 bits, as a wide range could overflow an int.
    return ArrowSize() + int(int64_t(room) * (p - min) / (max - min));
}

// The inverse of ThumbAt, with pixel counted from the end of the first arrow. Adding half of room
// rounds to the nearest position: with room 52 and range 0 to 100, pixel 1 gives 126 / 52 = 2,
// where plain division would give 1.
int ScrollPart::PosFromPixel(int pixel) const {
    const int room = Length() - 2 * ArrowSize() - ThumbSize();
    if (room <= 0) return min;
    const int at = std::clamp(pixel, 0, room);
    return min + int((int64_t(at) * (max - min) + room / 2) / room);
}

ScrollHit ScrollPart::HitTest(int x, int y) const {
    if (x < box.left || y < box.top || x >= box.right || y >= box.bottom) return HIT_NONE;
    const int along = vertical ? y - box.top : x - box.left;
    const int a = ArrowSize();
    // The arrows are tested before Active, so they still respond on a bar too short for a thumb.
    if (along < a) return HIT_ARROW1;
    if (along >= Length() - a) return HIT_ARROW2;
    if (!Active()) return HIT_NONE;
    const int t = ThumbAt();
    if (along < t) return HIT_PAGE1;
    if (along >= t + ThumbSize()) return HIT_PAGE2;
    return HIT_THUMB;
}

void ScrollPart::Paint(HDC hdc) const {
    if (box.right <= box.left || box.bottom <= box.top) return;
    // The track: the light dither of the period, drawn as its average grey-white.
    const COLORREF track =
        pressed == HIT_PAGE1 || pressed == HIT_PAGE2 ? RGB(0, 0, 0) : RGB(224, 224, 224);
    FillBox(hdc, box.left, box.top, box.right, box.bottom, GetSysColor(COLOR_SCROLLBAR));
    const int a = ArrowSize();
    RECT a1 = box, a2 = box;
    if (vertical) {
        a1.bottom = int16_t(box.top + a);
        a2.top = int16_t(box.bottom - a);
    } else {
        a1.right = int16_t(box.left + a);
        a2.left = int16_t(box.right - a);
    }
    const bool live = Active();
    // Depends on the range and not on live: the arrows stay black while they work, even when no
    // thumb fits.
    const COLORREF ink = enabled && max > min ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW);
    DrawRaisedBox(hdc, a1, pressed == HIT_ARROW1 && pressedIn);
    DrawRaisedBox(hdc, a2, pressed == HIT_ARROW2 && pressedIn);
    const int push1 = pressed == HIT_ARROW1 && pressedIn ? 1 : 0;
    const int push2 = pressed == HIT_ARROW2 && pressedIn ? 1 : 0;
    RECT i1 = a1, i2 = a2;
    OffsetRect(&i1, push1, push1);
    OffsetRect(&i2, push2, push2);
    DrawArrow(hdc, i1, vertical ? ARROW_UP : ARROW_LEFT, ink);
    DrawArrow(hdc, i2, vertical ? ARROW_DOWN : ARROW_RIGHT, ink);
    if (!live) return;
    const int t = ThumbAt();
    const int pageStart = a, pageEnd = Length() - a;
    auto span = [&](int from, int to) {
        RECT r = box;
        if (vertical) {
            r.top = int16_t(box.top + from);
            r.bottom = int16_t(box.top + to);
        } else {
            r.left = int16_t(box.left + from);
            r.right = int16_t(box.left + to);
        }
        return r;
    };
    // The page area between arrow and thumb turns dark only while the pointer is still on it.
    if (pressed == HIT_PAGE1 && pressedIn) {
        RECT r = span(pageStart, t);
        FillBox(hdc, r.left, r.top, r.right, r.bottom, track);
    }
    if (pressed == HIT_PAGE2 && pressedIn) {
        RECT r = span(t + ThumbSize(), pageEnd);
        FillBox(hdc, r.left, r.top, r.right, r.bottom, track);
    }
    DrawRaisedBox(hdc, span(t, t + ThumbSize()), false);
}

namespace {

// One mapping does for both directions, since the horizontal codes have the same values as the
// vertical ones.
int CodeOf(ScrollHit hit) {
    switch (hit) {
    case HIT_ARROW1:
        return SB_LINEUP;
    case HIT_ARROW2:
        return SB_LINEDOWN;
    case HIT_PAGE1:
        return SB_PAGEUP;
    case HIT_PAGE2:
        return SB_PAGEDOWN;
    default:
        return -1;
    }
}

void Redraw(HWND hwnd, const RECT& box) {
    InvalidateRect(hwnd, &box, FALSE);
    UpdateWindow(hwnd);
}

} // namespace

bool ScrollPart::Down(HWND hwnd, int x, int y, const Sender& send) {
    ScrollHit hit = HitTest(x, y);
    // A click on a disabled or rangeless bar still returns true if it hit a part, but starts
    // nothing.
    if (hit == HIT_NONE || !enabled || max <= min) return hit != HIT_NONE;
    pressed = hit;
    pressedIn = true;
    SetCapture(hwnd);
    if (hit == HIT_THUMB) {
        const int along = vertical ? y - box.top : x - box.left;
        // Distance from the thumb's edge to the pointer, so the thumb does not jump when grabbed.
        // A press at 47 on a thumb at 42 gives grab 5 and, with arrows of 16, dragPixel 26.
        grab = along - ThumbAt();
        dragPixel = ThumbAt() - ArrowSize();
        dragPos = pos;
    } else {
        // The first step is sent right away; repeats start after 400 ms, and Timer then shortens
        // the interval to 50.
        SetTimer(hwnd, kScrollTimer, 400, nullptr);
        send(CodeOf(hit), pos);
    }
    Redraw(hwnd, box);
    return true;
}

void ScrollPart::Move(HWND hwnd, int x, int y, const Sender& send) {
    if (pressed == HIT_NONE) return;
    if (pressed == HIT_THUMB) {
        const int along = vertical ? y - box.top : x - box.left;
        const int room = Length() - 2 * ArrowSize() - ThumbSize();
        // Continuing that drag, a pointer at 60 gives 60 - 5 - 16 = 39, which PosFromPixel turns
        // into 75 for a range of 0 to 100.
        dragPixel = std::clamp(along - grab - ArrowSize(), 0, std::max(room, 0));
        int now = PosFromPixel(dragPixel);
        Redraw(hwnd, box);
        // The thumb follows every pixel, but the owner hears only of a changed position.
        if (now != dragPos) {
            dragPos = now;
            send(SB_THUMBTRACK, now);
        }
        return;
    }
    // Leaving the pressed part releases it visually and pauses the repeat; coming back resumes
    // both.
    bool in = HitTest(x, y) == pressed;
    if (in != pressedIn) {
        pressedIn = in;
        Redraw(hwnd, box);
    }
}

void ScrollPart::Up(HWND hwnd, const Sender& send) {
    if (pressed == HIT_NONE) return;
    const ScrollHit was = pressed;
    // Reset before the capture is released and the codes are sent, so a nested call to Up returns
    // at once.
    pressed = HIT_NONE;
    pressedIn = false;
    KillTimer(hwnd, kScrollTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (was == HIT_THUMB) {
        // From here the thumb is placed by pos again, so the owner should take over the position
        // sent next.
        dragPixel = -1;
        send(SB_THUMBPOSITION, dragPos);
    }
    send(SB_ENDSCROLL, pos);
    if (IsWindow(hwnd)) Redraw(hwnd, box);
}

void ScrollPart::Timer(HWND hwnd, const Sender& send) {
    // A dragged thumb does not repeat, and a timer left over after the release is stopped here.
    if (pressed == HIT_NONE || pressed == HIT_THUMB) {
        KillTimer(hwnd, kScrollTimer);
        return;
    }
    SetTimer(hwnd, kScrollTimer, 50, nullptr);
    if (!pressedIn) return;
    // A page press stops once the thumb has reached the pointer.
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    // As the owner moves pos, the thumb slides under the pointer; the hit is then HIT_THUMB and
    // paging stops.
    if (HitTest(p.x, p.y) != pressed) return;
    send(CodeOf(pressed), pos);
    // The handler may have destroyed the window during send.
    if (IsWindow(hwnd)) Redraw(hwnd, box);
}

} // namespace wm
} // namespace platform
