// Decodes animation files with libavformat's FLIC demuxer and libavcodec's FLIC decoder.
#include "avflic.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

std::vector<AvFrame> DecodeWithFFmpeg(const std::string& path, int* pWidth, int* pHeight) {
    std::vector<AvFrame> frames;
    av_log_set_level(AV_LOG_QUIET); // the departures the tests expect are logged as errors
    AVFormatContext* fmt = nullptr;
    // On failure avformat_open_input frees the context itself, so this return has nothing to clean
    // up; width and height are left unset.
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return frames;
    AVCodecContext* ctx = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* fr = av_frame_alloc();
    const AVCodec* codec = nullptr;
    // Each step runs only if those before it succeeded. A failure skips to the frees below, which
    // accept a null ctx, and the result is empty.
    if (avformat_find_stream_info(fmt, nullptr) >= 0 && fmt->nb_streams == 1 &&
        (codec = avcodec_find_decoder(fmt->streams[0]->codecpar->codec_id)) &&
        (ctx = avcodec_alloc_context3(codec)) &&
        avcodec_parameters_to_context(ctx, fmt->streams[0]->codecpar) >= 0 &&
        avcodec_open2(ctx, codec, nullptr) >= 0) {
        *pWidth = ctx->width;
        *pHeight = ctx->height;
        auto take = [&]() {
            while (avcodec_receive_frame(ctx, fr) == 0) {
                AvFrame f;
                // Rows lie linesize[0] bytes apart, which can be more than the width, so they are
                // copied singly and the padding is left out.
                for (int y = 0; y < fr->height; y++)
                    f.pixels.insert(f.pixels.end(), fr->data[0] + y * fr->linesize[0],
                                    fr->data[0] + y * fr->linesize[0] + fr->width);
                const uint32_t* pal = reinterpret_cast<const uint32_t*>(fr->data[1]);
                // Each entry is a 0xAARRGGBB word: 0xFF102030 becomes the bytes 16, 32, 48.
                for (int k = 0; k < 256; k++) {
                    f.palette.push_back(uint8_t(pal[k] >> 16));
                    f.palette.push_back(uint8_t(pal[k] >> 8));
                    f.palette.push_back(uint8_t(pal[k]));
                }
                frames.push_back(f);
            }
        };
        while (av_read_frame(fmt, pkt) >= 0) {
            avcodec_send_packet(ctx, pkt);
            av_packet_unref(pkt);
            take();
        }
        // A null packet ends the input; the second take then collects frames the decoder still
        // holds.
        avcodec_send_packet(ctx, nullptr);
        take();
    }
    av_frame_free(&fr);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return frames;
}
