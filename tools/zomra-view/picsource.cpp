// Reading the viewer's picture from a file or a container, and decoding it whole or not at all.
#include "picsource.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "global/byteorder.h"
#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/mspic.h"
#include "zomra/color.h"
#include "zomra/diskfile.h"
#include "zomra/port.h"
#include "zomra/rsrc.h"

namespace {

// Larger files are no pictures the library could show.
const Long kMaxFileBytes = Long(1) << 30;

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The library's file object also takes the platform's drive paths ("C:\\ART\\TITLE.GIF").
bool ReadFile(const std::string& path, std::vector<UChar>& bytes, std::string& why) {
    struct stat st;
    const bool hostName = stat(path.c_str(), &st) == 0;
    if (hostName && !S_ISREG(st.st_mode)) {
        why = "is not a file";
        return false;
    }
    DiskFile file;
    if (!file.Open(path.c_str())) {
        why = hostName ? "cannot be opened" : "no such file";
        return false;
    }
    Long size = file.Size();
    if (size <= 0 || size > kMaxFileBytes) {
        why = size <= 0 ? "is empty" : "is too large for a picture";
        file.Close();
        return false;
    }
    bytes.resize(size_t(size));
    Long got = 0;
    bool ok = file.Read(bytes.data(), size) && file.GetPosition(&got) && got == size;
    file.Close();
    if (!ok) why = "cannot be read";
    return ok;
}

// A container is opened as a module, and a module file may be run. Only files that start as a
// container does are handed over, and always with a folder, so that no other file of the same
// name is found in the module search path instead.
bool ReadResource(const PicSource& src, std::vector<UChar>& bytes, std::string& why) {
    std::vector<UChar> head;
    if (!ReadFile(src.file, head, why)) return false;
    if (head.size() < 16 || std::memcmp(head.data(), "ZRES", 4) != 0) {
        why = "is not a resource file";
        return false;
    }
    std::string path =
        src.file.find_first_of("/\\:") == std::string::npos ? "./" + src.file : src.file;
    ResourceFile container(path.c_str());
    if (!container.hResFile) {
        why = "is a damaged resource file";
        return false;
    }
    UInt hRes = GetRes(src.type, src.number);
    if (!hRes) {
        why = "holds no such resource";
        return false;
    }
    const UChar* p = static_cast<const UChar*>(LockRes(hRes));
    Long size = MSGETRSRCSIZE(hRes);
    if (p && size > 0) bytes.assign(p, p + size);
    UnlockRes(hRes);
    ReleaseRes(hRes);
    if (bytes.empty()) why = "holds an empty resource";
    return !bytes.empty();
}

} // namespace

PicSource ParsePicSource(const std::string& arg) {
    PicSource src;
    src.file = arg;
    if (IsFile(arg)) return src;
    size_t second = arg.rfind(':');
    if (second == std::string::npos || second == 0) return src;
    size_t first = arg.rfind(':', second - 1);
    if (first == std::string::npos || first == 0 || second - first - 1 != 4) return src;
    std::string number = arg.substr(second + 1);
    if (number.empty() || number.size() > 5 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return src;
    unsigned long n = std::strtoul(number.c_str(), nullptr, 10);
    if (n > 0xFFFF) return src;
    src.file = arg.substr(0, first);
    src.resource = true;
    std::memcpy(src.type, arg.data() + first + 1, 4);
    src.number = UInt(n);
    return src;
}

bool ReadSource(const PicSource& src, std::vector<UChar>& bytes, std::string& why) {
    return src.resource ? ReadResource(src, bytes, why) : ReadFile(src.file, bytes, why);
}

SourceKind KindOf(const std::vector<UChar>& bytes) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "FORM", 4) == 0) return SourceKind::Lbm;
    if (bytes.size() >= 128 && bytes[0] == 10 && bytes[2] == 1) return SourceKind::Pcx;
    if (bytes.size() >= 128 && bytes[5] == 0xAF && (bytes[4] == 0x11 || bytes[4] == 0x12))
        return SourceKind::Flic;
    return SourceKind::Picture;
}

bool ToPicture(std::vector<UChar>& bytes, const std::string& name, std::vector<UChar>& pic,
               std::string& why) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "GIF", 3) == 0) {
        if (!GIFTOPICDATA(bytes.data(), bytes.size(), name.c_str(), pic)) {
            why = "is a GIF that cannot be converted";
            return false;
        }
        return true;
    }
    pic.swap(bytes);
    return true;
}

bool CheckPicture(const std::vector<UChar>& pic, PicLayout& layout, std::string& why) {
    if (pic.size() < kPicHeaderSize) {
        why = "is too short for a picture";
        return false;
    }
    const PicResInfo* info = reinterpret_cast<const PicResInfo*>(pic.data());
    layout.width = GetMacInt(info->Width);
    layout.height = GetMacInt(info->Height);
    layout.nColors = unsigned(info->NumColorsM1) + 1;
    layout.dataStart = kPicHeaderSize + 3 * size_t(layout.nColors);
    if (pic.size() <= layout.dataStart) {
        why = "is cut off before its pixels";
        return false;
    }
    // A port's sides are signed 16-bit numbers.
    if (layout.width == 0 || layout.height == 0 || layout.width > kPicMaxSide ||
        layout.height > kPicMaxSide) {
        why = "has no possible size";
        return false;
    }
    return true;
}

bool DecodePicture(const std::vector<UChar>& pic, const PicLayout& layout, GRPort& port, CTable& ct,
                   std::string& why) {
    if (port.Init(short(layout.width), short(layout.height)) != SUCCESS || !port.BaseAddr()) {
        why = "is too large to be shown";
        return false;
    }
    std::vector<UInt> tables(3 * kPicTableEntries);
    PICINITTABLES(tables.data(), 0);
    const UChar* data = pic.data() + layout.dataStart;
    const unsigned long inBytes = (unsigned long)(pic.size() - layout.dataStart);
    const unsigned rowBytes = unsigned(port.RowBytes());
    PICDECOMPRESSASM(data, port.BaseAddr(), tables.data(), layout.width, layout.height, rowBytes,
                     pic[4], inBytes);
    // The library's loader shows whatever decodes, with or without the end code. What it would
    // show incomplete is said: the stream stopped before the last pixel, which a second decoding
    // over other bytes tells.
    const size_t last = size_t(layout.height - 1) * rowBytes + layout.width - 1;
    std::vector<UChar> probe(size_t(layout.height) * rowBytes, UChar(~port.BaseAddr()[last]));
    PICINITTABLES(tables.data(), 0);
    PICDECOMPRESSASM(data, probe.data(), tables.data(), layout.width, layout.height, rowBytes,
                     pic[4], inBytes);
    if (probe[last] != port.BaseAddr()[last]) why = "has damaged pixel data";
    if (MSGRAFORIENT(port.MSGraf()) == 0) MSINVERTGRAF(port.MSGraf());
    // On the palette display the static colours keep their entries at both ends; the picture's
    // colours go between them, so that the indices there show exactly.
    const unsigned first = unsigned(GSYSCOLS), end = Min(layout.nColors, 256u - first);
    if (end > first)
        ct.Fill(short(first), short(end - first),
                const_cast<UChar*>(pic.data() + kPicHeaderSize + 3 * first));
    port.ColorSync(ct);
    return true;
}
