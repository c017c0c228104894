// The devices on the real clock with an audio device (SDL's dummy driver): the sound streams are
// rendered by the audio thread while the plays run, and each play still ends with its notice
// at about its natural time. The bounds are generous: other work shares the machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "mcitest.h"
#include "platform/kernel/clock.h"
#include "platform/mm/audio.h"
#include "testmedia.h"

namespace {

class RealClockEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The media fixture asks for the virtual clock; this program runs on the real one.
        setenv("ZOMRA_CLOCK", "real", 1);
    }
};
::testing::Environment* const kReal = ::testing::AddGlobalTestEnvironment(new RealClockEnvironment);

class AudioTest : public MciTest {
  protected:
    void SetUp() override {
        MciTest::SetUp();
        platform::ClockReset(false);
        if (!platform::AudioAvailable()) GTEST_SKIP() << "SDL's dummy audio driver is missing";
    }
    // Waits, dispatching, until a notice came or `limit` ms passed.
    void WaitForNotice(uint32_t limit) {
        uint32_t until = platform::ClockNowMs() + limit;
        while (notices_.empty() && int32_t(until - platform::ClockNowMs()) > 0)
            RunFor(20);
    }
};

TEST_F(AudioTest, EachDeviceSoundsAndEndsAtItsTime) {
    testmedia::MidiWriter w;
    w.Track().Event(0, {0x90, 60, 100}).Event(240, {0x80, 60, 0}).End(0); // 0.25 s
    testmedia::WriteFile(Files() + "/short.mid", w.Bytes(0));
    ASSERT_TRUE(testmedia::Run("ffmpeg -nostdin -y -f lavfi -i testsrc=size=32x24:rate=10 -f lavfi "
                               "-i sine=frequency=440 -t 0.5 -c:v mjpeg -c:a pcm_s16le '" +
                               Files() + "/talk.avi'"));
    const struct {
        const char* type;
        const char* element;
        DWORD flags, from;
        uint32_t ms;
    } cases[] = {
        {"sequencer", "C:\\SHORT.MID", MCI_NOTIFY, 0, 250},
        {"cdaudio", "", MCI_NOTIFY | MCI_FROM, MCI_MAKE_TMSF(3, 0, 0, 0), 500},
        {"avivideo", "C:\\TALK.AVI", MCI_NOTIFY, 0, 500},
    };
    for (const auto& c : cases) {
        notices_.clear();
        MCIDEVICEID id = Open(c.type, c.element);
        ASSERT_NE(id, 0) << c.type;
        if (c.flags & MCI_FROM) {
            ASSERT_EQ(SetFormat(id, MCI_FORMAT_TMSF), 0u);
        }
        uint32_t start = platform::ClockNowMs();
        ASSERT_EQ(Play(id, c.flags, c.from), 0u) << c.type;
        WaitForNotice(10000);
        ASSERT_EQ(notices_.size(), 1u) << c.type;
        EXPECT_EQ(notices_[0].code, MCI_NOTIFY_SUCCESSFUL) << c.type;
        EXPECT_GE(notices_[0].at - start, c.ms - 20) << c.type;
        EXPECT_LT(notices_[0].at - start, c.ms + 3000) << c.type;
        mciSendCommand(id, MCI_CLOSE, 0, nullptr);
    }
}

} // namespace
