// Machine side of dialog windows: the dialog window procedure and the keyboard focus search
// among a dialog's controls.
#pragma once

#include <cstdint>

#include "global/basetype.h"
#include "ms/mswin.h"

class DialogWin;
class DlgControl;

// Directions of the focus search: the order the controls were made in, and back.
const unsigned MS_FOCUSNEXT = 2;
const unsigned MS_FOCUSPREV = 3;

// Puts the dialog into slot 2 and its procedure in front of the event window procedure.
void MSDIALOGWININIT(DialogWin* pDW, MSScreenPort* p);
// The control in pList whose platform control is hControl; null when none is.
DlgControl* FINDDLGCONTROLFROMHANDLE(unsigned hControl, DlgControl* pList);
// Sibling windows in the platform's child order, wrapping at either end; 0 for no window.
unsigned MSGETNEXTWINDOW(unsigned h);
unsigned MSGETPREVWINDOW(unsigned h);
// Moves the focus to the next control after hFocus (0: the focused window) that can take it.
void MSSETFOCUSTONEXTWINDOW(DialogWin* pGW, unsigned hFocus, unsigned nuDir);
// The control itself takes the focus if it can, else the next one that can.
void MSSETCONTROLFOCUS(DialogWin* pGW, DlgControl* pCtrl);
// The dialog window procedure: Tab, Return, Escape and hot keys, and the controls' notifications;
// the rest goes on to the event window procedure.
intptr_t MSDIALOGWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
