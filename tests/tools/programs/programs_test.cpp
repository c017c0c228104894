// The tools of build/bin run as a person runs them from a shell: their help, what they refuse and
// why, the files they replace only when the new one is whole; and the launcher as `make install`
// puts it on a desktop.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "childprocess.h"
#include "ms/mspic.h"

namespace {

// What one run of a tool left behind. Start fills every field, so the -1 is seen only in a Ran
// that never came from a run and cannot pass for success.
struct Ran {
    int status = -1;
    bool hung = false;
    std::string out, err;
};

// Gives each test a scratch folder of its own, which is also the working folder, HOME and runtime
// folder of what Start runs, unless a test names another working folder.
class Programs : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zomra-programs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        const std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Runs `argv` in `cwd` (the scratch folder when empty), standard output and error caught.
    Ran Start(std::vector<std::string> argv, std::vector<std::string> env = {},
              std::string cwd = "", int seconds = 30) {
        // Both files are used again by the next Start in the same test, so their text is copied
        // into the Ran before returning.
        const std::string out = Path("stdout.txt"), err = Path("stderr.txt");
        // The first word after sh's command text becomes $0 and the rest "$@": {giftopic, a, b}
        // runs giftopic with a and b. The quotes keep arguments with spaces whole, and exec puts
        // the tool in the shell's own process, so the status is the tool's.
        argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" > \"$RUN_STDOUT\""});
        // Passed as a variable and not pasted into the command, so the path needs no quoting of
        // its own.
        env.push_back("RUN_STDOUT=" + out);
        env.push_back("XDG_RUNTIME_DIR=" + dir_);
        env.push_back("HOME=" + dir_);
        env.push_back("ZOMRA_DISPLAY=headless");
        ChildOutcome o =
            FinishChild(StartChild(argv, env, cwd.empty() ? dir_ : cwd, err), err, seconds);
        Ran r;
        r.status = o.status;
        r.hung = o.hung;
        r.err = o.stderrText;
        r.out = ReadWholeFile(out);
        return r;
    }

    std::string dir_;
};

std::string Tool(const char* name) {
    return std::string(BIN_DIR) + "/" + name;
}

// lstat does not follow links, so a link that points nowhere still counts as existing.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

TEST_F(Programs, EveryToolAnswersHelpOnStandardOutput) {
    for (const char* name :
         {"giftopic", "rescomp", "artgen", "icon2png", "zomra-view", "zomra-demo"}) {
        SCOPED_TRACE(name);
        Ran r = Start({Tool(name), "--help"});
        EXPECT_EQ(r.status, 0) << r.err;
        // rfind from position 0 can match only at the very start, so the usage line must come
        // first.
        EXPECT_EQ(r.out.rfind(std::string("usage: ") + name, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// Whatever goes wrong, the target is left as it was: an older picture, a folder; the cause is
// said, and the library's log keeps its lines beside giftopic's own when standard error is a file.
TEST_F(Programs, GiftopicReplacesTheTargetOnlyWithAWholePicture) {
    const std::string gif = std::string(SOURCE_DIR) + "/assets/art/pic141.gif";
    WriteWholeFile(Path("old.pic"), "an older picture");
    // The PNG signature under a .gif name: the refusal has to come from the contents, not from the
    // extension.
    WriteWholeFile(Path("png.gif"), "\x89PNG\r\n\x1a\n");
    // Opening a pipe that has no writer normally blocks for good, which is why the refusals below
    // run with a limit of 10 seconds and check `hung`.
    ASSERT_EQ(mkfifo(Path("pipe.gif").c_str(), 0600), 0);
    mkdir(Path("folder.pic").c_str(), 0700);
    const struct {
        std::string in, out, said;
    } refusals[] = {
        {Path("pipe.gif"), Path("old.pic"), "giftopic: cannot read " + Path("pipe.gif")},
        {Path("missing.gif"), Path("old.pic"), "giftopic: cannot read " + Path("missing.gif")},
        {Path("png.gif"), Path("old.pic"),
         "Error: Resource is not a GIF - " + Path("png.gif") + "\ngiftopic: cannot convert " +
             Path("png.gif") + "\n"},
        {gif, Path("folder.pic"), "giftopic: cannot write " + Path("folder.pic")},
        {gif, Path("no/such/folder.pic"), "giftopic: cannot write " + Path("no/such/folder.pic")},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.in + " -> " + c.out);
        Ran r = Start({Tool("giftopic"), c.in, c.out}, {}, "", 10);
        EXPECT_FALSE(r.hung);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // Looked at after every case, including those aimed at another target.
        EXPECT_EQ(ReadWholeFile(Path("old.pic")), "an older picture");
        EXPECT_TRUE(Exists(Path("folder.pic")));
    }
    Ran r = Start({Tool("giftopic"), gif, Path("old.pic")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = ReadWholeFile(gif);
    // The expected bytes come from calling the library directly on the same GIF, so the tool is
    // held to the library's result and not to a stored picture.
    std::vector<UChar> want;
    ASSERT_EQ(GIFTOPICDATA(reinterpret_cast<const UChar*>(bytes.data()), bytes.size(), "", want),
              1);
    EXPECT_TRUE(ReadWholeFile(Path("old.pic")) == std::string(want.begin(), want.end()));
    // grep -q exits with 0 when it finds a name, so a nonzero result is the good one. None of the
    // files this test makes has giftopic in its name.
    const std::string left = "ls -a '" + dir_ + "' | grep -q giftopic";
    EXPECT_NE(std::system(left.c_str()), 0) << "no temporary file is left";
}

TEST_F(Programs, RescompCompilesTheManifestAsTheReadmeShowsAndRefusesNumbersThatDoNotFit) {
    // The manifest's path is relative, so the tool runs in the source folder; the output path is
    // absolute and still lands in the scratch folder.
    Ran r = Start({Tool("rescomp"), "assets/launcher.rc", Path("launcher.res")}, {}, SOURCE_DIR);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadWholeFile(Path("launcher.res")).substr(0, 4), "ZRES");

    // An empty `said` is found in any text, so accepted lines are judged by status alone. 65535 is
    // the last number that fits 16 bits; 70000 cut to 16 bits would pass as 4464, and 123456789012
    // does not fit 32 bits either, yet the message must repeat it as written.
    const struct {
        const char* line;
        int status;
        const char* said;
    } cases[] = {
        {"RCDATA 65535 { 01 }\n", 0, ""},
        {"RCDATA 0 { 01 }\n", 0, ""},
        {"RCDATA 70000 { 01 }\n", 1, "a resource number is 0 to 65535: 70000"},
        {"RCDATA 123456789012 { 01 }\n", 1, "a resource number is 0 to 65535: 123456789012"},
        {"RCDATA NAME7 { 01 }\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteWholeFile(Path("one.rc"), c.line);
        Ran one = Start({Tool("rescomp"), Path("one.rc"), Path("one.res")});
        EXPECT_EQ(one.status, c.status) << one.err;
        EXPECT_NE(one.err.find(c.said), std::string::npos) << one.err;
    }
}

TEST_F(Programs, ArtgenMakesNoFolderFromAnOptionNorAtTheRoot) {
    // Relative names are looked for in the scratch folder because Start runs the tool there. For
    // no/such the parent is checked, since making either folder would leave it behind.
    const struct {
        std::vector<std::string> args;
        std::string made; // must not exist afterwards
        const char* said;
    } cases[] = {
        {{"--preview"}, Path("--preview"), "is not an output folder"},
        {{"--icons", "-x"}, Path("-x"), "is not an output folder"},
        {{"/zomra-artgen-test-folder"}, "/zomra-artgen-test-folder", "at the root"},
        {{Path("no/such")}, Path("no"), "there is no folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> argv = {Tool("artgen")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Ran r = Start(argv);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_FALSE(Exists(c.made));
    }
    // This path lies outside the scratch folder, so TearDown would not remove it.
    const std::string tidy = "rm -rf /zomra-artgen-test-folder"; // should it have been made
    EXPECT_EQ(std::system(tidy.c_str()), 0);
    Ran r = Start({Tool("artgen"), "--icons", Path("icons")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Exists(Path("icons/tavrel-launcher-256.png")));
}

// The width of a PNG from its header.
unsigned PngWidth(const std::string& png) {
    // The width is in bytes 16 to 19, after the 8-byte signature and the length and type of the
    // first chunk. Anything else gives 0, which matches no icon size.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return 0;
    unsigned w = 0;
    // Most significant byte first: 00 00 01 00 gives 256. Without the unsigned cast, the 0x80 of a
    // width of 128 would be negative where char is signed.
    for (int i = 16; i < 20; i++)
        w = (w << 8) | static_cast<unsigned char>(png[size_t(i)]);
    return w;
}

// Installed into a prefix outside PATH: the desktop entry starts the program by its path, the
// icon is there at every size of the theme, and the programs are stripped.
TEST_F(Programs, TheInstalledLauncherStartsFromItsDesktopEntry) {
    // The space is deliberate: it makes the quotes around the Exec path necessary.
    const std::string prefix = Path("my apps");
    Ran r = Start({CMAKE_PATH, "--install", BUILD_DIR, "--prefix", prefix}, {}, "", 120);
    ASSERT_EQ(r.status, 0) << r.err;
    for (unsigned size : {32u, 48u, 64u, 128u, 256u}) {
        SCOPED_TRACE(size);
        const std::string icon = prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" +
                                 std::to_string(size) + "/apps/tavrel-launcher.png";
        EXPECT_EQ(PngWidth(ReadWholeFile(icon)), size);
    }
    struct stat st;
    ASSERT_EQ(stat((prefix + "/bin/tavrel-launcher").c_str(), &st), 0);
    EXPECT_LT(st.st_size, 1 << 20) << "stripped";

    const std::string entry = ReadWholeFile(prefix + "/share/applications/tavrel-launcher.desktop");
    // The leading newline ties the key to the start of a line, so TryExec= cannot match. "\nExec="
    // is 6 characters long, hence the 6 in the cut below.
    const size_t at = entry.find("\nExec=");
    ASSERT_NE(at, std::string::npos) << entry;
    std::string exec = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
    EXPECT_EQ(exec, "\"" + prefix + "/bin/tavrel-launcher\"");
    // Start hands over the path as an argument that no shell parses again, so the quotes would be
    // taken as part of the file name.
    exec = exec.substr(1, exec.size() - 2);

    // Started as the menu starts it, with PATH knowing nothing of the prefix; it finds its module.
    WriteWholeFile(Path("session.txt"), "wait 30\nclose \"Tavrel Launcher\"\nidle\n");
    // The script closes the launcher's window, which lets the run end by itself with a status to
    // check.
    Ran launched = Start({exec},
                         {"ZOMRA_CLOCK=virtual", "ZOMRA_SCRIPT=" + Path("session.txt"),
                          "ZOMRA_WINDIR=" + dir_, "ZOMRA_MODULES="},
                         "", 60);
    EXPECT_EQ(launched.status, 0) << launched.err;
    EXPECT_EQ(launched.err.find("wing.dll could not be loaded"), std::string::npos) << launched.err;
}

} // namespace
