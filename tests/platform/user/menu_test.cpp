// Menus: items and their states by position and by command number, a bar attached to a window,
// and tracking by keyboard and mouse with the messages the owner hears.
#include "wmtest.h"

#include <string>

#include "platform/user/wincore.h"

namespace {

std::string Text(HMENU m, UINT id, UINT flags) {
    char buf[64];
    int n = GetMenuString(m, id, buf, sizeof buf, flags);
    return std::string(buf, size_t(n));
}

TEST_F(WindowTest, MenuItemsChangeByPositionAndByCommandNumber) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(file, MF_STRING, 100, "&New"));
    ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(recent, MF_STRING | MF_CHECKED, 103, "One"));
    ASSERT_TRUE(AppendMenu(file, MF_POPUP, recent, "Recent"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP | MF_GRAYED, file, "&File"));

    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetSubMenu(file, 0), 0);
    EXPECT_EQ(GetMenuItemID(file, 2), UINT(-1)); // a pop-up has no number
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    // A pop-up's state carries its item count in the high byte.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), UINT(0x0300 | MF_POPUP | MF_GRAYED));
    // By command, the search goes into sub-menus.
    EXPECT_EQ(GetMenuState(bar, 103, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(Text(bar, 103, MF_BYCOMMAND), "One");
    EXPECT_EQ(CheckMenuItem(bar, 103, MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(bar, 100, MF_GRAYED), DWORD(0));
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION), UINT(MF_GRAYED));

    // Missing items and handles give the platform's failures.
    EXPECT_EQ(CheckMenuItem(bar, 999, MF_CHECKED), DWORD(-1));
    EXPECT_EQ(GetMenuState(bar, 5, MF_BYPOSITION), UINT(-1));
    EXPECT_EQ(GetMenuItemCount(0x1234), -1);
    EXPECT_FALSE(DeleteMenu(bar, 999, MF_BYCOMMAND));
    EXPECT_EQ(Text(bar, 999, MF_BYCOMMAND), "");

    // Inserting by command goes before the item, in the menu that holds it.
    ASSERT_TRUE(InsertMenu(bar, 103, MF_BYCOMMAND, 102, "Zero"));
    EXPECT_EQ(Text(recent, 0, MF_BYPOSITION), "Zero");
    ASSERT_TRUE(InsertMenu(file, UINT(-1), MF_BYPOSITION, 105, "Quit"));
    EXPECT_EQ(GetMenuItemID(file, 3), 105u);
    // Modifying makes a new item: the check mark and the state are gone.
    ASSERT_TRUE(ModifyMenu(file, 0, MF_BYPOSITION, 100, "Renewed"));
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION), 0u);
    EXPECT_EQ(Text(file, 100, MF_BYCOMMAND), "Renewed");

    // Removing keeps the pop-up alive; deleting destroys it.
    ASSERT_TRUE(RemoveMenu(file, 2, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(recent), 2);
    ASSERT_TRUE(AppendMenu(file, MF_POPUP, recent, "Recent"));
    ASSERT_TRUE(DeleteMenu(file, 3, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(recent), -1);

    // Menus form a tree: a menu cannot go under itself.
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, bar, "Loop"));
    EXPECT_FALSE(AppendMenu(file, MF_POPUP, file, "Self"));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(WindowTest, ABarTakesItsRoomFromTheClientAreaAndGoesWithItsWindow) {
    HWND w = Make(WS_CAPTION | WS_BORDER | WS_VISIBLE, 10, 10, 300, 200);
    RECT before, after, outer0, outer1;
    GetClientRect(w, &before);
    GetWindowRect(w, &outer0);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "Go");
    Clear();
    ASSERT_TRUE(SetMenu(w, bar));
    GetClientRect(w, &after);
    GetWindowRect(w, &outer1);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU) + 1);
    EXPECT_EQ(outer1.bottom - outer1.top, outer0.bottom - outer0.top);
    EXPECT_EQ(Of(w, WM_SIZE).size(), 1u);
    EXPECT_EQ(GetMenu(w), bar);

    // Taken off first, the menu survives its window; left on, it goes with it.
    SetMenu(w, 0);
    DestroyWindow(w);
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    HWND w2 = Make(WS_CAPTION | WS_BORDER | WS_VISIBLE, 10, 10, 300, 200);
    SetMenu(w2, bar);
    DestroyWindow(w2);
    EXPECT_EQ(GetMenuItemCount(bar), -1);
}

// Input given by the idle hook, one step each time the tracking loop waits.
struct Step {
    enum Kind { KEY, DOWN, UP, CLICK, RCLICK, MOVE } kind;
    UINT vk = 0;
    HMENU* menu = nullptr; // the item at `pos` of this menu (the bar or an open pop-up) ...
    int pos = 0;
    int x = 0, y = 0; // ... or this client point of the owner
};

class MenuTrackTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        owner_ = Make(WS_CAPTION | WS_BORDER | WS_VISIBLE, 40, 40, 300, 200);
        bar_ = CreateMenu();
        file_ = CreatePopupMenu();
        edit_ = CreatePopupMenu();
        recent_ = CreatePopupMenu();
        AppendMenu(file_, MF_STRING, 100, "&New");
        AppendMenu(file_, MF_STRING, 101, "&Open");
        AppendMenu(file_, MF_SEPARATOR, 0, nullptr);
        AppendMenu(recent_, MF_STRING, 103, "One");
        AppendMenu(recent_, MF_STRING, 104, "Two");
        AppendMenu(file_, MF_POPUP, recent_, "&Recent");
        AppendMenu(file_, MF_STRING | MF_GRAYED, 105, "&Quit");
        AppendMenu(edit_, MF_STRING, 200, "&Copy");
        AppendMenu(bar_, MF_POPUP, file_, "&File");
        AppendMenu(bar_, MF_POPUP, edit_, "&Edit");
        SetMenu(owner_, bar_);
        steps_.clear();
        next_ = 0;
        current = this;
        platform::SetIdleHook(Give, nullptr);
    }

    static bool Give(void*) {
        MenuTrackTest* t = current;
        if (t->next_ >= t->steps_.size()) return false;
        const Step& s = t->steps_[t->next_++];
        t->popupsSeen_ = std::max(t->popupsSeen_, t->OpenPopups());
        if (s.kind == Step::KEY || s.kind == Step::DOWN) platform::HostKey(s.vk, true);
        if (s.kind == Step::KEY || s.kind == Step::UP) platform::HostKey(s.vk, false);
        if (s.kind >= Step::CLICK) {
            int x, y;
            t->SurfacePoint(s, &x, &y);
            platform::HostMouseMove(t->owner_, x, y);
            platform::HostButton b =
                s.kind == Step::RCLICK ? platform::HOST_RIGHT : platform::HOST_LEFT;
            if (s.kind != Step::MOVE) {
                platform::HostMouseButton(t->owner_, x, y, b, true);
                platform::HostMouseButton(t->owner_, x, y, b, false);
            }
        }
        return true;
    }

    // Steps in surface coordinates of the owner, where the host's input enters.
    void SurfacePoint(const Step& s, int* x, int* y) {
        RECT outer;
        GetWindowRect(owner_, &outer);
        platform::WindowDrawTarget wt;
        ASSERT_TRUE(platform::GetWindowDrawTarget(owner_, false, &wt));
        POINT p{int16_t(s.x), int16_t(s.y)};
        if (s.menu) {
            RECT r;
            ASSERT_TRUE(GetMenuItemRect(owner_, *s.menu, UINT(s.pos), &r));
            p = POINT{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)};
        } else {
            ClientToScreen(owner_, &p);
        }
        *x = p.x - outer.left + wt.originX;
        *y = p.y - outer.top + wt.originY;
    }

    int OpenPopups() {
        int n = 0;
        for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
            char cls[16];
            GetClassName(h, cls, sizeof cls);
            if (std::string(cls) == MENU_CLASS && IsWindowVisible(h)) ++n;
        }
        return n;
    }

    // The command numbers the owner received as WM_COMMAND.
    std::vector<int> Commands() {
        std::vector<int> out;
        for (const Received& r : Of(owner_, WM_COMMAND))
            out.push_back(int(r.wParam));
        return out;
    }

    static MenuTrackTest* current;
    HWND owner_ = 0;
    HMENU bar_ = 0, file_ = 0, edit_ = 0, recent_ = 0;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int popupsSeen_ = 0;
};

MenuTrackTest* MenuTrackTest::current = nullptr;

Step Key(UINT vk) {
    return Step{Step::KEY, vk};
}
Step ClickItem(HMENU* menu, int pos) {
    return Step{Step::CLICK, 0, menu, pos};
}

struct KeyCase {
    const char* name;
    std::vector<UINT> keys; // the first one opens the bar
    std::vector<int> commands;
};

TEST_F(MenuTrackTest, TheKeyboardChoosesFromTheBar) {
    const KeyCase kCases[] = {
        {"Alt, Down, Return", {VK_MENU, VK_DOWN, VK_RETURN}, {100}},
        {"F10, Down, Down, Return", {VK_F10, VK_DOWN, VK_DOWN, VK_RETURN}, {101}},
        {"Alt, Right opens the next title", {VK_MENU, VK_RIGHT, VK_DOWN, VK_RETURN}, {200}},
        {"Up wraps to the last item", {VK_MENU, VK_DOWN, VK_UP, VK_UP, VK_RIGHT, VK_RETURN}, {103}},
        {"a separator is stepped over",
         {VK_MENU, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
         {104}},
        {"a grayed item chooses nothing",
         {VK_MENU, VK_DOWN, VK_UP, VK_RETURN, VK_ESCAPE, VK_ESCAPE},
         {}},
        {"mnemonics", {VK_MENU, 'E', 'C'}, {200}},
        {"Escape steps back, Alt leaves", {VK_MENU, VK_DOWN, VK_ESCAPE, VK_MENU}, {}},
    };
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (size_t i = 1; i < c.keys.size(); ++i)
            steps_.push_back(Key(c.keys[i]));
        platform::HostKey(c.keys[0], true);
        platform::HostKey(c.keys[0], false);
        Pump();
        Pump();
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_EQ(next_, steps_.size());
        EXPECT_EQ(OpenPopups(), 0);
    }
}

TEST_F(MenuTrackTest, AltWithAMnemonicOpensItsTitleAndTheOwnerHearsInOrder) {
    steps_ = {Key('N')};
    platform::HostKey(VK_MENU, true);
    platform::HostKey('F', true);
    platform::HostKey('F', false);
    platform::HostKey(VK_MENU, false);
    Pump();
    Pump();
    EXPECT_EQ(Commands(), std::vector<int>{100});
    std::vector<UINT> order =
        Messages(owner_, {WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_COMMAND});
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order.front(), UINT(WM_INITMENU));
    EXPECT_EQ(order[1], UINT(WM_MENUSELECT)); // the title
    EXPECT_EQ(order[2], UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(order.back(), UINT(WM_COMMAND));
    // The closing notice comes last before the command: no item, no menu.
    std::vector<Received> sel = Of(owner_, WM_MENUSELECT);
    EXPECT_EQ(LOWORD(sel.back().lParam), 0xFFFF);
    EXPECT_EQ(HIWORD(sel.back().lParam), 0);
    std::vector<Received> init = Of(owner_, WM_INITMENUPOPUP);
    EXPECT_EQ(init[0].wParam, file_);
    EXPECT_EQ(popupsSeen_, 1);
}

TEST_F(MenuTrackTest, TheMouseOpensTitlesAndChoosesItems) {
    // A press on the title opens it; a click on a sub-menu's item chooses it.
    steps_ = {ClickItem(&file_, 3), ClickItem(&recent_, 1)};
    Step title = ClickItem(&bar_, 0);
    int x, y;
    SurfacePoint(title, &x, &y);
    platform::HostMouseButton(owner_, x, y, platform::HOST_LEFT, true);
    platform::HostMouseButton(owner_, x, y, platform::HOST_LEFT, false);
    Pump();
    Pump();
    EXPECT_EQ(Commands(), std::vector<int>{104});
    EXPECT_EQ(popupsSeen_, 2);
    EXPECT_EQ(OpenPopups(), 0);

    // A click outside every menu closes it and chooses nothing.
    Clear();
    steps_ = {Step{Step::CLICK, 0, nullptr, 0, 150, 150}};
    next_ = 0;
    platform::HostMouseButton(owner_, x, y, platform::HOST_LEFT, true);
    platform::HostMouseButton(owner_, x, y, platform::HOST_LEFT, false);
    Pump();
    Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(MenuTrackTest, AFloatingPopupTakesBothButtonsAndEscape) {
    steps_ = {Step{Step::RCLICK, 0, &recent_, 1}};
    POINT p{20, 20};
    ClientToScreen(owner_, &p);
    EXPECT_TRUE(TrackPopupMenu(recent_, TPM_RIGHTBUTTON, p.x, p.y, 0, owner_, nullptr));
    Pump();
    EXPECT_EQ(Commands(), std::vector<int>{104});

    // Without TPM_RIGHTBUTTON the right button does nothing; Escape leaves.
    Clear();
    steps_ = {Step{Step::RCLICK, 0, &recent_, 1}, Key(VK_ESCAPE)};
    next_ = 0;
    EXPECT_TRUE(TrackPopupMenu(recent_, 0, p.x, p.y, 0, owner_, nullptr));
    Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(next_, 2u);
}

TEST_F(MenuTrackTest, AMenuNobodyCanAnswerClosesAtOnce) {
    // Headless without a script: no input can ever come, so the loop must not wait for it.
    platform::SetIdleHook(nullptr, nullptr);
    POINT p{20, 20};
    ClientToScreen(owner_, &p);
    EXPECT_TRUE(TrackPopupMenu(file_, 0, p.x, p.y, 0, owner_, nullptr));
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_TRUE(Commands().empty());
}

} // namespace
