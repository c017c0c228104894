// DiskFile's construction and destruction and its file dialog forms; the other operations
// forward inline.
#include "zomra/diskfile.h"

#include <cstring>

// Manages the lifetime of a file record and runs the file dialogs. Construction zeroes the record
// before anything opens it, and destruction closes it. The combined dialog forms build on the
// plain ones.
DiskFile::DiskFile() {
    std::memset(&theFile, 0, sizeof theFile);
}

DiskFile::DiskFile(const char* name, int mode) : DiskFile() {
    if (mode == 1)
        Open(name);
    else
        New(name);
}

DiskFile::~DiskFile() {
    Close();
}

// Open runs only after a name was chosen, so 0 can mean either no choice or a failed open.
Int DiskFile::SelectFileAndOpen(MSFileSpec& rfSpec, const char* mask) {
    return SelectFileWithoutOpening(rfSpec, mask) ? Open(rfSpec) : 0;
}

Int DiskFile::SelectFileWithoutOpening(MSFileSpec& rfSpec, const char* mask) {
    return MSSELECTFILE(&rfSpec, mask, 1);
}

Int DiskFile::SelectFileAndCreate(MSFileSpec& rfSpec, const char* mask) {
    return SelectFileWithoutCreating(rfSpec, mask) ? New(rfSpec) : 0;
}

Int DiskFile::SelectFileWithoutCreating(MSFileSpec& rfSpec, const char* mask) {
    return MSSELECTSAVEFILE(&rfSpec, mask, nullptr, 0);
}
