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
