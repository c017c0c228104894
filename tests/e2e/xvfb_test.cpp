// The launcher on a real X server (Xvfb) with the SDL display, driven by real X input: a click, a
// key, and a close request from the host, after which it must end with status 0; and a second copy
// that only activates another program's window; and typing, copy and paste through the X
// clipboard in an edit box of the demonstration program; and the sdl display's presents as the X
// server shows them.
#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "../platform/mm/testmedia.h"
#include "platform/display/backend.h"
#include "session.h"
#include "xclipboard.h"
#include "xshown.h"
#include "xwindows.h"

extern char** environ;

namespace {

bool Installed(const char* program) {
    std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return system(cmd.c_str()) == 0;
}

// Runs a program with `env` added to ours; answers its pid.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<std::string> all = env;
    for (char** e = environ; *e; e++)
        all.push_back(*e);
    std::vector<char*> envp, args;
    for (std::string& e : all)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copy = argv;
    for (std::string& a : copy)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0) return -1;
    return pid;
}

// Exit status, or -1 when it did not end in time (it is killed then).
int Finish(pid_t pid, int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 100; i++) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

int Shell(const std::string& command) {
    return system(command.c_str());
}

class OnXvfb : public testing::Test {
  protected:
    void SetUp() override {
        if (!Installed("Xvfb") || !Installed("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        if (access(LAUNCHER_PATH, X_OK) != 0) GTEST_SKIP() << LAUNCHER_PATH << " is not built";
        char tmpl[] = "/tmp/zomra-e2e-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir_ = tmpl;
        // Xvfb picks a free display and tells its number through a descriptor.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb_ = Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                       std::to_string(screenW_) + "x" + std::to_string(screenH_) + "x24",
                       "-nolisten", "tcp"},
                      {});
        close(fds[1]);
        ASSERT_GT(xvfb_, 0);
        char buf[16] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start";
        display_ = ":" + std::to_string(atoi(buf));
    }
    void TearDown() override {
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
        if (!dir_.empty()) Shell("rm -rf '" + dir_ + "'");
    }

    std::string Xdotool(const std::string& args) {
        return "DISPLAY=" + display_ + " timeout 20 xdotool " + args;
    }

    std::vector<std::string> Environment() const {
        return {"DISPLAY=" + display_, "ZOMRA_DISPLAY=sdl", "XDG_RUNTIME_DIR=" + dir_,
                "ZOMRA_WINDIR=" + dir_};
    }

    // Starts a launcher and waits for its window; -1 when either fails.
    pid_t StartLauncher(unsigned long* window) {
        pid_t pid = Start({LAUNCHER_PATH}, Environment());
        std::string idFile = dir_ + "/window-id";
        if (pid < 0 ||
            Shell(Xdotool("search --sync --name '^Tavrel Launcher$' > " + idFile)) != 0) {
            ADD_FAILURE() << "no launcher window appeared";
            return -1;
        }
        FILE* f = fopen(idFile.c_str(), "r");
        bool read = f && fscanf(f, "%lu", window) == 1;
        if (f) fclose(f);
        return read ? pid : -1;
    }

    std::string dir_;
    std::string display_;
    pid_t xvfb_ = -1;
    int screenW_ = 1024, screenH_ = 768;
};

TEST_F(OnXvfb, TheLauncherTakesRealInputAndEndsWhenTheHostClosesIt) {
    unsigned long window = 0;
    pid_t launcher = StartLauncher(&window);
    ASSERT_GT(launcher, 0);
    if (Installed("xprop")) {
        EXPECT_EQ(Shell("DISPLAY=" + display_ + " xprop -id " + std::to_string(window) +
                        " _NET_WM_ICON | grep -q 'Icon (32 x 32)'"),
                  0)
            << "the host window has no icon";
    }

    EXPECT_EQ(Shell(Xdotool("mousemove --window " + std::to_string(window) + " 40 40 click 1")), 0);
    EXPECT_EQ(Shell(Xdotool("windowfocus --sync " + std::to_string(window) + " key a Escape")), 0);
    usleep(200000);
    ASSERT_EQ(waitpid(launcher, nullptr, WNOHANG), 0) << "the launcher ended before it was closed";

    ASSERT_TRUE(SendDeleteWindow(display_.c_str(), window));
    EXPECT_EQ(Finish(launcher, 20), 0);
}

// The launcher centres itself on the real screen, whatever its size.
class OnScreenOfSize : public OnXvfb, public testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        screenW_ = GetParam().first;
        screenH_ = GetParam().second;
        OnXvfb::SetUp();
    }
};

TEST_P(OnScreenOfSize, TheLauncherOpensInTheMiddle) {
    unsigned long window = 0;
    pid_t launcher = StartLauncher(&window);
    ASSERT_GT(launcher, 0);
    std::string geometry = dir_ + "/geometry";
    ASSERT_EQ(
        Shell(Xdotool("getwindowgeometry --shell " + std::to_string(window) + " > " + geometry)),
        0);
    int x = -1, y = -1, w = 0, h = 0;
    FILE* f = fopen(geometry.c_str(), "r");
    ASSERT_TRUE(f);
    char line[64];
    while (fgets(line, sizeof line, f)) {
        sscanf(line, "X=%d", &x);
        sscanf(line, "Y=%d", &y);
        sscanf(line, "WIDTH=%d", &w);
        sscanf(line, "HEIGHT=%d", &h);
    }
    fclose(f);
    // The client area's centre; the caption above it moves it down by half its height.
    EXPECT_NEAR(x + w / 2, screenW_ / 2, 2);
    EXPECT_NEAR(y + h / 2, screenH_ / 2, 12);
    ASSERT_TRUE(SendDeleteWindow(display_.c_str(), window));
    EXPECT_EQ(Finish(launcher, 20), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, OnScreenOfSize,
                         testing::Values(std::make_pair(1024, 768), std::make_pair(2560, 1440)));

// The buttons' centres in the launcher's client area (the column right of the picture panel).
const int kButtonX = 446, kInstallY = 52, kExitY = 392;

TEST_F(OnXvfb, RealClicksOnTheButtonsStartTheInstallerAndEndTheLauncher) {
    // An installer in the Windows directory, where the program search finds it.
    std::string record = dir_ + "/installer-ran";
    std::string installer = dir_ + "/INSTALL.EXE";
    FILE* f = fopen(installer.c_str(), "w");
    ASSERT_TRUE(f);
    fprintf(f, "#!/bin/sh\necho ran > '%s'\n", record.c_str());
    fclose(f);
    chmod(installer.c_str(), 0755);

    unsigned long window = 0;
    pid_t launcher = StartLauncher(&window);
    ASSERT_GT(launcher, 0);
    std::string id = std::to_string(window);
    // The buttons take clicks once the intro (about four seconds) has ended.
    usleep(6000000);
    EXPECT_EQ(Shell(Xdotool("mousemove --window " + id + " " + std::to_string(kButtonX) + " " +
                            std::to_string(kInstallY) + " click 1")),
              0);
    bool ran = false;
    for (int i = 0; i < 500 && !ran; i++) {
        ran = access(record.c_str(), F_OK) == 0;
        if (!ran) usleep(10000);
    }
    EXPECT_TRUE(ran) << "Install Tavrel did not start INSTALL.EXE";
    ASSERT_TRUE(SendDeleteWindow(display_.c_str(), window));
    EXPECT_EQ(Finish(launcher, 20), 0);

    launcher = StartLauncher(&window);
    ASSERT_GT(launcher, 0);
    id = std::to_string(window);
    usleep(6000000);
    EXPECT_EQ(Shell(Xdotool("mousemove --window " + id + " " + std::to_string(kButtonX) + " " +
                            std::to_string(kExitY) + " click 1")),
              0);
    EXPECT_EQ(Finish(launcher, 20), 0) << "Exit did not end the launcher";
}

// After a program started, the launcher asked to be minimised. Where the window manager ignores
// that (none at all, or a tiling one), the launcher must go on answering; where it minimises,
// the launcher comes back when the window is activated.
enum Manager { NO_MANAGER, IGNORING_MANAGER, OPENBOX, ICEWM };

class UnderManagers : public OnXvfb, public testing::WithParamInterface<Manager> {};

TEST_P(UnderManagers, TheLauncherStillAnswersAfterStartingAProgram) {
    std::unique_ptr<IgnoringWindowManager> ignoring;
    pid_t manager = -1;
    if (GetParam() == IGNORING_MANAGER) {
        ignoring = std::make_unique<IgnoringWindowManager>(display_.c_str());
        ASSERT_TRUE(ignoring->Running());
    } else if (GetParam() == OPENBOX || GetParam() == ICEWM) {
        const char* program = GetParam() == OPENBOX ? "openbox" : "icewm";
        if (!Installed(program)) GTEST_SKIP() << program << " is not installed";
        manager = Start({program}, {"DISPLAY=" + display_});
        ASSERT_GT(manager, 0);
        usleep(1000000);
    }
    std::string record = dir_ + "/installer-ran";
    std::string installer = dir_ + "/INSTALL.EXE";
    FILE* f = fopen(installer.c_str(), "w");
    ASSERT_TRUE(f);
    fprintf(f, "#!/bin/sh\necho ran > '%s'\n", record.c_str());
    fclose(f);
    chmod(installer.c_str(), 0755);

    unsigned long window = 0;
    pid_t launcher = StartLauncher(&window);
    ASSERT_GT(launcher, 0);
    std::string id = std::to_string(window);
    usleep(6000000); // the intro
    EXPECT_EQ(Shell(Xdotool("mousemove --window " + id + " " + std::to_string(kButtonX) + " " +
                            std::to_string(kInstallY) + " click 1")),
              0);
    bool ran = false;
    for (int i = 0; i < 500 && !ran; i++) {
        ran = access(record.c_str(), F_OK) == 0;
        if (!ran) usleep(10000);
    }
    EXPECT_TRUE(ran) << "Install Tavrel did not start INSTALL.EXE";
    usleep(500000);
    if (manager > 0) {
        EXPECT_FALSE(IsMapped(display_.c_str(), window))
            << "the window manager did not minimise it";
        EXPECT_EQ(Shell(Xdotool("windowactivate --sync " + id)), 0);
        usleep(500000);
    }
    EXPECT_TRUE(IsMapped(display_.c_str(), window));
    EXPECT_EQ(Shell(Xdotool("mousemove --window " + id + " " + std::to_string(kButtonX) + " " +
                            std::to_string(kExitY) + " click 1")),
              0);
    int status = Finish(launcher, 20);
    if (manager > 0) {
        kill(manager, SIGTERM);
        waitpid(manager, nullptr, 0);
    }
    EXPECT_EQ(status, 0) << "Exit did not end the launcher after it started a program";
}

std::string ManagerName(const testing::TestParamInfo<Manager>& info) {
    const char* const names[] = {"None", "IgnoringMinimise", "Openbox", "Icewm"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderManagers,
                         testing::Values(NO_MANAGER, IGNORING_MANAGER, OPENBOX, ICEWM),
                         ManagerName);

// A display nobody answers on: a clear word and an end, not a launcher running unseen.
TEST(UnreachableDisplay, TheLauncherSaysWhichDisplayAndEnds) {
    if (access(LAUNCHER_PATH, X_OK) != 0) GTEST_SKIP() << LAUNCHER_PATH << " is not built";
    char tmpl[] = "/tmp/zomra-e2e-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    std::string dir = tmpl, err = dir + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = Start({LAUNCHER_PATH},
                      {"DISPLAY=:9876", "XDG_RUNTIME_DIR=" + dir, "ZOMRA_WINDIR=" + dir}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_GT(pid, 0);
    int status = Finish(pid, 20);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "the launcher did not end";
    EXPECT_EQ(Shell("grep -q 'DISPLAY=:9876' '" + err + "'"), 0) << "no word of the display";
    Shell("rm -rf '" + dir + "'");
}

TEST_F(OnXvfb, TheLauncherEndsWhenTheXServerGoesAway) {
    unsigned long window = 0;
    pid_t launcher = StartLauncher(&window);
    ASSERT_GT(launcher, 0);
    kill(xvfb_, SIGTERM);
    waitpid(xvfb_, nullptr, 0);
    xvfb_ = -1;
    int status = Finish(launcher, 20);
    EXPECT_NE(status, -1) << "the launcher went on without its display";
    EXPECT_NE(status, 0);
}

TEST_F(OnXvfb, ASecondLauncherActivatesTheInstallersWindowAndEnds) {
    unsigned long window = 0;
    pid_t first = StartLauncher(&window);
    ASSERT_GT(first, 0);
    ForeignWindow installer(display_.c_str(), "Inst95");
    ASSERT_TRUE(installer.Exists());
    EXPECT_FALSE(installer.Viewable());

    pid_t second = Start({LAUNCHER_PATH}, Environment());
    EXPECT_EQ(Finish(second, 20), 0);
    EXPECT_TRUE(installer.Viewable()) << "the second copy did not activate the Inst95 window";
    EXPECT_EQ(Shell(Xdotool("search --name '^Tavrel Launcher$' | wc -l | grep -qx 1")), 0)
        << "the second copy opened a window";

    ASSERT_TRUE(SendDeleteWindow(display_.c_str(), window));
    EXPECT_EQ(Finish(first, 20), 0);
}

// Waits for a window of that exact title; 0 when none appears.
unsigned long WaitWindow(const std::string& search, const std::string& dir) {
    std::string idFile = dir + "/found-id";
    if (Shell(search + " > " + idFile) != 0) return 0;
    FILE* f = fopen(idFile.c_str(), "r");
    unsigned long id = 0;
    if (f && fscanf(f, "%lu", &id) != 1) id = 0;
    if (f) fclose(f);
    return id;
}

TEST_F(OnXvfb, AnEditBoxTakesTypingAndCopiesAndPastesThroughTheXClipboard) {
    if (access(DEMO_PATH, X_OK) != 0) GTEST_SKIP() << DEMO_PATH << " is not built";
    pid_t demo = Start({DEMO_PATH}, Environment());
    ASSERT_GT(demo, 0);
    unsigned long main = WaitWindow(Xdotool("search --sync --name '^ZOMRA Demo$'"), dir_);
    ASSERT_NE(main, 0u);
    const std::string m = std::to_string(main);
    // C opens the controls page; the name box is in its top right corner.
    EXPECT_EQ(Shell(Xdotool("windowfocus --sync " + m + " key c")), 0);
    unsigned long page = WaitWindow(Xdotool("search --sync --name '^ZOMRA Controls$'"), dir_);
    ASSERT_NE(page, 0u);
    const std::string p = std::to_string(page);
    EXPECT_EQ(Shell(Xdotool("mousemove --window " + p + " 440 64 click 1")), 0);
    usleep(300000);
    EXPECT_EQ(Shell(Xdotool("key --delay 30 ctrl+a")), 0);
    EXPECT_EQ(Shell(Xdotool("type --delay 30 'Hello X'")), 0);
    EXPECT_EQ(Shell(Xdotool("key --delay 30 ctrl+a ctrl+c")), 0);
    std::string copied;
    for (int i = 0; i < 50 && copied != "Hello X"; i++) {
        usleep(100000);
        copied = ReadClipboard(display_.c_str(), 1000);
    }
    EXPECT_EQ(copied, "Hello X");
    // Clients that ask and leave before the answer do not end the program, which goes on
    // serving the text.
    for (int i = 0; i < 5; i++)
        ASSERT_TRUE(AskForClipboardAndVanish(display_.c_str()));
    usleep(300000);
    EXPECT_EQ(ReadClipboard(display_.c_str(), 3000), "Hello X");
    {
        // Another program offers a text (with a character past ASCII); the box pastes it and
        // copies it out again.
        ClipboardOffer offer(display_.c_str(), "caf\xc3\xa9 au lait");
        ASSERT_TRUE(offer.Offered());
        EXPECT_EQ(Shell(Xdotool("key --delay 30 ctrl+a ctrl+v")), 0);
        usleep(500000);
        EXPECT_EQ(Shell(Xdotool("key --delay 30 ctrl+a ctrl+c")), 0);
        usleep(300000);
    }
    std::string back;
    for (int i = 0; i < 50 && back != "caf\xc3\xa9 au lait"; i++) {
        usleep(100000);
        back = ReadClipboard(display_.c_str(), 1000);
    }
    EXPECT_EQ(back, "caf\xc3\xa9 au lait");
    ASSERT_TRUE(SendDeleteWindow(display_.c_str(), page));
    usleep(300000);
    ASSERT_TRUE(SendDeleteWindow(display_.c_str(), main));
    EXPECT_EQ(Finish(demo, 20), 0);
}

} // namespace

namespace {

// A clip played by zomra-play on the real display shows its pictures in the movie window: the
// window's first frame, shot as the display shows it, is ffmpeg's first frame in the palette's
// colours.
TEST_F(OnXvfb, AMovieShowsInItsWindowOnTheRealDisplay) {
    if (access(PLAY_PATH, X_OK) != 0) GTEST_SKIP() << PLAY_PATH << " is not built";
    std::string clip = dir_ + "/clip.avi";
    ASSERT_TRUE(testmedia::MakeClip(clip)) << "ffmpeg is needed";
    std::string first = testmedia::FfmpegFirstFrame(clip);
    ASSERT_EQ(first.size(), 64u * 48 * 3);
    // The shot comes before the first title update; the dump keeps the script going until the
    // clip has ended and the player with it.
    std::string script = dir_ + "/movie.txt";
    testmedia::WriteFile(script, "wait 1\nshot \"zomra-play: clip.avi\" frame.png\nwait 120\n"
                                 "dump end.json\n");
    std::vector<std::string> env = Environment();
    env.push_back("ZOMRA_CLOCK=virtual");
    env.push_back("ZOMRA_SCRIPT=" + script);
    env.push_back("SDL_AUDIODRIVER=dummy");
    pid_t player = Start({PLAY_PATH, clip}, env);
    ASSERT_GT(player, 0);
    EXPECT_EQ(Finish(player, 30), 0);
    RgbImage shot;
    ASSERT_TRUE(ReadPng(dir_ + "/frame.png", shot));
    ASSERT_EQ(shot.width, 64u);
    ASSERT_EQ(shot.height, 48u);
    long off = 0;
    std::set<uint32_t> colours;
    for (unsigned y = 0; y < 48; ++y)
        for (unsigned x = 0; x < 64; ++x) {
            const uint8_t* p = shot.At(x, y);
            colours.insert(uint32_t(p[0]) << 16 | p[1] << 8 | p[2]);
            for (int c = 0; c < 3; ++c)
                off += std::abs(int(p[c]) - int(uint8_t(first[(y * 64 + x) * 3 + c])));
        }
    // The pattern's colour bars and its gradient fall on several of the palette's colours.
    EXPECT_GE(colours.size(), 6u);
    EXPECT_LT(double(off) / (64 * 48 * 3), 40.0);
}

// The sdl display in this process on the real X server, at a zoom: what the window shows, read
// back from the server, after a whole present, partial ones (which alternate between the
// window's images), new colours and a resize.
class DisplayOnXvfb : public OnXvfb, public testing::WithParamInterface<int> {
  protected:
    // Room for the zoom: a smaller screen lowers it.
    void SetUp() override {
        screenW_ = 1700;
        screenH_ = 1300;
        OnXvfb::SetUp();
    }
};

TEST_P(DisplayOnXvfb, TheWindowShowsEveryPresentThroughItsColours) {
    const int scale = GetParam();
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("ZOMRA_SCALE", std::to_string(scale).c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    std::unique_ptr<platform::Display> display(platform::FindDisplayBootstrap("sdl")->create());
    ASSERT_TRUE(display);

    platform::Surface s;
    auto colours = std::make_shared<platform::HardwarePalette>();
    auto paint = [&](uint32_t seed) {
        for (int i = 0; i < 256; i++)
            for (int c = 0; c < 3; c++)
                colours->rgb[i][c] = uint8_t(i * (c + 3) + seed);
        colours->version = platform::NextPaletteVersion();
        s.colors = colours;
    };
    auto resize = [&](int w, int h) {
        s.width = w;
        s.height = h;
        s.pitch = w + 5;
        s.pixels.assign(size_t(s.pitch) * h, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                s.pixels[size_t(y) * s.pitch + x] = uint8_t(x * 7 + y * 13);
    };
    paint(0);
    resize(70, 12);
    platform::HostWindowDesc desc;
    desc.hwnd = 3;
    desc.x = desc.y = 20;
    desc.width = s.width;
    desc.height = s.height;
    desc.title = "presents";
    display->ShowWindow(desc);
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; id++)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            if (std::string(SDL_GetWindowTitle(w)) == "presents") window = w;
    ASSERT_TRUE(window);

    auto wrongPixels = [&] {
        display->AwaitPresents();
        const int w = s.width * scale, h = s.height * scale;
        std::vector<uint32_t> shown = ShownInWindow(window, w, h);
        if (shown.size() != size_t(w) * h) return -1;
        int wrong = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const uint8_t* c = colours->rgb[s.pixels[size_t(y / scale) * s.pitch + x / scale]];
                wrong += shown[size_t(y) * w + x] != (uint32_t(c[0]) << 16 | c[1] << 8 | c[2]);
            }
        return wrong;
    };
    auto change = [&](RECT r, uint8_t add) {
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                s.pixels[size_t(y) * s.pitch + x] += add;
        display->Present(3, s, r);
    };
    display->Present(3, s, RECT{0, 0, 70, 12});
    EXPECT_EQ(wrongPixels(), 0) << "a whole present";
    change(RECT{3, 2, 40, 7}, 50);
    EXPECT_EQ(wrongPixels(), 0) << "a partial present";
    change(RECT{50, 5, 68, 11}, 90);
    change(RECT{10, 0, 60, 12}, 1);
    change(RECT{0, 6, 9, 12}, 3);
    EXPECT_EQ(wrongPixels(), 0) << "partial presents one after another";
    paint(77);
    display->Present(3, s, RECT{0, 0, 70, 12});
    EXPECT_EQ(wrongPixels(), 0) << "new colours";
    resize(90, 20);
    desc.width = s.width;
    desc.height = s.height;
    display->ShowWindow(desc);
    display->PollInput();
    display->Present(3, s, RECT{0, 0, 90, 20});
    EXPECT_EQ(wrongPixels(), 0) << "after a resize";
    display->HideWindow(3);
}

INSTANTIATE_TEST_SUITE_P(Zooms, DisplayOnXvfb, testing::Values(1, 2));

} // namespace
