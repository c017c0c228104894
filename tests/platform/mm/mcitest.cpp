// The media-device fixture, and the media every test shares, made once per test program.
#include "mcitest.h"

#include <cstdlib>

#include "platform/mm/mmsystem.h"
#include "platform/user/wmhost.h"
#include "testmedia.h"

namespace {

// Builds one scratch folder of generated media for the whole test program, then gives each test a
// fresh window manager, a virtual clock and a window that logs completion notices. The environment
// has to run before the fixture, because it sets the ZOMRA_ variables and fills the folders that
// Disc and Files name. A test sends its MCI commands through the thin wrappers and then calls
// RunFor, whose dispatching brings MM_MCINOTIFY to Proc and so into notices_.
std::string gRoot;

class MediaEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        char tmpl[] = "/tmp/mmtestXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        gRoot = tmpl;
        ASSERT_TRUE(testmedia::Run("mkdir -p '" + gRoot + "/disc' '" + gRoot + "/files'"));
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_CLOCK", "virtual", 1);
        setenv("ZOMRA_DRIVES", ("C=" + gRoot + "/files;D=" + gRoot + "/disc").c_str(), 1);
        setenv("ZOMRA_CDROM", "D", 1);
        ASSERT_TRUE(testmedia::MakeDisc(gRoot + "/disc")) << "SoX is needed for the tests";
        testmedia::WriteFile(gRoot + "/files/song.mid", testmedia::TwoSecondSong());
        ASSERT_TRUE(testmedia::MakeClip(gRoot + "/files/clip.avi")) << "ffmpeg is needed";
        ASSERT_TRUE(testmedia::MakeCdWave(gRoot + "/files/beep.wav", "0.25", 1000));
    }
    void TearDown() override { testmedia::Run("rm -rf '" + gRoot + "'"); }
};

::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new MediaEnvironment);

} // namespace

// The window procedure is static and gets no object, so it finds the running test through this
// pointer, which is null between tests.
MciTest* MciTest::current_ = nullptr;

std::string MciTest::Disc() {
    return gRoot + "/disc";
}
std::string MciTest::Files() {
    return gRoot + "/files";
}

void MciTest::Redo(const char* cue) {
    testmedia::ReplaceCue(Disc(), cue);
}

LRESULT MciTest::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == MM_MCINOTIFY && current_)
        current_->notices_.push_back(
            Notice{platform::ClockNowMs(), wParam, MCIDEVICEID(lParam & 0xFFFF)});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void MciTest::SetUp() {
    platform::ResetWindowManager();
    platform::ClockReset(true);
    current_ = this;
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "NoticeWindow";
    RegisterClass(&wc);
    wnd_ = CreateWindow("NoticeWindow", "notices", WS_OVERLAPPED, 0, 0, 200, 100, 0, 0, 0, nullptr);
    ASSERT_NE(wnd_, 0);
}

void MciTest::TearDown() {
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, nullptr);
    // Clears every cue sheet, whatever its name, before MakeDisc writes disc.cue again; the disc
    // is shared, so a changed one would reach the next test.
    Redo(nullptr);
    testmedia::MakeDisc(Disc());
    platform::ResetWindowManager();
    current_ = nullptr;
}

void MciTest::RunFor(uint32_t ms) {
    uint32_t until = platform::ClockNowMs() + ms;
    for (;;) {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        // The signed difference survives a wrap of the clock: from 0xFFFFFFF0 with 32 ms to run,
        // until is 16 and left is still 32. The queue is emptied before this check, so messages
        // arriving at the last millisecond are still dispatched.
        int32_t left = int32_t(until - platform::ClockNowMs());
        if (left <= 0) break;
        // A timer of the test's own ends the wait at the latest when the time is up.
        SetTimer(wnd_, 77, UINT(left), nullptr);
        WaitMessage();
    }
    KillTimer(wnd_, 77);
}

MCIDEVICEID MciTest::Open(const char* type, const std::string& element, MCIERROR* error) {
    MCI_OPEN_PARMS p{};
    DWORD flags = 0;
    if (type) {
        p.lpstrDeviceType = type;
        flags |= MCI_OPEN_TYPE;
    }
    if (!element.empty()) {
        p.lpstrElementName = element.c_str();
        flags |= MCI_OPEN_ELEMENT;
    }
    MCIERROR e = mciSendCommand(0, MCI_OPEN, flags, &p);
    if (error) *error = e;
    return e ? 0 : p.wDeviceID;
}

// The window is passed as callback each time, but MCI uses it, from and to only when flags holds
// MCI_NOTIFY, MCI_FROM and MCI_TO.
MCIERROR MciTest::Play(MCIDEVICEID id, DWORD flags, DWORD from, DWORD to) {
    MCI_PLAY_PARMS p{};
    p.dwCallback = wnd_;
    p.dwFrom = from;
    p.dwTo = to;
    return mciSendCommand(id, MCI_PLAY, flags, &p);
}

// Track 0 stands for no track and leaves MCI_TRACK out. The returned value means something only if
// the call succeeded, so pass error where failure is possible.
DWORD MciTest::Status(MCIDEVICEID id, DWORD item, MCIERROR* error, DWORD track) {
    MCI_STATUS_PARMS p{};
    p.dwItem = item;
    p.dwTrack = track;
    MCIERROR e = mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM | (track ? MCI_TRACK : 0), &p);
    if (error) *error = e;
    return p.dwReturn;
}

MCIERROR MciTest::SetFormat(MCIDEVICEID id, DWORD format) {
    MCI_SET_PARMS p{};
    p.dwTimeFormat = format;
    return mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, &p);
}
