// Video files decoded with FFmpeg's libraries: frames in order, each converted to RGB (3 bytes a
// pixel, red first) with libswscale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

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
    // The current frame's pixels, rows top-down, `Stride()` bytes apart.
    const uint8_t* Pixels() const;
    int Stride() const;

    struct Impl;

  private:
    explicit VideoFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
