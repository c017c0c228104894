// Cue sheets: the text that lays an audio disc's tracks over one or more track files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// CD audio frames: 75 to the second, 588 stereo 16-bit samples each.
const uint32_t kCdFramesPerSecond = 75;
const uint32_t kCdBytesPerFrame = 2352;

struct CueFile {
    std::string name; // as the sheet spells it
    bool wave;        // WAVE: a RIFF file; otherwise raw CD audio (BINARY, MOTOROLA ...)
    bool bigEndian;   // MOTOROLA: raw samples with the high byte first
};

struct CueTrack {
    int number;     // 1..99
    size_t file;    // index into CueSheet::files
    uint32_t start; // INDEX 01, in CD frames from the start of its file
};

struct CueSheet {
    std::vector<CueFile> files;
    std::vector<CueTrack> tracks; // in disc order
};

// False for a sheet the player cannot lay out: no track, a track before any FILE, a track that
// is not audio, track numbers that do not rise by one from 1, a track without INDEX 01, tracks
// of one file whose starts do not rise. `error` says which line and why.
bool ParseCueSheet(const char* text, size_t size, CueSheet* out, std::string* error);

} // namespace platform
