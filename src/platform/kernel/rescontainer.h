// The resource container: resources by type and name (each a number or a text), their bytes kept
// unchanged. Programs carry one linked in; resource files on disk hold the same format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A resource type or name: a 16-bit number, or a text compared without regard to case.
struct ResId {
    bool isText = false;
    uint16_t number = 0;
    std::string_view text;

    static ResId Number(uint16_t n) {
        ResId id;
        id.number = n;
        return id;
    }
    static ResId Text(std::string_view t) {
        ResId id;
        id.isText = true;
        id.text = t;
        return id;
    }
};

bool ResIdEqual(const ResId& a, const ResId& b);

// Longest type or name text the format stores.
constexpr size_t kResTextMax = 255;

struct ResEntry {
    ResId type;
    ResId name;
    const uint8_t* data;
    uint32_t size;
};

// A parsed container over bytes it does not own; they must outlive it.
class ResContainer {
  public:
    // False, with the reason in `error`, for anything that is not a sound container: every offset,
    // size and text is checked against `size` before it is used.
    bool Parse(const uint8_t* bytes, size_t size, std::string* error);
    const ResEntry* Find(const ResId& type, const ResId& name) const;
    const std::vector<ResEntry>& Entries() const { return entries_; }

  private:
    std::vector<ResEntry> entries_;
};

// Builds a container in memory.
class ResContainerWriter {
  public:
    // False when the type or name is unusable (empty or over-long text) or already present.
    bool Add(const ResId& type, const ResId& name, const uint8_t* data, size_t size);
    std::vector<uint8_t> Finish() const;

  private:
    struct Item {
        bool typeIsText;
        uint16_t typeNumber;
        std::string typeText;
        bool nameIsText;
        uint16_t nameNumber;
        std::string nameText;
        std::vector<uint8_t> bytes;
    };
    std::vector<Item> items_;
};

} // namespace platform
