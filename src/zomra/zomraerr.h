// Error reporting: the error daemon MRED, whose reports the user sees, the log GUI for everything
// lesser, the result and error codes, and the debugger output.
#pragma once

#include "global/basetype.h"

enum SError : Int {
    ERR_NOERROR = 0,
    ERR_MEMALLOCFAILED = 1,
    ERR_PORTALLOCFAILED = 2,
    ERR_RESOURCENOTFOUND = 3,
    ERR_BADPICFORMAT = 4,
    ERR_FILENOTFOUND = 5,
    ERR_CANTCREATEFILE = 6,
    ERR_ASSERTFAILED = 7,
    ERR_LOADMODULEFAILED = 8,
    ERR_DYNAMICLINKFAILED = 9,
    ERR_CANTCREATEWINDOW = 10,
    ERR_TIMERSETFAILED = 11,
};

enum SResult : Int {
    FAILED = 0,
    SUCCESS = 1,
};

class ErrorDaemon {
  public:
    char errorString[1024];
    char stackTrace[768];
    Long errorStatus;
    SError lastError;
    void (*pCleanUp)();

    void SetError(SError err);
    void DisplayError(const char* pText);
    void LogError(const char* pText);
    char* BuildErrorString(const char* pErr, const char* pFile, int line);
    char* TraceStack();
    ErrorDaemon();
    ~ErrorDaemon();
    void Error(SError err, const char* pErr, const char* pFile, int line);
    void Warning(SError err, const char* pErr, const char* pFile, int line);
    SError GetLastError();
    void Clear();
    void SetCleanUp(void (*pFunc)());
};

extern ErrorDaemon MRED;

// Every report names its code, the code's own name, and where it was made: the module's own file
// name, so that a report names no folder of the machine it was built on.
#define REPORTERROR(err) MRED.Error((err), #err, __FILE_NAME__, __LINE__)

// The library log. It records nothing unless the environment variable ZOMRA_LOG names a file, to
// which it then appends its texts.
class LogWindow {
  public:
    explicit LogWindow(const char* name);
    LogWindow(const char* name, const char* fileName, const char* title);
    ~LogWindow();
    void FileInit(const char* fileName, const char* title);
    void WinInit(const char* title);
    void Log(const char* text);
    void Log(const char* text, long value);
    void Log(const char* text, int x, int y);
    void Log(const char* text, void* p);
    void Restart();
};

extern LogWindow GUI;

// Sends `text` and a line break to the debugger output; answers 1.
Int DEBUGOUT(const char* text);
