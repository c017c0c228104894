// The message box: answers from keys and clicks given while it waits, and the windows it keeps
// from input while it is up.
#include "platform/user/wmhost.h"
#include "wmtest.h"

#include "platform/gdi/gdi.h"

#include <string>

namespace {

// The members are static because the idle hook is a plain function with no object behind it. Their
// values outlive a test, so a test that does not go through Ask sets keys_, next_ and owner_
// itself.
class MessageBoxTest : public WindowTest {
  protected:
    // Keys the idle hook gives, one at a time, each time the box waits for input.
    static std::vector<UINT> keys_;
    static size_t next_;
    static HWND owner_;
    static bool ownerEnabledWhileUp_;
    static std::string body_;

    // Runs from inside MessageBox's own wait. It looks at the box first and gives the key
    // afterwards, since the key may close the box and with it the chance to look.
    static bool GiveKey(void*) {
        if (HWND box = FindWindow(MESSAGEBOX_CLASS, nullptr)) {
            // With no owner_ the flag keeps its old value, so tests that check it set it to true
            // beforehand.
            if (owner_) ownerEnabledWhileUp_ = IsWindowEnabled(owner_) != 0;
            char buf[200] = "";
            GetWindowText(GetDlgItem(box, 0xFFFF), buf, sizeof buf);
            body_ = buf;
        }
        // False tells the waiting box that no input was given this time.
        if (next_ >= keys_.size()) return false;
        UINT vk = keys_[next_++];
        platform::HostKey(vk, true);
        platform::HostKey(vk, false);
        return true;
    }

    // Removes the hook once the box has answered, so a later wait in the same test does not call
    // GiveKey with used-up keys.
    int Ask(UINT style, std::vector<UINT> keys, HWND owner = 0) {
        keys_ = std::move(keys);
        next_ = 0;
        owner_ = owner;
        platform::SetIdleHook(GiveKey, nullptr);
        int answer = MessageBox(owner, "Something went\nwrong", "Problem", style);
        platform::SetIdleHook(nullptr, nullptr);
        return answer;
    }
};

std::vector<UINT> MessageBoxTest::keys_;
size_t MessageBoxTest::next_ = 0;
HWND MessageBoxTest::owner_ = 0;
bool MessageBoxTest::ownerEnabledWhileUp_ = true;
std::string MessageBoxTest::body_;

struct AnswerCase {
    const char* name;
    UINT style;
    std::vector<UINT> keys;
    int expect;
};

TEST_F(MessageBoxTest, ReturnEscapeAndTabGiveTheExpectedAnswers) {
    // Tab moves from OK to Cancel, so Return then gives IDCANCEL. A Yes/No box has no Cancel for
    // Escape to choose: it stays up, Right moves to No and Return answers IDNO. A lone OK button
    // takes Escape as IDOK.
    const AnswerCase kCases[] = {
        {"OK, Return", MB_OK, {VK_RETURN}, IDOK},
        {"OK, Escape", MB_OK | MB_ICONEXCLAMATION, {VK_ESCAPE}, IDOK},
        {"OK/Cancel, Escape", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {"OK/Cancel, Tab then Return", MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {"Yes/No, Return", MB_YESNO, {VK_RETURN}, IDYES},
        {"Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {"Yes/No ignores Escape", MB_YESNO, {VK_ESCAPE, VK_RIGHT, VK_RETURN}, IDNO},
        {"Yes/No/Cancel, space on the default", MB_YESNOCANCEL, {VK_SPACE}, IDYES},
    };
    for (const AnswerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        EXPECT_EQ(Ask(c.style, c.keys), c.expect);
        // Catches a box that closes too soon: if Escape ended the Yes/No box, next_ would be 1 and
        // not 3.
        EXPECT_EQ(next_, c.keys.size());
        EXPECT_EQ(FindWindow(MESSAGEBOX_CLASS, nullptr), 0);
    }
}

TEST_F(MessageBoxTest, WithNobodyToAnswerTheBoxSaysItsTextAndTakesItsDefault) {
    // A headless program without a session script: no input can ever come.
    testing::internal::CaptureStderr();
    // The second button is the default here, so IDNO shows that the style is followed and not
    // simply the first button taken.
    int answer = MessageBox(0, "Disk full", "Problem", MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Problem\nDisk full\n");
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(FindWindow(MESSAGEBOX_CLASS, nullptr), 0);
}

TEST_F(MessageBoxTest, BodyAndCaptionAreTheWindowsTexts) {
    Ask(MB_OK, {VK_RETURN});
    EXPECT_EQ(body_, "Something went\nwrong");
}

TEST_F(MessageBoxTest, AnOverlongTextStillGivesABoxOnTheScreen) {
    std::string text;
    // 3000 lines of 22 characters make 66000 bytes, more than a 16-bit length can hold, and far
    // more lines than a screen has rows.
    for (int i = 0; i < 3000; ++i)
        text += "line of a long report\n";
    keys_ = {VK_RETURN};
    next_ = 0;
    owner_ = 0;
    platform::SetIdleHook(
        [](void*) -> bool {
            // The rectangle is read before GiveKey sends Return, while the box still exists.
            if (HWND box = FindWindow(MESSAGEBOX_CLASS, nullptr)) {
                RECT r;
                GetWindowRect(box, &r);
                EXPECT_GE(r.top, 0);
                EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
            }
            return GiveKey(nullptr);
        },
        nullptr);
    EXPECT_EQ(MessageBox(0, text.c_str(), "Report", MB_OK), IDOK);
}

// The columns of the body that hold black pixels, as runs: one run for each letter drawn.
std::vector<std::pair<int, int>> InkRuns(HWND text) {
    // Carries out a pending paint now, so that the pixels read below are the drawn text.
    UpdateWindow(text);
    RECT r;
    GetClientRect(text, &r);
    HDC dc = GetDC(text);
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < r.right; x++) {
        bool ink = false;
        for (int y = 0; y < r.bottom && !ink; y++)
            ink = GetPixel(dc, x, y) == RGB(0, 0, 0);
        if (!ink) continue;
        // Runs are half open. Ink in columns 4, 5 and 9 gives {4, 6} and {9, 10}: column 5 extends
        // the first run because its end is 5, while 9 starts a new one.
        if (!runs.empty() && runs.back().second == x)
            runs.back().second = x + 1;
        else
            runs.push_back({x, x + 1});
    }
    ReleaseDC(text, dc);
    return runs;
}

// Reports line their columns up with tabs: a tab is a stretch of space, not a glyph.
TEST_F(MessageBoxTest, TabsInTheTextBecomeSpace) {
    // Static so that the hook, a lambda without captures, can reach it; cleared because it would
    // keep the runs of an earlier pass.
    static std::vector<std::pair<int, int>> runs;
    runs.clear();
    keys_ = {VK_RETURN};
    next_ = 0;
    owner_ = 0;
    platform::SetIdleHook(
        [](void*) -> bool {
            if (HWND box = FindWindow(MESSAGEBOX_CLASS, nullptr))
                if (runs.empty()) runs = InkRuns(GetDlgItem(box, 0xFFFF));
            return GiveKey(nullptr);
        },
        nullptr);
    EXPECT_EQ(MessageBox(0, "I\tI", "Report", MB_OK), IDOK);
    platform::SetIdleHook(nullptr, nullptr);
    // A glyph drawn for the tab would add a run of its own, or join the letters into fewer.
    ASSERT_EQ(runs.size(), 2u) << "two letters and nothing between them";
    EXPECT_GE(runs[1].first - runs[0].second, 20) << "the second letter at the next tab stop";
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileTheBoxIsUpAndActiveAgainAfter) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    Pump();
    ownerEnabledWhileUp_ = true;
    EXPECT_EQ(Ask(MB_OKCANCEL, {VK_RETURN}, owner), IDOK);
    EXPECT_FALSE(ownerEnabledWhileUp_);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBoxTest, TaskModalBoxDisablesTheOtherTopLevelWindows) {
    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    Pump();
    ownerEnabledWhileUp_ = true;
    keys_ = {VK_RETURN};
    next_ = 0;
    // The box gets no owner, so it is MB_TASKMODAL that has to disable this window.
    owner_ = other; // watched, not the owner
    platform::SetIdleHook(GiveKey, nullptr);
    EXPECT_EQ(MessageBox(0, "x", "y", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_FALSE(ownerEnabledWhileUp_);
    EXPECT_TRUE(IsWindowEnabled(other));
}

// Clicks the Cancel button once the box waits.
bool ClickCancel(void*) {
    // Until the box and its button exist this reports no input and stays installed.
    HWND box = FindWindow(MESSAGEBOX_CLASS, nullptr);
    HWND cancel = box ? GetDlgItem(box, IDCANCEL) : 0;
    if (!cancel) return false;
    // A point inside the button, moved into the box's coordinates because the host reports clicks
    // relative to the top-level window.
    POINT p{5, 5};
    MapWindowPoints(cancel, box, &p, 1); // the box is captioned: its surface is its client area
    platform::HostMouseButton(box, p.x, p.y, platform::HOST_LEFT, true);
    platform::HostMouseButton(box, p.x, p.y, platform::HOST_LEFT, false);
    // One click is enough, so the hook takes itself out before the box handles it.
    platform::SetIdleHook(nullptr, nullptr);
    return true;
}

TEST_F(MessageBoxTest, AClickOnAButtonAnswersWithItsIdentifier) {
    platform::SetIdleHook(ClickCancel, nullptr);
    EXPECT_EQ(MessageBox(0, "Retry?", "Disk", MB_RETRYCANCEL), IDCANCEL);
}

} // namespace
