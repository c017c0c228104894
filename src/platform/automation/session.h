// Playing a session script: its commands become input at their times, its shots and dumps are
// written, and a headless session ends once the script has run out and the program is idle.
#pragma once

#include <string>

namespace platform {

// Plays the script named by ZOMRA_SCRIPT, if any. A script that cannot be read or has a bad line
// ends the process with status 2 and the line on stderr.
void StartSessionFromEnvironment();

// Plays the script at `path`; false with `error` when it cannot be read or has a bad line.
bool StartSession(const std::string& path, std::string* error);
// Stops playing (tests); the hooks are taken back.
void StopSession();

} // namespace platform
