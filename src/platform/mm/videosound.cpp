// The FFmpeg side of a video's sound: its own demuxer over the file (so that sound and pictures
// read the file independently), the decoder and libswresample.
#include "platform/mm/videosound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <vector>

namespace platform {

// Decodes a file's audio stream, resamples it to 16-bit stereo at the device's rate and mixes it
// into a caller's buffer. Open builds the demuxer, decoder and resampler; Start then seeks and
// resets the state, and must come before Render, since `left` is 0 until then and nothing would be
// mixed. Render takes frames from `pending` and calls Decode when it runs dry, which pulls packets
// through the decoder and resampler and appends the result. Nothing here locks, so Start and
// Render must not overlap.
struct VideoSound::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    std::vector<int16_t> pending; // resampled frames not yet rendered
    // Counts single samples, not frames, so it moves in steps of `kAudioChannels`.
    size_t pendingAt = 0;
    uint64_t skip = 0; // frames to drop before `fromMs`, after a seek to the key frame before it
    uint32_t fromMs = 0;
    bool align = false; // the next decoded frame says how far before `fromMs` the seek landed
    uint64_t left = 0;  // frames still to render before `toMs`
    bool ended = false;
    bool flushed = false;

    // Each of these calls accepts a null pointer, so an Impl that Open abandons halfway is
    // released the same way.
    ~Impl() {
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // What the resampler still holds once the decoder has given everything.
    bool Flush() {
        // Runs once per Start: a second call returns false, which is how Decode reports the end.
        if (flushed) return false;
        flushed = true;
        int room = swr_get_out_samples(swr, 0);
        if (room <= 0) return false;
        std::vector<int16_t> out(size_t(room) * kAudioChannels);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(out.data())};
        int got = swr_convert(swr, dst, room, nullptr, 0);
        if (got <= 0) return false;
        Append(out, got);
        return true;
    }

    // Drops the samples already rendered before adding `got` new frames, so `pending` doesn't grow
    // with the length of the sound. `out` is sized for the most that could come; only its first
    // `got` frames hold sound.
    void Append(const std::vector<int16_t>& out, int got) {
        pending.erase(pending.begin(), pending.begin() + long(pendingAt));
        pendingAt = 0;
        pending.insert(pending.end(), out.begin(), out.begin() + long(got) * kAudioChannels);
    }

    // Decodes the next piece of sound into `pending`; false at the end or on an error.
    bool Decode() {
        for (;;) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) break;
            if (r == AVERROR_EOF) return Flush();
            // Once the file has ended there is no packet left to feed, so asking for more input
            // again would loop forever.
            if (r != AVERROR(EAGAIN) || ended) return false;
            for (;;) {
                if (av_read_frame(format, packet) < 0) {
                    ended = true;
                    // A null packet puts the decoder into draining: it hands out the frames it
                    // still holds, then AVERROR_EOF, which leads to Flush.
                    avcodec_send_packet(codec, nullptr);
                    break;
                }
                bool ours = packet->stream_index == stream;
                if (ours) avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
                if (ours) break;
            }
        }
        if (align) {
            AVStream* st = format->streams[stream];
            int64_t pts = frame->best_effort_timestamp;
            int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
            // In frames of the device's rate, so that no rounding to milliseconds shifts the sound.
            int64_t at = pts == AV_NOPTS_VALUE
                             ? 0
                             : av_rescale_q(pts - start, st->time_base, AVRational{1, kAudioRate});
            int64_t from = int64_t(fromMs) * kAudioRate / 1000;
            // At a rate of 44100, for example, a `fromMs` of 1500 is frame 66150; if the first
            // decoded frame starts at 65536, 614 frames are dropped.
            skip = at < from ? uint64_t(from - at) : 0;
            align = false;
        }
        // An upper bound that includes what the resampler kept from earlier calls, so the output
        // can't be cut short.
        int room = swr_get_out_samples(swr, frame->nb_samples);
        if (room <= 0) return true;
        std::vector<int16_t> out(size_t(room) * kAudioChannels);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(out.data())};
        int got = swr_convert(swr, dst, room, const_cast<const uint8_t**>(frame->extended_data),
                              frame->nb_samples);
        av_frame_unref(frame);
        if (got < 0) return false;
        Append(out, got);
        return true;
    }
};

VideoSound::VideoSound(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoSound::~VideoSound() = default;

std::unique_ptr<VideoSound> VideoSound::Open(const std::string& hostPath) {
    auto m = std::make_unique<Impl>();
    if (avformat_open_input(&m->format, hostPath.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(m->format, nullptr) < 0)
        return nullptr;
    const AVCodec* dec = nullptr;
    m->stream = av_find_best_stream(m->format, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
    if (m->stream < 0 || !dec) return nullptr;
    m->codec = avcodec_alloc_context3(dec);
    if (!m->codec ||
        avcodec_parameters_to_context(m->codec, m->format->streams[m->stream]->codecpar) < 0 ||
        avcodec_open2(m->codec, dec, nullptr) < 0)
        return nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Some streams give only a channel count; the resampler needs an actual layout to mix down to
    // stereo.
    if (m->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&m->codec->ch_layout, m->codec->ch_layout.nb_channels);
    if (swr_alloc_set_opts2(&m->swr, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &m->codec->ch_layout,
                            m->codec->sample_fmt, m->codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(m->swr) < 0)
        return nullptr;
    m->packet = av_packet_alloc();
    m->frame = av_frame_alloc();
    return std::unique_ptr<VideoSound>(new VideoSound(std::move(m)));
}

void VideoSound::Start(uint32_t fromMs, uint32_t toMs) {
    Impl& m = *impl_;
    AVStream* st = m.format->streams[m.stream];
    int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    // Stream timestamps need not begin at zero, so the stream's start is added. The backward flag
    // asks for a point at or before the target, and `skip` makes up the difference.
    av_seek_frame(m.format, m.stream,
                  start + av_rescale_q(fromMs, AVRational{1, 1000}, st->time_base),
                  AVSEEK_FLAG_BACKWARD);
    // Also ends draining, so a sound that played to its end can be started again.
    avcodec_flush_buffers(m.codec);
    // Initialising again discards samples buffered from the previous position.
    swr_init(m.swr);
    m.ended = false;
    m.flushed = false;
    m.pending.clear();
    m.pendingAt = 0;
    m.fromMs = fromMs;
    m.skip = 0;
    m.align = true;
    // `toMs` must not be below `fromMs`: the subtraction is unsigned and would wrap to a huge
    // length.
    m.left = uint64_t(toMs - fromMs) * kAudioRate / 1000;
}

void VideoSound::Render(int16_t* out, size_t frames) {
    Impl& m = *impl_;
    while (frames && m.left) {
        size_t have = (m.pending.size() - m.pendingAt) / kAudioChannels;
        if (!have) {
            // Leaves the rest of `out` as it was, which adds silence.
            if (!m.Decode()) return;
            continue;
        }
        if (m.skip) {
            // The skip may span several decoded pieces: with 614 to drop and 500 at hand, 114
            // remain for the next round.
            size_t drop = size_t(std::min<uint64_t>(have, m.skip));
            m.pendingAt += drop * kAudioChannels;
            m.skip -= drop;
            continue;
        }
        size_t n = size_t(std::min<uint64_t>({have, frames, m.left}));
        const int16_t* src = m.pending.data() + m.pendingAt;
        // Adds to what `out` already holds, so the caller must have filled it. Sums are clamped:
        // 30000 + 10000 gives 32767 instead of wrapping negative.
        for (size_t i = 0; i < n * kAudioChannels; ++i)
            out[i] = int16_t(std::clamp(int(out[i]) + src[i], -32768, 32767));
        m.pendingAt += n * kAudioChannels;
        out += n * kAudioChannels;
        frames -= n;
        m.left -= n;
    }
}

} // namespace platform
