// The FFmpeg side of video playback: demuxing, decoding and colour conversion of one file's
// video stream, always one frame ahead so that the next frame's time is known.
#include "platform/mm/videofile.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace platform {

struct VideoFile::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    AVFrame* ahead = nullptr; // the next frame, decoded but not shown
    bool haveAhead = false;
    bool ended = false;
    int stream = -1;
    AVRational timeBase{1, 1000};
    int64_t startPts = 0;
    std::vector<uint8_t> rgb;     // the whole frame's colours
    std::vector<uint8_t> bandRgb; // one band's, when bands go through a buffer of their own
    bool planar = false;
    int pitch = 0;      // bytes from a row to the next, in each plane
    bool whole = false; // rgb holds the shown frame
    // Slices of this many rows were seen to come out as the same rows (a conversion without
    // scaling), so that each can go through bandRgb; 0 while that is not known.
    int keptSliceRows = 0;
    int fromW = 0, fromH = 0, fromFormat = -1; // the frames the conversion was set up for
    VideoPicture picture{};
    uint32_t frameMs = 0;
    bool haveFrame = false;
    uint32_t durationMs = 0;

    ~Impl() {
        sws_freeContext(sws);
        av_frame_free(&decoded);
        av_frame_free(&ahead);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    uint32_t MsOf(const AVFrame* f) const {
        int64_t pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = startPts;
        int64_t ms = av_rescale_q(pts - startPts, timeBase, AVRational{1, 1000});
        return ms < 0 ? 0 : uint32_t(ms);
    }

    // Decodes the next frame into `ahead`; false at the end of the stream or on an error.
    bool DecodeAhead() {
        haveAhead = false;
        for (;;) {
            int r = avcodec_receive_frame(codec, ahead);
            if (r == 0) {
                haveAhead = true;
                return true;
            }
            if (r != AVERROR(EAGAIN) || ended) return false;
            for (;;) {
                r = av_read_frame(format, packet);
                if (r < 0) {
                    ended = true;
                    avcodec_send_packet(codec, nullptr);
                    break;
                }
                if (packet->stream_index == stream) {
                    int s = avcodec_send_packet(codec, packet);
                    av_packet_unref(packet);
                    if (s < 0 && s != AVERROR(EAGAIN)) return false;
                    break;
                }
                av_packet_unref(packet);
            }
        }
    }

    // Readies the conversion of a frame, which is done when its colours are asked for: frames
    // passed over on the way to a later one are never converted. YUV frames whose colour is not
    // subsampled (4:4:4) go out as three planes, which libswscale makes in half the time of
    // interleaved pixels, with the same colours: for them it interpolates colour at every pixel
    // either way. Others keep interleaved pixels: libswscale's converters for subsampled colour
    // and for RGB sources round as its planar one does not.
    bool Prepare(const AVFrame* f) {
        AVPixelFormat from = AVPixelFormat(f->format);
        planar = from == AV_PIX_FMT_YUV444P || from == AV_PIX_FMT_YUVJ444P;
        sws = sws_getCachedContext(sws, f->width, f->height, from, codec->width, codec->height,
                                   planar ? AV_PIX_FMT_GBRP : AV_PIX_FMT_RGB24, SWS_BICUBIC,
                                   nullptr, nullptr, nullptr);
        if (!sws) return false;
        if (f->width != fromW || f->height != fromH || f->format != fromFormat) keptSliceRows = 0;
        fromW = f->width;
        fromH = f->height;
        fromFormat = f->format;
        whole = false;
        pitch = planar ? (codec->width + 31) & ~31 : (codec->width * 3 + 3) & ~3;
        picture = PictureAt(rgb.data(), codec->height);
        return true;
    }

    // The colours of a buffer of `height` rows of the frame's width, top row first.
    VideoPicture PictureAt(uint8_t* base, int height) const {
        if (!planar) return VideoPicture{base, base + 1, base + 2, 3, size_t(pitch)};
        // libswscale's planes come green, blue, red.
        size_t plane = size_t(pitch) * height;
        return VideoPicture{base + 2 * plane, base, base + plane, 1, size_t(pitch)};
    }

    // Where libswscale writes output row `first` onwards: the buffer of `height` rows at `base`,
    // whose top row is frame row `first`. libswscale places output rows at their own rows below
    // the pointers it is given, so for a band the pointers stand `first` rows above the buffer;
    // they are made as integers, and only rows inside it are written.
    void Destination(uint8_t* base, int height, int first, uint8_t* out[4], int stride[4]) const {
        for (int k = 0; k < 4; ++k) {
            bool used = planar ? k < 3 : k == 0;
            uintptr_t at = reinterpret_cast<uintptr_t>(base) + size_t(k) * pitch * height -
                           uintptr_t(first) * pitch;
            out[k] = used ? reinterpret_cast<uint8_t*>(at) : nullptr;
            stride[k] = used ? pitch : 0;
        }
    }

    // Converts the shown frame in slices of about `rows` source rows (all at once when the
    // frame's layout cannot be cut), telling `band` of each run of output rows as it is done.
    // Once slices are known to come out as their own rows, they go through one band's buffer,
    // which stays in the cache; until then, and for Picture, into the whole frame's.
    void Convert(int rows, const VideoFile::BandFn& band) {
        const AVFrame* f = decoded;
        const int h = f->height, outH = codec->height;
        if (whole) {
            if (band) band(picture, 0, outH);
            return;
        }
        const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(f->format));
        bool cut = d && !(d->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL |
                                      AV_PIX_FMT_FLAG_BITSTREAM));
        // Slices keep to whole rows of subsampled colour.
        const int unit = 1 << (cut ? d->log2_chroma_h : 0);
        rows = cut ? std::min(h, std::max(unit, rows / unit * unit)) : h;
        const bool throughBand = rows < h && keptSliceRows == rows;
        bool kept = outH == h;
        int shown = 0;
        for (int y = 0; y < h; y += rows) {
            int n = std::min(rows, h - y);
            // A slice's planes start at its own rows.
            const uint8_t* src[4] = {f->data[0], f->data[1], f->data[2], f->data[3]};
            for (int k = 0; y && k < 4 && src[k]; ++k) {
                int sub = (k == 1 || k == 2) ? d->log2_chroma_h : 0;
                src[k] += ptrdiff_t(y >> sub) * f->linesize[k];
            }
            uint8_t* out[4];
            int stride[4];
            if (throughBand)
                Destination(bandRgb.data(), rows, y, out, stride);
            else
                Destination(rgb.data(), outH, 0, out, stride);
            int got = sws_scale(sws, src, f->linesize, y, n, out, stride);
            kept = kept && got == n;
            if (got > 0 && band) {
                VideoPicture p = throughBand ? PictureAt(bandRgb.data(), rows) : picture;
                if (!throughBand) {
                    size_t at = size_t(shown) * p.stride;
                    p = VideoPicture{p.red + at, p.green + at, p.blue + at, p.step, p.stride};
                }
                band(p, shown, got);
            }
            shown += std::max(got, 0);
        }
        whole = !throughBand;
        if (!throughBand && kept && rows < h) {
            keptSliceRows = rows;
            bandRgb.assign(size_t(3) * ((codec->width + 31) & ~31) * rows, 0);
        }
    }

    // Takes `ahead` as the shown frame and decodes the one after it.
    bool Advance() {
        if (!haveAhead) return false;
        std::swap(decoded, ahead);
        frameMs = MsOf(decoded);
        haveFrame = Prepare(decoded);
        DecodeAhead();
        return haveFrame;
    }

    bool Rewind() {
        if (av_seek_frame(format, stream, startPts, AVSEEK_FLAG_BACKWARD) < 0) return false;
        avcodec_flush_buffers(codec);
        ended = false;
        haveFrame = false;
        return DecodeAhead() && Advance();
    }
};

VideoFile::VideoFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoFile::~VideoFile() = default;

std::unique_ptr<VideoFile> VideoFile::Open(const std::string& path, std::string* error) {
    std::string sink;
    if (!error) error = &sink;
    av_log_set_level(AV_LOG_QUIET);
    auto m = std::make_unique<Impl>();
    if (avformat_open_input(&m->format, path.c_str(), nullptr, nullptr) < 0) {
        *error = "not a media file";
        return nullptr;
    }
    if (avformat_find_stream_info(m->format, nullptr) < 0) {
        *error = "no stream information";
        return nullptr;
    }
    const AVCodec* dec = nullptr;
    m->stream = av_find_best_stream(m->format, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
    if (m->stream < 0 || !dec) {
        *error = "no video stream that can be decoded";
        return nullptr;
    }
    AVStream* st = m->format->streams[m->stream];
    m->codec = avcodec_alloc_context3(dec);
    if (!m->codec || avcodec_parameters_to_context(m->codec, st->codecpar) < 0 ||
        avcodec_open2(m->codec, dec, nullptr) < 0) {
        *error = "the video stream's decoder cannot start";
        return nullptr;
    }
    if (m->codec->width <= 0 || m->codec->height <= 0 || m->codec->width > 8192 ||
        m->codec->height > 8192) {
        *error = "a frame size the player cannot show";
        return nullptr;
    }
    m->timeBase = st->time_base;
    m->startPts = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    m->packet = av_packet_alloc();
    m->decoded = av_frame_alloc();
    m->ahead = av_frame_alloc();
    // Room for either layout.
    m->rgb.assign(size_t(3) * ((m->codec->width + 31) & ~31) * m->codec->height, 0);
    if (!m->DecodeAhead() || !m->Advance()) {
        *error = "the first frame cannot be decoded";
        return nullptr;
    }
    int64_t duration = 0;
    if (st->duration != AV_NOPTS_VALUE)
        duration = av_rescale_q(st->duration, st->time_base, AVRational{1, 1000});
    else if (m->format->duration != AV_NOPTS_VALUE)
        duration = m->format->duration / (AV_TIME_BASE / 1000);
    m->durationMs = uint32_t(std::max<int64_t>(duration, 0));
    return std::unique_ptr<VideoFile>(new VideoFile(std::move(m)));
}

int VideoFile::Width() const {
    return impl_->codec->width;
}
int VideoFile::Height() const {
    return impl_->codec->height;
}
uint32_t VideoFile::DurationMs() const {
    return impl_->durationMs;
}

bool VideoFile::FrameAt(uint32_t ms) {
    Impl& m = *impl_;
    if (!m.haveFrame || ms < m.frameMs)
        if (!m.Rewind()) return false;
    while (m.haveAhead && m.MsOf(m.ahead) <= ms)
        if (!m.Advance()) return false;
    return m.haveFrame;
}

uint32_t VideoFile::NextFrameMs() const {
    return impl_->haveAhead ? impl_->MsOf(impl_->ahead) : UINT32_MAX;
}
uint32_t VideoFile::FrameMs() const {
    return impl_->frameMs;
}
VideoPicture VideoFile::Picture() {
    impl_->Convert(INT32_MAX, nullptr);
    return impl_->picture;
}

void VideoFile::ConvertInBands(int rows, const BandFn& band) {
    impl_->Convert(rows, band);
}

} // namespace platform
