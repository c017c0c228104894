// The cue-sheet reader: FILE, TRACK and INDEX lines; everything else (titles, flags, gaps) is
// description the player has no use for.
#include "platform/mm/cuesheet.h"

#include <cctype>
#include <cstring>

namespace platform {

namespace {

// Splits one line into words; a word in double quotes may hold spaces.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isspace(uint8_t(line[i])))
            ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            // Without a closing quote the word runs to the end of the line. That leaves i one past
            // the end, which both loop tests allow for. An empty pair of quotes still yields a
            // word, an empty one.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = line.size();
            w = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            // A quote met inside an unquoted word is an ordinary character, so ab"c d" becomes the
            // two words ab"c and d".
            while (i < line.size() && !isspace(uint8_t(line[i])))
                w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}

// Only `w` is folded to upper case, so `keyword` has to be passed in capitals: "file" and "File"
// both match "FILE".
bool Upper(const std::string& w, const char* keyword) {
    if (w.size() != strlen(keyword)) return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (toupper(uint8_t(w[i])) != keyword[i]) return false;
    return true;
}

// Decimal digits only, with no sign. The limit of three digits keeps v at 999 or less, so it
// cannot overflow, and `out` is written only on success.
bool Number(const std::string& w, int max, int* out) {
    if (w.empty() || w.size() > 3) return false;
    int v = 0;
    for (char c : w) {
        if (!isdigit(uint8_t(c))) return false;
        v = v * 10 + (c - '0');
    }
    if (v > max) return false;
    *out = v;
    return true;
}

// "mm:ss:ff" as frames.
bool Msf(const std::string& w, uint32_t* out) {
    // The first and the last colon cut out three parts. A single colon makes a equal b and is
    // refused; with more than two, the middle part holds a colon and fails in Number.
    size_t a = w.find(':'), b = w.rfind(':');
    if (a == std::string::npos || a == b) return false;
    int m, s, f;
    // 00:02:10 gives (0 * 60 + 2) * 75 + 10 = 160. The largest time, 999:59:74, gives 4499999, so
    // no real start can equal the UINT32_MAX that marks a missing one.
    if (!Number(w.substr(0, a), 999, &m) || !Number(w.substr(a + 1, b - a - 1), 59, &s) ||
        !Number(w.substr(b + 1), 74, &f))
        return false;
    *out = uint32_t((m * 60 + s) * 75 + f);
    return true;
}

} // namespace

// One pass over the lines. `out` is emptied first and filled as lines are read, so after a failure
// it may hold part of a sheet.
bool ParseCueSheet(const char* text, size_t size, CueSheet* out, std::string* error) {
    *out = CueSheet();
    std::string sink;
    if (!error) error = &sink;
    size_t at = 0;
    int lineNo = 0;
    bool inAudioTrack = false;
    auto fail = [&](const char* why) {
        *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // A track is pushed with start UINT32_MAX, which stands until its INDEX 01 is read.
    auto trackComplete = [&]() {
        return out->tracks.empty() || out->tracks.back().start != UINT32_MAX;
    };
    // A UTF-8 byte-order mark may lead the sheet.
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) at = 3;
    while (at < size) {
        size_t end = at;
        while (end < size && text[end] != '\n' && text[end] != '\r')
            ++end;
        std::string line(text + at, end - at);
        at = end + 1;
        if (line.find('\0') != std::string::npos) return fail("a NUL byte");
        ++lineNo;
        std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        if (Upper(w[0], "FILE")) {
            if (w.size() < 3) return fail("FILE needs a name and a type");
            bool wave = Upper(w[2], "WAVE");
            if (!wave && !Upper(w[2], "BINARY") && !Upper(w[2], "MOTOROLA"))
                return fail("a file type the player cannot read");
            out->files.push_back(CueFile{w[1], wave, Upper(w[2], "MOTOROLA")});
            // A track whose gap ends the file before starts in this one.
            if (!trackComplete()) out->tracks.back().file = out->files.size() - 1;
        } else if (Upper(w[0], "TRACK")) {
            int n;
            if (w.size() < 3 || !Number(w[1], 99, &n))
                return fail("TRACK needs a number and a kind");
            if (out->files.empty()) return fail("a track before any FILE");
            if (!trackComplete()) return fail("a track without INDEX 01");
            if (!Upper(w[2], "AUDIO")) return fail("a track that is not audio");
            // Numbering starts at 1 and rises by one, so a track's number is its index in `tracks`
            // plus one.
            int expected = out->tracks.empty() ? 1 : out->tracks.back().number + 1;
            if (n != expected) return fail("track numbers out of order");
            out->tracks.push_back(CueTrack{n, out->files.size() - 1, UINT32_MAX});
            inAudioTrack = true;
        } else if (Upper(w[0], "INDEX")) {
            int idx;
            uint32_t frames;
            if (w.size() < 3 || !Number(w[1], 99, &idx) || !Msf(w[2], &frames))
                return fail("INDEX needs a number and a time mm:ss:ff");
            // The flag is set once a track has been pushed and is not cleared, so back() below has
            // an element.
            if (!inAudioTrack) return fail("INDEX outside a track");
            CueTrack& t = out->tracks.back();
            // Other indexes, such as the gap's INDEX 00, do not move the start, and a repeated
            // INDEX 01 is ignored: the first one counts.
            if (idx != 1 || t.start != UINT32_MAX) continue;
            // Tracks of one file must follow each other; an earlier start would overlap.
            size_t n = out->tracks.size();
            // Equal starts are refused too, as the earlier track would be empty. Tracks in
            // different files are not compared, since each file counts its frames from 0.
            if (n >= 2 && out->tracks[n - 2].file == t.file && out->tracks[n - 2].start >= frames)
                return fail("tracks overlap");
            t.start = frames;
        }
    }
    if (out->tracks.empty()) return fail("no track");
    // The check on a TRACK line covers only the track before it, so the last track is checked
    // here.
    if (!trackComplete()) return fail("a track without INDEX 01");
    return true;
}

} // namespace platform
