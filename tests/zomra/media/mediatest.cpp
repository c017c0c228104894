// The media fixture of the library tests.
#include "mediatest.h"

#include <cstdlib>

#include "../../platform/mm/testmedia.h"
#include "ms/mssound.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"

namespace {

// Builds one temporary directory of test media for the whole test run and points the library at it
// through environment variables. gRoot holds its path: the environment's SetUp fills it before the
// first test, and the fixture's methods and the final removal read it. Each test starts from a
// reset clock, an emptied log and the standard disc, then passes time through RunFor.
std::string gRoot;

class MediaEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/medtestXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        gRoot = tmpl;
        ASSERT_TRUE(testmedia::Run("mkdir -p '" + gRoot + "/disc' '" + gRoot + "/files'"));
        setenv("ZOMRA_DRIVES", ("C=" + gRoot + "/files;D=" + gRoot + "/disc").c_str(), 1);
        setenv("ZOMRA_CDROM", "D", 1);
        setenv("ZOMRA_LOG", (gRoot + "/zomra.log").c_str(), 1);
        ASSERT_TRUE(testmedia::MakeDisc(gRoot + "/disc")) << "SoX is needed for the tests";
        testmedia::WriteFile(gRoot + "/files/song.mid", testmedia::TwoSecondSong());
        ASSERT_TRUE(testmedia::MakeClip(gRoot + "/files/clip.avi")) << "ffmpeg is needed";
        ASSERT_TRUE(testmedia::MakeCdWave(gRoot + "/files/beep.wav", "0.25", 1000));
    }
    void TearDown() override { testmedia::Run("rm -rf '" + gRoot + "'"); }
};

::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new MediaEnvironment);

// Tracks 1 and 2 share a.wav, split one second in (00:01:00), so track 1 lasts 1000 ms; track 3
// has a file of its own.
const char kDiscCue[] = "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                        "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n"
                        "FILE \"B.WAV\" WAVE\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n";

} // namespace

std::string MediaTest::Files() {
    return gRoot + "/files";
}
std::string MediaTest::Disc() {
    return gRoot + "/disc";
}

void MediaTest::SetCue(const char* cue) {
    testmedia::ReplaceCue(Disc(), cue);
}

void MediaTest::SetUp() {
    platform::ClockReset(true);
    testmedia::WriteFile(gRoot + "/zomra.log", "");
    SetCue(kDiscCue);
}

void MediaTest::TearDown() {
    MSSOUNDCLOSE();
    SetCue(kDiscCue);
}

std::string MediaTest::Logged() const {
    return testmedia::ReadFile(gRoot + "/zomra.log");
}

void MediaTest::RunFor(uint32_t ms) {
    // A window of the test's own whose timer ends the wait at the latest when the time is up.
    static HWND timerWnd = 0;
    if (!IsWindow(timerWnd)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "MediaTestTimer";
        RegisterClass(&wc);
        timerWnd = CreateWindow("MediaTestTimer", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    }
    uint32_t until = platform::ClockNowMs() + ms;
    for (;;) {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        // The signed difference stays right when the 32-bit clock wraps between now and the
        // deadline.
        int32_t left = int32_t(until - platform::ClockNowMs());
        if (left <= 0) break;
        // Setting the same timer id again replaces the timer; without one, WaitMessage could block
        // past the deadline when no other message comes.
        SetTimer(timerWnd, 1, UINT(left), nullptr);
        WaitMessage();
    }
    KillTimer(timerWnd, 1);
}
