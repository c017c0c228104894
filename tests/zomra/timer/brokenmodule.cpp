// A timer module with every entry point but "GetTimerIndex".
#include <cstdint>

#define TIMER_EXPORT extern "C" __attribute__((visibility("default")))

TIMER_EXPORT void TimerCallBack(uint16_t, uint16_t, uintptr_t, uint32_t, uint32_t) {}
TIMER_EXPORT uint16_t SetTimerID(uint16_t, uint16_t) {
    return 0;
}
TIMER_EXPORT uint16_t GetTimerID(uint16_t) {
    return 0;
}
TIMER_EXPORT uint16_t ResetTimerNotified(uint16_t) {
    return 0;
}
