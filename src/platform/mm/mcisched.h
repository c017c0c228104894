// When the media devices next need attention (a play reaching its end, a video's next frame):
// one wake-up on the platform's clock, on the program's thread, like a timer message.
#pragma once

#include <cstdint>

namespace platform {

// Asks for `service` to run once the clock reaches `dueMs` (replacing the earlier request);
// UINT32_MAX cancels it.
void MciScheduleAt(uint32_t dueMs, void (*service)());

} // namespace platform
