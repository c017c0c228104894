// The "sequencer" device: a Standard MIDI File played through the one synthesiser of the
// process, which stands for the MIDI mapper when a General MIDI SoundFont is installed.
#include <algorithm>

#include "platform/kernel/paths.h"
#include "platform/mm/audio.h"
#include "platform/mm/mcidevice.h"
#include "platform/mm/midisynth.h"

namespace platform {

namespace {

// The synthesiser is made once, on the first play that can be heard: loading a SoundFont takes
// a moment, and a silent playback has no use for it.
MidiSynth* SharedSynth() {
    static std::unique_ptr<MidiSynth> synth;
    static bool tried = false;
    if (!tried) {
        tried = true;
        synth = MidiSynth::Create(DefaultSoundFont(), kAudioRate);
    }
    return synth.get();
}

class Sequencer : public MciDevice, public AudioStream {
  public:
    explicit Sequencer(MidiSong song) : song_(std::move(song)) {}
    ~Sequencer() override { StopOutput(); }

    uint32_t LengthMs() const override { return uint32_t((song_.lengthUs + 999) / 1000); }

    void StartOutput(uint32_t fromMs, uint32_t toMs) override {
        StopOutput();
        if (!AudioAvailable()) return;
        if (!SharedSynth()) return;
        // One synthesiser, like one MIDI port: the play that starts last has it.
        if (gPlaying) gPlaying->StopOutput();
        synth_ = SharedSynth();
        gPlaying = this;
        synth_->Start(&song_, uint64_t(fromMs) * 1000);
        framesLeft_ = uint64_t(toMs - fromMs) * kAudioRate / 1000;
        AudioAttach(this);
    }

    void StopOutput() override {
        if (!synth_) return;
        AudioDetach(this);
        synth_->Start(nullptr, 0);
        synth_ = nullptr;
        gPlaying = nullptr;
    }

    // The audio thread: sound up to the end of the play, silence after it.
    void Render(int16_t* out, size_t frames) override {
        size_t n = size_t(std::min<uint64_t>(frames, framesLeft_));
        if (n) synth_->Render(out, n);
        framesLeft_ -= n;
    }

    MCIERROR Status(DWORD, MCI_STATUS_PARMS* p, uint32_t, DWORD) override {
        switch (p->dwItem) {
        case MCI_SEQ_STATUS_PORT:
            // The synthesiser with its General MIDI SoundFont is the mapper; without a SoundFont
            // there is no port, and the file plays silently.
            p->dwReturn = DefaultSoundFont().empty() || !IsHostFile(DefaultSoundFont())
                              ? MCI_SEQ_NONE
                              : MCI_SEQ_MAPPER;
            return 0;
        case MCI_STATUS_NUMBER_OF_TRACKS:
        case MCI_STATUS_CURRENT_TRACK:
            p->dwReturn = 1;
            return 0;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

  private:
    static Sequencer* gPlaying;
    MidiSong song_;
    MidiSynth* synth_ = nullptr;
    uint64_t framesLeft_ = 0;
};

Sequencer* Sequencer::gPlaying = nullptr;

} // namespace

MCIERROR OpenSequencer(const std::string& element, std::unique_ptr<MciDevice>* out) {
    if (element.empty()) return MCIERR_FILENAME_REQUIRED;
    MidiSong song;
    if (!LoadMidiFile(element, &song, nullptr)) return MCIERR_INVALID_FILE;
    out->reset(new Sequencer(std::move(song)));
    return 0;
}

} // namespace platform
