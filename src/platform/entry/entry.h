// The program's own entry, called by the platform's main() once the display, the session script
// and the running-copy test are set up. Its result is the process's exit status.
#pragma once

#include <string>

#include "platform/wintypes.h"

int WINMAIN(HINSTANCE hCurInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

namespace platform {

// Whether another copy of the program named `program` runs for this user in the desktop session
// `session` (Display::Session; empty: none): the first caller takes a lock in $XDG_RUNTIME_DIR
// (else /tmp/zomra-UID, UID the user's number) and holds it until the process ends; programs it
// starts do not inherit it. False as well when no lock can be made at all.
bool AnotherCopyRuns(const char* program, const std::string& session);

} // namespace platform
