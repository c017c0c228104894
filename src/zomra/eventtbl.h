// The event table: 23 callback slots through which a window hands its input and window events to
// plain functions of the application.
#pragma once

#include "global/basetype.h"

// Callbacks take no object: a callback finds its window through GPEVENTWIN.
// A mouse or window position callback: x and y in pixels.
typedef void (*PFPOINTEVENT)(Int x, Int y);
// A key callback, with the library's key code.
typedef void (*PFKEYEVENT)(Int key);
// A character callback.
typedef void (*PFASCIIEVENT)(UChar c);
// A close request callback: non-zero lets the window close.
typedef Int (*PFCLOSEEVENT)();
// A callback with nothing to pass.
typedef void (*PFVOIDEVENT)();
// A size change callback, with the kind of change.
typedef void (*PFSIZEEVENT)(Int sizeCode);
// A serial port callback, with the event flags.
typedef void (*PFCOMMEVENT)(Int flags);
// A scroll bar callback, with the bar's position.
typedef void (*PFSCROLLEVENT)(Int value);

// The callback slots of a window, one for each kind of event, all empty at first.
class EventTable {
  public:
    // A table with every slot empty.
    EventTable();
    // Nothing to free: the table does not own its callbacks.
    ~EventTable() {}

    // Empties every slot.
    void ClearEventTable();

    // Every setter returns the callback it replaces.
    // Sets the callback for the mouse moving over the window, with its position in the window's
    // client pixels; null empties the slot.
    PFPOINTEVENT SetMouseMove(PFPOINTEVENT pf);
    // Sets the callback for the left button going down, at the mouse position.
    PFPOINTEVENT SetLMouseDown(PFPOINTEVENT pf);
    // Sets the callback for the left button coming up, after any LMouseClick.
    PFPOINTEVENT SetLMouseUp(PFPOINTEVENT pf);
    // Sets the callback for a left click: the left button coming up after going down in this
    // window.
    PFPOINTEVENT SetLMouseClick(PFPOINTEVENT pf);
    // Sets the callback for the right button going down.
    PFPOINTEVENT SetRMouseDown(PFPOINTEVENT pf);
    // Sets the callback for the right button coming up, after any RMouseClick.
    PFPOINTEVENT SetRMouseUp(PFPOINTEVENT pf);
    // Sets the callback for a right click: the right button coming up after going down in this
    // window.
    PFPOINTEVENT SetRMouseClick(PFPOINTEVENT pf);
    // Sets the callback for a double click of the left button.
    PFPOINTEVENT SetDblClick(PFPOINTEVENT pf);
    // Sets the callback for a key going down, with the library's key code.
    PFKEYEVENT SetKeyDown(PFKEYEVENT pf);
    // Sets the callback for a key coming up.
    PFKEYEVENT SetKeyUp(PFKEYEVENT pf);
    // Sets the callback for a key press, right after its KeyDown (repeats included).
    PFKEYEVENT SetKeyClick(PFKEYEVENT pf);
    // Sets the callback for a typed character.
    PFASCIIEVENT SetAscii(PFASCIIEVENT pf);
    // Sets the callback for a request to close the window; the callback returns non-zero to let it
    // close.
    PFCLOSEEVENT SetClose(PFCLOSEEVENT pf);
    // Sets the callback for the window being minimized.
    PFVOIDEVENT SetMinimize(PFVOIDEVENT pf);
    // Sets the callback for the window being restored from minimized or maximized.
    PFVOIDEVENT SetRestore(PFVOIDEVENT pf);
    // Sets the callback for the window getting the keyboard focus.
    PFVOIDEVENT SetFocus(PFVOIDEVENT pf);
    // Sets the callback for a change of the window's size, after the window took its new size; the
    // code tells restored, maximized and so on.
    PFSIZEEVENT SetSize(PFSIZEEVENT pf);
    // Sets the callback for the window having moved, with its new client position on the screen.
    PFPOINTEVENT SetMoved(PFPOINTEVENT pf);
    // Sets the callback for a serial port notification, with its event flags.
    PFCOMMEVENT SetCommNotification(PFCOMMEVENT pf);
    // Sets the callback for a new position of the horizontal scroll bar.
    PFSCROLLEVENT SetHScrolled(PFSCROLLEVENT pf);
    // Sets the callback for the horizontal scroll bar's thumb being dragged, with its current
    // position.
    PFSCROLLEVENT SetHDragging(PFSCROLLEVENT pf);
    // Sets the callback for a new position of the vertical scroll bar.
    PFSCROLLEVENT SetVScrolled(PFSCROLLEVENT pf);
    // Sets the callback for the vertical scroll bar's thumb being dragged, with its current
    // position.
    PFSCROLLEVENT SetVDragging(PFSCROLLEVENT pf);

    // Firing an empty slot does nothing.
    // Calls the MouseMove callback, if any.
    void MouseMoveEvent(Int x, Int y);
    // Calls the LMouseDown callback, if any.
    void LMouseDownEvent(Int x, Int y);
    // Calls the LMouseUp callback, if any.
    void LMouseUpEvent(Int x, Int y);
    // Calls the LMouseClick callback, if any.
    void LMouseClickEvent(Int x, Int y);
    // Calls the RMouseDown callback, if any.
    void RMouseDownEvent(Int x, Int y);
    // Calls the RMouseUp callback, if any.
    void RMouseUpEvent(Int x, Int y);
    // Calls the RMouseClick callback, if any.
    void RMouseClickEvent(Int x, Int y);
    // Calls the DblClick callback, if any.
    void DblClickEvent(Int x, Int y);
    // Calls the KeyDown callback, if any.
    void KeyDownEvent(Int key);
    // Calls the KeyUp callback, if any.
    void KeyUpEvent(Int key);
    // Calls the KeyClick callback, if any.
    void KeyClickEvent(Int key);
    // Calls the Ascii callback, if any.
    void AsciiEvent(UChar c);
    // The close callback's answer; 0 (refuse) when there is none.
    Int CloseEvent();
    // Calls the Minimize callback, if any.
    void MinimizeEvent();
    // Calls the Restore callback, if any.
    void RestoreEvent();
    // Calls the Focus callback, if any.
    void FocusEvent();
    // Calls the Size callback, if any.
    void SizeEvent(Int sizeCode);
    // Calls the Moved callback, if any.
    void MovedEvent(Int x, Int y);
    // Calls the CommNotification callback, if any.
    void CommEvent(Int flags);
    // Calls the HScrolled callback, if any.
    void HScrolled(Int value);
    // Calls the HDragging callback, if any.
    void HDragging(Int value);
    // Calls the VScrolled callback, if any.
    void VScrolled(Int value);
    // Calls the VDragging callback, if any.
    void VDragging(Int value);

  protected:
    // The MouseMove callback, or null.
    PFPOINTEVENT pfMouseMove;
    // The LMouseDown callback, or null.
    PFPOINTEVENT pfLMouseDown;
    // The LMouseUp callback, or null.
    PFPOINTEVENT pfLMouseUp;
    // The LMouseClick callback, or null.
    PFPOINTEVENT pfLMouseClick;
    // The RMouseDown callback, or null.
    PFPOINTEVENT pfRMouseDown;
    // The RMouseUp callback, or null.
    PFPOINTEVENT pfRMouseUp;
    // The RMouseClick callback, or null.
    PFPOINTEVENT pfRMouseClick;
    // The DblClick callback, or null.
    PFPOINTEVENT pfDblClick;
    // The KeyDown callback, or null.
    PFKEYEVENT pfKeyDown;
    // The KeyUp callback, or null.
    PFKEYEVENT pfKeyUp;
    // The KeyClick callback, or null.
    PFKEYEVENT pfKeyClick;
    // The Ascii callback, or null.
    PFASCIIEVENT pfAscii;
    // The Close callback, or null.
    PFCLOSEEVENT pfClose;
    // The Minimize callback, or null.
    PFVOIDEVENT pfMinimize;
    // The Restore callback, or null.
    PFVOIDEVENT pfRestore;
    // The Focus callback, or null.
    PFVOIDEVENT pfFocus;
    // The Size callback, or null.
    PFSIZEEVENT pfSized;
    // The Moved callback, or null.
    PFPOINTEVENT pfMoved;
    // The CommNotification callback, or null.
    PFCOMMEVENT pfCommNotification;
    // The HScrolled callback, or null.
    PFSCROLLEVENT pfHScrolled;
    // The HDragging callback, or null.
    PFSCROLLEVENT pfHDragging;
    // The VScrolled callback, or null.
    PFSCROLLEVENT pfVScrolled;
    // The VDragging callback, or null.
    PFSCROLLEVENT pfVDragging;
};
