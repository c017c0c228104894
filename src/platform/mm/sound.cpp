// sndPlaySound over the shared audio output.
#include "platform/mm/wave.h"

#include <string>

#include "platform/kernel/clock.h"
#include "platform/kernel/paths.h"
#include "platform/mm/audio.h"

using namespace platform;

BOOL sndPlaySound(LPCSTR name, UINT flags) {
    if (!name) {
        AudioStopWave();
        return TRUE;
    }
    // Sounds held in memory and the named system sounds are not kept by this platform.
    if (flags & SND_MEMORY) return FALSE;
    if ((flags & SND_NOSTOP) && !AudioCurrentWave(nullptr).empty()) return FALSE;
    bool loop = (flags & SND_LOOP) && (flags & SND_ASYNC);
    std::string host;
    if (!HostPathOf(name, &host) || !IsHostFile(host)) {
        AudioStopWave();
        return FALSE;
    }
    if (!AudioPlayWave(host, loop)) return FALSE;
    if (!(flags & SND_ASYNC)) {
        // A synchronous sound holds the caller until it has played; the wait dispatches nothing.
        while (!AudioCurrentWave(nullptr).empty())
            ClockWaitUntil(ClockNowMs() + 10);
    }
    return TRUE;
}
