// The machine layer's message pump, ticks, pseudo-thread daemon window and program start.
#pragma once

#include <cstdint>

#include "global/basetype.h"

// The turn message of a pseudo-thread: wParam is the slot.
#define MS_THREADMSG (0x0400 + 200)

Int MSDOTASK();
Int MSDODRAW();
void MSDOALLTASKS();
void MSDOALLDRAWS();
void MSFLUSHINPUT();
void MSFLUSHTASKS();

ULong MSGETTICKS();
void MSWAITTICKS(int n);

UInt MSEXECUTEPROGRAM(char* command);

class MrPseudoThread;
UInt MSINITPSEUDOTHREADDAEMON(MrPseudoThread* owner);
void MSDESTROYPSEUDOTHREADDAEMON(UInt hWnd);
Int MSCALLTHREAD(UInt hWnd, int slot);
intptr_t MSMRTHREADPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
