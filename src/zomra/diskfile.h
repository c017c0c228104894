// DiskFile: the library's file object, a thin wrapper over the machine layer's file record.
#pragma once

#include "ms/msfiles.h"

// A file opened for reading and writing (or reading alone when writing is not allowed); the calls
// but Size return 1 on success and 0 on failure or without an open file.
class DiskFile {
  public:
    // A file object with no file open.
    DiskFile();
    // mode 1 opens an existing file; any other mode creates (or empties) the file.
    DiskFile(const char* name, int mode);
    // Closes the file if it is open.
    ~DiskFile();

    // Creates file name, or empties it if it exists, for reading and writing.
    Int New(const char* name) { return MSCREATEFILE(name, &theFile); }
    // The same with a name from the file dialog.
    Int New(MSFileSpec& rfSpec) { return MSCREATEFILE(rfSpec.name, &theFile); }
    // Opens the existing file name, for writing too when that is allowed; 0 if it does not exist.
    Int Open(const char* name) { return MSOPENFILE(name, &theFile); }
    // The same with a name from the file dialog.
    Int Open(MSFileSpec& rfSpec) { return MSOPENFILE(rfSpec.name, &theFile); }
    // Closes the file; 0 when none was open.
    Int Close() { return MSCLOSEFILE(&theFile); }
    // Moves the position to the next occurrence of text from the current position on; 0 when it is
    // not found (the position is then past the text searched).
    Int Search(const char* text) { return MSSEARCHFILE(&theFile, text); }
    // Relative to the current position.
    Int Seek(Long offset) { return MSSEEKFILE(&theFile, offset); }
    // From the start of the file.
    Int Position(Long offset) { return MSPOSITIONFILE(&theFile, offset); }
    // Stores the current position, in bytes from the start, in *pOffset.
    Int GetPosition(Long* pOffset) { return MSGETFILEPOSITION(&theFile, pOffset); }
    // Writes count bytes at the position; 0 unless all were written or for a read-only file.
    Int Write(const UChar* data, Long count) { return MSWRITEFILE(&theFile, data, count); }
    // Writes the C string text and a CR LF line end.
    Int WriteLn(const UChar* text) { return MSWRITELINE(&theFile, text); }
    // Reads up to count bytes into data; near the end of the file fewer are read, still
    // answering 1.
    Int Read(UChar* data, Long count) { return MSREADFILE(&theFile, data, count); }
    // Reads one line of at most nMaxLen characters (text needs nMaxLen + 1 bytes) without its line
    // end, skipping the line end and any empty lines after it; a longer line is split.
    Int ReadLn(UChar* text, int nMaxLen) { return MSREADLINE(&theFile, text, Int(nMaxLen)); }
    // The file's size in bytes; 0 without a file.
    Long Size() { return MSFILESIZE(&theFile); }
    // The file dialog: a file to open (it must exist) or a name to create (asking before an
    // existing file is replaced); the two forms that say so then open or create it. `mask`
    // holds pairs of a description and a pattern. 1 when a name was chosen (and the file opened
    // or created).
    Int SelectFileAndOpen(MSFileSpec& rfSpec, const char* mask);
    Int SelectFileWithoutOpening(MSFileSpec& rfSpec, const char* mask);
    Int SelectFileAndCreate(MSFileSpec& rfSpec, const char* mask);
    Int SelectFileWithoutCreating(MSFileSpec& rfSpec, const char* mask);
    // Kept for programs that set a file type and creator code; files here have none, so it does
    // nothing.
    Int SetFileType(MSFileSpec& rfSpec, Long type, Long creator) {
        return MSSETFILETYPE(&rfSpec, type, creator);
    }

    // The machine layer's file record.
    MSFile theFile;
};
// A pointer to a file.
typedef DiskFile* DiskFilePtr;
