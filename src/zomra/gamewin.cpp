// GameWin: initialisation, the port-update callback, copies of the port to the window and the
// size rules that keep the port equal to the client area.
#include "zomra/gamewin.h"

#include "global/inline.h"
#include "zomra/color.h"

GameWin::GameWin() : pfPortUpdate(nullptr) {}

GameWin::~GameWin() {
    // The window is closed by a base destructor, when this object is already half gone: its
    // procedure must no longer find it there.
    if (pScreen && !pScreen->destroyed) MSGAMEWININIT(nullptr, pScreen);
}

void GameWin::InitGame(CTable& rfCTab, Int w, Int h) {
    pfPortUpdate = nullptr;
    GRPort::Init(w, h);
    GRPort::ColorSync(rfCTab);
    MSGAMEWININIT(this, pScreen);
}

void GameWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab) {
    DialogWin::Init(title, wstyle, x, y, w, h, rfCTab);
    InitGame(rfCTab, w, h);
}

void GameWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                   MenuClass& menu) {
    Init(title, wstyle, x, y, w, h, rfCTab);
    EventWin::SetMenu(menu);
}

void GameWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                   Screen& rfParent) {
    DialogWin::Init(title, wstyle, x, y, w, h, rfCTab, rfParent);
    InitGame(rfCTab, w, h);
}

void GameWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                   Screen& rfParent, MenuClass& menu) {
    Init(title, wstyle, x, y, w, h, rfCTab, rfParent);
    EventWin::SetMenu(menu);
}

void GameWin::PortUpdate() {
    if (pfPortUpdate) pfPortUpdate();
}

void GameWin::Update() {
    Update(nullptr);
}

void GameWin::Update(tagRECT* r) {
    tagRECT area = r ? *r : rPort;
    CopyToScreen(*this, &area, &area);
    MSVALIDRECT(pScreen, &area);
}

void GameWin::Redraw() {
    GPEVENTWIN = this;
    PortUpdate();
    Update();
}

SResult GameWin::ResizePort(tagRECT* pArea) {
    if (GRPort::ResizePort(pArea) != SUCCESS) return FAILED;
    Screen::Size(RectWidth(*pArea), RectHeight(*pArea));
    return SUCCESS;
}

void GameWin::SysSize(Int x, Int y) {
    if (x == Width() && y == Height()) return;
    tagRECT area{0, 0, x, y};
    // A port that cannot be had leaves an empty one; the window still gets its contents rebuilt.
    ResizePort(&area);
    if (pCTable) GRPort::ColorSync(*pCTable);
    GPEVENTWIN = this;
    PortUpdate();
    Update();
}

void GameWin::Resize(Int x, Int y) {
    // The lower bound first, so that a maximum below the minimum wins.
    x = Min(Max(x, minX), maxX);
    y = Min(Max(y, minY), maxY);
    Screen::Size(x, y);
}

void GameWin::Show() {
    DialogWin::Show();
}
