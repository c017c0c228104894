// The sound track of a video file, decoded with FFmpeg and resampled to the audio device's
// format, read on demand by the audio thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mm/audio.h"

namespace platform {

class VideoSound : public AudioStream {
  public:
    // Null when the file has no sound track that can be decoded.
    static std::unique_ptr<VideoSound> Open(const std::string& hostPath);
    ~VideoSound() override;

    // From `fromMs` to `toMs` of the file; Render adds silence past the end.
    void Start(uint32_t fromMs, uint32_t toMs);
    void Render(int16_t* out, size_t frames) override;

    struct Impl;

  private:
    explicit VideoSound(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
