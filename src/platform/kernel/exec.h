// The record of every program start, for the automation's dump.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct StartedProgram {
    std::string program;           // host path of what ran, or the name asked for when nothing ran
    std::vector<std::string> argv; // host argv (empty when nothing ran)
    std::string cwd;               // the host working directory it was given
    unsigned result;               // WinExec's result
};

std::vector<StartedProgram> StartedPrograms();

// The platform's command-line splitting: the program token (up to white space, or within quotes
// without escapes), then the arguments by the C run-time's rules of quotes and backslashes.
std::vector<std::string> SplitCommandLine(const char* cmdLine);

} // namespace platform
