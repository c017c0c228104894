// The message queue: order of posted, input, paint and timer messages, sending, the queue's size,
// key translation and waiting with timers.
#include "platform/user/wmhost.h"
#include "wmtest.h"

#include <algorithm>
#include <deque>
#include <thread>

namespace {

// Private messages from the WM_USER range, two of them so that their order can be seen.
const UINT kFirst = WM_USER + 1;
const UINT kSecond = WM_USER + 2;

class QueueTest : public WindowTest {};

TEST_F(QueueTest, PaintComesAfterPostedMessagesAndInputInArrivalOrder) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    Clear();
    // Invalidated before anything is posted, yet WM_PAINT is expected last: a repaint has no place
    // in arrival order and waits until the queue has nothing else.
    InvalidateRect(w, nullptr, FALSE);
    PostMessage(w, kFirst, 0, 0);
    platform::HostMouseButton(w, 20, 20, platform::HOST_LEFT, true);
    PostMessage(w, kSecond, 0, 0);
    Pump();
    // The list given to Messages only selects; the result is in the order received, which is why
    // the two lists differ.
    EXPECT_EQ(Messages(w, {kFirst, kSecond, WM_LBUTTONDOWN, WM_PAINT}),
              (std::vector<UINT>{kFirst, WM_LBUTTONDOWN, kSecond, WM_PAINT}));
}

TEST_F(QueueTest, PaintFilterCarriesOutRepaintsAndLeavesTheClickQueued) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    Clear();
    platform::HostMouseButton(w, 20, 20, platform::HOST_LEFT, true);
    InvalidateRect(w, nullptr, FALSE);
    MSG m;
    // The loop ends because dispatching WM_PAINT makes the window valid again. A window left
    // invalid would yield WM_PAINT for ever.
    while (PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessage(&m);
    EXPECT_EQ(Of(w, WM_PAINT).size(), 1u);
    EXPECT_TRUE(Of(w, WM_LBUTTONDOWN).empty());
    // PM_NOREMOVE looks without taking, which shows the click is still at the front of the queue.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(m.hwnd, w);
}

TEST_F(QueueTest, PaintIsMadeOnceForSeveralInvalidationsAndStopsWhenPainted) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    Clear();
    RECT a{0, 0, 10, 10}, b{50, 40, 60, 70};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    RECT u;
    // The update rectangle is the bounding box of both parts: (0,0,10,10) with (50,40,60,70) gives
    // (0,0,60,70).
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 0);
    EXPECT_EQ(u.right, 60);
    EXPECT_EQ(u.bottom, 70);
    Pump();
    EXPECT_EQ(Of(w, WM_PAINT).size(), 1u);
    // The second call asked for erasing and the first did not; one such request is enough for the
    // whole repaint.
    EXPECT_EQ(Of(w, WM_ERASEBKGND).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
}

// A window procedure that sends to itself from inside its own handling.
std::vector<int> gTrace;
// Writes its wParam on the way in and the negative on the way out, so the trace shows the nesting.
LRESULT Recursive(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kFirst) return DefWindowProc(hwnd, msg, wParam, lParam);
    gTrace.push_back(wParam);
    // The depth stops at 3, which starts from 100. Each level adds one on return: 101 from level
    // 3, then 102, 103 and 104 from level 0.
    LRESULT inner = wParam < 3 ? SendMessage(hwnd, kFirst, WPARAM(wParam + 1), 0) : 100;
    gTrace.push_back(-int(wParam));
    return inner + 1;
}

TEST_F(QueueTest, SendMessageReentersTheProcedureSynchronously) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Recursive;
    wc.lpszClassName = "Recursive";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = Make(WS_POPUP, 0, 0, 10, 10, 0, "Recursive");
    gTrace.clear();
    EXPECT_EQ(SendMessage(w, kFirst, 0, 0), 104);
    // Zero stands at both ends because its negative is also 0.
    EXPECT_EQ(gTrace, (std::vector<int>{0, 1, 2, 3, -3, -2, -1, 0}));
    // Sent messages go straight to the procedure and leave nothing in the queue to pump.
    EXPECT_EQ(Pump(), 0);
}

TEST_F(QueueTest, PostingFailsWhenTheQueueIsFullAndHostMessagesStillArrive) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    // Room for three posted messages: 0, 1 and 2 fill it and 3 is refused.
    ASSERT_TRUE(SetMessageQueue(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(PostMessage(w, kFirst, WPARAM(i), 0));
    EXPECT_FALSE(PostMessage(w, kFirst, 3, 0));
    EXPECT_FALSE(PostMessage(0, kFirst, 0, 0)); // no window: refused
    platform::HostCloseRequest(w);              // the host's messages do not count
    MSG m;
    // Takes message 0 without dispatching it, so it never reaches the log. The freed place lets 4
    // in, behind the close request.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PostMessage(w, kFirst, 4, 0));
    Clear();
    Pump();
    // 1 and 2, then the close request destroys the window and 4 goes with it.
    std::vector<Received> got = Of(w, kFirst);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].wParam, 1);
    EXPECT_EQ(got[1].wParam, 2);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(QueueTest, MessagesOfADestroyedWindowAreDropped) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    // The message is already queued when the window goes, so destruction has to take it out;
    // refusing new posts would not be enough.
    PostMessage(w, kFirst, 0, 0);
    DestroyWindow(w);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

struct CharCase {
    const char* name;
    std::vector<UINT> held; // keys held down first
    UINT vk;
    UINT expectMsg; // 0: no character
    int expectChar;
};

TEST_F(QueueTest, TranslateMessageMakesCharactersOfKeys) {
    // Control with a letter gives the letter's place in the alphabet, so C becomes 3. A function
    // key makes no character at all, and Alt turns WM_CHAR into WM_SYSCHAR.
    const CharCase kCases[] = {
        {"letter", {}, 'A', WM_CHAR, 'a'},
        {"shifted letter", {VK_SHIFT}, 'A', WM_CHAR, 'A'},
        {"shifted digit", {VK_SHIFT}, '1', WM_CHAR, '!'},
        {"control letter", {VK_CONTROL}, 'C', WM_CHAR, 3},
        {"return", {}, VK_RETURN, WM_CHAR, '\r'},
        {"function key", {}, VK_F1, 0, 0},
        {"alt letter", {VK_MENU}, 'X', WM_SYSCHAR, 'x'},
    };
    for (const CharCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
        Pump();
        // Keys go to the window with the focus; without it the log of w would stay empty.
        ASSERT_EQ(GetFocus(), w);
        // The whole sequence, releases included, is queued before the first message is taken.
        // Shift is thus already up at the host when 'A' is translated, and the capital appears
        // only if key state follows the messages as they are taken.
        for (UINT k : c.held)
            platform::HostKey(k, true);
        platform::HostKey(c.vk, true);
        platform::HostKey(c.vk, false);
        for (UINT k : c.held)
            platform::HostKey(k, false);
        Clear();
        Pump();
        std::vector<Received> chars = Of(w, WM_CHAR);
        std::vector<Received> sys = Of(w, WM_SYSCHAR);
        // Both kinds are counted together, so a character of the wrong kind, or one of each, fails
        // the test too.
        chars.insert(chars.end(), sys.begin(), sys.end());
        if (!c.expectMsg) {
            EXPECT_TRUE(chars.empty());
            continue;
        }
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].msg, c.expectMsg);
        EXPECT_EQ(int(chars[0].wParam), c.expectChar);
    }
}

TEST_F(QueueTest, CharacterFollowsItsKeyBeforeLaterInput) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    Clear();
    platform::HostKey('A', true);
    platform::HostKey('A', false);
    platform::HostKey('B', true);
    Pump();
    // The release of A is already queued when its press is translated, so the character has to go
    // in front of it. B is not released, hence no last WM_KEYUP.
    EXPECT_EQ(Messages(w, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR}));
}

TEST_F(QueueTest, TimersArriveWhenDueAndAfterOtherMessages) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    Clear();
    ASSERT_NE(SetTimer(w, 7, 100, nullptr), 0u);
    // An exact comparison works because the virtual clock stands still until it is advanced or a
    // wait moves it.
    EXPECT_EQ(platform::NextWindowTimerDue(), platform::ClockNowMs() + 100);
    Pump();
    EXPECT_TRUE(Of(w, WM_TIMER).empty());
    platform::ClockAdvance(100);
    // Posted after the timer fell due and still delivered before it.
    PostMessage(w, kFirst, 0, 0);
    Pump();
    EXPECT_EQ(Messages(w, {kFirst, WM_TIMER}), (std::vector<UINT>{kFirst, WM_TIMER}));
    EXPECT_EQ(Of(w, WM_TIMER)[0].wParam, 7);
    // A late program gets one timer message, not one for every period it missed.
    platform::ClockAdvance(350);
    // From 100 to 450 the periods at 200, 300 and 400 have passed, and one message stands for all
    // three.
    Clear();
    Pump();
    EXPECT_EQ(Of(w, WM_TIMER).size(), 1u);
    EXPECT_TRUE(KillTimer(w, 7));
    // The timer is already gone, so the second call fails; with no timer left the next due time is
    // UINT32_MAX.
    EXPECT_FALSE(KillTimer(w, 7));
    EXPECT_EQ(platform::NextWindowTimerDue(), UINT32_MAX);
}

TEST_F(QueueTest, WaitMessageJumpsTheVirtualClockToTheNextTimer) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    Clear();
    uint32_t start = platform::ClockNowMs();
    SetTimer(w, 1, 250, nullptr);
    MSG m;
    // Nothing is queued, so the wait moves the clock on by exactly the 250 ms to the timer,
    // without sleeping that long.
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(platform::ClockNowMs() - start, 250u);
}

TEST_F(QueueTest, FilteredWaitSleepsPastMessagesItDoesNotTake) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    HWND other = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    PostMessage(other, kFirst, 0, 0);
    InvalidateRect(other, nullptr, FALSE);
    uint32_t start = platform::ClockNowMs();
    SetTimer(w, 1, 100, nullptr);
    MSG m;
    // Without a real wait this loop would spin on the unrelated message and the clock would
    // never reach the timer.
    ASSERT_TRUE(GetMessage(&m, w, WM_TIMER, WM_TIMER));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(platform::ClockNowMs() - start, 100u);
    // The filter passed over the other window's message and did not discard it.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, other);
    // Messages already looked at do not end a wait either: only something new does.
    start = platform::ClockNowMs();
    // The timer repeats: it was taken at 100 and falls due again at 200. That is the new event
    // that ends this wait.
    WaitMessage();
    EXPECT_EQ(platform::ClockNowMs() - start, 100u);
}

TEST_F(QueueTest, AnotherThreadsPostEndsTheProgramsWait) {
    // This wait has to last in real time. A clock that jumps to the next timer would reach 60000
    // before the other thread had slept its 20 ms.
    platform::ClockReset(false);
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    SetTimer(w, 1, 60000, nullptr); // the wait would otherwise last a minute
    std::thread poster([w] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(w, kSecond, 9, 0);
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    poster.join();
    EXPECT_EQ(m.message, kSecond);
    EXPECT_EQ(m.wParam, 9);
    // Far below the timer's 60000, so it was the post that ended the wait.
    EXPECT_LT(platform::ClockNowMs(), 10000u);
}

int gIdleCalls = 0;
HWND gIdleTarget = 0;
// Returns true when the post succeeded, which tells the wait that there is now something to take.
bool PostOnIdle(void*) {
    ++gIdleCalls;
    return PostMessage(gIdleTarget, kSecond, 0, 0) != 0;
}

TEST_F(QueueTest, WaitingCallsTheIdleHookWhichMayGiveInput) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    gIdleCalls = 0;
    gIdleTarget = w;
    platform::SetIdleHook(PostOnIdle, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, kSecond);
    // The message from the first call ends the wait, so the hook is not asked again.
    EXPECT_EQ(gIdleCalls, 1);
}

TEST_F(QueueTest, QuitEndsGetMessageAfterWaitingMessages) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    // Asked for before the post but delivered after it: quitting is held back until the queue is
    // empty.
    PostQuitMessage(5);
    PostMessage(w, kFirst, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, kFirst);
    // GetMessage returns false for WM_QUIT but still fills in the message, with the exit code in
    // wParam.
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 5);
}

// A long run of posts and takes against a plain list of what should be queued: the queue keeps
// arrival order while it grows and wraps, when a filter takes from its middle, when a character
// goes to its front, and when a destroyed window's messages leave it.
TEST_F(QueueTest, OrderHoldsThroughLongRunsOfPostsAndTakes) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 20, 0, 10, 10);
    Pump();
    // Enough for the longest moment. Rounds add 7 and take 4, with one more taken in every third
    // and one character added in every fifth, so the queue peaks at 119 after the posts of the
    // last round.
    ASSERT_TRUE(SetMessageQueue(120));
    struct Queued {
        HWND hwnd;
        UINT msg;
        WPARAM wParam;
    };
    std::deque<Queued> want;
    MSG m;
    // Finds the oldest message in the model that passes the filter, then expects the real queue to
    // give the same one. A filter of 0 accepts both windows.
    auto take = [&](HWND filter) {
        auto it = std::find_if(want.begin(), want.end(),
                               [&](const Queued& q) { return !filter || q.hwnd == filter; });
        ASSERT_NE(it, want.end());
        ASSERT_TRUE(PeekMessage(&m, filter, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.hwnd, it->hwnd);
        EXPECT_EQ(m.message, it->msg);
        EXPECT_EQ(m.wParam, it->wParam);
        want.erase(it);
    };
    WPARAM next = 0;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 7; ++i, ++next) {
            // Even numbers go to a and odd ones to b, so each window's messages lie scattered
            // among the other's.
            HWND to = next % 2 ? b : a;
            ASSERT_TRUE(PostMessage(to, kFirst, next, 0));
            want.push_back({to, kFirst, next});
        }
        if (round % 3 == 0) take(b);
        if (round % 5 == 0) {
            // This key press is made by hand and was never queued; its character alone enters the
            // queue, at the front, so the model puts it there too.
            MSG key{a, WM_KEYDOWN, 'Q', 0, 0, POINT{}};
            TranslateMessage(&key);
            want.push_front({a, WM_CHAR, 'q'});
        }
        for (int i = 0; i < 4; ++i)
            take(0);
    }
    // 280 posts and 8 characters less 174 taken leave 114, so the destruction below has a long
    // queue to pick from.
    ASSERT_GT(want.size(), 64u);
    DestroyWindow(b);
    want.erase(
        std::remove_if(want.begin(), want.end(), [&](const Queued& q) { return q.hwnd == b; }),
        want.end());
    while (!want.empty())
        take(0);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

// Threads posting at once while the program takes: nothing is lost or doubled, and each
// thread's messages keep their order.
TEST_F(QueueTest, PostsFromSeveralThreadsAtOnceAllArriveInTheirOrder) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    ASSERT_TRUE(SetMessageQueue(120));
    const int kThreads = 3, kEach = 3000;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([w, t] {
            // A refused post is tried again with the same number before the next, so waiting for
            // room does not upset a thread's order.
            for (int i = 0; i < kEach; ++i)
                while (!PostMessage(w, kFirst, WPARAM(i), LPARAM(t))) // full: wait for room
                    std::this_thread::yield();
        });
    std::vector<int> next(kThreads, 0);
    MSG m;
    // Polls without waiting until all 9000 messages have come through a queue of 120, which has to
    // fill and empty many times.
    for (int got = 0; got < kThreads * kEach;) {
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) continue;
        ASSERT_EQ(m.message, kFirst);
        ASSERT_GE(m.lParam, 0);
        ASSERT_LT(m.lParam, kThreads);
        // lParam names the thread and wParam its running number. The expected number steps on
        // after each comparison, so a lost, doubled or swapped message fails at once.
        ASSERT_EQ(int(m.wParam), next[size_t(m.lParam)]++) << "thread " << m.lParam;
        got++;
    }
    // Once the threads have ended nothing more can be posted, so the last check finds any surplus
    // message.
    for (std::thread& p : posters)
        p.join();
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

} // namespace
