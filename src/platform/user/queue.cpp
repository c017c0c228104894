// The message queue: posted messages and raw input in arrival order, paint and timer messages
// made when nothing else waits, sending and dispatching, key translation, and the waits of an
// idle program.
//
// Implemented: PostMessage from any thread (with the queue's size limit), PostQuitMessage,
//   SendMessage, PeekMessage/GetMessage with window and range filters, WaitMessage through the
//   idle hook and the display's wait (never spinning), TranslateMessage, DispatchMessage,
//   SetTimer/KillTimer, SetMessageQueue.
// Not yet: messages between programs, hooks of the platform.
#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "global/ticks.h"
#include "platform/extensions.h"
#include "platform/kernel/clock.h"
#include "platform/user/menuimpl.h"
#include "platform/user/wm.h"
#include "platform/user/wmhost.h"

namespace platform {
namespace wm {

namespace {

struct Entry {
    uint64_t seq;
    bool raw;
    bool posted; // counts against the queue's size
    MSG msg;
    RawInput input;
};

// The entries in arrival order, in a ring that grows and never shrinks, so that posting and taking
// messages costs no memory allocation.
class Entries {
  public:
    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    Entry& operator[](size_t i) { return slots[(head + i) & (slots.size() - 1)]; }
    Entry& front() { return (*this)[0]; }
    Entry& back() { return (*this)[count - 1]; }
    Entry& push_back() {
        if (count == slots.size()) Grow();
        count++;
        return back();
    }
    Entry& push_front() {
        if (count == slots.size()) Grow();
        head = (head + slots.size() - 1) & (slots.size() - 1);
        count++;
        return front();
    }
    void pop_front() {
        head = (head + 1) & (slots.size() - 1);
        count--;
    }
    void erase(size_t at) {
        for (size_t i = at; i + 1 < count; ++i)
            (*this)[i] = (*this)[i + 1];
        count--;
    }
    // Drops the entries `dead` picks, keeping the order of the rest.
    template <typename Pred> void erase_if(Pred dead) {
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i)
            if (!dead((*this)[i])) {
                if (kept != i) (*this)[kept] = (*this)[i];
                kept++;
            }
        count = kept;
    }
    void clear() { head = count = 0; }

  private:
    void Grow() {
        std::vector<Entry> bigger(std::max<size_t>(16, 2 * slots.size()));
        for (size_t i = 0; i < count; ++i)
            bigger[i] = (*this)[i];
        slots.swap(bigger);
        head = 0;
    }

    std::vector<Entry> slots; // a power of two of them
    size_t head = 0, count = 0;
};

// The queue's lock: held for a few stores at a time, by the program and now and then by a timer
// thread, so it spins (yielding once it has spun a while) instead of going through the system's
// mutex, whose calls and second locked operation cost as much as the rest of queueing a message.
class QueueLock {
  public:
    void lock() {
        int spins = 0;
        while (held.exchange(true, std::memory_order_acquire))
            while (held.load(std::memory_order_relaxed))
                if (++spins > 64) std::this_thread::yield();
    }
    void unlock() { held.store(false, std::memory_order_release); }

  private:
    std::atomic<bool> held{false};
};

struct Queue {
    QueueLock guard;
    Entries entries;
    uint64_t nextSeq = 1;
    int posted = 0;
    // A task's queue holds eight posted messages until the program asks for more.
    int limit = 8;
    bool quit = false;
    int quitCode = 0;
    bool (*idleHook)(void*) = nullptr;
    void* idleCtx = nullptr;
    std::atomic<DWORD> cursorPos{0};
    // Everything that can make a message counts here, so that a wait can tell whether something
    // came since the program last looked at the queue: only that ends it, as the platform's
    // WaitMessage does, so a loop that leaves messages it does not want in the queue still sleeps.
    // Counted under the lock (see Arrived), read without it.
    std::atomic<uint64_t> arrivals{1};
    uint64_t seenArrivals = 0;
    uint32_t lookedAt = 0; // when that look was
};

Queue& MessageQueue() {
    static Queue* q = new Queue;
    return *q;
}

// Counts an arrival; the caller holds the queue's lock, so no locked increment is needed.
void Arrived(Queue& q) {
    q.arrivals.store(q.arrivals.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

// The program's thread: the one that first used the queue.
const std::thread::id gProgramThread = std::this_thread::get_id();

// Another thread's message must end a wait the program may be in; the program's own thread is
// not waiting while it posts, and looks at the queue again before it waits.
void WakeFromOtherThread() {
    if (std::this_thread::get_id() != gProgramThread) CurrentDisplay().Wake();
}

bool InRange(UINT msg, UINT first, UINT last) {
    return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

bool RangesMeet(UINT first, UINT last, UINT lo, UINT hi) {
    return (first == 0 && last == 0) || (first <= hi && lo <= last);
}

// Raw input is turned into messages only by a look at the queue that could take them, so that a
// wait for paint messages does not hit-test pending clicks.
bool RawMayMatch(const RawInput& in, UINT first, UINT last) {
    switch (in.kind) {
    case RAW_MOUSE_MOVE:
    case RAW_BUTTON:
        return RangesMeet(first, last, WM_MOUSEFIRST, WM_MOUSELAST) ||
               RangesMeet(first, last, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK);
    case RAW_WHEEL:
        return RangesMeet(first, last, WM_MOUSEWHEEL, WM_MOUSEWHEEL);
    case RAW_KEY:
        return RangesMeet(first, last, WM_KEYFIRST, WM_KEYLAST);
    case RAW_ACTIVATE:
    case RAW_MINIMIZED:
        return first == 0 && last == 0;
    }
    return false;
}

bool WindowMatches(HWND filter, HWND hwnd) {
    return !filter || hwnd == filter || IsDescendant(filter, hwnd);
}

Timer* DueTimer(HWND filter, uint32_t now) {
    Timer* best = nullptr;
    for (Timer& t : WindowManagerState().timers) {
        if (TimeBefore(now, t.due)) continue;
        if (filter && !(t.hwnd && WindowMatches(filter, t.hwnd))) continue;
        if (!best || TimeBefore(t.due, best->due)) best = &t;
    }
    return best;
}

// Position of the entry with this sequence number, or -1 when it is gone.
long IndexOf(Queue& q, uint64_t seq) {
    for (size_t i = 0; i < q.entries.size(); ++i)
        if (q.entries[i].seq == seq) return long(i);
    return -1;
}

bool Push(const MSG& msg, bool counted, bool front) {
    Queue& q = MessageQueue();
    {
        std::lock_guard<QueueLock> lock(q.guard);
        if (counted && q.posted >= q.limit) return false;
        Entry& e = front ? q.entries.push_front() : q.entries.push_back();
        e.seq = q.nextSeq++;
        e.raw = false;
        e.posted = counted;
        e.msg = msg;
        if (counted) q.posted++;
        Arrived(q);
    }
    WakeFromOtherThread();
    return true;
}

bool Wanted(const MSG& m, HWND hwnd, UINT first, UINT last) {
    return InRange(m.message, first, last) && WindowMatches(hwnd, m.hwnd) && !(hwnd && !m.hwnd);
}

// Looks through the queue, past what the filters leave, turning raw input into messages on the
// way; the queue's lock is taken for each step only, since translating input sends messages.
bool TakeQueued(Queue& q, MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    for (size_t i = 0;;) {
        Entry e;
        {
            std::lock_guard<QueueLock> lock(q.guard);
            if (i >= q.entries.size()) break;
            e = q.entries[i];
        }
        if (e.raw) {
            if (!RawMayMatch(e.input, first, last)) {
                ++i;
                continue;
            }
            MSG m;
            bool made = TranslateRaw(e.input, &m);
            std::lock_guard<QueueLock> lock(q.guard);
            long at = IndexOf(q, e.seq);
            if (at < 0) continue; // taken away while it was translated: look at the same place
            i = size_t(at);
            if (!made) {
                q.entries.erase(size_t(at));
                continue;
            }
            q.entries[i].raw = false;
            q.entries[i].msg = m;
            e = q.entries[i];
        }
        if (e.msg.hwnd && !Find(e.msg.hwnd)) {
            std::lock_guard<QueueLock> lock(q.guard);
            long at = IndexOf(q, e.seq);
            if (at >= 0) {
                if (q.entries[size_t(at)].posted) q.posted--;
                q.entries.erase(size_t(at));
            }
            continue;
        }
        if (!Wanted(e.msg, hwnd, first, last)) {
            ++i;
            continue;
        }
        if (remove) {
            std::lock_guard<QueueLock> lock(q.guard);
            long at = IndexOf(q, e.seq);
            if (at >= 0) {
                if (q.entries[size_t(at)].posted) q.posted--;
                q.entries.erase(size_t(at));
            }
        }
        if (out) *out = e.msg;
        if (remove) NoteRetrieved(e.msg);
        return true;
    }
    return false;
}

// The character a key gives with the keys held now (a US keyboard); 0 for none.
int KeyChar(UINT vk) {
    bool shift = KeyDown(VK_SHIFT);
    bool ctrl = KeyDown(VK_CONTROL);
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return int(vk - 'A' + 1);
        return (shift != caps) ? int(vk) : int(vk - 'A' + 'a');
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : int(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return int('0' + (vk - VK_NUMPAD0));
    struct Pair {
        UINT vk;
        char plain, shifted;
    };
    static const Pair kKeys[] = {
        {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},  {VK_ESCAPE, 0x1B, 0x1B},
        {VK_BACK, 8, 8},           {VK_TAB, 9, 9},           {VK_OEM_1, ';', ':'},
        {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
        {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},
        {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},
        {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
        {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
    };
    for (const Pair& p : kKeys)
        if (p.vk == vk) return shift ? p.shifted : p.plain;
    return 0;
}

} // namespace

void QueueRaw(const RawInput& raw) {
    Queue& q = MessageQueue();
    {
        std::lock_guard<QueueLock> lock(q.guard);
        // Moves that nobody has looked at yet merge into one, as the pointer only has one place.
        if (raw.kind == RAW_MOUSE_MOVE && !q.entries.empty() && q.entries.back().raw &&
            q.entries.back().input.kind == RAW_MOUSE_MOVE &&
            q.entries.back().input.top == raw.top &&
            q.entries.back().input.modifiers == raw.modifiers) {
            q.entries.back().input = raw;
        } else {
            q.entries.push_back() = Entry{q.nextSeq++, true, false, MSG{}, raw};
        }
        q.cursorPos = DWORD(MAKELONG(raw.x, raw.y));
        Arrived(q);
    }
    WakeFromOtherThread();
}

void PurgeWindowMessages(HWND hwnd) {
    Queue& q = MessageQueue();
    std::lock_guard<QueueLock> lock(q.guard);
    q.entries.erase_if([&](const Entry& e) {
        bool dead = e.raw ? ((e.input.kind == RAW_ACTIVATE || e.input.kind == RAW_MINIMIZED) &&
                             e.input.top == hwnd)
                          : e.msg.hwnd == hwnd;
        if (dead && e.posted) q.posted--;
        return dead;
    });
}

void KillWindowTimers(HWND hwnd) {
    auto& t = WindowManagerState().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [hwnd](const Timer& x) { return x.hwnd == hwnd; }),
            t.end());
}

void NoteArrival() {
    Queue& q = MessageQueue();
    std::lock_guard<QueueLock> lock(q.guard);
    Arrived(q);
}

void ResetQueue() {
    Queue& q = MessageQueue();
    {
        std::lock_guard<QueueLock> lock(q.guard);
        q.entries.clear();
        q.posted = 0;
        q.limit = 8;
        q.quit = false;
        q.quitCode = 0;
    }
    WindowManagerState().timers.clear();
}

bool PostHostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{hwnd, msg, wParam, lParam, ClockNowMs(), POINT{}};
    return Push(m, false, false);
}

} // namespace wm

void SetIdleHook(bool (*hook)(void* ctx), void* ctx) {
    wm::Queue& q = wm::MessageQueue();
    q.idleHook = hook;
    q.idleCtx = ctx;
}

bool wm::InputCanArrive() {
    return (platform::CurrentDisplay().Caps() & platform::DISPLAY_REAL_INPUT) ||
           MessageQueue().idleHook;
}

uint32_t NextWindowTimerDue() {
    uint32_t best = UINT32_MAX;
    bool any = false;
    for (const wm::Timer& t : wm::WindowManagerState().timers)
        if (!any || TimeBefore(t.due, best)) best = t.due, any = true;
    return any ? best : UINT32_MAX;
}

bool MessageQueued(HWND hwnd, UINT msg, WPARAM wParam) {
    wm::Queue& q = wm::MessageQueue();
    std::lock_guard<wm::QueueLock> lock(q.guard);
    for (size_t i = 0; i < q.entries.size(); ++i) {
        const wm::Entry& e = q.entries[i];
        if (!e.raw && e.msg.hwnd == hwnd && e.msg.message == msg && e.msg.wParam == wParam)
            return true;
    }
    return false;
}

void ResetWindowManager() {
    wm::ResetWindows();
    wm::ResetQueue();
    wm::ResetMenus();
}

void PresentWindowChanges() {
    wm::PresentAll();
}

} // namespace platform

using namespace platform::wm;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!Alive(hwnd)) return FALSE;
    DWORD pos = MessageQueue().cursorPos;
    MSG m{hwnd,
          msg,
          wParam,
          lParam,
          platform::ClockNowMs(),
          POINT{int16_t(LOWORD(pos)), int16_t(HIWORD(pos))}};
    return Push(m, true, false);
}

void PostQuitMessage(int exitCode) {
    Queue& q = MessageQueue();
    {
        std::lock_guard<QueueLock> lock(q.guard);
        q.quit = true;
        q.quitCode = exitCode;
        Arrived(q);
    }
    WakeFromOtherThread();
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PeekMessage(MSG* out, HWND hwnd, UINT first, UINT last, UINT flags) {
    Queue& q = MessageQueue();
    platform::CurrentDisplay().PollInput();
    q.seenArrivals = q.arrivals;
    // The time of the look only matters to timers: one set later falls due after any earlier
    // look. Reading the clock costs as much as the rest of taking a posted message.
    if (!WindowManagerState().timers.empty()) q.lookedAt = platform::ClockNowMs();
    const bool remove = (flags & PM_REMOVE) != 0;
    std::unique_lock<QueueLock> lock(q.guard);
    if (!q.entries.empty()) {
        // The common case first: a posted message at the front that is wanted, taken under the
        // one lock.
        Entry& e = q.entries.front();
        const bool takesAll = !hwnd && !first && !last;
        if (!e.raw && (!e.msg.hwnd || Find(e.msg.hwnd)) &&
            (takesAll || Wanted(e.msg, hwnd, first, last))) {
            MSG m = e.msg;
            if (remove) {
                if (e.posted) q.posted--;
                q.entries.pop_front();
            }
            lock.unlock();
            if (out) *out = m;
            if (remove) NoteRetrieved(m);
            return TRUE;
        }
        lock.unlock();
        if (TakeQueued(q, out, hwnd, first, last, remove)) return TRUE;
        lock.lock();
    }
    if (!hwnd && InRange(WM_QUIT, first, last) && q.quit) {
        if (out) *out = MSG{0, WM_QUIT, WPARAM(q.quitCode), 0, platform::ClockNowMs(), POINT{}};
        if (remove) q.quit = false;
        return TRUE;
    }
    lock.unlock();
    HWND paint;
    if (InRange(WM_PAINT, first, last) && FindPaintWindow(hwnd, &paint)) {
        if (out) *out = MSG{paint, WM_PAINT, 0, 0, platform::ClockNowMs(), POINT{}};
        return TRUE;
    }
    if (InRange(WM_TIMER, first, last) && !WindowManagerState().timers.empty()) {
        uint32_t now = platform::ClockNowMs();
        if (Timer* t = DueTimer(hwnd, now)) {
            if (out) *out = MSG{t->hwnd, WM_TIMER, WPARAM(t->id), LPARAM(t->proc), now, POINT{}};
            if (remove) {
                t->due += t->elapse;
                if (!TimeBefore(now, t->due)) t->due = now + t->elapse;
            }
            return TRUE;
        }
    }
    PresentAll();
    return FALSE;
}

BOOL GetMessage(MSG* out, HWND hwnd, UINT first, UINT last) {
    MSG m;
    while (!PeekMessage(&m, hwnd, first, last, PM_REMOVE))
        WaitMessage();
    if (out) *out = m;
    return m.message != WM_QUIT;
}

// Whether something came since the program last looked at the queue: a new message or input, a
// new repaint, a timer that fell due since.
bool NewSinceLastLook() {
    Queue& q = MessageQueue();
    if (q.arrivals != q.seenArrivals) return true;
    uint32_t now = platform::ClockNowMs();
    for (const Timer& t : WindowManagerState().timers)
        if (TimeBefore(q.lookedAt, t.due) && !TimeBefore(now, t.due)) return true;
    return false;
}

void WaitMessage() {
    Queue& q = MessageQueue();
    platform::Display& d = platform::CurrentDisplay();
    d.PollInput();
    if (NewSinceLastLook()) return;
    PresentAll();
    // A session script may have input to give now that the program waits.
    while (q.idleHook && q.idleHook(q.idleCtx)) {
        d.PollInput();
        if (NewSinceLastLook()) return;
    }
    // Sleep until input comes or the next timer that is not yet due falls due. The display's
    // wait also stops where a session script has input to give, on either clock (on the virtual
    // one it jumps there), so the wait is left to it rather than to the clock.
    uint32_t now = platform::ClockNowMs();
    uint32_t timeout = UINT32_MAX;
    for (const Timer& t : WindowManagerState().timers)
        if (TimeBefore(now, t.due)) timeout = std::min(timeout, t.due - now);
    d.WaitInput(timeout);
    d.PollInput();
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    UINT charMsg;
    if (msg->message == WM_KEYDOWN)
        charMsg = WM_CHAR;
    else if (msg->message == WM_SYSKEYDOWN)
        charMsg = WM_SYSCHAR;
    else
        return msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    int c = KeyChar(msg->wParam);
    if (c) {
        // The character comes next, before any input that arrived after its key.
        MSG m{msg->hwnd, charMsg, WPARAM(c), msg->lParam, msg->time, msg->pt};
        Push(m, false, true);
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = TIMERPROC(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, platform::ClockNowMs());
        return 0;
    }
    Wnd* w = Find(msg->hwnd);
    if (!w) return 0;
    int painted = w->paintCount;
    LRESULT r = w->proc ? w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
    // A procedure that lets a paint message pass without painting would otherwise be asked again
    // and again: what it did not paint counts as painted.
    if (msg->message == WM_PAINT && (w = Find(msg->hwnd)) && w->paintCount == painted) {
        DropUpdate(w);
        w->ncDirty = false;
    }
    return r;
}

BOOL SetMessageQueue(int size) {
    if (size <= 0 || size > 120) return FALSE;
    Queue& q = MessageQueue();
    std::lock_guard<QueueLock> lock(q.guard);
    q.limit = size;
    return TRUE;
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    State& s = WindowManagerState();
    if (hwnd && !Find(hwnd)) return 0;
    if (!hwnd) {
        bool known = false;
        for (const Timer& t : s.timers)
            known = known || (!t.hwnd && t.id == id && id);
        if (!known) id = s.nextTimerId++;
    }
    elapse = std::max<UINT>(elapse, 1);
    uint32_t due = platform::ClockNowMs() + elapse;
    for (Timer& t : s.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = due;
            return id ? id : 1;
        }
    s.timers.push_back(Timer{hwnd, id, elapse, proc, due});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& t = WindowManagerState().timers;
    auto it = std::find_if(t.begin(), t.end(),
                           [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end()) return FALSE;
    t.erase(it);
    return TRUE;
}
