// The Media Control Interface of the platform: devices opened by type or by file, commands with
// flags and parameter blocks, and completion notices posted to a window as MM_MCINOTIFY.
#pragma once

#include "platform/wintypes.h"

typedef UINT MCIDEVICEID;
typedef DWORD MCIERROR;

// The completion notice: wParam is one of MCI_NOTIFY_*, the low 16 bits of lParam the device.
#define MM_MCINOTIFY 0x3B9

#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008

// ---- commands ---------------------------------------------------------------------------------
#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_SEEK 0x0807
#define MCI_STOP 0x0808
#define MCI_PAUSE 0x0809
#define MCI_GETDEVCAPS 0x080B
#define MCI_SET 0x080D
#define MCI_STATUS 0x0814
#define MCI_RESUME 0x0855
#define MCI_REALIZE 0x0840
#define MCI_WINDOW 0x0841
#define MCI_WHERE 0x0843

// The device of every device (MCI_CLOSE closes all the program opened).
#define MCI_ALL_DEVICE_ID ((MCIDEVICEID)0xFFFF)

// ---- flags common to the commands -------------------------------------------------------------
#define MCI_NOTIFY 0x00000001L
#define MCI_WAIT 0x00000002L
#define MCI_FROM 0x00000004L
#define MCI_TO 0x00000008L
#define MCI_TRACK 0x00000010L

#define MCI_OPEN_SHAREABLE 0x00000100L
#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_OPEN_ALIAS 0x00000400L
#define MCI_OPEN_TYPE_ID 0x00001000L
#define MCI_OPEN_TYPE 0x00002000L

#define MCI_SEEK_TO_START 0x00000100L
#define MCI_SEEK_TO_END 0x00000200L

#define MCI_STATUS_ITEM 0x00000100L
#define MCI_STATUS_START 0x00000200L

#define MCI_STATUS_LENGTH 0x00000001L
#define MCI_STATUS_POSITION 0x00000002L
#define MCI_STATUS_NUMBER_OF_TRACKS 0x00000003L
#define MCI_STATUS_MODE 0x00000004L
#define MCI_STATUS_MEDIA_PRESENT 0x00000005L
#define MCI_STATUS_TIME_FORMAT 0x00000006L
#define MCI_STATUS_READY 0x00000007L
#define MCI_STATUS_CURRENT_TRACK 0x00000008L

#define MCI_SET_DOOR_OPEN 0x00000100L
#define MCI_SET_DOOR_CLOSED 0x00000200L
#define MCI_SET_TIME_FORMAT 0x00000400L

// Modes (MCI_STATUS_MODE).
#define MCI_MODE_NOT_READY 524
#define MCI_MODE_STOP 525
#define MCI_MODE_PLAY 526
#define MCI_MODE_RECORD 527
#define MCI_MODE_SEEK 528
#define MCI_MODE_PAUSE 529
#define MCI_MODE_OPEN 530

// Time formats.
#define MCI_FORMAT_MILLISECONDS 0
#define MCI_FORMAT_HMS 1
#define MCI_FORMAT_MSF 2
#define MCI_FORMAT_FRAMES 3
#define MCI_FORMAT_TMSF 10

#define MCI_MAKE_TMSF(t, m, s, f)                                                                  \
    ((DWORD)(BYTE)(t) | (DWORD)(BYTE)(m) << 8 | (DWORD)(BYTE)(s) << 16 | (DWORD)(BYTE)(f) << 24)
#define MCI_TMSF_TRACK(t) ((BYTE)(t))
#define MCI_TMSF_MINUTE(t) ((BYTE)((t) >> 8))
#define MCI_TMSF_SECOND(t) ((BYTE)((t) >> 16))
#define MCI_TMSF_FRAME(t) ((BYTE)((t) >> 24))
#define MCI_MAKE_MSF(m, s, f) ((DWORD)(BYTE)(m) | (DWORD)(BYTE)(s) << 8 | (DWORD)(BYTE)(f) << 16)
#define MCI_MSF_MINUTE(t) ((BYTE)(t))
#define MCI_MSF_SECOND(t) ((BYTE)((t) >> 8))
#define MCI_MSF_FRAME(t) ((BYTE)((t) >> 16))

// ---- the sequencer ----------------------------------------------------------------------------
#define MCI_SEQ_STATUS_TEMPO 0x00004002L
#define MCI_SEQ_STATUS_PORT 0x00004003L
#define MCI_SEQ_MAPPER 65535
#define MCI_SEQ_NONE 65533

// ---- digital video ----------------------------------------------------------------------------
#define MCI_DGV_OPEN_WS 0x00010000L
#define MCI_DGV_OPEN_PARENT 0x00020000L
#define MCI_DGV_REALIZE_NORM 0x00010000L
#define MCI_DGV_REALIZE_BKGD 0x00020000L
#define MCI_DGV_STATUS_HWND 0x00004001L
#define MCI_DGV_WINDOW_HWND 0x00010000L
#define MCI_DGV_WINDOW_STATE 0x00040000L
#define MCI_DGV_WHERE_SOURCE 0x00020000L
#define MCI_DGV_WHERE_DESTINATION 0x00040000L
#define MCI_DGV_WHERE_WINDOW 0x00200000L

// ---- errors -----------------------------------------------------------------------------------
#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_OUT_OF_MEMORY (MCIERR_BASE + 8)
#define MCIERR_DEVICE_OPEN (MCIERR_BASE + 9)
#define MCIERR_CANNOT_LOAD_DRIVER (MCIERR_BASE + 10)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 17)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_DEVICE_NOT_READY (MCIERR_BASE + 20)
#define MCIERR_INTERNAL (MCIERR_BASE + 21)
#define MCIERR_OUTOFRANGE (MCIERR_BASE + 26)
#define MCIERR_FLAGS_NOT_COMPATIBLE (MCIERR_BASE + 28)
#define MCIERR_DEVICE_TYPE_REQUIRED (MCIERR_BASE + 31)
#define MCIERR_BAD_TIME_FORMAT (MCIERR_BASE + 37)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_NULL_PARAMETER_BLOCK (MCIERR_BASE + 41)
#define MCIERR_NONAPPLICABLE_FUNCTION (MCIERR_BASE + 46)
#define MCIERR_FILENAME_REQUIRED (MCIERR_BASE + 48)
#define MCIERR_EXTENSION_NOT_FOUND (MCIERR_BASE + 25)
#define MCIERR_SEQ_NOMIDIPRESENT (MCIERR_BASE + 87)

// ---- parameter blocks
// ---------------------------------------------------------------------------- dwCallback names the
// window that receives the notice of a command given MCI_NOTIFY.
struct MCI_GENERIC_PARMS {
    DWORD dwCallback;
};

struct MCI_OPEN_PARMS {
    DWORD dwCallback;
    MCIDEVICEID wDeviceID; // out
    LPCSTR lpstrDeviceType;
    LPCSTR lpstrElementName;
    LPCSTR lpstrAlias;
};

struct MCI_PLAY_PARMS {
    DWORD dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
};

struct MCI_SEEK_PARMS {
    DWORD dwCallback;
    DWORD dwTo;
};

struct MCI_STATUS_PARMS {
    DWORD dwCallback;
    DWORD dwReturn; // out
    DWORD dwItem;
    DWORD dwTrack;
};

struct MCI_SET_PARMS {
    DWORD dwCallback;
    DWORD dwTimeFormat;
    DWORD dwAudio;
};

struct MCI_DGV_OPEN_PARMS {
    DWORD dwCallback;
    MCIDEVICEID wDeviceID; // out
    LPCSTR lpstrDeviceType;
    LPCSTR lpstrElementName;
    LPCSTR lpstrAlias;
    DWORD dwStyle;
    HWND hWndParent;
};

struct MCI_DGV_WINDOW_PARMS {
    DWORD dwCallback;
    HWND hWnd;
    UINT nCmdShow;
    LPCSTR lpstrText;
};

struct MCI_DGV_RECT_PARMS {
    DWORD dwCallback;
    RECT rc;
};

// `param` points at the command's parameter block (null where a command takes none). 0 on
// success, else an MCIERR_* code.
MCIERROR mciSendCommand(MCIDEVICEID device, UINT command, DWORD flags, void* param);
// The device opened under this name (its alias, else its type); 0 for none.
MCIDEVICEID mciGetDeviceID(LPCSTR name);
// The text of an error code; FALSE for a code that is not one.
BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT size);
