// The event table's setters and firing operations.
#include "zomra/eventtbl.h"

namespace {

// Stores and fires a window's event callbacks, one plain function pointer per kind of event.
// Construction empties the slots, the setters go through one swap helper that hands back the
// previous callback, and the firing methods test their slot before calling it. An event without a
// callback is therefore ignored, except that a close request still needs an answer and gets 0.
// Nothing is queued: the callback runs inside the firing call and must return before that call
// does.
template <typename F> F Swap(F& slot, F pf) {
    F old = slot;
    slot = pf;
    return old;
}

} // namespace

EventTable::EventTable() {
    ClearEventTable();
}

// The constructor relies on this method alone to initialise the slots, so a slot added to the
// class must be cleared here too; otherwise its first firing would test an indeterminate pointer.
// The old callbacks are not returned, so a caller wanting them back must save them beforehand.
void EventTable::ClearEventTable() {
    pfMouseMove = nullptr;
    pfLMouseDown = nullptr;
    pfLMouseUp = nullptr;
    pfLMouseClick = nullptr;
    pfRMouseDown = nullptr;
    pfRMouseUp = nullptr;
    pfRMouseClick = nullptr;
    pfDblClick = nullptr;
    pfKeyDown = nullptr;
    pfKeyUp = nullptr;
    pfKeyClick = nullptr;
    pfAscii = nullptr;
    pfClose = nullptr;
    pfMinimize = nullptr;
    pfRestore = nullptr;
    pfFocus = nullptr;
    pfSized = nullptr;
    pfMoved = nullptr;
    pfCommNotification = nullptr;
    pfHScrolled = nullptr;
    pfHDragging = nullptr;
    pfVScrolled = nullptr;
    pfVDragging = nullptr;
}

// The returned pointer lets a caller install a callback for a while and put the old one back: with
// A installed, setting B returns A, and setting A again returns B. The other setters work the same
// way.
PFPOINTEVENT EventTable::SetMouseMove(PFPOINTEVENT pf) {
    return Swap(pfMouseMove, pf);
}
PFPOINTEVENT EventTable::SetLMouseDown(PFPOINTEVENT pf) {
    return Swap(pfLMouseDown, pf);
}
PFPOINTEVENT EventTable::SetLMouseUp(PFPOINTEVENT pf) {
    return Swap(pfLMouseUp, pf);
}
PFPOINTEVENT EventTable::SetLMouseClick(PFPOINTEVENT pf) {
    return Swap(pfLMouseClick, pf);
}
PFPOINTEVENT EventTable::SetRMouseDown(PFPOINTEVENT pf) {
    return Swap(pfRMouseDown, pf);
}
PFPOINTEVENT EventTable::SetRMouseUp(PFPOINTEVENT pf) {
    return Swap(pfRMouseUp, pf);
}
PFPOINTEVENT EventTable::SetRMouseClick(PFPOINTEVENT pf) {
    return Swap(pfRMouseClick, pf);
}
PFPOINTEVENT EventTable::SetDblClick(PFPOINTEVENT pf) {
    return Swap(pfDblClick, pf);
}
// Down, up and click share one callback type, so the compiler will not notice a function put into
// the wrong key slot.
PFKEYEVENT EventTable::SetKeyDown(PFKEYEVENT pf) {
    return Swap(pfKeyDown, pf);
}
PFKEYEVENT EventTable::SetKeyUp(PFKEYEVENT pf) {
    return Swap(pfKeyUp, pf);
}
PFKEYEVENT EventTable::SetKeyClick(PFKEYEVENT pf) {
    return Swap(pfKeyClick, pf);
}
PFASCIIEVENT EventTable::SetAscii(PFASCIIEVENT pf) {
    return Swap(pfAscii, pf);
}
PFCLOSEEVENT EventTable::SetClose(PFCLOSEEVENT pf) {
    return Swap(pfClose, pf);
}
PFVOIDEVENT EventTable::SetMinimize(PFVOIDEVENT pf) {
    return Swap(pfMinimize, pf);
}
PFVOIDEVENT EventTable::SetRestore(PFVOIDEVENT pf) {
    return Swap(pfRestore, pf);
}
PFVOIDEVENT EventTable::SetFocus(PFVOIDEVENT pf) {
    return Swap(pfFocus, pf);
}
PFSIZEEVENT EventTable::SetSize(PFSIZEEVENT pf) {
    return Swap(pfSized, pf);
}
// Moved takes the same callback type as the mouse slots, though its coordinates describe the
// window and not the mouse.
PFPOINTEVENT EventTable::SetMoved(PFPOINTEVENT pf) {
    return Swap(pfMoved, pf);
}
PFCOMMEVENT EventTable::SetCommNotification(PFCOMMEVENT pf) {
    return Swap(pfCommNotification, pf);
}
PFSCROLLEVENT EventTable::SetHScrolled(PFSCROLLEVENT pf) {
    return Swap(pfHScrolled, pf);
}
// Dragging and scrolled are separate slots; setting one leaves the other empty, so following a
// thumb both during and after a drag takes two callbacks.
PFSCROLLEVENT EventTable::SetHDragging(PFSCROLLEVENT pf) {
    return Swap(pfHDragging, pf);
}
PFSCROLLEVENT EventTable::SetVScrolled(PFSCROLLEVENT pf) {
    return Swap(pfVScrolled, pf);
}
PFSCROLLEVENT EventTable::SetVDragging(PFSCROLLEVENT pf) {
    return Swap(pfVDragging, pf);
}

// The slot is read anew at each firing, so a callback may replace or clear its own slot while
// running; the change takes effect from the next event.
void EventTable::MouseMoveEvent(Int x, Int y) {
    if (pfMouseMove) pfMouseMove(x, y);
}
void EventTable::LMouseDownEvent(Int x, Int y) {
    if (pfLMouseDown) pfLMouseDown(x, y);
}
void EventTable::LMouseUpEvent(Int x, Int y) {
    if (pfLMouseUp) pfLMouseUp(x, y);
}
void EventTable::LMouseClickEvent(Int x, Int y) {
    if (pfLMouseClick) pfLMouseClick(x, y);
}
void EventTable::RMouseDownEvent(Int x, Int y) {
    if (pfRMouseDown) pfRMouseDown(x, y);
}
void EventTable::RMouseUpEvent(Int x, Int y) {
    if (pfRMouseUp) pfRMouseUp(x, y);
}
void EventTable::RMouseClickEvent(Int x, Int y) {
    if (pfRMouseClick) pfRMouseClick(x, y);
}
void EventTable::DblClickEvent(Int x, Int y) {
    if (pfDblClick) pfDblClick(x, y);
}
void EventTable::KeyDownEvent(Int key) {
    if (pfKeyDown) pfKeyDown(key);
}
void EventTable::KeyUpEvent(Int key) {
    if (pfKeyUp) pfKeyUp(key);
}
void EventTable::KeyClickEvent(Int key) {
    if (pfKeyClick) pfKeyClick(key);
}
void EventTable::AsciiEvent(UChar c) {
    if (pfAscii) pfAscii(c);
}
// The one firing method with a result: the callback's value is passed on unchanged, so a window
// whose close slot is empty answers 0 to every request.
Int EventTable::CloseEvent() {
    return pfClose ? pfClose() : Int(0);
}
void EventTable::MinimizeEvent() {
    if (pfMinimize) pfMinimize();
}
void EventTable::RestoreEvent() {
    if (pfRestore) pfRestore();
}
void EventTable::FocusEvent() {
    if (pfFocus) pfFocus();
}
void EventTable::SizeEvent(Int sizeCode) {
    if (pfSized) pfSized(sizeCode);
}
void EventTable::MovedEvent(Int x, Int y) {
    if (pfMoved) pfMoved(x, y);
}
// The flags go through as received; telling the events apart is left to the callback.
void EventTable::CommEvent(Int flags) {
    if (pfCommNotification) pfCommNotification(flags);
}
void EventTable::HScrolled(Int value) {
    if (pfHScrolled) pfHScrolled(value);
}
void EventTable::HDragging(Int value) {
    if (pfHDragging) pfHDragging(value);
}
void EventTable::VScrolled(Int value) {
    if (pfVScrolled) pfVScrolled(value);
}
void EventTable::VDragging(Int value) {
    if (pfVDragging) pfVDragging(value);
}
