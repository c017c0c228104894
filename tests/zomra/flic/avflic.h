// Frames of an animation file as FFmpeg's FLIC decoder (libavcodec) sees them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AvFrame {
    std::vector<uint8_t> pixels;  // width × height
    std::vector<uint8_t> palette; // 768 bytes
};

// Every frame of the file; empty when FFmpeg cannot open or decode it.
std::vector<AvFrame> DecodeWithFFmpeg(const std::string& path, int* pWidth, int* pHeight);
