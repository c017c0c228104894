// What the stand-in offers its programs beyond the 1995 platform's interface and its C run-time:
// the machine layer and the launcher reach the host through the platform's own calls and these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wintypes.h"

// ---- directories and drives (the C run-time's calls of the platform) -------------------------
// chdir-like: a platform path ("C:\GAMES\TAVREL", "\TAVREL", "/opt/tavrel"); 0 on success.
int PlatformChDir(LPCSTR path);
// Drive 1 = A, 2 = B, 3 = C ...; 0 on success.
int PlatformChDrive(int drive);
int PlatformGetDrive();
// The host path of a platform path, mapped through the drives (false when it maps to nothing).
bool PlatformHostPath(LPCSTR path, char* out, size_t size);

namespace platform {

// Show what the program drew since the last wait (a tick wait calls this before it blocks).
void PresentWindowChanges();

// Waits `ms` milliseconds on the platform's clock without dispatching anything: the real clock
// sleeps, the virtual one jumps.
void WaitMs(uint32_t ms);

// Blocks until new input may have arrived, also while messages that a poll leaves alone are
// queued (then only the display's own wait keeps the poll from spinning).
void WaitForHostInput();

// Whether the program's windows are real windows on a desktop (not the headless display), so
// that a person may be watching a terminal rather than the windows.
bool DisplayShowsHostWindows();

// Lets LoadLibrary open container files; the resource calls and MSOPENRESFILE make sure of it.
void RegisterResourceModules();

} // namespace platform
