// The kernel services of the platform: memory blocks, modules, the clock, profile files, program
// start, directories and drives, debugging aids and system figures.
#pragma once

#include "platform/wintypes.h"

// ---- global and local memory --------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE GMEM_DDESHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags);
void* GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);   // TRUE while the block stays locked
HGLOBAL GlobalFree(HGLOBAL h);  // 0 when freed, else the handle
DWORD GlobalSize(HGLOBAL h);    // 0 for a handle that names no block
UINT GlobalFlags(HGLOBAL h);    // low byte: lock count
HGLOBAL GlobalHandle(const void* p);
void hmemcpy(void* dst, const void* src, long bytes);
DWORD GetFreeSpace(UINT flags);

HLOCAL LocalAlloc(UINT flags, UINT bytes);
void* LocalLock(HLOCAL h);
BOOL LocalUnlock(HLOCAL h);
HLOCAL LocalFree(HLOCAL h);
UINT LocalSize(HLOCAL h);

// ---- modules ------------------------------------------------------------------------------
// LoadLibrary results below 32 are failures (2: file not found, 11: not a module).
HINSTANCE LoadLibrary(LPCSTR name);
void FreeLibrary(HINSTANCE h);
FARPROC GetProcAddress(HINSTANCE h, LPCSTR name);
HMODULE GetModuleHandle(LPCSTR name);
int GetModuleFileName(HINSTANCE h, LPSTR buf, int size);

// ---- clock --------------------------------------------------------------------------------
DWORD GetTickCount();

// ---- profile files ------------------------------------------------------------------------
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size,
                            LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
UINT GetWindowsDirectory(LPSTR buf, UINT size);
UINT GetSystemDirectory(LPSTR buf, UINT size);

// ---- program start ------------------------------------------------------------------------
UINT WinExec(LPCSTR cmdLine, UINT show);

// ---- files --------------------------------------------------------------------------------
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};

HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT mode);
HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attr);
long _hread(HFILE f, void* buf, long bytes);
long _hwrite(HFILE f, const void* buf, long bytes);
UINT _lread(HFILE f, void* buf, UINT bytes);
UINT _lwrite(HFILE f, const void* buf, UINT bytes);
LONG _llseek(HFILE f, LONG offset, int origin);
HFILE _lclose(HFILE f);

// ---- debugging aids and system figures -------------------------------------------------------
void OutputDebugString(LPCSTR text);
void DebugBreak();

#define GFSR_SYSTEMRESOURCES 0
#define GFSR_GDIRESOURCES 1
#define GFSR_USERRESOURCES 2
UINT GetFreeSystemResources(UINT which);
