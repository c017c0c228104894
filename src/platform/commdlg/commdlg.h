// The platform's file dialogs: choosing a file to open or a name to save under, in the host's
// folders seen through the drive letters, with names given back in the platform's form.
#pragma once

#include "platform/wintypes.h"

#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_NOVALIDATE 0x00000100L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L

// CommDlgExtendedError: 0 when the user cancelled.
#define CDERR_INITIALIZATION 0x0002
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of description and pattern ("*.txt;*.doc"), ending in an empty one
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1 for the first pair
    LPSTR lpstrFile;    // in: the first name; out: the chosen path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // out: the name alone
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;    // where the name starts in lpstrFile
    WORD nFileExtension; // where its extension starts
    LPCSTR lpstrDefExt;  // added to a name typed without an extension
    LPARAM lCustData;
};

// TRUE when the user confirmed a name; FALSE when cancelled or failed (CommDlgExtendedError).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();

// The class of the dialog's window, for sessions and dumps.
#define FILEDIALOG_CLASS "#32770File"
