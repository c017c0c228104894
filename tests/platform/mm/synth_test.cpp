// MIDI through FluidSynth with the General MIDI SoundFont: events sound at their frames, and a
// start part-way leaves the notes that began before it silent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/mm/midisynth.h"
#include "testmedia.h"

using namespace platform;

namespace {

// FluidSynth dithers its 16-bit output: silence is a sample or so off zero.
const int kDither = 8;

// The loudest sample of `frames` rendered frames.
int Loudest(MidiSynth& synth, size_t frames) {
    std::vector<int16_t> out(frames * 2, 0);
    synth.Render(out.data(), frames);
    int loudest = 0;
    for (int16_t s : out)
        loudest = std::max(loudest, std::abs(int(s)));
    return loudest;
}

MidiSong Song(const std::string& bytes) {
    MidiSong song;
    EXPECT_TRUE(ParseMidiFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &song,
                              nullptr));
    return song;
}

class Synth : public ::testing::Test {
  protected:
    void SetUp() override {
        synth_ = MidiSynth::Create(DefaultSoundFont(), 44100);
        if (!synth_) GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    std::unique_ptr<MidiSynth> synth_;
};

TEST_F(Synth, ANoteSoundsFromItsFrameOn) {
    // One piano note at 0.5 s (480 ticks at 120 bpm), held for a second.
    testmedia::MidiWriter w;
    w.Track().Event(0, {0xC0, 0}).Event(480, {0x90, 60, 110}).Event(960, {0x80, 60, 0}).End(0);
    MidiSong song = Song(w.Bytes(0));
    synth_->Start(&song, 0);
    EXPECT_LE(Loudest(*synth_, 22050), kDither) << "silence before the note";
    EXPECT_GT(Loudest(*synth_, 4410), 1000) << "the note";
}

TEST_F(Synth, AStartPartWayLeavesEarlierNotesSilentButKeepsTheirInstruments) {
    MidiSong song = Song(testmedia::TwoSecondSong());
    // At 1 s the second note has sounded for half a second: started there, nothing sounds.
    synth_->Start(&song, 1000000);
    EXPECT_LE(Loudest(*synth_, 22050), kDither);
    synth_->Start(&song, 0);
    EXPECT_GT(Loudest(*synth_, 22050), 1000);
}

} // namespace
