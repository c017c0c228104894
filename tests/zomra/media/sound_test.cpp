// Sound through the library: the MIDI and CD callbacks at a natural end only, the CD drive's
// tracks, stepping, pause, the tray and the position, and the logged failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "mediatest.h"
#include "ms/mssound.h"
#include "platform/kernel/clock.h"
#include "platform/mm/mci.h"
#include "platform/user/hostinput.h"
#include "platform/user/user.h"
#include "platform/user/wmhost.h"
#include "zomra/sound.h"

using platform::ClockNowMs;

namespace {

// Checks the library's MIDI and CD playback by counting end callbacks and noting the clock time of
// the latest one. The fixture installs both callbacks for each test; a test starts a play, lets
// time pass with RunFor, then compares the counts and the time since the start. Because the
// callback itself records the time, a test can wait far longer than the play lasts and still
// measure its exact end.
int gMidiEnds = 0;
int gCdEnds = 0;
uint32_t gLastEnd = 0;

class SoundTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        gMidiEnds = gCdEnds = 0;
        SETMIDICALLBACK([] {
            ++gMidiEnds;
            gLastEnd = ClockNowMs();
        });
        SETCDCALLBACK([] {
            ++gCdEnds;
            gLastEnd = ClockNowMs();
        });
    }
    // The base class closes the devices first, while the callbacks are still installed, and only
    // then are they removed.
    void TearDown() override {
        MediaTest::TearDown();
        SETMIDICALLBACK(nullptr);
        SETCDCALLBACK(nullptr);
    }
    // Asks the device in GCD through MCI directly, so the result doesn't depend on the library's
    // own view of the drive.
    static DWORD Mode() {
        MCI_STATUS_PARMS p{};
        p.dwItem = MCI_STATUS_MODE;
        mciSendCommand(GCD, MCI_STATUS, MCI_STATUS_ITEM, &p);
        return p.dwReturn;
    }
    static int Track() {
        int track = 0;
        EXPECT_EQ(MSGETCDINFO(nullptr, nullptr, &track), 1);
        return track;
    }
};

TEST_F(SoundTest, ShutDownWithNothingOpenedDoesNothing) {
    MSSOUNDCLOSE();
    EXPECT_EQ(HMCIWND, 0);
    EXPECT_EQ(GMIDI, 0);
    EXPECT_EQ(GCD, 0);
    EXPECT_EQ(Logged(), "");
}

TEST_F(SoundTest, TheMidiCallbackComesOnceAtTheNaturalEndAndNotAfterAStop) {
    MSSOUNDINIT();
    uint32_t start = ClockNowMs();
    EXPECT_EQ(MSPLAYMIDI(const_cast<char*>("C:\\SONG.MID")), 0);
    EXPECT_NE(GMIDI, 0);
    RunFor(5000);
    EXPECT_EQ(gMidiEnds, 1);
    EXPECT_EQ(gLastEnd - start, 2000u);

    PLAYMIDI(const_cast<char*>("C:\\SONG.MID"));
    RunFor(1000);
    CLOSEMIDI();
    EXPECT_EQ(GMIDI, 0);
    RunFor(5000);
    // The stop came 1000 ms into a 2000 ms song, so the count stays at 1 long after the song would
    // have ended.
    EXPECT_EQ(gMidiEnds, 1);

    // A new file replaces the one that plays: only its own end calls back.
    PLAYMIDI(const_cast<char*>("C:\\SONG.MID"));
    RunFor(1500);
    // Taken anew at the replacement: had the first song run on, it would have ended 500 ms from
    // here and raised the count to 3.
    start = ClockNowMs();
    PLAYMIDI(const_cast<char*>("C:\\SONG.MID"));
    RunFor(5000);
    EXPECT_EQ(gMidiEnds, 2);
    EXPECT_EQ(gLastEnd - start, 2000u);
}

// Keys for the message box, one each time it waits for input.
std::vector<UINT> gKeys;
size_t gNextKey = 0;
// Sends a press and a release of the next key and returns true, or returns false once the keys are
// used up. gNextKey thus also tells how many keys were asked for.
bool GiveKey(void*) {
    if (gNextKey >= gKeys.size()) return false;
    platform::HostKey(gKeys[gNextKey], true);
    platform::HostKey(gKeys[gNextKey++], false);
    return true;
}

TEST_F(SoundTest, WithoutTheMidiMapperTheUserIsAskedWhetherToPlayOn) {
    MSSOUNDINIT();
    // No General MIDI SoundFont: the sequencer has no port.
    setenv("ZOMRA_SOUNDFONT", (Files() + "/none.sf2").c_str(), 1);
    // Return alone takes the box's default button; Right first moves to the other button, which
    // declines.
    const struct {
        const char* what;
        std::vector<UINT> keys;
        bool plays;
    } cases[] = {
        {"yes", {VK_RETURN}, true},
        {"no", {VK_RIGHT, VK_RETURN}, false},
    };
    for (const auto& c : cases) {
        gKeys = c.keys;
        gNextKey = 0;
        gMidiEnds = 0;
        // The hook is set only around the call that shows the box, so the later RunFor cannot use
        // up keys.
        platform::SetIdleHook(GiveKey, nullptr);
        // Declining is no error: the call returns 0 in both cases, and only GMIDI tells whether
        // the song plays.
        EXPECT_EQ(MSPLAYMIDI(const_cast<char*>("C:\\SONG.MID")), 0) << c.what;
        platform::SetIdleHook(nullptr, nullptr);
        EXPECT_EQ(gNextKey, c.keys.size()) << c.what << ": the question was asked";
        EXPECT_EQ(GMIDI != 0, c.plays) << c.what;
        RunFor(3000);
        EXPECT_EQ(gMidiEnds, c.plays ? 1 : 0) << c.what;
    }
    // The environment belongs to the whole process, so later tests would otherwise find no MIDI
    // port either.
    unsetenv("ZOMRA_SOUNDFONT");
}

TEST_F(SoundTest, AMidiFileThatCannotPlayIsLoggedWithItsError) {
    MSSOUNDINIT();
    EXPECT_EQ(MSPLAYMIDI(const_cast<char*>("C:\\NONE.MID")), Long(MCIERR_FILE_NOT_FOUND));
    EXPECT_EQ(MSPLAYMIDI(const_cast<char*>("C:\\BEEP.WAV")), Long(MCIERR_INVALID_FILE));
    EXPECT_EQ(GMIDI, 0);
    // The error number follows the text without a space: 275 is MCIERR_FILE_NOT_FOUND and 296 is
    // MCIERR_INVALID_FILE.
    EXPECT_NE(Logged().find("Midi Device failed to open275"), std::string::npos) << Logged();
    EXPECT_NE(Logged().find("Midi Device failed to open296"), std::string::npos) << Logged();
    RunFor(3000);
    EXPECT_EQ(gMidiEnds, 0);
}

TEST_F(SoundTest, ACdTrackPlaysToTheNextTrackAndTheLastToTheEndOfTheDisc) {
    MSSOUNDINIT();
    ASSERT_NE(GCD, 0);
    EXPECT_EQ(gCDTracks, 3);
    uint32_t start = ClockNowMs();
    EXPECT_EQ(MSPLAYCDTRACK(2), 1);
    RunFor(700);
    int minute = -1, second = -1, track = -1;
    EXPECT_EQ(MSGETCDINFO(&minute, &second, &track), 1);
    EXPECT_EQ(track, 2);
    // The time counts from the start of the track: 700 ms into track 2 is second 0, while on the
    // disc it would be 1.7 s, second 1.
    EXPECT_EQ(second, 0);
    RunFor(3000);
    EXPECT_EQ(gCdEnds, 1);
    // The tolerance is just over one CD frame, 1/75 s or about 13.3 ms, since CD positions are
    // counted in whole frames.
    EXPECT_NEAR(double(gLastEnd - start), 1500.0, 14.0);

    start = ClockNowMs();
    PLAYCDTRACK(3);
    RunFor(3000);
    EXPECT_EQ(gCdEnds, 2);
    EXPECT_NEAR(double(gLastEnd - start), 500.0, 14.0);
    EXPECT_EQ(MSGETCDTRACKS(), 3);
}

TEST_F(SoundTest, StepsWrapForwardButNotBack) {
    MSSOUNDINIT();
    MSPLAYCDTRACK(3);
    MSNEXTTRACKCD();
    EXPECT_EQ(Track(), 1);
    MSNEXTTRACKCD();
    EXPECT_EQ(Track(), 2);
    MSPREVTRACKCD();
    EXPECT_EQ(Track(), 1);
    MSPREVTRACKCD();
    // Stepping back from track 1 stays on track 1 instead of wrapping to 3, and the disc keeps
    // playing.
    EXPECT_EQ(Track(), 1);
    EXPECT_EQ(Mode(), DWORD(MCI_MODE_PLAY));
    // Stepping ends a play early: its callback does not come, the new track's does.
    RunFor(3000);
    EXPECT_EQ(gCdEnds, 1);
}

TEST_F(SoundTest, PauseAndResume) {
    MSPAUSECD(); // no CD device: refused, nothing happens
    MSSOUNDINIT();
    MSPAUSECD();
    EXPECT_EQ(Mode(), DWORD(MCI_MODE_PLAY)) << "a stopped disc starts playing";
    MSCLOSECD();
    MSPLAYCDTRACK(1);
    uint32_t start = ClockNowMs();
    RunFor(400);
    MSUNPAUSECD();
    EXPECT_EQ(Mode(), DWORD(MCI_MODE_PLAY)) << "playing: nothing changes";
    MSPAUSECD();
    EXPECT_EQ(Mode(), DWORD(MCI_MODE_PAUSE));
    RunFor(2000);
    EXPECT_EQ(gCdEnds, 0);
    MSUNPAUSECD();
    EXPECT_EQ(Mode(), DWORD(MCI_MODE_PLAY));
    RunFor(3000);
    EXPECT_EQ(gCdEnds, 1);
    // 400 ms played, 2000 ms paused and the remaining 600 ms of track 1 make 3000 ms, so the
    // resume goes on from where the pause stopped.
    EXPECT_NEAR(double(gLastEnd - start), 3000.0, 14.0);
}

TEST_F(SoundTest, TheTrayOpensAndClosesThroughTheSameDevice) {
    MSSOUNDINIT();
    // Kept to show that the tray uses the device already open instead of opening a second one.
    UInt cd = GCD;
    MSPLAYCDTRACK(1);
    MSOPENCDTRAY();
    EXPECT_EQ(LCD, cd);
    EXPECT_EQ(Mode(), DWORD(MCI_MODE_OPEN));
    RunFor(2000);
    EXPECT_EQ(gCdEnds, 0);
    MSCLOSECDTRAY();
    // Closing the tray also closes the shared device, so GCD and the track count are cleared along
    // with LCD.
    EXPECT_EQ(LCD, 0);
    EXPECT_EQ(GCD, 0);
    EXPECT_EQ(gCDTracks, 0);
    EXPECT_EQ(MSGETCDTRACKS(), 3) << "the disc is back";
    // Counting the tracks works without an open CD device and leaves none open behind it.
    EXPECT_EQ(GCD, 0);

    // Without an open CD device the tray gets one of its own.
    MSOPENCDTRAY();
    EXPECT_NE(LCD, 0);
    EXPECT_EQ(MSGETCDTRACKS(), -1) << "the door is open";
    MSCLOSECDTRAY();
    EXPECT_EQ(LCD, 0);
    EXPECT_EQ(MSGETCDTRACKS(), 3);
    // Closing a tray that was never opened through the library.
    MSCLOSECDTRAY();
    EXPECT_EQ(MSGETCDTRACKS(), 3);
}

TEST_F(SoundTest, ThePositionFillsOnlyTheOutputsAskedFor) {
    EXPECT_EQ(MSGETCDINFO(nullptr, nullptr, nullptr), 0) << "no CD device";
    MSSOUNDINIT();
    MSPLAYCDTRACK(2);
    RunFor(1100);
    int second = -1;
    EXPECT_EQ(MSGETCDINFO(nullptr, &second, nullptr), 1);
    // 1100 ms into track 2 gives second 1; counted from the start of the disc it would be 2.1 s,
    // second 2.
    EXPECT_EQ(second, 1);
}

TEST_F(SoundTest, ADiscThatCannotPlayIsLoggedAndClosesTheDevice) {
    // Error 276 stands for a drive that isn't ready, 296 for an invalid file. In the last case
    // track 2 starts at 0 s, before track 1 at 1 s.
    const struct {
        const char* what;
        const char* cue;
        const char* logged;
    } cases[] = {
        {"no disc", nullptr, "Failed to play requested CD Track276"},
        {"missing file", "FILE x.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         "Failed to play requested CD Track296"},
        {"overlapping",
         "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:01:00\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
         "Failed to play requested CD Track296"},
    };
    for (const auto& c : cases) {
        // The cue sheet has to be changed before the library starts, because gCDTracks is checked
        // right after MSSOUNDINIT.
        SetCue(c.cue);
        MSSOUNDINIT();
        EXPECT_EQ(gCDTracks, 0) << c.what;
        EXPECT_EQ(MSPLAYCDTRACK(1), 0) << c.what;
        EXPECT_EQ(GCD, 0) << c.what;
        EXPECT_NE(Logged().find(c.logged), std::string::npos) << c.what << ": " << Logged();
        EXPECT_EQ(MSGETCDTRACKS(), -1) << c.what;
        // Closes the library so that the next case starts it afresh with its own disc.
        MSSOUNDCLOSE();
    }
    RunFor(2000);
    EXPECT_EQ(gCdEnds, 0);
}

} // namespace
