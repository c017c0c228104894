// The command layer of the Media Control Interface: the table of open devices, the playback every
// device shares (modes, positions on the clock, play ranges) and the completion notices.
#include "platform/mm/mci.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/kernel/clock.h"
#include "platform/kernel/paths.h"
#include "platform/mm/mcidevice.h"
#include "platform/mm/mcisched.h"
#include "platform/user/user.h"

namespace platform {

namespace {

// A device's playback state. While it plays, posMs stays fixed and the current place is worked out
// from the clock by Position; otherwise posMs is the place itself. Times are held in milliseconds
// whatever timeFormat says, so a change of format converts nothing here.
struct Device {
    std::string name; // alias, else the element or the type: what mciGetDeviceID finds
    std::unique_ptr<MciDevice> impl;
    DWORD timeFormat = MCI_FORMAT_MILLISECONDS;
    int mode = MCI_MODE_STOP; // MCI_MODE_STOP, _PLAY or _PAUSE
    uint32_t posMs = 0;       // where playing started (from anchorClock on), or stands
    uint32_t anchorClock = 0; // the clock when playing (re)started
    uint32_t toMs = 0;        // where the play ends
    HWND notifyWnd = 0;       // the receiver of the pending play notice; 0 for none
};

// A map keeps references to its other entries valid when one is added or erased, so a Device&
// survives the opening and closing of other devices. `next` is where the search for a free number
// begins.
struct Table {
    std::map<MCIDEVICEID, Device> devices;
    MCIDEVICEID next = 1;
};

// Created on first use and not destroyed at exit, so the devices' destructors do not run during
// static teardown.
Table& T() {
    static Table* t = new Table;
    return *t;
}

// Declared ahead because Reschedule hands it to the scheduler and Service itself ends by calling
// Reschedule.
void Service();

void Notify(HWND wnd, MCIDEVICEID id, WPARAM code) {
    if (wnd) PostMessage(wnd, MM_MCINOTIFY, code, LPARAM(id));
}

// Ends the pending play notice with `code` (aborted, superseded).
void EndNotice(MCIDEVICEID id, Device& d, WPARAM code) {
    // The window is cleared along with the sending, so one play gives at most one notice. With no
    // notice pending, Notify gets 0 and posts nothing.
    HWND wnd = d.notifyWnd;
    d.notifyWnd = 0;
    Notify(wnd, id, code);
}

// The unsigned difference stays right when the clock wraps, and the 64-bit sum cannot overflow
// before it is capped. With posMs 2000, anchorClock 10000, toMs 5000 and the clock at 13500, the
// sum 5500 is cut to 5000.
uint32_t Position(const Device& d) {
    if (d.mode != MCI_MODE_PLAY) return d.posMs;
    uint32_t ran = ClockNowMs() - d.anchorClock;
    return uint32_t(std::min<uint64_t>(uint64_t(d.posMs) + ran, d.toMs));
}

// Takes a playing device to `mode` (stop or pause) at its current position.
void Halt(Device& d, int mode) {
    // Position depends on the mode, so the place must be stored before the mode changes. A device
    // that is not playing keeps its posMs and only changes mode.
    if (d.mode == MCI_MODE_PLAY) {
        d.posMs = Position(d);
        d.impl->StopOutput();
    }
    d.mode = mode;
}

// The next moment any playing device needs the service.
void Reschedule() {
    // One wake-up serves all devices: the shortest wait among those playing. It has to be worked
    // out again after each change to a mode, a position or the table.
    uint32_t now = ClockNowMs();
    uint32_t best = UINT32_MAX;
    for (auto& [id, d] : T().devices) {
        if (d.mode != MCI_MODE_PLAY) continue;
        uint32_t pos = Position(d);
        // Position is capped at toMs, so this cannot go below zero.
        uint32_t untilEnd = d.toMs - pos;
        uint32_t next = d.impl->NextPositionDue(pos);
        uint32_t wait = untilEnd;
        // A due position at or before pos is passed over, as the subtraction would wrap. At pos
        // 1000 with the end at 5000 and the next position due at 1040, the wait is 40.
        if (next != UINT32_MAX && next > pos) wait = std::min(wait, next - pos);
        best = std::min(best, wait);
    }
    // With nothing playing, UINT32_MAX goes through as it is instead of being added to the clock.
    MciScheduleAt(best == UINT32_MAX ? UINT32_MAX : now + best, Service);
}

void Service() {
    for (auto& [id, d] : T().devices) {
        if (d.mode != MCI_MODE_PLAY) continue;
        uint32_t pos = Position(d);
        // Shown before the end is tested, so the final position reaches the device before its
        // output stops.
        d.impl->ShowPosition(pos);
        if (pos >= d.toMs) {
            // Halt comes before the notice, so the device already reads as stopped when the window
            // hears of the end.
            Halt(d, MCI_MODE_STOP);
            EndNotice(id, d, MCI_NOTIFY_SUCCESSFUL);
        }
    }
    Reschedule();
}

// The pointer holds until Close erases this entry; opening or closing other devices does not
// disturb it.
Device* Find(MCIDEVICEID id) {
    auto it = T().devices.find(id);
    return it == T().devices.end() ? nullptr : &it->second;
}

bool EqualName(const std::string& a, const char* b) {
    return b && EqualNoCase(a, b);
}

// The checks come first, then the device itself is opened, and only then does it enter the table.
// An error therefore leaves no entry behind.
MCIERROR Open(DWORD flags, void* param) {
    if (!param) return MCIERR_NULL_PARAMETER_BLOCK;
    MCI_OPEN_PARMS* p = static_cast<MCI_OPEN_PARMS*>(param);
    if (flags & MCI_OPEN_TYPE_ID) return MCIERR_UNSUPPORTED_FUNCTION;
    // A string counts only when its flag is set and its pointer is not null; otherwise it is taken
    // as empty, the same as not given.
    std::string type = (flags & MCI_OPEN_TYPE) && p->lpstrDeviceType ? p->lpstrDeviceType : "";
    std::string element =
        (flags & MCI_OPEN_ELEMENT) && p->lpstrElementName ? p->lpstrElementName : "";
    if (type.empty() && element.empty()) return MCIERR_MISSING_PARAMETER;
    if (type.empty()) {
        // Without a type the file's kind picks the device.
        static const struct {
            const char* ext;
            const char* type;
        } kKinds[] = {{".mid", "sequencer"}, {".midi", "sequencer"}, {".rmi", "sequencer"},
                      {".avi", "avivideo"},  {".mpg", "avivideo"},   {".mpeg", "avivideo"},
                      {".mp4", "avivideo"},  {".mov", "avivideo"},   {".mkv", "avivideo"},
                      {".webm", "avivideo"}, {".ogv", "avivideo"},   {".flv", "avivideo"}};
        for (const auto& k : kKinds)
            if (EndsWithNoCase(element, k.ext)) type = k.type;
        if (type.empty()) return MCIERR_EXTENSION_NOT_FOUND;
    }
    // Only video devices take a window to play in.
    if ((flags & (MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS)) && !EqualNoCase(type, "avivideo"))
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    // Only an alias must be unique, and it is compared with every open name, file names and types
    // included. The same file may be opened twice without an alias.
    std::string alias = (flags & MCI_OPEN_ALIAS) && p->lpstrAlias ? p->lpstrAlias : "";
    std::string name = !alias.empty() ? alias : !element.empty() ? element : type;
    if (!alias.empty())
        for (auto& [id, d] : T().devices)
            if (EqualNoCase(d.name, alias)) return MCIERR_DEVICE_OPEN;
    std::string host;
    if (!element.empty() && (!HostPathOf(element.c_str(), &host) || !IsHostFile(host)))
        return MCIERR_FILE_NOT_FOUND;

    Table& t = T();
    // Numbers are not reused at once, so that a notice still queued for a closed device never
    // reads as one of its successor's.
    MCIDEVICEID id = t.next;
    // 0 is what mciGetDeviceID returns for no device, and MCI_ALL_DEVICE_ID addresses them all, so
    // neither may be given out. The search also passes numbers still in use once the counter has
    // wrapped.
    while (id == 0 || id == MCI_ALL_DEVICE_ID || t.devices.count(id))
        id = MCIDEVICEID(id + 1);
    std::unique_ptr<MciDevice> impl;
    MCIERROR err;
    if (EqualNoCase(type, "sequencer")) {
        err = OpenSequencer(host, &impl);
    } else if (EqualNoCase(type, "cdaudio")) {
        // The drive finds its own disc, so a file name given along with this type is refused.
        err = element.empty() ? OpenCdAudio(&impl) : MCIERR_FLAGS_NOT_COMPATIBLE;
    } else if (EqualNoCase(type, "avivideo")) {
        err = OpenVideo(host, flags, static_cast<const MCI_DGV_OPEN_PARMS*>(param), &impl);
    } else {
        err = MCIERR_INVALID_DEVICE_NAME;
    }
    // `next` has not moved yet, so a failed open uses up no number.
    if (err) return err;
    t.next = MCIDEVICEID(id + 1);
    Device& d = t.devices[id];
    d.name = name;
    d.impl = std::move(impl);
    d.timeFormat = d.impl->DefaultTimeFormat();
    p->wDeviceID = id;
    return 0;
}

// The output is stopped and the pending notice aborted while the entry still exists. The new
// schedule comes after the erase, so that it no longer counts this device. An unknown number does
// nothing.
void Close(MCIDEVICEID id) {
    Device* d = Find(id);
    if (!d) return;
    Halt(*d, MCI_MODE_STOP);
    EndNotice(id, *d, MCI_NOTIFY_ABORTED);
    T().devices.erase(id);
    Reschedule();
}

// Both ends of the range are checked before anything changes, so a refused play leaves the current
// one running with its notice.
MCIERROR Play(MCIDEVICEID id, Device& d, DWORD flags, MCI_PLAY_PARMS* p) {
    if (MCIERROR e = d.impl->MediaError()) return e;
    if ((flags & (MCI_FROM | MCI_TO)) && !p) return MCIERR_NULL_PARAMETER_BLOCK;
    uint32_t length = d.impl->LengthMs();
    // Without MCI_FROM the play goes on from the current place, and without MCI_TO it runs to the
    // end of the medium.
    uint32_t from = Position(d), to = length;
    if ((flags & MCI_FROM) && !d.impl->ToMs(d.timeFormat, p->dwFrom, &from))
        return MCIERR_OUTOFRANGE;
    if ((flags & MCI_TO) && !d.impl->ToMs(d.timeFormat, p->dwTo, &to)) return MCIERR_OUTOFRANGE;
    if (from > length || to > length || from > to) return MCIERR_OUTOFRANGE;
    Halt(d, MCI_MODE_STOP);
    // The old notice must end before notifyWnd takes the new window, or the new play's notice
    // would be the one sent. The old one reads as superseded only when the new play asks for a
    // notice itself.
    EndNotice(id, d, (flags & MCI_NOTIFY) ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
    d.posMs = from;
    d.toMs = to;
    // posMs and anchorClock belong together: the position counts from posMs at this clock value.
    d.anchorClock = ClockNowMs();
    d.mode = MCI_MODE_PLAY;
    if (flags & MCI_NOTIFY) d.notifyWnd = HWND(p ? p->dwCallback : 0);
    d.impl->StartOutput(from, to);
    d.impl->ShowPosition(from);
    // An empty range, such as a play without MCI_FROM at the end of the medium, is finished at
    // once: Service stops it and sends its notice.
    if (from >= to) {
        Service();
        return 0;
    }
    Reschedule();
    if (flags & MCI_WAIT) {
        // A play from 1000 to 4000 anchored at 20000 waits until 23000. Service then ends it
        // before the command returns.
        ClockWaitUntil(d.anchorClock + (to - from));
        Service();
    }
    return 0;
}

MCIERROR Seek(MCIDEVICEID id, Device& d, DWORD flags, MCI_SEEK_PARMS* p) {
    if (MCIERROR e = d.impl->MediaError()) return e;
    // Exactly one target must be named: none is a missing parameter, two or more contradict each
    // other.
    int given = ((flags & MCI_TO) ? 1 : 0) + ((flags & MCI_SEEK_TO_START) ? 1 : 0) +
                ((flags & MCI_SEEK_TO_END) ? 1 : 0);
    if (given != 1) return given ? MCIERR_FLAGS_NOT_COMPATIBLE : MCIERR_MISSING_PARAMETER;
    uint32_t to = 0;
    if (flags & MCI_SEEK_TO_END) to = d.impl->LengthMs();
    if (flags & MCI_TO) {
        if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
        if (!d.impl->ToMs(d.timeFormat, p->dwTo, &to) || to > d.impl->LengthMs())
            return MCIERR_OUTOFRANGE;
    }
    // Halt stores the current place of a playing device in posMs, so the target has to be written
    // after it. A seek leaves the device stopped, even if it was playing or paused.
    Halt(d, MCI_MODE_STOP);
    EndNotice(id, d, MCI_NOTIFY_ABORTED);
    d.posMs = to;
    d.impl->ShowPosition(to);
    Reschedule();
    return 0;
}

// Answers in three steps: items that make sense without a medium, then those common to all
// devices, then whatever is left goes to the device.
MCIERROR Status(Device& d, DWORD flags, MCI_STATUS_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    switch (p->dwItem) {
    case MCI_STATUS_MODE:
        // A drive without a playable disc says why (door open, not ready).
        p->dwReturn = DWORD(d.impl->MediaMode() ? d.impl->MediaMode() : d.mode);
        return 0;
    case MCI_STATUS_TIME_FORMAT:
        p->dwReturn = d.timeFormat;
        return 0;
    case MCI_STATUS_READY:
        p->dwReturn = d.impl->MediaError() ? FALSE : TRUE;
        return 0;
    case MCI_STATUS_MEDIA_PRESENT:
        p->dwReturn = d.impl->MediaError() ? FALSE : TRUE;
        return 0;
    default:
        break;
    }
    // The device's own Status relies on this check: the CD drive uses its disc there without
    // testing for one, and no error here means the door is shut and a disc was read.
    if (MCIERROR e = d.impl->MediaError()) return e;
    uint32_t pos = Position(d);
    switch (p->dwItem) {
    case MCI_STATUS_POSITION:
        if (flags & (MCI_TRACK)) break; // a track's start: the device knows its tracks
        // MCI_STATUS_START asks where the medium begins, which is 0 on the millisecond scale, put
        // into the device's format.
        p->dwReturn = d.impl->FromMs(d.timeFormat, (flags & MCI_STATUS_START) ? 0 : pos);
        return 0;
    case MCI_STATUS_LENGTH:
        if (flags & MCI_TRACK) break;
        // A length is a duration: track-based formats give it in minutes, seconds and frames.
        p->dwReturn = d.impl->FromMs(
            d.timeFormat == MCI_FORMAT_TMSF ? MCI_FORMAT_MSF : d.timeFormat, d.impl->LengthMs());
        return 0;
    default:
        break;
    }
    // Reached by track queries and by items not handled above. The position goes along in
    // milliseconds because the device does not keep it; the CD drive derives the current track
    // from it.
    return d.impl->Status(flags, p, pos, d.timeFormat);
}

MCIERROR Set(Device& d, DWORD flags, MCI_SET_PARMS* p) {
    if (!p) return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_SET_TIME_FORMAT) {
        if (!d.impl->HasTimeFormat(p->dwTimeFormat)) return MCIERR_BAD_TIME_FORMAT;
        d.timeFormat = p->dwTimeFormat;
    }
    // The notice is sent by mciSendCommand, so these flags are taken out here; the CD drive would
    // refuse them as unsupported.
    DWORD rest = flags & ~DWORD(MCI_SET_TIME_FORMAT | MCI_NOTIFY | MCI_WAIT);
    if (!rest) return 0;
    // Done before the door moves, while the position can still be stored and the output stopped.
    if (rest & (MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED)) Halt(d, MCI_MODE_STOP);
    return d.impl->Set(rest, p);
}

} // namespace

// The defaults suit a device that counts in milliseconds alone; one with other formats overrides
// this together with FromMs and HasTimeFormat.
bool MciDevice::ToMs(DWORD format, DWORD value, uint32_t* ms) const {
    if (format != MCI_FORMAT_MILLISECONDS) return false;
    *ms = value;
    return true;
}

DWORD MciDevice::FromMs(DWORD, uint32_t ms) const {
    return ms;
}

// Reached for items the common Status does not answer, so a device without any of its own need not
// override it.
MCIERROR MciDevice::Status(DWORD, MCI_STATUS_PARMS*, uint32_t, DWORD) {
    return MCIERR_UNSUPPORTED_FUNCTION;
}

MCIERROR MciDevice::Set(DWORD, MCI_SET_PARMS*) {
    return MCIERR_UNSUPPORTED_FUNCTION;
}

MCIERROR MciDevice::Other(UINT, DWORD, void*) {
    return MCIERR_UNSUPPORTED_FUNCTION;
}

} // namespace platform

using namespace platform;

MCIERROR mciSendCommand(MCIDEVICEID id, UINT command, DWORD flags, void* param) {
    if (command == MCI_OPEN) {
        MCIERROR e = Open(flags, param);
        // Open fails on a null block, so param can be read here, and by now it holds the new
        // device's number.
        if (!e && (flags & MCI_NOTIFY))
            Notify(HWND(static_cast<MCI_OPEN_PARMS*>(param)->dwCallback),
                   static_cast<MCI_OPEN_PARMS*>(param)->wDeviceID, MCI_NOTIFY_SUCCESSFUL);
        return e;
    }
    if (command == MCI_CLOSE && id == MCI_ALL_DEVICE_ID) {
        // Close erases the entry, so the first one is looked up afresh each time and no iterator
        // is kept across the erase.
        while (!T().devices.empty())
            Close(T().devices.begin()->first);
        return 0;
    }
    Device* d = Find(id);
    if (!d) return MCIERR_INVALID_DEVICE_ID;
    // MCI parameter blocks all begin with dwCallback, so it can be read before the command's own
    // type is known.
    HWND callback = param ? HWND(static_cast<MCI_GENERIC_PARMS*>(param)->dwCallback) : 0;
    MCIERROR e;
    switch (command) {
    case MCI_CLOSE:
        // d points to an erased entry after this; the code below the switch uses only id and
        // callback.
        Close(id);
        e = 0;
        break;
    case MCI_PLAY:
        // The play's own notice comes at its end.
        return Play(id, *d, flags, static_cast<MCI_PLAY_PARMS*>(param));
    case MCI_SEEK:
        e = Seek(id, *d, flags, static_cast<MCI_SEEK_PARMS*>(param));
        break;
    case MCI_STOP:
    case MCI_PAUSE:
        e = d->impl->MediaError();
        if (!e) {
            Halt(*d, command == MCI_STOP ? MCI_MODE_STOP : MCI_MODE_PAUSE);
            // A paused play keeps its notice: it ends when the play, resumed, reaches its end.
            if (command == MCI_STOP) EndNotice(id, *d, MCI_NOTIFY_ABORTED);
            Reschedule();
        }
        break;
    case MCI_RESUME:
        e = d->impl->MediaError();
        if (!e && d->mode != MCI_MODE_PAUSE) e = MCIERR_NONAPPLICABLE_FUNCTION;
        if (!e) {
            // Pausing left the place in posMs and did not touch toMs, so a fresh anchor is enough.
            // A play to 10000 paused at 4000 and resumed at clock 50000 ends at 56000.
            d->mode = MCI_MODE_PLAY;
            d->anchorClock = ClockNowMs();
            d->impl->StartOutput(d->posMs, d->toMs);
            Reschedule();
        }
        break;
    case MCI_STATUS:
        e = Status(*d, flags, static_cast<MCI_STATUS_PARMS*>(param));
        break;
    case MCI_SET:
        e = Set(*d, flags, static_cast<MCI_SET_PARMS*>(param));
        break;
    case MCI_WINDOW:
    case MCI_WHERE:
    case MCI_REALIZE:
        e = d->impl->Other(command, flags, param);
        break;
    default:
        e = MCIERR_UNRECOGNIZED_COMMAND;
        break;
    }
    // For commands that are complete on return. Failed ones send no notice, and a play has already
    // returned above.
    if (!e && (flags & MCI_NOTIFY)) Notify(callback, id, MCI_NOTIFY_SUCCESSFUL);
    return e;
}

// Names match without regard to case. If several devices share a name, the one with the lowest
// number is found.
MCIDEVICEID mciGetDeviceID(LPCSTR name) {
    if (!name) return 0;
    for (auto& [id, d] : T().devices)
        if (EqualName(d.name, name)) return id;
    return 0;
}
