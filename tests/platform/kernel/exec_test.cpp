// Program start: real little programs (shell scripts) record what they were given, so the tests
// see the split of the command text, the search order, the drive mapping and the working folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/exec.h"
#include "platform/extensions.h"
#include "platform/kernel/kernel.h"
#include "tempdir.h"

namespace {

// Starts programs through WinExec inside a temporary folder tree and checks what really ran. The
// fixture builds the Windows, system, work and PATH folders, points the environment at them and
// makes the work folder current. Tests place shell scripts there that write a record file, start
// them, then poll for that record, because the child runs alongside the test. All those scripts
// share one record file, so one record is read before the next program starts. The environment and
// the current folder belong to the whole process and are put back after each test.
class ExecTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldCwd = buf;
        const char* path = getenv("PATH");
        // getenv gives null for an unset variable, and a std::string cannot be built from null.
        oldPath = path ? path : "";
        mkdir((dir / "win").c_str(), 0755);
        mkdir((dir / "win/SYSTEM").c_str(), 0755);
        mkdir((dir / "work").c_str(), 0755);
        mkdir((dir / "bin").c_str(), 0755);
        setenv("ZOMRA_WINDIR", (dir / "win").c_str(), 1);
        // Only our folder: nothing of the machine (wine, xdg-open) is found.
        setenv("PATH", (dir / "bin").c_str(), 1);
        // Values from the shell that runs the tests would change the drive and Notepad results, so
        // each test starts without them.
        unsetenv("ZOMRA_NOTEPAD");
        unsetenv("ZOMRA_DRIVES");
        ASSERT_EQ(chdir((dir / "work").c_str()), 0);
    }
    void TearDown() override {
        // The fixture's members are destroyed after TearDown, so the process has left the tree
        // before `dir` goes away.
        EXPECT_EQ(chdir(oldCwd.c_str()), 0);
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("ZOMRA_WINDIR");
        unsetenv("ZOMRA_DRIVES");
        unsetenv("ZOMRA_NOTEPAD");
    }

    // A program at `rel` that writes its tag, working folder and arguments to record.txt.
    std::string Program(const std::string& rel, const std::string& tag) {
        std::string record = dir / "record.txt";
        // The braces send all output through one redirection, and END comes last to mark a
        // complete record. "$@" keeps each argument whole and the brackets show its limits, so the
        // argument `a b` is recorded as `[a b]`. The tag and the record path stand in single
        // quotes and must not contain one.
        std::string script = "#!/bin/sh\n{\n  printf '%s\\n' '" + tag +
                             "'\n  pwd\n  for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
                             "  printf 'END\\n'\n} > '" +
                             record + "'\n";
        std::string p = dir.Write(rel, script);
        chmod(p.c_str(), 0755);
        return p;
    }

    // What the last program recorded: tag, cwd, then its arguments; empty when none ran.
    std::vector<std::string> Recorded() {
        std::string record = dir / "record.txt";
        // The child may not have run yet, so this looks up to 500 times, 10 ms apart, about five
        // seconds in all.
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(record);
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            // The shell creates the file before it has written everything; a last line of END
            // tells a full record from a half-written one.
            if (!lines.empty() && lines.back() == "END") {
                lines.pop_back();
                // Without this the next call could take the old record for that of a later
                // program.
                remove(record.c_str());
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    TempDir dir;
    std::string oldCwd, oldPath;
};

struct SplitCase {
    const char* command;
    // Expected arguments as the script records them, each in brackets.
    std::vector<std::string> args;
};

// Backslashes count as escapes only before a double quote: the text `"a\\" b` gives `a\` and `b`,
// while `a\\b` keeps both of its backslashes. Inside quotes a doubled quote stands for one. Single
// quotes do not group, and shell characters such as `;`, `|` and `$(` are plain text.
const SplitCase kSplits[] = {
    {"prog.exe a b", {"[a]", "[b]"}},
    {"PROG  \t \"a b\"   c ", {"[a b]", "[c]"}},
    {"\"Prog.Exe\" x", {"[x]"}},
    {"PROG.EXE a\\\"b", {"[a\"b]"}},
    {"PROG.EXE \"a\\\\\" b", {"[a\\]", "[b]"}},
    {"PROG.EXE a\\\\b c\\", {"[a\\\\b]", "[c\\]"}},
    {"PROG.EXE \"say \"\"hi\"\"\"", {"[say \"hi\"]"}},
    {"PROG.EXE ; touch pwned", {"[;]", "[touch]", "[pwned]"}},
    {"PROG.EXE $(touch pwned) `touch pwned` ${HOME}",
     {"[$(touch]", "[pwned)]", "[`touch]", "[pwned`]", "[${HOME}]"}},
    {"PROG.EXE a|b&&c>d <e 'f g'", {"[a|b&&c>d]", "[<e]", "['f]", "[g']"}},
};

TEST_F(ExecTest, OnlyTheNamedProgramStartsWithItsArgumentsExactly) {
    Program("work/PROG.EXE", "prog");
    for (const SplitCase& c : kSplits) {
        SCOPED_TRACE(c.command);
        // Results from 32 up mean that the program started; smaller ones are error codes.
        ASSERT_GE(WinExec(c.command, SW_SHOWNORMAL), 32u);
        std::vector<std::string> got = Recorded();
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0], "prog");
        EXPECT_EQ(got[1], dir / "work");
        // The tag and the folder come first, so the arguments begin at index 2.
        EXPECT_EQ(std::vector<std::string>(got.begin() + 2, got.end()), c.args);
    }
    // Had a shell seen the command text, `touch pwned` would have left this file in the current
    // folder.
    EXPECT_FALSE(access((dir / "work/pwned").c_str(), F_OK) == 0);
}

TEST_F(ExecTest, SearchOrderCurrentWindowsSystemThenPath) {
    // One copy in each place, names in mixed case; each start takes the first place still
    // holding one, which is then removed.
    const struct {
        const char* file;
        const char* tag;
    } places[] = {
        {"work/Tool.exe", "cwd"},
        {"win/TOOL.EXE", "windows"},
        {"win/SYSTEM/tool.EXE", "system"},
        {"bin/tool.exe", "path"},
    };
    for (const auto& p : places)
        Program(p.file, p.tag);
    for (const auto& p : places) {
        SCOPED_TRACE(p.tag);
        ASSERT_GE(WinExec("TOOL.EXE", SW_SHOWNORMAL), 32u);
        std::vector<std::string> got = Recorded();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], p.tag);
        remove((dir / p.file).c_str());
    }
    // All four copies are gone by now, so the search ends with 2, file not found.
    EXPECT_EQ(WinExec("TOOL.EXE", SW_SHOWNORMAL), 2u);
}

TEST_F(ExecTest, DrivesMapPathsAndTheCurrentDriveIsKept) {
    mkdir((dir / "d").c_str(), 0755);
    mkdir((dir / "d/Games").c_str(), 0755);
    mkdir((dir / "d/Games/Tavrel").c_str(), 0755);
    // Each entry is a drive letter and its host folder, with semicolons between entries.
    setenv("ZOMRA_DRIVES", ("C=" + dir.path() + "/work;D=" + dir.path() + "/d").c_str(), 1);
    Program("d/Games/Tavrel/TAVREL.EXE", "game");

    // The lower-case path must match the mixed-case folders on the disk at every step.
    ASSERT_GE(WinExec("d:\\games\\tavrel\\tavrel.exe one", SW_SHOWNORMAL), 32u);
    std::vector<std::string> got = Recorded();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], dir / "work"); // the caller's current folder, not the program's
    EXPECT_EQ(got[2], "[one]");

    ASSERT_EQ(PlatformChDir("d:\\games\\tavrel"), 0);
    // Drives count from A as 1, so 4 is D. Making D current brings back the folder set for it just
    // before, and the next program starts there.
    ASSERT_EQ(PlatformChDrive(4), 0);
    EXPECT_EQ(PlatformGetDrive(), 4);
    // A path with a leading backslash and no letter starts at the root of the current drive, here
    // D.
    ASSERT_GE(WinExec("\\GAMES\\TAVREL\\TAVREL.EXE", SW_SHOWNORMAL), 32u);
    got = Recorded();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], dir / "d/Games/Tavrel");

    ASSERT_EQ(PlatformChDrive(3), 0);
    // The entry keeps the folder the program was started in, although the current drive is C
    // again.
    EXPECT_EQ(platform::StartedPrograms().back().cwd, dir / "d/Games/Tavrel");
    char host[512];
    // Neither `x` nor `y` exists: `..` cancels `x` in the text, and the result is a path that
    // could still be created.
    ASSERT_TRUE(PlatformHostPath("c:\\x\\..\\y", host, sizeof host));
    EXPECT_EQ(std::string(host), dir / "work/y");
    EXPECT_FALSE(PlatformHostPath("c:\\y", host, 4)); // never past the buffer
    EXPECT_FALSE(PlatformHostPath("Q:\\Y", host, sizeof host));
    // 17 is Q, which has no mapping; the failed change leaves C current.
    EXPECT_NE(PlatformChDrive(17), 0);
    EXPECT_EQ(PlatformGetDrive(), 3);
    ASSERT_EQ(PlatformChDrive(4), 0); // back to the folder D had
    char cwd[512];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), dir / "d/Games/Tavrel");
}

TEST_F(ExecTest, FailuresGiveThePlatformsCodes) {
    dir.Write("work/JUNK.EXE", "just text");
    chmod((dir / "work/JUNK.EXE").c_str(), 0755);
    dir.Write("work/WIN.EXE", "MZ\x90\x00");
    Program("work/NOEXEC.EXE", "x");
    // Takes away the execute bit that Program set, which leads to code 5, access denied.
    chmod((dir / "work/NOEXEC.EXE").c_str(), 0644);
    setenv("ZOMRA_DRIVES", ("C=" + dir.path() + "/work").c_str(), 1);
    struct {
        const char* command;
        UINT result;
    } cases[] = {
        {"", 2},
        {"   ", 2},
        {"NOSUCH.EXE", 2},
        {"C:\\NODIR\\X.EXE", 3},
        {"C:\\NOSUCH.EXE", 2},
        {"Q:\\X.EXE", 3},
        {"JUNK.EXE", 11},
        {"WIN.EXE", 11}, // no wine on PATH
        {"NOEXEC.EXE", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(WinExec(c.command, SW_SHOWNORMAL), c.result);
        EXPECT_EQ(platform::StartedPrograms().back().result, c.result);
        // Failed starts are logged too, with their code and no arguments.
        EXPECT_TRUE(platform::StartedPrograms().back().argv.empty());
    }
}

TEST_F(ExecTest, WindowsProgramRunsThroughWine) {
    // The explicit length keeps the zero byte; a std::string made from the bare literal would end
    // before it, after three bytes.
    dir.Write("work/Setup.Exe", std::string("MZ\x90\x00rest", 8));
    Program("bin/wine", "wine"); // stands in for the real one
    ASSERT_GE(WinExec("SETUP.EXE /s \"a b\"", SW_SHOWNORMAL), 32u);
    std::vector<std::string> got = Recorded();
    // Wine gets the program's host path, with its case as on the disk, ahead of the split
    // arguments.
    EXPECT_EQ(got, (std::vector<std::string>{"wine", dir / "work",
                                             "[" + dir / "work/Setup.Exe" + "]", "[/s]", "[a b]"}));
}

// Arguments that name an existing file or folder reach a host program as host paths and a
// program under Wine as Wine paths; other arguments pass as they are.
TEST_F(ExecTest, ArgumentsNamingFilesReachEachProgramInItsOwnForm) {
    mkdir((dir / "d").c_str(), 0755);
    mkdir((dir / "d/Games").c_str(), 0755);
    mkdir((dir / "elsewhere").c_str(), 0755);
    dir.Write("d/ReadMe.txt", "hello");
    dir.Write("elsewhere/Notes.txt", "notes");
    setenv("ZOMRA_DRIVES", ("D=" + dir.path() + "/d").c_str(), 1);
    Program("work/HOST.EXE", "host");
    dir.Write("work/WIN.EXE", std::string("MZ\x90\x00rest", 8));
    Program("bin/wine", "wine");
    const std::string outside = dir / "elsewhere";
    // `elsewhere` lies on no mapped drive, so its Wine form is Z: followed by the host path with
    // backslashes.
    std::string zOutside = "Z:" + outside;
    for (char& c : zOutside)
        if (c == '/') c = '\\';
    const struct {
        const char* arg;
        std::string host, wine;
    } cases[] = {
        {"D:\\README.TXT", dir / "d/ReadMe.txt", "D:\\ReadMe.txt"},
        {"d:\\games", dir / "d/Games", "D:\\Games"},
        {"D:\\", dir / "d", "D:\\"},
        {"D:\\MISSING.TXT", "D:\\MISSING.TXT", "D:\\MISSING.TXT"},
        {"/s", "/s", "/s"},
        {"-x", "-x", "-x"},
    };
    // Mixes a host path with a backslash and the wrong case. The line puts no quotes around it, so
    // the temporary path must hold no spaces.
    std::string line, elsewhere = outside + "\\NOTES.TXT";
    for (const auto& c : cases)
        line += std::string(" ") + c.arg;
    line += " " + elsewhere;
    ASSERT_GE(WinExec(("HOST.EXE" + line).c_str(), SW_SHOWNORMAL), 32u);
    std::vector<std::string> host = Recorded();
    ASSERT_GE(WinExec(("WIN.EXE" + line).c_str(), SW_SHOWNORMAL), 32u);
    std::vector<std::string> wine = Recorded();
    // Two lines, tag and folder, come before the arguments; under Wine the program's path makes it
    // three. The last 1 is the `elsewhere` argument.
    ASSERT_EQ(host.size(), 2 + std::size(cases) + 1);
    ASSERT_EQ(wine.size(), 3 + std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].arg);
        EXPECT_EQ(host[2 + i], "[" + cases[i].host + "]");
        EXPECT_EQ(wine[3 + i], "[" + cases[i].wine + "]");
    }
    EXPECT_EQ(host.back(), "[" + outside + "/Notes.txt]");
    EXPECT_EQ(wine.back(), "[" + zOutside + "\\Notes.txt]");
}

TEST_F(ExecTest, NotepadFoundNowhereOpensTheFileWithTheViewer) {
    mkdir((dir / "d").c_str(), 0755);
    setenv("ZOMRA_DRIVES", ("D=" + dir.path() + "/d").c_str(), 1);
    dir.Write("d/ReadMe.txt", "hello");
    std::string viewer = Program("bin/viewer", "viewer");
    EXPECT_EQ(WinExec("NOTEPAD.EXE D:\\README.TXT", SW_SHOWNORMAL), 2u); // no xdg-open here
    setenv("ZOMRA_NOTEPAD", viewer.c_str(), 1);
    ASSERT_GE(WinExec("NOTEPAD.EXE D:\\README.TXT", SW_SHOWNORMAL), 32u);
    std::vector<std::string> got = Recorded();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], "[" + dir / "d/ReadMe.txt" + "]");
    platform::StartedProgram last = platform::StartedPrograms().back();
    EXPECT_EQ(last.program, viewer);
    // The viewer gets the file as a host path, not in the drive form of the command.
    EXPECT_EQ(last.argv, (std::vector<std::string>{viewer, dir / "d/ReadMe.txt"}));
    // A command name is searched on PATH.
    setenv("ZOMRA_NOTEPAD", "viewer", 1);
    ASSERT_GE(WinExec("NOTEPAD.EXE D:\\README.TXT", SW_SHOWNORMAL), 32u);
    EXPECT_EQ(Recorded().size(), 3u);
    EXPECT_EQ(platform::StartedPrograms().back().program, viewer);
    setenv("ZOMRA_NOTEPAD", "no-such-viewer", 1);
    // A viewer that cannot be found gives the same code as a missing Notepad.
    EXPECT_EQ(WinExec("NOTEPAD.EXE D:\\README.TXT", SW_SHOWNORMAL), 2u);
    setenv("ZOMRA_NOTEPAD", viewer.c_str(), 1);
    // A Notepad that exists is the one that runs.
    Program("win/notepad.exe", "notepad");
    // ZOMRA_NOTEPAD is still set here, so the recorded tag shows that a real Notepad wins over the
    // viewer.
    ASSERT_GE(WinExec("NOTEPAD.EXE D:\\README.TXT", SW_SHOWNORMAL), 32u);
    got = Recorded();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "notepad");
}

} // namespace

namespace {

// Children of this process that have ended but were not reaped.
int Zombies() {
    int n = 0;
    DIR* d = opendir("/proc");
    // If /proc cannot be opened, `d` is null, the loop ends at once and the count is 0.
    while (struct dirent* e = d ? readdir(d) : nullptr) {
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        // The name in parentheses may itself hold spaces or brackets, so parsing starts after the
        // last one: `12 (a b) Z 7` gives state Z and parent 7.
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == getpid() &&
            state == 'Z')
            ++n;
    }
    if (d) closedir(d);
    return n;
}

TEST_F(ExecTest, ChildGetsNoDescriptorsOfOursAndIsReaped) {
    // Without close-on-exec the descriptor would reach the child unless the start code closes it.
    int fd = open((dir / "lock").c_str(), O_CREAT | O_RDWR, 0644); // no close-on-exec
    ASSERT_GE(fd, 3);
    std::string record = dir / "record.txt";
    // `$$` is the script's own process id, so it looks in its own descriptor table for our number.
    std::string script = "#!/bin/sh\n{\n  printf 'fd\\n'\n  pwd\n  if [ -e /proc/$$/fd/" +
                         std::to_string(fd) +
                         " ]; then printf '[open]\\n'; else printf '[closed]\\n'; fi\n"
                         "  printf 'END\\n'\n} > '" +
                         record + "'\n";
    chmod(dir.Write("work/FD.EXE", script).c_str(), 0755);
    ASSERT_GE(WinExec("FD.EXE", SW_SHOWNORMAL), 32u);
    std::vector<std::string> got = Recorded();
    close(fd);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], "[closed]");
    // The script writes END before it exits, so its end and the reaping may come a little later;
    // this waits up to two seconds.
    for (int i = 0; i < 200 && Zombies() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Zombies(), 0);
}

TEST_F(ExecTest, ChildDoesNotInheritTheSessionScript) {
    std::string record = dir / "record.txt";
    // `${ZOMRA_SCRIPT-unset}` prints `unset` only if the variable is absent; an empty one would
    // show as `[]`.
    std::string script = "#!/bin/sh\n{\n  printf 'env\\n'\n  pwd\n"
                         "  printf '[%s][%s]\\n' \"${ZOMRA_SCRIPT-unset}\" \"$ZOMRA_CLOCK\"\n"
                         "  printf 'END\\n'\n} > '" +
                         record + "'\n";
    chmod(dir.Write("work/ENV.EXE", script).c_str(), 0755);
    setenv("ZOMRA_SCRIPT", "/tmp/session.txt", 1);
    setenv("ZOMRA_CLOCK", "virtual", 1);
    // The result is checked only after both variables are cleared, because a failing ASSERT leaves
    // the test at once and TearDown does not clear them.
    UINT result = WinExec("ENV.EXE", SW_SHOWNORMAL);
    unsetenv("ZOMRA_SCRIPT");
    unsetenv("ZOMRA_CLOCK");
    ASSERT_GE(result, 32u);
    std::vector<std::string> got = Recorded();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], "[unset][virtual]");
}

} // namespace
