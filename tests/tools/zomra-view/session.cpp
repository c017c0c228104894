// The child-process sessions behind the tool tests.
#include "session.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

ToolSession::ToolSession() {
    char tmpl[] = "/tmp/zomra-tool-XXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
}

ToolSession::~ToolSession() {
    if (dir_.empty()) return;
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (system(cmd.c_str()) != 0) return;
}

SessionOutcome ToolSession::Run(const std::string& program, const std::vector<std::string>& args,
                                const std::string& script, const std::vector<std::string>& env) {
    SessionOutcome out;
    // Each run keeps its own lock folder, so no run is taken for another copy of the last.
    std::string runDir = dir_ + "/run" + std::to_string(++runs_);
    mkdir(runDir.c_str(), 0700);
    std::vector<std::string> vars = {"ZOMRA_DISPLAY=headless", "ZOMRA_CLOCK=virtual",
                                     "XDG_RUNTIME_DIR=" + runDir, "HOME=" + runDir};
    if (!script.empty()) {
        std::string scriptPath = dir_ + "/session.txt";
        WriteWholeFile(scriptPath, script);
        vars.push_back("ZOMRA_SCRIPT=" + scriptPath);
    }
    // The sanitizers' settings reach the program of a sanitized build.
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = getenv(name)) vars.push_back(std::string(name) + "=" + value);
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore = {program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::string errPath = runDir + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    pid_t pid;
    int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        out.stderrText = "cannot start " + program;
        return out;
    }
    // A watchdog only: a session that hangs is a failure, not a wait for ever.
    int status = 0;
    for (int i = 0; i < 3000 && waitpid(pid, &status, WNOHANG) == 0; i++)
        usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        out.stderrText = "the session hung\n";
    } else if (WIFEXITED(status)) {
        out.status = WEXITSTATUS(status);
    }
    out.stderrText += ReadWholeFile(errPath);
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

bool ReadPng(const std::string& path, RgbImage& image) {
    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    image.width = img.width;
    image.height = img.height;
    image.rgb.assign(PNG_IMAGE_SIZE(img), 0);
    return png_image_finish_read(&img, nullptr, image.rgb.data(), 0, nullptr) != 0;
}
