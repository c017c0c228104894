// Resources for the portable layer: thin forwards to the machine layer, and a resource file
// object.
#pragma once

#include "ms/msrsrc.h"

// The library's resource types, compared without regard to case: compressed pictures.
inline constexpr UChar kResPicture[4] = {'T', 'v', 'P', 'c'};
// Colour ranges.
inline constexpr UChar kResColors[4] = {'C', 'T', 'A', 'B'};
// Stored sprites.
inline constexpr UChar kResSprite[4] = {'S', 'P', 'R', 'T'};
// GIF pictures.
inline constexpr UChar kResGif[4] = {'G', 'I', 'F', 'S'};
// IFF (ILBM and PBM) pictures.
inline constexpr UChar kResLbm[4] = {'L', 'B', 'M', 'S'};
// PCX pictures.
inline constexpr UChar kResPcx[4] = {'P', 'C', 'X', 'S'};
// FLI and FLC animations.
inline constexpr UChar kResFlic[4] = {'F', 'L', 'I', 'C'};
// Their change rectangles.
inline constexpr UChar kResRects[4] = {'F', 'R', 'R', 'S'};

// Loads resource ID of type tag from the program or an open resource file; 0 when there is none.
inline UInt GetRes(const UChar* tag, UInt ID) {
    return MSGETRESOURCE(tag, ID);
}
// The resource's data until UnlockRes; null for handle 0.
inline void* LockRes(UInt hRes) {
    return MSLOCKRESOURCE(hRes);
}
// Ends access to the data.
inline void UnlockRes(UInt hRes) {
    MSUNLOCKRESOURCE(hRes);
}
// Frees the loaded resource.
inline Int ReleaseRes(UInt hRes) {
    return MSRELEASERESOURCE(hRes);
}

// An open resource file for as long as the object lives.
class ResourceFile {
  public:
    // No file open.
    ResourceFile() : hResFile(0) {}
    // Opens resource file name, as Open does.
    explicit ResourceFile(const char* name) : hResFile(0) { Open(name); }
    // Closes the file.
    ~ResourceFile() { Close(); }

    // 1 when the file is open and searched.
    Int Open(const char* name) {
        Close();
        hResFile = MSOPENRESFILE(name);
        return hResFile ? 1 : 0;
    }
    // Closes the file and takes it out of the search; nothing when none is open.
    void Close() {
        if (hResFile) MSDISPOSERESOURCEFILE(hResFile);
        hResFile = 0;
    }

    // The open file's handle, or 0.
    UInt hResFile;
};
