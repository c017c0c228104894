// Fuzz target: cue sheets laid out as tracks over files; an accepted sheet numbers its tracks
// from 1 up, names a file for each, and starts the tracks of one file in order.
#include <cstddef>
#include <cstdint>

#include "platform/mm/cuesheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::CueSheet sheet;
    std::string error;
    if (!platform::ParseCueSheet(reinterpret_cast<const char*>(data), size, &sheet, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (sheet.tracks.empty()) __builtin_trap();
    for (size_t i = 0; i < sheet.tracks.size(); ++i) {
        const platform::CueTrack& t = sheet.tracks[i];
        if (t.number != int(i) + 1 || t.file >= sheet.files.size()) __builtin_trap();
        if (i && sheet.tracks[i - 1].file == t.file && sheet.tracks[i - 1].start >= t.start)
            __builtin_trap();
        if (i && sheet.tracks[i - 1].file > t.file) __builtin_trap();
    }
    return 0;
}
