// Video files decoded with FFmpeg's libraries: frames in order, each converted to 8-bit red, green
// and blue with libswscale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A frame's colours: each channel's byte of the top-left pixel, the bytes from a pixel to the
// next (3 when the pixels are red, green, blue in turn; 1 when each channel has a plane) and
// from a row to the one below.
struct VideoPicture {
    const uint8_t* red;
    const uint8_t* green;
    const uint8_t* blue;
    int step;
    size_t stride;
};

class VideoFile {
  public:
    // Null when the file cannot be read, has no video stream, or its first frame cannot be
    // decoded; `error` says which.
    static std::unique_ptr<VideoFile> Open(const std::string& hostPath, std::string* error);
    ~VideoFile();

    int Width() const;
    int Height() const;
    uint32_t DurationMs() const;
    // The frame shown at `ms`: the last frame whose time is not after it. Decodes forward from
    // the frame shown, or seeks back first; false when no frame could be decoded.
    bool FrameAt(uint32_t ms);
    // The time of the frame after the current one; UINT32_MAX after the last.
    uint32_t NextFrameMs() const;
    uint32_t FrameMs() const;
    // The current frame's colours, rows top-down.
    VideoPicture Picture();
    // Converts the current frame's colours in bands of about `rows` rows, top-down, calling
    // `band` with each band's colours (its top row frame row `firstRow`) as soon as they are
    // done, while they are still in the processor's cache; they last until the next call. A
    // frame converted whole already is one band.
    using BandFn = std::function<void(const VideoPicture& band, int firstRow, int rows)>;
    void ConvertInBands(int rows, const BandFn& band);

    struct Impl;

  private:
    explicit VideoFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
