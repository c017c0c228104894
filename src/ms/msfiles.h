// The machine layer's file record and its operations: open, create, read and write byte ranges and
// lines, seek, search, size. Every operation but opening and creating returns 0 without a file.
#pragma once

#include "global/basetype.h"

// An open (or closed) file of the machine layer.
struct MSFile {
    // 1 when opened or created for writing.
    Int canWrite;
    // The platform's file handle; 0 when no file is open.
    Int hFile;
    // The platform's open-file record, filled when the file is opened.
    UChar ofs[136];
};
// A pointer to a file record.
typedef MSFile* MSFilePtr;

// A file name as the file dialog fills it.
struct MSFileSpec {
    // The path, a C string.
    char name[256];
};
// A pointer to a file name.
typedef MSFileSpec* MSFileSpecPtr;

// Opens the existing file filename, for reading and writing when allowed, else for reading;
// 1 on success, 0 if it does not exist or cannot be opened.
Int MSOPENFILE(const char* filename, MSFile* pFile);
// Creates filename (emptying an existing file) for reading and writing; 1 on success.
Int MSCREATEFILE(const char* filename, MSFile* pFile);
// Closes the file; 0 when none was open.
Int MSCLOSEFILE(MSFile* pFile);
// Reads up to count bytes into pData; 1 unless reading failed (a short read at the end counts as
// 1).
Int MSREADFILE(MSFile* pFile, UChar* pData, Long count);
// Writes count bytes; 1 only when all were written, 0 for a file opened read-only (logged).
Int MSWRITEFILE(MSFile* pFile, const UChar* pData, Long count);
// Writes the C string text and a CR LF line end.
Int MSWRITELINE(MSFile* pFile, const UChar* text);
// Reads one line of at most nMaxLen characters into pData (nMaxLen + 1 bytes) without its line
// end and skips the line ends after it; 0 without a file (pData then empty) or on a read error.
Int MSREADLINE(MSFile* pFile, UChar* pData, Int nMaxLen);
// Moves the position to the next occurrence of pString from the current position on; 0 when
// there is none or pString is empty.
Int MSSEARCHFILE(MSFile* pFile, const char* pString);
// Moves the position by offset bytes from where it is.
Int MSSEEKFILE(MSFile* pFile, Long offset);
// Moves the position to offset bytes from the start.
Int MSPOSITIONFILE(MSFile* pFile, Long offset);
// Stores the position, in bytes from the start, in *pOffset.
Int MSGETFILEPOSITION(MSFile* pFile, Long* pOffset);
// The file's size in bytes, leaving the position where it was; 0 without a file.
Long MSFILESIZE(MSFile* pFile);
// Sets a file's type and creator codes where the system has them; here it has none, so it only
// answers 1.
Int MSSETFILETYPE(MSFileSpec* pSpec, Long type, Long creator);

struct MSScreenPort;
// The platform's file dialog, titled "Select a File": the open dialog, or with bSaving the save
// dialog that asks before replacing a file. `mask` holds pairs of a description and a pattern
// ("Text files\0*.txt\0\0"); the name is put into pSpec->name. 1 when a name was confirmed.
Int MSSELECTFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist,
                 char bSaving, MSScreenPort* pParent);
Int MSSELECTFILE(MSFileSpec* pSpec, const char* mask, char bFileMustExist);
Int MSSELECTFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist);
Int MSSELECTFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist,
                 char bSaving);
Int MSSELECTSAVEFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist);
Int MSSELECTSAVEFILE(MSFileSpec* pSpec, const char* mask, const char* defext, char bFileMustExist,
                     MSScreenPort* pParent);
