// The running-copy test: a second copy sees the first, a copy that ended frees the name however it
// ended, and a program the first copy started does not keep the lock.
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/entry/entry.h"

namespace {

class Instance : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zomra-instance-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir_ = tmpl;
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }

    // Starts a first copy of `program` in a child; it holds the lock until killed. With `execs`, it
    // goes on to run another program in its place (as WinExec's child would inherit descriptors).
    pid_t StartFirstCopy(const char* program, bool execs, const char* session = "") {
        int ready[2];
        EXPECT_EQ(pipe2(ready, O_CLOEXEC), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            if (platform::AnotherCopyRuns(program, session)) _exit(1);
            if (execs) execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            char ok = 1;
            (void)!write(ready[1], &ok, 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char byte;
        // A byte once locked, or the end of the pipe when the exec closed it.
        (void)!read(ready[0], &byte, 1);
        close(ready[0]);
        return pid;
    }

    // Asks in a fresh process, since a process that took a lock holds it until it ends.
    static bool SecondCopySees(const char* program, const char* session = "") {
        pid_t pid = fork();
        if (pid == 0) _exit(platform::AnotherCopyRuns(program, session) ? 1 : 0);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }

    static void Stop(pid_t pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    std::string dir_;
};

TEST_F(Instance, ASecondCopySeesTheFirstUntilItEnds) {
    EXPECT_FALSE(SecondCopySees("/opt/tavrel/tavrel-launcher"));
    pid_t first = StartFirstCopy("/opt/tavrel/tavrel-launcher", false);
    EXPECT_TRUE(SecondCopySees("/usr/local/bin/tavrel-launcher")) << "same program, same user";
    EXPECT_FALSE(SecondCopySees("session_probe")) << "another program";
    Stop(first);
    EXPECT_FALSE(SecondCopySees("tavrel-launcher")) << "a killed copy holds nothing";
}

TEST_F(Instance, EachDesktopSessionHasItsOwnCopy) {
    pid_t first = StartFirstCopy("tavrel-launcher", false, "x11:0");
    EXPECT_TRUE(SecondCopySees("tavrel-launcher", "x11:0"));
    EXPECT_FALSE(SecondCopySees("tavrel-launcher", "x11:1")) << "another display";
    EXPECT_FALSE(SecondCopySees("tavrel-launcher", "wayland-0"));
    EXPECT_FALSE(SecondCopySees("tavrel-launcher")) << "no display";
    // A session name is only part of a file name, never a path of its own.
    pid_t odd = StartFirstCopy("tavrel-launcher", false, "../../x11:0/..");
    EXPECT_TRUE(SecondCopySees("tavrel-launcher", "../../x11:0/.."));
    Stop(odd);
    Stop(first);
}

TEST_F(Instance, ProgramsTheFirstCopyStartedDoNotKeepTheLock) {
    pid_t started = StartFirstCopy("tavrel-launcher", true);
    // The exec closes the pipe a moment before the lock's descriptor: give it that moment. A lock
    // that the program inherited would be held for all of its 30 seconds.
    bool seen = true;
    for (int i = 0; i < 300 && seen; i++) {
        seen = SecondCopySees("tavrel-launcher");
        if (seen) usleep(10000);
    }
    EXPECT_FALSE(seen);
    Stop(started);
}

TEST_F(Instance, AFolderOthersCouldWriteToIsNotTrusted) {
    // Anyone could hold a lock in a world-writable folder and make every start a "second copy".
    std::string open = dir_ + "/open";
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    pid_t first = StartFirstCopy("instance-test-open", false);
    struct stat st;
    EXPECT_NE(stat((open + "/instance-test-open.lock").c_str(), &st), 0);
    Stop(first);
}

} // namespace
