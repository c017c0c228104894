// EventWin: initialisation, menu callbacks, size limits, scroll bars and the modal loop.
#include "zomra/eventwin.h"

#include "ms/msmenu.h"
#include "zomra/menu.h"
#include "zomra/task.h"

// Ties a window's platform handle, pScreen, to menu callbacks, size limits, scroll values and a
// nested message loop. Each Init form opens the Screen first and then calls InitEvents, since the
// event setup works on that open handle; a menu is attached last. A menu command enters DoMenus,
// which tries the command-number callback and falls back to the position callback. The scroll
// setters write to the platform's bar and read the value back into the members. Modal dispatches
// messages until EndModal clears the flag they share.
EventWin* GPEVENTWIN = nullptr;
EventWin* GPMODALWIN = nullptr;

EventWin* GETEVENTWINDOW() {
    return GPEVENTWIN;
}

EventWin* SETEVENTWINDOW(EventWin* p) {
    EventWin* old = GPEVENTWIN;
    GPEVENTWIN = p;
    return old;
}

EventWin::EventWin()
    : pMenu(nullptr), minX(0), minY(0), maxX(16384), maxY(16384), inModal(0), nHPageSize(1),
      nVPageSize(1), pfMenuProc(nullptr), pfMenuProc2(nullptr), LB(0), RB(0), nHScrollValue(0),
      nVScrollValue(0) {}

void EventWin::InitEvents() {
    MSEVENTWININIT(this, pScreen);
    ClearEventTable();
}

void EventWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h,
                    CTable& rfCTab) {
    Screen::Init(title, wstyle, x, y, w, h, rfCTab);
    InitEvents();
}

void EventWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                    MenuClass& menu) {
    Init(title, wstyle, x, y, w, h, rfCTab);
    SetMenu(menu);
}

void EventWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                    Screen& parent) {
    // Calls the Screen form with a parent directly, because the form without one would open a
    // top-level window; InitEvents therefore has to be repeated here.
    Screen::Init(title, wstyle, x, y, w, h, rfCTab, parent);
    InitEvents();
}

void EventWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                    Screen& parent, MenuClass& menu) {
    Init(title, wstyle, x, y, w, h, rfCTab, parent);
    SetMenu(menu);
}

void EventWin::SetMenu(MenuClass& menu) {
    MSSETMENU(pScreen, menu.MS());
    // Only the address is kept and DoMenus follows it later, so the menu object must outlive its
    // use by this window.
    pMenu = &menu;
}

char EventWin::MenuProc(Long id) {
    if (!pfMenuProc2) return 0;
    pfMenuProc2(id);
    return 1;
}

char EventWin::MenuProc(Int across, Int down) {
    if (!pfMenuProc) return 0;
    pfMenuProc(across, down);
    return 1;
}

void EventWin::DrawMenuBar() {
    MSDRAWMENUBAR(pScreen);
}

void EventWin::RedrawMenu() {
    MSDRAWMENUBAR(pScreen);
}

void EventWin::TrackMenu(MenuClass& menu, Int x, Int y) {
    MSTRACKPOPUPMENU(menu.MS(), pScreen, x, y);
}

void EventWin::TrackMenu(MenuClass& menu, Int barPos, Int x, Int y) {
    MSTRACKPOPUPMENU(menu.GetSubMenu(barPos), pScreen, x, y);
}

void EventWin::DoMenus(Long id) {
    // The return value tells only that a command-number callback is set, not what it did with the
    // command, so setting one shuts out the position callback entirely.
    if (MenuProc(id)) return;
    // The low 16 bits hold the place across and the high 16 the place down: 0x00030002 gives
    // across 2, down 3.
    Long where = 0;
    if (pMenu && pMenu->MS()) {
        gMenuDepthChart = 0;
        where = RecursiveMenuSearcher(pMenu->MS(), UInt(id));
    }
    // Not found (or no bar): across and down are 0.
    MenuProc(Int(where & 0xFFFF), Int((ULong(where) >> 16) & 0xFFFF));
}

void EventWin::GetMinSize(short* x, short* y) {
    if (x) *x = minX;
    if (y) *y = minY;
}

void EventWin::GetMaxSize(short* x, short* y) {
    if (x) *x = maxX;
    if (y) *y = maxY;
}

void EventWin::SetMinSize(short x, short y) {
    minX = x;
    minY = y;
}

void EventWin::SetMaxSize(short x, short y) {
    maxX = x;
    maxY = y;
}

void EventWin::Modal() {
    inModal = 1;
    GPMODALWIN = this;
    MSSETMODALWINDOW(pScreen);
    while (inModal) {
        // An empty queue waits for input instead of spinning; EndModal can only come from a
        // dispatched message, so the flag is tested after each one.
        if (DoTask() == 0 && inModal) MSWAITFOREVENT();
    }
    // Lifted here and not in EndModal, so the callback that ends the loop returns first.
    MSRESETMODALWINDOW(pScreen);
}

void EventWin::EndModal() {
    GPMODALWIN = nullptr;
    inModal = 0;
}

void EventWin::GetMousePos(short* x, short* y) {
    MSGETMOUSEPOS(pScreen, x, y);
}
void EventWin::LockMouse() {
    MSLOCKMOUSE(pScreen);
}
void EventWin::UnlockMouse() {
    MSUNLOCKMOUSE(pScreen);
}

void EventWin::SetHRange(short min, short max) {
    MSSETSBRANGE(pScreen, min, max, 0);
    // Read back instead of assumed, so GetHValue reports what the bar holds after the range
    // change.
    nHScrollValue = MSGETSBVALUE(pScreen, 0);
}

void EventWin::SetVRange(short min, short max) {
    MSSETSBRANGE(pScreen, min, max, 1);
    nVScrollValue = MSGETSBVALUE(pScreen, 1);
}

void EventWin::GetHRange(short* min, short* max) {
    MSGETSBRANGE(pScreen, min, max, 0);
}
void EventWin::GetVRange(short* min, short* max) {
    MSGETSBRANGE(pScreen, min, max, 1);
}

void EventWin::SetHValue(short value) {
    MSSETSBVALUE(pScreen, value, 0);
    nHScrollValue = MSGETSBVALUE(pScreen, 0);
}

void EventWin::SetVValue(short value) {
    MSSETSBVALUE(pScreen, value, 1);
    nVScrollValue = MSGETSBVALUE(pScreen, 1);
}

void EventWin::SetHPageSize(short n) {
    short min = 0, max = 0;
    GetHRange(&min, &max);
    // A page longer than the range is ignored and the old size stays: with a range of 0 to 10, 10
    // is accepted and 11 is not. The range therefore has to be set before the page size.
    if (max - min >= n) nHPageSize = n;
}

void EventWin::SetVPageSize(short n) {
    short min = 0, max = 0;
    GetVRange(&min, &max);
    if (max - min >= n) nVPageSize = n;
}
