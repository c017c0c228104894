// The services the timer module takes from the program that loads it.
#include "platform/mm/timerservice.h"

#include "platform/user/wmhost.h"
#include "platform/user/user.h"

namespace {

const ZomraTimerServices kServices = {PostMessage, platform::MessageQueued};

} // namespace

extern "C" const ZomraTimerServices* ZomraGetTimerServices() {
    return &kServices;
}
