// Error reporting: the error daemon MRED, whose reports the user sees, the log GUI for everything
// lesser, the result and error codes, and the debugger output.
#pragma once

#include "global/basetype.h"

// The error codes of the library; the error daemon keeps the last one and a bit for each seen.
enum SError : Int {
    // No error.
    ERR_NOERROR = 0,
    // A memory block could not be allocated.
    ERR_MEMALLOCFAILED = 1,
    // A port's bitmap could not be made.
    ERR_PORTALLOCFAILED = 2,
    // A resource is missing from the program's resources.
    ERR_RESOURCENOTFOUND = 3,
    // A picture is damaged or of a kind that cannot be read.
    ERR_BADPICFORMAT = 4,
    // A file could not be opened.
    ERR_FILENOTFOUND = 5,
    // A file could not be created.
    ERR_CANTCREATEFILE = 6,
    // An assertion of the program failed.
    ERR_ASSERTFAILED = 7,
    // A module could not be loaded.
    ERR_LOADMODULEFAILED = 8,
    // A function could not be found in a loaded module.
    ERR_DYNAMICLINKFAILED = 9,
    // A window could not be made.
    ERR_CANTCREATEWINDOW = 10,
    // A timer could not be started.
    ERR_TIMERSETFAILED = 11,
};

// The result of most library calls; it converts to false on failure.
enum SResult : Int {
    // The call failed; the object is as the call's comment says (usually unchanged).
    FAILED = 0,
    // The call did what it was asked.
    SUCCESS = 1,
};

// Collects error reports: Error shows a report with its code, place and stack trace to the user,
// Warning only logs it; both record the code.
class ErrorDaemon {
  public:
    // The text of the last report, cut to fit.
    char errorString[1024];
    // The stack trace of the last report, from the reporter outwards.
    char stackTrace[768];
    // A bit (1 << code) for each error code reported since the last Clear.
    Long errorStatus;
    // The last code reported; ERR_NOERROR after Clear.
    SError lastError;
    // A clean-up function the program registered, or null; the library keeps it but never calls it.
    void (*pCleanUp)();

    // Records err as the last error and sets its bit, without reporting anything.
    void SetError(SError err);
    // Shows pText in a message box titled "ZOMRA Application Error".
    void DisplayError(const char* pText);
    // Writes pText to the library log.
    void LogError(const char* pText);
    // Builds the report text (error name, file, line, stack trace) into errorString and returns it.
    char* BuildErrorString(const char* pErr, const char* pFile, int line);
    // Fills stackTrace with the current call stack and returns it.
    char* TraceStack();
    // A daemon with no errors recorded and no clean-up function.
    ErrorDaemon();
    // Nothing to free.
    ~ErrorDaemon();
    // Records err and shows a report of it to the user; pErr names the error, pFile and line where
    // it was made (REPORTERROR fills them in).
    void Error(SError err, const char* pErr, const char* pFile, int line);
    // Records err and writes the report to the log only.
    void Warning(SError err, const char* pErr, const char* pFile, int line);
    // The last code recorded; ERR_NOERROR if none since Clear.
    SError GetLastError();
    // Forgets every recorded error.
    void Clear();
    // Registers the clean-up function; null removes it.
    void SetCleanUp(void (*pFunc)());
};

// The program's one error daemon.
extern ErrorDaemon MRED;

// Reports error code err to the user through MRED. Every report names its code, the code's own
// name, and where it was made: the module's own file name, so that a report names no folder of the
// machine it was built on.
#define REPORTERROR(err) MRED.Error((err), #err, __FILE_NAME__, __LINE__)

// The library log. It records nothing unless the environment variable ZOMRA_LOG names a file, to
// which it then appends its texts.
class LogWindow {
  public:
    // A log; the name is not used.
    explicit LogWindow(const char* name);
    // A log that first records title and fileName, as FileInit does.
    LogWindow(const char* name, const char* fileName, const char* title);
    // Nothing to free: every text is written as it comes.
    ~LogWindow();
    // Records a header line with title and fileName.
    void FileInit(const char* fileName, const char* title);
    // Records a header line with title.
    void WinInit(const char* title);
    // Records text as a line; null counts as empty.
    void Log(const char* text);
    // Records text followed by value in decimal.
    void Log(const char* text, long value);
    // Records text followed by "(x, y)".
    void Log(const char* text, int x, int y);
    // Records text followed by the C string p, or "(null)".
    void Log(const char* text, void* p);
    // Kept for older programs; does nothing.
    void Restart();
};

// The library's log, where every warning and lesser error goes.
extern LogWindow GUI;

// Sends `text` and a line break to the debugger output; answers 1.
Int DEBUGOUT(const char* text);
