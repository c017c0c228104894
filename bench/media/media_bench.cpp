// The media devices' hot paths beside their anchors: 640 x 480 clips (4:4:4 and 4:2:0) decoded,
// converted and presented in a playback window per frame beside FFmpeg's own decoding plus
// sws_scale of the same frames; processor time per second of music of the MIDI player beside
// FluidSynth's own file player rendering the same file; the start latency of sndPlaySound beside
// SDL_mixer starting a chunk it holds already. The clips and the song are made at start (ffmpeg,
// SoX and a small MIDI writer) in a scratch folder.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <fluidsynth.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/platform/mm/testmedia.h"
#include "platform/gdi/gdi.h"
#include "platform/mm/audio.h"
#include "platform/mm/mci.h"
#include "platform/mm/midifile.h"
#include "platform/mm/midisynth.h"
#include "platform/mm/wave.h"
#include "platform/user/user.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    fprintf(stderr, "bench_media: %s\n", what);
    exit(1);
}

// The clips of the video rows: the same test pattern, 640 x 480 at 25 frames a second.
struct Clip {
    const char* row;
    const char* file;
    const char* codec; // ffmpeg's options
    AVPixelFormat decoded;
};
const Clip kClips[] = {
    {"video 640x480 MJPEG 4:4:4, per frame", "clip444.avi", "-c:v mjpeg -q:v 3",
     AV_PIX_FMT_YUVJ444P},
    // Subsampled colour, as most real files have.
    {"video 640x480 MJPEG 4:2:0, per frame", "clipj420.avi", "-c:v mjpeg -q:v 3 -pix_fmt yuvj420p",
     AV_PIX_FMT_YUVJ420P},
    {"video 640x480 MPEG-4 4:2:0, per frame", "clip420.avi", "-c:v mpeg4 -q:v 3 -pix_fmt yuv420p",
     AV_PIX_FMT_YUV420P},
};
const int kClipCount = int(sizeof kClips / sizeof kClips[0]);

struct Media {
    std::string dir, clips[kClipCount], song, wave;
    double songSeconds = 0;
};

// A song of 20 seconds: chords on four channels, a note every eighth at 120 bpm.
std::string BenchSong() {
    testmedia::MidiWriter w(480);
    w.Track().Tempo(0, 500000);
    const uint8_t programs[] = {0, 48, 33, 73};
    for (int ch = 0; ch < 4; ++ch)
        w.Event(0, {uint8_t(0xC0 | ch), programs[ch]});
    for (int step = 0; step < 160; ++step) {
        for (int ch = 0; ch < 4; ++ch)
            w.Event(0, {uint8_t(0x90 | ch), uint8_t(48 + ch * 7 + step % 12), 90});
        for (int ch = 0; ch < 4; ++ch)
            w.Event(ch == 0 ? 240 : 0, {uint8_t(0x80 | ch), uint8_t(48 + ch * 7 + step % 12), 0});
    }
    w.End(0);
    return w.Bytes(0);
}

const Media& M() {
    static Media m = [] {
        Media m;
        char tmpl[] = "/tmp/mmbenchXXXXXX";
        if (!mkdtemp(tmpl)) Fail("no scratch folder");
        m.dir = tmpl;
        for (int c = 0; c < kClipCount; ++c) {
            m.clips[c] = m.dir + "/" + kClips[c].file;
            if (!testmedia::MakeClip(m.clips[c], 640, 480, 25, 4, kClips[c].codec))
                Fail("ffmpeg could not make a clip");
        }
        m.song = m.dir + "/song.mid";
        testmedia::WriteFile(m.song, BenchSong());
        platform::MidiSong song;
        if (!platform::LoadMidiFile(m.song, &song, nullptr)) Fail("the song does not read");
        m.songSeconds = double(song.lengthUs) / 1e6;
        m.wave = m.dir + "/beep.wav";
        if (!testmedia::MakeCdWave(m.wave, "0.5", 700)) Fail("SoX could not make the sound");
        return m;
    }();
    return m;
}

// ---- video ------------------------------------------------------------------------------------

// FFmpeg on its own: every frame decoded and converted to RGB, the file read again at its end.
void BM_VideoFfmpegDecodeScale(benchmark::State& state, int clip) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, M().clips[clip].c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(fmt, nullptr) < 0)
        Fail("ffmpeg cannot open the clip");
    const AVCodec* dec = nullptr;
    int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
    AVCodecContext* ctx = avcodec_alloc_context3(dec);
    avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar);
    if (avcodec_open2(ctx, dec, nullptr) < 0) Fail("no decoder");
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    std::vector<uint8_t> rgb(size_t(640) * 3 * 480);
    for (auto _ : state) {
        bool got = false;
        while (!got) {
            if (avcodec_receive_frame(ctx, frame) == 0) {
                got = true;
                break;
            }
            if (av_read_frame(fmt, pkt) < 0) {
                av_seek_frame(fmt, stream, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(ctx);
                continue;
            }
            if (pkt->stream_index == stream) avcodec_send_packet(ctx, pkt);
            av_packet_unref(pkt);
        }
        if (frame->format != kClips[clip].decoded || frame->width != 640 || frame->height != 480)
            Fail("a clip decodes to another kind of frame than its row says");
        sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format),
                                   640, 480, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr,
                                   nullptr);
        uint8_t* dst[4] = {rgb.data(), nullptr, nullptr, nullptr};
        int stride[4] = {640 * 3, 0, 0, 0};
        if (sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride) != 480)
            Fail("sws_scale converted fewer rows");
        benchmark::DoNotOptimize(rgb.data());
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
}

// The video device in a movie window: each step moves the clip on by one frame, which decodes,
// converts, maps onto the window's palette and presents it in the playback window. Full-range
// 4:4:4 MJPEG the device has libswscale convert to planes (the same colours as the anchor's
// interleaved pixels, in half the time); clips with subsampled colour take interleaved pixels as
// the anchor does.
void BM_VideoMovieWindow(benchmark::State& state, int clip) {
    HWND wnd = CreateWindow("BenchMovieWindow", "movie", WS_OVERLAPPED | WS_CAPTION, 0, 0, 660, 520,
                            0, 0, 0, nullptr);
    MCI_DGV_OPEN_PARMS open{};
    std::string element = M().clips[clip];
    open.lpstrElementName = element.c_str();
    open.dwStyle = WS_CHILD;
    open.hWndParent = wnd;
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS,
                       &open))
        Fail("the video device cannot open the clip");
    MCI_DGV_WINDOW_PARMS show{};
    show.nCmdShow = SW_SHOW;
    mciSendCommand(open.wDeviceID, MCI_WINDOW, MCI_DGV_WINDOW_STATE, &show);
    ShowWindow(wnd, SW_SHOW);
    MCI_STATUS_PARMS length{};
    length.dwItem = MCI_STATUS_LENGTH;
    mciSendCommand(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, &length);
    // The clip runs at 25 frames a second.
    DWORD at = 0;
    for (auto _ : state) {
        at = at + 40 >= length.dwReturn ? 0 : at + 40;
        MCI_SEEK_PARMS seek{};
        seek.dwTo = at;
        if (mciSendCommand(open.wDeviceID, MCI_SEEK, MCI_TO, &seek)) Fail("a seek was refused");
    }
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, nullptr);
    DestroyWindow(wnd);
}

// ---- MIDI -----------------------------------------------------------------------------------

const size_t kBlock = 512;

double SumAbs(const std::vector<float>& v) {
    double s = 0;
    for (float x : v)
        s += x < 0 ? -x : x;
    return s;
}

void ReportMusic(benchmark::State& state) {
    // A label rather than a counter: every row of a CSV report must carry the same counters.
    char label[64];
    snprintf(label, sizeof label, "per iteration: the whole song, %.1f s", double(M().songSeconds));
    state.SetLabel(label);
}

// FluidSynth's own file player, driven by the samples it renders.
void BM_MidiFluidPlayer(benchmark::State& state) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", platform::kAudioRate);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (fluid_synth_sfload(synth, platform::DefaultSoundFont().c_str(), 1) == FLUID_FAILED)
        Fail("FluidSynth cannot load the SoundFont");
    size_t frames = size_t(M().songSeconds * platform::kAudioRate);
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state) {
        fluid_synth_system_reset(synth);
        fluid_player_t* player = new_fluid_player(synth);
        if (fluid_player_add(player, M().song.c_str()) != FLUID_OK || fluid_player_play(player))
            Fail("FluidSynth's player refuses the song");
        double sound = 0;
        for (size_t done = 0; done < frames; done += kBlock) {
            fluid_synth_write_float(synth, int(kBlock), left.data(), 0, 1, right.data(), 0, 1);
            sound += SumAbs(left);
        }
        if (sound == 0) Fail("FluidSynth's player rendered silence");
        delete_fluid_player(player);
    }
    ReportMusic(state);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

// Our player: the song's events handed to the synthesiser at their frames.
void BM_MidiOurPlayer(benchmark::State& state) {
    auto synth = platform::MidiSynth::Create(platform::DefaultSoundFont(), platform::kAudioRate);
    if (!synth) Fail("no synthesiser");
    platform::MidiSong song;
    platform::LoadMidiFile(M().song, &song, nullptr);
    size_t frames = size_t(M().songSeconds * platform::kAudioRate);
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state) {
        synth->Start(&song, 0);
        double sound = 0;
        for (size_t done = 0; done < frames; done += kBlock) {
            synth->RenderFloat(left.data(), right.data(), kBlock);
            sound += SumAbs(left);
        }
        if (sound == 0) Fail("our player rendered silence");
    }
    ReportMusic(state);
}

// ---- wave sounds ----------------------------------------------------------------------------

uint64_t NowUs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

std::atomic<uint64_t> gAnchorFirst{0};
void NoteAnchorSamples(int, void*, int, void*) {
    uint64_t zero = 0;
    gAnchorFirst.compare_exchange_strong(zero, NowUs());
}

void WaitFor(const std::function<uint64_t()>& firstSamples) {
    for (int i = 0; i < 20000 && !firstSamples(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (!firstSamples()) Fail("the sound never reached the device");
}

// sndPlaySound: from the call to the first samples handed to the device (the file is read and
// converted on every call, as the platform's own did).
void BM_SndPlaySoundLatency(benchmark::State& state) {
    if (!platform::AudioAvailable()) {
        state.SkipWithError("no audio device (SDL_AUDIODRIVER=dummy gives one)");
        return;
    }
    std::string name = M().wave;
    for (auto _ : state) {
        uint64_t t0 = NowUs();
        if (!sndPlaySound(name.c_str(), SND_ASYNC)) Fail("sndPlaySound refused the sound");
        WaitFor([] { return platform::AudioWaveFirstSamplesUs(); });
        state.SetIterationTime(double(platform::AudioWaveFirstSamplesUs() - t0) / 1e6);
        sndPlaySound(nullptr, 0);
    }
}

// SDL_mixer starting a chunk it has loaded already, on the same device, measured the same way.
void BM_MixPlayChannelLatency(benchmark::State& state) {
    if (!platform::AudioAvailable()) {
        state.SkipWithError("no audio device (SDL_AUDIODRIVER=dummy gives one)");
        return;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(M().wave.c_str());
    if (!chunk) Fail("SDL_mixer cannot load the sound");
    for (auto _ : state) {
        gAnchorFirst = 0;
        Mix_UnregisterAllEffects(0);
        Mix_RegisterEffect(0, NoteAnchorSamples, nullptr, nullptr);
        uint64_t t0 = NowUs();
        if (Mix_PlayChannel(0, chunk, 0) < 0) Fail("SDL_mixer refused the chunk");
        WaitFor([] { return gAnchorFirst.load(); });
        state.SetIterationTime(double(gAnchorFirst - t0) / 1e6);
        Mix_HaltChannel(0);
    }
    Mix_UnregisterAllEffects(0);
    Mix_FreeChunk(chunk);
}

BENCHMARK(BM_MidiFluidPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiOurPlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SndPlaySoundLatency)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_MixPlayChannelLatency)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_QUIET);
    setenv("ZOMRA_DISPLAY", "headless", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "BenchMovieWindow";
    wc.style = CS_OWNDC;
    RegisterClass(&wc);
    M();
    // Ours may take up to 1.2 times the anchor's time.
    for (int c = 0; c < kClipCount; ++c) {
        const std::string row = kClips[c].row;
        benchmark::RegisterBenchmark((row + "/ours").c_str(), BM_VideoMovieWindow, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((row + "/vs:FFmpeg decode+sws_scale@0.83").c_str(),
                                     BM_VideoFfmpegDecodeScale, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    testmedia::Run("rm -rf '" + M().dir + "'");
    return 0;
}
