// Wave sounds of the platform: sndPlaySound plays a wave file once or in a loop.
#pragma once

#include "platform/wintypes.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

// A null name stops the sound that plays. A new sound replaces the one that plays, unless
// SND_NOSTOP is given. SND_SYNC returns when the sound has ended; SND_LOOP needs SND_ASYNC.
// FALSE when the sound cannot be played.
BOOL sndPlaySound(LPCSTR name, UINT flags);
