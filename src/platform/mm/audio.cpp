// The audio output over SDL2_mixer. Wave sounds are mixer chunks on channel 0; the devices'
// streams are summed in the mixer's music hook.
#include "platform/mm/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/kernel/clock.h"

namespace platform {

namespace {

struct Output {
    bool tried = false;
    bool open = false;
    std::mutex mutex; // guards streams against the audio thread
    std::vector<AudioStream*> streams;
    std::vector<int32_t> sum;
    Mix_Chunk* wave = nullptr;
    std::string wavePath;
    bool waveLoops = false;
    uint32_t waveEndMs = 0; // without a device: when a sound played once ends on the clock
    std::atomic<uint64_t> firstSamplesUs{0};
    std::atomic<bool> waitingFirst{false};
};

Output& O() {
    static Output* o = new Output;
    return *o;
}

uint64_t NowUs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void MixStreams(void*, Uint8* stream, int len) {
    Output& o = O();
    size_t frames = size_t(len) / (sizeof(int16_t) * kAudioChannels);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    std::fill(out, out + frames * kAudioChannels, int16_t(0));
    std::lock_guard<std::mutex> lock(o.mutex);
    for (AudioStream* s : o.streams)
        s->Render(out, frames);
}

// Runs on the audio thread whenever channel 0's samples are mixed: the first call after a start
// marks when the sound reached the device.
void NoteWaveSamples(int, void*, int, void*) {
    Output& o = O();
    if (o.waitingFirst.exchange(false)) o.firstSamplesUs = NowUs();
}

} // namespace

bool AudioAvailable() {
    Output& o = O();
    if (o.tried) return o.open;
    o.tried = true;
    if (ClockIsVirtual()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kAudioRate, AUDIO_S16SYS, kAudioChannels, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate != kAudioRate ||
        channels != kAudioChannels || format != AUDIO_S16SYS) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    Mix_HookMusic(MixStreams, nullptr);
    o.open = true;
    return true;
}

void AudioAttach(AudioStream* stream) {
    Output& o = O();
    std::lock_guard<std::mutex> lock(o.mutex);
    if (std::find(o.streams.begin(), o.streams.end(), stream) == o.streams.end())
        o.streams.push_back(stream);
}

void AudioDetach(AudioStream* stream) {
    Output& o = O();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.streams.erase(std::remove(o.streams.begin(), o.streams.end(), stream), o.streams.end());
}

bool AudioPlayWave(const std::string& hostPath, bool loop) {
    Output& o = O();
    AudioStopWave();
    if (!AudioAvailable()) {
        // Without a device the file must still be a wave sound for the call to succeed.
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(hostPath.c_str(), &spec, &buf, &len)) return false;
        SDL_FreeWAV(buf);
        uint64_t bytesPerSecond =
            uint64_t(spec.freq) * spec.channels * SDL_AUDIO_BITSIZE(spec.format) / 8;
        o.waveEndMs =
            ClockNowMs() + uint32_t(bytesPerSecond ? uint64_t(len) * 1000 / bytesPerSecond : 0);
    } else {
        Mix_Chunk* chunk = Mix_LoadWAV(hostPath.c_str());
        if (!chunk) return false;
        o.wave = chunk;
        Mix_UnregisterAllEffects(0);
        Mix_RegisterEffect(0, NoteWaveSamples, nullptr, nullptr);
        o.firstSamplesUs = 0;
        o.waitingFirst = true;
        if (Mix_PlayChannel(0, chunk, loop ? -1 : 0) < 0) {
            AudioStopWave();
            return false;
        }
    }
    o.wavePath = hostPath;
    o.waveLoops = loop;
    return true;
}

void AudioStopWave() {
    Output& o = O();
    if (o.open) Mix_HaltChannel(0);
    if (o.wave) Mix_FreeChunk(o.wave);
    o.wave = nullptr;
    o.wavePath.clear();
    o.waveLoops = false;
}

std::string AudioCurrentWave(bool* loops) {
    Output& o = O();
    bool ended =
        o.open ? !Mix_Playing(0) : !o.waveLoops && int32_t(ClockNowMs() - o.waveEndMs) >= 0;
    if (!o.wavePath.empty() && ended) {
        // A sound that played once has ended by itself.
        if (o.wave) Mix_FreeChunk(o.wave);
        o.wave = nullptr;
        o.wavePath.clear();
    }
    if (loops) *loops = o.waveLoops;
    return o.wavePath;
}

uint64_t AudioWaveFirstSamplesUs() {
    return O().firstSamplesUs;
}

} // namespace platform
