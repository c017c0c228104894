// DiskFile: the library's file object, a thin wrapper over the machine layer's file record.
#pragma once

#include "ms/msfiles.h"

class DiskFile {
  public:
    DiskFile();
    // mode 1 opens an existing file; any other mode creates (or empties) the file.
    DiskFile(const char* name, int mode);
    ~DiskFile();

    Int New(const char* name) { return MSCREATEFILE(name, &theFile); }
    Int New(MSFileSpec& rfSpec) { return MSCREATEFILE(rfSpec.name, &theFile); }
    Int Open(const char* name) { return MSOPENFILE(name, &theFile); }
    Int Open(MSFileSpec& rfSpec) { return MSOPENFILE(rfSpec.name, &theFile); }
    Int Close() { return MSCLOSEFILE(&theFile); }
    Int Search(const char* text) { return MSSEARCHFILE(&theFile, text); }
    // Relative to the current position.
    Int Seek(Long offset) { return MSSEEKFILE(&theFile, offset); }
    // From the start of the file.
    Int Position(Long offset) { return MSPOSITIONFILE(&theFile, offset); }
    Int GetPosition(Long* pOffset) { return MSGETFILEPOSITION(&theFile, pOffset); }
    Int Write(const UChar* data, Long count) { return MSWRITEFILE(&theFile, data, count); }
    Int WriteLn(const UChar* text) { return MSWRITELINE(&theFile, text); }
    Int Read(UChar* data, Long count) { return MSREADFILE(&theFile, data, count); }
    Int ReadLn(UChar* text, int nMaxLen) { return MSREADLINE(&theFile, text, Int(nMaxLen)); }
    Long Size() { return MSFILESIZE(&theFile); }
    // The file dialog: a file to open (it must exist) or a name to create (asking before an
    // existing file is replaced); the two forms that say so then open or create it. `mask`
    // holds pairs of a description and a pattern. 1 when a name was chosen (and the file opened
    // or created).
    Int SelectFileAndOpen(MSFileSpec& rfSpec, const char* mask);
    Int SelectFileWithoutOpening(MSFileSpec& rfSpec, const char* mask);
    Int SelectFileAndCreate(MSFileSpec& rfSpec, const char* mask);
    Int SelectFileWithoutCreating(MSFileSpec& rfSpec, const char* mask);
    Int SetFileType(MSFileSpec& rfSpec, Long type, Long creator) {
        return MSSETFILETYPE(&rfSpec, type, creator);
    }

    MSFile theFile;
};
typedef DiskFile* DiskFilePtr;
