// The machine layer's message pump, ticks, pseudo-thread daemon window and program start.
#pragma once

#include <cstdint>

#include "global/basetype.h"

// The turn message of a pseudo-thread: wParam is the slot.
#define MS_THREADMSG (0x0400 + 200)

// Dispatches one waiting message; 1 if there was one, else 0.
Int MSDOTASK();
// Dispatches one waiting repaint; 1 if there was one, else 0.
Int MSDODRAW();
// Dispatches messages until none are waiting.
void MSDOALLTASKS();
// Dispatches repaints until none are waiting.
void MSDOALLDRAWS();
// Throws away every waiting mouse and key message.
void MSFLUSHINPUT();
// Throws away every waiting message, marking the windows of repaints as drawn.
void MSFLUSHTASKS();

// The tick count (60 a second) of the system's millisecond counter.
ULong MSGETTICKS();
// Shows what was drawn and waits n ticks; nothing for n <= 0.
void MSWAITTICKS(int n);

// Starts the program of a command line; above 31 on success.
UInt MSEXECUTEPROGRAM(char* command);

class MrPseudoThread;
// Makes the hidden window whose turn messages go to owner; 0 after logging why not.
UInt MSINITPSEUDOTHREADDAEMON(MrPseudoThread* owner);
// Destroys the daemon window; 0 does nothing.
void MSDESTROYPSEUDOTHREADDAEMON(UInt hWnd);
// Queues a turn message for slot; 0 when the queue is full.
Int MSCALLTHREAD(UInt hWnd, int slot);
// The daemon window's procedure: hands each turn message to its owner's ThreadEvent.
intptr_t MSMRTHREADPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
