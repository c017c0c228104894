// Sound on the platform's multimedia services: wave sounds through sndPlaySound, MIDI files
// through the "sequencer" and CD tracks through the "cdaudio" device of the Media Control
// Interface, whose completion notices reach the hidden window and become the two callbacks.
#include "ms/mssound.h"

#include "ms/msinit.h"
#include "platform/mm/mci.h"
#include "platform/mm/wave.h"
#include "platform/user/user.h"
#include "zomra/sound.h"
#include "zomra/zomraerr.h"

// Window that receives the MCI completion notices; it is 0 before MSSOUNDINIT and after
// MSSOUNDCLOSE.
Handle HMCIWND = 0;
// Device id of the open MIDI file, 0 when there is none.
UInt GMIDI = 0;
// Device id of the CD device kept open for playing, 0 when there is none.
UInt GCD = 0;
// Device whose door MSOPENCDTRAY opened, 0 when there is none. It is either GCD itself or a device
// opened just for the tray, and MSCLOSECDTRAY closes it.
UInt LCD = 0;
// Track count read when GCD was opened, 0 if it could not be read. MSPLAYCDTRACK uses it to
// recognise the last track.
Int gCDTracks = 0;

namespace {

LRESULT MmWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return MSMMWINDOWPROC(hWnd, msg, wParam, lParam);
}

// Opens a CD device without touching GCD; the caller must close it. Returns 0 on failure.
UInt OpenCdDevice() {
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "cdaudio";
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, &open)) return 0;
    return open.wDeviceID;
}

void Close(UInt device) {
    mciSendCommand(device, MCI_CLOSE, 0, nullptr);
}

MCIERROR SetTimeFormat(UInt device, DWORD format) {
    MCI_SET_PARMS set{};
    set.dwTimeFormat = format;
    return mciSendCommand(device, MCI_SET, MCI_SET_TIME_FORMAT, &set);
}

// Returns 0 on success, otherwise the MCI error. *value is written in both cases, so callers check
// the result first.
MCIERROR StatusItem(UInt device, DWORD item, DWORD* value) {
    MCI_STATUS_PARMS status{};
    status.dwItem = item;
    MCIERROR e = mciSendCommand(device, MCI_STATUS, MCI_STATUS_ITEM, &status);
    *value = status.dwReturn;
    return e;
}

void SetDoor(UInt device, DWORD flag) {
    MCI_SET_PARMS set{};
    mciSendCommand(device, MCI_SET, flag, &set);
}

} // namespace

// Must run before anything is played, since each MCI play passes HMCIWND as the window to notify.
void MSSOUNDINIT() {
    WNDCLASS wc{};
    wc.lpfnWndProc = MmWindowProc;
    wc.hInstance = GHCURINSTANCE;
    wc.lpszClassName = "MSMMWindow";
    RegisterClass(&wc);
    HMCIWND = CreateWindow("MSMMWindow", "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, 0, 0, GHCURINSTANCE, nullptr);
    MSOPENCDDEVICE();
}

void MSSOUNDCLOSE() {
    MSCLOSESOUND();
    MSCLOSECD();
    MSCLOSECDDEVICE();
    MSCLOSEMIDI();
    // The window goes last, after the devices that send their notices to it are closed.
    if (HMCIWND) DestroyWindow(HMCIWND);
    HMCIWND = 0;
}

intptr_t MSMMWINDOWPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    if (msg != MM_MCINOTIFY) return DefWindowProc(hWnd, msg, wParam, lParam);
    // Only a play that ran to its end counts. A stopped or superseded one sends another code and
    // calls nothing back.
    if (wParam == MCI_NOTIFY_SUCCESSFUL) {
        // The low word of lParam is the id of the device that finished.
        UInt device = UInt(lParam & 0xFFFF);
        if (GMIDI && device == GMIDI)
            MIDICALLBACK();
        else if (GCD && device == GCD)
            CDCALLBACK();
    }
    return 0;
}

void MSPLAYSOUND(char* filename) {
    sndPlaySound(filename, SND_ASYNC);
}

void MSPLAYSOUND(unsigned) {}

// Repeats until the next sndPlaySound call, such as the one in MSCLOSESOUND.
void MSLOOPSOUND(char* filename) {
    sndPlaySound(filename, SND_ASYNC | SND_LOOP);
}

void MSCLOSESOUND() {
    // A null name stops the wave sound now playing.
    sndPlaySound(nullptr, SND_ASYNC);
}

void MSSYSTEMBEEP() {
    MessageBeep(UINT(-1));
}

// Returns 0 when the file plays, and also when the user declines to go on without the MIDI Mapper;
// otherwise the MCI error. Each exit after a successful open that does not end in playing closes
// the device, so GMIDI stays set only for a file that was started.
Long MSPLAYMIDI(char* lpszMIDIFileName) {
    if (GMIDI) MSCLOSEMIDI();
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = lpszMIDIFileName;
    if (MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open)) {
        GUI.Log("Midi Device failed to open", long(e));
        return Long(e);
    }
    GMIDI = open.wDeviceID;
    DWORD port = 0;
    if (MCIERROR e = StatusItem(GMIDI, MCI_SEQ_STATUS_PORT, &port)) {
        MSCLOSEMIDI();
        GUI.Log("Output port is not MIDI Mapper", long(e));
        return Long(e);
    }
    if (LOWORD(port) != MCI_SEQ_MAPPER) {
        if (MessageBox(0, "The MIDI Mapper is not available. Continue?", "", MB_YESNO) == IDNO) {
            MSCLOSEMIDI();
            return 0;
        }
    }
    MCI_PLAY_PARMS play{};
    play.dwCallback = HMCIWND;
    if (MCIERROR e = mciSendCommand(GMIDI, MCI_PLAY, MCI_NOTIFY, &play)) {
        MSCLOSEMIDI();
        GUI.Log("Midi Play error", long(e));
        return Long(e);
    }
    return 0;
}

void MSCLOSEMIDI() {
    if (!GMIDI) return;
    mciSendCommand(GMIDI, MCI_STOP, 0, nullptr);
    Close(GMIDI);
    GMIDI = 0;
}

// Does nothing if the device is already open. On failure GCD stays 0, which callers test instead
// of a return value.
void MSOPENCDDEVICE() {
    if (GCD) return;
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "cdaudio";
    if (MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, &open)) {
        GUI.Log("Failed to open CDAUDIO device", long(e));
        return;
    }
    GCD = open.wDeviceID;
    // MSPLAYCDTRACK passes bare track numbers as positions, which is only right in the TMSF
    // format, so a device that refuses it is closed again.
    if (MCIERROR e = SetTimeFormat(GCD, MCI_FORMAT_TMSF)) {
        Close(GCD);
        GCD = 0;
        GUI.Log("CDAUDIO: could not set time format", long(e));
        return;
    }
    DWORD tracks = 0;
    gCDTracks = StatusItem(GCD, MCI_STATUS_NUMBER_OF_TRACKS, &tracks) ? 0 : Int(LOWORD(tracks));
}

void MSCLOSECDDEVICE() {
    if (!GCD) return;
    Close(GCD);
    GCD = 0;
    gCDTracks = 0;
}

void MSCLOSECD() {
    if (GCD) mciSendCommand(GCD, MCI_STOP, 0, nullptr);
}

// Returns 1 once the track plays and 0 on failure. A failed seek or play also closes the device,
// so the next call opens it afresh.
Long MSPLAYCDTRACK(unsigned char bTrack) {
    if (GCD) {
        mciSendCommand(GCD, MCI_STOP, 0, nullptr);
    } else {
        MSOPENCDDEVICE();
        if (!GCD) return 0;
    }
    MCI_SEEK_PARMS seek{};
    // TMSF keeps the track in the lowest byte, so the bare number 5 means track 5 at 0 minutes, 0
    // seconds, 0 frames.
    seek.dwTo = bTrack;
    if (MCIERROR e = mciSendCommand(GCD, MCI_SEEK, MCI_TO, &seek)) {
        MSCLOSECDDEVICE();
        GUI.Log("Failed to play requested CD Track", long(e));
        return 0;
    }
    MCI_PLAY_PARMS play{};
    play.dwCallback = HMCIWND;
    play.dwFrom = bTrack;
    DWORD flags = MCI_NOTIFY | MCI_FROM;
    // Play ends where the next track starts: track 5 of 12 runs from 5 to 6. The last track has no
    // successor, so MCI_TO is left out and it runs to the end of the disc.
    if (bTrack != gCDTracks) {
        play.dwTo = (unsigned char)(bTrack + 1);
        flags |= MCI_TO;
    }
    if (MCIERROR e = mciSendCommand(GCD, MCI_PLAY, flags, &play)) {
        MSCLOSECDDEVICE();
        GUI.Log("Failed to play requested CD Track", long(e));
        return 0;
    }
    return 1;
}

// Returns -1 when the count cannot be read. If GCD is not open, a temporary device is asked and
// closed again, and GCD stays 0.
Int MSGETCDTRACKS() {
    DWORD tracks = 0;
    if (GCD) {
        if (StatusItem(GCD, MCI_STATUS_NUMBER_OF_TRACKS, &tracks)) {
            MSCLOSECDDEVICE();
            return -1;
        }
        return Int(tracks);
    }
    UInt device = OpenCdDevice();
    if (!device) return -1;
    if (SetTimeFormat(device, MCI_FORMAT_MSF)) {
        Close(device);
        return -1;
    }
    MCIERROR e = StatusItem(device, MCI_STATUS_NUMBER_OF_TRACKS, &tracks);
    Close(device);
    return e ? Int(-1) : Int(tracks);
}

namespace {

// Next and previous share everything but the choice of the track.
void StepTrack(bool next) {
    if (!GCD) {
        MSOPENCDDEVICE();
        if (!GCD) return;
    }
    DWORD current = 0, count = 0;
    if (StatusItem(GCD, MCI_STATUS_CURRENT_TRACK, &current)) return;
    if (StatusItem(GCD, MCI_STATUS_NUMBER_OF_TRACKS, &count)) return;
    // Next wraps round: on track 12 of 12, 13 > 12 gives track 1. Previous does not wrap; on track
    // 1 it starts track 1 again.
    if (next)
        MSPLAYCDTRACK(current + 1 > count ? 1 : (unsigned char)(current + 1));
    else
        MSPLAYCDTRACK(current == 1 ? 1 : (unsigned char)(current - 1));
}

} // namespace

void MSNEXTTRACKCD() {
    StepTrack(true);
}

void MSPREVTRACKCD() {
    StepTrack(false);
}

void MSPAUSECD() {
    DWORD mode = 0;
    if (StatusItem(GCD, MCI_STATUS_MODE, &mode)) return;
    // A stopped disc is started by this call instead of paused. The play has no flags, so it goes
    // on from the current position, past track ends, and sends no completion notice.
    if (mode == MCI_MODE_STOP) {
        MCI_PLAY_PARMS play{};
        mciSendCommand(GCD, MCI_PLAY, 0, &play);
    } else {
        mciSendCommand(GCD, MCI_PAUSE, 0, nullptr);
    }
}

void MSUNPAUSECD() {
    DWORD mode = 0;
    if (StatusItem(GCD, MCI_STATUS_MODE, &mode)) return;
    // CD drivers may treat a pause as a stop, so a stopped disc is played on from its position,
    // while a truly paused one is resumed.
    if (mode == MCI_MODE_STOP) {
        MCI_PLAY_PARMS play{};
        mciSendCommand(GCD, MCI_PLAY, 0, &play);
    } else if (mode == MCI_MODE_PAUSE) {
        mciSendCommand(GCD, MCI_RESUME, 0, nullptr);
    }
}

void MSOPENCDTRAY() {
    UInt device;
    if (GCD) {
        MSCLOSECD();
        device = GCD;
    } else {
        device = OpenCdDevice();
        if (!device) return;
    }
    SetDoor(device, MCI_SET_DOOR_OPEN);
    // The device stays open, remembered for MSCLOSECDTRAY.
    LCD = device;
}

void MSCLOSECDTRAY() {
    // With no device at hand, one is opened only to move the door. If GCD is open but LCD is 0,
    // the door was not opened through here and nothing is done.
    if (!GCD && !LCD) {
        UInt device = OpenCdDevice();
        if (!device) return;
        SetDoor(device, MCI_SET_DOOR_CLOSED);
        Close(device);
        return;
    }
    if (!LCD) return;
    UInt device = LCD;
    LCD = 0;
    MSCLOSECD();
    SetDoor(device, MCI_SET_DOOR_CLOSED);
    Close(device);
    // When the tray used the playing device, that id is now closed, so GCD must be cleared too.
    // The next play then reopens the device and reads the track count of the disc now in it.
    if (device == GCD) {
        GCD = 0;
        gCDTracks = 0;
    }
}

// Returns 1 with the position inside the current track, or 0 with the outputs untouched. Any
// pointer may be null.
Int MSGETCDINFO(int* minute, int* second, int* track) {
    if (!GCD) return 0;
    // The macros below decode TMSF only: 0x0C1E0203 is track 3, minute 2, second 30, frame 12.
    if (SetTimeFormat(GCD, MCI_FORMAT_TMSF)) return 0;
    DWORD pos = 0;
    if (StatusItem(GCD, MCI_STATUS_POSITION, &pos)) return 0;
    if (minute) *minute = MCI_TMSF_MINUTE(pos);
    if (second) *second = MCI_TMSF_SECOND(pos);
    if (track) *track = MCI_TMSF_TRACK(pos);
    return 1;
}
