// The reader of Standard MIDI Files (formats 0, 1 and 2, metrical and SMPTE divisions).
#include "platform/mm/midifile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

// Events of one track in ticks, before the tempo map turns them into time.
struct TickEvent {
    // 64 bits wide, because the sum of many 28-bit deltas could wrap a 32-bit count.
    uint64_t tick;
    uint32_t order; // keeps events of equal time in file order
    uint8_t status, data1, data2;
    uint32_t tempo; // for tempo changes (status 0xFF), microseconds per quarter note
};

// A bounds-checked cursor over one track's bytes. at_ stays at or below n_, which the subtraction
// in Skip relies on.
class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool Byte(uint8_t* v) {
        if (at_ >= n_) return false;
        *v = p_[at_++];
        return true;
    }
    // Seven bits per byte, highest first, with the top bit set on all but the last: 0x81 0x48
    // gives 1 * 128 + 72 = 200. A fourth byte that still has its top bit set fails.
    bool Var(uint32_t* v) {
        // A variable-length number has at most four bytes.
        *v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(&b)) return false;
            *v = (*v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Skip(uint32_t count) {
        // Compared with what is left, since at_ + count could wrap where size_t is 32 bits.
        if (count > n_ - at_) return false;
        at_ += count;
        return true;
    }
    const uint8_t* Here() const { return p_ + at_; }
    bool AtEnd() const { return at_ >= n_; }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
};

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t Be16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// Program change and channel pressure carry one data byte. Valid for channel messages, below 0xF0.
int DataBytes(uint8_t status) {
    uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Appends one track's events to the shared list. order runs on from track to track and endTick
// rises to the latest tick seen, so both must be handed on unchanged. After a failure the list may
// hold part of the track.
bool ReadTrack(const uint8_t* data, uint32_t size, uint64_t tickBase, std::vector<TickEvent>* out,
               uint64_t* endTick, uint32_t* order, std::string* error) {
    Reader r(data, size);
    uint64_t tick = tickBase;
    uint8_t running = 0;
    while (!r.AtEnd()) {
        uint32_t delta;
        uint8_t status;
        if (!r.Var(&delta) || !r.Byte(&status)) {
            *error = "an event runs past the end of its track";
            return false;
        }
        // Counted before the kind of event is known, so skipped events also move time on and
        // lengthen the song.
        tick += delta;
        *endTick = std::max(*endTick, tick);
        uint8_t first = 0;
        if (status < 0x80) {
            // Running status: this byte is the first data byte of a message like the last one.
            if (!running) {
                *error = "a data byte without a status";
                return false;
            }
            // After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another 0x90 message: 3E
            // becomes its first data byte and 40 is read below as its second.
            first = status;
            status = running;
        } else if (status < 0xF0) {
            running = status;
            if (!r.Byte(&first)) {
                *error = "an event runs past the end of its track";
                return false;
            }
        }
        if (status < 0xF0) {
            uint8_t second = 0;
            if (DataBytes(status) == 2 && !r.Byte(&second)) {
                *error = "an event runs past the end of its track";
                return false;
            }
            out->push_back(TickEvent{tick, (*order)++, status, uint8_t(first & 0x7F),
                                     uint8_t(second & 0x7F), 0});
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            uint32_t len;
            if (!r.Var(&len) || !r.Skip(len)) {
                *error = "a system-exclusive message runs past the end of its track";
                return false;
            }
            continue;
        }
        if (status != 0xFF) {
            *error = "an unknown status byte";
            return false;
        }
        uint8_t type;
        uint32_t len;
        if (!r.Byte(&type) || !r.Var(&len)) {
            *error = "a meta event runs past the end of its track";
            return false;
        }
        // Taken before Skip moves the cursor, and read after Skip has confirmed that the bytes
        // exist.
        const uint8_t* body = r.Here();
        if (!r.Skip(len)) {
            *error = "a meta event runs past the end of its track";
            return false;
        }
        // The bytes 07 A1 20 give 500000 microseconds per quarter note, or 120 beats a minute. A
        // tempo of 0 is dropped, as it would put all later ticks at one moment.
        if (type == 0x51 && len == 3) {
            uint32_t tempo = uint32_t(body[0]) << 16 | uint32_t(body[1]) << 8 | body[2];
            if (tempo) out->push_back(TickEvent{tick, (*order)++, 0xFF, 0, 0, tempo});
        } else if (type == 0x2F) {
            // End of track: its own delta is already in endTick, and bytes after it in the chunk
            // are ignored.
            return true;
        }
    }
    return true;
}

} // namespace

// Collects the events of the tracks in ticks, sorts them, then walks them once to turn ticks into
// microseconds. The song is cleared first and filled after the last check, so a failure leaves it
// empty.
bool ParseMidiFile(const uint8_t* data, size_t size, MidiSong* song, std::string* error) {
    *song = MidiSong();
    std::string sink;
    if (!error) error = &sink;
    // 14 bytes are the chunk's id and length plus the three header fields, so the reads below stay
    // inside the data.
    if (size < 14 || Be32(data) != 0x4D546864 /* MThd */) {
        *error = "not a MIDI file";
        return false;
    }
    uint32_t headerLen = Be32(data + 4);
    if (headerLen < 6 || headerLen > size - 8) {
        *error = "the header chunk runs past the end of the file";
        return false;
    }
    uint16_t format = Be16(data + 8);
    uint16_t tracks = Be16(data + 10);
    uint16_t division = Be16(data + 12);
    if (format > 2 || division == 0) {
        *error = "an unknown format or a division of 0";
        return false;
    }
    std::vector<TickEvent> events;
    uint32_t order = 0;
    uint64_t endTick = 0;
    size_t at = 8 + size_t(headerLen);
    int found = 0;
    // Chunks with another id are stepped over and do not count as tracks. Whatever follows the
    // last declared track is not read.
    while (found < tracks && at + 8 <= size) {
        uint32_t id = Be32(data + at);
        uint32_t len = Be32(data + at + 4);
        at += 8;
        if (len > size - at) {
            *error = "a chunk runs past the end of the file";
            return false;
        }
        if (id == 0x4D54726B /* MTrk */) {
            // Tracks of a format 2 file are separate patterns, played one after the other.
            uint64_t base = format == 2 ? endTick : 0;
            if (!ReadTrack(data + at, len, base, &events, &endTick, &order, error)) return false;
            ++found;
        }
        at += len;
    }
    if (found < tracks) {
        *error = "fewer tracks than the header says";
        return false;
    }
    // Merges the tracks. At equal ticks the earlier track goes first, so its tempo change takes
    // effect before a later track's notes.
    std::stable_sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    // Ticks to time: SMPTE divisions tick at a fixed rate; metrical ones follow the tempo map.
    bool smpte = division & 0x8000;
    double usPerTickFixed = 0;
    if (smpte) {
        // The high byte is the negated frame rate, the low byte the ticks per frame: 0xE728 is 25
        // frames of 40 ticks, or 1000 microseconds a tick.
        int fps = -int8_t(division >> 8);
        int sub = division & 0xFF;
        if (fps <= 0 || sub == 0) {
            *error = "a bad SMPTE division";
            return false;
        }
        usPerTickFixed = 1e6 / (double(fps == 29 ? 29.97 : fps) * sub);
    }
    uint32_t tempo = 500000;
    uint64_t lastTick = 0;
    double lastUs = 0;
    // Counts from the last tempo change, so ticks must come in ascending order. With a division of
    // 480, tick 960 is at 1000000; if the tempo becomes 250000 there, tick 1440 is at 1250000.
    auto toUs = [&](uint64_t tick) {
        if (smpte) return double(tick) * usPerTickFixed;
        return lastUs + double(tick - lastTick) * tempo / division;
    };
    song->events.reserve(events.size());
    for (const TickEvent& e : events) {
        double us = toUs(e.tick);
        if (e.status == 0xFF) {
            // us was worked out with the old tempo, which holds up to this tick; the new one
            // applies from here.
            lastUs = us;
            lastTick = e.tick;
            tempo = e.tempo;
            continue;
        }
        // Rounded on output, while lastUs stays a double, so rounding errors do not add up over
        // tempo changes.
        song->events.push_back(MidiEvent{uint64_t(us + 0.5), e.status, e.data1, e.data2});
    }
    song->lengthUs = uint64_t(toUs(std::max(endTick, lastTick)) + 0.5);
    return true;
}

// Reads the whole file into memory. If it cannot be opened, out is left as it was, unlike after a
// parse failure.
bool LoadMidiFile(const std::string& hostPath, MidiSong* out, std::string* error) {
    std::ifstream f(hostPath, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot open the file";
        return false;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)),
                              std::istreambuf_iterator<char>());
    return ParseMidiFile(data.data(), data.size(), out, error);
}

} // namespace platform
