// DiskFile's construction and destruction; the operations forward inline.
#include "zomra/diskfile.h"

#include <cstring>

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
