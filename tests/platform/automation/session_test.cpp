// Whole sessions: the probe program played by scripts on the headless display under the virtual
// clock, as a child process, judged by its exit status, its messages and the files it writes.
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <vector>

#include "childprocess.h"

namespace {

using Outcome = ChildOutcome;

std::string ReadFile(const std::string& path) {
    return ReadWholeFile(path);
}

// A test writes its script through Play, Spawn runs the probe on it to the end, and the test then
// reads the PNG and JSON files the script left in the same folder. Each test gets its own folder
// under dir_, made before it and deleted after it, so files from one test cannot satisfy another.
class Session : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zomra-session-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir_ = tmpl;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }

    // Plays `script` (written into a fresh folder) with the probe.
    Outcome Play(const std::string& script, const std::string& folder = "") {
        // With no folder given this is dir_ itself. The mkdir then fails because the folder
        // exists, which does no harm, and a second Play in the same test overwrites session.txt.
        // Runs whose files are to be compared need different folder names.
        std::string where = dir_ + "/" + folder;
        mkdir(where.c_str(), 0700);
        std::string scriptPath = where + "/session.txt";
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the child starts.
        std::ofstream(scriptPath) << script;
        return Spawn(scriptPath, where);
    }

    // Takes a path instead of a script text, so that a test can also name a script that does not
    // exist. The folder `where` must exist, since it receives stderr.txt and serves as the child's
    // runtime directory.
    Outcome Spawn(const std::string& scriptPath, const std::string& where) {
        std::string errPath = where + "/stderr.txt";
        pid_t pid = StartChild({PROBE_PATH},
                               {"ZOMRA_DISPLAY=headless", "ZOMRA_CLOCK=virtual",
                                "ZOMRA_SCRIPT=" + scriptPath, "XDG_RUNTIME_DIR=" + where},
                               "", errPath);
        Outcome out;
        // A pid of zero means no child, so there is nothing to wait for. The test is marked failed
        // and gets a default Outcome.
        if (!pid) {
            ADD_FAILURE() << "cannot start " << PROBE_PATH;
            return out;
        }
        out = FinishChild(pid, errPath);
        if (out.hung) ADD_FAILURE() << "the session hung";
        return out;
    }

    std::string dir_;
};

// The single colour of a PNG (or a description of what is wrong with it).
std::string Colour(const std::string& path, unsigned* w = nullptr, unsigned* h = nullptr) {
    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return "unreadable";
    // Set between the two read calls, this makes libpng deliver three 8-bit channels per pixel
    // whatever the file holds, which the modulo 3 below relies on.
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return "unreadable";
    // The size is handed out before the colour check, so a caller gets it even for "not one
    // colour", but not for "unreadable".
    if (w) *w = img.width;
    if (h) *h = img.height;
    // Every byte is compared with the same channel of the first pixel: byte 7, the green of the
    // third pixel, with byte 1. The rows are packed without padding, so the pattern runs on across
    // row ends.
    for (size_t i = 3; i < rgb.size(); i++)
        if (rgb[i] != rgb[i % 3]) return "not one colour";
    char text[32];
    snprintf(text, sizeof text, "%d,%d,%d", rgb[0], rgb[1], rgb[2]);
    return text;
}

// B paints index 252, read back as blue. A click at x 10 is below 32 and gives green; the one at x
// 50 gives yellow. M opens a modal box, so RETURN has to dismiss it before the window is
// minimized. The probe never quits by itself here, which leaves the end of the script to set the
// status.
TEST_F(Session, InputReachesTheProgramAndTheSessionEndsWithStatus3WhenTheScriptRunsOut) {
    Outcome out = Play("wait 30\n"
                       "key B\n"
                       "idle\n"
                       "shot \"Probe\" blue.png   # relative to this script, not to the program\n"
                       "click 10 10 \"Probe\"\n"
                       "idle\n"
                       "shot \"Probe\" left.png\n"
                       "click 50 10\n"
                       "idle\n"
                       "shot \"Probe\" right.png\n"
                       "type e\n"
                       "key M\n"
                       "idle\n"
                       "dump box.json\n"
                       "key RETURN\n"
                       "minimize \"Probe\"\n"
                       "idle\n"
                       "dump minimized.json\n"
                       "restore \"Probe\"\n"
                       "idle\n"
                       "dump state.json\n");
    EXPECT_EQ(out.status, 3);
    EXPECT_NE(out.stderrText.find("script ended"), std::string::npos) << out.stderrText;
    unsigned w = 0, h = 0;
    EXPECT_EQ(Colour(dir_ + "/blue.png", &w, &h), "0,0,255");
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 48u);
    EXPECT_EQ(Colour(dir_ + "/left.png"), "0,255,0");
    EXPECT_EQ(Colour(dir_ + "/right.png"), "255,255,0");

    std::string box = ReadFile(dir_ + "/box.json");
    EXPECT_NE(box.find("\"class\": \"#32770\", \"title\": \"Probe box\", "
                       "\"text\": \"Probe says hello\""),
              std::string::npos)
        << box;
    std::string minimized = ReadFile(dir_ + "/minimized.json");
    EXPECT_NE(minimized.find("\"title\": \"Probe\", \"text\": \"Probe\", \"visible\": true, "
                             "\"enabled\": true, \"minimized\": true"),
              std::string::npos)
        << minimized;
    std::string state = ReadFile(dir_ + "/state.json");
    EXPECT_NE(state.find("\"class\": \"Probe\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"minimized\": false, \"active\": true"), std::string::npos) << state;
    EXPECT_NE(state.find("\"client\": [64, 48]"), std::string::npos) << state;
    EXPECT_NE(state.find("\"class\": \"ProbeCounter\""), std::string::npos) << state;
    // The "/" shows that the started program inherits the folder the probe changed to. The
    // lower-case e reached the probe as the key code 'E'.
    EXPECT_NE(state.find("\"argv\": [\"/usr/bin/true\", \"probe-argument\"], \"cwd\": \"/\""),
              std::string::npos)
        << state;
}

// The probe paints green only if both the queued and the present key state show Shift down,
// otherwise red. The second S therefore fails if Shift stays down after the first.
TEST_F(Session, AKeyWithAModifierFindsTheModifierHeldAndReleasedAfter) {
    Outcome out = Play("wait 30\n"
                       "key SHIFT+S\n"
                       "idle\n"
                       "shot \"Probe\" held.png\n"
                       "key S\n"
                       "idle\n"
                       "shot \"Probe\" released.png\n");
    EXPECT_EQ(out.status, 3) << out.stderrText;
    EXPECT_EQ(Colour(dir_ + "/held.png"), "0,255,0");
    EXPECT_EQ(Colour(dir_ + "/released.png"), "255,0,0");
}

TEST_F(Session, GivesTheSameResultEveryTimeUnderTheVirtualClock) {
    const char* script = "wait 45\n"
                         "key R\n"
                         "wait 7\n"
                         "click 40 20\n"
                         "wait 100\n"
                         "shot \"Probe\" shot.png\n"
                         "dump state.json\n";
    // Separate folders keep the first run's files for the comparison at the end.
    Outcome first = Play(script, "first");
    Outcome second = Play(script, "second");
    EXPECT_EQ(first.status, 3);
    EXPECT_EQ(second.status, 3);
    std::string state = ReadFile(dir_ + "/first/state.json");
    // 152 ticks of waiting, a timer every 100 ms: the counter child says 25.
    EXPECT_NE(state.find("\"time\": 152"), std::string::npos) << state;
    // The time is 45 + 7 + 100 = 152. Since 25 timer periods are 2500 ms, a tick of the script is
    // roughly 16 to 17 ms, not one.
    EXPECT_NE(state.find("\"text\": \"25\""), std::string::npos) << state;
    // Equal text also means that the dump may hold nothing that varies between runs, such as a
    // process number or the run's folder.
    EXPECT_EQ(state, ReadFile(dir_ + "/second/state.json"));
    EXPECT_EQ(ReadFile(dir_ + "/first/shot.png"), ReadFile(dir_ + "/second/shot.png"));
}

// Closing destroys the window, and the probe then posts quit code 0. The long wait keeps the
// script from running out first, which would give status 3.
TEST_F(Session, AProgramThatEndsByItselfKeepsItsOwnStatus) {
    Outcome out = Play("wait 5\nclose \"Probe\"\nwait 600\n");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.stderrText.find("script ended"), std::string::npos) << out.stderrText;
}

TEST_F(Session, BadScriptsAndImpossibleCommandsEndWithStatus2AndTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 10\nclick 1\n", "line 2: usage: click X Y"},
        {"# first\nkey NOPE\n", "line 2: unknown key \"NOPE\""},
        {"wait 1\nshot \"Nobody\" x.png\n", ":2: no window \"Nobody\""},
        {"minimize \"Probe\"\nidle\nclick 1 1 \"Probe\"\n", ":3: the window shows nothing now"},
        {"dump no-such-folder/state.json\n", ":1: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome out = Play(c.script);
        EXPECT_EQ(out.status, 2);
        EXPECT_NE(out.stderrText.find(c.message), std::string::npos) << out.stderrText;
    }
    // Goes round Play, which would have created the script.
    Outcome missing = Spawn(dir_ + "/no-such-script.txt", dir_);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.stderrText.find("cannot read the script"), std::string::npos);
}

} // namespace
