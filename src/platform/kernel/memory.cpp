// Global and local memory blocks behind 16-bit handles. Blocks never move on this flat host, so a
// lock only counts; the handle tables and the cap are what can run out.
#include "platform/kernel/memory.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

constexpr unsigned kMaxHandles = 65535;
constexpr UINT kInvalidHandleFlags = 0x8000;
constexpr UINT kModify = 0x0080; // GMEM_MODIFY / LMEM_MODIFY: change flags only

struct Block {
    unsigned char* data = nullptr;
    uint32_t size = 0;
    uint16_t locks = 0;
    uint16_t flags = 0;
    bool used = false;
};

std::mutex gMutex;
uint64_t gInUse = 0;
uint64_t gLimit = platform::kNoMemoryLimit;
bool gLimitRead = false;

uint64_t LimitLocked() {
    if (!gLimitRead) {
        gLimitRead = true;
        const char* env = getenv("ZOMRA_MEMLIMIT");
        if (env && *env) {
            char* end = nullptr;
            unsigned long long v = strtoull(env, &end, 10);
            if (end != env && *end == '\0') gLimit = v;
        }
    }
    return gLimit;
}

bool Fits(uint64_t bytes) {
    uint64_t limit = LimitLocked();
    return limit == platform::kNoMemoryLimit || (gInUse <= limit && bytes <= limit - gInUse);
}

// Handles 1..65535; freed handles go to the back of the queue, so a stale handle does not name a
// new block at once.
class HandleTable {
  public:
    HANDLE Alloc(UINT flags, uint32_t bytes) {
        if (!Fits(bytes)) return 0;
        HANDLE h = NextHandle();
        if (!h) return 0;
        // One byte at least, so that a block of size 0 still has an address of its own.
        unsigned char* data = static_cast<unsigned char*>(calloc(bytes ? bytes : 1, 1));
        if (!data) {
            free_.push_front(h);
            return 0;
        }
        Block& b = blocks_[h];
        b.data = data;
        b.size = bytes;
        b.locks = 0;
        b.flags = uint16_t(flags);
        b.used = true;
        gInUse += bytes;
        ++inUse_;
        byAddress_[data] = h;
        return h;
    }

    Block* Find(HANDLE h) {
        if (h == 0 || h >= blocks_.size() || !blocks_[h].used) return nullptr;
        return &blocks_[h];
    }

    bool Free(HANDLE h) {
        Block* b = Find(h);
        if (!b) return false;
        byAddress_.erase(b->data);
        ::free(b->data);
        gInUse -= b->size;
        *b = Block();
        --inUse_;
        free_.push_back(h);
        return true;
    }

    // Grows or shrinks behind the same handle; the contents survive up to the smaller size and
    // any growth reads as zero.
    bool Resize(HANDLE h, uint32_t bytes, UINT flags) {
        Block* b = Find(h);
        if (!b) return false;
        if (bytes > b->size && !Fits(bytes - b->size)) return false;
        if (b->locks && bytes <= b->size) {
            // A locked block keeps its address; the tail it gives up is never read again, since
            // growing copies only up to the size.
            gInUse -= b->size - bytes;
            b->size = bytes;
            return true;
        }
        if (b->locks && !(flags & GMEM_MOVEABLE)) return false; // a locked block may not move
        unsigned char* data = static_cast<unsigned char*>(calloc(bytes ? bytes : 1, 1));
        if (!data) return false;
        memcpy(data, b->data, bytes < b->size ? bytes : b->size);
        byAddress_.erase(b->data);
        ::free(b->data);
        gInUse = gInUse - b->size + bytes;
        b->data = data;
        b->size = bytes;
        byAddress_[data] = h;
        return true;
    }

    HANDLE ByAddress(const void* p) const {
        auto it = byAddress_.find(p);
        return it == byAddress_.end() ? 0 : it->second;
    }

    unsigned InUse() const { return inUse_; }

  private:
    HANDLE NextHandle() {
        if (!free_.empty()) {
            HANDLE h = free_.front();
            free_.pop_front();
            return h;
        }
        if (blocks_.empty()) blocks_.resize(1); // handle 0 names nothing
        if (blocks_.size() > kMaxHandles) return 0;
        blocks_.emplace_back();
        return HANDLE(blocks_.size() - 1);
    }

    std::vector<Block> blocks_;
    std::deque<HANDLE> free_;
    std::unordered_map<const void*, HANDLE> byAddress_;
    unsigned inUse_ = 0;
};

// The tables outlive every static object, whose destructors may still free blocks at exit.
HandleTable& Globals() {
    static HandleTable* table = new HandleTable;
    return *table;
}

HandleTable& Locals() {
    static HandleTable* table = new HandleTable;
    return *table;
}

} // namespace

namespace platform {

void SetMemoryLimit(uint64_t bytes) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLimitRead = true;
    gLimit = bytes;
}

uint64_t MemoryLimit() {
    std::lock_guard<std::mutex> lock(gMutex);
    return LimitLocked();
}

uint64_t MemoryInUse() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gInUse;
}

unsigned GlobalHandlesInUse() {
    std::lock_guard<std::mutex> lock(gMutex);
    return Globals().InUse();
}

} // namespace platform

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    std::lock_guard<std::mutex> lock(gMutex);
    return Globals().Alloc(flags, bytes);
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags) {
    std::lock_guard<std::mutex> lock(gMutex);
    Block* b = Globals().Find(h);
    if (!b) return 0;
    if (flags & kModify) {
        b->flags = uint16_t((b->flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE));
        return h;
    }
    return Globals().Resize(h, bytes, flags | b->flags) ? h : 0;
}

void* GlobalLock(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    Block* b = Globals().Find(h);
    if (!b) return nullptr;
    if (b->locks < 0xFFFF) ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    Block* b = Globals().Find(h);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    return Globals().Free(h) ? 0 : h;
}

DWORD GlobalSize(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    Block* b = Globals().Find(h);
    return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    Block* b = Globals().Find(h);
    if (!b) return kInvalidHandleFlags;
    return UINT((b->flags & GMEM_DDESHARE) | (b->locks > 0xFF ? 0xFF : b->locks));
}

HGLOBAL GlobalHandle(const void* p) {
    std::lock_guard<std::mutex> lock(gMutex);
    return Globals().ByAddress(p);
}

void hmemcpy(void* dst, const void* src, long bytes) {
    if (bytes > 0 && dst && src) memmove(dst, src, size_t(bytes));
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    std::lock_guard<std::mutex> lock(gMutex);
    return Locals().Alloc(flags, bytes);
}

void* LocalLock(HLOCAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    Block* b = Locals().Find(h);
    if (!b) return nullptr;
    if (b->locks < 0xFFFF) ++b->locks;
    return b->data;
}

BOOL LocalUnlock(HLOCAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    Block* b = Locals().Find(h);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks != 0;
}

HLOCAL LocalFree(HLOCAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    return Locals().Free(h) ? 0 : h;
}

UINT LocalSize(HLOCAL h) {
    std::lock_guard<std::mutex> lock(gMutex);
    Block* b = Locals().Find(h);
    return b ? UINT(b->size) : 0;
}
