// Machine side of error reporting: the error box, the stack trace with the memory summary, and the
// debugger output.
#pragma once

#include "global/basetype.h"

// The room MSBUILDSTACKTRACE fills, its NUL included.
#define MSSTACKTRACESIZE 768

// A task-modal box with the exclamation icon and one OK button, then a break into an attached
// debugger.
void MSDISPLAYERROR(const char* title, const char* text);
// Writes at most MSSTACKTRACESIZE - 1 characters and the NUL into pText.
void MSBUILDSTACKTRACE(char* pText);
// Sends text and a line break to the debugger output; always 1.
Int MSDEBUGOUT(const char* text);
