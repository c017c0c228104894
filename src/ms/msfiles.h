// The machine layer's file record and its operations: open, create, read and write byte ranges and
// lines, seek, search, size. Every operation but opening and creating returns 0 without a file.
#pragma once

#include "global/basetype.h"

struct MSFile {
    Int canWrite;   // 1 when opened or created for writing
    Int hFile;      // the platform's file handle; 0 when no file is open
    UChar ofs[136]; // the platform's open-file record, filled when the file is opened
};
typedef MSFile* MSFilePtr;

// A file name as the file dialog fills it.
struct MSFileSpec {
    char name[256];
};
typedef MSFileSpec* MSFileSpecPtr;

Int MSOPENFILE(const char* filename, MSFile* pFile);
Int MSCREATEFILE(const char* filename, MSFile* pFile);
Int MSCLOSEFILE(MSFile* pFile);
Int MSREADFILE(MSFile* pFile, UChar* pData, Long count);
Int MSWRITEFILE(MSFile* pFile, const UChar* pData, Long count);
Int MSWRITELINE(MSFile* pFile, const UChar* text);
Int MSREADLINE(MSFile* pFile, UChar* pData, Int nMaxLen);
Int MSSEARCHFILE(MSFile* pFile, const char* pString);
Int MSSEEKFILE(MSFile* pFile, Long offset);
Int MSPOSITIONFILE(MSFile* pFile, Long offset);
Int MSGETFILEPOSITION(MSFile* pFile, Long* pOffset);
Long MSFILESIZE(MSFile* pFile);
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
