// The inside of the Media Control Interface: what each kind of device ("sequencer", "cdaudio",
// "avivideo") adds to the playback that every device shares. Positions are milliseconds here;
// the command layer converts the program's time formats.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mm/mci.h"

namespace platform {

class MciDevice {
  public:
    virtual ~MciDevice() = default;

    // 0 when the medium can play; otherwise the error every command that needs it returns.
    virtual MCIERROR MediaError() const { return 0; }
    // The mode while the medium cannot play (MCI_MODE_OPEN, MCI_MODE_NOT_READY); 0 otherwise.
    virtual int MediaMode() const { return 0; }
    virtual uint32_t LengthMs() const = 0;
    virtual DWORD DefaultTimeFormat() const { return MCI_FORMAT_MILLISECONDS; }
    virtual bool HasTimeFormat(DWORD format) const { return format == MCI_FORMAT_MILLISECONDS; }
    // A value of the time format as milliseconds on the medium; false when out of range.
    virtual bool ToMs(DWORD format, DWORD value, uint32_t* ms) const;
    virtual DWORD FromMs(DWORD format, uint32_t ms) const;

    // Output follows the playback: started at a position, stopped (paused or at the end), and
    // advanced while playing (a video shows the frame of `ms`).
    virtual void StartOutput(uint32_t fromMs, uint32_t toMs) = 0;
    virtual void StopOutput() = 0;
    virtual void ShowPosition(uint32_t /*ms*/) {}
    // The next position after `ms` where ShowPosition has work; UINT32_MAX for none.
    virtual uint32_t NextPositionDue(uint32_t /*ms*/) const { return UINT32_MAX; }

    // Status items beyond the shared ones; `ms` is the current position.
    virtual MCIERROR Status(DWORD flags, MCI_STATUS_PARMS* p, uint32_t ms, DWORD format);
    // MCI_SET flags beyond the time format (the door of a drive).
    virtual MCIERROR Set(DWORD flags, MCI_SET_PARMS* p);
    // Commands only some devices have (window, where, realize).
    virtual MCIERROR Other(UINT command, DWORD flags, void* param);
};

// The opener of a device type: `element` is the host path of the file (empty for none), `open`
// the caller's block (MCI_OPEN_PARMS or MCI_DGV_OPEN_PARMS with `flags`).
MCIERROR OpenSequencer(const std::string& element, std::unique_ptr<MciDevice>* out);
MCIERROR OpenCdAudio(std::unique_ptr<MciDevice>* out);
MCIERROR OpenVideo(const std::string& element, DWORD flags, const MCI_DGV_OPEN_PARMS* open,
                   std::unique_ptr<MciDevice>* out);

} // namespace platform
