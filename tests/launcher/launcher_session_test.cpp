// Whole launcher sessions: the program played by scripts on the headless display under the
// virtual clock, with its own Windows directory, and tiny programs in place of the installer,
// the game and the text viewer that write down the arguments and directory they were given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "childprocess.h"

namespace {

const char kTitle[] = "\"Tavrel Launcher\"";

// Client points of the four button places, top to bottom.
const int kButtonX = 446;
const int kButtonY[] = {53, 166, 279, 392};

std::string ReadFile(const std::string& path) {
    return ReadWholeFile(path);
}

void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
    WriteWholeFile(path, text);
    chmod(path.c_str(), mode);
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? buf : path;
}

// A JSON string as the dump writes it.
std::string Json(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\t') {
            out += "\\t";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string StartedEntry(const std::string& program, const std::vector<std::string>& argv,
                         const std::string& cwd) {
    std::string out = "{\"program\": " + Json(program) + ", \"argv\": [";
    for (size_t i = 0; i < argv.size(); i++)
        out += (i ? ", " : "") + Json(argv[i]);
    return out + "], \"cwd\": " + Json(cwd) + ", \"result\": 33}";
}

// What a recording program was given: its directory, then its argv from the program on.
std::string Recorded(const std::string& cwd, const std::vector<std::string>& argv) {
    std::string out = "cwd=" + cwd + "\n";
    for (const std::string& a : argv)
        out += "arg=" + a + "\n";
    return out;
}

// The pixels of a PNG as RGB triples, or nothing when it cannot be read.
std::vector<uint8_t> ReadPng(const std::string& path, unsigned* w, unsigned* h) {
    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return {};
    *w = img.width;
    *h = img.height;
    return rgb;
}

// Whether the button at place `place` of the launcher's shot shows its caption in black, as
// only an enabled button does (a disabled one writes it in grey).
bool ShowsEnabled(const std::vector<uint8_t>& rgb, unsigned w, int place) {
    for (int y = 32 + 113 * place; y < 74 + 113 * place; y++)
        for (int x = 388; x < 505; x++) {
            const uint8_t* p = &rgb[(size_t(y) * w + size_t(x)) * 3];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) return true;
        }
    return false;
}

// The captions from the top button down, each with "+" when it shows enabled and "-" when
// not. The buttons are the launcher's children in the order they were made (Install, Play,
// Read Me, Exit); their places come from the dump, their faces from a shot taken with it.
std::string ButtonColumn(const std::string& dump, const std::string& shot) {
    const char* captions[] = {"Install Tavrel", "Play Tavrel", "Read Me", "Exit"};
    size_t at = dump.find("\"title\": \"Tavrel Launcher\"");
    if (at == std::string::npos) return "no launcher window";
    std::vector<std::pair<int, int>> buttons; // handle, top
    for (size_t i = 0; i < 4; i++) {
        at = dump.find("{\"hwnd\": ", at + 1);
        size_t rect = dump.find("\"rect\": [", at);
        if (at == std::string::npos || rect == std::string::npos) return "missing buttons";
        buttons.push_back(
            {atoi(dump.c_str() + at + 9), atoi(dump.c_str() + dump.find(',', rect) + 1)});
    }
    std::sort(buttons.begin(), buttons.end());
    int topmost = std::min_element(buttons.begin(), buttons.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                  })->second;
    unsigned w = 0, h = 0;
    std::vector<uint8_t> rgb = ReadPng(shot, &w, &h);
    if (w != 537 || h != 454) return "no shot";
    std::vector<std::string> column(4);
    for (size_t i = 0; i < 4; i++) {
        int offset = buttons[i].second - topmost;
        int place = offset / 113;
        if (offset % 113 || place > 3 || !column[size_t(place)].empty())
            return "buttons out of place";
        column[size_t(place)] =
            (ShowsEnabled(rgb, w, place) ? "+" : "-") + std::string(captions[i]);
    }
    return column[0] + " " + column[1] + " " + column[2] + " " + column[3];
}

bool LauncherMinimized(const std::string& dump) {
    size_t at = dump.find("\"title\": \"Tavrel Launcher\"");
    size_t flag = dump.find("\"minimized\": ", at);
    return at != std::string::npos && dump.compare(flag + 13, 4, "true") == 0;
}

using Outcome = ChildOutcome;

class LauncherSession : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zomra-launcher-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        root_ = RealPath(tmpl);
        windir_ = root_ + "/windows";
        mkdir(windir_.c_str(), 0700);
        viewer_ = root_ + "/viewer";
        WriteRecorder(viewer_, "viewer");
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + root_ + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }

    // A program that writes down its directory and arguments into records/<name>.txt.
    static void WriteRecorder(const std::string& path, const std::string& name) {
        WriteFile(path,
                  "#!/bin/sh\n"
                  "out=\"$LAUNCH_RECORD/" +
                      name +
                      ".txt\"\n"
                      "{ printf 'cwd=%s\\n' \"$(pwd -P)\"; printf 'arg=%s\\n' \"$0\" \"$@\"; } "
                      "> \"$out.part\" && mv \"$out.part\" \"$out\"\n",
                  0755);
    }

    void WriteIni(const std::string& whereAmI) {
        WriteFile(windir_ + "/tavrel.ini",
                  "[Locations]\r\nWhereAmI=" + whereAmI + "\r\nWhereIsCD=E:\\\r\n");
    }

    // An installation: the game (as TAVREL.EXE) and, when asked, its read-me.
    void MakeInstallation(const std::string& dir, bool readme, const char* game = "TAVREL.EXE",
                          const char* readmeName = "README.TXT") {
        for (size_t slash = dir.find('/', 1); slash != std::string::npos;
             slash = dir.find('/', slash + 1))
            mkdir(dir.substr(0, slash).c_str(), 0700);
        ASSERT_TRUE(mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) << dir;
        WriteRecorder(dir + "/" + game, "game");
        if (readme) WriteFile(dir + "/" + readmeName, "Welcome to Tavrel.\r\n");
    }

    // Plays `script` in the folder `name` (the launcher's current directory, holding the
    // installer), with the records of the started programs in its "records" folder.
    Outcome Play(const std::string& name, const std::string& script,
                 const std::vector<std::string>& extraEnv = {}, const std::string& xdg = "") {
        return Wait(Start(name, script, extraEnv, xdg));
    }

    struct Running {
        pid_t pid;
        std::string errPath;
    };

    // Starts the session of Play without waiting for it (pid 0 when it could not start). Its
    // running-copy lock lives in `xdg`, by default a folder of its own.
    Running Start(const std::string& name, const std::string& script,
                  const std::vector<std::string>& extraEnv = {}, std::string xdg = "") {
        where_ = root_ + "/" + name;
        if (xdg.empty()) xdg = where_ + "/xdg";
        records_ = where_ + "/records";
        mkdir(where_.c_str(), 0700);
        mkdir(records_.c_str(), 0700);
        mkdir(xdg.c_str(), 0700);
        WriteRecorder(where_ + "/INSTALL.EXE", "installer");
        std::string scriptPath = where_ + "/session.txt";
        WriteFile(scriptPath, script);
        std::vector<std::string> env = {"ZOMRA_DISPLAY=headless",     "ZOMRA_CLOCK=virtual",
                                        "ZOMRA_SCRIPT=" + scriptPath, "XDG_RUNTIME_DIR=" + xdg,
                                        "ZOMRA_WINDIR=" + windir_,    "ZOMRA_NOTEPAD=" + viewer_,
                                        "LAUNCH_RECORD=" + records_,  "HOME=" + root_};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::string errPath = where_ + "/stderr.txt";
        pid_t pid = StartChild({LAUNCHER_PATH}, env, where_, errPath);
        if (!pid) ADD_FAILURE() << "cannot start " << LAUNCHER_PATH;
        return {pid, errPath};
    }

    Outcome Wait(const Running& session) {
        if (!session.pid) return Outcome();
        Outcome out = FinishChild(session.pid, session.errPath);
        if (out.hung) ADD_FAILURE() << "the session hung";
        return out;
    }

    std::string Dump(const std::string& name) { return ReadFile(where_ + "/" + name); }

    // The record a started program writes; it runs on its own, so it may still be on its way.
    std::string Record(const std::string& name) {
        std::string path = records_ + "/" + name + ".txt";
        for (int i = 0; i < 500 && access(path.c_str(), F_OK) != 0; i++)
            usleep(10000);
        return ReadFile(path);
    }

    bool WasStarted(const std::string& name) {
        return access((records_ + "/" + name + ".txt").c_str(), F_OK) == 0;
    }

    std::string root_, windir_, viewer_, where_, records_;
};

std::string Click(int button) {
    return "click " + std::to_string(kButtonX) + " " + std::to_string(kButtonY[button]) + " " +
           kTitle + "\nidle\n";
}

// The session script the README shows, played as it stands there: it leaves its shot and dump.
TEST_F(LauncherSession, TheReadmesSessionExampleWritesItsShotAndDump) {
    const std::string readme = ReadFile(README_PATH);
    const std::string head = "cat > /tmp/demo.txt <<'END'\n";
    const size_t from = readme.find(head);
    ASSERT_NE(from, std::string::npos);
    const size_t to = readme.find("\nEND\n", from);
    ASSERT_NE(to, std::string::npos);
    Outcome out = Play("readme", readme.substr(from + head.size(), to - from - head.size()) + "\n");
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_NE(Dump("intro.png"), "");
    EXPECT_NE(Dump("state.json").find("\"title\": \"Tavrel Launcher\""), std::string::npos);
}

TEST_F(LauncherSession, NotInstalledOffersTheInstallerFirstAndStartsItFromTheCurrentDirectory) {
    Outcome out = Play("fresh", "idle\n"
                                "dump start.json\nshot \"Tavrel Launcher\" start.png\n" +
                                    Click(1) + Click(2) + "dump disabled.json\n" + Click(0) +
                                    "dump install.json\n"
                                    "restore " +
                                    kTitle +
                                    "\nidle\ndump restored.json\nshot \"Tavrel Launcher\" "
                                    "restored.png\n" +
                                    Click(3) + "wait 600\n");
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_EQ(ButtonColumn(Dump("start.json"), where_ + "/start.png"),
              "+Install Tavrel -Play Tavrel -Read Me +Exit");
    // Restored while the game is still not installed: nothing changes.
    EXPECT_EQ(ButtonColumn(Dump("restored.json"), where_ + "/restored.png"),
              "+Install Tavrel -Play Tavrel -Read Me +Exit");
    // The disabled buttons started nothing and left the launcher in view.
    std::string disabled = Dump("disabled.json");
    EXPECT_NE(disabled.find("\"started\": []"), std::string::npos) << disabled;
    EXPECT_FALSE(LauncherMinimized(disabled));

    std::string install = Dump("install.json");
    EXPECT_TRUE(LauncherMinimized(install));
    std::string installer = where_ + "/INSTALL.EXE";
    EXPECT_NE(install.find(StartedEntry(installer, {installer}, where_)), std::string::npos)
        << install;
    EXPECT_EQ(Record("installer"), Recorded(where_, {installer}));
}

TEST_F(LauncherSession, InstalledWithReadMeStartsTheGameInItsDirectoryAndOpensTheReadMe) {
    std::string dir = root_ + "/Games/Tavrel";
    MakeInstallation(dir, true);
    WriteIni(dir);
    std::string restore = std::string("restore ") + kTitle + "\nidle\n";
    Outcome out = Play("installed", "idle\n"
                                    "dump start.json\nshot \"Tavrel Launcher\" start.png\n" +
                                        Click(0) + "dump play.json\n" + restore + Click(1) +
                                        "dump readme.json\n" + restore + Click(3) + "wait 600\n");
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_EQ(ButtonColumn(Dump("start.json"), where_ + "/start.png"),
              "+Play Tavrel +Read Me +Install Tavrel +Exit");

    std::string game = dir + "/TAVREL.EXE";
    std::string play = Dump("play.json");
    EXPECT_TRUE(LauncherMinimized(play));
    EXPECT_NE(play.find(StartedEntry(game, {game}, dir)), std::string::npos) << play;
    EXPECT_EQ(Record("game"), Recorded(dir, {game}));

    // The read-me opens from wherever the launcher now is: the game's directory.
    std::string readme = Dump("readme.json");
    EXPECT_NE(readme.find(StartedEntry(viewer_, {viewer_, dir + "/README.TXT"}, dir)),
              std::string::npos)
        << readme;
    EXPECT_EQ(Record("viewer"), Recorded(dir, {viewer_, dir + "/README.TXT"}));
}

// Puts `text` in place of the initialisation file at a known point of a session: once the
// session has written the file `signal`, and before it gets past writing the pipe `gate`.
class IniSwitch {
  public:
    IniSwitch(const std::string& ini, const std::string& text, const std::string& signal,
              const std::string& gate)
        : stop_(false) {
        EXPECT_EQ(mkfifo(gate.c_str(), 0600), 0);
        thread_ = std::thread([=] { Run(ini, text, signal, gate); });
    }
    ~IniSwitch() {
        stop_ = true;
        thread_.join();
    }

  private:
    void Run(const std::string& ini, const std::string& text, const std::string& signal,
             const std::string& gate) {
        while (!stop_ && access(signal.c_str(), F_OK) != 0)
            usleep(1000);
        if (stop_) return;
        WriteFile(ini + ".new", text);
        rename((ini + ".new").c_str(), ini.c_str());
        // The session's write of the gate waits for this reader; a pipe reports no hang-up
        // before its first writer came, so the loop ends only once the dump went through.
        int fd = open(gate.c_str(), O_RDONLY | O_NONBLOCK);
        pollfd p{fd, POLLIN, 0};
        char buf[4096];
        while (fd >= 0 && !stop_) {
            if (poll(&p, 1, 10) <= 0) continue;
            if (read(fd, buf, sizeof buf) <= 0) break;
        }
        if (fd >= 0) close(fd);
    }

    std::atomic<bool> stop_;
    std::thread thread_;
};

TEST_F(LauncherSession, AnInstallationMadeWhileMinimisedEnablesPlayInItsOldPlaceOnRestore) {
    std::string dir = root_ + "/Tavrel";
    MakeInstallation(dir, true);
    std::string folder = root_ + "/later";
    mkdir(folder.c_str(), 0700);
    IniSwitch install(windir_ + "/tavrel.ini", "[Locations]\nWhereAmI=" + dir + "\n",
                      folder + "/installing.json", folder + "/installed.json");
    Outcome out = Play("later", "idle\n" + Click(0) +
                                    "dump installing.json\ndump installed.json\n"
                                    "restore " +
                                    kTitle +
                                    "\nidle\ndump state.json\nshot \"Tavrel Launcher\" "
                                    "state.png\n" +
                                    Click(3));
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_TRUE(LauncherMinimized(Dump("installing.json")));
    EXPECT_EQ(ButtonColumn(Dump("state.json"), where_ + "/state.png"),
              "+Install Tavrel +Play Tavrel +Read Me +Exit");
}

TEST_F(LauncherSession, EveryButtonStaysDisabledUntilTheIntroEnds) {
    std::string dir = root_ + "/Tavrel";
    MakeInstallation(dir, true);
    struct Case {
        bool installed;
        const char* column;
    };
    const Case cases[] = {
        {false, "-Install Tavrel -Play Tavrel -Read Me -Exit"},
        {true, "-Play Tavrel -Read Me -Install Tavrel -Exit"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        WriteIni(c.installed ? dir : std::string("@@N@O@E@N@T@R@Y@@"));
        // 100 ticks in, the logo has played and the dissolve has not begun.
        Outcome out = Play("intro" + std::to_string(n++),
                           "wait 100\ndump intro.json\nshot \"Tavrel Launcher\" intro.png\n"
                           "idle\n" +
                               Click(3));
        EXPECT_EQ(out.status, 0) << out.stderrText;
        EXPECT_EQ(ButtonColumn(Dump("intro.json"), where_ + "/intro.png"), c.column);
    }
}

// A read-me that is a folder or a named pipe is no read-me, and the pipe must not stop the intro.
TEST_F(LauncherSession, InstalledWithoutReadMeKeepsReadMeDisabled) {
    const char* const kKinds[] = {"none", "folder", "pipe"};
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        std::string dir = root_ + "/Tavrel-" + kind;
        MakeInstallation(dir, false);
        const std::string readme = dir + "/README.TXT";
        if (std::string(kind) == "folder") {
            ASSERT_EQ(mkdir(readme.c_str(), 0700), 0);
        } else if (std::string(kind) == "pipe") {
            ASSERT_EQ(mkfifo(readme.c_str(), 0600), 0);
        }
        WriteIni(dir);
        Outcome out = Play(std::string("noreadme-") + kind,
                           "idle\n" + Click(1) +
                               "dump state.json\nshot \"Tavrel Launcher\" state.png\n" + Click(3));
        EXPECT_EQ(out.status, 0) << out.stderrText;
        std::string state = Dump("state.json");
        EXPECT_EQ(ButtonColumn(state, where_ + "/state.png"),
                  "+Play Tavrel -Read Me +Install Tavrel +Exit");
        EXPECT_NE(state.find("\"started\": []"), std::string::npos) << state;
    }
}

// The installer of a game under Wine wrote the folder in the platform's character set; on the
// disk Wine keeps it in UTF-8, and the profile's spelling differs in case too.
TEST_F(LauncherSession, AFolderNamedInThePlatformsCharacterSetIsFound) {
    std::string drive = root_ + "/drive_c";
    std::string dir = drive + "/Spiele/T\xc3\xa4vrel";
    MakeInstallation(dir, true);
    WriteIni("C:\\SPIELE\\T\xc4VREL");
    std::string restore = std::string("restore ") + kTitle + "\nidle\n";
    Outcome out = Play("charset",
                       "idle\ndump start.json\nshot \"Tavrel Launcher\" start.png\n" + Click(0) +
                           "dump state.json\n" + restore + Click(3),
                       {"ZOMRA_DRIVES=C=" + drive});
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_EQ(ButtonColumn(Dump("start.json"), where_ + "/start.png"),
              "+Play Tavrel +Read Me +Install Tavrel +Exit");
    std::string game = dir + "/TAVREL.EXE";
    EXPECT_EQ(Record("game"), Recorded(dir, {game}));
}

TEST_F(LauncherSession, EntriesThatNameNoInstallationCountAsNotInstalled) {
    struct Case {
        const char* ini;
        const char* column;
    };
    const Case cases[] = {
        {"[Locations]\nWhereAmI=@@N@O@E@N@T@R@Y@@\n",
         "+Install Tavrel -Play Tavrel -Read Me +Exit"},
        {"[Elsewhere]\nWhereAmI=/opt/tavrel\n", "+Install Tavrel -Play Tavrel -Read Me +Exit"},
        {"[Locations]\nWhereIsCD=D:\\\n", "+Install Tavrel -Play Tavrel -Read Me +Exit"},
        // Present but empty differs from the marker: installed, the read-me not found.
        {"[Locations]\nWhereAmI=\n", "+Play Tavrel -Read Me +Install Tavrel +Exit"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteFile(windir_ + "/tavrel.ini", c.ini);
        Outcome out =
            Play("case" + std::to_string(n++),
                 "idle\ndump state.json\nshot \"Tavrel Launcher\" state.png\n" + Click(3));
        EXPECT_EQ(out.status, 0) << out.stderrText;
        EXPECT_EQ(ButtonColumn(Dump("state.json"), where_ + "/state.png"), c.column);
    }
}

// Whatever the directory's name holds, the game started is TAVREL.EXE in it, in it, and the
// read-me reaches the viewer as one argument.
TEST_F(LauncherSession, DirectoryNamesReachTheProgramsUnchanged) {
    const char* names[] = {
        "Tavrel Games",           "semi;colon;dir", "quote\"d",          "Joe's \"Best\" Games",
        "$(touch pwned); `id` &", "tab\tinside",    "back\"\" \"quotes",
    };
    int n = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string dir = root_ + "/" + name;
        MakeInstallation(dir, true);
        WriteIni(dir);
        std::string restore = std::string("restore ") + kTitle + "\nidle\n";
        Outcome out =
            Play("dir" + std::to_string(n++),
                 "idle\ndump start.json\nshot \"Tavrel Launcher\" start.png\n" + Click(0) +
                     restore + Click(1) + "dump state.json\n" + restore + Click(3));
        EXPECT_EQ(out.status, 0) << out.stderrText;
        EXPECT_EQ(ButtonColumn(Dump("start.json"), where_ + "/start.png"),
                  "+Play Tavrel +Read Me +Install Tavrel +Exit");
        std::string game = dir + "/TAVREL.EXE";
        std::string state = Dump("state.json");
        EXPECT_NE(state.find(StartedEntry(game, {game}, dir)), std::string::npos) << state;
        EXPECT_NE(state.find(StartedEntry(viewer_, {viewer_, dir + "/README.TXT"}, dir)),
                  std::string::npos)
            << state;
        EXPECT_EQ(Record("game"), Recorded(dir, {game}));
        EXPECT_EQ(Record("viewer"), Recorded(dir, {viewer_, dir + "/README.TXT"}));
        EXPECT_NE(access((root_ + "/pwned").c_str(), F_OK), 0);
    }
}

TEST_F(LauncherSession, AGameOnALowerCaseDriveLetterStartsWithThatDriveAndDirectoryCurrent) {
    std::string drive = root_ + "/drive_d";
    std::string dir = drive + "/Games/Tavrel";
    MakeInstallation(dir, true, "Tavrel.exe", "ReadMe.txt");
    WriteIni("d:\\games\\tavrel");
    std::string restore = std::string("restore ") + kTitle + "\nidle\n";
    Outcome out =
        Play("drive",
             "idle\n" + Click(0) + restore + Click(1) + "dump state.json\n" + restore + Click(3),
             {"ZOMRA_DRIVES=C=" + root_ + "/drive_c;D=" + drive});
    EXPECT_EQ(out.status, 0) << out.stderrText;
    std::string game = dir + "/Tavrel.exe";
    std::string state = Dump("state.json");
    EXPECT_NE(state.find(StartedEntry(game, {game}, dir)), std::string::npos) << state;
    EXPECT_NE(state.find(StartedEntry(viewer_, {viewer_, dir + "/ReadMe.txt"}, dir)),
              std::string::npos)
        << state;
    EXPECT_EQ(Record("game"), Recorded(dir, {game}));
}

TEST_F(LauncherSession, ADirectoryTooLongForTheBuffersStartsNothing) {
    // 499 characters fit the location but not the command, which must quote them; 505 do
    // not even fit the location, and the cut name would be some other directory.
    const size_t lengths[] = {499, 505};
    int n = 0;
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        std::string dir = root_;
        while (dir.size() < length)
            dir += "/" + std::string(40, 'x');
        dir.resize(length);
        if (dir.back() == '/') dir.back() = 'y';
        dir[root_.size() + 1] = ' ';
        MakeInstallation(dir, true);
        WriteIni(dir);
        Outcome out = Play("long" + std::to_string(n++),
                           "idle\n" + Click(0) + "dump state.json\n" + Click(3));
        EXPECT_EQ(out.status, 0) << out.stderrText;
        std::string state = Dump("state.json");
        EXPECT_NE(state.find("\"started\": []"), std::string::npos) << state;
        EXPECT_FALSE(LauncherMinimized(state));
        EXPECT_FALSE(WasStarted("game"));
    }
}

TEST_F(LauncherSession, ASecondCopyEndsAtOnceWhileTheFirstRuns) {
    // The first copy is held where it first reads the initialisation file, a pipe here, so
    // that it surely runs while the second starts.
    std::string ini = windir_ + "/tavrel.ini";
    ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
    std::string lock = root_ + "/lock";
    Running first = Start("first", "idle\ndump first.json\n" + Click(3), {}, lock);
    int fd = -1;
    for (int i = 0; i < 1000 && fd < 0; i++) {
        fd = open(ini.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) usleep(10000);
    }
    ASSERT_GE(fd, 0) << "the first copy never read the initialisation file";
    std::string firstFolder = where_;

    Outcome second = Play("second", "idle\ndump second.json\n", {}, lock);
    EXPECT_EQ(second.status, 0) << second.stderrText;
    EXPECT_EQ(second.stderrText.find("script ended"), std::string::npos) << second.stderrText;
    EXPECT_NE(access((where_ + "/second.json").c_str(), F_OK), 0);

    WriteFile(ini + ".new", "[Locations]\n");
    rename((ini + ".new").c_str(), ini.c_str());
    close(fd);
    Outcome out = Wait(first);
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_NE(ReadFile(firstFolder + "/first.json").find("\"title\": \"Tavrel Launcher\""),
              std::string::npos);
}

TEST_F(LauncherSession, ClosingTheWindowEndsTheProgram) {
    Outcome out = Play("close", std::string("idle\nclose ") + kTitle + "\nwait 600\n");
    EXPECT_EQ(out.status, 0) << out.stderrText;
}

TEST_F(LauncherSession, TheBackgroundHasItsGreyColumnAndItsStonePanel) {
    Outcome out = Play("shot", std::string("idle\nshot ") + kTitle + " window.png\n" + Click(3));
    EXPECT_EQ(out.status, 0) << out.stderrText;
    unsigned w = 0, h = 0;
    std::vector<uint8_t> rgb = ReadPng(where_ + "/window.png", &w, &h);
    ASSERT_EQ(w, 537u);
    ASSERT_EQ(h, 454u);
    auto at = [&](unsigned x, unsigned y) {
        const uint8_t* p = &rgb[(y * w + x) * 3];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    // Rows between the buttons: the column is 181 pixels of light grey, the panel ends in black.
    for (unsigned y : {10u, 100u, 450u})
        for (unsigned x = 356; x < 537; x++)
            ASSERT_EQ(at(x, y), "192,192,192") << x << "," << y;
    EXPECT_EQ(at(355, 100), "0,0,0");
    // The panel's raised frame: light at the top left.
    EXPECT_EQ(at(0, 0), "255,255,255");
}

// Counts the pixels of one colour in a rectangle of an RGB picture.
int CountColour(const std::vector<uint8_t>& rgb, unsigned w, int left, int top, int right,
                int bottom, const uint8_t (&c)[3]) {
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) {
            const uint8_t* p = &rgb[(size_t(y) * w + size_t(x)) * 3];
            n += p[0] == c[0] && p[1] == c[1] && p[2] == c[2];
        }
    return n;
}

// The ticks the launcher waited between two dumps.
int Ticks(const std::string& dump) {
    return dump.compare(0, 9, "{\"time\": ") == 0 ? atoi(dump.c_str() + 9) : -1;
}

const char kVersionBox[] = "\"class\": \"#32770\", \"title\": \"Tavrel Launcher\", \"text\": "
                           "\"Version 1.0\\nTavrel Development Team\\n\\nRev 1, August 8, "
                           "1995\\nCopyright (c) 1995 Tavrel Development Team\"";

// Typed words count only when the buffer was empty before them: the logo's replay waits 44
// ticks, the dissolve's its passes, the version box shows itself.
TEST_F(LauncherSession, TypedWordsReplayTheIntroOrShowTheVersionBox) {
    const char* nineteen = "type ABCDEFGHIJKLMNOPQRS\n";
    struct Case {
        std::string keys;
        int ticks; // -1: the dissolve's, whatever its number of passes
        bool box;
    };
    const Case cases[] = {
        {"type KOZ\n", 44, false},
        {"type RUBATO\n", -1, false},
        {"type XKOZ\n", 0, false},
        {"type XKOZ\nkey RETURN\ntype KOZ\n", 44, false},
        {"type KO\nkey RETURN\ntype KOZ\n", 44, false},
        {"type XY\nkey CONTROL\ntype KOZ\n", 44, false},
        {"type KOZ\ntype KOZ\n", 88, false},
        {"type koz\n", 44, false},
        // The twentieth key empties the buffer and is lost.
        {std::string(nineteen) + "type KOZ\n", 0, false},
        {std::string(nineteen) + "type XKOZ\n", 44, false},
        {"type LANTERN\n", 0, true},
        {"type GRIMY\n", 0, true},
        {"type XGRIMY\n", 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Outcome out = Play("words" + std::to_string(n++), "idle\ndump before.json\n" + c.keys +
                                                              "idle\ndump after.json\n"
                                                              "key RETURN\nidle\n" +
                                                              Click(3));
        EXPECT_EQ(out.status, 0) << out.stderrText;
        int waited = Ticks(Dump("after.json")) - Ticks(Dump("before.json"));
        // Ticks come from milliseconds, so a wait may show one tick more.
        if (c.ticks >= 0) {
            EXPECT_NEAR(waited, c.ticks, 1);
        } else {
            EXPECT_GE(waited, 16 * 4);
        }
        std::string after = Dump("after.json");
        EXPECT_EQ(after.find(kVersionBox) != std::string::npos, c.box) << after;
    }
}

TEST_F(LauncherSession, KeysTypedDuringTheIntroAreHandledOnceItEnds) {
    Outcome plain = Play("plain", "idle\ndump state.json\n" + Click(3));
    int intro = Ticks(Dump("state.json"));
    Outcome early = Play("early", "wait 20\ntype KOZ\nidle\ndump state.json\n" + Click(3));
    EXPECT_EQ(plain.status, 0) << plain.stderrText;
    EXPECT_EQ(early.status, 0) << early.stderrText;
    EXPECT_NEAR(Ticks(Dump("state.json")) - intro, 44, 1);
}

TEST_F(LauncherSession, TheVersionBoxEmptiesTheBufferWhenItCloses) {
    Outcome out = Play("box", "idle\ntype LANTERN\nidle\nkey RETURN\nidle\ndump before.json\n"
                              "type KOZ\nidle\ndump after.json\n" +
                                  Click(3));
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_NEAR(Ticks(Dump("after.json")) - Ticks(Dump("before.json")), 44, 1);
    EXPECT_EQ(Dump("before.json").find("#32770"), std::string::npos);
}

// Client points of the click sequence: the arming spot on the title picture, four parts of the
// logo, then the two pieces drawn in the right column.
const char kArm[] = "click 200 350\n";
const char kSequence[] = "click 140 80\nclick 186 92\nclick 218 108\nclick 177 146\n"
                         "click 446 123\nclick 449 226\nidle\n";

bool CreditsShown(const std::string& dump) {
    size_t at = dump.find("\"title\": \"About Tavrel Development Team...\"");
    return at != std::string::npos &&
           dump.compare(dump.find("\"visible\": ", at) + 11, 4, "true") == 0;
}

TEST_F(LauncherSession, TheClickSequenceOpensTheCreditsOnlyOnceArmed) {
    struct Case {
        std::string clicks;
        bool credits;
        int ticks;
        bool plaque; // the first piece shows in the right column
    };
    const Case cases[] = {
        {std::string(kArm) + kSequence, true, 700, false},
        {kSequence, false, 0, false},
        {std::string(kArm) + "click 140 80\nidle\n", false, 0, true},
        {std::string(kArm) + "click 140 80\nclick 186 92\nclick 218 108\nclick 177 146\n"
                             "click 446 123\nidle\n",
         false, 0, true},
        // Stray clicks and a click out of order change nothing; edges count as inside.
        {std::string(kArm) + "click 186 92\nclick 10 10\n" + kSequence, true, 700, false},
        {std::string(kArm) +
             "click 163 125\nclick 204 127\nclick 238 126\nclick 236 159\nclick 450 132\n"
             "click 463 249\nidle\n",
         true, 700, false},
        {std::string(kArm) + "click 164 125\nclick 186 92\nclick 218 108\nclick 177 146\n"
                             "click 446 123\nclick 449 226\nidle\n",
         false, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        Outcome out = Play("clicks" + std::to_string(n++),
                           "idle\ndump before.json\n" + c.clicks + "dump after.json\n" +
                               "shot \"Tavrel Launcher\" after.png\n" + Click(3));
        EXPECT_EQ(out.status, 0) << out.stderrText;
        std::string after = Dump("after.json");
        EXPECT_EQ(CreditsShown(after), c.credits) << after;
        EXPECT_NEAR(Ticks(after) - Ticks(Dump("before.json")), c.ticks, 1);
        // The pieces are wiped with the column's grey once the credits have run.
        unsigned w = 0, h = 0;
        std::vector<uint8_t> rgb = ReadPng(where_ + "/after.png", &w, &h);
        ASSERT_EQ(w, 537u);
        const uint8_t* p = &rgb[(100 * w + 400) * 3];
        EXPECT_EQ(p[0] != 192 || p[1] != 192 || p[2] != 192, c.plaque);
    }
}

TEST_F(LauncherSession, TheCreditsHideOnAClickAndPlayAgainWithoutArming) {
    const char* credits = "\"About Tavrel Development Team...\"";
    Outcome out =
        Play("credits", std::string("idle\n") + kArm + kSequence + "shot " + credits +
                            " credits.png\n"
                            "rclick 100 100 " +
                            credits + "\nidle\ndump rclick.json\nclick 100 100 " + credits +
                            "\nidle\ndump hidden.json\n" + kSequence + "dump again.json\n" +
                            "key SPACE\nidle\ndump key.json\n" + Click(3));
    EXPECT_EQ(out.status, 0) << out.stderrText;
    EXPECT_TRUE(CreditsShown(Dump("rclick.json")));
    EXPECT_FALSE(CreditsShown(Dump("hidden.json")));
    EXPECT_TRUE(CreditsShown(Dump("again.json")));
    EXPECT_FALSE(CreditsShown(Dump("key.json")));

    // Every text box ends with its name in blue on the grey fill, beside a portrait.
    unsigned w = 0, h = 0;
    std::vector<uint8_t> rgb = ReadPng(where_ + "/credits.png", &w, &h);
    ASSERT_EQ(w, 584u);
    ASSERT_GE(h, 400u);
    const uint8_t red[3] = {200, 9, 14}, blue[3] = {0, 0, 235}, fill[3] = {162, 159, 151};
    for (int sy : {50, 161, 272}) {
        int ty = (2 * sy + 99) / 2 - 15;
        for (int tx : {122, 332}) {
            SCOPED_TRACE(std::to_string(tx) + "," + std::to_string(ty));
            EXPECT_GT(CountColour(rgb, w, tx, ty, tx + 130, ty + 30, fill), 2000);
            EXPECT_GT(CountColour(rgb, w, tx, ty, tx + 130, ty + 30, blue), 50);
            EXPECT_EQ(CountColour(rgb, w, tx, ty, tx + 130, ty + 30, red), 0);
        }
    }
    EXPECT_NEAR(Ticks(Dump("again.json")) - Ticks(Dump("hidden.json")), 700, 1);
}

// Halfway through each role's 50 ticks, that role is red in its box, the entries before it show
// their names in blue, and the boxes after it are not filled yet.
TEST_F(LauncherSession, TheCreditsRevealTheirEntriesInOrder) {
    const int slotOfEntry[] = {0, 3, 1, 4, 2, 5};
    std::string script = std::string("idle\n") + kArm;
    script += "click 140 80\nclick 186 92\nclick 218 108\nclick 177 146\nclick 446 123\n"
              "idle\nclick 449 226\n";
    int at = 0;
    for (int i = 0; i < 6; i++) {
        int when = 10 + 115 * i + 25;
        script += "wait " + std::to_string(when - at) +
                  "\nshot \"About Tavrel Development Team...\" entry" + std::to_string(i) +
                  ".png\n";
        at = when;
    }
    Outcome out = Play("order", script + "idle\n" + Click(3));
    EXPECT_EQ(out.status, 0) << out.stderrText;
    const uint8_t red[3] = {200, 9, 14}, blue[3] = {0, 0, 235}, fill[3] = {162, 159, 151};
    for (int i = 0; i < 6; i++) {
        unsigned w = 0, h = 0;
        std::vector<uint8_t> rgb = ReadPng(where_ + "/entry" + std::to_string(i) + ".png", &w, &h);
        ASSERT_EQ(w, 584u) << i;
        for (int j = 0; j < 6; j++) {
            SCOPED_TRACE("shot " + std::to_string(i) + ", entry " + std::to_string(j));
            int slot = slotOfEntry[j];
            int left = slot < 3 ? 122 : 332;
            int top = (2 * (50 + 111 * (slot % 3)) + 99) / 2 - 15;
            auto count = [&](const uint8_t(&c)[3]) {
                return CountColour(rgb, w, left, top, left + 130, top + 30, c);
            };
            EXPECT_EQ(count(red) > 20, j == i);
            EXPECT_EQ(count(blue) > 20, j < i);
            EXPECT_EQ(count(fill) > 2000, j <= i);
        }
    }
}

} // namespace
