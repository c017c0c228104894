// The MIDI-file and cue-sheet readers: layouts they accept with the times they compute, and
// damaged input they refuse.
#include <gtest/gtest.h>

#include "platform/mm/cuesheet.h"
#include "platform/mm/midifile.h"
#include "testmedia.h"

using namespace platform;
using testmedia::MidiWriter;

namespace {

// Checks the two readers on input built in memory. Parse and ParseCue hand a string over as
// pointer and length, and the tests then look at the filled song or sheet. Accepted input is
// compared with times worked out by hand, in microseconds for songs and in CD frames, 75 a second,
// for discs. Refused input must give both a false result and an error text.
bool Parse(const std::string& bytes, MidiSong* song, std::string* error = nullptr) {
    return ParseMidiFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), song, error);
}

TEST(MidiFile, TempoChangesOfOneTrackTimeTheEventsOfAnother) {
    MidiSong song;
    ASSERT_TRUE(Parse(testmedia::TwoSecondSong(), &song));
    EXPECT_EQ(song.lengthUs, 2000000u);
    // Program change, note on 60, its running-status note off, note on 64, its note off.
    ASSERT_EQ(song.events.size(), 5u);
    // The second note ends at tick 480 + 960 = 1440. The first 960 ticks take 1 s at 500000 us a
    // quarter, and the other 480 take 1 s at 1000000, which makes 2000000. The tempo events are in
    // the first track and the notes in the second, so the reader has to merge both by tick.
    const uint64_t times[] = {0, 0, 500000, 500000, 2000000};
    for (size_t i = 0; i < song.events.size(); ++i)
        EXPECT_EQ(song.events[i].timeUs, times[i]) << "event " << i;
    // The running-status note off keeps its written form, a note on with velocity 0; it is not
    // turned into 0x80.
    EXPECT_EQ(song.events[2].status, 0x90);
    EXPECT_EQ(song.events[2].data2, 0);
}

TEST(MidiFile, TimingsOfTheOtherLayouts) {
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t lengthUs;
    };
    // Format 2: patterns follow each other. SMPTE: 25 frames of 40 ticks, 1 ms a tick.
    MidiWriter f2;
    // No tempo is set, so the default of 120 bpm holds: 480 ticks are 0.5 s and 960 are 1 s.
    // Patterns in a row give 1.5 s; played together they would give only 1 s.
    f2.Track().Event(0, {0x90, 60, 1}).End(480);
    f2.Track().Event(0, {0x90, 62, 1}).End(960);
    // As a signed byte 0xE7 is -25, and 0x28 is 40, so a second has 25 * 40 = 1000 ticks and the
    // note off at tick 1500 falls at 1.5 s.
    MidiWriter smpte(uint16_t(0xE728)); // -25 fps, 40 ticks a frame
    smpte.Track().Event(0, {0x90, 60, 1}).Event(1500, {0x80, 60, 0}).End(0);
    MidiWriter sysex;
    // The byte 0x03 counts the three bytes after it. Skipping a wrong number would misread the
    // next delta; done right, 240 + 240 ticks give 0.5 s.
    sysex.Track().Event(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}).Event(240, {0xB0, 7, 100}).End(240);
    MidiWriter noEnd; // a track may end with its chunk instead of an end event
    noEnd.Track().Event(480, {0x90, 60, 1});
    const Case cases[] = {
        {"format 2", f2.Bytes(2), 1500000},
        {"SMPTE division", smpte.Bytes(0), 1500000},
        {"system exclusive skipped", sysex.Bytes(0), 500000},
        {"no end-of-track event", noEnd.Bytes(0), 500000},
    };
    for (const Case& c : cases) {
        MidiSong song;
        std::string error;
        ASSERT_TRUE(Parse(c.bytes, &song, &error)) << c.what << ": " << error;
        EXPECT_EQ(song.lengthUs, c.lengthUs) << c.what;
    }
}

TEST(MidiFile, RefusesDamagedFiles) {
    std::string good = testmedia::TwoSecondSong();
    MidiWriter runningFirst;
    // 60 has its top bit clear, so it is a data byte, and at the start of a track there is no
    // earlier status to reuse.
    runningFirst.Track().Event(0, {60, 100}).End(0);
    MidiWriter cutEvent;
    cutEvent.Track().Event(0, {0x90, 60});
    MidiWriter longMeta;
    // The meta event claims 0x40 = 64 bytes of text, but its chunk ends after one.
    longMeta.Track().Event(0, {0xFF, 0x01, 0x40, 'x'});
    std::string zeroDivision = good;
    // The division is the header's last field: 4 bytes of tag, 4 of length, 2 of format and 2 of
    // track count put it at offsets 12 and 13.
    zeroDivision[12] = zeroDivision[13] = 0;
    // The two wrong lengths work in opposite ways. With 100 added, the chunk claims bytes the file
    // does not have. With 3 taken off, the 11 bytes of tempo and end events are stated as 8, which
    // cuts the end event after its delta.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a MIDI file", "RIFF\x10\0\0\0WAVEfmt "},
        {"header only", good.substr(0, 14)},
        {"chunk lengths past the end", MidiWriter().Track().End(0).Bytes(1, 100)},
        {"chunk lengths too short",
         testmedia::MidiWriter().Track().Tempo(0, 500000).End(0).Bytes(1, -3)},
        {"truncated", good.substr(0, good.size() - 5)},
        {"data byte without status", runningFirst.Bytes(0)},
        {"event cut by its chunk", cutEvent.Bytes(0)},
        {"meta event longer than its chunk", longMeta.Bytes(0)},
        {"division of 0", zeroDivision},
    };
    for (const auto& c : cases) {
        MidiSong song;
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, &song, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

bool ParseCue(const std::string& text, CueSheet* sheet, std::string* error = nullptr) {
    return ParseCueSheet(text.data(), text.size(), sheet, error);
}

TEST(CueSheet, LaysTracksOverTheirFiles) {
    CueSheet sheet;
    std::string error;
    // The sheet starts with a UTF-8 byte order mark, ends its lines in CR LF and mixes quoted and
    // bare file names; none of this may upset the reader.
    ASSERT_TRUE(ParseCue("\xEF\xBB\xBFREM COMMENT x\r\n"
                         "PERFORMER \"Someone\"\r\n"
                         "FILE \"side one.wav\" WAVE\r\n"
                         "  TRACK 01 AUDIO\r\n"
                         "    TITLE \"First\"\r\n"
                         "    INDEX 01 00:00:00\r\n"
                         "  TRACK 02 AUDIO\r\n"
                         "    PREGAP 00:02:00\r\n"
                         "    INDEX 00 01:00:00\r\n"
                         "    INDEX 01 01:02:10\r\n"
                         "FILE raw.bin BINARY\r\n"
                         "  TRACK 03 AUDIO\r\n"
                         "    INDEX 01 00:00:00\r\n",
                         &sheet, &error))
        << error;
    ASSERT_EQ(sheet.files.size(), 2u);
    EXPECT_EQ(sheet.files[0].name, "side one.wav");
    EXPECT_TRUE(sheet.files[0].wave);
    EXPECT_FALSE(sheet.files[1].wave);
    ASSERT_EQ(sheet.tracks.size(), 3u);
    // The start comes from INDEX 01 at 01:02:10, so 62 * 75 + 10 = 4660 frames. Neither INDEX 00
    // (frame 4500) nor the two seconds of PREGAP enter into it.
    EXPECT_EQ(sheet.tracks[1].start, (62u * 75) + 10);
    EXPECT_EQ(sheet.tracks[1].file, 0u);
    EXPECT_EQ(sheet.tracks[2].file, 1u);
}

TEST(CueSheet, ATrackWhoseGapEndsOneFileStartsInTheNext) {
    CueSheet sheet;
    ASSERT_TRUE(ParseCue("FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                         "TRACK 02 AUDIO\nINDEX 00 00:50:00\n"
                         "FILE b.wav WAVE\nINDEX 01 00:00:00\n",
                         &sheet));
    // Track 2 is declared under a.wav, but its INDEX 01 follows the second FILE line, and that
    // index decides the file.
    EXPECT_EQ(sheet.tracks[1].file, 1u);
}

TEST(CueSheet, RefusesSheetsThePlayerCannotLayOut) {
    // Times are minutes, seconds and frames, so 75 is too large both for seconds (at most 59) and
    // for frames (at most 74). In the overlapping sheet track 2 would start at frame 375, before
    // track 1 at 750.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"no track", "FILE a.wav WAVE\n"},
        {"track before file", "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"},
        {"not audio", "FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"},
        {"out of order", "FILE a.wav WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n"},
        {"numbers skip",
         "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:01:00\n"},
        {"overlapping",
         "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:10:00\nTRACK 02 AUDIO\nINDEX 01 00:05:00\n"},
        {"no INDEX 01", "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 00 00:00:00\n"},
        {"bad time", "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:75:00\n"},
        {"bad frames", "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n"},
        {"unknown file type", "FILE a.mp3 MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"},
        {"file without type", "FILE a.wav\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"},
    };
    for (const auto& c : cases) {
        CueSheet sheet;
        std::string error;
        EXPECT_FALSE(ParseCue(c.text, &sheet, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
