// Windows of other programs on the host's X11 desktop, found by their WM_CLASS class name. The X11
// headers stay in the .cpp: they define names (Bool, None, Status) that clash with ours.
#pragma once

#include <cstdint>

namespace platform {

// False when there is no X11 display or no such window.
bool FindX11WindowByClass(const char* className, uint32_t* hostId);
void ActivateX11Window(uint32_t hostId);
// Guards the program against what other X clients do. A lost connection to the X server ends the
// process at once with status 1: Xlib's own answer calls exit(), whose destructors of global
// windows then wait for ever on the dead connection. A window of another program that is gone
// before we answer it (a clipboard request whose asker did not wait) is no error of ours: Xlib
// would end the program for it.
void GuardX11Connection();
// After GuardX11Connection: errors on `connection` (an Xlib Display*, null for none) are counted
// in `*errors` instead of ending the program. The connection that presents through shared memory
// finds out so that an image the server cannot attach is shown another way.
void CountX11Errors(void* connection, int* errors);

} // namespace platform
