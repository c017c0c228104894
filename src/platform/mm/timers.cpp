// The multimedia timers: one host thread serves the timers of the real clock, sleeping until the
// next due time (and holding the clock's host waker while it has timers); on the virtual clock
// the timers are a due source of the clock instead.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/prctl.h>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "global/ticks.h"
#include "platform/mm/mmsystem.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr size_t kMaxTimers = 32;
constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 0xFFFF;

struct Timer {
    UINT id;
    UINT delay;
    bool periodic;
    LPTIMECALLBACK callback;
    DWORD_PTR user;
    bool onVirtualClock;      // chosen when the timer is set: which side serves it
    uint32_t dueMs;           // virtual clock
    Steady::time_point dueAt; // real clock
};

struct Service {
    std::mutex mutex;
    std::condition_variable changed; // the thread's sleep ends early
    std::condition_variable callbackEnded;
    std::vector<Timer> timers; // in the order they were set, which breaks ties of due times
    UINT lastId = 0;
    UINT runningOnThread = 0; // the timer whose callback the thread runs now
    bool threadStarted = false;
    std::thread::id threadId;
    std::vector<UINT> periods; // one entry per timeBeginPeriod not yet ended
    platform::ClockDueSource source{};
    bool sourceAdded = false;
};

// Never destroyed: the thread may still sleep in it while the program's statics go away.
Service& TimerService() {
    static Service* s = new Service;
    return *s;
}

UINT NewId(const Service& s) {
    UINT id = s.lastId;
    for (;;) {
        if (++id == 0) id = 1;
        bool used = std::any_of(s.timers.begin(), s.timers.end(),
                                [id](const Timer& t) { return t.id == id; });
        if (!used) return id;
    }
}

// The timer of the given side that is due first (the first set on a tie), or null.
Timer* First(Service& s, bool onVirtualClock) {
    Timer* best = nullptr;
    for (Timer& t : s.timers) {
        if (t.onVirtualClock != onVirtualClock) continue;
        if (!best) {
            best = &t;
        } else if (onVirtualClock ? TimeBefore(t.dueMs, best->dueMs) : t.dueAt < best->dueAt) {
            best = &t;
        }
    }
    return best;
}

// Takes `t` as fired: a periodic timer moves on by its period (keeping its phase, and skipping
// the firings the host was too late for), a one-shot timer goes. Answers what the callback needs.
Timer Consume(Service& s, Timer* t, Steady::time_point now) {
    Timer fired = *t;
    if (!t->periodic) {
        s.timers.erase(s.timers.begin() + (t - s.timers.data()));
    } else if (t->onVirtualClock) {
        t->dueMs += t->delay;
    } else {
        auto period = std::chrono::milliseconds(t->delay);
        t->dueAt += period;
        if (t->dueAt <= now) t->dueAt += period * ((now - t->dueAt) / period + 1);
    }
    return fired;
}

void Run(const Timer& t) {
    t.callback(t.id, 0, t.user, 0, 0);
}

void ThreadMain() {
    // The host may add a slack to every sleep; callbacks should come when they are due.
    prctl(PR_SET_TIMERSLACK, 1UL);
    Service& s = TimerService();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        Timer* t = First(s, false);
        if (!t) {
            s.changed.wait(lock);
            continue;
        }
        Steady::time_point now = Steady::now();
        if (now < t->dueAt) {
            s.changed.wait_until(lock, t->dueAt);
            continue;
        }
        Timer fired = Consume(s, t, now);
        s.runningOnThread = fired.id;
        lock.unlock();
        Run(fired);
        // The program's wait may end for good once a one-shot timer has posted.
        if (!fired.periodic) platform::ClockReleaseHostWaker();
        lock.lock();
        s.runningOnThread = 0;
        s.callbackEnded.notify_all();
    }
}

uint32_t VirtualNextDue(void*) {
    Service& s = TimerService();
    std::lock_guard<std::mutex> lock(s.mutex);
    Timer* t = First(s, true);
    return t ? t->dueMs : UINT32_MAX;
}

// One timer at a time, so that the clock keeps the due order across all its sources.
void VirtualFire(void*, uint32_t now) {
    Service& s = TimerService();
    Timer fired;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        Timer* t = First(s, true);
        if (!t || TimeBefore(now, t->dueMs)) return;
        fired = Consume(s, t, Steady::now());
    }
    Run(fired);
}

} // namespace

UINT timeSetEvent(UINT uDelay, UINT, LPTIMECALLBACK lpFunction, DWORD_PTR dwUser, UINT fuEvent) {
    if (uDelay < kPeriodMin || !lpFunction) return 0;
    if (fuEvent != TIME_ONESHOT && fuEvent != TIME_PERIODIC) return 0;
    Service& s = TimerService();
    bool onVirtual = platform::ClockIsVirtual();
    UINT id;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.timers.size() >= kMaxTimers) return 0;
        id = NewId(s);
        s.lastId = id;
        Timer t{id,
                uDelay,
                fuEvent == TIME_PERIODIC,
                lpFunction,
                dwUser,
                onVirtual,
                platform::ClockNowMs() + uDelay,
                Steady::now() + std::chrono::milliseconds(uDelay)};
        s.timers.push_back(t);
        if (!onVirtual) platform::ClockHoldHostWaker();
        if (!onVirtual && !s.threadStarted) {
            s.threadStarted = true;
            std::thread thread(ThreadMain);
            s.threadId = thread.get_id();
            thread.detach();
        }
    }
    if (onVirtual && !s.sourceAdded) {
        s.source = {VirtualNextDue, VirtualFire, nullptr};
        s.sourceAdded = true;
        platform::ClockAddDueSource(&s.source);
    }
    s.changed.notify_all();
    return id;
}

MMRESULT timeKillEvent(UINT uTimerID) {
    Service& s = TimerService();
    std::unique_lock<std::mutex> lock(s.mutex);
    auto it = std::find_if(s.timers.begin(), s.timers.end(),
                           [uTimerID](const Timer& t) { return t.id == uTimerID; });
    bool found = it != s.timers.end();
    if (found) {
        if (!it->onVirtualClock) platform::ClockReleaseHostWaker();
        s.timers.erase(it);
    }
    // A one-shot timer whose callback runs now is already out of the list; it still must end
    // before the caller may rely on silence.
    if (uTimerID && s.runningOnThread == uTimerID && std::this_thread::get_id() != s.threadId) {
        s.callbackEnded.wait(lock, [&] { return s.runningOnThread != uTimerID; });
        found = true;
    }
    lock.unlock();
    s.changed.notify_all();
    return found ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeBeginPeriod(UINT uPeriod) {
    if (uPeriod < kPeriodMin || uPeriod > kPeriodMax) return TIMERR_NOCANDO;
    Service& s = TimerService();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.periods.push_back(uPeriod);
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT uPeriod) {
    Service& s = TimerService();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = std::find(s.periods.begin(), s.periods.end(), uPeriod);
    if (it == s.periods.end()) return TIMERR_NOCANDO;
    s.periods.erase(it);
    return TIMERR_NOERROR;
}

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_STRUCT;
    caps->wPeriodMin = kPeriodMin;
    caps->wPeriodMax = kPeriodMax;
    return TIMERR_NOERROR;
}

DWORD timeGetTime() {
    return platform::ClockNowMs();
}

namespace platform {

int MultimediaTimersRunning() {
    Service& s = TimerService();
    std::lock_guard<std::mutex> lock(s.mutex);
    return int(s.timers.size());
}

int MultimediaPeriodsHeld() {
    Service& s = TimerService();
    std::lock_guard<std::mutex> lock(s.mutex);
    return int(s.periods.size());
}

void ResetMultimediaTimers() {
    Service& s = TimerService();
    std::vector<UINT> ids;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const Timer& t : s.timers)
            ids.push_back(t.id);
        s.periods.clear();
    }
    for (UINT id : ids)
        timeKillEvent(id);
}

} // namespace platform
