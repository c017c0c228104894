// zomra-play: plays one media file in a window of the library that shows how far it has got,
// and ends when it has played to its end or the window is closed.
//
//   zomra-play SOUND.wav | MUSIC.mid | DISC.cue [TRACK] | VIDEO.avi (or any file FFmpeg reads)
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ms/mssound.h"
#include "platform/entry/entry.h"
#include "platform/kernel/kernel.h"
#include "platform/mm/mci.h"
#include "platform/user/user.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/movie.h"
#include "zomra/sound.h"
#include "zomra/task.h"
#include "zomra/tools.h"
#include "zomra/text.h"
#include "zomra/zomraerr.h"

namespace {

// WINMAIN turns the command line into gPlayer, picking the kind of media from the file's
// extension, and Play then opens a window, starts the media and runs the message loop. Every 100
// ms a timer calls Refresh, which asks Progress how far playback has got and shows it, as a bar
// or, for video, in the title. The end of the media and the close box both just set gQuit, which
// lets the loop finish so that WINMAIN can close the library. The callbacks find their state in
// the globals.
const char kUsage[] =
    "usage: zomra-play FILE [TRACK]\n"
    "Plays FILE in a window that shows its progress, until it ends or the window is closed.\n"
    "  FILE.wav            a wave sound\n"
    "  FILE.mid            a Standard MIDI File, through FluidSynth and the General MIDI\n"
    "                      SoundFont (ZOMRA_SOUNDFONT, else Debian's FluidR3_GM.sf2)\n"
    "  FILE.cue [TRACK]    track TRACK (default 1) of the disc image whose cue sheet this is;\n"
    "                      its folder becomes the CD drive Z:, and the first cue sheet of the\n"
    "                      folder by name is the disc\n"
    "  any other FILE      a video file (AVI, MPEG, MP4 ... what FFmpeg reads)\n"
    "Exit status: 0 when the file played, 1 when it cannot be played, 2 for a wrong command.\n";

enum class Kind { Wave, Midi, Cd, Video };

const Int kWidth = 360, kHeight = 80;

// What WINMAIN parsed plus the state of the playback. The field track matters only for Cd and
// waveMs only for Wave. The flag ended is set when the media finishes, not when the user closes
// the window.
struct Player {
    Kind kind;
    std::string path, name;
    int track = 1;
    uint32_t started = 0;
    uint32_t waveMs = 0;
    bool ended = false;
    char status[128] = "";
};

Player gPlayer;
CTable gColors;
GameWin gWin;
MovieWin gMovie;
Font gFont;
Char gQuit = 0;

// Only s is lowered, so the suffix must be given in lower case: "SONG.MID" matches ".mid".
bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (tolower(uint8_t(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

bool IsFile(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

// The length of a wave sound from its header; 0 when it has none that says.
uint32_t WaveLengthMs(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return 0;
    unsigned char h[12];
    uint32_t bytesPerSecond = 0, ms = 0;
    if (fread(h, 1, 12, f) == 12 && !memcmp(h, "RIFF", 4) && !memcmp(h + 8, "WAVE", 4)) {
        unsigned char c[8];
        // Walks the chunks until "data". A "data" chunk that comes before any "fmt " leaves the
        // rate at 0, and so the length at 0.
        while (fread(c, 1, 8, f) == 8) {
            uint32_t len = uint32_t(c[4] | c[5] << 8 | c[6] << 16 | uint32_t(c[7]) << 24);
            if (!memcmp(c, "fmt ", 4) && len >= 16) {
                unsigned char fmt[16];
                if (fread(fmt, 1, 16, f) != 16) break;
                bytesPerSecond =
                    uint32_t(fmt[8] | fmt[9] << 8 | fmt[10] << 16 | uint32_t(fmt[11]) << 24);
                // The 16 bytes just read are already behind the file position, so only the rest is
                // skipped: 2 bytes for an 18-byte chunk.
                len -= 16;
            } else if (!memcmp(c, "data", 4)) {
                // The product needs 64 bits, as len * 1000 passes 32 bits from about 4.3 MB on.
                // 26460 bytes at 44100 a second give 600 ms.
                if (bytesPerSecond) ms = uint32_t(uint64_t(len) * 1000 / bytesPerSecond);
                break;
            }
            // Chunks are padded to an even size that len does not count: a len of 5 skips 6 bytes.
            if (fseek(f, long(len + (len & 1)), SEEK_CUR) != 0) break;
        }
    }
    fclose(f);
    return ms;
}

// A failed query gives 0, which callers cannot tell from a true 0; the display then simply shows
// 0:00.
DWORD Status(UInt device, DWORD item, DWORD flags = 0, DWORD track = 0) {
    MCI_STATUS_PARMS p{};
    p.dwItem = item;
    p.dwTrack = track;
    if (mciSendCommand(device, MCI_STATUS, MCI_STATUS_ITEM | flags, &p)) return 0;
    return p.dwReturn;
}

// Where the playback is and how long it lasts, in milliseconds.
void Progress(uint32_t* at, uint32_t* length) {
    *at = *length = 0;
    switch (gPlayer.kind) {
    case Kind::Wave:
        *length = gPlayer.waveMs;
        *at =
            gPlayer.ended ? *length : std::min<uint32_t>(GetTickCount() - gPlayer.started, *length);
        break;
    case Kind::Midi:
        *length = Status(GMIDI, MCI_STATUS_LENGTH);
        *at = gPlayer.ended ? *length : Status(GMIDI, MCI_STATUS_POSITION);
        break;
    case Kind::Cd: {
        // The answer packs minutes, seconds and frames. At 75 frames a second, one frame is 40/3
        // ms, so 30 frames add 400 ms.
        DWORD msf = Status(GCD, MCI_STATUS_LENGTH, MCI_TRACK, DWORD(gPlayer.track));
        *length =
            (MCI_MSF_MINUTE(msf) * 60 + MCI_MSF_SECOND(msf)) * 1000 + MCI_MSF_FRAME(msf) * 40 / 3;
        // When the drive gives no position, or is on another track, the track counts as played
        // through.
        int minute = 0, second = 0, track = 0;
        if (gPlayer.ended || !MSGETCDINFO(&minute, &second, &track) || track != gPlayer.track)
            *at = *length;
        else
            *at = uint32_t(minute * 60 + second) * 1000;
        break;
    }
    case Kind::Video:
        if (gMovie.MSMovie()) {
            *length = Status(gMovie.MSMovie()->wDeviceID, MCI_STATUS_LENGTH);
            *at = Status(gMovie.MSMovie()->wDeviceID, MCI_STATUS_POSITION);
        }
        break;
    }
}

void Describe() {
    uint32_t at, length;
    Progress(&at, &length);
    // Minutes run on past 59, with no hours: 125000 ms shows as 2:05.
    snprintf(gPlayer.status, sizeof gPlayer.status, "%s  %u:%02u / %u:%02u%s",
             gPlayer.ended ? "Played" : "Playing", at / 60000, at / 1000 % 60, length / 60000,
             length / 1000 % 60, "");
}

void DrawWindow() {
    uint32_t at, length;
    Progress(&at, &length);
    gWin.FillColor(gWin.PortRect(), GSYSWHITE);
    TEXTCOLOR(GSYSBLACK);
    tagRECT line = {10, 6, Int(kWidth - 10), 26};
    gWin.String(gFont, gPlayer.name.c_str(), &line, TJ_LEFT);
    tagRECT bar = {10, 32, Int(kWidth - 10), 50};
    FRAMEINFORECT(gWin, &bar, -1, GSYSBLACK, GSYSBLACK);
    tagRECT done = bar;
    // A length of 0 leaves the bar empty instead of dividing by it. In a bar 340 wide, 30000 of
    // 120000 ms fills 85.
    done.right = Int(bar.left + (length ? int64_t(bar.right - bar.left) * at / length : 0));
    gWin.FillColor(&done, GSYSBLACK);
    Describe();
    tagRECT text = {10, 54, Int(kWidth - 10), 74};
    gWin.String(gFont, gPlayer.status, &text, TJ_LEFT);
}

// Reached through the library's callbacks for MIDI, CD and video, and from Refresh for a wave.
void Ended() {
    gPlayer.ended = true;
    gQuit = 1;
}

void Refresh(HWND, UINT, UINT, DWORD) {
    if (gPlayer.kind == Kind::Video) {
        Describe();
        gMovie.SetTitle(("zomra-play: " + gPlayer.name + "  " + gPlayer.status).c_str());
        return;
    }
    // A wave has no end callback here, so the clock decides. Ended comes before the redraw, so the
    // last picture shows a full bar and "Played".
    if (gPlayer.kind == Kind::Wave && GetTickCount() - gPlayer.started >= gPlayer.waveMs) Ended();
    gWin.Redraw();
    gWin.Update(gWin.PortRect());
}

Int Quit() {
    gQuit = 1;
    return 1;
}

// Returns 1 so that Play can hand it straight on as the exit status.
int Fail(const std::string& why) {
    fprintf(stderr, "zomra-play: %s: %s\n", gPlayer.path.c_str(), why.c_str());
    return 1;
}

int Play() {
    char* path = const_cast<char*>(gPlayer.path.c_str());
    if (gPlayer.kind == Kind::Video) {
        gMovie.Init(("zomra-play: " + gPlayer.name).c_str(),
                    SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME, 0, 0, 320, 240);
        if (!gMovie.Load(path)) return Fail("not a video the player can show");
        tagRECT r = {0, 0, 320, 240};
        gMovie.GetMovieRect(&r);
        gMovie.Size(r.right, r.bottom);
        gMovie.SetClose(Quit);
        gMovie.SetMovieEnded(Ended);
        gMovie.Center();
        gMovie.Show();
        gMovie.Play();
    } else {
        gWin.Init(("zomra-play: " + gPlayer.name).c_str(), SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME,
                  0, 0, kWidth, kHeight, gColors);
        gWin.SetClose(Quit);
        gWin.SetPortUpdate(DrawWindow);
        gWin.Center();
        MSSOUNDINIT();
        switch (gPlayer.kind) {
        case Kind::Wave:
            // The length must be known before the timer runs: with 0, Refresh would take the sound
            // as over at its first tick.
            gPlayer.waveMs = WaveLengthMs(gPlayer.path);
            if (!gPlayer.waveMs) return Fail("not a wave sound");
            PLAYSND(path);
            break;
        case Kind::Midi:
            // Set before playback starts, so that even a very short piece reports its end.
            SETMIDICALLBACK(Ended);
            if (Long e = MSPLAYMIDI(path)) {
                char text[MCIERR_BASE] = "";
                mciGetErrorString(DWORD(e), text, sizeof text);
                return Fail(text);
            }
            break;
        // Only Cd gets here, since Video took the branch above.
        default:
            SETCDCALLBACK(Ended);
            if (gCDTracks <= 0) return Fail("no disc image the CD drive can read there");
            // WINMAIN accepts 1 to 99 without knowing the disc; the real number of tracks is
            // checked here.
            if (gPlayer.track < 1 || gPlayer.track > gCDTracks)
                return Fail("the disc has " + std::to_string(gCDTracks) + " tracks");
            if (!MSPLAYCDTRACK((unsigned char)gPlayer.track))
                return Fail("the track does not play");
            break;
        }
        // Must be set before the first drawing and the timer, as both measure a wave's progress
        // from it.
        gPlayer.started = GetTickCount();
        gWin.Redraw();
        gWin.Show();
    }
    SetTimer(0, 0, 100, Refresh);
    // Waits only when no task is left. gQuit is tested again because the task just run may have
    // set it, and the wait could then last until some unrelated event.
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
    return 0;
}

} // namespace

int WINMAIN(HINSTANCE hCurInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int) {
    std::string arg = lpCmdLine ? lpCmdLine : "";
    // A trailing space would otherwise be taken below for the one before a track number.
    while (!arg.empty() && arg.back() == ' ')
        arg.pop_back();
    if (arg == "--help" || arg == "-h") {
        fputs(kUsage, stdout);
        return 0;
    }
    if (arg.empty()) {
        fputs(kUsage, stderr);
        return 2;
    }
    // A cue sheet may be followed by a track number; a file name may hold spaces.
    gPlayer.path = arg;
    size_t space = arg.rfind(' ');
    // The whole argument is tried as a file first, so a name with spaces wins. If there is no file
    // "disc.cue 3", it is split at the last space into disc.cue and track 3.
    if (!IsFile(arg) && space != std::string::npos && EndsWith(arg.substr(0, space), ".cue")) {
        gPlayer.path = arg.substr(0, space);
        char* end = nullptr;
        long track = strtol(arg.c_str() + space + 1, &end, 10);
        // *end catches anything after the digits, such as "3x".
        if (*end || track < 1 || track > 99) {
            fprintf(stderr, "zomra-play: %s is no track number\n", arg.c_str() + space + 1);
            return 2;
        }
        gPlayer.track = int(track);
    }
    if (!IsFile(gPlayer.path)) {
        fprintf(stderr, "zomra-play: %s: no such file\n", gPlayer.path.c_str());
        return 1;
    }
    // The library takes host paths as they are when they are absolute.
    char full[PATH_MAX];
    if (realpath(gPlayer.path.c_str(), full)) gPlayer.path = full;
    size_t slash = gPlayer.path.rfind('/');
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    gPlayer.name = gPlayer.path.substr(slash + 1);
    if (EndsWith(gPlayer.path, ".wav")) {
        gPlayer.kind = Kind::Wave;
    } else if (EndsWith(gPlayer.path, ".mid") || EndsWith(gPlayer.path, ".midi") ||
               EndsWith(gPlayer.path, ".rmi")) {
        gPlayer.kind = Kind::Midi;
    } else if (EndsWith(gPlayer.path, ".cue")) {
        gPlayer.kind = Kind::Cd;
        // The sheet's folder is the CD drive.
        std::string drives = getenv("ZOMRA_DRIVES") ? getenv("ZOMRA_DRIVES") : "";
        // Drives already set are kept: "D=/games" becomes "D=/games;Z=/discs".
        drives += (drives.empty() ? "" : ";") + std::string("Z=") + gPlayer.path.substr(0, slash);
        // Both variables are set before APPINIT, so they are in place when the library starts.
        setenv("ZOMRA_DRIVES", drives.c_str(), 1);
        setenv("ZOMRA_CDROM", "Z", 1);
    } else {
        gPlayer.kind = Kind::Video;
    }
    APPINIT(hCurInstance, hPrevInstance);
    gFont.InitType(FT_HELV, 14);
    // Play returns on failure instead of exiting, so APPCLOSE runs either way.
    int status = Play();
    APPCLOSE();
    return status;
}
