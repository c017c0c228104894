// The host's audio output, shared by the media devices: one SDL2_mixer device opened on first
// use, wave sounds on its channels and the devices' own streams mixed in behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The device format every stream renders: interleaved stereo 16-bit at 44.1 kHz.
const int kAudioRate = 44100;
const int kAudioChannels = 2;

// True when sound reaches a device. On the virtual clock there is none: playback follows the
// virtual time alone, silently, so that sessions replay exactly.
bool AudioAvailable();

// Something that makes sound while a device plays. Render runs on the audio thread, between
// AudioAttach and AudioDetach, and adds `frames` stereo frames into `out`.
class AudioStream {
  public:
    virtual ~AudioStream() = default;
    virtual void Render(int16_t* out, size_t frames) = 0;
};
// Neither call returns while the stream is being rendered.
void AudioAttach(AudioStream* stream);
void AudioDetach(AudioStream* stream);

// Wave sounds: one plays at a time. False when the file cannot be read as a wave sound.
bool AudioPlayWave(const std::string& hostPath, bool loop);
void AudioStopWave();
// The wave sound that plays now (its host path; empty for none) and whether it loops.
std::string AudioCurrentWave(bool* loops);
// The host's monotonic microseconds when the last wave sound's first samples were handed to
// the device; 0 until then (the start latency of a sound).
uint64_t AudioWaveFirstSamplesUs();

} // namespace platform
