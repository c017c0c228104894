// The machine layer's files on the platform's file calls (OpenFile, _hread, _hwrite, _llseek,
// _lclose).
#include "ms/msfiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ms/mswin.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/kernel.h"
#include "zomra/zomraerr.h"

// Ofs treats the raw bytes inside MSFile as the platform's record, so the two sizes have to agree.
static_assert(sizeof(OFSTRUCT) == sizeof(MSFile::ofs), "the open-file record must fit");

namespace {

constexpr LONG kSeekError = -1;

HFILE FileOf(const MSFile* pFile) {
    return HFILE(pFile->hFile);
}

// A zero handle marks a record without an open file; a null record counts the same.
bool HasFile(const MSFile* pFile) {
    return pFile && pFile->hFile != 0;
}

OFSTRUCT* Ofs(MSFile* pFile) {
    return reinterpret_cast<OFSTRUCT*>(pFile->ofs);
}

// True means the caller must not write. The record is read without a null check, so callers test
// HasFile first.
bool Refused(MSFile* pFile) {
    if (pFile->canWrite) return false;
    GUI.Log("Error: Tried to write to a read only file.");
    return true;
}

// One byte; 1 read, 0 at the end of the file, -1 on an error.
int ReadByte(MSFile* pFile, UChar* pc) {
    long n = _hread(FileOf(pFile), pc, 1);
    return n < 0 ? -1 : int(n);
}

} // namespace

// The handle and the write flag are reset first, so any failure leaves a closed record. A file
// still open in this record must be closed beforehand, as its handle is overwritten.
Int MSOPENFILE(const char* filename, MSFile* pFile) {
    if (!pFile) return 0;
    pFile->hFile = 0;
    pFile->canWrite = 0;
    if (!filename || OpenFile(filename, Ofs(pFile), OF_EXIST) == HFILE_ERROR) return 0;
    // Tries for read and write, then settles for reading alone, as with a write-protected file.
    // The flag then stays 0 and Refused turns later writes away.
    HFILE h = OpenFile(filename, Ofs(pFile), OF_READWRITE);
    if (h != HFILE_ERROR) {
        pFile->canWrite = 1;
    } else {
        h = OpenFile(filename, Ofs(pFile), OF_READ);
        if (h == HFILE_ERROR) return 0;
    }
    pFile->hFile = Int(h);
    return 1;
}

Int MSCREATEFILE(const char* filename, MSFile* pFile) {
    if (!pFile) return 0;
    pFile->hFile = 0;
    pFile->canWrite = 0;
    if (!filename) return 0;
    // A file that already exists under this name is cut to zero length.
    HFILE h = OpenFile(filename, Ofs(pFile), OF_CREATE | OF_READWRITE);
    if (h == HFILE_ERROR) return 0;
    pFile->hFile = Int(h);
    pFile->canWrite = 1;
    return 1;
}

// Clearing the handle makes a second close answer 0 instead of closing the handle again.
Int MSCLOSEFILE(MSFile* pFile) {
    if (!HasFile(pFile)) return 0;
    _lclose(FileOf(pFile));
    pFile->hFile = 0;
    return 1;
}

Int MSREADFILE(MSFile* pFile, UChar* pData, Long count) {
    if (!HasFile(pFile) || count < 0) return 0;
    // Only an error answers 0. Asking for 100 bytes with 10 left answers 1, and the caller is not
    // told that the data is short.
    return _hread(FileOf(pFile), pData, count) < 0 ? 0 : 1;
}

Int MSWRITEFILE(MSFile* pFile, const UChar* pData, Long count) {
    if (!HasFile(pFile) || count < 0 || Refused(pFile)) return 0;
    // A partial write, as on a full disk, counts as a failure.
    return _hwrite(FileOf(pFile), pData, count) == count ? 1 : 0;
}

Int MSWRITELINE(MSFile* pFile, const UChar* text) {
    if (!HasFile(pFile) || !text || Refused(pFile)) return 0;
    long n = long(std::strlen(reinterpret_cast<const char*>(text)));
    bool ok = _hwrite(FileOf(pFile), text, n) == n;
    // The write stands before the ok test so that the line end goes out even when the text failed;
    // either failure makes the answer 0.
    ok = _hwrite(FileOf(pFile), "\r\n", 2) == 2 && ok;
    return ok ? 1 : 0;
}

// Reads one line without its end. The buffer needs nMaxLen + 1 bytes for the closing zero. At the
// end of the file the answer is 1 with an empty text, the same as for an empty line.
Int MSREADLINE(MSFile* pFile, UChar* pData, Int nMaxLen) {
    if (pData) pData[0] = 0;
    if (!HasFile(pFile) || !pData) return 0;
    int stored = 0;
    UChar c = 0;
    while (stored < nMaxLen) {
        int got = ReadByte(pFile, &c);
        if (got < 0) {
            pData[stored] = 0;
            return 0;
        }
        // A zero byte ends the line too. A line longer than nMaxLen is split: "abcdef" with a
        // limit of 3 gives "abc", then "def".
        if (got == 0 || c == '\n' || c == '\r' || c == 0) break;
        pData[stored++] = c;
    }
    pData[stored] = 0;
    // Line ends are swallowed here, so that the next read starts on the next text.
    for (;;) {
        int got = ReadByte(pFile, &c);
        if (got < 0) return 0;
        if (got == 0) return 1;
        // The first byte that is no line end belongs to the next line, so it is put back by
        // stepping one byte back. Blank lines vanish this way: after "ab", two line ends and "cd",
        // the next read gives "cd".
        if (c != '\n' && c != '\r') {
            _llseek(FileOf(pFile), -1, 1);
            return 1;
        }
    }
}

// Searches from the current position onwards. A hit leaves the file at the first character of the
// match; without one the position is not restored.
Int MSSEARCHFILE(MSFile* pFile, const char* pString) {
    if (!HasFile(pFile) || !pString || !*pString) return 0;
    const size_t len = std::strlen(pString);
    LONG start = _llseek(FileOf(pFile), 0, 1);
    if (start == kSeekError) return 0;
    // The file is read in chunks; the last len - 1 bytes of each stay, so matches across a chunk
    // boundary are found, and the search retries from every position (overlapping candidates).
    std::vector<char> buf;
    const size_t chunk = std::max<size_t>(4096, len * 2);
    // The file position of the buffer's first byte, which turns an index in the buffer into a
    // place in the file.
    LONG bufStart = start;
    for (;;) {
        size_t have = buf.size();
        buf.resize(have + chunk);
        long n = _hread(FileOf(pFile), buf.data() + have, long(chunk));
        if (n < 0) return 0;
        buf.resize(have + size_t(n));
        auto it = std::search(buf.begin(), buf.end(), pString, pString + len);
        if (it != buf.end()) {
            _llseek(FileOf(pFile), bufStart + LONG(it - buf.begin()), 0);
            return 1;
        }
        if (n == 0) return 0;
        // With a 5-character string and a search from 0, the first 4096 bytes leave 4 behind and
        // bufStart becomes 4092. A match starting at 4094 is then found at index 2 of the next
        // buffer.
        size_t keep = std::min(buf.size(), len - 1);
        bufStart += LONG(buf.size() - keep);
        buf.erase(buf.begin(), buf.end() - long(keep));
    }
}

// Moves relative to the current position, so a negative offset goes back; MSPOSITIONFILE counts
// from the start of the file.
Int MSSEEKFILE(MSFile* pFile, Long offset) {
    if (!HasFile(pFile)) return 0;
    return _llseek(FileOf(pFile), offset, 1) == kSeekError ? 0 : 1;
}

Int MSPOSITIONFILE(MSFile* pFile, Long offset) {
    if (!HasFile(pFile)) return 0;
    return _llseek(FileOf(pFile), offset, 0) == kSeekError ? 0 : 1;
}

Int MSGETFILEPOSITION(MSFile* pFile, Long* pOffset) {
    if (!HasFile(pFile) || !pOffset) return 0;
    // Moving by 0 from the current position reports where the file stands.
    LONG at = _llseek(FileOf(pFile), 0, 1);
    if (at == kSeekError) return 0;
    *pOffset = at;
    return 1;
}

// Measures by seeking to the end, then returns to the old position. An answer of 0 means an empty
// file or a failure; a failed seek is also logged.
Long MSFILESIZE(MSFile* pFile) {
    if (!HasFile(pFile)) return 0;
    HFILE h = FileOf(pFile);
    LONG at = _llseek(h, 0, 1);
    LONG end = at == kSeekError ? kSeekError : _llseek(h, 0, 2);
    if (end == kSeekError) {
        GUI.Log("Bad file handle in MSFileSize");
        return 0;
    }
    _llseek(h, at, 0);
    return end;
}

Int MSSETFILETYPE(MSFileSpec*, Long, Long) {
    return 1;
}

Int MSSELECTFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist,
                 char bSaving, MSScreenPort* pParent) {
    // Every other file selection call ends up here. The chosen path comes back in pSpec->name.
    if (!pSpec) return 0;
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = pParent ? pParent->hWnd : 0;
    // The platform expects pairs of zero-ended strings, a description and a pattern, closed by an
    // empty string.
    ofn.lpstrFilter = mask;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = pSpec->name;
    ofn.nMaxFile = sizeof pSpec->name;
    ofn.lpstrDefExt = defext;
    ofn.lpstrTitle = "Select a File";
    ofn.Flags = bFileMustExist ? 0x180E : 0x080E;
    // The name buffer is the dialog's first name; a file record that was never filled starts empty.
    pSpec->name[sizeof pSpec->name - 1] = '\0';
    BOOL ok = bSaving ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    if (ok) return 1;
    // A code of 0 means the user cancelled, so only real failures are logged; both answer 0.
    if (DWORD code = CommDlgExtendedError()) {
        char text[64];
        snprintf(text, sizeof text, "Error: GetOpenFileName returned %lu", (unsigned long)code);
        GUI.Log(text);
    }
    return 0;
}

Int MSSELECTFILE(MSFileSpec* pSpec, const char* mask, char bFileMustExist) {
    return MSSELECTFILE(pSpec, mask, nullptr, bFileMustExist, 0, nullptr);
}

Int MSSELECTFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist) {
    return MSSELECTFILE(pSpec, mask, defext, bFileMustExist, 0, nullptr);
}

Int MSSELECTFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist,
                 char bSaving) {
    return MSSELECTFILE(pSpec, mask, defext, bFileMustExist, bSaving, nullptr);
}

// The saving flag is what sends the call to the platform's save dialog instead of the open dialog.
Int MSSELECTSAVEFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist) {
    return MSSELECTFILE(pSpec, mask, defext, bFileMustExist, 1, nullptr);
}

Int MSSELECTSAVEFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist,
                     MSScreenPort* pParent) {
    return MSSELECTFILE(pSpec, mask, defext, bFileMustExist, 1, pParent);
}
