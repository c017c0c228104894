// The session player: it is a due source of the clock (commands at their times, which also end
// the displays' waits for input) and the window manager's idle hook (`idle` and the end of the
// script), and it feeds input in where the host's input enters.
#include "platform/automation/session.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "global/ticks.h"
#include "platform/automation/dump.h"
#include "platform/automation/script.h"
#include "platform/automation/shot.h"
#include "platform/kernel/clock.h"
#include "platform/user/hostinput.h"
#include "platform/user/user.h"
#include "platform/user/wincore.h"
#include "platform/user/wmhost.h"

namespace platform {

namespace {


class Session {
  public:
    Session(std::string path, std::string folder, std::vector<ScriptCommand> commands)
        : path_(std::move(path)), folder_(std::move(folder)), commands_(std::move(commands)) {
        due_ = ClockNowMs();
        source_ = {NextDue, Fire, this};
        ClockAddDueSource(&source_);
        SetIdleHook(Idle, this);
    }
    ~Session() {
        ClockRemoveDueSource(&source_);
        SetIdleHook(nullptr, nullptr);
    }

  private:
    static uint32_t NextDue(void* ctx) {
        Session* s = static_cast<Session*>(ctx);
        uint32_t timer = NextWindowTimerDue();
        if (s->Finished() || s->waitingIdle_) return timer;
        return timer != UINT32_MAX && TimeBefore(timer, s->due_) ? timer : s->due_;
    }

    static void Fire(void* ctx, uint32_t now) { static_cast<Session*>(ctx)->Run(now, false); }

    static bool Idle(void* ctx) {
        Session* s = static_cast<Session*>(ctx);
        bool queued = s->Run(ClockNowMs(), true);
        if (!queued && s->Finished() && !(CurrentDisplay().Caps() & DISPLAY_REAL_INPUT)) {
            fprintf(stderr, "script ended\n");
            fflush(nullptr);
            _exit(3);
        }
        return queued;
    }

    bool Finished() const { return next_ >= commands_.size(); }

    // Runs every command that is due; answers whether input was queued.
    bool Run(uint32_t now, bool idle) {
        // A command may call into the program (a window procedure waiting ticks fires the clock
        // again); the inner call leaves the commands to the outer one.
        if (running_) return false;
        running_ = true;
        bool queued = false;
        while (!Finished() || !heldModifiers_.empty()) {
            if (!heldModifiers_.empty()) {
                // A person lets go of the modifiers once the program has seen the key.
                if (!idle || queued) break;
                for (size_t i = heldModifiers_.size(); i-- > 0;)
                    HostKey(heldModifiers_[i], false);
                heldModifiers_.clear();
                queued = true;
                break;
            }
            if (waitingIdle_) {
                if (!idle || queued) break;
                waitingIdle_ = false;
            }
            if (TimeBefore(now, due_)) break;
            const ScriptCommand& c = commands_[next_++];
            queued |= Execute(c, now);
        }
        running_ = false;
        return queued;
    }

    bool Execute(const ScriptCommand& c, uint32_t now) {
        switch (c.op) {
        case ScriptOp::Wait:
            due_ = now + TicksToMs(c.ticks);
            return false;
        case ScriptOp::Idle:
            waitingIdle_ = true;
            return false;
        case ScriptOp::Move:
        case ScriptOp::Press:
        case ScriptOp::Release:
        case ScriptOp::Click:
        case ScriptOp::RClick:
        case ScriptOp::DblClick:
            Mouse(c);
            return true;
        case ScriptOp::Key:
            // The modifiers stay down until the program has taken the key, so that it finds them
            // held whether it reads the queued or the present state of the keyboard.
            for (UINT vk : c.keys)
                HostKey(vk, true);
            HostKey(c.keys.back(), false);
            heldModifiers_.assign(c.keys.begin(), c.keys.end() - 1);
            return true;
        case ScriptOp::Down:
            for (UINT vk : c.keys)
                HostKey(vk, true);
            return true;
        case ScriptOp::Up:
            for (size_t i = c.keys.size(); i-- > 0;)
                HostKey(c.keys[i], false);
            return true;
        case ScriptOp::Type:
            for (UINT vk : c.keys) {
                HostKey(vk, true);
                HostKey(vk, false);
            }
            return true;
        case ScriptOp::Minimize:
        case ScriptOp::Restore: {
            // As the host's iconify and restore: the host window follows, then the window
            // manager hears of it the way it hears of a person's click on the host's button.
            HWND hwnd = Window(c);
            bool minimize = c.op == ScriptOp::Minimize;
            if (minimize)
                CurrentDisplay().Minimize(hwnd);
            else
                CurrentDisplay().Restore(hwnd);
            HostMinimizeChanged(hwnd, minimize);
            return true;
        }
        case ScriptOp::Close:
            HostCloseRequest(Window(c));
            return true;
        case ScriptOp::Shot: {
            std::string error;
            if (!WriteWindowShot(Window(c), FilePath(c.file), &error)) Fail(c, error);
            return false;
        }
        case ScriptOp::Dump: {
            std::string json = DumpJson(MsToTicks(ClockNowMs()),
                                        CollectWindows(), CollectStarts());
            std::string file = FilePath(c.file);
            FILE* f = fopen(file.c_str(), "wb");
            if (!f || fwrite(json.data(), 1, json.size(), f) != json.size() || fclose(f) != 0)
                Fail(c, "cannot write " + file);
            return false;
        }
        }
        return false;
    }

    void Mouse(const ScriptCommand& c) {
        HWND hwnd = Window(c);
        WindowDrawTarget target;
        if (!GetWindowDrawTarget(hwnd, true, &target))
            Fail(c, "the window shows nothing now (hidden or minimised)");
        HWND top = target.top;
        int x = target.originX + c.x, y = target.originY + c.y;
        HostMouseMove(top, x, y);
        HostButton button = c.op == ScriptOp::RClick ? HOST_RIGHT : HOST_LEFT;
        int clicks = c.op == ScriptOp::DblClick ? 2 : 1;
        for (int i = 0; i < clicks; i++) {
            if (c.op != ScriptOp::Move && c.op != ScriptOp::Release)
                HostMouseButton(top, x, y, button, true);
            if (c.op != ScriptOp::Move && c.op != ScriptOp::Press)
                HostMouseButton(top, x, y, button, false);
        }
    }

    // The topmost visible top-level window of the title, else the active window.
    HWND Window(const ScriptCommand& c) {
        if (!c.hasWindow) {
            HWND active = GetActiveWindow();
            if (!active) Fail(c, "no window is active");
            return active;
        }
        char title[1024];
        for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (!IsWindowVisible(h)) continue;
            int n = GetWindowText(h, title, sizeof title);
            if (n >= 0 && c.window == std::string(title, size_t(n))) return h;
        }
        Fail(c, "no window \"" + c.window + "\"");
    }

    std::string FilePath(const std::string& file) const {
        return file[0] == '/' ? file : folder_ + "/" + file;
    }

    [[noreturn]] void Fail(const ScriptCommand& c, const std::string& why) const {
        fprintf(stderr, "%s:%d: %s\n", path_.c_str(), c.line, why.c_str());
        fflush(nullptr);
        _exit(2);
    }

    std::string path_;
    std::string folder_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    uint32_t due_ = 0;
    bool waitingIdle_ = false;
    std::vector<UINT> heldModifiers_; // of the last `key`, released when the program is idle
    bool running_ = false;
    ClockDueSource source_;
};

Session* gSession = nullptr;

} // namespace

bool StartSession(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read the script";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ScriptCommand> commands;
    std::string why;
    if (!ParseScript(text.str(), &commands, &why)) {
        *error = path + ": " + why;
        return false;
    }
    // Files are taken relative to the script's folder even after the program changed its current
    // directory, so the folder is made absolute now.
    char* real = realpath(path.c_str(), nullptr);
    std::string full = real ? real : path;
    free(real);
    size_t slash = full.rfind('/');
    std::string folder = slash == std::string::npos ? "." : full.substr(0, slash);
    if (folder.empty()) folder = "/";
    StopSession();
    gSession = new Session(path, folder, std::move(commands));
    return true;
}

void StopSession() {
    delete gSession;
    gSession = nullptr;
}

void StartSessionFromEnvironment() {
    const char* path = getenv("ZOMRA_SCRIPT");
    if (!path || !*path) return;
    std::string error;
    if (!StartSession(path, &error)) {
        fprintf(stderr, "ZOMRA_SCRIPT: %s\n", error.c_str());
        exit(2);
    }
}

} // namespace platform
