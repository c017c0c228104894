// A program under test run as a child process: an environment of the test's making, standard error
// into a file, and a watchdog, so that a session that hangs is a failure rather than a wait for
// ever.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct ChildOutcome {
    int status = -1; // exit status, or -1 when the program did not exit by itself
    bool hung = false;
    std::string stderrText;
};

// Starts argv[0] in `cwd` (empty: the test's own folder) with `env`, PATH and the sanitizers'
// settings, its standard error going to `errPath`; 0 when it could not be started.
pid_t StartChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& cwd, const std::string& errPath);
// Waits for the child, killing it after `seconds`, and reads what it wrote to standard error.
ChildOutcome FinishChild(pid_t pid, const std::string& errPath, int seconds = 30);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
