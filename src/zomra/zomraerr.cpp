// The error daemon and the log. The daemon's report path keeps its frames (Error or Warning,
// BuildErrorString, TraceStack and the trace builder) out of line, since the trace leaves exactly
// those four out and begins at the reporter.
#include "zomra/zomraerr.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ms/mserror.h"

LogWindow GUI("ZOMRA");
ErrorDaemon MRED;

static const char kErrorTitle[] = "ZOMRA Application Error";

void ErrorDaemon::SetError(SError err) {
    lastError = err;
    if (err >= 0 && err < 32) errorStatus |= Long(1) << err;
}

void ErrorDaemon::DisplayError(const char* pText) {
    MSDISPLAYERROR(kErrorTitle, pText);
}

void ErrorDaemon::LogError(const char* pText) {
    GUI.Log(pText);
}

__attribute__((noinline)) char* ErrorDaemon::BuildErrorString(const char* pErr, const char* pFile,
                                                              int line) {
    errorString[0] = 0;
    int n = snprintf(errorString, sizeof errorString, "Error: \t%s\n\n File: \t%s\n Line: \t%d\n\n",
                     pErr ? pErr : "", pFile ? pFile : "", line);
    const char* trace = TraceStack();
    // A text that would not fit is cut at the end of the buffer.
    if (n >= 0 && size_t(n) < sizeof errorString - 1)
        strncat(errorString, trace, sizeof errorString - 1 - size_t(n));
    return errorString;
}

__attribute__((noinline)) char* ErrorDaemon::TraceStack() {
    MSBUILDSTACKTRACE(stackTrace);
    // Keeps this frame from becoming a jump into the trace builder.
    __asm__ volatile("" ::: "memory");
    return stackTrace;
}

ErrorDaemon::ErrorDaemon() {
    errorString[0] = 0;
    stackTrace[0] = 0;
    SetCleanUp(nullptr);
    Clear();
}

ErrorDaemon::~ErrorDaemon() {}

__attribute__((noinline)) void ErrorDaemon::Error(SError err, const char* pErr, const char* pFile,
                                                  int line) {
    SetError(err);
    DisplayError(BuildErrorString(pErr, pFile, line));
}

__attribute__((noinline)) void ErrorDaemon::Warning(SError err, const char* pErr, const char* pFile,
                                                    int line) {
    SetError(err);
    LogError(BuildErrorString(pErr, pFile, line));
}

SError ErrorDaemon::GetLastError() {
    return lastError;
}

void ErrorDaemon::Clear() {
    errorStatus = 0;
    lastError = ERR_NOERROR;
}

void ErrorDaemon::SetCleanUp(void (*pFunc)()) {
    pCleanUp = pFunc;
}

// ---- the log ----------------------------------------------------------------------------------

namespace {

// Appends one line to the file ZOMRA_LOG names; nothing when it names none.
void Append(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Append(const char* format, ...) {
    const char* path = getenv("ZOMRA_LOG");
    if (!path || !*path) return;
    FILE* f = fopen(path, "a");
    if (!f) return;
    va_list args;
    va_start(args, format);
    vfprintf(f, format, args);
    va_end(args);
    fputc('\n', f);
    fclose(f);
}

const char* Text(const char* text) {
    return text ? text : "";
}

} // namespace

LogWindow::LogWindow(const char*) {}

LogWindow::LogWindow(const char*, const char* fileName, const char* title) {
    FileInit(fileName, title);
}

LogWindow::~LogWindow() {}

void LogWindow::FileInit(const char* fileName, const char* title) {
    Append("%s (%s)", Text(title), Text(fileName));
}

void LogWindow::WinInit(const char* title) {
    Append("%s", Text(title));
}

void LogWindow::Log(const char* text) {
    Append("%s", Text(text));
}

void LogWindow::Log(const char* text, long value) {
    Append("%s%ld", Text(text), value);
}

void LogWindow::Log(const char* text, int x, int y) {
    Append("%s (%d, %d)", Text(text), x, y);
}

void LogWindow::Log(const char* text, void* p) {
    Append("%s%s", Text(text), p ? static_cast<const char*>(p) : "(null)");
}

void LogWindow::Restart() {}

Int DEBUGOUT(const char* text) {
    return MSDEBUGOUT(text);
}
