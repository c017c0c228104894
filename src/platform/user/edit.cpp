// The "EDIT" control, one line or several: the caret, selection by mouse, Shift with the arrows
// and double click, word steps with Ctrl, Home and End, Backspace and Delete, a text limit,
// read-only and password fields, word wrap, scrolling with the caret and by the wheel, one level
// of undo, and cut, copy and paste through the host's clipboard.
//
// Implemented: ES_MULTILINE, ES_AUTOHSCROLL (no wrap), ES_AUTOVSCROLL, ES_PASSWORD, ES_UPPERCASE,
//   ES_LOWERCASE, ES_READONLY, ES_NOHIDESEL, WS_BORDER (a sunken edge), WS_VSCROLL, WS_HSCROLL;
//   the EM_ messages of user.h; EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE, EN_CHANGE, EN_MAXTEXT,
//   EN_VSCROLL, EN_HSCROLL; WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO; WM_CTLCOLOR.
// Lines of several-line text end in "\r\n". The caret does not blink, so screenshots are stable.
// Not here: ES_CENTER and ES_RIGHT alignment, fields that refuse text they cannot show.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/ctlshare.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// Runs an edit field from a single state object per window, which WM_NCCREATE allocates and
// WM_NCDESTROY frees. Keys, mouse and messages end in a few shared steps: Replace changes the text
// for typing, pasting and deleting, MoveCaret moves the caret, ShowCaret scrolls it into view and
// Redraw asks for a new picture. Positions are byte offsets into the text; the line table is
// derived from it and rebuilt on demand, so whatever changes text, font or width must clear
// linesValid. Notifications let the parent run code that may destroy the control, so the state
// must not be touched afterwards without a check.
constexpr int kDefaultLimit = 30000;
// Used when EM_LIMITTEXT asks for 0. It is also the largest offset that fits one 16-bit half of
// the EM_GETSEL result.
constexpr int kMaxLimit = 65535;

// One displayed row, as offsets into the text. A wrapped row ends exactly where the next one
// starts, while a real line end leaves a gap of one or two bytes for the break.
struct Line {
    int start;
    int len; // without the line break
};

// Everything one control remembers. The text is the source; lines, the widths and the ranges of
// the bars are worked out from it, the font and the window size.
struct Edit {
    std::string text;
    // Both lie between 0 and Size(). They are equal when nothing is selected, and the caret may
    // lie on either side of the anchor.
    int anchor = 0, caret = 0;
    int limit = kDefaultLimit;
    // The style as it was at creation. The window itself loses some of these bits, so later tests
    // must read this copy.
    DWORD style = 0;
    bool multi = false, border = false, vbar = false, hbar = false;
    bool readOnly = false;
    char passwordChar = 0;
    HFONT font = 0;
    int lineH = 16;
    // Pixel width of each byte value in the current font, filled by Measure and indexed by the
    // unsigned character.
    int widths[256] = {};
    int firstLine = 0;
    int xOffset = 0; // pixels scrolled to the left
    // The column that Up and Down try to keep, in pixels from the start of the line; -1 means it
    // is taken afresh from the caret.
    int desiredX = -1;
    bool modified = false;
    // True while the mouse button is held to select text. Dragging a scroll bar is tracked in the
    // two parts below instead.
    bool tracking = false;
    std::vector<Line> lines;
    // While this is false the table is stale, and BuildLines must run before lines is read.
    bool linesValid = false;
    // TextArea sets where the bars lie, SyncBars sets their range and position.
    ScrollPart vpart, hpart;
    // The whole text and the caret from before the last change, not a list of edits.
    std::string undoText;
    int undoCaret = 0;
    bool canUndo = false;

    int SelMin() const { return std::min(anchor, caret); }
    int SelMax() const { return std::max(anchor, caret); }
    int Size() const { return int(text.size()); }
};

Edit* Of(HWND hwnd) {
    return ControlState<Edit>(hwnd);
}

// ---- measuring ------------------------------------------------------------------------------

void Measure(HWND hwnd, Edit& e) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ControlFont(e.font));
    e.lineH = FontLineHeight(dc);
    for (int c = 0; c < 256; c++) {
        char ch = char(c);
        // The low word of the extent is the width. NUL gets none.
        e.widths[c] = c ? LOWORD(GetTextExtent(dc, &ch, 1)) : 0;
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    e.linesValid = false;
}

char Shown(const Edit& e, char c) {
    return e.passwordChar ? e.passwordChar : c;
}

int TabWidth(const Edit& e) {
    // Eight spaces wide, and at least 1 because CharWidth divides by it.
    return std::max(1, 8 * e.widths[int(' ')]);
}

// A tab's width depends on where it starts, so callers must pass x measured from the start of the
// line and add up from there. With spaces 4 pixels wide, stops lie 32 apart, and a tab at x 40
// takes 24 to reach 64.
int CharWidth(const Edit& e, char c, int x) {
    if (c == '\t' && e.multi && !e.passwordChar) return TabWidth(e) - x % TabWidth(e);
    return e.widths[static_cast<unsigned char>(Shown(e, c))];
}

// The client area without the edge and the bars, where the text lies.
RECT TextArea(HWND hwnd, Edit& e) {
    RECT r;
    GetClientRect(hwnd, &r);
    if (e.border) InflateRect(&r, -2, -2);
    RECT inner = r;
    const int vw = GetSystemMetrics(SM_CXVSCROLL), hh = GetSystemMetrics(SM_CYHSCROLL);
    // Rectangle fields are 16 bits wide. The max keeps a window narrower than its bar from giving
    // a negative width.
    if (e.vbar) inner.right = int16_t(std::max<int>(inner.left, inner.right - vw));
    if (e.hbar) inner.bottom = int16_t(std::max<int>(inner.top, inner.bottom - hh));
    e.vpart.vertical = true;
    // Besides returning the area, this call places both bars, so it has to run before they are
    // hit-tested or painted. Each bar stops where the other begins, which leaves the corner free.
    e.vpart.box = e.vbar ? RECT{inner.right, r.top, r.right, inner.bottom} : RECT{};
    e.hpart.vertical = false;
    e.hpart.box = e.hbar ? RECT{r.left, inner.bottom, inner.right, r.bottom} : RECT{};
    // The margin is taken after the bars are placed, so it narrows the text only. With an edge, a
    // 16-pixel bar and a client width of 200, the text runs from 4 to 181.
    inner.left = int16_t(std::min<int>(inner.left + 2, inner.right));
    inner.right = int16_t(std::max<int>(inner.left, inner.right - 1));
    return inner;
}

bool Wraps(const Edit& e) {
    // Wrapping and scrolling sideways exclude each other: a horizontal bar or ES_AUTOHSCROLL turns
    // wrapping off.
    return e.multi && !(e.style & ES_AUTOHSCROLL) && !e.hbar;
}

// Splits the text at its line ends and, when wrapping, at the width of the area. The table then
// holds at least one line, sorted by start; empty text gives {0, 0}, and "a\r\n" gives {0, 1} and
// an empty last line {3, 0}.
void BuildLines(HWND hwnd, Edit& e) {
    if (e.linesValid) return;
    e.lines.clear();
    const int n = e.Size();
    if (!e.multi) {
        e.lines.push_back(Line{0, n});
        e.linesValid = true;
        return;
    }
    RECT area = TextArea(hwnd, e);
    const int wrapW = std::max(1, area.right - area.left);
    const bool wrap = Wraps(e);
    int i = 0;
    for (;;) {
        int end = i;
        while (end < n && e.text[size_t(end)] != '\r' && e.text[size_t(end)] != '\n')
            end++;
        int s = i;
        if (wrap) {
            int x = 0, lastSpace = -1;
            for (int j = s; j < end; j++) {
                const char c = e.text[size_t(j)];
                int w = CharWidth(e, c, x);
                // The test j > s lets a character wider than the whole area have a row of its own;
                // without it the loop would never move on.
                if (x + w > wrapW && j > s) {
                    // The break comes after the last space, or in the middle of a word that has
                    // none. With characters 10 wide and room for 55, "aa bb cc" overflows at index
                    // 5, breaks after the space at 2 and gives {0, 3} and {3, 5}.
                    int at = lastSpace >= s ? lastSpace + 1 : j;
                    e.lines.push_back(Line{s, at - s});
                    s = at;
                    // The loop's j++ brings j to the new s, so the characters carried over are
                    // measured again from x 0.
                    j = s - 1;
                    x = 0;
                    lastSpace = -1;
                    continue;
                }
                if (c == ' ' || c == '\t') lastSpace = j;
                x += w;
            }
        }
        e.lines.push_back(Line{s, end - s});
        if (end >= n) break;
        // A "\r\n" pair counts as one line end, and so does either character alone.
        i = end +
            (e.text[size_t(end)] == '\r' && end + 1 < n && e.text[size_t(end) + 1] == '\n' ? 2 : 1);
    }
    e.linesValid = true;
}

int LineOf(HWND hwnd, Edit& e, int pos) {
    BuildLines(hwnd, e);
    // Finds the first line starting after pos and steps back one. An offset shared by two wrapped
    // rows therefore belongs to the later row, and one inside a line break to the line before it.
    auto it = std::upper_bound(e.lines.begin(), e.lines.end(), pos,
                               [](int p, const Line& l) { return p < l.start; });
    return std::max(0, int(it - e.lines.begin()) - 1);
}

int XOf(HWND hwnd, Edit& e, int pos) {
    const Line& l = e.lines[size_t(LineOf(hwnd, e, pos))];
    int x = 0;
    // Stops at the end of the line, so an offset within the break gives the same x as the line's
    // end.
    for (int i = l.start; i < std::min(pos, l.start + l.len); i++)
        x += CharWidth(e, e.text[size_t(i)], x);
    return x;
}

int PosInLine(HWND hwnd, Edit& e, int line, int x) {
    BuildLines(hwnd, e);
    // Callers may pass a line before the first or after the last and land on the nearest one, as
    // arrow keys and dragging do.
    line = std::clamp(line, 0, int(e.lines.size()) - 1);
    const Line& l = e.lines[size_t(line)];
    int at = 0;
    for (int i = l.start; i < l.start + l.len; i++) {
        int w = CharWidth(e, e.text[size_t(i)], at);
        // The middle of a character decides the side. For one 10 wide that starts at 20, x 24
        // gives the place before it and x 25 the place after.
        if (x < at + w / 2) return i;
        at += w;
    }
    return l.start + l.len;
}

int Rows(HWND hwnd, Edit& e) {
    RECT a = TextArea(hwnd, e);
    // Counts whole rows only, and at least one even in a window too low for a line.
    return std::max(1, (a.bottom - a.top) / std::max(e.lineH, 1));
}

// Where line `line` is drawn.
int LineTop(HWND hwnd, Edit& e, int line) {
    RECT a = TextArea(hwnd, e);
    // A one-line field centres its text vertically; a font taller than the field starts at the
    // top.
    if (!e.multi) return a.top + std::max(0, (a.bottom - a.top - e.lineH) / 2);
    return a.top + (line - e.firstLine) * e.lineH;
}

int PosAt(HWND hwnd, Edit& e, int x, int y) {
    RECT a = TextArea(hwnd, e);
    int line = e.multi ? e.firstLine + (y - a.top) / std::max(e.lineH, 1) : 0;
    // Division rounds toward zero, so a point a few pixels above the area would still count as the
    // first visible line. Naming the line before it lets a drag above the field scroll upwards.
    if (e.multi && y < a.top) line = e.firstLine - 1;
    return PosInLine(hwnd, e, line, x - a.left + e.xOffset);
}

// Measures the whole text on each call, with tabs counted from the start of their line.
int LongestLine(HWND hwnd, Edit& e) {
    BuildLines(hwnd, e);
    int best = 0;
    for (const Line& l : e.lines) {
        int x = 0;
        for (int i = l.start; i < l.start + l.len; i++)
            x += CharWidth(e, e.text[size_t(i)], x);
        best = std::max(best, x);
    }
    return best;
}

void SyncBars(HWND hwnd, Edit& e) {
    BuildLines(hwnd, e);
    const bool on = IsWindowEnabled(hwnd) != 0;
    e.vpart.min = 0;
    // The last position shows the final full page: 20 lines with 6 rows give a range of 0 to 14.
    e.vpart.max = std::max(0, int(e.lines.size()) - Rows(hwnd, e));
    e.vpart.pos = std::clamp(e.firstLine, 0, e.vpart.max);
    e.vpart.enabled = on;
    if (e.hbar) {
        RECT a = TextArea(hwnd, e);
        e.hpart.min = 0;
        e.hpart.max = std::max(0, LongestLine(hwnd, e) - (a.right - a.left));
        e.hpart.pos = std::clamp(e.xOffset, 0, e.hpart.max);
        e.hpart.enabled = on;
    }
}

// Scrolls so that the caret shows: by lines, and sideways by a third of the width.
void ShowCaret(HWND hwnd, Edit& e) {
    BuildLines(hwnd, e);
    // Needs an up-to-date line table and the final caret, so callers set both before they come
    // here.
    const int line = LineOf(hwnd, e, e.caret);
    const int rows = Rows(hwnd, e);
    const int oldFirst = e.firstLine, oldX = e.xOffset;
    if (e.multi) {
        if (line < e.firstLine) e.firstLine = line;
        if (line >= e.firstLine + rows) e.firstLine = line - rows + 1;
        e.firstLine = std::clamp(e.firstLine, 0, std::max(0, int(e.lines.size()) - 1));
    }
    if (!Wraps(e)) {
        RECT a = TextArea(hwnd, e);
        const int w = std::max(1, a.right - a.left);
        const int x = XOf(hwnd, e, e.caret);
        // Jumping by a third of the width leaves text visible beyond the caret, so the next keys
        // do not scroll again. With a width of 90, a caret at x 100 moves the offset from 0 to 40
        // and is drawn at 60.
        if (x < e.xOffset) e.xOffset = std::max(0, x - w / 3);
        if (x >= e.xOffset + w) e.xOffset = x - w + w / 3;
    } else {
        e.xOffset = 0;
    }
    if (e.firstLine != oldFirst) NotifyParent(hwnd, EN_VSCROLL);
    // The first notification may have destroyed the window and the state with it, so the handle is
    // tested before e is read again.
    if (IsWindow(hwnd) && e.xOffset != oldX) NotifyParent(hwnd, EN_HSCROLL);
}

void Redraw(HWND hwnd, Edit& e) {
    // Callers come here after ShowCaret, whose notifications may have ended the window; e must not
    // be touched in that case.
    if (!IsWindow(hwnd)) return;
    SyncBars(hwnd, e);
    // No erasing is asked for, since Paint fills the whole client area itself.
    InvalidateRect(hwnd, nullptr, FALSE);
}

// ---- painting -------------------------------------------------------------------------------

void DrawRun(HDC hdc, Edit& e, int x, int y, int from, int to, int* lineX) {
    // Tabs are drawn as the room they take, the rest as it is shown.
    std::string run;
    // lineX runs on from one call to the next, so the pieces of a line before, in and after the
    // selection share the same tab stops.
    int runX = x + *lineX;
    auto flush = [&] {
        if (!run.empty()) TextOut(hdc, runX, y, run.c_str(), int(run.size()));
        run.clear();
    };
    for (int i = from; i < to; i++) {
        char c = e.text[size_t(i)];
        int w = CharWidth(e, c, *lineX);
        if (c == '\t' && e.multi && !e.passwordChar) {
            // The text gathered so far goes out before the tab, and the next piece starts at the
            // stop the tab reached.
            flush();
            *lineX += w;
            runX = x + *lineX;
            continue;
        }
        run += Shown(e, c);
        *lineX += w;
    }
    flush();
}

// Draws from the back to the front: edge, paper, the lines with their selection, the caret, and
// last the bars, which lie outside the text's clip area.
void Paint(HWND hwnd, Edit& e) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT area = TextArea(hwnd, e);
    BuildLines(hwnd, e);
    SyncBars(hwnd, e);
    const bool enabled = IsWindowEnabled(hwnd) != 0;
    const bool focused = GetFocus() == hwnd;
    HBRUSH brush = ParentBrush(hwnd, hdc, CTLCOLOR_EDIT);
    RECT inside = client;
    if (e.border) DrawSunkenEdge(hdc, &inside);
    const COLORREF paper =
        enabled && !e.readOnly ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
    if (brush)
        FillRect(hdc, &inside, brush);
    else
        FillBox(hdc, inside.left, inside.top, inside.right, inside.bottom, paper);
    HGDIOBJ oldFont = SelectObject(hdc, ControlFont(e.font));
    SetBkMode(hdc, TRANSPARENT);
    // Saved so that the clip can be undone before the bars are drawn.
    SaveDC(hdc);
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    const COLORREF ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    const bool showSel = (focused || (e.style & ES_NOHIDESEL)) && e.anchor != e.caret;
    const int selMin = e.SelMin(), selMax = e.SelMax();
    const int first = e.multi ? e.firstLine : 0;
    // One more line than fits is drawn, to fill a partly visible row at the bottom.
    const int last = e.multi ? std::min(int(e.lines.size()), first + Rows(hwnd, e) + 1) : 1;
    const int x0 = area.left - e.xOffset;
    for (int li = first; li < last; li++) {
        const Line& l = e.lines[size_t(li)];
        const int y = LineTop(hwnd, e, li);
        const int end = l.start + l.len;
        int lineX = 0;
        // Cuts the line into three runs: before, in and after the selection. For a line from 10 to
        // 20 and a selection from 5 to 14, a is 10 and b is 14. Without a selection both are the
        // line's end, and the first run draws everything.
        const int a = showSel ? std::clamp(selMin, l.start, end) : end;
        const int b = showSel ? std::clamp(selMax, l.start, end) : end;
        SetTextColor(hdc, ink);
        DrawRun(hdc, e, x0, y, l.start, a, &lineX);
        if (b > a) {
            int from = lineX;
            int probe = lineX;
            // The width is added up from the real x so that tabs inside the selection are
            // highlighted exactly as wide as they are drawn.
            for (int i = a; i < b; i++)
                probe += CharWidth(e, e.text[size_t(i)], probe);
            FillBox(hdc, x0 + from, y, x0 + probe, y + e.lineH, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            DrawRun(hdc, e, x0, y, a, b, &lineX);
            SetTextColor(hdc, ink);
        }
        DrawRun(hdc, e, x0, y, b, end, &lineX);
    }
    // Drawn inside the clip, so a caret that is scrolled out of view leaves no mark on the edge or
    // the bars.
    if (focused && enabled) {
        const int line = LineOf(hwnd, e, e.caret);
        const int y = LineTop(hwnd, e, line);
        const int x = x0 + XOf(hwnd, e, e.caret);
        FillBox(hdc, x, y, x + 1, y + e.lineH, RGB(0, 0, 0));
    }
    RestoreDC(hdc, -1);
    if (oldFont) SelectObject(hdc, oldFont);
    if (e.vbar) e.vpart.Paint(hdc);
    if (e.hbar) e.hpart.Paint(hdc);
    EndPaint(hwnd, &ps);
}

// ---- editing ----------------------------------------------------------------------------------

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// One step left or right, over a "\r\n" pair at once.
int Step(const Edit& e, int pos, int dir) {
    const int n = e.Size();
    if (dir < 0) {
        if (pos <= 0) return 0;
        // Treating the pair as one keeps the caret from stopping between its halves, and lets
        // Backspace remove a line end in one go.
        if (pos >= 2 && e.text[size_t(pos) - 1] == '\n' && e.text[size_t(pos) - 2] == '\r')
            return pos - 2;
        return pos - 1;
    }
    if (pos >= n) return n;
    if (pos + 1 < n && e.text[size_t(pos)] == '\r' && e.text[size_t(pos) + 1] == '\n')
        return pos + 2;
    return pos + 1;
}

bool WordChar(char c) {
    // The cast matters: isspace is undefined for negative values, which characters past 0x7F can
    // have as plain char.
    return c && !std::isspace(static_cast<unsigned char>(c)) &&
           !std::strchr(".,;:!?()[]{}<>\"'/\\|-+=*&^%$#@~`", c);
}

// The start of the word before `pos`, or the start of the next word after it.
int WordStep(const Edit& e, int pos, int dir) {
    // Each direction makes two runs. In "one, two", going right from 0 passes the word to 3 and
    // then the gap to 5; going left from 5 passes the gap back to 3 and then the word to 0.
    const int n = e.Size();
    auto at = [&](int i) { return i >= 0 && i < n ? e.text[size_t(i)] : '\0'; };
    if (dir < 0) {
        while (pos > 0 && !WordChar(at(pos - 1)))
            pos--;
        while (pos > 0 && WordChar(at(pos - 1)))
            pos--;
        return pos;
    }
    while (pos < n && WordChar(at(pos)))
        pos++;
    while (pos < n && !WordChar(at(pos)))
        pos++;
    return pos;
}

void SelectWordAt(Edit& e, int pos) {
    const int n = e.Size();
    int a = std::clamp(pos, 0, n), b = a;
    // A double click on the far half of a word's last letter gives the position behind it, so the
    // search moves back into the word. In "one two", position 3 becomes 2 and then grows to 0 and
    // 3.
    if (a < n && !WordChar(e.text[size_t(a)]) && a > 0 && WordChar(e.text[size_t(a) - 1])) a--, b--;
    if (a < n && WordChar(e.text[size_t(a)])) {
        while (a > 0 && WordChar(e.text[size_t(a) - 1]))
            a--;
        while (b < n && WordChar(e.text[size_t(b)]))
            b++;
    } else if (b < n && !IsBreak(e.text[size_t(b)])) {
        // Off a word, a single character is selected, but no part of a line end.
        b++;
    }
    e.anchor = a;
    e.caret = b;
}

// What may go into the field: case as the style asks, one line of a one-line field, and
// "\r\n" line ends in a field of several lines.
std::string Filter(const Edit& e, const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); i++) {
        char c = in[i];
        if (c == '\0') break;
        if (!e.multi && IsBreak(c)) break;
        // Adds the missing half and lets the "\n" follow below, so "a\nb" becomes "a\r\nb". A lone
        // "\r" is completed by the next test.
        if (e.multi && c == '\n' && (i == 0 || in[i - 1] != '\r')) out += '\r';
        if (e.multi && c == '\r' && (i + 1 >= in.size() || in[i + 1] != '\n')) {
            out += "\r\n";
            continue;
        }
        if (e.style & ES_UPPERCASE) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (e.style & ES_LOWERCASE) c = char(std::tolower(static_cast<unsigned char>(c)));
        out += c;
    }
    return out;
}

// Replaces the selection; false when nothing changed. The parent hears EN_UPDATE and EN_CHANGE.
bool Replace(HWND hwnd, Edit& e, const std::string& raw) {
    // Filtering comes first because it can lengthen the text, and the limit must count what is
    // really stored.
    std::string ins = Filter(e, raw);
    const int selLen = e.SelMax() - e.SelMin();
    // The selected text is about to go, so its room counts as free: with a limit of 10, 9
    // characters and 2 of them selected, 3 may come in. A text already over the limit gives a
    // negative room, treated below as 0.
    const int room = e.limit - (e.Size() - selLen);
    if (int(ins.size()) > room) {
        ins.resize(size_t(std::max(room, 0)));
        // A line end is not split by the limit.
        if (!ins.empty() && ins.back() == '\r') ins.pop_back();
        NotifyParent(hwnd, EN_MAXTEXT);
        if (!IsWindow(hwnd)) return false;
    }
    // Leaving here keeps the previous undo step, which an empty change would otherwise overwrite.
    if (ins.empty() && selLen == 0) return false;
    e.undoText = e.text;
    e.undoCaret = e.caret;
    e.canUndo = true;
    const int at = e.SelMin();
    e.text.replace(size_t(at), size_t(selLen), ins);
    e.anchor = e.caret = at + int(ins.size());
    e.modified = true;
    // Must happen before ShowCaret, which would otherwise look up the new caret in the old lines.
    e.linesValid = false;
    e.desiredX = -1;
    ShowCaret(hwnd, e);
    // The scroll notifications sent by ShowCaret may have destroyed the control.
    if (!IsWindow(hwnd)) return false;
    Redraw(hwnd, e);
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
    return true;
}

void Copy(HWND hwnd, Edit& e) {
    // A password field gives nothing to the clipboard.
    if (e.anchor == e.caret || e.passwordChar) return;
    SetClipboardText(hwnd, e.text.substr(size_t(e.SelMin()), size_t(e.SelMax() - e.SelMin())));
}

void Paste(HWND hwnd, Edit& e) {
    if (e.readOnly) return;
    std::string text = ClipboardText(hwnd);
    // An empty clipboard stops here; passed on, the empty string would delete the selection.
    if (!text.empty()) Replace(hwnd, e, text);
}

void Cut(HWND hwnd, Edit& e) {
    if (e.readOnly || e.anchor == e.caret) return;
    // Copying comes first, since Replace removes the selection.
    Copy(hwnd, e);
    Replace(hwnd, e, std::string());
}

void Undo(HWND hwnd, Edit& e) {
    if (!e.canUndo || e.readOnly) return;
    // Swapping instead of copying keeps the undone text, so a second undo brings it back.
    std::swap(e.text, e.undoText);
    std::swap(e.caret, e.undoCaret);
    e.caret = std::clamp(e.caret, 0, e.Size());
    e.anchor = e.caret;
    e.linesValid = false;
    ShowCaret(hwnd, e);
    Redraw(hwnd, e);
    NotifyParent(hwnd, EN_CHANGE);
}

// Moves the caret; with `extend` the anchor stays (a Shift selection).
void MoveCaret(HWND hwnd, Edit& e, int pos, bool extend) {
    e.caret = std::clamp(pos, 0, e.Size());
    if (!extend) e.anchor = e.caret;
    ShowCaret(hwnd, e);
    Redraw(hwnd, e);
}

void KeyDown(HWND hwnd, Edit& e, WPARAM vk) {
    // A negative key state means that the key is down.
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    BuildLines(hwnd, e);
    const int line = LineOf(hwnd, e, e.caret);
    const Line& l = e.lines[size_t(line)];
    auto vertical = [&](int toLine) {
        // The wanted column is taken once and kept over a run of vertical moves. Going through a
        // short line therefore does not lose it, and the caret returns to it on the next long one.
        if (e.desiredX < 0) e.desiredX = XOf(hwnd, e, e.caret);
        int keep = e.desiredX;
        MoveCaret(hwnd, e, PosInLine(hwnd, e, toLine, keep), shift);
        e.desiredX = keep;
    };
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT: {
        const int dir = vk == VK_LEFT ? -1 : 1;
        e.desiredX = -1;
        // Without Shift or Ctrl, an arrow key ends a selection at its left or right end instead of
        // taking a step.
        if (!shift && e.anchor != e.caret && !ctrl) {
            MoveCaret(hwnd, e, dir < 0 ? e.SelMin() : e.SelMax(), false);
            return;
        }
        MoveCaret(hwnd, e, ctrl ? WordStep(e, e.caret, dir) : Step(e, e.caret, dir), shift);
        return;
    }
    case VK_UP:
    case VK_DOWN:
        if (!e.multi) {
            e.desiredX = -1;
            MoveCaret(hwnd, e, Step(e, e.caret, vk == VK_UP ? -1 : 1), shift);
            return;
        }
        vertical(line + (vk == VK_UP ? -1 : 1));
        return;
    case VK_PRIOR:
    case VK_NEXT:
        if (!e.multi) return;
        {
            const int rows = Rows(hwnd, e);
            // The view moves by a page together with the caret, which so keeps its row on the
            // screen where it can. ShowCaret corrects a top line that went past the end.
            e.firstLine = std::max(0, e.firstLine + (vk == VK_PRIOR ? -rows : rows));
            vertical(line + (vk == VK_PRIOR ? -rows : rows));
        }
        return;
    case VK_HOME:
        e.desiredX = -1;
        MoveCaret(hwnd, e, ctrl ? 0 : l.start, shift);
        return;
    case VK_END:
        e.desiredX = -1;
        MoveCaret(hwnd, e, ctrl ? e.Size() : l.start + l.len, shift);
        return;
    case VK_DELETE:
        if (shift) {
            Cut(hwnd, e);
            return;
        }
        if (e.readOnly) return;
        // With nothing selected, the next character or line end is selected and then deleted like
        // any selection. At the end of the text the selection stays empty and Replace does
        // nothing.
        if (e.anchor == e.caret) e.caret = Step(e, e.caret, 1);
        Replace(hwnd, e, std::string());
        return;
    case VK_INSERT:
        if (ctrl) Copy(hwnd, e);
        if (shift) Paste(hwnd, e);
        return;
    }
}

// Ctrl with a letter arrives as that letter's place in the alphabet, so 1 is Ctrl+A and 26 is
// Ctrl+Z.
void Char(HWND hwnd, Edit& e, unsigned char c) {
    switch (c) {
    case 1: // Ctrl+A
        e.anchor = 0;
        MoveCaret(hwnd, e, e.Size(), true);
        return;
    case 3: // Ctrl+C
        Copy(hwnd, e);
        return;
    case 22: // Ctrl+V
        Paste(hwnd, e);
        return;
    case 24: // Ctrl+X
        Cut(hwnd, e);
        return;
    case 26: // Ctrl+Z
        Undo(hwnd, e);
        return;
    case 8:
        if (e.readOnly) return;
        // Only the anchor moves back, so the caret saved for undo is still the one from before the
        // deletion.
        if (e.anchor == e.caret) e.anchor = Step(e, e.caret, -1);
        Replace(hwnd, e, std::string());
        return;
    case '\r':
        if (e.multi && !e.readOnly) Replace(hwnd, e, "\r\n");
        return;
    case '\t':
        if (e.multi && !e.readOnly) Replace(hwnd, e, "\t");
        return;
    default:
        // Other control characters are dropped. The parameter is unsigned, so characters past 0x7F
        // are not mistaken for them.
        if (c < ' ' || c == 127 || e.readOnly) return;
        Replace(hwnd, e, std::string(1, char(c)));
        return;
    }
}

// Moves the view and leaves the caret where it is, even out of sight. Codes it does not know
// return before anything changes.
void ScrollLines(HWND hwnd, Edit& e, int code, int pos, bool vertical) {
    if (vertical) {
        const int rows = Rows(hwnd, e);
        int first = e.firstLine;
        switch (code) {
        case SB_LINEUP:
            first--;
            break;
        case SB_LINEDOWN:
            first++;
            break;
        case SB_PAGEUP:
            first -= rows;
            break;
        case SB_PAGEDOWN:
            first += rows;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            first = pos;
            break;
        case SB_TOP:
            first = 0;
            break;
        case SB_BOTTOM:
            first = int(e.lines.size());
            break;
        default:
            return;
        }
        BuildLines(hwnd, e);
        // Stops at the last full page, the same end that SyncBars gives the bar.
        e.firstLine = std::clamp(first, 0, std::max(0, int(e.lines.size()) - rows));
    } else {
        RECT a = TextArea(hwnd, e);
        const int w = std::max(1, a.right - a.left), step = std::max(1, e.widths[int('x')]);
        int x = e.xOffset;
        switch (code) {
        case SB_LINELEFT:
            x -= step;
            break;
        case SB_LINERIGHT:
            x += step;
            break;
        case SB_PAGELEFT:
            x -= w;
            break;
        case SB_PAGERIGHT:
            x += w;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            x = pos;
            break;
        default:
            return;
        }
        // Lets the view run half a width past the last full one: a longest line of 500 in a width
        // of 200 allows an offset up to 400.
        e.xOffset = std::clamp(x, 0, std::max(0, LongestLine(hwnd, e) - w / 2));
    }
    Redraw(hwnd, e);
    // Paints at once, so the text follows a dragged thumb without waiting for the next paint
    // message.
    UpdateWindow(hwnd);
}

// The sign must survive: while the mouse is captured, points left of or above the window have
// negative coordinates.
int16_t X(LPARAM l) {
    return int16_t(LOWORD(l));
}
int16_t Y(LPARAM l) {
    return int16_t(HIWORD(l));
}

} // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Edit* e = Of(hwnd);
    // Messages can arrive before the state exists and after it is gone; those get the default
    // treatment.
    if (!e && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    // Both senders hold e by reference, so they follow when a case below reads the pointer again.
    auto vsend = [&](int code, int pos) { ScrollLines(hwnd, *e, code, pos, true); };
    auto hsend = [&](int code, int pos) { ScrollLines(hwnd, *e, code, pos, false); };
    switch (msg) {
    case WM_NCCREATE: {
        e = new Edit;
        DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        e->style = style;
        e->multi = (style & ES_MULTILINE) != 0;
        e->border = (style & WS_BORDER) != 0;
        e->vbar = e->multi && (style & WS_VSCROLL);
        e->hbar = e->multi && (style & WS_HSCROLL);
        e->readOnly = (style & ES_READONLY) != 0;
        e->passwordChar = !e->multi && (style & ES_PASSWORD) ? '*' : 0;
        SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(e));
        // The control draws its edge and bars inside the client area. With these bits left on, the
        // window would get a second set around it.
        SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(style & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL)));
        Measure(hwnd, *e);
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Values up to 0xFFFF are not pointers to text and must not be read as such.
        if (cs && cs->lpszName && uintptr_t(cs->lpszName) > 0xFFFF)
            e->text = Filter(*e, cs->lpszName);
        return TRUE;
    }
    case WM_NCDESTROY:
        // The slot is cleared before the delete, so a later message finds no state instead of a
        // freed one.
        SetWindowLong(hwnd, 0, 0);
        delete e;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SIZE:
        // The wrap width comes from the window's size.
        e->linesValid = false;
        ShowCaret(hwnd, *e);
        Redraw(hwnd, *e);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd, *e);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *e);
        return 0;
    case WM_SETFONT:
        e->font = HFONT(wParam);
        Measure(hwnd, *e);
        ShowCaret(hwnd, *e);
        if (lParam) Redraw(hwnd, *e);
        return 0;
    case WM_GETFONT:
        return LRESULT(e->font);
    case WM_SETFOCUS:
        Redraw(hwnd, *e);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->tracking = false;
        Redraw(hwnd, *e);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return 0;

    case WM_SETTEXT: {
        const char* t = reinterpret_cast<const char*>(lParam);
        // Text set by the program is filtered but not held to the limit, and it sends no
        // EN_CHANGE. It also starts afresh: caret at 0, unmodified, nothing to undo.
        e->text = Filter(*e, t ? t : "");
        e->anchor = e->caret = 0;
        e->firstLine = e->xOffset = 0;
        e->linesValid = false;
        e->modified = false;
        e->canUndo = false;
        Redraw(hwnd, *e);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(lParam);
        if (!buf || wParam == 0) return 0;
        size_t n = std::min(e->text.size(), size_t(wParam) - 1);
        memcpy(buf, e->text.data(), n);
        buf[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(e->text.size());
    case WM_CUT:
        Cut(hwnd, *e);
        return 0;
    case WM_COPY:
        Copy(hwnd, *e);
        return 0;
    case WM_PASTE:
        Paste(hwnd, *e);
        return 0;
    case WM_CLEAR:
        if (!e->readOnly) Replace(hwnd, *e, std::string());
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        Undo(hwnd, *e);
        return e->canUndo;
    case EM_CANUNDO:
        return e->canUndo;

    case EM_GETSEL:
        return MAKELONG(e->SelMin(), e->SelMax());
    case EM_SETSEL: {
        int a = int16_t(LOWORD(lParam)), b = int16_t(HIWORD(lParam));
        const int n = e->Size();
        if (a < 0) {
            // No selection: the caret stays where it is.
            e->anchor = e->caret;
        } else {
            e->anchor = std::min(a, n);
            // A negative end means the end of the text, so 0 and -1 select everything.
            e->caret = b < 0 ? n : std::min(b, n);
        }
        e->desiredX = -1;
        // A wParam other than 0 asks for the selection to change without scrolling.
        if (!wParam) ShowCaret(hwnd, *e);
        Redraw(hwnd, *e);
        return 0;
    }
    case EM_REPLACESEL: {
        const char* t = reinterpret_cast<const char*>(lParam);
        Replace(hwnd, *e, t ? t : "");
        return 0;
    }
    case EM_LIMITTEXT:
        // Applies to later input only; text that is already longer stays.
        e->limit = wParam ? int(wParam) : kMaxLimit;
        return 0;
    case EM_GETLINECOUNT:
        BuildLines(hwnd, *e);
        return LRESULT(e->lines.size());
    case EM_LINEINDEX: {
        BuildLines(hwnd, *e);
        int line = int16_t(wParam);
        // A negative line number asks for the line that holds the caret.
        if (line < 0) line = LineOf(hwnd, *e, e->caret);
        if (line >= int(e->lines.size())) return -1;
        return e->lines[size_t(line)].start;
    }
    case EM_LINELENGTH: {
        int pos = int16_t(wParam) < 0 ? e->caret : int(wParam);
        BuildLines(hwnd, *e);
        return e->lines[size_t(LineOf(hwnd, *e, std::min(pos, e->Size())))].len;
    }
    case EM_LINEFROMCHAR: {
        int pos = int16_t(wParam) < 0 ? e->caret : int(wParam);
        return LineOf(hwnd, *e, std::min(pos, e->Size()));
    }
    case EM_GETLINE: {
        BuildLines(hwnd, *e);
        char* buf = reinterpret_cast<char*>(lParam);
        int line = int(wParam);
        if (!buf || line >= int(e->lines.size())) return 0;
        WORD room;
        // On entry the first two bytes of the buffer give its size. They must be read before the
        // text overwrites them, and memcpy avoids an unaligned read. No NUL is added; the caller
        // goes by the returned count.
        memcpy(&room, buf, sizeof room);
        const Line& l = e->lines[size_t(line)];
        int n = std::min<int>(l.len, room);
        memcpy(buf, e->text.data() + l.start, size_t(n));
        return n;
    }
    case EM_GETFIRSTVISIBLELINE:
        return e->multi ? e->firstLine : 0;
    case EM_LINESCROLL: {
        BuildLines(hwnd, *e);
        const int rows = Rows(hwnd, *e);
        e->firstLine = std::clamp(e->firstLine + int16_t(LOWORD(lParam)), 0,
                                  std::max(0, int(e->lines.size()) - rows));
        // The sideways part is counted in widths of "x" and has no meaning for wrapped text.
        if (!Wraps(*e))
            e->xOffset = std::max(0, e->xOffset + int16_t(HIWORD(lParam)) *
                                                      std::max(1, e->widths[int('x')]));
        Redraw(hwnd, *e);
        return TRUE;
    }
    case EM_SCROLL:
        if (e->multi) ScrollLines(hwnd, *e, wParam, 0, true);
        return TRUE;
    case EM_SCROLLCARET:
        ShowCaret(hwnd, *e);
        Redraw(hwnd, *e);
        return TRUE;
    case EM_GETMODIFY:
        return e->modified;
    case EM_SETMODIFY:
        e->modified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        e->readOnly = wParam != 0;
        Redraw(hwnd, *e);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        if (!e->multi) {
            e->passwordChar = char(wParam);
            // Hidden characters all take the width of the password character, so the old
            // measurements no longer hold.
            e->linesValid = false;
            Redraw(hwnd, *e);
        }
        return 0;
    case EM_GETRECT:
        if (RECT* r = reinterpret_cast<RECT*>(lParam)) *r = TextArea(hwnd, *e);
        return 0;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        // SetFocus sends notifications, and the parent may have destroyed the control in answer.
        // The state is fetched again before use.
        if (!IsWindow(hwnd) || !(e = Of(hwnd))) return 0;
        const int x = X(lParam), y = Y(lParam);
        // The bars are asked first. A press they take must neither move the caret nor start a
        // selection.
        if (e->vbar && e->vpart.Down(hwnd, x, y, vsend)) return 0;
        if (e->hbar && e->hpart.Down(hwnd, x, y, hsend)) return 0;
        const int pos = PosAt(hwnd, *e, x, y);
        e->desiredX = -1;
        if (msg == WM_LBUTTONDBLCLK) {
            SelectWordAt(*e, pos);
            ShowCaret(hwnd, *e);
            Redraw(hwnd, *e);
            return 0;
        }
        MoveCaret(hwnd, *e, pos, (wParam & MK_SHIFT) != 0);
        e->tracking = true;
        // With the mouse captured, a selection can be dragged beyond the window and the release
        // still arrives here.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e->vpart.Tracking()) {
            e->vpart.Move(hwnd, X(lParam), Y(lParam), vsend);
        } else if (e->hpart.Tracking()) {
            e->hpart.Move(hwnd, X(lParam), Y(lParam), hsend);
        } else if (e->tracking) {
            MoveCaret(hwnd, *e, PosAt(hwnd, *e, X(lParam), Y(lParam)), true);
            UpdateWindow(hwnd);
        }
        return 0;
    case WM_LBUTTONUP:
        if (e->vpart.Tracking()) e->vpart.Up(hwnd, vsend);
        if (e->hpart.Tracking()) e->hpart.Up(hwnd, hsend);
        if (e->tracking && GetCapture() == hwnd) ReleaseCapture();
        e->tracking = false;
        return 0;
    case WM_TIMER:
        if (wParam == kScrollTimer) {
            // Both bars share one timer. A press goes to one bar at most, so the tracking test
            // finds the right one.
            if (e->vpart.Tracking()) e->vpart.Timer(hwnd, vsend);
            if (e->hpart.Tracking()) e->hpart.Timer(hwnd, hsend);
        }
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        ScrollLines(hwnd, *e, wParam, int16_t(LOWORD(lParam)), msg == WM_VSCROLL);
        return 0;
    case WM_MOUSEWHEEL: {
        const int notches = int16_t(wParam) / WHEEL_DELTA;
        // One-line fields and turns of less than a notch are passed on, which lets a parent scroll
        // instead.
        if (!e->multi || !notches) return DefWindowProc(hwnd, msg, wParam, lParam);
        BuildLines(hwnd, *e);
        // Three lines a notch: a turn of 2 moves the top line from 10 to 4.
        e->firstLine = std::clamp(e->firstLine - 3 * notches, 0,
                                  std::max(0, int(e->lines.size()) - Rows(hwnd, *e)));
        Redraw(hwnd, *e);
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(hwnd, *e, wParam);
        return 0;
    case WM_CHAR:
        Char(hwnd, *e, static_cast<unsigned char>(wParam));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace wm
} // namespace platform
