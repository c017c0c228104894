// Input that no person makes: a session script. A display that waits for host input also wakes at
// the source's next due time and lets it run, just as a key press would end the wait.
#pragma once

#include "platform/kernel/clock.h"

namespace platform {

void SetDisplayInputSource(const ClockDueSource* source); // null: none
// Next due time of the source in ms (UINT32_MAX: none).
uint32_t DisplayInputNextDue();
// Lets the source run what is due by now; true when something was due.
bool DisplayInputFireDue();

} // namespace platform
