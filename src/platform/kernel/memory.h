// The memory cap of the platform's allocator, so that allocation failures can happen for real:
// ZOMRA_MEMLIMIT (bytes, read once) or a test's SetMemoryLimit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint64_t kNoMemoryLimit = UINT64_MAX;

// Bytes that global and local blocks together may hold; kNoMemoryLimit lifts the cap.
void SetMemoryLimit(uint64_t bytes);
uint64_t MemoryLimit();
// Bytes held by global and local blocks now.
uint64_t MemoryInUse();
// Global memory handles in use (of the 65535 there are).
unsigned GlobalHandlesInUse();

} // namespace platform
