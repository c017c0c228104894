// The FluidSynth side of MIDI playback: events are handed to the synthesiser exactly at their
// frame, between runs of rendering.
#include "platform/mm/midisynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/kernel/paths.h"

namespace platform {

// A non-empty environment setting wins and is returned without a check that the file exists;
// Create makes that check. An empty result means no font was found.
std::string DefaultSoundFont() {
    if (const char* env = getenv("ZOMRA_SOUNDFONT"))
        if (*env) return env;
    static const char* const kInstalled[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                             "/usr/share/sounds/sf2/default-GM.sf2"};
    for (const char* path : kInstalled)
        if (IsHostFile(path)) return path;
    return "";
}

// Null on failure; the destructor then releases whatever had been made.
std::unique_ptr<MidiSynth> MidiSynth::Create(const std::string& soundFont, int sampleRate) {
    if (soundFont.empty() || !IsHostFile(soundFont)) return nullptr;
    // FluidSynth's own messages would only repeat what the caller learns from the result.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
    std::unique_ptr<MidiSynth> s(new MidiSynth);
    s->rate_ = sampleRate;
    s->settings_ = new_fluid_settings();
    if (!s->settings_) return nullptr;
    // Settings go in before the synthesiser is created, because it takes its sample rate from them
    // at that point.
    fluid_settings_setnum(s->settings_, "synth.sample-rate", sampleRate);
    fluid_settings_setint(s->settings_, "synth.threadsafe-api", 0);
    s->synth_ = new_fluid_synth(s->settings_);
    if (!s->synth_ || fluid_synth_sfload(s->synth_, soundFont.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    return s;
}

MidiSynth::~MidiSynth() {
    // The synthesiser goes first, as it still refers to its settings.
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

void MidiSynth::Send(const MidiEvent& e) {
    int ch = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth_, ch, e.data1);
        break;
    case 0x90:
        // By MIDI convention a note-on with velocity 0 is a note-off.
        if (e.data2)
            fluid_synth_noteon(synth_, ch, e.data1, e.data2);
        else
            fluid_synth_noteoff(synth_, ch, e.data1);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth_, ch, e.data1, e.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth_, ch, e.data1, e.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth_, ch, e.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth_, ch, e.data1);
        break;
    case 0xE0:
        // Two 7-bit halves, low one first: 0x00 and 0x40 make 8192, the centre.
        fluid_synth_pitch_bend(synth_, ch, e.data1 | e.data2 << 7);
        break;
    default:
        break;
    }
}

// Keeps a pointer, so the song must outlive the play; null ends it. Earlier events are replayed
// without notes and key pressure, so a start midway has the right programs and controllers. next_
// stops at the first event not before fromUs, which keeps the subtraction in Run from wrapping.
void MidiSynth::Start(const MidiSong* song, uint64_t fromUs) {
    fluid_synth_system_reset(synth_);
    song_ = song;
    fromUs_ = fromUs;
    frame_ = 0;
    next_ = 0;
    if (!song) return;
    while (next_ < song->events.size() && song->events[next_].timeUs < fromUs) {
        const MidiEvent& e = song->events[next_++];
        uint8_t kind = e.status & 0xF0;
        if (kind != 0x80 && kind != 0x90 && kind != 0xA0) Send(e);
    }
}

// Alternates between sending the events that are due and rendering up to the next one. frame_
// carries on between calls, so the caller's block size does not shift events.
template <typename Out> void MidiSynth::Run(size_t frames, Out out) {
    size_t done = 0;
    while (done < frames) {
        // Events fall due at the frame their time rounds down to.
        while (song_ && next_ < song_->events.size()) {
            const MidiEvent& e = song_->events[next_];
            // At a rate of 44100, an event 10000 microseconds after the start falls on frame 441.
            uint64_t at = (e.timeUs - fromUs_) * uint64_t(rate_) / 1000000;
            if (at > frame_) break;
            Send(e);
            ++next_;
        }
        size_t run = frames - done;
        if (song_ && next_ < song_->events.size()) {
            uint64_t at = (song_->events[next_].timeUs - fromUs_) * uint64_t(rate_) / 1000000;
            // The loop above stopped because at is past frame_, so the run is at least one frame
            // and the outer loop advances.
            run = size_t(std::min<uint64_t>(run, at - frame_));
        }
        out(done, run);
        done += run;
        frame_ += run;
    }
}

void MidiSynth::Render(int16_t* out, size_t frames) {
    std::vector<int16_t>& buf = scratch_;
    Run(frames, [&](size_t at, size_t n) {
        buf.resize(n * 2);
        // Interleaved stereo: left from index 0, right from index 1, both in steps of 2.
        fluid_synth_write_s16(synth_, int(n), buf.data(), 0, 2, buf.data(), 1, 2);
        int16_t* o = out + at * 2;
        // Mixes into out, which must already hold samples or silence. 30000 plus 5000 is held at
        // 32767 instead of wrapping.
        for (size_t i = 0; i < n * 2; ++i)
            o[i] = int16_t(std::clamp(int(o[i]) + buf[i], -32768, 32767));
    });
}

void MidiSynth::RenderFloat(float* left, float* right, size_t frames) {
    Run(frames, [&](size_t at, size_t n) {
        // Unlike Render, this overwrites the buffers.
        fluid_synth_write_float(synth_, int(n), left + at, 0, 1, right + at, 0, 1);
    });
}

} // namespace platform
