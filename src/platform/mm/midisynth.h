// MIDI songs rendered to sound through FluidSynth with a General MIDI SoundFont.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mm/midifile.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace platform {

// ZOMRA_SOUNDFONT, else Debian's FluidR3 General MIDI SoundFont (fluid-soundfont-gm), else the
// system's default one; empty when none is installed.
std::string DefaultSoundFont();

class MidiSynth {
  public:
    // Null when FluidSynth cannot start or the SoundFont cannot be loaded.
    static std::unique_ptr<MidiSynth> Create(const std::string& soundFont, int sampleRate);
    ~MidiSynth();

    // Plays `song` from `fromUs`: every controller and program change before it is sent first,
    // so the instruments sound as they would at that place, and no note sounds on from before.
    void Start(const MidiSong* song, uint64_t fromUs);
    // Adds `frames` interleaved stereo 16-bit frames into `out` and moves on by that much.
    void Render(int16_t* out, size_t frames);
    // The same into separate float channels (overwritten, not added).
    void RenderFloat(float* left, float* right, size_t frames);
    fluid_synth_t* Synth() { return synth_; }

  private:
    MidiSynth() = default;
    template <typename Out> void Run(size_t frames, Out out);
    void Send(const MidiEvent& e);

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int rate_ = 44100;
    const MidiSong* song_ = nullptr;
    size_t next_ = 0;    // the next event to send
    uint64_t frame_ = 0; // frames rendered since the start position
    uint64_t fromUs_ = 0;
    std::vector<int16_t> scratch_;
};

} // namespace platform
