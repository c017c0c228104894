// The texts of the Media Control Interface's error codes, in a file of their own so that only
// programs that show them carry them.
#include <cstdio>

#include "platform/mm/mci.h"

// A linear search of the table by exact code, in which no code appears twice, so the order of the
// rows does not matter. A listed code returns TRUE even with a null buffer or a size of 0, so a
// caller can ask whether a code is known without taking its text. Success, 0, has no row and gives
// FALSE.
BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT size) {
    static const struct {
        MCIERROR code;
        const char* text;
    } kTexts[] = {
        {MCIERR_INVALID_DEVICE_ID,
         "Invalid MCI device ID. Use the ID returned when opening the MCI device."},
        {MCIERR_UNRECOGNIZED_COMMAND, "The specified command is not recognized."},
        {MCIERR_HARDWARE, "There is a problem with your media device."},
        {MCIERR_INVALID_DEVICE_NAME,
         "The specified device is not open or is not recognized by MCI."},
        {MCIERR_OUT_OF_MEMORY, "There is not enough memory available for this task."},
        {MCIERR_DEVICE_OPEN,
         "The device name is already being used as an alias by this application."},
        {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter."},
        {MCIERR_UNSUPPORTED_FUNCTION,
         "The MCI device you are using does not support the specified command."},
        {MCIERR_FILE_NOT_FOUND, "Cannot find the specified file."},
        {MCIERR_DEVICE_NOT_READY, "The device is not ready."},
        {MCIERR_INTERNAL, "A problem occurred in initializing MCI."},
        {MCIERR_EXTENSION_NOT_FOUND,
         "The specified extension has no device type associated with it."},
        {MCIERR_OUTOFRANGE, "The specified parameter is out of range for the specified command."},
        {MCIERR_FLAGS_NOT_COMPATIBLE, "The specified parameters cannot be used together."},
        {MCIERR_BAD_TIME_FORMAT, "The specified value for the time format is invalid."},
        {MCIERR_INVALID_FILE, "The file cannot be played on the specified MCI device."},
        {MCIERR_NULL_PARAMETER_BLOCK, "A null parameter block was passed to MCI."},
        {MCIERR_NONAPPLICABLE_FUNCTION,
         "The specified MCI command is not applicable in this state."},
        {MCIERR_SEQ_NOMIDIPRESENT, "There are no MIDI devices installed on the system."},
    };
    for (const auto& t : kTexts)
        if (t.code == error) {
            // snprintf cuts the text to fit and still ends it with a zero: a size of 10 turns "The
            // device is not ready." into "The devic".
            if (buffer && size) snprintf(buffer, size, "%s", t.text);
            return TRUE;
        }
    // An unknown code leaves an empty string, so a caller that ignores the result does not show
    // what the buffer held before.
    if (buffer && size) buffer[0] = 0;
    return FALSE;
}
