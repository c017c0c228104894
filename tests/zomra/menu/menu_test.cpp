// Menus of the library: the markup and its numbering and columns, the changes by position and
// by command number, and a menu bar on an event window with its dispatch.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../screen/wintest.h"
#include "ms/msinit.h"
#include "ms/msmenu.h"
#include "platform/kernel/rescontainer.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "zomra/color.h"
#include "zomra/eventwin.h"
#include "zomra/menu.h"

namespace {

// A menu as text: items separated by spaces, pop-ups as Title{...}, separators as "-", command
// numbers after "=", and the state in front: "!" grayed and disabled, "*" checked, "|" a column
// break.
std::string Describe(HMENU m) {
    std::string out;
    int n = GetMenuItemCount(m);
    for (int i = 0; i < n; ++i) {
        if (i) out += ' ';
        UINT state = GetMenuState(m, UINT(i), MF_BYPOSITION);
        if (state & MF_MENUBREAK) out += '|';
        if (state & MF_SEPARATOR) {
            out += '-';
            continue;
        }
        if ((state & (MF_GRAYED | MF_DISABLED)) == (MF_GRAYED | MF_DISABLED)) out += '!';
        if (state & MF_CHECKED) out += '*';
        char text[256];
        GetMenuString(m, UINT(i), text, sizeof text, MF_BYPOSITION);
        out += text;
        if (HMENU sub = GetSubMenu(m, i))
            out += '{' + Describe(sub) + '}';
        else
            out += '=' + std::to_string(GetMenuItemID(m, i));
    }
    return out;
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override { gMenuCount = 100; }
};

struct MarkupCase {
    const char* name;
    const char* text;
    const char* expect;
};

TEST_F(MenuTest, MarkupBuildsBarsNumberedFromItsBlock) {
    const MarkupCase kCases[] = {
        {"the worked example", "File{New_Open_@SEP_Recent{One_Two}Quit}",
         "File{New=100 Open=101 - Recent{One=103 Two=104} Quit=105}"},
        {"a separator uses a number", "A{x_@SEP_y}", "A{x=100 - y=102}"},
        {"states: ! then *; *! keeps the !", "!Tools{a_!*b_*!c}", "!Tools{a=100 !*b=101 *!c=102}"},
        {"spaces before items go, spaces before _ stay", "  File{  Open _ Save }  Edit{Cut}",
         "File{Open =100 Save =101} Edit{Cut=102}"},
        {"}} closes both lists", "A{B{x_y}}C{z}", "A{B{x=100 y=101}} C{z=102}"},
        {"an item follows a sub-menu without _", "A{B{x}y}", "A{B{x=100} y=101}"},
        {"sub-menus to any depth", "A{B{C{D{deep}}}}", "A{B{C{D{deep=100}}}}"},
        {"a sub-menu title keeps its state", "A{!*B{x}}", "A{!*B{x=100}}"},
        // Text that breaks the grammar ends the build where it ends.
        {"an unterminated list", "File{Open", "File{Open=100}"},
        {"a title without a list", "File{Open}Edit", "File{Open=100}"},
        {"empty", "", ""},
        {"only spaces", "   ", ""},
        {"braces only", "{}", "{=100}"},
    };
    for (const MarkupCase& c : kCases) {
        SCOPED_TRACE(c.name);
        gMenuCount = 100;
        UInt bar = MSINITMENU(c.text);
        ASSERT_NE(bar, 0);
        EXPECT_EQ(Describe(bar), c.expect);
        EXPECT_EQ(gMenuCount, 200) << "a build reserves a block of 100 numbers";
        MSDESTROYMENU(bar);
    }
    // Blocks follow each other, and a build that overruns its block runs into the next one.
    UInt first = MSINITMENU("File{Open_Save}");
    UInt second = MSINITMENU("Edit{Cut}");
    EXPECT_EQ(Describe(second), "Edit{Cut=300}");
    EXPECT_EQ(gMenuCount, 400);
    MSDESTROYMENU(first);
    MSDESTROYMENU(second);
}

TEST_F(MenuTest, MarkupThatIsHugeOrDeepIsBuiltWithoutRunningOutOfStack) {
    // A title longer than any fixed buffer arrives whole.
    std::string title(100000, 'T');
    UInt bar = MSINITMENU((title + "{x}").c_str());
    char probe[8];
    EXPECT_EQ(GetMenuString(bar, 0, nullptr, 0, MF_BYPOSITION), 100000);
    EXPECT_EQ(GetMenuString(bar, 0, probe, sizeof probe, MF_BYPOSITION), 7);
    MSDESTROYMENU(bar);

    // Nested deeper than a recursive parser could go.
    const int kDepth = 20000;
    std::string deep = "A{";
    for (int i = 0; i < kDepth; ++i)
        deep += "s{";
    deep += "leaf";
    deep += std::string(kDepth + 1, '}');
    gMenuCount = 100;
    bar = MSINITMENU(deep.c_str());
    HMENU m = GetSubMenu(bar, 0);
    int depth = 0;
    while (HMENU sub = GetSubMenu(m, 0)) {
        m = sub;
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(GetMenuItemID(m, 0), 100u);
    gMenuDepthChart = 0;
    EXPECT_EQ(RecursiveMenuSearcher(bar, 100), Long((Long(1) << 16) | (kDepth + 1)));
    MSDESTROYMENU(bar);
    EXPECT_EQ(GetMenuItemCount(m), -1);
}

// The 1-based positions of a pop-up's items that start a column.
std::vector<int> Breaks(HMENU m) {
    std::vector<int> at;
    for (int i = 0; i < GetMenuItemCount(m); ++i)
        if (GetMenuState(m, UINT(i), MF_BYPOSITION) & MF_MENUBREAK) at.push_back(i + 1);
    return at;
}

std::string Items(int n, int separatorAt = 0) {
    std::string s = "P{";
    for (int i = 1; i <= n; ++i) {
        s += i == separatorAt ? "@SEP" : "i" + std::to_string(i);
        s += i == n ? "}" : "_";
    }
    return s;
}

TEST_F(MenuTest, ColumnsHold22ItemsFirstThen23WhenBuiltAnd22WhenAppended) {
    UInt bar = MSINITMENU(Items(50).c_str());
    EXPECT_EQ(Breaks(GetSubMenu(bar, 0)), (std::vector<int>{23, 46}));
    MSDESTROYMENU(bar);
    // A separator never carries the break but restarts the count.
    bar = MSINITMENU(Items(50, 23).c_str());
    EXPECT_EQ(Breaks(GetSubMenu(bar, 0)), (std::vector<int>{46}));
    MSDESTROYMENU(bar);

    struct AppendCase {
        int before;
        bool breaks;
    };
    const AppendCase kAppend[] = {{21, false}, {22, true}, {23, false}, {44, true}, {0, false}};
    for (const AppendCase& c : kAppend) {
        SCOPED_TRACE(c.before);
        UInt b = MSINITMENU(c.before ? Items(c.before).c_str() : "P{x}");
        HMENU p = GetSubMenu(b, 0);
        if (!c.before) DeleteMenu(p, 0, MF_BYPOSITION);
        MSAPPENDMENU(b, 1, "new", 900);
        EXPECT_EQ((GetMenuState(p, UINT(c.before), MF_BYPOSITION) & MF_MENUBREAK) != 0, c.breaks);
        MSDESTROYMENU(b);
    }
    // An insertion tests the count, not the place it goes in.
    bar = MSINITMENU(Items(22).c_str());
    MSINSERTMENU(bar, 1, 1, "first", 901);
    EXPECT_EQ(Breaks(GetSubMenu(bar, 0)), (std::vector<int>{1}));
    MSAPPENDMENUSEP(GetSubMenu(bar, 0));
    MSDESTROYMENU(bar);
}

struct OpCase {
    const char* name;
    void (*op)(UInt bar);
    const char* expect;
};

TEST_F(MenuTest, ChangesByPositionAndByCommandNumber) {
    const char* kText = "File{New_*Open_Close}Edit{Cut_Copy_Paste}";
    const OpCase kCases[] = {
        {"gray a title", [](UInt h) { MSENABLEITEM(h, 2, 0, 0); },
         "File{New=100 *Open=101 Close=102} !Edit{Cut=103 Copy=104 Paste=105}"},
        {"gray an item", [](UInt h) { MSENABLEITEM(h, 2, 3, 0); },
         "File{New=100 *Open=101 Close=102} Edit{Cut=103 Copy=104 !Paste=105}"},
        {"enable again", [](UInt h) { MSENABLEITEM(h, 2, 3, 0), MSENABLEITEM(h, 2, 3, 1); },
         "File{New=100 *Open=101 Close=102} Edit{Cut=103 Copy=104 Paste=105}"},
        {"check and uncheck", [](UInt h) { MSCHECKITEM(h, 1, 1, 1), MSCHECKITEM(h, 1, 2, 0); },
         "File{*New=100 Open=101 Close=102} Edit{Cut=103 Copy=104 Paste=105}"},
        {"take a pop-up off the bar", [](UInt h) { MSDELETEMENU(h, 1, -1); },
         "Edit{Cut=103 Copy=104 Paste=105}"},
        {"delete an item", [](UInt h) { MSDELETEMENU(h, 2, 1); },
         "File{New=100 *Open=101 Close=102} Edit{Copy=104 Paste=105}"},
        {"retitle a pop-up", [](UInt h) { MSMODIFYMENU(h, 2, -1, "Change"); },
         "File{New=100 *Open=101 Close=102} Change{Cut=103 Copy=104 Paste=105}"},
        {"rewrite a checked item", [](UInt h) { MSMODIFYMENU(h, 1, 2, "Load"); },
         "File{New=100 Load=101 Close=102} Edit{Cut=103 Copy=104 Paste=105}"},
        {"a new empty pop-up at the end", [](UInt h) { MSINSERTMENU(h, -1, -1, "Help"); },
         "File{New=100 *Open=101 Close=102} Edit{Cut=103 Copy=104 Paste=105} Help{}"},
        {"a new pop-up before the second", [](UInt h) { MSINSERTMENU(h, 2, -1, "View"); },
         "File{New=100 *Open=101 Close=102} View{} Edit{Cut=103 Copy=104 Paste=105}"},
        {"insert with the next number", [](UInt h) { MSINSERTMENU(h, 1, 2, "Save"); },
         "File{New=100 Save=200 *Open=101 Close=102} Edit{Cut=103 Copy=104 Paste=105}"},
        {"insert with a number", [](UInt h) { MSINSERTMENU(h, 2, 4, "All", 777); },
         "File{New=100 *Open=101 Close=102} Edit{Cut=103 Copy=104 Paste=105 All=777}"},
        {"by number: gray, check, rename",
         [](UInt h) {
             MSENABLEITEM(h, Long(104), 0), MSCHECKITEM(h, Long(105), 1),
                 MSMODIFYMENU(h, Long(101), "O");
         },
         "File{New=100 O=101 Close=102} Edit{Cut=103 !Copy=104 *Paste=105}"},
        {"by number: delete", [](UInt h) { MSDELETEMENU(h, Long(100)), MSDELETEMENU(h, Int(103)); },
         "File{*Open=101 Close=102} Edit{Copy=104 Paste=105}"},
        {"nothing for missing places",
         [](UInt h) {
             MSENABLEITEM(h, 9, 1, 0), MSDELETEMENU(h, 9, 1), MSMODIFYMENU(h, 9, 9, "x"),
                 MSCHECKITEM(h, Long(999), 1), MSDELETEMENU(h, Long(999)),
                 MSAPPENDMENU(h, 9, "x", 1);
         },
         "File{New=100 *Open=101 Close=102} Edit{Cut=103 Copy=104 Paste=105}"},
    };
    for (const OpCase& c : kCases) {
        SCOPED_TRACE(c.name);
        gMenuCount = 100;
        UInt bar = MSINITMENU(kText);
        c.op(bar);
        EXPECT_EQ(Describe(bar), c.expect);
        MSDESTROYMENU(bar);
    }
    // A pop-up taken off the bar is not destroyed; a deleted item's sub-menu is.
    UInt bar = MSINITMENU("A{x}B{y{z}}");
    HMENU a = GetSubMenu(bar, 0), y = GetSubMenu(GetSubMenu(bar, 1), 0);
    MSDELETEMENU(bar, 1, -1);
    MSDELETEMENU(bar, 1, 1);
    EXPECT_EQ(GetMenuItemCount(a), 1);
    EXPECT_EQ(GetMenuItemCount(y), -1);
    DestroyMenu(a);
    MSDESTROYMENU(bar);
    // A zero handle is no menu: nothing happens, and no number is used.
    UInt count = gMenuCount;
    MSINSERTMENU(0, 1, 1, "x");
    MSAPPENDMENU(0, "x", 1);
    MSENABLEITEM(0, Long(1), 0);
    EXPECT_EQ(gMenuCount, count);
    EXPECT_EQ(MSGETSUBMENU(0, 1), 0);
    EXPECT_EQ(MSINITMENU(UInt(4242)), 0) << "no such menu resource";
}

TEST_F(MenuTest, TheObjectOwnsItsMenuAndAppendsWhereItIsTold) {
    UInt h;
    {
        MenuClass menu;
        EXPECT_EQ(menu.MS(), 0);
        menu.Init("File{Open}Tools{Sub{a}}");
        h = menu.MS();
        menu.AppendMenuItem(Int(1), "Save", Int(300));          // to the pop-up at 1
        menu.AppendMenuItem(Int(2), Int(1), "b", Int(301));     // to the sub-menu at 1 of pop-up 2
        menu.AppendMenuItem(menu.GetSubMenu(2), Int(302), "c"); // to a given menu
        menu.AppendMenuItem(Int(1));                            // a separator
        menu.InsertMenuItem(1, 1, "First", 303);
        menu.DeleteMenuItem(Long(101)); // "a", found inside the sub-menu
        menu.CheckMenuItem(Long(300), 1);
        menu.EnableMenuItem(1, 3, 0);
        menu.DeleteMenuItem(2, 2);
        menu.InsertSubMenuItem(2, 1, 1, "z");
        EXPECT_EQ(Describe(h), "File{First=303 Open=100 !*Save=300 -} Tools{Sub{z=200 b=301}}");
        EXPECT_EQ(menu.GetMenuItem(1, 2), 100);
        EXPECT_EQ(menu.GetMenuItem(2, 1), 0) << "a pop-up has no number";
    }
    EXPECT_EQ(GetMenuItemCount(h), -1) << "the destructor destroys the menu";
}

// A menu template: items of a flags word, a number (not for pop-ups) and a text.
void Item(std::vector<uint8_t>& t, UINT flags, int id, const char* text) {
    t.push_back(uint8_t(flags));
    t.push_back(uint8_t(flags >> 8));
    if (!(flags & MF_POPUP)) {
        t.push_back(uint8_t(id));
        t.push_back(uint8_t(id >> 8));
    }
    t.insert(t.end(), text, text + strlen(text) + 1);
}

// The program's own resources, as the build would link them in: set before main, as the
// platform reads them once.
struct MenuResources {
    std::vector<uint8_t> container;
    MenuResources() {
        std::vector<uint8_t> good = {0, 0, 0, 0}; // version 0, items right after the header
        Item(good, MF_POPUP, 0, "&File");
        Item(good, MF_CHECKED, 1, "&Open");
        Item(good, 0, 0, ""); // a separator
        Item(good, MF_END, 2, "E&xit");
        Item(good, MF_POPUP | MF_END | MF_GRAYED | MF_DISABLED, 0, "Help");
        Item(good, MF_END, 3, "About");
        std::vector<uint8_t> cut(good.begin(), good.end() - 4);
        platform::ResContainerWriter w;
        w.Add(platform::ResId::Number(4), platform::ResId::Number(300), good.data(), good.size());
        w.Add(platform::ResId::Number(4), platform::ResId::Number(301), cut.data(), cut.size());
        container = w.Finish();
        platform::SetProgramResources(container.data(), container.size());
    }
} gMenuResources;

TEST_F(MenuTest, MenuResourcesAreLoadedFromTheProgramsOwnResources) {
    GHCURINSTANCE = GetModuleHandle(nullptr);
    MenuClass menu;
    menu.Init(UInt(300));
    EXPECT_EQ(Describe(menu.MS()), "&File{*&Open=1 - E&xit=2} !Help{About=3}");
    EXPECT_EQ(MSINITMENU(UInt(301)), 0) << "a template cut short is no menu";
    EXPECT_EQ(MSINITMENU(UInt(302)), 0);
}

// ---- on an event window --------------------------------------------------------------------

std::vector<std::string> gLog;

void OnMenuAt(Int across, Int down) {
    gLog.push_back(std::to_string(across) + "," + std::to_string(down));
}
void OnMenuId(Long id) {
    gLog.push_back("id " + std::to_string(id));
}

class MenuWindowTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        platform::ClockReset(true);
        ct = std::make_unique<CTable>();
        gLog.clear();
        menu.Init("File{New_Open_@SEP_Recent{One_Two}Quit}Edit{Cut}");
    }
    void TearDown() override {
        win.reset();
        wintest::Pump();
        ct.reset();
    }
    HWND Open(WinStyle style = SWS_DEFAULT) {
        win = std::make_unique<EventWin>();
        win->Init("menus", style, 10, 10, 300, 200, *ct, menu);
        win->Show();
        win->Focus();
        wintest::Pump();
        return win->MSScreen()->hWnd;
    }
    MenuClass menu;
    std::unique_ptr<CTable> ct;
    std::unique_ptr<EventWin> win;
};

TEST_F(MenuWindowTest, TheBarKeepsTheClientHeightAndSurvivesItsWindow) {
    HWND h = Open();
    EXPECT_EQ(GetMenu(h), menu.MS());
    EXPECT_EQ(win->Width(), 300);
    EXPECT_EQ(win->Height(), 200);
    EXPECT_EQ(win->NonClientHeight(),
              GetSystemMetrics(SM_CYCAPTION) + 1 + GetSystemMetrics(SM_CYMENU) + 1);
    // Setting it again does not grow the window.
    win->SetMenu(menu);
    EXPECT_EQ(win->Height(), 200);
    win.reset();
    EXPECT_EQ(GetMenuItemCount(menu.MS()), 2);
    // Closed by the platform (a permitted close), the window lets go of the bar as well.
    Open();
    DestroyWindow(win->MSScreen()->hWnd);
    EXPECT_EQ(GetMenuItemCount(menu.MS()), 2);
}

TEST_F(MenuWindowTest, CommandsReachTheCallbacksByPositionOrByNumber) {
    HWND h = Open();
    win->SetMenuProc(OnMenuAt);
    // The position search enters menus depth first and never counts back: Quit follows the
    // sub-menu Recent, so its menu reads as the second entered.
    for (int id : {100, 101, 103, 104, 105, 106, 999})
        SendMessage(h, WM_COMMAND, WPARAM(id), 0);
    const std::vector<std::string> expected = {"1,1", "1,2", "2,1", "2,2", "2,5", "3,1", "0,0"};
    EXPECT_EQ(gLog, expected);
    gLog.clear();
    win->SetMenuProc(OnMenuId);
    SendMessage(h, WM_COMMAND, 105, 0);
    EXPECT_EQ(gLog, std::vector<std::string>{"id 105"});
}

// Keys the idle hook gives, one each time the menu waits.
std::vector<UINT> gKeys;
size_t gNextKey = 0;
bool GiveKey(void*) {
    if (gNextKey >= gKeys.size()) return false;
    wintest::Key(gKeys[gNextKey++]);
    return true;
}

TEST_F(MenuWindowTest, TheKeyboardAndAFloatingPopupChooseThroughTheDispatch) {
    HWND h = Open();
    win->SetMenuProc(OnMenuAt);
    gKeys = {VK_DOWN, VK_UP, VK_RETURN};
    gNextKey = 0;
    platform::SetIdleHook(GiveKey, nullptr);
    wintest::Key(VK_MENU);
    wintest::Pump();
    wintest::Pump();
    // Down opens File at New; Up wraps to Quit.
    EXPECT_EQ(gLog, std::vector<std::string>{"2,5"});

    gLog.clear();
    gKeys = {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN};
    gNextKey = 0;
    win->TrackMenu(menu, 20, 20); // the bar's titles as a pop-up: Edit, then its Cut
    wintest::Pump();
    EXPECT_EQ(gLog, std::vector<std::string>{"3,1"});

    gLog.clear();
    gKeys = {VK_ESCAPE};
    gNextKey = 0;
    win->TrackMenu(menu, 1, 20, 20);
    wintest::Pump();
    EXPECT_TRUE(gLog.empty());
    (void)h;

    // Without a close box a window has no system menu, but its menu bar still opens.
    Open(WinStyle(SWS_CAPTION | SWS_FRAME));
    win->SetMenuProc(OnMenuAt);
    gKeys = {VK_DOWN, VK_RETURN};
    gNextKey = 0;
    wintest::Key(VK_MENU);
    wintest::Pump();
    wintest::Pump();
    EXPECT_EQ(gLog, std::vector<std::string>{"1,1"});
    platform::SetIdleHook(nullptr, nullptr);
}

} // namespace
