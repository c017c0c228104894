// Dialog windows on the headless display: the control list, Tab and Shift+Tab among buttons,
// radio sets and edit boxes, the default focus, Return, Escape and hot keys, and the routing of
// child notifications.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

#include "../control/controltest.h"
#include "ms/msctrl.h"
#include "ms/msdlgwin.h"

namespace {

using ctltest::DialogTest;
using ctltest::gLog;
using ctltest::Pump;
using Log = std::vector<std::string>;

// Makes a visible 60 by 18 child with no caption and identifier 0. The default class is the
// library's own control class; tests pass "TestControl" where they need a platform-made control.
HWND Child(HWND parent, DWORD style, int x, int y, const char* cls = "MSControlClass") {
    return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, x, y, 60, 18, parent, 0, 0,
                        nullptr);
}

void OnSel(short id, short sel) {
    gLog.push_back("sel " + std::to_string(id) + " " + std::to_string(sel));
}
void OnCheck(short id, short state) {
    gLog.push_back("check " + std::to_string(id) + " " + std::to_string(state));
}

// A radio set whose buttons are control windows typed as radio buttons, as the set's own
// creation makes them.
class Radios {
  public:
    // A selected value of -1 means that no button is selected. The string hotKeys holds one
    // character per button, and a space or a missing character means no key: " r" with two buttons
    // leaves button 0 without one and gives button 1 the key r.
    Radios(DialogWin& dlg, short id, int n, int x, int y, int selected, const char* hotKeys = "")
        : entries(size_t(n)) {
        tagRECT r = {Int(x), Int(y), Int(x + 60), Int(y + 20 * n)};
        set.DlgControl::Init(dlg, DC_RADIO, id, r);
        set.nSels = Int(n);
        // The set, and further down each window's control block, keep pointers into this vector.
        // It gets its full size in the initialiser list and must not be resized afterwards.
        set.pRadios = entries.data();
        set.curSel = Int(selected);
        set.SetChangeSel(OnSel);
        for (int i = 0; i < n; i++) {
            SRadioEntry& e = entries[size_t(i)];
            e.hCtrl = Child(dlg.MSScreen()->hWnd, WS_TABSTOP, x, y + 20 * i);
            e.selNum = Int(i);
            e.enabled = 1;
            e.nHotKeyPos = Int(i < int(strlen(hotKeys)) && hotKeys[i] != ' ' ? 0 : -1);
            e.cHotKey = e.nHotKeyPos >= 0 ? UChar(hotKeys[i]) : 0;
            // The block ties the window to the set, and pPtr ties it to its own entry, so that a
            // message to one of the windows can be traced to one button of the set.
            CtrlBlock* b = INITCTRLBLOCK(e.hCtrl, &set);
            b->type = DC_RADIO;
            b->pPtr = &e;
        }
    }
    // The body runs before the members are destroyed, so the windows go while the set and the
    // entries they point to still exist.
    ~Radios() {
        for (SRadioEntry& e : entries)
            if (e.hCtrl) DestroyWindow(e.hCtrl);
    }
    HWND Button(int i) const { return entries[size_t(i)].hCtrl; }

    SRadioSet set;
    std::vector<SRadioEntry> entries;
};

class Check {
  public:
    // Fills in a check box by hand: the control joins the dialog first, then gets its window, and
    // the control block that leads from the window back to the box comes last, when its other
    // fields are set.
    Check(DialogWin& dlg, short id, int x, int y, char hotKey) {
        tagRECT r = {Int(x), Int(y), Int(x + 60), Int(y + 18)};
        box.DlgControl::Init(dlg, DC_CHECK, id, r);
        box.hControl = Child(dlg.MSScreen()->hWnd, WS_TABSTOP, x, y);
        box.cHotKey = UChar(hotKey);
        box.nHotKeyPos = 0;
        box.SetCheck(OnCheck);
        INITCTRLBLOCK(box.hControl, &box)->type = DC_CHECK;
    }
    SCheckBox box;
};

// Platform-made controls keep their object in the last long of the extra bytes; a list box
// notes the notifications handed back to it.
std::map<HWND, std::vector<std::pair<WPARAM, LPARAM>>> gNotices;

// Stands in for both a list box and a scroll bar. Used as a scroll bar it keeps its position in
// the long at offset 8, which is also where an edit box test stores its object, so one window
// cannot play both parts.
LRESULT TestControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == MS_CTRLNOTIFY) {
        gNotices[h].push_back({wParam, lParam});
        return 1;
    }
    // The scroll bar: a position from 0 to 10.
    if (msg == SBM_SETPOS) {
        // The low word is read as signed before it is clamped, so a step below the start such as
        // 0xFFFF counts as -1 and becomes 0, while 13 becomes 10.
        int pos = std::clamp(int(int16_t(wParam)), 0, 10);
        LRESULT old = GetWindowLong(h, 8);
        SetWindowLong(h, 8, pos);
        return old;
    }
    if (msg == SBM_GETPOS) return GetWindowLong(h, 8);
    return DefWindowProc(h, msg, wParam, lParam);
}

void RegisterTestControl() {
    WNDCLASS wc{};
    // The class outlives a single test and this runs in each SetUp. Registering the same name
    // twice would fail, so a class that is found is left as it is.
    if (GetClassInfo(0, "TestControl", &wc)) return;
    wc.lpfnWndProc = TestControlProc;
    wc.cbWndExtra = 12;
    wc.lpszClassName = "TestControl";
    RegisterClass(&wc);
}

void OnChanged(short id) {
    gLog.push_back("changed " + std::to_string(id));
}
void OnScrolled(short v) {
    // The mark "@?" shows up in the log when the callback runs with some other window as the
    // current event window, which makes the comparison with the plain text fail.
    gLog.push_back("scrolled " + std::to_string(v) + (GPEVENTWIN == ctltest::gDialog ? "" : "@?"));
}
void OnDragging(short v) {
    gLog.push_back("dragging " + std::to_string(v));
}

class DialogWinTest : public DialogTest {
  protected:
    // The class has to be registered before a test creates a "TestControl" child. The notices are
    // keyed by window handle, and a handle value can be used again, so those of an earlier test
    // are dropped.
    void SetUp() override {
        DialogTest::SetUp();
        RegisterTestControl();
        gNotices.clear();
    }

  public:
    // Public because TabRing, which is not derived from the fixture, has to add buttons, and
    // AddButton is protected.
    SButton& Button(short id, int y, const char* caption) {
        return AddButton(id, tagRECT{10, Int(y), 70, Int(y + 20)}, caption);
    }

  protected:
    // Shift is let go only after the Tab has been pumped, so that it still counts as down when the
    // dialog handles the key. The last Pump leaves no key message for the next step.
    void Tab(bool shift = false) {
        if (shift) platform::HostKey(VK_SHIFT, true);
        wintest::Key(VK_TAB);
        Pump();
        if (shift) platform::HostKey(VK_SHIFT, false);
        Pump();
    }
};

// Controls a and c share identifier 1 on purpose: removal by identifier has to take the first
// match and leave the later one in the list.
TEST_F(DialogWinTest, ControlListKeepsOrderAndRemovesByIdentifier) {
    SButton& a = AddButton(1, tagRECT{10, 10, 70, 30}, "A");
    SButton& b = AddButton(2, tagRECT{10, 40, 70, 60}, "B");
    SButton& c = AddButton(1, tagRECT{10, 70, 70, 90}, "C");
    ASSERT_EQ(dlg->ControlList(), &a);
    EXPECT_EQ(a.Next(), &b);
    EXPECT_EQ(b.Next(), &c);
    EXPECT_EQ(dlg->GetDefaultControl(), nullptr);
    c.MakeDefault();
    EXPECT_EQ(dlg->GetDefaultControl(), &c);

    dlg->RemoveControl(1); // the first of the two with identifier 1
    EXPECT_EQ(dlg->ControlList(), &b);
    EXPECT_EQ(b.Next(), &c);
    // A removed control must lose its own link as well, or walking on from it would lead back into
    // the list.
    EXPECT_EQ(a.Next(), nullptr);
    dlg->RemoveControl(99);
    EXPECT_EQ(dlg->ControlList(), &b);

    // Emptying the list does not destroy windows: the button objects are still held by the
    // fixture, and b keeps its window.
    dlg->DestroyControls();
    EXPECT_EQ(dlg->ControlList(), nullptr);
    EXPECT_TRUE(IsWindow(b.hControl));
}

// The twin is second in the list but has the identifier of the first. Its destructor has to unlink
// that very object; removing by identifier would take out a and leave the list pointing at a dead
// control.
TEST_F(DialogWinTest, DestroyedControlLeavesTheListEvenWhenItsIdentifierIsShared) {
    SButton& a = AddButton(1, tagRECT{10, 10, 70, 30}, "A");
    {
        SButton twin;
        tagRECT r = {10, 40, 70, 60};
        twin.Init(*dlg, 1, r, "Twin");
        ASSERT_EQ(a.Next(), &twin);
    }
    EXPECT_EQ(dlg->ControlList(), &a);
    EXPECT_EQ(a.Next(), nullptr);
}

// The dialog for the Tab cases, in creation order: button One, disabled button Two, radio set A
// (three, the middle one selected), button Three, a region, radio set B (two, none selected),
// an edit box whose window is disabled.
class TabRing {
  public:
    // Members are constructed in the order of their declaration, so one, two, a, three and b join
    // the dialog in that order. The region and the edit box are initialised in the body and
    // therefore come after b. Reordering the members would change the Tab order.
    explicit TabRing(DialogWinTest& t, DialogWin& dlg)
        : one(t.Button(1, 10, "One")), two(t.Button(2, 35, "Two")), a(dlg, 3, 3, 120, 10, 1),
          three(t.Button(4, 60, "Three")), b(dlg, 6, 2, 200, 10, -1) {
        two.Disable();
        tagRECT r = {10, 150, 60, 180};
        region.Init(dlg, 5, r);
        tagRECT er = {200, 100, 260, 118};
        edit.DlgControl::Init(dlg, DC_EDITBOX, 7, er);
        // The window is disabled, yet the expected rings below include "Edit": the search for the
        // next control does not go by the state of this window.
        edit.hControl = Child(dlg.MSScreen()->hWnd, WS_TABSTOP | WS_DISABLED, 200, 100);
    }
    ~TabRing() { DestroyWindow(edit.hControl); }

    // The controls that must be skipped are named too, so that a wrong stop shows up in a failure
    // as "Two" or "B0" and not just as "none".
    std::map<HWND, std::string> Names() const {
        return {{one.hControl, "One"},    {two.hControl, "Two"}, {a.Button(0), "A0"},
                {a.Button(1), "A1"},      {a.Button(2), "A2"},   {three.hControl, "Three"},
                {region.hControl, "Rgn"}, {b.Button(0), "B0"},   {b.Button(1), "B1"},
                {edit.hControl, "Edit"}};
    }

    SButton& one;
    SButton& two;
    Radios a;
    SButton& three;
    SRegion region;
    Radios b;
    SEditBox edit;
};

TEST_F(DialogWinTest, TabGoesRoundTheFocusableControlsBothWays) {
    TabRing ring(*this, *dlg);
    std::map<HWND, std::string> names = ring.Names();
    auto focusName = [&] {
        auto it = names.find(GetFocus());
        return it == names.end() ? std::string("none") : it->second;
    };
    // Starting from One, the forward walk skips disabled Two, enters set A at its selected button,
    // passes the region and the unselected set B, and reaches Edit. The fifth step is there to
    // prove the wrap: after One comes A1 again, and backwards after One comes Edit again.
    const struct {
        const char* name;
        bool backwards;
        Log expected;
    } kCases[] = {
        {"forwards", false, {"A1", "Three", "Edit", "One", "A1"}},
        {"backwards", true, {"Edit", "Three", "A1", "One", "Edit"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each row starts from One with its messages handled, so the second does not depend on
        // where the first ended.
        ring.one.Focus();
        Pump();
        Log seen;
        for (size_t i = 0; i < c.expected.size(); i++) {
            Tab(c.backwards);
            seen.push_back(focusName());
        }
        EXPECT_EQ(seen, c.expected);
    }
}

// With a single candidate the search has to come full circle and settle on the control it started
// from. With no candidate it has to stop as well, and not loop for ever.
TEST_F(DialogWinTest, FocusStaysWhereItIsWhenNothingElseCanTakeIt) {
    // A ring of a disabled button, a radio set without a selection and one enabled button.
    SButton& off = AddButton(1, tagRECT{10, 10, 70, 30}, "Off");
    off.Disable();
    Radios none(*dlg, 2, 3, 120, 10, -1);
    SButton& only = AddButton(3, tagRECT{10, 60, 70, 80}, "Only");
    only.Focus();
    Pump();
    Tab();
    EXPECT_EQ(GetFocus(), HWND(only.hControl));
    Tab(true);
    EXPECT_EQ(GetFocus(), HWND(only.hControl));

    // Nothing at all can take it: the search ends, from the dialog and from a radio button.
    only.Disable();
    Pump();
    // The focus is set directly, because Tab does not enter a set that has no selection.
    SetFocus(none.Button(1));
    Tab();
    EXPECT_EQ(GetFocus(), none.Button(1));
    SetFocus(Top());
    MSSETFOCUSTONEXTWINDOW(dlg.get(), 0, MS_FOCUSNEXT);
    EXPECT_EQ(GetFocus(), Top());
}

TEST_F(DialogWinTest, RadioSetAloneWithoutSelectionEndsTheSearch) {
    Radios none(*dlg, 2, 3, 120, 10, -1);
    SetFocus(none.Button(0));
    Tab();
    EXPECT_EQ(GetFocus(), none.Button(0));
    // The stop inside a set is its selected button and not the focused one, so from button 0 the
    // same Tab now leads to button 2 of the same set.
    none.set.curSel = 2;
    Tab();
    EXPECT_EQ(GetFocus(), none.Button(2));
}

// The switch governs both Tab and the move to the default control in Show. While it is off the
// focus stays on a, although b is marked as the default; once it is on again, a second Show of the
// visible dialog moves the focus to b.
TEST_F(DialogWinTest, WithoutFocusSwitchingTabAndShowLeaveTheFocus) {
    SButton& a = AddButton(1, tagRECT{10, 10, 70, 30}, "A");
    SButton& b = AddButton(2, tagRECT{10, 40, 70, 60}, "B");
    b.MakeDefault();
    dlg->FocusSwitching(0);
    EXPECT_EQ(dlg->FocusSwitching(), 0);
    a.Focus();
    Pump();
    Tab();
    EXPECT_EQ(GetFocus(), HWND(a.hControl));
    dlg->Show();
    EXPECT_EQ(GetFocus(), HWND(a.hControl));
    dlg->FocusSwitching(1);
    dlg->Show();
    EXPECT_EQ(GetFocus(), HWND(b.hControl));
}

// The numbers in the rows are indexes into made, starting at 0, while the identifiers start at 1:
// marked 2 is the button with identifier 3.
TEST_F(DialogWinTest, DefaultFocusGoesToTheMarkedControlOrTheNextThatCanTakeIt) {
    const struct {
        const char* name;
        int marked;   // -1: none
        int disabled; // -1: none
        int expected;
    } kCases[] = {
        {"marked", 2, -1, 2},
        {"no mark: the head", -1, -1, 0},
        {"marked but disabled: the next", 1, 1, 2},
        {"head disabled: the next", -1, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SButton* made[3];
        for (int i = 0; i < 3; i++)
            made[i] =
                &AddButton(short(i + 1), tagRECT{10, Int(10 + 30 * i), 70, Int(30 + 30 * i)}, "X");
        if (c.marked >= 0) made[c.marked]->MakeDefault();
        // The field is cleared directly and not through Disable(), so the search has to honour the
        // field itself.
        if (c.disabled >= 0) made[c.disabled]->enabled = 0;
        // Parking the focus on the dialog window makes sure that a button found focused afterwards
        // got there through the call under test.
        SetFocus(Top());
        dlg->SetDefaultControlFocus();
        EXPECT_EQ(GetFocus(), HWND(made[c.expected]->hControl));
        // Destroyed buttons leave the dialog's list, so the next row starts with an empty one and
        // its own head.
        buttons.clear();
        Pump();
    }
}

// An empty expected log means that no callback may run. Return and Escape count only without
// Shift, whereas a letter presses its control with or without Shift or Ctrl.
TEST_F(DialogWinTest, ReturnEscapeAndHotKeysPressTheirControls) {
    enum Mod { NONE, SHIFT, CTRL };
    const struct {
        const char* name;
        Mod mod;
        UINT vk;
        Log expected;
    } kCases[] = {
        {"Return", NONE, VK_RETURN, {"click 1"}},
        {"Escape", NONE, VK_ESCAPE, {"click 2"}},
        {"Shift+Return is no default press", SHIFT, VK_RETURN, {}},
        {"Shift+Escape", SHIFT, VK_ESCAPE, {}},
        {"S", NONE, 'S', {"click 3"}},
        {"Ctrl+S", CTRL, 'S', {"click 3"}},
        {"Shift+S", SHIFT, 'S', {"click 3"}},
        {"disabled button's key", NONE, 'D', {}},
        {"check box", NONE, 'C', {"check 4 1"}},
        {"radio entry", NONE, 'R', {"sel 6 1"}},
        {"no one's key", NONE, 'Z', {}},
    };
    SButton& ok = AddButton(1, tagRECT{10, 10, 70, 30}, "OK");
    SButton& cancel = AddButton(2, tagRECT{10, 40, 70, 60}, "Cancel");
    SButton& save = AddButton(3, tagRECT{10, 70, 70, 90}, "~Save");
    SButton& off = AddButton(5, tagRECT{10, 100, 70, 120}, "~Delete");
    off.Disable();
    Check check(*dlg, 4, 100, 10, 'c');
    Radios radios(*dlg, 6, 2, 100, 40, 0, " r");
    ok.MakeDefaultOnEnterKey();
    cancel.MakeDefaultOnEscapeKey();
    EXPECT_EQ(dlg->DefaultButton(), &ok);
    EXPECT_EQ(dlg->ESCDefaultButton(), &cancel);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both states are reset for each row: "check 4 1" needs a box that was off, and "sel 6 1"
        // a set that was on button 0.
        check.box.cbState = 0;
        radios.set.curSel = 0;
        // The focus sits on Save, which is neither default, so "click 1" for Return shows that the
        // Enter default wins over the focused button.
        save.Focus();
        Pump();
        // Cleared after the focus change, so that only the key itself can add entries.
        gLog.clear();
        UINT modKey = c.mod == SHIFT ? VK_SHIFT : VK_CONTROL;
        if (c.mod != NONE) platform::HostKey(modKey, true);
        wintest::Key(c.vk);
        Pump();
        if (c.mod != NONE) platform::HostKey(modKey, false);
        Pump();
        EXPECT_EQ(gLog, c.expected);
        // A press from the keyboard must not leave the mouse captured by the button.
        EXPECT_EQ(GetCapture(), HWND(0));
    }
}

// Destroys the dialog window from inside a button's own click callback, then logs to show that
// control came back here.
void CloseTheDialog(short) {
    DestroyWindow(ctltest::gDialog->MSScreen()->hWnd);
    gLog.push_back("closed");
}

TEST_F(DialogWinTest, DefaultButtonMayCloseTheDialog) {
    SButton& ok = AddButton(1, tagRECT{10, 10, 70, 30}, "OK");
    ok.SetClick(CloseTheDialog);
    ok.MakeDefaultOnEnterKey();
    ok.Focus();
    Pump();
    wintest::Key(VK_RETURN);
    Pump();
    EXPECT_EQ(gLog, (Log{"closed"}));
    // The DialogWin object outlives its window, which is why Top() can still be called. The child
    // window went with its parent, and the button has to have forgotten its handle.
    EXPECT_FALSE(IsWindow(Top()));
    EXPECT_EQ(ok.hControl, 0);
}

TEST_F(DialogWinTest, ChildNotificationsReachTheirControls) {
    HWND dlgWnd = Top();
    HWND list = Child(dlgWnd, 0, 10, 10, "TestControl");
    HWND editWnd = Child(dlgWnd, 0, 10, 40, "TestControl");
    SEditBox edit;
    tagRECT er = {10, 40, 70, 58};
    edit.DlgControl::Init(*dlg, DC_EDITBOX, 12, er);
    edit.hControl = editWnd;
    edit.SetOnChanged(OnChanged);
    // The object pointer in this long is how a notification from the edit window finds its
    // SEditBox. The list window leaves the long at zero.
    SetWindowLong(editWnd, 8, reinterpret_cast<LONG_PTR>(&edit));

    // listNotices is a running total, since gNotices is not cleared between rows: two notices for
    // the list, then none from the last two rows.
    const struct {
        HWND from;
        WORD code;
        Log log;
        size_t listNotices;
    } kCases[] = {
        {list, 1, {}, 1},
        {list, 2, {}, 2},
        {editWnd, 0x300, {"changed 12"}, 2},
        {list, 0x100, {}, 2}, // another code: the event window's business
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        gLog.clear();
        // The handle travels in the low half of lParam and the code in the high half. The logged
        // 12 is the identifier of the edit box object, not the 33 sent here.
        SendMessage(dlgWnd, WM_COMMAND, 33, MAKELONG(c.from, c.code));
        EXPECT_EQ(gLog, c.log);
        EXPECT_EQ(gNotices[list].size(), c.listNotices);
    }
    ASSERT_EQ(gNotices[list].size(), 2u);
    EXPECT_EQ(gNotices[list][1].first, 33u);
    EXPECT_EQ(gNotices[list][1].second, MAKELONG(list, 2));
    DestroyWindow(list);
}

TEST_F(DialogWinTest, ScrollMessagesOfAScrollBarControlBecomeItsCallbacks) {
    HWND bar = Child(Top(), 0, 10, 10, "TestControl");
    SScrollBar sb;
    tagRECT r = {10, 10, 70, 28};
    sb.DlgControl::Init(*dlg, DC_SCROLLBAR, 14, r);
    sb.hControl = bar;
    sb.pfScrolled = OnScrolled;
    sb.pfDragging = OnDragging;
    sb.nPageSize = 4;
    // For a scroll bar the object goes at offset 4, because offset 8 holds the position.
    SetWindowLong(bar, 4, reinterpret_cast<LONG_PTR>(&sb));
    // The rows share one bar and build on each other: 0 goes to 1, a page of 4 makes 5 and then 9,
    // and 13 is cut to 10. Tracking reports 3 but leaves the value at 10; only the final thumb
    // position stores 3, and a line up makes 2.
    const struct {
        WORD code;
        short pos;
        const char* log;
        Int value;
    } kCases[] = {
        {SB_LINEDOWN, 0, "scrolled 1", 1},    {SB_PAGEDOWN, 0, "scrolled 5", 5},
        {SB_PAGEDOWN, 0, "scrolled 9", 9},    {SB_PAGEDOWN, 0, "scrolled 10", 10},
        {SB_THUMBTRACK, 3, "dragging 3", 10}, {SB_THUMBPOSITION, 3, "scrolled 3", 3},
        {SB_LINEUP, 0, "scrolled 2", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.log);
        gLog.clear();
        // The message goes to the dialog, not to the bar, and the bar's handle in the high half
        // says which control is meant. The low half is the thumb position, used by the two thumb
        // codes.
        SendMessage(Top(), WM_HSCROLL, c.code, MAKELONG(WORD(c.pos), bar));
        EXPECT_EQ(gLog, Log{c.log});
        EXPECT_EQ(sb.nScrollValue, c.value);
    }
}

} // namespace
