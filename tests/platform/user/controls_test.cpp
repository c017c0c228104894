// The built-in control classes on the headless display: list boxes, edit fields of one line and
// several, scroll bars, combo boxes and static texts driven by the mouse and keyboard as a
// person drives them, their notifications to the parent, the host clipboard, and subclassing.
#include <string>

#include "platform/display/display.h"
#include "platform/user/ctlshare.h"
#include "wmtest.h"

namespace {

using platform::HOST_LEFT;

// Each test gets one parent window, feeds mouse input to it in its own coordinates, and reads back
// the messages that the controls sent to it.
class ControlsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A popup without frame at 0,0 has client coordinates equal to screen coordinates, so
        // results of GetWindowRect can be passed straight to Click.
        top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        SetActiveWindow(top);
    }
    HWND Child(const char* cls, DWORD style, int x, int y, int w, int h, WORD id = 5,
               const char* text = "") {
        HWND made = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, top,
                                 HMENU(id), 0, nullptr);
        EXPECT_NE(made, 0) << cls;
        // Creation messages are worked off and forgotten, so a test sees only what its own input
        // causes.
        Pump();
        Clear();
        return made;
    }
    // The notification codes the parent received, in order.
    std::vector<WORD> Codes() const {
        // The code sits in the high word of lParam. Commands from every child count, so tests with
        // several controls cannot tell the senders apart here.
        std::vector<WORD> out;
        for (const Received& r : Of(top, WM_COMMAND))
            out.push_back(HIWORD(r.lParam));
        return out;
    }
    void Click(int x, int y) {
        platform::HostMouseButton(top, x, y, HOST_LEFT, true);
        platform::HostMouseButton(top, x, y, HOST_LEFT, false);
        Pump();
        platform::ClockAdvance(1000); // never a double click with the next
    }
    void DblClick(int x, int y) {
        // Both clicks happen at the same clock time, which makes them a double click; the clock
        // moves on only afterwards.
        for (int i = 0; i < 2; i++) {
            platform::HostMouseButton(top, x, y, HOST_LEFT, true);
            platform::HostMouseButton(top, x, y, HOST_LEFT, false);
        }
        Pump();
        platform::ClockAdvance(1000);
    }
    // The modifier goes down first and comes up last, so it is held for the whole stroke.
    void Key(UINT vk, UINT modifier = 0) {
        if (modifier) platform::HostKey(modifier, true);
        platform::HostKey(vk, true);
        platform::HostKey(vk, false);
        if (modifier) platform::HostKey(modifier, false);
        Pump();
    }
    void Type(const char* s) {
        for (; *s; s++) {
            char c = *s;
            bool shift = c >= 'A' && c <= 'Z';
            // Letter keys have the codes of the capitals, so 'h' (104) is sent as 72 and 'H' as 72
            // with Shift. Only letters, digits and spaces work: '.' is 46, which is VK_DELETE.
            UINT vk = c == ' ' ? VK_SPACE : UINT(shift ? c : (c >= 'a' && c <= 'z' ? c - 32 : c));
            Key(vk, shift ? VK_SHIFT : 0);
        }
    }
    static std::string Text(HWND h) {
        char buf[4096] = "";
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }
    // LB_GETTEXT is given no buffer size, so the item must fit in 256 bytes with its terminating
    // zero.
    static std::string Item(HWND lb, int i) {
        char buf[256] = "";
        SendMessage(lb, LB_GETTEXT, WPARAM(i), LPARAM(buf));
        return buf;
    }
    // Drops the result; tests that need the index or an error send LB_ADDSTRING themselves.
    static void Add(HWND lb, const char* s) { SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s)); }

    HWND top = 0;
};

TEST_F(ControlsTest, ClassesAreRegisteredAndCanBeSubclassed) {
    for (const char* name : {"LISTBOX", "COMBOBOX", "EDIT", "SCROLLBAR", "STATIC"}) {
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(0, name, &wc)) << name;
        EXPECT_NE(wc.lpfnWndProc, nullptr);
        EXPECT_GE(wc.cbWndExtra, 4);
        EXPECT_EQ(wc.cbWndExtra % 4, 0);
    }
    // A copy of the class under another name, with a procedure put in front of the platform's.
    WNDCLASS wc{};
    GetClassInfo(0, "EDIT", &wc);
    // Static, because a lambda that is to become a window procedure cannot capture locals.
    static WNDPROC base;
    static int seen;
    base = wc.lpfnWndProc;
    seen = 0;
    wc.lpszClassName = "CopyOfEdit";
    // Added to the platform's own extra bytes rather than replacing them, since the base procedure
    // still runs on this window.
    wc.cbWndExtra += 8;
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND e = Child("CopyOfEdit", WS_BORDER, 10, 10, 200, 24);
    // The plus sign turns the lambda into a plain function pointer, which can then be cast to
    // LONG_PTR. It counts characters and passes every message on, so the control keeps working.
    SetWindowLong(e, GWL_WNDPROC, LONG_PTR(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                      if (m == WM_CHAR) seen++;
                      return CallWindowProc(base, h, m, w, l);
                  }));
    SetFocus(e);
    Type("hi");
    EXPECT_EQ(Text(e), "hi");
    EXPECT_EQ(seen, 2);
    // The platform's procedure is still known although another one now stands in front of it.
    EXPECT_EQ(platform::wm::BaseProcOf(e), base);
}

TEST_F(ControlsTest, ListBoxKeepsItemsSortedAndItsSelectionInStep) {
    HWND lb = Child("LISTBOX", WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 10, 10, 150, 100);
    for (const char* s : {"pear", "Apple", "fig", "banana"})
        Add(lb, s);
    EXPECT_EQ(Item(lb, 0), "Apple");
    EXPECT_EQ(Item(lb, 3), "pear");
    SendMessage(lb, LB_SETCURSEL, 2, 0); // fig
    // The order is Apple, banana, fig, pear, so "cherry" goes in at 2 and pushes the selected
    // "fig" to 3. The selection follows the item, not the index.
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, LPARAM("cherry")), 2);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    // Removing "Apple" above the selection moves "fig" back to 2.
    SendMessage(lb, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    // This removes the selected item itself, which leaves no selection instead of passing it to a
    // neighbour.
    SendMessage(lb, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), -1);
    // A prefix is enough and case does not matter; the exact search below refuses "pea" although
    // "pear" is there.
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), LPARAM("CH")), 1);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("pea")), LB_ERR);
    // The null buffer is harmless only because the index is refused before any text is copied.
    EXPECT_EQ(SendMessage(lb, LB_GETTEXT, 9, LPARAM(nullptr)), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 9, 0), LB_ERR);
    // Programs change the selection without being told of it.
    EXPECT_TRUE(Codes().empty());
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ControlsTest, ListBoxTakesAnyStringsAndRefusesItemsPastItsLimit) {
    HWND lb = Child("LISTBOX", LBS_NOTIFY, 10, 10, 150, 100);
    // Longer than 65535, so a length kept in 16 bits would come back as 34464.
    const std::string huge(100000, 'w');
    Add(lb, huge.c_str());
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 0, 0), LRESULT(huge.size()));
    // Starts at 1, because the huge string is already item 0.
    for (int i = 1; i < LB_MAXITEMS; i++)
        Add(lb, "x");
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), LB_MAXITEMS);
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, LPARAM("one too many")), LB_ERRSPACE);
    // LBN_ERRSPACE is negative, so it is cut to a WORD to match what Codes() returns. One refused
    // item gives one notification.
    EXPECT_EQ(Codes(), (std::vector<WORD>{WORD(LBN_ERRSPACE)}));
    EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), LB_MAXITEMS);
    SendMessage(lb, LB_SETCURSEL, LB_MAXITEMS - 1, 0);
    UpdateWindow(lb);
    // Without a border all 100 pixels show items, so the top index plus the whole rows that fit
    // must end exactly at the last item.
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0) + 100 / SendMessage(lb, LB_GETITEMHEIGHT, 0, 0),
              LB_MAXITEMS);
}

TEST_F(ControlsTest, ListBoxMouseKeysAndWheel) {
    HWND lb = Child("LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 10, 10, 150, 100);
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta",  "Echo", "Foxtrot",
                           "Golf",  "Hotel", "India",   "Juliet", "Kilo", "Lima"};
    for (const char* s : names)
        Add(lb, s);
    const int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
    // The list starts at 10 and its rows just inside the frame, so this is the middle of row 1.
    Click(40, 12 + h + h / 2); // Bravo
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetFocus(), lb);
    Click(40, 12 + h + h / 2); // the same again: no news
    DblClick(40, 12 + 2 * h + h / 2);
    // The first click brings focus and a change, the second nothing. The double click reports the
    // change to Charlie first and then LBN_DBLCLK.
    EXPECT_EQ(Codes(), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}));
    Clear();
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    Key(VK_END);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 11);
    EXPECT_GT(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
    Key('E'); // type-ahead by the first letter
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 4);
    // Down, End and the letter each moved the selection, and each told the parent once.
    EXPECT_EQ(Codes().size(), 3u);
    // The wheel scrolls what lies under the pointer; the selection stays.
    SendMessage(lb, LB_SETTOPINDEX, 0, 0);
    // A negative delta scrolls down; one notch is three lines, so the top index goes from 0 to 3.
    platform::HostMouseWheel(top, 40, 40, -WHEEL_DELTA);
    Pump();
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 4);
    // The bar's lower arrow scrolls by one.
    Click(150, 105);
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 4);
}

TEST_F(ControlsTest, EditFieldTypingSelectionAndKeys) {
    HWND e = Child("EDIT", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24);
    SetFocus(e);
    Type("hello world");
    EXPECT_EQ(Text(e), "hello world");
    // The caret goes from 11, the end of the text, to 6.
    Key(VK_LEFT, VK_CONTROL); // before "world"
    Key(VK_RIGHT, VK_SHIFT);  // "w" selected
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(6, 7));
    Type("W");
    // Home and Delete take the "h", End and Backspace the "d", which turns "hello World" into
    // "ello Worl".
    Key(VK_HOME);
    Key(VK_DELETE);
    Key(VK_END);
    Key(VK_BACK);
    EXPECT_EQ(Text(e), "ello Worl");
    // Shift+Home selects back to the start; typing replaces it.
    Key(VK_HOME, VK_SHIFT);
    Type("x");
    EXPECT_EQ(Text(e), "x");
    int changes = 0;
    for (WORD c : Codes())
        changes += c == EN_CHANGE;
    // Eleven keys for "hello world", then "W", Delete, Backspace and "x". Keys that only move the
    // caret or select do not count.
    EXPECT_EQ(changes, 15); // every key that changed the text, once
    // Ctrl+Z takes the last change back.
    Key('Z', VK_CONTROL);
    // One undo takes away the "x" and restores everything it replaced.
    EXPECT_EQ(Text(e), "ello Worl");
}

TEST_F(ControlsTest, EditFieldLimitReadOnlyPasswordAndCase) {
    // A limit of 0 means that the test sets none. maxText tells whether a refused character must
    // be reported with EN_MAXTEXT; a read-only field refuses silently.
    const struct {
        DWORD style;
        int limit;
        const char* typed;
        const char* text;
        bool maxText;
    } kCases[] = {
        {ES_AUTOHSCROLL, 3, "abcde", "abc", true},
        {ES_AUTOHSCROLL | ES_READONLY, 0, "abc", "", false},
        {ES_AUTOHSCROLL | ES_UPPERCASE, 0, "abc", "ABC", false},
        {ES_AUTOHSCROLL | ES_LOWERCASE, 0, "ABC", "abc", false},
        {ES_AUTOHSCROLL | ES_PASSWORD, 0, "secret", "secret", false},
    };
    // Child() clears the received messages, so each row sees only its own notifications.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        HWND e = Child("EDIT", WS_BORDER | c.style, 10, 10, 200, 24);
        if (c.limit) SendMessage(e, EM_LIMITTEXT, WPARAM(c.limit), 0);
        SetFocus(e);
        Type(c.typed);
        // The password field hides its text on the screen only; the program still reads the real
        // characters.
        EXPECT_EQ(Text(e), c.text);
        bool maxText = false;
        for (WORD code : Codes())
            maxText |= code == EN_MAXTEXT;
        EXPECT_EQ(maxText, c.maxText);
        DestroyWindow(e);
    }
}

TEST_F(ControlsTest, ClipboardGoesThroughTheHostAndComesBackClean) {
    HWND e = Child("EDIT", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 24);
    SetFocus(e);
    Type("copy me");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 4));
    Key('C', VK_CONTROL);
    EXPECT_EQ(platform::CurrentDisplay().GetClipboardText(), "copy");
    // End drops the selection, so the paste appends to the text instead of replacing "copy".
    Key(VK_END);
    Key('V', VK_CONTROL);
    EXPECT_EQ(Text(e), "copy mecopy");
    // Each broken byte gives its own question mark, while a whole character past 8 bits gives just
    // one for its three bytes.
    const struct {
        std::string host;
        std::string pasted;
    } kCases[] = {
        {"caf\xc3\xa9", "caf\xe9"},    // UTF-8 to the platform's 8-bit text
        {std::string("a\0b", 3), "a"}, // a NUL ends it
        {"x\xff\xfey", "x??y"},        // broken bytes
        {"\xe2\x82\xac!", "?!"},       // past 8 bits
        {"\xc3", "?"},                 // cut short
        {"one\r\ntwo", "one"},         // one line of a one-line field
    };
    for (const auto& c : kCases) {
        // Emptied first, because a paste inserts into the text that is there.
        SetWindowText(e, "");
        platform::CurrentDisplay().SetClipboardText(c.host);
        SendMessage(e, WM_PASTE, 0, 0);
        EXPECT_EQ(Text(e), c.pasted) << c.host;
    }
    // And out again as UTF-8.
    SetWindowText(e, "na\xefve");
    // An end of -1 selects up to the end of the text.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SendMessage(e, WM_COPY, 0, 0);
    EXPECT_EQ(platform::CurrentDisplay().GetClipboardText(), "na\xc3\xafve");
}

TEST_F(ControlsTest, MultiLineEditLinesCaretAndScrolling) {
    HWND e = Child("EDIT", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                   10, 10, 200, 80);
    SetFocus(e);
    Type("one");
    Key(VK_RETURN);
    Type("two");
    Key(VK_RETURN);
    Key(VK_RETURN);
    Type("four");
    EXPECT_EQ(Text(e), "one\r\ntwo\r\n\r\nfour");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    // Line ends count as two characters: the lines start at 0, 5, 10 and 12.
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), 12);
    // EM_LINELENGTH takes a character position, not a line number; 12 is the start of "four".
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 12, 0), 4);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 6, 0), 1);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 9, 0), -1);
    char buf[16];
    // EM_GETLINE reads the room from the first word of the buffer before it overwrites it. With
    // room for 2, it copies "fo" and adds no terminating zero.
    WORD room = 2;
    memcpy(buf, &room, sizeof room);
    EXPECT_EQ(SendMessage(e, EM_GETLINE, 3, LPARAM(buf)), 2);
    EXPECT_EQ(std::string(buf, 2), "fo");
    // Up keeps the column where it can; Backspace over a line end joins the lines.
    Key(VK_UP);
    Key(VK_UP);
    // The caret left "four" at column 4, passed the empty line, and still aims for 4. "two" has
    // only 3 characters, so it stops at 5 + 3 = 8.
    EXPECT_EQ(LOWORD(SendMessage(e, EM_GETSEL, 0, 0)), 8);
    // From the start of "two", Backspace removes carriage return and line feed together, not just
    // one of them.
    Key(VK_HOME);
    Key(VK_BACK);
    EXPECT_EQ(Text(e), "onetwo\r\n\r\nfour");
    // Many lines: the view follows the caret, and the wheel moves the view alone.
    for (int i = 0; i < 20; i++)
        Key(VK_RETURN);
    EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 10);
    // A positive delta scrolls up, here by two notches.
    platform::HostMouseWheel(top, 50, 40, 2 * WHEEL_DELTA);
    Pump();
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0) > 0, true);
    const LRESULT sel = SendMessage(e, EM_GETSEL, 0, 0);
    // The caret goes to the start of the text and the view must come along.
    Key(VK_HOME, VK_CONTROL);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_NE(SendMessage(e, EM_GETSEL, 0, 0), sel);
}

TEST_F(ControlsTest, WrappedEditBreaksAtWordsAndMouseSelects) {
    // No ES_AUTOHSCROLL, so long lines wrap at the window's width.
    HWND e = Child("EDIT", WS_BORDER | ES_MULTILINE, 10, 10, 120, 80);
    SetWindowText(e, "the quick brown fox jumps over the lazy dog");
    const int lines = int(SendMessage(e, EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(lines, 2);
    for (int i = 1; i < lines; i++) {
        int at = int(SendMessage(e, EM_LINEINDEX, WPARAM(i), 0));
        // Wrapping adds nothing to the text: the character before each wrapped line is the
        // original space.
        EXPECT_EQ(Text(e)[size_t(at) - 1], ' ') << "line " << i << " starts mid-word";
    }
    // A double click selects the word under the pointer.
    DblClick(16, 16);
    // The word alone, positions 0 to 3, without the space after it.
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(0, 3));
    // Pressing, dragging and releasing selects what was passed over.
    platform::HostMouseButton(top, 14, 16, HOST_LEFT, true);
    platform::HostMouseMove(top, 125, 16);
    platform::HostMouseButton(top, 125, 16, HOST_LEFT, false);
    Pump();
    LRESULT s = SendMessage(e, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(s), 0);
    EXPECT_GT(HIWORD(s), 5);
    // The capture taken for dragging must be given up on release, or later mouse input would still
    // go to the field.
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(ControlsTest, ScrollBarReportsArrowsPagesRepeatAndThumb) {
    HWND sb = Child("SCROLLBAR", SBS_VERT, 300, 10, 16, 200);
    SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
    SetScrollPos(sb, SB_CTL, 5, TRUE);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 5);
    // A position outside the range is moved to its nearest end, here 10.
    SetScrollPos(sb, SB_CTL, 50, TRUE);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 10);
    SetScrollPos(sb, SB_CTL, 0, TRUE);
    // Collects the scroll codes from wParam, and checks on the way that the high word of lParam
    // names this bar.
    auto codes = [&] {
        std::vector<int> out;
        for (const Received& r : Of(top, WM_VSCROLL)) {
            EXPECT_EQ(HWND(HIWORD(r.lParam)), sb);
            out.push_back(int(r.wParam));
        }
        return out;
    };
    // The arrow reports even though the position is already at its minimum; what to do with it is
    // up to the parent.
    Click(308, 14);  // the upper arrow
    Click(308, 150); // the lower page area
    EXPECT_EQ(codes(), (std::vector<int>{SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
    Clear();
    // Held on the lower arrow, it repeats.
    platform::HostMouseButton(top, 308, 205, HOST_LEFT, true);
    Pump();
    // The repeat depends on the test's clock, so time is moved in small steps and the messages are
    // worked off after each.
    for (int i = 0; i < 10; i++) {
        platform::ClockAdvance(100);
        Pump();
    }
    platform::HostMouseButton(top, 308, 205, HOST_LEFT, false);
    Pump();
    std::vector<int> held = codes();
    EXPECT_GT(held.size(), 5u);
    EXPECT_EQ(held.back(), SB_ENDSCROLL);
    Clear();
    // The thumb (at the top, below the arrow) dragged down: tracks, then its last place.
    platform::HostMouseButton(top, 308, 34, HOST_LEFT, true);
    platform::HostMouseMove(top, 308, 120);
    platform::HostMouseButton(top, 308, 120, HOST_LEFT, false);
    Pump();
    std::vector<Received> r = Of(top, WM_VSCROLL);
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(int(r[0].wParam), SB_THUMBTRACK);
    // The last message is SB_ENDSCROLL, so the final position is the one before it.
    EXPECT_EQ(int(r[r.size() - 2].wParam), SB_THUMBPOSITION);
    const int pos = int16_t(LOWORD(r[r.size() - 2].lParam));
    // Bounds instead of one value, because the exact position depends on the sizes of arrows and
    // thumb.
    EXPECT_GT(pos, 3);
    EXPECT_LT(pos, 8);
    // The program moves the thumb; the bar itself never does.
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0);
    // A notch of the wheel over the bar is three lines down.
    Clear();
    platform::HostMouseWheel(top, 308, 100, -WHEEL_DELTA);
    Pump();
    EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ControlsTest, ComboBoxOpensOverItsWindowAndClosesOnAChoiceOrOutside) {
    HWND cb = Child("COMBOBOX", WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 20, 20,
                    150, 120);
    for (const char* s : {"Red", "Green", "Blue"})
        SendMessage(cb, CB_ADDSTRING, 0, LPARAM(s));
    RECT face;
    GetWindowRect(cb, &face);
    // The height of 120 given at creation includes the opened list; closed, only the face remains.
    EXPECT_LT(face.bottom - face.top, 40);
    Click(60, 30);
    EXPECT_TRUE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = 0;
    // The list is a child of the same parent, not of the combo box, so it is found as the other
    // visible child.
    for (HWND h = GetWindow(top, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h != cb && IsWindowVisible(h)) list = h;
    ASSERT_NE(list, 0);
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, face.bottom);
    const int ih = int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    // Aims at the middle of the list's second row.
    Click(60, lr.top + 2 + ih + ih / 2); // Green
    EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(cb), "Green");
    // Opened again and a click outside: closed, nothing chosen.
    Click(60, 30);
    Click(350, 250);
    EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetCapture(), HWND(0));
    // Keys: Down chooses at once; F4 opens, Down moves the highlight, Return chooses.
    SetFocus(cb);
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 2);
    auto selChanges = [&] {
        int n = 0;
        for (WORD c : Codes())
            n += c == CBN_SELCHANGE;
        return n;
    };
    Key(VK_F4);
    // The index already follows the highlight, but the parent is not told. The two changes so far
    // are the click on Green and the Down key with the list closed; Return brings the third.
    Key(VK_UP); // the open list shows Green; nothing is chosen yet
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(selChanges(), 2);
    Key(VK_RETURN);
    EXPECT_FALSE(SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(selChanges(), 3);
    DestroyWindow(cb);
    // The list is only a sibling window, so the combo box has to destroy it itself.
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(ControlsTest, DropDownComboTypesIntoItsField) {
    HWND cb = Child("COMBOBOX", CBS_DROPDOWN, 20, 20, 150, 120);
    // Added by message, since Type() has no keys for '*' and '.'.
    SendMessage(cb, CB_ADDSTRING, 0, LPARAM("*.txt"));
    SendMessage(cb, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(Text(cb), "*.txt");
    // The focus is set on the combo box, yet the keys must reach the edit field inside it.
    SetFocus(cb);
    Key(VK_END);
    Type("x");
    EXPECT_EQ(Text(cb), "*.txtx");
    bool edited = false;
    for (WORD c : Codes())
        edited |= c == CBN_EDITCHANGE;
    EXPECT_TRUE(edited);
}

TEST_F(ControlsTest, StaticShowsItsTextInTheFacesColour) {
    HWND st = Child("STATIC", SS_CENTER, 20, 20, 120, 30, 5, "Hello");
    // Paints now, so that the pixels read below are there.
    UpdateWindow(st);
    HDC dc = GetDC(st);
    int ink = 0, face = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 120; x++) {
            COLORREF c = GetPixel(dc, x, y);
            ink += c == RGB(0, 0, 0);
            face += c == GetSysColor(COLOR_BTNFACE);
        }
    ReleaseDC(st, dc);
    EXPECT_GT(ink, 10);
    // The window has 120 * 30 = 3600 pixels, so more than 3000 in the face colour leaves under 600
    // for the letters.
    EXPECT_GT(face, 3000);
    EXPECT_EQ(Text(st), "Hello");
}

} // namespace
