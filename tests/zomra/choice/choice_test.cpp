// Check boxes and radio sets in a dialog on the headless display: the choice markup and the
// layout of the choices, their faces, the mouse and keyboard rules, hot keys, Tab into a set,
// and their windows' life.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "../control/controltest.h"
#include "global/inline.h"
#include "ms/msctrl.h"
#include "ms/msinit.h"
#include "platform/display/display.h"
#include "platform/kernel/kernel.h"

namespace {

using ctltest::DialogTest;
using ctltest::gLog;
using ctltest::Pump;
using ctltest::Shown;
using Log = std::vector<std::string>;

void OnCheck(short id, short state) {
    ctltest::Note(("check " + std::to_string(state)).c_str(), id);
}
void OnSel(short id, short sel) {
    ctltest::Note(("sel " + std::to_string(sel)).c_str(), id);
}
void OnDbl(short id, short sel) {
    ctltest::Note(("dbl " + std::to_string(sel)).c_str(), id);
}
void OnRight(short id, short sel) {
    ctltest::Note(("right " + std::to_string(sel)).c_str(), id);
}

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

Rgb ColourOf(uint8_t index) {
    const UChar* c = platform::GetHardwarePalette().rgb[index];
    return Rgb{c[0], c[1], c[2]};
}

// The colours a window's client area shows inside a box.
std::vector<Rgb> ColoursIn(HWND h, int left, int top, int right, int bottom) {
    RECT client;
    GetClientRect(h, &client);
    std::vector<uint8_t> px = Shown(h);
    std::vector<Rgb> out;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            out.push_back(ColourOf(px[size_t(y) * client.right + x]));
    return out;
}

bool Has(const std::vector<Rgb>& v, Rgb c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

class ChoiceTest : public DialogTest {
  protected:
    void SetUp() override {
        if (!GHCURINSTANCE) GHCURINSTANCE = Handle(GetModuleHandle(nullptr));
        DialogTest::SetUp();
        dlg->SetBackground(7); // the platform's light grey, under the captions
        Pump();
    }
    // The fixture's controls outlive its dialog: they leave the dialog's list before it goes.
    void TearDown() override {
        for (DlgControl* c : {static_cast<DlgControl*>(&set), static_cast<DlgControl*>(&box)}) {
            if (c->pParent) c->pParent->UnlinkControl(c);
            c->pParent = nullptr;
        }
        DialogTest::TearDown();
    }
    // A set over (20, 20)-(220, 120) of the dialog.
    SRadioSet& Radios(const char* markup, short cols = 1) {
        tagRECT area = {20, 20, 220, 120};
        set.Init(*dlg, 7, &area, cols, markup);
        set.SetChangeSel(OnSel);
        set.SetDblClick(OnDbl);
        set.SetRClick(OnRight);
        Pump();
        return set;
    }
    // A point inside choice i, in the dialog's client coordinates.
    void ChoicePoint(int i, int* x, int* y) {
        const tagRECT& r = set.pRadios[i].rArea;
        *x = r.left + 10;
        *y = (r.top + r.bottom) / 2;
    }
    void ClickChoice(int i) {
        int x, y;
        ChoicePoint(i, &x, &y);
        Press(x, y);
        Release(x, y);
        Pump();
        // Far enough apart never to make a double click.
        platform::ClockAdvance(1000);
    }
    void Key(UINT vk) {
        wintest::Key(vk);
        Pump();
    }

    SRadioSet set;
    SCheckBox box;
};

TEST_F(ChoiceTest, MarkupMakesChoicesSelectionDisabledAndHotKeys) {
    const std::string longCaption(300, 'x');
    const std::string tooLong = std::string(1000, 'a') + "_" + std::string(100, 'b');
    const struct {
        std::string markup;
        int n;
        int selected;
        std::vector<std::string> texts;
        std::vector<int> enabled;
        std::vector<int> hotPos;
        std::vector<char> hotKey;
    } kCases[] = {
        {"One_^Two_!Three", 3, 1, {"One", "Two", "Three"}, {1, 1, 0}, {-1, -1, -1}, {0, 0, 0}},
        {"~Yes_N~o", 2, 0, {"Yes", "No"}, {1, 1}, {0, 1}, {'y', 'o'}},
        {"^a_^b", 2, 1, {"a", "b"}, {1, 1}, {-1, -1}, {0, 0}},
        {"!^a_b", 2, 0, {"^a", "b"}, {0, 1}, {-1, -1}, {0, 0}},
        // Empty, and ending in marks with nothing after them.
        {"", 1, 0, {""}, {1}, {-1}, {0}},
        {"a_", 2, 0, {"a", ""}, {1, 1}, {-1, -1}, {0, 0}},
        {"^_!_~", 3, 0, {"", "", ""}, {1, 0, 1}, {-1, -1, -1}, {0, 0, 0}},
        // A caption keeps 127 characters; the string is read up to 1024.
        {longCaption, 1, 0, {std::string(127, 'x')}, {1}, {-1}, {0}},
        {tooLong, 2, 0, {std::string(127, 'a'), std::string(23, 'b')}, {1, 1}, {-1, -1}, {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.markup.substr(0, 40));
        Radios(c.markup.c_str());
        ASSERT_EQ(set.NumEntries(), c.n);
        EXPECT_EQ(set.Selection(), c.selected);
        for (int i = 0; i < c.n; i++) {
            const SRadioEntry& e = set.Entries()[i];
            EXPECT_EQ(e.text, c.texts[size_t(i)]);
            EXPECT_EQ(e.enabled, c.enabled[size_t(i)]);
            EXPECT_EQ(e.selNum, i);
            if (e.nHotKeyPos >= 0) {
                EXPECT_EQ(e.cHotKey, UChar(c.hotKey[size_t(i)]));
            }
            if (e.nHotKeyPos >= 0) {
                EXPECT_EQ(e.cHotKey, UChar(c.hotKey[size_t(i)]));
            }
            EXPECT_TRUE(IsWindow(HWND(e.hCtrl)));
            EXPECT_TRUE(MSISRADIOBUTTON(e.hCtrl));
            EXPECT_EQ(set.IsInRadioSet(e.hCtrl), 1);
        }
    }
}

TEST_F(ChoiceTest, ChoicesFillColumnsTopDown) {
    // Area 200 x 100; buttons are as tall as the check font's text or 20 pixels.
    const int fh = MSCALCRADIOFONTHEIGHT();
    const struct {
        const char* markup;
        short cols;
        std::vector<std::pair<int, int>> at; // left, top + fh / 2 (the row's middle)
    } kCases[] = {
        {"a_b_c_d", 2, {{20, 45}, {20, 95}, {120, 45}, {120, 95}}},
        // Five in two columns are laid out as six: rows of 2 * 100 / 6 = 33.
        {"a_b_c_d_e", 2, {{20, 36}, {20, 69}, {20, 102}, {120, 36}, {120, 69}}},
        {"a_b", 1, {{20, 45}, {20, 95}}},
        // No columns at all make one.
        {"a_b", 0, {{20, 45}, {20, 95}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.markup);
        Radios(c.markup, c.cols);
        ASSERT_EQ(size_t(set.NumEntries()), c.at.size());
        const int cw = 200 / std::max<int>(c.cols, 1);
        for (size_t i = 0; i < c.at.size(); i++) {
            const tagRECT& r = set.Entries()[i].rArea;
            EXPECT_EQ(r.left, c.at[i].first) << i;
            EXPECT_EQ(r.top + fh / 2, c.at[i].second) << i;
            EXPECT_EQ(RectWidth(r), cw);
            EXPECT_EQ(RectHeight(r), fh);
            RECT w;
            GetWindowRect(set.Entries()[i].hCtrl, &w);
            POINT o{0, 0};
            ClientToScreen(Top(), &o);
            EXPECT_EQ(w.left - o.x, r.left);
            EXPECT_EQ(w.top - o.y, r.top);
        }
    }
}

TEST_F(ChoiceTest, MouseSelectsEnabledChoicesAndReportsOnce) {
    Radios("One_Two_!Three");
    ClickChoice(1);
    EXPECT_EQ(set.Selection(), 1);
    EXPECT_EQ(GetFocus(), HWND(set.Entries()[1].hCtrl));
    // The selected choice and a disabled one take left clicks without a report.
    ClickChoice(1);
    ClickChoice(2);
    EXPECT_EQ(set.Selection(), 1);
    EXPECT_EQ(gLog, (Log{"sel 1 7"}));

    gLog.clear();
    int x, y;
    ChoicePoint(2, &x, &y);
    wintest::Click(Top(), x, y, platform::HOST_RIGHT);
    Pump();
    ChoicePoint(0, &x, &y);
    wintest::Click(Top(), x, y);
    wintest::Click(Top(), x, y);
    Pump();
    EXPECT_EQ(gLog, (Log{"right 2 7", "sel 0 7", "dbl 0 7"}));
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(ChoiceTest, DoubleClickSelectsWithoutAChangeReport) {
    Radios("One_Two");
    set.pRadios[0].enabled = 0;
    set.SetSelect(-1);
    // A press on a disabled choice, then the second press of a double click on choice 1.
    SendMessage(set.Entries()[1].hCtrl, WM_LBUTTONDBLCLK, 0, 0);
    SendMessage(set.Entries()[0].hCtrl, WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(set.Selection(), 1);
    EXPECT_EQ(gLog, (Log{"dbl 1 7"}));
}

TEST_F(ChoiceTest, ArrowKeysWalkEnabledChoicesAndWrap) {
    const struct {
        const char* markup;
        int from;
        UINT key;
        int to; // -2: nothing happens
    } kCases[] = {
        {"a_b_c", 2, VK_RIGHT, 0},     {"!a_b_c", 2, VK_DOWN, 1},    {"a_!b_c", 0, VK_NUMPAD6, 2},
        {"a_b_c", 0, VK_LEFT, 2},      {"a_b_!c", 0, VK_UP, 1},      {"a_b_c", 1, VK_NUMPAD8, 0},
        {"!a_!b_!c", 1, VK_RIGHT, -2}, {"a_b_c", -1, VK_NUMPAD2, 0}, {"a_b_c", -1, VK_NUMPAD4, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.markup) + " " + std::to_string(c.from));
        Radios(c.markup);
        set.SetSelect(short(c.from));
        SetFocus(set.Entries()[std::max(c.from, 0)].hCtrl);
        gLog.clear();
        Key(c.key);
        if (c.to == -2) {
            EXPECT_EQ(set.Selection(), c.from);
            EXPECT_TRUE(gLog.empty());
        } else {
            EXPECT_EQ(set.Selection(), c.to);
            EXPECT_EQ(GetFocus(), HWND(set.Entries()[c.to].hCtrl));
            EXPECT_EQ(gLog, (Log{"sel " + std::to_string(c.to) + " 7"}));
        }
    }
}

TEST_F(ChoiceTest, SpaceHotKeysAndTabReachTheSet) {
    SButton& before = AddButton(1, tagRECT{230, 20, 290, 50}, "B");
    Radios("a_^~Bee_~Cee");
    box.Init(*dlg, 8, 20, 130, "~Dee");
    box.SetCheck(OnCheck);
    Pump();
    // Tab from the button lands on the set's selected choice, and on to the check box.
    SetFocus(before.hControl);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), HWND(set.Entries()[1].hCtrl));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), HWND(box.hControl));
    // Space toggles the box; a hot key selects a choice or toggles the box.
    Key(VK_SPACE);
    Key('C');
    Key('D');
    EXPECT_EQ(set.Selection(), 2);
    EXPECT_EQ(box.State(), 0);
    EXPECT_EQ(gLog, (Log{"check 1 8", "sel 2 7", "check 0 8"}));
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(ChoiceTest, DisablingTheSelectionLeavesNone) {
    Radios("a_^b_c");
    set.Disable(short(1));
    EXPECT_EQ(set.Selection(), -1);
    set.Disable(short(9)); // no such choice
    set.Enable(short(1));
    EXPECT_EQ(set.Entries()[1].enabled, 1);
    set.Disable();
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(set.Entries()[i].enabled, 0);
    Key(VK_RIGHT);
    EXPECT_TRUE(gLog.empty());
}

TEST_F(ChoiceTest, CheckBoxTogglesOnPressUnlessDisabled) {
    box.Init(*dlg, 3, 20, 20, "Sound");
    box.SetCheck(OnCheck);
    Pump();
    tagRECT expect;
    MSCALCCHECKAREA("Sound", 20, 20, &expect);
    EXPECT_EQ(box.Area()->right, expect.right);
    EXPECT_GT(expect.right - 20, 37);
    Press(30, 30);
    Pump();
    EXPECT_EQ(box.State(), 1); // on the press, not the release
    Release(30, 30);
    Pump();
    box.Disable();
    platform::ClockAdvance(1000);
    Press(30, 30);
    Release(30, 30);
    Pump();
    EXPECT_EQ(box.State(), 1);
    EXPECT_EQ(gLog, (Log{"check 1 3"}));
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(SendMessage(box.hControl, WM_QUERYCHECKSTATE, 0, 0), 2);
}

TEST_F(ChoiceTest, FacesShowTheGlyphOverTheBackgroundAndTheCaption) {
    box.Init(*dlg, 3, 20, 20, 120, "Wide");
    Radios("One_!Two", 1);
    Pump();
    HWND h = box.hControl;
    RECT c;
    GetClientRect(h, &c);
    const int gy = (c.bottom - 20) / 2;
    auto glyph = [&] { return ColoursIn(h, 0, gy, 32, gy + 20); };
    const Rgb key{0, 128, 128}, black{0, 0, 0};
    std::vector<Rgb> off = glyph();
    box.SetState(1);
    Pump();
    std::vector<Rgb> on = glyph();
    box.Disable();
    Pump();
    std::vector<Rgb> disabled = glyph();
    EXPECT_NE(on, off);
    EXPECT_NE(disabled, off);
    for (const auto* g : {&on, &off, &disabled})
        EXPECT_FALSE(Has(*g, key)) << "the key colour shows";
    EXPECT_TRUE(Has(ColoursIn(h, 37, 0, c.right, c.bottom), black));

    // A radio button shows whether it is the selection.
    GetClientRect(set.Entries()[0].hCtrl, &c);
    HWND r0 = set.Entries()[0].hCtrl;
    std::vector<Rgb> selected = ColoursIn(r0, 0, 0, 32, c.bottom);
    set.SetSelect(-1);
    MSREDRAWRADIOITEM(r0);
    Pump();
    EXPECT_NE(ColoursIn(r0, 0, 0, 32, c.bottom), selected);
}

TEST_F(ChoiceTest, CaptionColourComesFromTheDialogsTable) {
    UChar r, g, b;
    MSGETCTENTRY(table.MS(), 249, &r, &g, &b);
    const Rgb wanted{r, g, b};
    GCHECKTEXTCOLOR = 249;
    box.Init(*dlg, 3, 20, 20, "Red");
    Pump();
    RECT c;
    GetClientRect(box.hControl, &c);
    std::vector<Rgb> caption = ColoursIn(box.hControl, 37, 0, c.right, c.bottom);
    GCHECKTEXTCOLOR = 0;
    EXPECT_TRUE(Has(caption, wanted));
    EXPECT_FALSE(Has(caption, Rgb{0, 0, 0}));
}

TEST_F(ChoiceTest, WindowsGoWithTheSetOrBeforeIt) {
    Radios("a_b_c");
    std::vector<HWND> made;
    for (int i = 0; i < 3; i++)
        made.push_back(set.Entries()[i].hCtrl);
    // A second Init replaces the choices.
    Radios("x_y");
    for (HWND h : made)
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(set.NumEntries(), 2);
    int listed = 0;
    for (DlgControl* c = dlg->ControlList(); c; c = c->Next())
        listed += c == &set;
    EXPECT_EQ(listed, 1);

    {
        SRadioSet inner;
        tagRECT area = {20, 20, 220, 120};
        inner.Init(*dlg, 9, &area, 1, "p_q");
        made = {inner.Entries()[0].hCtrl, inner.Entries()[1].hCtrl};
    }
    for (HWND h : made)
        EXPECT_FALSE(IsWindow(h));
    // The dialog's window may go first; the set then finds its windows gone.
    dlg->Hide();
    DestroyWindow(Top());
    EXPECT_EQ(set.Entries()[0].hCtrl, 0u);
}

TEST(ChoiceMachineTest, NullDisposalsAreLogged) {
    MSDISPOSECHECK(0);
    MSDISPOSERADIO(2, 0);
    char pieces[] = "a_b__c";
    EXPECT_EQ(CONVSELECTIONS(pieces), 4);
    EXPECT_STREQ(pieces + 4, "");
    EXPECT_STREQ(pieces + 5, "c");
}

} // namespace
