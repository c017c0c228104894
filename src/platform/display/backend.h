// How display backends are plugged in: one bootstrap per backend, whose create() answers null
// when the backend cannot run here (no host display, no library).
#pragma once

#include "platform/display/display.h"

namespace platform {

struct DisplayBootstrap {
    const char* name;
    // Chosen only when named (the headless one), never as a default that probes the host.
    bool onlyByName;
    Display* (*create)();
};

extern const DisplayBootstrap kHeadlessBootstrap;
extern const DisplayBootstrap kSdlBootstrap;

// Backend by name (case-insensitive), null for an unknown name.
const DisplayBootstrap* FindDisplayBootstrap(const char* name);

} // namespace platform
