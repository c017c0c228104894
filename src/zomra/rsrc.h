// Resources for the portable layer: thin forwards to the machine layer, and a resource file
// object.
#pragma once

#include "ms/msrsrc.h"

// The library's resource types (compared without regard to case).
inline constexpr UChar kResPicture[4] = {'T', 'v', 'P', 'c'}; // compressed pictures
inline constexpr UChar kResColors[4] = {'C', 'T', 'A', 'B'};  // colour ranges
inline constexpr UChar kResSprite[4] = {'S', 'P', 'R', 'T'};  // stored sprites
inline constexpr UChar kResGif[4] = {'G', 'I', 'F', 'S'};
inline constexpr UChar kResLbm[4] = {'L', 'B', 'M', 'S'};
inline constexpr UChar kResPcx[4] = {'P', 'C', 'X', 'S'};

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
