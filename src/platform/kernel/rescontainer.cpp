// Reading and writing the resource container (the layout is documented in
// docs/resource-format.md).
#include "platform/kernel/rescontainer.h"
#include "global/byteorder.h"

#include <cstring>

namespace platform {

namespace {

// Byte layout that Parse and Finish share: a header of 16 bytes holds the magic at 0, version at
// 4, entry count at 8 and total size at 12. Then come entries of 24 bytes: type id at 0, name id
// at 8, data offset at 16, data length at 20. A change here must be made in both.
constexpr char kMagic[4] = {'Z', 'R', 'E', 'S'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 24;
constexpr uint16_t kKindNumber = 0;
constexpr uint16_t kKindText = 1;

// Stores the low byte first whatever the host's order. The vector must already reach past the
// field, since nothing here grows it.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = uint8_t(x >> (8 * i));
}

// Folds ASCII letters only, so the result doesn't depend on the locale and bytes above 127 must
// match exactly.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Reads one id of a directory entry: kind, number, text offset.
bool ParseId(const uint8_t* e, const uint8_t* bytes, size_t size, ResId* out) {
    uint16_t kind = ReadPCInt(e);
    if (kind == kKindNumber) {
        *out = ResId::Number(ReadPCInt(e + 2));
        // A number has no text, so a nonzero offset field marks the entry as bad.
        return ReadPCLong(e + 4) == 0;
    }
    if (kind != kKindText) return false;
    uint64_t at = ReadPCLong(e + 4);
    if (at >= size) return false;
    uint64_t len = bytes[at];
    // The sum is done in 64 bits and cannot wrap. With size 100 and a length byte at 96, a text of
    // 3 ends exactly at 100 and passes; one of 4 fails. The view made below points into the
    // container's bytes.
    if (len == 0 || at + 1 + len > size) return false;
    *out = ResId::Text(std::string_view(reinterpret_cast<const char*>(bytes + at + 1), len));
    return true;
}

bool UsableId(const ResId& id) {
    return !id.isText || (!id.text.empty() && id.text.size() <= kResTextMax);
}

} // namespace

bool ResIdEqual(const ResId& a, const ResId& b) {
    if (a.isText != b.isText) return false;
    if (!a.isText) return a.number == b.number;
    if (a.text.size() != b.text.size()) return false;
    for (size_t i = 0; i < a.text.size(); ++i)
        if (Upper(a.text[i]) != Upper(b.text[i])) return false;
    return true;
}

bool ResContainer::Parse(const uint8_t* bytes, size_t size, std::string* error) {
    entries_.clear();
    auto fail = [&](const char* why) {
        // A failure halfway leaves no entries behind, not the ones read so far.
        entries_.clear();
        if (error) *error = why;
        return false;
    };
    if (!bytes || size < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0)
        return fail("not a resource container");
    if (ReadPCInt(bytes + 4) != kVersion) return fail("unknown container version");
    uint64_t count = ReadPCLong(bytes + 8);
    if (ReadPCLong(bytes + 12) != size) return fail("container size does not match its header");
    // Two entries need 16 + 2 * 24 = 64 bytes. Checking before the reserve keeps a huge count from
    // asking for memory the container could not justify.
    if (kHeaderSize + count * kEntrySize > size)
        return fail("directory runs past the end of the container");
    entries_.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + kHeaderSize + i * kEntrySize;
        ResEntry entry;
        if (!ParseId(e, bytes, size, &entry.type) || !ParseId(e + 8, bytes, size, &entry.name))
            return fail("bad type or name in the directory");
        uint64_t at = ReadPCLong(e + 16);
        uint64_t len = ReadPCLong(e + 20);
        // An empty resource may start exactly at the end, where Finish puts a last one without
        // bytes.
        if (at > size || at + len > size)
            return fail("resource data runs past the end of the container");
        entry.data = bytes + at;
        entry.size = uint32_t(len);
        entries_.push_back(entry);
    }
    return true;
}

// The first match in directory order wins, as Parse lets duplicates through. The pointer holds
// until the next Parse or the container's end.
const ResEntry* ResContainer::Find(const ResId& type, const ResId& name) const {
    for (const ResEntry& e : entries_)
        if (ResIdEqual(e.type, type) && ResIdEqual(e.name, name)) return &e;
    return nullptr;
}

bool ResContainerWriter::Add(const ResId& type, const ResId& name, const uint8_t* data,
                             size_t size) {
    if (!UsableId(type) || !UsableId(name) || size > UINT32_MAX) return false;
    for (const Item& it : items_) {
        // The ids are rebuilt as views of the stored strings, so duplicates are judged by the same
        // rule that Find uses.
        ResId t = it.typeIsText ? ResId::Text(it.typeText) : ResId::Number(it.typeNumber);
        ResId n = it.nameIsText ? ResId::Text(it.nameText) : ResId::Number(it.nameNumber);
        if (ResIdEqual(t, type) && ResIdEqual(n, name)) return false;
    }
    Item it;
    it.typeIsText = type.isText;
    it.typeNumber = type.isText ? 0 : type.number;
    it.typeText = std::string(type.text);
    it.nameIsText = name.isText;
    it.nameNumber = name.isText ? 0 : name.number;
    it.nameText = std::string(name.text);
    it.bytes.assign(data, data + size);
    items_.push_back(std::move(it));
    return true;
}

std::vector<uint8_t> ResContainerWriter::Finish() const {
    // The directory is sized first, so texts and data can be appended behind it while its fields
    // are filled in by index.
    std::vector<uint8_t> out(kHeaderSize + items_.size() * kEntrySize, 0);
    std::memcpy(out.data(), kMagic, 4);
    Put16(out, 4, kVersion);
    Put32(out, 8, uint32_t(items_.size()));

    auto putText = [&out](const std::string& t) {
        uint32_t at = uint32_t(out.size());
        // One byte holds the length, which is why Add refuses texts over 255.
        out.push_back(uint8_t(t.size()));
        out.insert(out.end(), t.begin(), t.end());
        return at;
    };
    auto putId = [&](size_t at, bool isText, uint16_t number, const std::string& text) {
        Put16(out, at, isText ? kKindText : kKindNumber);
        Put16(out, at + 2, number);
        // Appending the text may move the buffer, so the field is addressed by index, not by
        // pointer.
        Put32(out, at + 4, isText ? putText(text) : 0);
    };
    for (size_t i = 0; i < items_.size(); ++i) {
        size_t e = kHeaderSize + i * kEntrySize;
        putId(e, items_[i].typeIsText, items_[i].typeNumber, items_[i].typeText);
        putId(e + 8, items_[i].nameIsText, items_[i].nameNumber, items_[i].nameText);
    }
    // Data starts on 4-byte boundaries so that a reader may map fields of a resource directly.
    for (size_t i = 0; i < items_.size(); ++i) {
        // Rounds up to a multiple of 4: 45 becomes 48, 48 stays.
        out.resize((out.size() + 3) & ~size_t(3), 0);
        size_t e = kHeaderSize + i * kEntrySize;
        Put32(out, e + 16, uint32_t(out.size()));
        Put32(out, e + 20, uint32_t(items_[i].bytes.size()));
        out.insert(out.end(), items_[i].bytes.begin(), items_[i].bytes.end());
    }
    // Known only once all data is appended; Parse demands an exact match.
    Put32(out, 12, uint32_t(out.size()));
    return out;
}

} // namespace platform
