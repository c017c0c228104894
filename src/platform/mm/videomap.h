// Decoded video frames onto 8-bit pixels: each pixel's 15-bit colour looked up in a table made
// for the palette the frame goes out in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mm/videofile.h"

namespace platform {

// A table holds an entry for every 15-bit colour, red in the top five bits.
constexpr size_t kVideoColorTableSize = 32768;

// How a frame is mapped: the fastest way the processor offers, or the plain loops every
// processor runs (the tests compare the two).
enum class VideoMapPath { Fastest, Plain };

// Maps `w` x `h` pixels of `picture` into `dst`, rows `dstPitch` bytes apart.
void MapVideoFrame(const VideoPicture& picture, int w, int h, const uint8_t* table, uint8_t* dst,
                   size_t dstPitch, VideoMapPath path = VideoMapPath::Fastest);

} // namespace platform
