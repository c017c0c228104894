// List boxes, combo boxes, edit boxes, scroll bars and static texts in a dialog on the headless
// display: their notifications reaching the callbacks once, Tab, Return and Escape handed to the
// dialog, the edit box's key filter, the scroll bar's values, static borders, alert boxes, and
// Tab through a dialog of every kind of control.
#include <cstring>
#include <string>

#include "../control/controltest.h"
#include "ms/msctrl.h"
#include "ms/msinit.h"
#include "platform/user/hostinput.h"

namespace {

using ctltest::DialogTest;
using ctltest::gLog;
using ctltest::Pump;
using Log = std::vector<std::string>;

void OnSel(short id) {
    ctltest::Note("sel", id);
}
void OnDbl(short id) {
    ctltest::Note("dbl", id);
}
void OnChanged(short id) {
    ctltest::Note("changed", id);
}
void OnScrolled(short v) {
    gLog.push_back("scrolled " + std::to_string(v));
}
void OnDragging(short v) {
    gLog.push_back("dragging " + std::to_string(v));
}
// The answer OnKey gives for keys other than 'x'; nonzero lets the character through.
short gKeep = 1;
// Logs the key before deciding, so a refused character still leaves a line in the log.
short OnKey(short id, short key) {
    gLog.push_back("key " + std::to_string(id) + " " + std::to_string(key));
    return key == 'x' ? 0 : gKeep;
}

class StdCtlTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        dlg->SetBackground(7);
        Pump();
    }
    // The modifier is held while the key is handled (the dialog reads Shift as it is now).
    void Key(UINT vk, UINT modifier = 0) {
        // Each step is pumped before the next, so the modifier's press is handled before the key
        // and its release after it.
        if (modifier) platform::HostKey(modifier, true);
        Pump();
        wintest::Key(vk);
        Pump();
        if (modifier) platform::HostKey(modifier, false);
        Pump();
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
        Pump();
        // Moves the clock on so that the next click is not paired with this one as a double click.
        platform::ClockAdvance(1000);
    }
    void Type(const char* s) {
        // Letter keys have the codes of the capital letters, so 'a' becomes 'A' by taking off 32.
        // Shift is not held, which is why typing "AB" puts "ab" into a box.
        for (; *s; s++)
            Key(UINT(*s >= 'a' && *s <= 'z' ? *s - 32 : *s));
    }
    std::string Contents(SEditBox& e) {
        char buf[512];
        e.Get(buf);
        return buf;
    }
};

TEST_F(StdCtlTest, ListBoxReportsSelectionAndDoubleClickOnce) {
    SListBox list;
    tagRECT r = {10, 10, 150, 110};
    list.Init(*dlg, 4, &r);
    list.SetSelectionChange(OnSel);
    list.SetDblClick(OnDbl);
    for (const char* s : {"one", "two", "three"})
        list.AddItem(s);
    Pump();
    EXPECT_EQ(list.NumItems(), 3);
    // The junk shows that GetSelection writes an empty string when nothing is selected and does
    // not merely leave the buffer alone.
    char buf[32] = "junk";
    list.GetSelection(buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(list.GetSelection(), -1);
    // The row height depends on the font, so it is asked of the control and not written down here.
    const int ih = int(SendMessage(list.hControl, LB_GETITEMHEIGHT, 0, 0));
    // One and a half rows below the top of the list is the middle of the second item, "two".
    Click(40, 12 + ih + ih / 2);
    // These two clicks come without a clock step between them and so form a double click. The item
    // is already selected, so no second "sel" line is expected.
    wintest::Click(Top(), 40, 12 + ih + ih / 2);
    wintest::Click(Top(), 40, 12 + ih + ih / 2);
    Pump();
    EXPECT_EQ(gLog, (Log{"sel 4", "dbl 4"}));
    list.GetSelection(buf);
    EXPECT_STREQ(buf, "two");
    list.GetLBItem(2, buf);
    EXPECT_STREQ(buf, "three");
    list.ClearItem(0);
    EXPECT_EQ(list.NumItems(), 2);
    // Item 1 was selected; with item 0 gone the same item has index 0.
    EXPECT_EQ(list.GetSelection(), 0);
    list.ClearItems();
    EXPECT_EQ(list.NumItems(), 0);
    // The window goes with the dialog; the object learns it.
    DestroyWindow(Top());
    EXPECT_EQ(list.hControl, 0u);
}

TEST_F(StdCtlTest, ComboBoxChoiceReachesItsCallbackAndReturnStaysWithAnOpenList) {
    SButton& ok = AddButton(1, tagRECT{200, 150, 280, 180}, "OK");
    ok.MakeDefaultOnEnterKey();
    SComboBox combo;
    tagRECT r = {10, 10, 150, 110};
    combo.Init(*dlg, 6, &r);
    combo.SetSelectionChange(OnSel);
    for (const char* s : {"red", "green", "blue"})
        combo.AddItem(s);
    EXPECT_EQ(combo.NumItems(), 3);
    Pump();
    SetFocus(combo.hControl);
    // With the list closed, Down chooses the first item at once.
    Key(VK_DOWN);
    EXPECT_EQ(combo.GetSelection(), 0);
    // F4 opens the list, so the Return two lines below meets an open list.
    Key(VK_F4);
    Key(VK_DOWN);
    Key(VK_RETURN); // closes the list with its choice, and presses nothing
    EXPECT_EQ(combo.GetSelection(), 1);
    Key(VK_RETURN); // now the dialog's
    char buf[16];
    combo.GetCBItem(2, buf);
    EXPECT_STREQ(buf, "blue");
    // One "sel" line for each of the two choices, red and then green, and one click from the
    // second Return alone.
    EXPECT_EQ(gLog, (Log{"sel 6", "sel 6", "click 1"}));
}

TEST_F(StdCtlTest, EditBoxHandsDialogKeysOnAndFiltersCharacters) {
    SButton& ok = AddButton(1, tagRECT{200, 150, 280, 180}, "OK");
    ok.MakeDefaultOnEnterKey();
    SEditBox one;
    one.Init(*dlg, 8, 10, 10, 150, "start");
    one.SetOnChanged(OnChanged);
    one.SetOnKeyDown(OnKey);
    Pump();
    // The box must have the focus before typing, as keys go to the focused window.
    SetFocus(one.hControl);
    Pump();
    // The focus selected everything; typing replaces it, 'x' is kept out by the filter.
    Type("AXB");
    EXPECT_EQ(Contents(one), "ab");
    Key(VK_RETURN);
    EXPECT_EQ(Contents(one), "ab");
    // The Return character reaches the filter too, and goes no further.
    EXPECT_EQ(gLog, (Log{"key 8 97", "changed 8", "key 8 120", "key 8 98", "changed 8", "key 8 13",
                         "click 1"}));
    gLog.clear();
    SetFocus(one.hControl); // the pressed button took it
    // Ctrl+F3 released calls the filter with its key; Ctrl+F6 does not.
    Key(VK_F3, VK_CONTROL);
    Key(VK_F6, VK_CONTROL);
    // The filter gets 690 here, not the plain VK_F3 code 114, so a callback can tell this key from
    // a character.
    EXPECT_EQ(gLog, (Log{"key 8 690"}));
}

TEST_F(StdCtlTest, MultiLineBoxTakesReturnAndDropsTheTabAfterTheFocus) {
    SButton& ok = AddButton(1, tagRECT{200, 150, 280, 180}, "OK");
    ok.MakeDefaultOnEnterKey();
    SEditBox one, many;
    one.Init(*dlg, 8, 10, 10, 150, "");
    tagRECT r = {10, 50, 180, 140};
    many.Init(*dlg, 9, &r, "first", MSEDIT_MULTILINE | MSEDIT_VSCROLL);
    Pump();
    EXPECT_EQ(many.bMulti, 1);
    // The focus starts in the single-line box so that Tab, and not SetFocus, brings it to the
    // other one.
    SetFocus(one.hControl);
    Key(VK_TAB); // to the box of several lines; the Tab's character is dropped
    EXPECT_EQ(GetFocus(), HWND(many.hControl));
    EXPECT_EQ(Contents(one), "");
    // The caret stands after the five letters of "first", so the Return below adds its line break
    // at the end.
    EXPECT_EQ(many.MLGetCursorPosition(), 5);
    Key(VK_RETURN); // the default button is pressed and takes the focus
    SetFocus(many.hControl);
    // The buffer size used as a position is the end of the text, so typing continues on the second
    // line.
    many.MLSetCursorPosition(many.MLGetBufferSize());
    Type("AB");
    EXPECT_EQ(Contents(many), "first\r\nab");
    EXPECT_EQ(gLog, (Log{"click 1"}));
    EXPECT_EQ(many.MLGetLineCount(), 2);
    // Positions count both characters of the line break: 5 letters and 2 for "\r\n" put the second
    // line at 7, and its two letters bring the buffer size to 9.
    EXPECT_EQ(many.MLGetLinePosition(1), 7);
    EXPECT_EQ(many.MLGetLineLength(0), 5);
    EXPECT_EQ(many.MLGetLineLength(1), 2);
    // A line number past the last line gives length 0.
    EXPECT_EQ(many.MLGetLineLength(7), 0);
    EXPECT_EQ(many.MLLineNumberOfPosition(8), 1);
    EXPECT_EQ(many.MLGetBufferSize(), 9);
    EXPECT_EQ(many.MLCheckEOL(), 1);
    many.MLSetCursorPosition(2);
    // Position 2 is inside "first", so this is not the end of a line; moving there gives 5.
    EXPECT_EQ(many.MLCheckEOL(), 0);
    many.MLMoveCursorEOL();
    EXPECT_EQ(many.MLGetCursorPosition(), 5);
    many.MLInsertString("!");
    char line[8];
    // The size includes the terminator: 4 leaves room for "fir", and the returned count is 3.
    EXPECT_EQ(many.MLGetLine(0, line, 4), 3);
    EXPECT_STREQ(line, "fir");
    EXPECT_EQ(many.MLGetLine(0, line, sizeof line), 6);
    EXPECT_STREQ(line, "first!");
}

TEST_F(StdCtlTest, ScrollBarValuesRangesAndPageSize) {
    SScrollBar bar;
    tagRECT r = {250, 10, 266, 190};
    bar.Init(*dlg, 10, &r, MSSCROLL_VERTICAL);
    bar.SetScrolled(OnScrolled);
    bar.SetDragging(OnDragging);
    Pump();
    short lo, hi;
    // A bar that was given no range runs from 1 to 100 and starts at its minimum.
    bar.GetRange(&lo, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(bar.GetValue(), 1);
    Click(258, 14); // the upper arrow: below the minimum stays the minimum
    EXPECT_EQ(bar.GetValue(), 1);
    bar.SetPageSize(10);
    Click(258, 150); // the page below the thumb
    // The page is added to the value: 1 + 10 gives 11.
    EXPECT_EQ(bar.GetValue(), 11);
    // Dragging reports positions only; the release stores its place.
    Press(258, 40);
    Move(258, 100);
    Pump();
    EXPECT_EQ(bar.GetValue(), 11);
    Release(258, 100);
    Pump();
    EXPECT_GT(bar.GetValue(), 11);
    // Two clicks, at least one drag and the release make four lines; the check also guards the
    // indexing below.
    ASSERT_GE(gLog.size(), 4u);
    EXPECT_EQ(gLog[0], "scrolled 1");
    EXPECT_EQ(gLog[1], "scrolled 11");
    // rfind with position 0 tests for a prefix; the dragged position depends on the bar's geometry
    // and is not fixed here.
    EXPECT_EQ(gLog[2].rfind("dragging ", 0), 0u);
    EXPECT_EQ(gLog.back(), "scrolled " + std::to_string(bar.GetValue()));
    // A page of 200 does not fit the range 1 to 100: the call returns 99, the distance between its
    // ends, and the page size stays 10.
    EXPECT_EQ(bar.SetPageSize(200), 99);
    EXPECT_EQ(bar.PageSize(), 10);
    bar.SetRange(5, 8);
    // The value was above 11 and goes to the new minimum; moving it to the nearest end would have
    // given 8.
    EXPECT_EQ(bar.GetValue(), 5);
    bar.SetValue(50);
    // SetValue, in contrast, takes the nearest end of the range.
    EXPECT_EQ(bar.GetValue(), 8);
    bar.Disable();
    EXPECT_FALSE(IsWindowEnabled(bar.hControl));
}

TEST_F(StdCtlTest, StaticTextBordersAndText) {
    SStatic st;
    tagRECT r = {20, 20, 120, 44};
    st.Init(*dlg, 11, &r, "Label", MSSTATIC_THINBORDER | MSSTATIC_UPBORDER);
    Pump();
    std::vector<uint8_t> px = ctltest::Shown(st.hControl);
    // Reads one shown pixel as 0xRRGGBB through the palette. The row length 100 is the control's
    // width, 120 - 20, and must change with the rectangle.
    auto at = [&](int x, int y) {
        const UChar* c = platform::GetHardwarePalette().rgb[px[size_t(y) * 100 + x]];
        return int(c[0]) << 16 | int(c[1]) << 8 | int(c[2]);
    };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(0, 10), 0);
    EXPECT_EQ(at(50, 0), 0);
    EXPECT_NE(at(1, 1), 0xFFFFFF); // only the outline, no raised edge
    st.SetStyle(MSSTATIC_UPBORDER);
    // Asks for a repaint, so that the next Pump draws the control in the new style before its
    // pixels are read.
    InvalidateRect(st.hControl, nullptr, TRUE);
    Pump();
    px = ctltest::Shown(st.hControl);
    EXPECT_EQ(at(1, 5), 0xFFFFFF);
    EXPECT_EQ(st.GetStyle(), MSSTATIC_UPBORDER);
    const std::string longText(400, 'q');
    st.Set(longText.c_str());
    char buf[255];
    st.Get(buf);
    // Get is told no buffer size, so callers need 255 bytes: a 400-character text is cut to 254
    // and the terminator.
    EXPECT_EQ(strlen(buf), 254u);
    // A static text takes no input and never the focus; it learns when its window goes.
    EXPECT_FALSE(IsWindowEnabled(st.hControl));
    DestroyWindow(Top());
    EXPECT_EQ(st.hControl, 0u);
}

TEST_F(StdCtlTest, TabVisitsEveryKindThatTakesTheFocusInOrder) {
    SButton& b = AddButton(1, tagRECT{200, 150, 280, 180}, "OK");
    SEditBox edit;
    edit.Init(*dlg, 2, 10, 10, 100, "");
    SListBox list;
    tagRECT lr = {10, 45, 100, 90};
    list.Init(*dlg, 3, &lr);
    SStatic st;
    tagRECT sr = {110, 45, 190, 60};
    st.Init(*dlg, 4, &sr, "skip", 0);
    SScrollBar bar;
    tagRECT br = {280, 10, 296, 100};
    bar.Init(*dlg, 5, &br, MSSCROLL_VERTICAL);
    SComboBox combo;
    tagRECT cr = {10, 100, 100, 160};
    combo.Init(*dlg, 6, &cr);
    SCheckBox check;
    check.Init(*dlg, 7, 110, 70, "Check");
    SRadioSet radios;
    tagRECT rr = {110, 100, 190, 150};
    radios.Init(*dlg, 8, &rr, 1, "a_^b");
    Pump();
    SetFocus(b.hControl);
    std::vector<HWND> order;
    // Six controls take the focus, so the seventh Tab shows the order wrapping round to the edit
    // box. The static text and the scroll bar are passed over, and the radio set is entered at the
    // entry chosen in its Init.
    for (int i = 0; i < 7; i++) {
        Key(VK_TAB);
        order.push_back(GetFocus());
    }
    EXPECT_EQ(order,
              (std::vector<HWND>{HWND(edit.hControl), HWND(list.hControl), HWND(combo.hControl),
                                 HWND(check.hControl), HWND(radios.Entries()[1].hCtrl),
                                 HWND(b.hControl), HWND(edit.hControl)}));
    Key(VK_TAB, VK_SHIFT);
    EXPECT_EQ(GetFocus(), HWND(b.hControl));
}

// ---- alert boxes ----

std::vector<UINT> gKeys;
// The index of the next key in gKeys; both are set again before each box.
size_t gNext = 0;
std::string gBox;

// Runs as the idle hook while MSALERTBOX waits, since the test itself can't act until that call
// returns. Each call notes the title of the box and presses one key, so the box can handle it
// before the next; false means there are no keys left.
bool GiveKey(void*) {
    if (HWND box = FindWindow(MESSAGEBOX_CLASS, nullptr)) {
        char buf[128] = "";
        GetWindowText(box, buf, sizeof buf);
        gBox = buf;
    }
    if (gNext >= gKeys.size()) return false;
    UINT vk = gKeys[gNext++];
    platform::HostKey(vk, true);
    platform::HostKey(vk, false);
    return true;
}

TEST_F(StdCtlTest, AlertBoxAnswersInTheLibrarysCodes) {
    // Tab moves along the buttons before Return presses one, so {VK_TAB, VK_TAB, VK_RETURN} picks
    // the third. The value 77 stands for an unlisted button choice, and it is answered with OK.
    const struct {
        short buttons;
        std::vector<UINT> keys;
        short answer;
    } kCases[] = {
        {1, {VK_RETURN}, MSALERT_OK},
        {2, {VK_ESCAPE}, MSALERT_CANCEL},
        {4, {VK_TAB, VK_RETURN}, MSALERT_NO},
        {4, {VK_RETURN}, MSALERT_YES},
        {8, {VK_ESCAPE}, MSALERT_CANCEL},
        {16, {VK_TAB, VK_TAB, VK_RETURN}, MSALERT_IGNORE},
        {16, {VK_TAB, VK_RETURN}, MSALERT_RETRY},
        {32, {VK_RETURN}, MSALERT_RETRY},
        {77, {VK_RETURN}, MSALERT_OK},
    };
    for (const auto& c : kCases) {
        gKeys = c.keys;
        gNext = 0;
        platform::SetIdleHook(GiveKey, nullptr);
        short answer = MSALERTBOX("Something happened", 7, c.buttons);
        // The hook is removed at once, so it can't feed keys to a window opened later.
        platform::SetIdleHook(nullptr, nullptr);
        EXPECT_EQ(answer, c.answer) << c.buttons;
        // The form with a number takes its title from the library; the form with two texts, below,
        // shows the caller's own.
        EXPECT_EQ(gBox, "Potentially fatal error");
    }
    gKeys = {VK_RETURN};
    gNext = 0;
    platform::SetIdleHook(GiveKey, nullptr);
    EXPECT_EQ(MSALERTBOX("Title", "Text", 3, 1), MSALERT_OK);
    platform::SetIdleHook(nullptr, nullptr);
    EXPECT_EQ(gBox, "Title");
}

} // namespace
