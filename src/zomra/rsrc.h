// Resources for the portable layer: thin forwards to the machine layer, and a resource file
// object.
#pragma once

#include "ms/msrsrc.h"

inline UInt GetRes(const UChar* tag, UInt ID) {
    return MSGETRESOURCE(tag, ID);
}
inline void* LockRes(UInt hRes) {
    return MSLOCKRESOURCE(hRes);
}
inline void UnlockRes(UInt hRes) {
    MSUNLOCKRESOURCE(hRes);
}
inline Int ReleaseRes(UInt hRes) {
    return MSRELEASERESOURCE(hRes);
}

// An open resource file for as long as the object lives.
class ResourceFile {
  public:
    ResourceFile() : hResFile(0) {}
    explicit ResourceFile(const char* name) : hResFile(0) { Open(name); }
    ~ResourceFile() { Close(); }

    // 1 when the file is open and searched.
    Int Open(const char* name) {
        Close();
        hResFile = MSOPENRESFILE(name);
        return hResFile ? 1 : 0;
    }
    void Close() {
        if (hResFile) MSDISPOSERESOURCEFILE(hResFile);
        hResFile = 0;
    }

    UInt hResFile;
};
