// Standard MIDI Files read into one time-ordered list of channel events, with the file's tempo
// map applied, so that players only need to send each event at its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct MidiEvent {
    uint64_t timeUs; // from the start of the file
    uint8_t status;  // a channel message: 0x80..0xEF
    uint8_t data1;
    uint8_t data2;
};

struct MidiSong {
    std::vector<MidiEvent> events; // ordered by time, then by their order in the file
    uint64_t lengthUs = 0;         // the time of the last event of any track, meta events included
};

// False for anything that is not a well-formed file: a missing header, chunk lengths that run
// past the data, events that run past their chunk, a division of 0. `error` says why.
bool ParseMidiFile(const uint8_t* data, size_t size, MidiSong* out, std::string* error);
bool LoadMidiFile(const std::string& hostPath, MidiSong* out, std::string* error);

} // namespace platform
