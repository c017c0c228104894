// Start-up and shut-down of the library: the two calls an application makes around its work.
#pragma once

#include "global/basetype.h"

// Called once before anything else of the library; always 1.
Int APPINIT(Handle hCurInstance, Handle hPrevInstance);
// Called once after the application's last window work; always 1.
Int APPCLOSE();
// The portable initialisation: the system font and the log.
void ZOMRAINIT();
