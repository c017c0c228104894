// The event table: 23 callback slots through which a window hands its input and window events to
// plain functions of the application.
#pragma once

#include "global/basetype.h"

// Callbacks take no object: a callback finds its window through GPEVENTWIN.
typedef void (*PFPOINTEVENT)(Int x, Int y);
typedef void (*PFKEYEVENT)(Int key);
typedef void (*PFASCIIEVENT)(UChar c);
typedef Int (*PFCLOSEEVENT)();
typedef void (*PFVOIDEVENT)();
typedef void (*PFSIZEEVENT)(Int sizeCode);
typedef void (*PFCOMMEVENT)(Int flags);
typedef void (*PFSCROLLEVENT)(Int value);

class EventTable {
  public:
    EventTable();
    ~EventTable() {}

    void ClearEventTable();

    // Every setter returns the callback it replaces.
    PFPOINTEVENT SetMouseMove(PFPOINTEVENT pf);
    PFPOINTEVENT SetLMouseDown(PFPOINTEVENT pf);
    PFPOINTEVENT SetLMouseUp(PFPOINTEVENT pf);
    PFPOINTEVENT SetLMouseClick(PFPOINTEVENT pf);
    PFPOINTEVENT SetRMouseDown(PFPOINTEVENT pf);
    PFPOINTEVENT SetRMouseUp(PFPOINTEVENT pf);
    PFPOINTEVENT SetRMouseClick(PFPOINTEVENT pf);
    PFPOINTEVENT SetDblClick(PFPOINTEVENT pf);
    PFKEYEVENT SetKeyDown(PFKEYEVENT pf);
    PFKEYEVENT SetKeyUp(PFKEYEVENT pf);
    PFKEYEVENT SetKeyClick(PFKEYEVENT pf);
    PFASCIIEVENT SetAscii(PFASCIIEVENT pf);
    PFCLOSEEVENT SetClose(PFCLOSEEVENT pf);
    PFVOIDEVENT SetMinimize(PFVOIDEVENT pf);
    PFVOIDEVENT SetRestore(PFVOIDEVENT pf);
    PFVOIDEVENT SetFocus(PFVOIDEVENT pf);
    PFSIZEEVENT SetSize(PFSIZEEVENT pf);
    PFPOINTEVENT SetMoved(PFPOINTEVENT pf);
    PFCOMMEVENT SetCommNotification(PFCOMMEVENT pf);
    PFSCROLLEVENT SetHScrolled(PFSCROLLEVENT pf);
    PFSCROLLEVENT SetHDragging(PFSCROLLEVENT pf);
    PFSCROLLEVENT SetVScrolled(PFSCROLLEVENT pf);
    PFSCROLLEVENT SetVDragging(PFSCROLLEVENT pf);

    // Firing an empty slot does nothing.
    void MouseMoveEvent(Int x, Int y);
    void LMouseDownEvent(Int x, Int y);
    void LMouseUpEvent(Int x, Int y);
    void LMouseClickEvent(Int x, Int y);
    void RMouseDownEvent(Int x, Int y);
    void RMouseUpEvent(Int x, Int y);
    void RMouseClickEvent(Int x, Int y);
    void DblClickEvent(Int x, Int y);
    void KeyDownEvent(Int key);
    void KeyUpEvent(Int key);
    void KeyClickEvent(Int key);
    void AsciiEvent(UChar c);
    // The close callback's answer; 0 (refuse) when there is none.
    Int CloseEvent();
    void MinimizeEvent();
    void RestoreEvent();
    void FocusEvent();
    void SizeEvent(Int sizeCode);
    void MovedEvent(Int x, Int y);
    void CommEvent(Int flags);
    void HScrolled(Int value);
    void HDragging(Int value);
    void VScrolled(Int value);
    void VDragging(Int value);

  protected:
    PFPOINTEVENT pfMouseMove;
    PFPOINTEVENT pfLMouseDown;
    PFPOINTEVENT pfLMouseUp;
    PFPOINTEVENT pfLMouseClick;
    PFPOINTEVENT pfRMouseDown;
    PFPOINTEVENT pfRMouseUp;
    PFPOINTEVENT pfRMouseClick;
    PFPOINTEVENT pfDblClick;
    PFKEYEVENT pfKeyDown;
    PFKEYEVENT pfKeyUp;
    PFKEYEVENT pfKeyClick;
    PFASCIIEVENT pfAscii;
    PFCLOSEEVENT pfClose;
    PFVOIDEVENT pfMinimize;
    PFVOIDEVENT pfRestore;
    PFVOIDEVENT pfFocus;
    PFSIZEEVENT pfSized;
    PFPOINTEVENT pfMoved;
    PFCOMMEVENT pfCommNotification;
    PFSCROLLEVENT pfHScrolled;
    PFSCROLLEVENT pfHDragging;
    PFSCROLLEVENT pfVScrolled;
    PFSCROLLEVENT pfVDragging;
};
