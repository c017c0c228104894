// Fuzz target: Standard MIDI Files read into their time-ordered events, which must stay channel
// messages in order and within the song's length.
#include <cstddef>
#include <cstdint>

#include "platform/mm/midifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MidiSong song;
    std::string error;
    if (!platform::ParseMidiFile(data, size, &song, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    uint64_t last = 0;
    for (const platform::MidiEvent& e : song.events) {
        if (e.timeUs < last || e.timeUs > song.lengthUs) __builtin_trap();
        if (e.status < 0x80 || e.status >= 0xF0 || e.data1 >= 0x80 || e.data2 >= 0x80)
            __builtin_trap();
        last = e.timeUs;
    }
    return 0;
}
