// The error daemon: codes and their bits, the composed text and its stack trace in their exact
// formats and limits, and the log that records only when told where.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ms/mserror.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/zomraerr.h"

namespace {

// Empty lines inside the text are kept, but a final line break adds none: "a\n\nb\n" gives "a", ""
// and "b". The frame search and the count from the end both rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The frame lines of a trace: between "Stack trace:" and the empty line before the memory info.
std::vector<std::string> FrameLines(const char* trace) {
    std::vector<std::string> lines = Lines(trace);
    std::vector<std::string> frames;
    // Entry 0 is the heading. The bound also ends the loop when a trace has no empty line.
    for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i)
        frames.push_back(lines[i]);
    return frames;
}

bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Lower case is refused, and four digits are the least, so short values must be padded while
// longer offsets still pass.
bool IsHex(const std::string& s) {
    return s.size() >= 4 && s.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// Module number and offset in hex, the module name, and an empty function name: a tab directly
// before the line break.
bool IsFrameLine(const std::string& line) {
    size_t colon = line.find(':');
    size_t tab = line.find('\t');
    if (colon == std::string::npos || tab == std::string::npos || tab < colon) return false;
    // For "0001:0000A3F0\tzomra\t" the name is "zomra\t". The limit of 9 allows eight characters
    // plus the tab, and the first tab found must also be the last character.
    std::string name = line.substr(tab + 1);
    return IsHex(line.substr(0, colon)) && IsHex(line.substr(colon + 1, tab - colon - 1)) &&
           !name.empty() && name.back() == '\t' && name.size() <= 9 &&
           name.find('\t') == name.size() - 1;
}

class ErrorTest : public ::testing::Test {
  protected:
    // MRED is one object for the whole process, so bits reported by an earlier test would
    // otherwise still be set.
    void SetUp() override { MRED.Clear(); }
};

TEST_F(ErrorTest, CodesSetTheirBitsUntilClear) {
    // Each code has a bit of its own and the status is their union: 0x802 is 0x800 for the timer
    // plus 0x2 for the allocation. A code reported twice sets its bit once. ERR_NOERROR sets bit 0
    // when reported, which tells it apart from a cleared status, although GetLastError() gives the
    // same answer for both.
    struct {
        std::vector<SError> reports;
        SError last;
        Long status;
    } cases[] = {
        {{ERR_TIMERSETFAILED, ERR_MEMALLOCFAILED}, ERR_MEMALLOCFAILED, 0x802},
        {{ERR_NOERROR}, ERR_NOERROR, 0x1},
        {{ERR_BADPICFORMAT, ERR_BADPICFORMAT, ERR_PORTALLOCFAILED}, ERR_PORTALLOCFAILED, 0x14},
        {{}, ERR_NOERROR, 0},
    };
    for (const auto& c : cases) {
        MRED.Clear();
        for (SError e : c.reports)
            MRED.SetError(e);
        EXPECT_EQ(MRED.GetLastError(), c.last);
        EXPECT_EQ(MRED.errorStatus, c.status);
    }
    MRED.Clear();
    EXPECT_EQ(MRED.GetLastError(), ERR_NOERROR);
    EXPECT_EQ(MRED.errorStatus, 0);
}

// A warning is recorded like an error, in the last code and in the bits, but must write nothing to
// standard error.
TEST_F(ErrorTest, ErrorShowsTheBoxWarningShowsNothing) {
    testing::internal::CaptureStderr();
    MRED.Warning(ERR_BADPICFORMAT, "ERR_BADPICFORMAT", "pic.cpp", 7);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(MRED.GetLastError(), ERR_BADPICFORMAT);
    EXPECT_EQ(MRED.errorStatus, 0x10);

    testing::internal::CaptureStderr();
    REPORTERROR(ERR_TIMERSETFAILED);
    shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.rfind("ZOMRA Application Error\nError: \tERR_TIMERSETFAILED\n\n File: \t", 0),
              0u);
    // Just the bare file name is accepted here, whereas BuildErrorString keeps the path it is
    // given whole.
    EXPECT_NE(shown.find(" File: \terrors_test.cpp\n"), std::string::npos) << shown;
    // The bits add up across both calls: 0x10 from the warning and 0x800 from the error.
    EXPECT_EQ(MRED.errorStatus, 0x810);
}

// Nothing can be drawn without the off-screen bitmap module; the terminal learns where it was
// looked for.
TEST(MissingBitmapModule, SaysOnStderrWhereItWasLookedFor) {
    const char* old = getenv("ZOMRA_MODULES");
    // Copied at once, since the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("ZOMRA_MODULES", "/nonexistent/zomra-modules", 1);
    testing::internal::CaptureStderr();
    LOADWING();
    const std::string said = testing::internal::GetCapturedStderr();
    // The environment is put back before the first assertion, because a failing ASSERT_EQ leaves
    // the function and later tests would see the false directory.
    if (old)
        setenv("ZOMRA_MODULES", saved.c_str(), 1);
    else
        unsetenv("ZOMRA_MODULES");
    // The test means something only if no module was found at all, hence an assertion that stops
    // here before the message is examined.
    ASSERT_EQ(GWINGINSTANCE, 0) << "no wing.so beside the tests";
    EXPECT_NE(said.find("wing.dll could not be loaded"), std::string::npos) << said;
    EXPECT_NE(said.find("/nonexistent/zomra-modules"), std::string::npos) << said;
    EXPECT_NE(said.find("/lib/zomra"), std::string::npos) << said;
}

TEST_F(ErrorTest, ComposedTextHasItsExactFormat) {
    char* text = MRED.BuildErrorString("ERR_MEMALLOCFAILED", "src/zomra/mem.cpp", 123);
    // The text lives in MRED's own buffer, which the next report overwrites, so it is copied
    // before it is taken apart.
    EXPECT_EQ(text, MRED.errorString);
    std::string s = text;
    const std::string head = "Error: \tERR_MEMALLOCFAILED\n\n File: \tsrc/zomra/mem.cpp\n Line: "
                             "\t123\n\nStack trace:\n";
    ASSERT_EQ(s.compare(0, head.size(), head), 0) << s;
    // 13 is the length of "Stack trace:\n", which head already contains; the rest of the text must
    // equal the rest of the trace.
    EXPECT_EQ(s.substr(head.size()), std::string(MRED.stackTrace).substr(13));

    std::vector<std::string> frames = FrameLines(MRED.stackTrace);
    ASSERT_FALSE(frames.empty());
    for (const std::string& f : frames)
        EXPECT_TRUE(IsFrameLine(f)) << f;
    // The memory summary closes the text.
    std::vector<std::string> lines = Lines(s);
    ASSERT_GE(lines.size(), 6u);
    const char* const tail[] = {"",
                                "Memory Info:",
                                "     Total linear space:\t",
                                "     Free linear space:\t",
                                "     Total pages:\t\t",
                                "     Free pages:\t\t"};
    // Counted from the end, because the number of frame lines varies: with 20 lines in all the
    // tail starts at index 14.
    for (size_t i = 0; i < std::size(tail); ++i) {
        const std::string& line = lines[lines.size() - std::size(tail) + i];
        SCOPED_TRACE(line);
        ASSERT_EQ(line.compare(0, strlen(tail[i]), tail[i]), 0);
        // From the third entry on the label must be followed directly by digits and nothing else.
        if (i >= 2) {
            EXPECT_TRUE(IsNumber(line.substr(strlen(tail[i]))));
        }
    }
    EXPECT_EQ(s.back(), '\n');
}

// Reports from a known function, so that the first frame line can be checked to name it.
__attribute__((noinline)) void ReportHere() {
    MRED.Error(ERR_ASSERTFAILED, "ERR_ASSERTFAILED", __FILE__, __LINE__);
    // Keeps the call above from becoming a tail call, which would take this function's frame off
    // the stack and out of the trace.
    __asm__ volatile("" ::: "memory");
}

// Builds a stack of known depth. It must stay a real recursion, so inlining is forbidden and the
// statement after the call stops it from turning into a jump.
__attribute__((noinline)) int Recurse(int depth) {
    if (depth == 0)
        ReportHere();
    else
        Recurse(depth - 1);
    __asm__ volatile("" ::: "memory");
    return depth;
}

TEST_F(ErrorTest, DeepReportWritesExactly27FramesStartingAtTheReporter) {
    testing::internal::CaptureStderr();
    // Recurse(40) puts 41 of its own frames below the reporter, well over the 27 that a trace may
    // hold.
    Recurse(40);
    testing::internal::GetCapturedStderr();
    std::vector<std::string> frames = FrameLines(MRED.stackTrace);
    ASSERT_EQ(frames.size(), 27u) << MRED.stackTrace;
    EXPECT_LT(strlen(MRED.stackTrace), sizeof MRED.stackTrace);

    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&ReportHere), &info), 0);
    // Traces give offsets within a module, and the module is loaded at a varying address, so the
    // function's start is taken relative to the load base.
    unsigned long start =
        reinterpret_cast<uintptr_t>(&ReportHere) - reinterpret_cast<uintptr_t>(info.dli_fbase);
    unsigned long offset = std::stoul(frames[0].substr(frames[0].find(':') + 1), nullptr, 16);
    // A return address lies behind the start of its function, so the offset must be greater, and
    // 256 bytes are room enough for this small one: with a start of 0x1200, 0x1201 to 0x12FF pass.
    EXPECT_GT(offset, start);
    EXPECT_LT(offset, start + 256) << "the first line is not the reporter\n" << MRED.stackTrace;
    // The frames after it are the recursion's, all in one module.
    EXPECT_EQ(frames[1].substr(0, frames[1].find('\t')).substr(0, 5), frames[0].substr(0, 5));
}

void* ReportFromThreadStart(void*) {
    ReportHere();
    return nullptr;
}

// A new thread gives a stack with almost nothing under the reporter, which the test runner's main
// thread cannot offer.
TEST_F(ErrorTest, ReportNearTheStartUpCodeWritesFewerFrames) {
    testing::internal::CaptureStderr();
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, nullptr, ReportFromThreadStart, nullptr), 0);
    // The trace is written by the other thread, so it may be read only after the join.
    pthread_join(t, nullptr);
    testing::internal::GetCapturedStderr();
    // Only ReportHere: the thread's start routine belongs to the start-up code as main does.
    std::vector<std::string> frames = FrameLines(MRED.stackTrace);
    EXPECT_EQ(frames.size(), 1u) << MRED.stackTrace;
}

TEST_F(ErrorTest, OverlongTextsStayInsideTheirBuffers) {
    // Longer than the error buffer can hold. The text has to fill it up to the terminator, and the
    // trace, which has its own buffer, must still begin with its heading.
    std::string longName(2000, 'F');
    char* text = MRED.BuildErrorString("ERR_MEMALLOCFAILED", longName.c_str(), 1);
    EXPECT_EQ(strlen(text), sizeof MRED.errorString - 1);
    EXPECT_EQ(std::string(MRED.stackTrace).rfind("Stack trace:\n", 0), 0u);

    // The 16 extra bytes are a guard zone filled with '#'. If the byte just behind the limit has
    // changed, the trace was written past its size.
    char trace[MSSTACKTRACESIZE + 16];
    memset(trace, '#', sizeof trace);
    MSBUILDSTACKTRACE(trace);
    EXPECT_LT(strlen(trace), size_t(MSSTACKTRACESIZE));
    EXPECT_EQ(trace[MSSTACKTRACESIZE], '#');
}

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkstemp reserves a unique name but also creates the file. It is closed and removed
        // again, so that a file found there later was made by the log.
        char tmpl[] = "/tmp/zlogXXXXXX";
        int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        close(fd);
        path = tmpl;
        remove(path.c_str());
    }
    // Environment variables belong to the process, so both are taken away again, even for a test
    // that set just one.
    void TearDown() override {
        unsetenv("ZOMRA_LOG");
        unsetenv("ZOMRA_DEBUG");
        remove(path.c_str());
    }
    // Opens the file afresh on each call; a missing file reads as an empty string.
    std::string Contents() {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path;
};

// Passes each kind of argument that the tests expect in the log: text alone, a long, a pair of
// numbers, a string and a null pointer.
void LogEverything() {
    GUI.FileInit("ZOMRA.LOG", "GUI Library Error Log");
    GUI.WinInit("title");
    GUI.Log("Version: 1.4.1       ");
    GUI.Log("Error: Resource not found - ", 140L);
    GUI.Log("Warning: SetPixel out of clip region", 3, -4);
    GUI.Log("Error: Too many resource files open - ", const_cast<char*>("GAME.RES"));
    // Two null arguments must not crash the log; they come out as the single line "(null)".
    GUI.Log(nullptr, static_cast<void*>(nullptr));
    GUI.Restart();
}

TEST_F(LogTest, RecordsNothingUnlessToldWhere) {
    unsetenv("ZOMRA_LOG");
    LogEverything();
    // Neither the chosen path nor the name given to FileInit in the current directory may exist
    // after a run without the variable.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_NE(access("ZOMRA.LOG", F_OK), 0);

    // The variable is set between two runs in one process, so the log has to look it up anew. The
    // expected text holds one run only: nothing from the first was kept back.
    setenv("ZOMRA_LOG", path.c_str(), 1);
    LogEverything();
    EXPECT_EQ(Contents(), "GUI Library Error Log (ZOMRA.LOG)\ntitle\nVersion: 1.4.1       \n"
                          "Error: Resource not found - 140\n"
                          "Warning: SetPixel out of clip region (3, -4)\n"
                          "Error: Too many resource files open - GAME.RES\n(null)\n");
}

// The return value is 1 whether or not anything was written, and the line break is added by the
// function.
TEST_F(LogTest, DebugOutputGoesToStandardErrorWhenAsked) {
    unsetenv("ZOMRA_DEBUG");
    testing::internal::CaptureStderr();
    EXPECT_EQ(DEBUGOUT("quiet"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    setenv("ZOMRA_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(DEBUGOUT("loud"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud\n");
}

} // namespace
