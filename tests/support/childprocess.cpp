// Child processes for the tests that play whole sessions.
#include "childprocess.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program as a child and collects its outcome: StartChild spawns it with standard error
// sent to a file, and FinishChild polls it up to a deadline, kills it if it still runs and reads
// that file. Both need the same errPath. The 0 of a failed start passes through FinishChild as the
// default outcome, status -1.
pid_t StartChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& cwd, const std::string& errPath) {
    std::vector<std::string> vars = env;
    // The sanitizers' settings reach the program of a sanitized build.
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = getenv(name)) vars.push_back(std::string(name) + "=" + value);
    // Pointers are taken once vars is complete, since a later push_back could move the strings.
    std::vector<char*> envp;
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    int err = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? pid : 0;
}

ChildOutcome FinishChild(pid_t pid, const std::string& errPath, int seconds) {
    ChildOutcome out;
    if (pid <= 0) return out;
    int status = 0;
    for (int i = 0; i < seconds * 100 && waitpid(pid, &status, WNOHANG) == 0; i++)
        usleep(10000);
    // If the loop has already reaped the child, this call returns -1 and status keeps what the
    // loop stored. A child ended by a signal of its own leaves out.status at -1 with hung false.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        out.hung = true;
    } else if (WIFEXITED(status)) {
        out.status = WEXITSTATUS(status);
    }
    out.stderrText = ReadWholeFile(errPath);
    return out;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
