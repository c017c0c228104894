// The "cdaudio" device: the machine's one CD drive, whose disc is a disc image (a cue sheet with
// its track files) in the folder the drive letter maps to. No image means no disc; the door is a
// state of the drive, and closing it reads the disc again.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/kernel/paths.h"
#include "platform/mm/audio.h"
#include "platform/mm/cuesheet.h"
#include "platform/mm/mcidevice.h"

namespace platform {

namespace {

uint32_t FramesToMs(uint64_t frames) {
    // Rounded up, so that the frame of a position converted back is the same frame.
    return uint32_t((frames * 1000 + kCdFramesPerSecond - 1) / kCdFramesPerSecond);
}
uint64_t MsToFrames(uint32_t ms) {
    return uint64_t(ms) * kCdFramesPerSecond / 1000;
}

struct TrackFile {
    std::string hostPath;
    uint64_t dataOffset; // where the samples start
    uint64_t frames;     // CD frames of samples
    bool bigEndian;
};

struct Track {
    size_t file;
    uint64_t fileFrame; // where the track starts in its file
    uint64_t discFrame; // where it starts on the disc
    uint64_t frames;
};

struct Disc {
    std::vector<TrackFile> files;
    std::vector<Track> tracks;
    uint64_t frames = 0;
};

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// The samples of a WAVE track file: CD audio only (stereo, 16 bits, 44.1 kHz PCM).
bool ReadWaveLayout(const std::string& path, uint64_t* offset, uint64_t* bytes) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t head[12];
    bool ok = fread(head, 1, 12, f) == 12 && memcmp(head, "RIFF", 4) == 0 &&
              memcmp(head + 8, "WAVE", 4) == 0;
    bool fmtOk = false;
    uint64_t at = 12;
    while (ok) {
        uint8_t chunk[8];
        if (fread(chunk, 1, 8, f) != 8) break;
        uint32_t len = Le32(chunk + 4);
        at += 8;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[16];
            if (len < 16 || fread(fmt, 1, 16, f) != 16) break;
            fmtOk = Le16(fmt) == 1 && Le16(fmt + 2) == 2 && Le32(fmt + 4) == 44100 &&
                    Le16(fmt + 14) == 16;
            fseek(f, long(at + len + (len & 1)), SEEK_SET);
        } else if (memcmp(chunk, "data", 4) == 0) {
            struct stat st;
            if (fstat(fileno(f), &st) != 0) break;
            *offset = at;
            // A data length past the end of the file (a file cut short) counts what is there.
            *bytes = std::min<uint64_t>(len, uint64_t(st.st_size) - at);
            fclose(f);
            return fmtOk;
        } else {
            if (fseek(f, long(at + len + (len & 1)), SEEK_SET) != 0) break;
        }
        at += len + (len & 1);
    }
    fclose(f);
    return false;
}

// MCIERR_DEVICE_NOT_READY when there is no image in `dir`, MCIERR_INVALID_FILE for a damaged one.
MCIERROR LoadDisc(const std::string& dir, std::shared_ptr<Disc>* out) {
    std::vector<std::string> sheets;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (EndsWithNoCase(e->d_name, ".cue")) sheets.push_back(e->d_name);
        closedir(d);
    }
    if (sheets.empty()) return MCIERR_DEVICE_NOT_READY;
    std::sort(sheets.begin(), sheets.end());
    std::ifstream in(dir + "/" + sheets[0], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CueSheet sheet;
    if (!ParseCueSheet(text.data(), text.size(), &sheet, nullptr)) return MCIERR_INVALID_FILE;
    auto disc = std::make_shared<Disc>();
    for (const CueFile& cf : sheet.files) {
        std::string name = FindInDirNoCase(dir, cf.name);
        std::string path = dir + "/" + name;
        if (name.empty() || !IsHostFile(path)) return MCIERR_INVALID_FILE;
        uint64_t offset = 0, bytes = 0;
        if (cf.wave) {
            if (!ReadWaveLayout(path, &offset, &bytes)) return MCIERR_INVALID_FILE;
        } else {
            struct stat st;
            if (stat(path.c_str(), &st) != 0) return MCIERR_INVALID_FILE;
            bytes = uint64_t(st.st_size);
        }
        disc->files.push_back(TrackFile{path, offset, bytes / kCdBytesPerFrame, cf.bigEndian});
    }
    for (size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& ct = sheet.tracks[i];
        const TrackFile& file = disc->files[ct.file];
        bool nextInFile = i + 1 < sheet.tracks.size() && sheet.tracks[i + 1].file == ct.file;
        uint64_t end = nextInFile ? sheet.tracks[i + 1].start : file.frames;
        if (end > file.frames || ct.start >= end) return MCIERR_INVALID_FILE;
        disc->tracks.push_back(Track{ct.file, ct.start, disc->frames, end - ct.start});
        disc->frames += end - ct.start;
    }
    *out = disc;
    return 0;
}

// The drive: where its disc is found, the door, the disc read when the door last closed.
struct Drive {
    bool loaded = false;
    bool doorOpen = false;
    MCIERROR error = MCIERR_DEVICE_NOT_READY;
    std::shared_ptr<Disc> disc;
};

Drive& TheDrive() {
    static Drive drive;
    return drive;
}

// ZOMRA_CDROM names the drive letter of the CD drive; without it the CD drive is the first of
// D: to Z: whose folder holds a cue sheet.
std::string DriveFolder() {
    if (const char* env = getenv("ZOMRA_CDROM"))
        if (isalpha(uint8_t(env[0]))) return DriveRoot(toupper(uint8_t(env[0])) - 'A' + 1);
    for (int drive = 4; drive <= 26; ++drive) {
        std::string root = DriveRoot(drive);
        if (root.empty()) continue;
        if (DIR* d = opendir(root.c_str())) {
            bool found = false;
            while (dirent* e = readdir(d))
                found = found || EndsWithNoCase(e->d_name, ".cue");
            closedir(d);
            if (found) return root;
        }
    }
    return "";
}

void ReadDisc(Drive& drive) {
    drive.disc.reset();
    std::string folder = DriveFolder();
    drive.error = folder.empty() ? MCIERR_DEVICE_NOT_READY : LoadDisc(folder, &drive.disc);
    drive.loaded = true;
}

// The disc's samples from one frame to another, read on the audio thread.
class DiscStream : public AudioStream {
  public:
    DiscStream(std::shared_ptr<Disc> disc, uint64_t fromFrame, uint64_t toFrame)
        : disc_(std::move(disc)), sample_(fromFrame * 588), end_(toFrame * 588) {}
    ~DiscStream() override {
        for (FILE* f : open_)
            if (f) fclose(f);
    }

    void Render(int16_t* out, size_t frames) override {
        while (frames && sample_ < end_) {
            // The track that holds the next sample.
            uint64_t frame = sample_ / 588;
            const Track* t = &disc_->tracks.back();
            for (const Track& tr : disc_->tracks)
                if (frame < tr.discFrame + tr.frames) {
                    t = &tr;
                    break;
                }
            uint64_t trackEnd = (t->discFrame + t->frames) * 588;
            size_t n =
                size_t(std::min<uint64_t>({frames, end_ - sample_, trackEnd - sample_, 4096}));
            const TrackFile& file = disc_->files[t->file];
            uint64_t inFile = (t->fileFrame * 588 + (sample_ - t->discFrame * 588)) * 4;
            int16_t buf[4096 * 2];
            size_t got = 0;
            if (FILE* f = File(t->file)) {
                if (fseeko(f, off_t(file.dataOffset + inFile), SEEK_SET) == 0)
                    got = fread(buf, 4, n, f);
            }
            for (size_t i = 0; i < got * 2; ++i) {
                uint16_t v = uint16_t(buf[i]);
                if (file.bigEndian) v = uint16_t(v << 8 | v >> 8);
                out[i] = int16_t(std::clamp(int(out[i]) + int16_t(v), -32768, 32767));
            }
            out += n * 2;
            frames -= n;
            sample_ += n;
        }
    }

  private:
    FILE* File(size_t i) {
        if (open_.size() <= i) open_.resize(i + 1, nullptr);
        if (!open_[i]) open_[i] = fopen(disc_->files[i].hostPath.c_str(), "rb");
        return open_[i];
    }

    std::shared_ptr<Disc> disc_;
    uint64_t sample_, end_;
    std::vector<FILE*> open_;
};

// Open devices on the drive: the disc is read again when the first one opens.
int gOpenDevices = 0;

class CdAudio : public MciDevice {
  public:
    CdAudio() { ++gOpenDevices; }
    ~CdAudio() override {
        StopOutput();
        --gOpenDevices;
    }

    MCIERROR MediaError() const override {
        const Drive& d = TheDrive();
        return d.doorOpen ? MCIERR_DEVICE_NOT_READY : d.error;
    }
    int MediaMode() const override {
        if (TheDrive().doorOpen) return MCI_MODE_OPEN;
        return MediaError() ? MCI_MODE_NOT_READY : 0;
    }
    uint32_t LengthMs() const override { return Disc_() ? FramesToMs(Disc_()->frames) : 0; }
    DWORD DefaultTimeFormat() const override { return MCI_FORMAT_MSF; }
    bool HasTimeFormat(DWORD f) const override {
        return f == MCI_FORMAT_MSF || f == MCI_FORMAT_TMSF || f == MCI_FORMAT_MILLISECONDS;
    }

    bool ToMs(DWORD format, DWORD v, uint32_t* ms) const override {
        const Disc* disc = Disc_();
        if (!disc) return false;
        uint64_t frames;
        if (format == MCI_FORMAT_MILLISECONDS) {
            *ms = v;
            return true;
        }
        if (format == MCI_FORMAT_MSF) {
            frames = (uint64_t(MCI_MSF_MINUTE(v)) * 60 + MCI_MSF_SECOND(v)) * 75 + MCI_MSF_FRAME(v);
        } else {
            int t = MCI_TMSF_TRACK(v);
            if (t < 1 || size_t(t) > disc->tracks.size()) return false;
            const Track& tr = disc->tracks[size_t(t - 1)];
            uint64_t in =
                (uint64_t(MCI_TMSF_MINUTE(v)) * 60 + MCI_TMSF_SECOND(v)) * 75 + MCI_TMSF_FRAME(v);
            if (in > tr.frames) return false;
            frames = tr.discFrame + in;
        }
        if (frames > disc->frames) return false;
        *ms = FramesToMs(frames);
        return true;
    }

    DWORD FromMs(DWORD format, uint32_t ms) const override {
        const Disc* disc = Disc_();
        if (format == MCI_FORMAT_MILLISECONDS || !disc) return ms;
        uint64_t frames = MsToFrames(ms);
        if (format == MCI_FORMAT_MSF) return Msf(frames);
        size_t t = TrackAt(frames);
        const Track& tr = disc->tracks[t];
        uint64_t in = frames - tr.discFrame;
        return MCI_MAKE_TMSF(t + 1, in / 75 / 60, in / 75 % 60, in % 75);
    }

    void StartOutput(uint32_t fromMs, uint32_t toMs) override {
        StopOutput();
        if (!AudioAvailable() || !Disc_()) return;
        stream_.reset(new DiscStream(TheDrive().disc, MsToFrames(fromMs), MsToFrames(toMs)));
        AudioAttach(stream_.get());
    }
    void StopOutput() override {
        if (!stream_) return;
        AudioDetach(stream_.get());
        stream_.reset();
    }

    MCIERROR Status(DWORD, MCI_STATUS_PARMS* p, uint32_t ms, DWORD format) override {
        const Disc* disc = Disc_();
        size_t count = disc->tracks.size();
        switch (p->dwItem) {
        case MCI_STATUS_NUMBER_OF_TRACKS:
            p->dwReturn = DWORD(count);
            return 0;
        case MCI_STATUS_CURRENT_TRACK:
            p->dwReturn = DWORD(TrackAt(MsToFrames(ms)) + 1);
            return 0;
        case MCI_STATUS_LENGTH:
        case MCI_STATUS_POSITION: {
            if (p->dwTrack < 1 || p->dwTrack > count) return MCIERR_OUTOFRANGE;
            const Track& tr = disc->tracks[p->dwTrack - 1];
            if (p->dwItem == MCI_STATUS_LENGTH) {
                p->dwReturn =
                    format == MCI_FORMAT_MILLISECONDS ? FramesToMs(tr.frames) : Msf(tr.frames);
            } else {
                p->dwReturn = format == MCI_FORMAT_TMSF ? MCI_MAKE_TMSF(p->dwTrack, 0, 0, 0)
                                                        : FromMs(format, FramesToMs(tr.discFrame));
            }
            return 0;
        }
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    MCIERROR Set(DWORD flags, MCI_SET_PARMS*) override {
        if ((flags & MCI_SET_DOOR_OPEN) && (flags & MCI_SET_DOOR_CLOSED))
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        if (flags & ~DWORD(MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED))
            return MCIERR_UNSUPPORTED_FUNCTION;
        Drive& d = TheDrive();
        StopOutput();
        if (flags & MCI_SET_DOOR_OPEN) {
            d.doorOpen = true;
        } else if (d.doorOpen) {
            d.doorOpen = false;
            ReadDisc(d);
        }
        return 0;
    }

  private:
    static const Disc* Disc_() {
        const Drive& d = TheDrive();
        return d.doorOpen ? nullptr : d.disc.get();
    }
    static DWORD Msf(uint64_t frames) {
        return MCI_MAKE_MSF(frames / 75 / 60, frames / 75 % 60, frames % 75);
    }
    // The index of the track that holds a frame (the last one for the end of the disc).
    static size_t TrackAt(uint64_t frame) {
        const Disc* disc = Disc_();
        size_t t = 0;
        while (t + 1 < disc->tracks.size() && frame >= disc->tracks[t + 1].discFrame)
            ++t;
        return t;
    }

    std::unique_ptr<DiscStream> stream_;
};

} // namespace

MCIERROR OpenCdAudio(std::unique_ptr<MciDevice>* out) {
    Drive& d = TheDrive();
    // While devices are open the disc changes only through the door.
    if (!d.loaded || gOpenDevices == 0) ReadDisc(d);
    out->reset(new CdAudio);
    return 0;
}

} // namespace platform
