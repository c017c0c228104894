// main(): the display from the environment, the session script, the running-copy test, then the
// program's WINMAIN, whose result is the exit status.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/automation/session.h"
#include "platform/display/display.h"
#include "platform/entry/entry.h"
#include "platform/kernel/kernel.h"

int main(int argc, char** argv) {
    const char* clock = getenv("ZOMRA_CLOCK");
    if (clock && *clock && strcmp(clock, "real") != 0 && strcmp(clock, "virtual") != 0)
        fprintf(stderr, "ZOMRA_CLOCK: \"%s\" is neither real nor virtual; using real\n", clock);
    platform::Display* display = platform::CreateDisplayFromEnvironment();
    if (!display) return 1;
    platform::SetDisplay(display);
    platform::StartSessionFromEnvironment();

    HINSTANCE instance = GetModuleHandle(nullptr);
    HINSTANCE previous =
        platform::AnotherCopyRuns(argv[0], display->Session()) ? (instance ? instance : 1) : 0;

    std::string commandLine;
    for (int i = 1; i < argc; i++) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    return WINMAIN(instance, previous, commandLine.data(), SW_SHOWNORMAL);
}
