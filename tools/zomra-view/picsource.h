// Where the viewer's picture comes from: a "TvPc" picture file, a GIF file (converted in memory)
// or a resource of a container file, and the checks that a picture is whole before it is shown.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "global/basetype.h"

class CTable;
class GRPort;

// A picture argument split into its parts: a plain file, or "FILE:TYPE:NUMBER" for a resource.
struct PicSource {
    std::string file;
    bool resource = false;
    UChar type[4] = {0, 0, 0, 0};
    UInt number = 0;
};

// An argument naming an existing file is that file, even with colons in its name; otherwise a
// trailing ":TYPE:NUMBER" (a four-character type, a number 0 to 65535) names a resource.
PicSource ParsePicSource(const std::string& arg);

// The bytes of the file or resource as they are stored.
bool ReadSource(const PicSource& src, std::vector<UChar>& bytes, std::string& why);

// What stored bytes hold, by their first bytes: the library loads IFF and PCX pictures and plays
// FLI and FLC animations itself; everything else is taken for a GIF or a "TvPc" picture.
enum class SourceKind { Picture, Lbm, Pcx, Flic };
SourceKind KindOf(const std::vector<UChar>& bytes);

// The "TvPc" picture of stored bytes (a GIF is converted); false with `why` set when the bytes
// are no such picture.
bool ToPicture(std::vector<UChar>& bytes, const std::string& name, std::vector<UChar>& pic,
               std::string& why);

// The size of a picture whose header and palette are all there.
struct PicLayout {
    unsigned width = 0;
    unsigned height = 0;
    unsigned nColors = 0;
    size_t dataStart = 0;
};

bool CheckPicture(const std::vector<UChar>& pic, PicLayout& layout, std::string& why);

// Makes `port` the picture's size and decodes the pixels into it unchanged (palette offset 0),
// the picture's colours going into `ct` at their own entries (on the palette display those
// between the static colours). False when the port cannot be made; `why` is set, and the picture
// still shown, when its pixel data stops before the last pixel.
bool DecodePicture(const std::vector<UChar>& pic, const PicLayout& layout, GRPort& port, CTable& ct,
                   std::string& why);
