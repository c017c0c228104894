// Test media made by programs nobody here wrote (SoX, ffmpeg) and by a small MIDI writer, in a
// scratch folder that the platform sees as drive D:, the CD drive.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testmedia {

// Runs a shell command of the test's own making; true when it succeeded.
inline bool Run(const std::string& cmd) {
    return system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Puts `cue` in as the disc's only cue sheet (none when null), as a changed disc in the drive.
inline void ReplaceCue(const std::string& disc, const char* cue) {
    Run("rm -f '" + disc + "'/*.cue");
    if (cue) WriteFile(disc + "/disc.cue", cue);
}

inline std::string ReadFile(const std::string& path) {
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

// A Standard MIDI File put together event by event.
class MidiWriter {
  public:
    explicit MidiWriter(uint16_t division = 480) : division_(division) {}
    // Starts a new track chunk; events go to the last track started.
    MidiWriter& Track() {
        tracks_.emplace_back();
        return *this;
    }
    MidiWriter& Event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
        Var(delta);
        for (uint8_t b : bytes)
            tracks_.back().push_back(char(b));
        return *this;
    }
    MidiWriter& Tempo(uint32_t delta, uint32_t usPerQuarter) {
        return Event(delta, {0xFF, 0x51, 0x03, uint8_t(usPerQuarter >> 16),
                             uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)});
    }
    MidiWriter& End(uint32_t delta) { return Event(delta, {0xFF, 0x2F, 0x00}); }
    // `lengthFix` is added to every track chunk's stated length (a lying length).
    std::string Bytes(uint16_t format = 1, int32_t lengthFix = 0) const {
        std::string out = "MThd";
        Be32(&out, 6);
        Be16(&out, format);
        Be16(&out, uint16_t(tracks_.size()));
        Be16(&out, division_);
        for (const std::string& t : tracks_) {
            out += "MTrk";
            Be32(&out, uint32_t(int32_t(t.size()) + lengthFix));
            out += t;
        }
        return out;
    }

  private:
    void Var(uint32_t v) {
        char bytes[5];
        int n = 0;
        bytes[n++] = char(v & 0x7F);
        while (v >>= 7)
            bytes[n++] = char(0x80 | (v & 0x7F));
        while (n)
            tracks_.back().push_back(bytes[--n]);
    }
    static void Be32(std::string* s, uint32_t v) {
        for (int i = 3; i >= 0; --i)
            s->push_back(char(v >> (8 * i)));
    }
    static void Be16(std::string* s, uint16_t v) {
        s->push_back(char(v >> 8));
        s->push_back(char(v));
    }

    uint16_t division_;
    std::vector<std::string> tracks_;
};

// A song of two tracks: 480 ticks a quarter; 1 s at 120 bpm, then 1 s at 60 bpm: 2000 ms.
inline std::string TwoSecondSong() {
    MidiWriter w;
    w.Track().Tempo(0, 500000).Tempo(960, 1000000).End(480);
    w.Track().Event(0, {0xC0, 0}).Event(0, {0x90, 60, 100}).Event(480, {60, 0});
    w.Event(0, {0x90, 64, 100}).Event(960, {0x80, 64, 0}).End(0);
    return w.Bytes();
}

// CD audio (stereo, 16 bits, 44.1 kHz) of the given seconds, a tone made by SoX.
inline bool MakeCdWave(const std::string& path, const char* seconds, int hz) {
    return Run("sox -n -r 44100 -c 2 -b 16 '" + path + "' synth " + seconds + " sine " +
               std::to_string(hz));
}

// A disc of three tracks: 1 s, 1.5 s and 0.5 s (75, 112 and 37 CD frames), tracks 1 and 2 in
// one file.
inline bool MakeDisc(const std::string& dir) {
    if (!MakeCdWave(dir + "/t1.wav", "1.0", 440) || !MakeCdWave(dir + "/t2.wav", "1.5", 660) ||
        !Run("sox '" + dir + "/t1.wav' '" + dir + "/t2.wav' '" + dir + "/a.wav'") ||
        !MakeCdWave(dir + "/b.wav", "0.5", 880))
        return false;
    WriteFile(dir + "/disc.cue", "REM made for a test\n"
                                 "FILE \"a.wav\" WAVE\n"
                                 "  TRACK 01 AUDIO\n"
                                 "    INDEX 01 00:00:00\n"
                                 "  TRACK 02 AUDIO\n"
                                 "    INDEX 00 00:00:70\n"
                                 "    INDEX 01 00:01:00\n"
                                 "FILE \"B.WAV\" WAVE\n"
                                 "  TRACK 03 AUDIO\n"
                                 "    INDEX 01 00:00:00\n");
    return true;
}

// A short clip of ffmpeg's test pattern in AVI: by default MJPEG, 1 s at 10 frames a second.
// `codec` holds ffmpeg's options for the video stream.
inline bool MakeClip(const std::string& path, int width = 64, int height = 48, int rate = 10,
                     int seconds = 1, const std::string& codec = "-c:v mjpeg -q:v 3") {
    return Run("ffmpeg -nostdin -y -f lavfi -i testsrc=size=" + std::to_string(width) + "x" +
               std::to_string(height) + ":rate=" + std::to_string(rate) + " -t " +
               std::to_string(seconds) + " " + codec + " '" + path + "'");
}

// ffmpeg's own decoding of a clip's first frame, as RGB24.
inline std::string FfmpegFirstFrame(const std::string& clip) {
    std::string out = clip + ".rgb";
    if (!Run("ffmpeg -nostdin -y -i '" + clip + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 '" + out +
             "'"))
        return "";
    return ReadFile(out);
}

} // namespace testmedia
