// Event windows on the headless display, fed with input the way a person makes it: click and
// double-click order, key codes, close and size rules, scroll bars, menu commands, the modal loop.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../screen/wintest.h"
#include "platform/display/display.h"
#include "platform/user/wmhost.h"
#include "zomra/color.h"
#include "zomra/eventwin.h"

namespace {

using wintest::Pump;

// Feeds event windows keyboard, mouse and window messages on the headless display and compares the
// callbacks that ran with an expected list. The logging callbacks go through Note, which adds the
// current window's name from gNames and appends the entry to gLog. Open creates a window owned by
// the fixture, installs the callbacks, pumps the messages from showing and focusing it, and then
// empties the log, so a test sees only what it causes itself. Host input is queued, so tests call
// Pump before they compare.
std::vector<std::string> gLog;
// Keyed by window address. A later window may get the address of a deleted one, and Open then
// overwrites the old name.
std::map<EventWin*, std::string> gNames;

// Every entry names the window the library made current for the callback.
void Note(const std::string& what) {
    // A lookup with find adds no entry for a window that was never registered; such a window is
    // logged as "?".
    auto it = gNames.find(GPEVENTWIN);
    gLog.push_back((it == gNames.end() ? std::string("?") : it->second) + " " + what);
}

std::string XY(Int x, Int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

void OnLDown(Int x, Int y) {
    Note("LDown " + XY(x, y));
}
void OnLUp(Int x, Int y) {
    Note("LUp " + XY(x, y));
}
void OnLClick(Int x, Int y) {
    Note("LClick " + XY(x, y));
}
void OnRDown(Int x, Int y) {
    Note("RDown " + XY(x, y));
}
void OnRUp(Int x, Int y) {
    Note("RUp " + XY(x, y));
}
void OnRClick(Int x, Int y) {
    Note("RClick " + XY(x, y));
}
void OnDbl(Int x, Int y) {
    Note("Dbl " + XY(x, y));
}
void OnKeyDown(Int k) {
    Note("KeyDown " + std::to_string(k));
}
void OnKeyClick(Int k) {
    Note("KeyClick " + std::to_string(k));
}
void OnKeyUp(Int k) {
    Note("KeyUp " + std::to_string(k));
}
void OnAscii(UChar c) {
    Note(std::string("Ascii ") + char(c));
}
void OnMinimize() {
    Note("Minimize");
}
void OnRestore() {
    Note("Restore");
}
void OnSize(Int code) {
    Note("Size " + std::to_string(code));
}
void OnHScrolled(Int v) {
    Note("HScrolled " + std::to_string(v));
}
void OnHDragging(Int v) {
    Note("HDragging " + std::to_string(v));
}
void OnVScrolled(Int v) {
    Note("VScrolled " + std::to_string(v));
}
void OnVDragging(Int v) {
    Note("VDragging " + std::to_string(v));
}
void OnMenuAt(Int across, Int down) {
    Note("MenuAt " + XY(across, down));
}
void OnMenuId(Long id) {
    Note("MenuId " + std::to_string(id));
}
// A close callback's 0 keeps the window open, the same outcome as having no close callback at all.
Int Refuse() {
    return 0;
}
Int Agree() {
    return 1;
}

class EventWinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Double clicks depend on the time between presses, so each test starts from a reset
        // clock.
        platform::ClockReset(true);
        ct = std::make_unique<CTable>();
        gLog.clear();
        gNames.clear();
    }
    void TearDown() override {
        // The windows go first, while the colour table they were opened with still exists. Pump
        // then handles what their end left in the queue, and gNames stays filled until that is
        // done.
        wins.clear();
        Pump();
        ct.reset();
        gNames.clear();
    }

    // A shown, focused event window with every mouse and key callback logging.
    EventWin& Open(const char* name, WinStyle style, int x, int y, int w = 200, int h = 120,
                   Screen* parent = nullptr) {
        // Each window is held by pointer, so the reference returned here stays valid when a later
        // Open makes the vector grow.
        wins.push_back(std::make_unique<EventWin>());
        EventWin& ew = *wins.back();
        if (parent)
            ew.Init(name, style, Int(x), Int(y), Int(w), Int(h), *ct, *parent);
        else
            ew.Init(name, style, Int(x), Int(y), Int(w), Int(h), *ct);
        gNames[&ew] = name;
        ew.SetLMouseDown(OnLDown);
        ew.SetLMouseUp(OnLUp);
        ew.SetLMouseClick(OnLClick);
        ew.SetRMouseDown(OnRDown);
        ew.SetRMouseUp(OnRUp);
        ew.SetRMouseClick(OnRClick);
        ew.SetDblClick(OnDbl);
        ew.SetKeyDown(OnKeyDown);
        ew.SetKeyClick(OnKeyClick);
        ew.SetKeyUp(OnKeyUp);
        ew.SetAscii(OnAscii);
        ew.Show();
        ew.Focus();
        Pump();
        // Showing and focusing may already have run callbacks, and their entries must not count as
        // the test's own.
        gLog.clear();
        return ew;
    }

    // Reads the handle from the window's screen record, so the window must have been initialised.
    // Fetch it before anything that may delete the window.
    static HWND H(EventWin& ew) { return ew.MSScreen()->hWnd; }

    std::unique_ptr<CTable> ct;
    // Declared after ct, so that even without TearDown the windows would be destroyed before the
    // table.
    std::vector<std::unique_ptr<EventWin>> wins;
};

TEST_F(EventWinTest, DoubleClickOrder) {
    EventWin& a = Open("a", SWS_DEFAULT, 10, 10);
    wintest::Click(H(a), 10, 12);
    wintest::Click(H(a), 10, 12);
    Pump();
    // The click is reported on release, before the release itself. The second press falls within
    // the double-click time, so Dbl takes the place of its LDown, and its release brings only LUp,
    // without another LClick.
    const std::vector<std::string> expected = {"a LDown 10,12", "a LClick 10,12", "a LUp 10,12",
                                               "a Dbl 10,12", "a LUp 10,12"};
    EXPECT_EQ(gLog, expected);
}

TEST_F(EventWinTest, AClickIsAPressAndAReleaseInTheSameWindow) {
    struct Case {
        platform::HostButton button;
        const char* down;
        const char* click;
        const char* up;
    };
    const Case cases[] = {
        {platform::HOST_LEFT, "LDown", "LClick", "LUp"},
        {platform::HOST_RIGHT, "RDown", "RClick", "RUp"},
    };
    EventWin& a = Open("a", SWS_DEFAULT, 0, 0);
    // At x 400 this window lies clear of the first, which is 200 wide from x 0.
    EventWin& b = Open("b", SWS_DEFAULT, 400, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        gLog.clear();
        const std::string down = c.down, click = c.click, up = c.up;
        // Pressed in a, released in b: nobody clicked, and a remembers its press.
        wintest::Button(H(a), 5, 6, true, c.button);
        wintest::Button(H(b), 7, 8, false, c.button);
        Pump();
        // Later clicks a second apart, so that none pairs up into a double click.
        platform::ClockAdvance(1000);
        wintest::Click(H(b), 9, 9, c.button);
        Pump();
        platform::ClockAdvance(1000);
        // No new press goes to a here. The press from the start of the case is still remembered,
        // so this release completes a click at 3,3, although b has had a whole click of its own in
        // between.
        wintest::Button(H(a), 3, 3, false, c.button);
        Pump();
        const std::vector<std::string> expected = {
            "a " + down + " 5,6",  "b " + up + " 7,8", "b " + down + " 9,9",
            "b " + click + " 9,9", "b " + up + " 9,9", "a " + click + " 3,3",
            "a " + up + " 3,3",
        };
        EXPECT_EQ(gLog, expected);
    }
}

TEST_F(EventWinTest, KeyCodesCarryCtrlAndShift) {
    struct Case {
        const char* name;
        // Keys pressed before the tested key and released after it.
        std::vector<UINT> held;
        UINT vk;
        Int code; // to both KeyDown and KeyClick; -1: no key callback at all
    };
    // Shift adds 256 and Ctrl adds 512, so Ctrl+Shift+A is 65 + 256 + 512 = 833. A modifier
    // pressed alone gives just its flag, joined by that of the other one if held: 512 + 256 = 768.
    // A key without a code stays 0, with no Ctrl flag added.
    const Case cases[] = {
        {"letter", {}, 'A', 65},
        {"digit", {}, '7', 55},
        {"ctrl letter", {VK_CONTROL}, 'A', KEY_CTRL_A},
        {"shift letter", {VK_SHIFT}, 'A', 65 | KEY_SHIFT},
        {"ctrl shift letter", {VK_CONTROL, VK_SHIFT}, 'A', 833},
        {"ctrl alone", {}, VK_CONTROL, 512},
        {"ctrl with shift held", {VK_SHIFT}, VK_CONTROL, 768},
        {"shift alone", {}, VK_SHIFT, 256},
        {"semicolon has no code", {}, VK_OEM_1, 0},
        {"ctrl semicolon stays 0", {VK_CONTROL}, VK_OEM_1, 0},
        {"return", {}, VK_RETURN, KEY_ENTER},
        {"escape", {}, VK_ESCAPE, KEY_ESC},
        {"keypad 3", {}, VK_NUMPAD3, KEY_KP3},
        {"keypad divide", {}, VK_DIVIDE, KEY_DIV},
        {"page down", {}, VK_NEXT, KEY_PGDN},
        {"ctrl F12", {VK_CONTROL}, VK_F12, KEY_CTRL_F12},
        {"ctrl up", {VK_CONTROL}, VK_UP, KEY_CTRL_UP},
        {"F10 is a system key", {}, VK_F10, -1},
        {"alt letter is a system key", {VK_MENU}, 'A', -1},
    };
    EventWin& a = Open("a", SWS_DEFAULT, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (UINT vk : c.held)
            platform::HostKey(vk, true);
        // The held keys log KeyDown entries of their own, so they are pumped through and cleared
        // before the tested key goes down.
        Pump();
        gLog.clear();
        platform::HostKey(c.vk, true);
        Pump();
        std::vector<std::string> expected;
        // Code 0 is included on purpose: a key without a code still reaches both callbacks, with 0
        // as its value. Just the -1 rows expect silence.
        if (c.code >= 0)
            expected = {"a KeyDown " + std::to_string(c.code),
                        "a KeyClick " + std::to_string(c.code)};
        std::vector<std::string> downs;
        // The log may also hold characters and other entries, which this table doesn't describe,
        // so they are left out of the comparison.
        for (const std::string& e : gLog)
            if (e.find("KeyDown") != std::string::npos || e.find("KeyClick") != std::string::npos)
                downs.push_back(e);
        EXPECT_EQ(downs, expected);
        platform::HostKey(c.vk, false);
        // Releasing the modifiers in reverse order leaves no key down, which would otherwise
        // change the codes of the next case.
        for (auto it = c.held.rbegin(); it != c.held.rend(); ++it)
            platform::HostKey(*it, false);
        Pump();
    }
    (void)a;
}

TEST_F(EventWinTest, TypingGivesDownClickCharacterAndUpAndRepeatsRepeat) {
    EventWin& a = Open("a", SWS_DEFAULT, 0, 0);
    platform::HostKey('Q', true);
    platform::HostKey('Q', true); // auto-repeat
    platform::HostKey('Q', false);
    Pump();
    // Each press, the repeat included, gives KeyDown, KeyClick and the character, while KeyUp
    // comes once. The key code is 81, the capital Q, whatever the character; the character is a
    // small q because Shift isn't held.
    const std::vector<std::string> expected = {
        "a KeyDown 81",  "a KeyClick 81", "a Ascii q",  "a KeyDown 81",
        "a KeyClick 81", "a Ascii q",     "a KeyUp 81",
    };
    EXPECT_EQ(gLog, expected);
    (void)a;
}

TEST_F(EventWinTest, OnlyANonZeroCloseCallbackLetsTheWindowClose) {
    struct Case {
        const char* name;
        PFCLOSEEVENT close;
        bool bySystem; // the caption's close box rather than MSPOSTDESTROY
        bool closes;
    };
    // Both ways of closing ask the same callback. No callback counts as a refusal, so a window
    // without one stays open even when its close box is used.
    const Case cases[] = {
        {"no callback, post", nullptr, false, false},
        {"no callback, close box", nullptr, true, false},
        {"refusing, post", Refuse, false, false},
        {"refusing, close box", Refuse, true, false},
        {"agreeing, post", Agree, false, true},
        {"agreeing, close box", Agree, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventWin& ew = Open(c.name, SWS_DEFAULT, 0, 0);
        ew.SetClose(c.close);
        // Kept in a local so that IsWindow can be asked about the same handle after the window may
        // have gone.
        HWND hWnd = H(ew);
        if (c.bySystem)
            platform::HostCloseRequest(hWnd);
        else
            MSPOSTDESTROY(ew.MSScreen());
        Pump();
        EXPECT_EQ(IsWindow(hWnd) == 0, c.closes);
        // The record outlives a destroyed window until its owner closes it.
        EXPECT_EQ(ew.MSScreen()->destroyed, c.closes ? 1 : 0);
    }
}

// Points at the test's own unique_ptr, since a plain callback has no other way to reach the owner.
// It is set only while a case runs.
std::unique_ptr<EventWin>* gDoomed = nullptr;

void DeleteOnClick(Int, Int) {
    // Logged before the reset, while the window is still the current one that Note looks up.
    Note("LClick");
    gDoomed->reset();
}

void DeleteOnKey(Int) {
    Note("KeyDown");
    gDoomed->reset();
}

TEST_F(EventWinTest, ACallbackMayDeleteItsWindow) {
    struct Case {
        const char* name;
        bool byKey;
        std::vector<std::string> expected;
    };
    // A click normally continues with LUp, and a key with KeyClick, the character and KeyUp. Here
    // the list must stop at the callback that deleted the window, since anything later would run
    // on a dead object.
    const Case cases[] = {
        {"click", false, {"doomed LDown 4,4", "doomed LClick"}},
        {"key", true, {"doomed KeyDown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("doomed", SWS_DEFAULT, 0, 0);
        // Ownership moves out of the fixture, so the callback's reset destroys the window at once.
        // The emptied slot is then popped, which keeps null pointers out of wins.
        std::unique_ptr<EventWin> doomed = std::move(wins.back());
        wins.pop_back();
        gDoomed = &doomed;
        doomed->SetLMouseClick(DeleteOnClick);
        doomed->SetKeyDown(DeleteOnKey);
        HWND hWnd = H(*doomed);
        if (c.byKey)
            wintest::Key('K');
        else
            wintest::Click(hWnd, 4, 4);
        Pump();
        gDoomed = nullptr;
        EXPECT_EQ(doomed, nullptr);
        EXPECT_FALSE(IsWindow(hWnd));
        EXPECT_EQ(gLog, c.expected) << "nothing runs for the window after its callback ended it";
        gLog.clear();
    }
}

TEST_F(EventWinTest, SizeLimitsAndSizeEvents) {
    EventWin& a = Open("a", SWS_FULL, 10, 10, 200, 120);
    a.SetMinSize(100, 50);
    a.SetMaxSize(300, 200);
    short x = 0, y = 0;
    a.GetMaxSize(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);

    MINMAXINFO mmi = {};
    EXPECT_EQ(SendMessage(H(a), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)), 0);
    // The limits are set for the client area, but the message asks for whole-window sizes, so the
    // frame's width and height are added to each of them.
    EXPECT_EQ(mmi.ptMinTrackSize.x, 100 + a.NonClientWidth());
    EXPECT_EQ(mmi.ptMinTrackSize.y, 50 + a.NonClientHeight());
    EXPECT_EQ(mmi.ptMaxTrackSize.x, 300 + a.NonClientWidth());
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 200 + a.NonClientHeight());

    a.SetMinimize(OnMinimize);
    a.SetRestore(OnRestore);
    a.SetSize(OnSize);
    SendMessage(H(a), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_EQ(a.IsMinimized(), 1);
    SendMessage(H(a), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    a.Maximize();
    Pump();
    // Minimising runs only the minimise callback. Restoring runs the restore callback and then the
    // size callback, and maximising runs the size callback alone.
    const std::vector<std::string> expected = {"a Minimize", "a Restore",
                                               "a Size " + std::to_string(SIZE_RESTORED),
                                               "a Size " + std::to_string(SIZE_MAXIMIZED)};
    EXPECT_EQ(gLog, expected) << "a size change while minimised fires nothing";
}

TEST_F(EventWinTest, OwnScrollBarsStoreWhatTheBarReports) {
    struct Case {
        bool vertical;
        UINT msg;
        const char* scrolled;
        const char* dragging;
    };
    const Case cases[] = {
        {false, WM_HSCROLL, "HScrolled", "HDragging"},
        {true, WM_VSCROLL, "VScrolled", "VDragging"},
    };
    EventWin& a = Open("a", SWS_DEFAULT | SWS_VSCROLL | SWS_HSCROLL, 0, 0);
    a.SetHScrolled(OnHScrolled);
    a.SetHDragging(OnHDragging);
    a.SetVScrolled(OnVScrolled);
    a.SetVDragging(OnVDragging);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrolled);
        gLog.clear();
        // These lambdas pick the bar by c.vertical, so one sequence of steps checks both bars of
        // the same window.
        auto setRange = [&](short lo, short hi) {
            c.vertical ? a.SetVRange(lo, hi) : a.SetHRange(lo, hi);
        };
        auto setPage = [&](short n) { c.vertical ? a.SetVPageSize(n) : a.SetHPageSize(n); };
        auto page = [&] { return c.vertical ? a.VPageSize() : a.HPageSize(); };
        auto value = [&] { return c.vertical ? a.GetVValue() : a.GetHValue(); };
        // The scroll code fills wParam and the position travels in the low word of lParam.
        auto send = [&](WPARAM code, int pos) {
            SendMessage(H(a), c.msg, code, MAKELPARAM(pos, 0));
        };

        setRange(0, 10);
        setPage(4);
        EXPECT_EQ(page(), 4);
        setPage(11);
        EXPECT_EQ(page(), 4) << "a page larger than the range is refused";
        // From 0 with a page of 4 the steps give 4, 8 and then 12, which is cut to the end of the
        // range, 10. The callback gets the clamped value as well.
        send(SB_PAGEDOWN, 0);
        send(SB_PAGEDOWN, 0);
        send(SB_PAGEDOWN, 0);
        EXPECT_EQ(value(), 10) << "past the end the bar's clamped position is stored";
        send(SB_LINEUP, 0);
        EXPECT_EQ(value(), 9);
        send(SB_THUMBTRACK, 3);
        EXPECT_EQ(value(), 9) << "dragging stores nothing";
        send(SB_THUMBPOSITION, 3);
        EXPECT_EQ(value(), 3);
        // Neither of these codes adds an entry: the expected list ends with the 3 from the thumb's
        // release.
        send(SB_TOP, 0);
        send(SB_ENDSCROLL, 0);
        const std::string s = std::string("a ") + c.scrolled + " ";
        const std::string d = std::string("a ") + c.dragging + " ";
        // The dragging entry shows 3 while the stored value was still 9, so a dragging callback
        // must use its argument and not the window's value.
        const std::vector<std::string> expected = {s + "4", s + "8", s + "10",
                                                   s + "9", d + "3", s + "3"};
        EXPECT_EQ(gLog, expected);
    }
}

TEST_F(EventWinTest, MenuCommandsGoToTheCommandCallbackFirst) {
    EventWin& a = Open("a", SWS_DEFAULT, 0, 0);
    SendMessage(H(a), WM_COMMAND, 42, 0);
    EXPECT_TRUE(gLog.empty()) << "no menu callbacks, nothing happens";
    // SetMenuProc takes two callback types and keeps them apart. The first gets a pair of numbers,
    // here 0,0, and the second gets the command id.
    a.SetMenuProc(OnMenuAt);
    SendMessage(H(a), WM_COMMAND, 42, 0);
    a.SetMenuProc(OnMenuId);
    // Both callbacks are set now, yet only the id callback runs: it takes the command, and the
    // other one is left out rather than called as well.
    SendMessage(H(a), WM_COMMAND, 43, 0);
    // A nonzero lParam marks a message from a control, which reaches neither menu callback.
    SendMessage(H(a), WM_COMMAND, 44, MAKELPARAM(H(a), 0)); // a control's notice
    const std::vector<std::string> expected = {"a MenuAt 0,0", "a MenuId 43"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(a.GetMenuProc(), &OnMenuAt);
    EXPECT_EQ(a.GetMenuProc2(), &OnMenuId);
}

// State shared by the test, its idle hook and its key callback, reached through gModal because
// EndOnKey has no parameter for it.
struct ModalRun {
    EventWin* parent;
    EventWin* modal;
    int idles;
    bool parentEnabledWhileModal;
};
ModalRun* gModal = nullptr;

void EndOnKey(Int) {
    // Ends the loop only when the modal window itself is current, so a key that went to another
    // window would not end it.
    if (GPEVENTWIN == gModal->modal) GPEVENTWIN->EndModal();
}

bool KeyWhenIdle(void*) {
    // Only the first call supplies input. Further calls still add to idles, so a loop that went
    // idle again would show up as a count above 1.
    if (gModal->idles++ > 0) return false;
    gModal->parentEnabledWhileModal = IsWindowEnabled(gModal->parent->MSScreen()->hWnd) != 0;
    wintest::Key(VK_RETURN);
    return true;
}

TEST_F(EventWinTest, ModalLoopWaitsForInputUntilEndModal) {
    EventWin& parent = Open("parent", SWS_DEFAULT, 0, 0);
    EventWin& modal = Open("modal", SWS_DIALOG, 20, 20, 100, 60, &parent);
    modal.SetKeyDown(EndOnKey);
    // The flag starts as true, the wrong answer, so the check fails if the hook never runs.
    ModalRun run{&parent, &modal, 0, true};
    gModal = &run;
    // Must be in place before Modal, which returns only once the loop has ended; the Return key
    // queued by the hook is what ends it.
    platform::SetIdleHook(KeyWhenIdle, nullptr);
    modal.Modal();
    // The hook and gModal are cleared before run goes out of scope, so nothing is left pointing at
    // a dead local.
    platform::SetIdleHook(nullptr, nullptr);
    gModal = nullptr;
    EXPECT_EQ(run.idles, 1) << "the loop waited for input once, then the key ended it";
    EXPECT_FALSE(run.parentEnabledWhileModal);
    EXPECT_TRUE(IsWindowEnabled(H(parent)));
    EXPECT_EQ(modal.InModal(), 0);
    EXPECT_EQ(GPMODALWIN, nullptr);
}

// Whether every colour of entries 10 to 245 of the table is in the display's palette now.
bool ShowsAllOf(CTable& table) {
    const platform::HardwarePalette& hw = platform::GetHardwarePalette();
    for (int i = 10; i < 246; i++) {
        UChar r, g, b;
        table.Get(Int(i), &r, &g, &b);
        bool found = false;
        // Searches all 256 hardware entries, because a colour may sit at another index there than
        // in the table.
        for (int k = 0; k < 256 && !found; k++)
            found = hw.rgb[k][0] == r && hw.rgb[k][1] == g && hw.rgb[k][2] == b;
        if (!found) return false;
    }
    return true;
}

TEST_F(EventWinTest, TheActiveWindowKeepsItsColoursWhileOthersAnswerTheChange) {
    // The two tables share no colour: every red entry has blue 3 and every green entry has blue 5.
    // With 236 colours each they need 472 entries, so the 256 of the display can't show both in
    // full.
    CTable reds, greens;
    UChar data[3 * 236];
    for (int i = 0; i < 236; i++) {
        data[3 * i] = UChar(i + 10);
        data[3 * i + 1] = data[3 * i + 2] = 3;
    }
    reds.Fill(10, 236, data);
    for (int i = 0; i < 236; i++) {
        data[3 * i] = data[3 * i + 2] = 5;
        data[3 * i + 1] = UChar(i + 10);
    }
    greens.Fill(10, 236, data);
    // Declared after the tables, so the windows are destroyed first.
    EventWin a, b;
    a.Init("reds", SWS_DEFAULT, 0, 0, 100, 100, reds);
    b.Init("greens", SWS_DEFAULT, 200, 0, 100, 100, greens);
    a.Show();
    b.Show();

    a.Focus();
    Pump();
    EXPECT_TRUE(ShowsAllOf(reds));
    // 0 reports that no colours had to change, since focusing the window had already put its table
    // in place.
    EXPECT_EQ(SendMessage(H(a), WM_QUERYNEWPALETTE, 0, 0), 0) << "already in place";
    b.Focus();
    Pump();
    EXPECT_TRUE(ShowsAllOf(greens)) << "the window left behind takes no colours back";
    EXPECT_FALSE(ShowsAllOf(reds));
    a.Focus();
    Pump();
    EXPECT_TRUE(ShowsAllOf(reds));
}

TEST_F(EventWinTest, CurrentEventWindowAccessors) {
    EventWin& a = Open("a", SWS_DEFAULT, 0, 0);
    // The setter returns the window it replaces, which lets the last line put the earlier one back
    // and check the returned value in one call.
    EventWin* before = SETEVENTWINDOW(&a);
    EXPECT_EQ(GETEVENTWINDOW(), &a);
    EXPECT_EQ(SETEVENTWINDOW(before), &a);
}

} // namespace
