// The headless display: top-level windows live in memory only, input comes from a session script.
//
// Implements: waiting for the clock's next due time (a script's command, a timer) or a timeout
//   on either clock, Wake from any thread, ending a wait that nothing can ever end.
// Not (by design): host windows, titles, icons, host input, presenting (the window manager owns
//   the surfaces; screenshots read them through the hardware palette).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <unistd.h>

#include "platform/display/backend.h"
#include "platform/kernel/clock.h"

namespace platform {

namespace {

class HeadlessDisplay : public Display {
  public:
    const char* Name() const override { return "headless"; }
    uint32_t Caps() const override { return 0; }

    void ShowWindow(const HostWindowDesc&) override {}
    void HideWindow(HWND) override {}
    void Present(HWND, const Surface&, const RECT&) override {}
    void PollInput() override {}

    void WaitInput(uint32_t timeoutMs) override {
        if (TakeWake()) return;
        const uint64_t kNever = UINT64_MAX;
        uint32_t now = ClockNowMs();
        uint64_t until = timeoutMs == UINT32_MAX ? kNever : uint64_t(now) + timeoutMs;
        uint32_t due = ClockNextDue();
        if (due != UINT32_MAX) until = std::min<uint64_t>(until, std::max(due, now));
        if (until == kNever && !ClockHostWakerHeld()) NothingCanArrive();
        until = std::min<uint64_t>(until, UINT32_MAX - 1);
        if (ClockIsVirtual()) {
            ClockWaitUntil(uint32_t(until));
        } else {
            std::unique_lock<std::mutex> lock(mutex_);
            wakeup_.wait_for(lock, std::chrono::milliseconds(until - now),
                             [this] { return woken_; });
            woken_ = false;
        }
        ClockFireDue();
    }

    void Wake() override {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
        wakeup_.notify_all();
    }

  private:
    bool TakeWake() {
        std::lock_guard<std::mutex> lock(mutex_);
        bool was = woken_;
        woken_ = false;
        return was;
    }

    // No person sits at a headless display: a wait without a timeout, without a script command to
    // come and without a host thread that will post would last for ever, so the session ends with
    // a status a test can tell apart.
    [[noreturn]] static void NothingCanArrive() {
        fprintf(stderr,
                "headless display: the program waits for input, but none can ever arrive\n");
        fflush(nullptr);
        _exit(3);
    }

    std::mutex mutex_;
    std::condition_variable wakeup_;
    bool woken_ = false;
};

Display* CreateHeadless() {
    return new HeadlessDisplay;
}

} // namespace

const DisplayBootstrap kHeadlessBootstrap = {"headless", true, CreateHeadless};

} // namespace platform
