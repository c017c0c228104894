// EventWin: a Screen whose input and window events reach plain callback functions through its
// event table; also its scroll state, menu callbacks, size limits and modal loop. The library's
// key codes live here too.
#pragma once

#include "global/basetype.h"
#include "ms/msevtwin.h"
#include "zomra/eventtbl.h"
#include "zomra/screen.h"

class MenuClass;

// Library key codes. A reported key is a base code, with KEY_CTRL or'ed in while Ctrl is held and
// KEY_SHIFT while Shift is held.
enum : Int {
    KEY_0 = 48,
    KEY_1,
    KEY_2,
    KEY_3,
    KEY_4,
    KEY_5,
    KEY_6,
    KEY_7,
    KEY_8,
    KEY_9,
    KEY_A = 65,
    KEY_B,
    KEY_C,
    KEY_D,
    KEY_E,
    KEY_F,
    KEY_G,
    KEY_H,
    KEY_I,
    KEY_J,
    KEY_K,
    KEY_L,
    KEY_M,
    KEY_N,
    KEY_O,
    KEY_P,
    KEY_Q,
    KEY_R,
    KEY_S,
    KEY_T,
    KEY_U,
    KEY_V,
    KEY_W,
    KEY_X,
    KEY_Y,
    KEY_Z,
    KEY_KP0 = 160,
    KEY_KP1,
    KEY_KP2,
    KEY_KP3,
    KEY_KP4,
    KEY_KP5,
    KEY_KP6,
    KEY_KP7,
    KEY_KP8,
    KEY_KP9,
    KEY_MUL = 170,
    KEY_ADD,
    KEY_SLASH,
    KEY_SUB,
    KEY_DECIMAL,
    KEY_DIV,
    KEY_F1 = 176,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,
    KEY_F11,
    KEY_F12,
    KEY_UP = 192,
    KEY_DOWN,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_HOME,
    KEY_PGUP,
    KEY_PGDN,
    KEY_END,
    KEY_ENTER = 208,
    KEY_SPACE,
    KEY_ESC,
    KEY_TAB,
    KEY_PLUS,
    KEY_MINUS,
    KEY_BACKSPACE,
    KEY_PAUSE,
    KEY_INS,
    KEY_DEL,
    // Modifier bits or'ed into a reported key.
    KEY_SHIFT = 256,
    KEY_CTRL = 512,
    KEY_ALT = 1024,

    // Ready-made Ctrl combinations.
    KEY_CTRL_0 = KEY_CTRL + KEY_0,
    KEY_CTRL_1,
    KEY_CTRL_2,
    KEY_CTRL_3,
    KEY_CTRL_4,
    KEY_CTRL_5,
    KEY_CTRL_6,
    KEY_CTRL_7,
    KEY_CTRL_8,
    KEY_CTRL_9,
    KEY_CTRL_A = KEY_CTRL + KEY_A,
    KEY_CTRL_B,
    KEY_CTRL_C,
    KEY_CTRL_D,
    KEY_CTRL_E,
    KEY_CTRL_F,
    KEY_CTRL_G,
    KEY_CTRL_H,
    KEY_CTRL_I,
    KEY_CTRL_J,
    KEY_CTRL_K,
    KEY_CTRL_L,
    KEY_CTRL_M,
    KEY_CTRL_N,
    KEY_CTRL_O,
    KEY_CTRL_P,
    KEY_CTRL_Q,
    KEY_CTRL_R,
    KEY_CTRL_S,
    KEY_CTRL_T,
    KEY_CTRL_U,
    KEY_CTRL_V,
    KEY_CTRL_W,
    KEY_CTRL_X,
    KEY_CTRL_Y,
    KEY_CTRL_Z,
    KEY_CTRL_KP0 = KEY_CTRL + KEY_KP0,
    KEY_CTRL_KP1,
    KEY_CTRL_KP2,
    KEY_CTRL_KP3,
    KEY_CTRL_KP4,
    KEY_CTRL_KP5,
    KEY_CTRL_KP6,
    KEY_CTRL_KP7,
    KEY_CTRL_KP8,
    KEY_CTRL_KP9,
    KEY_CTRL_F1 = KEY_CTRL + KEY_F1,
    KEY_CTRL_F2,
    KEY_CTRL_F3,
    KEY_CTRL_F4,
    KEY_CTRL_F5,
    KEY_CTRL_F6,
    KEY_CTRL_F7,
    KEY_CTRL_F8,
    KEY_CTRL_F9,
    KEY_CTRL_F10,
    KEY_CTRL_F11,
    KEY_CTRL_F12,
    KEY_CTRL_UP = KEY_CTRL + KEY_UP,
    KEY_CTRL_DOWN,
    KEY_CTRL_LEFT,
    KEY_CTRL_RIGHT,
    KEY_CTRL_HOME,
    KEY_CTRL_PGUP,
    KEY_CTRL_PGDN,
    KEY_CTRL_END,
    KEY_CTRL_ENTER = KEY_CTRL + KEY_ENTER,
    KEY_CTRL_SPACE,
    KEY_CTRL_ESC,
    KEY_CTRL_TAB,
    KEY_CTRL_PLUS,
    KEY_CTRL_MINUS,
};

// Menu callback given a command's place: across the menu bar, and down its pop-up counting from 1.
typedef void (*PFMENUPROC)(Int across, Int down);
// Menu callback given the command's number.
typedef void (*PFMENUPROC2)(Long id);

// A window whose mouse, keyboard, paint, size and scroll events go to the callbacks set in its
// event table (EventTable), with a menu bar, size limits, scroll bars and a modal loop.
class EventWin : public Screen, public EventTable {
  public:
    // A window not yet open; Init opens it.
    EventWin();
    ~EventWin() {}

    // Opens the window as Screen::Init does and clears its event table; the forms with a menu
    // attach it (the window does not own it), the forms with a parent open a child of that window.
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              MenuClass& menu);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& parent);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& parent, MenuClass& menu);

    // Menus. The window shows the menu object's bar but does not own it.
    void SetMenu(MenuClass& menu);
    // The attached menu; null: none.
    MenuClass* GetMenu() { return pMenu; }
    // Set the position or the command-number menu callback (null: none); GetMenuProc and
    // GetMenuProc2 read them.
    void SetMenuProc(PFMENUPROC pf) { pfMenuProc = pf; }
    void SetMenuProc(PFMENUPROC2 pf) { pfMenuProc2 = pf; }
    PFMENUPROC GetMenuProc() { return pfMenuProc; }
    PFMENUPROC2 GetMenuProc2() { return pfMenuProc2; }
    // Calls the matching menu callback; returns 1 if it was set, else 0.
    char MenuProc(Long id);
    char MenuProc(Int across, Int down);
    // Changes to the bar show once it is drawn again.
    void DrawMenuBar();
    // Redraws the menu bar as it stands now.
    void RedrawMenu();
    // Floating pop-ups at the client point (x, y): the whole menu, or its pop-up at barPos; a
    // chosen command comes back through the menu dispatch.
    void TrackMenu(MenuClass& menu, Int x, Int y);
    void TrackMenu(MenuClass& menu, Int barPos, Int x, Int y);
    // A menu command arrived: the command-number callback takes it if there is one, otherwise
    // the position callback gets the command's place in the menu bar (0, 0 when not found).
    void DoMenus(Long id);

    // The smallest and largest client size in pixels the user may drag the window to.
    void GetMinSize(short* x, short* y);
    void GetMaxSize(short* x, short* y);
    void SetMinSize(short x, short y);
    void SetMaxSize(short x, short y);

    // Runs the message loop until EndModal; the parent window takes no input meanwhile.
    void Modal();
    // Ends the modal loop that Modal runs; InModal is nonzero while one runs.
    void EndModal();
    Int InModal() { return inModal; }

    // The pointer's position in client pixels.
    void GetMousePos(short* x, short* y);
    // LockMouse sends all mouse input to this window, even outside it, until UnlockMouse.
    void LockMouse();
    void UnlockMouse();

    // The ranges of the horizontal and vertical scroll bars (SWS_HSCROLL, SWS_VSCROLL), both ends
    // included.
    void SetHRange(short min, short max);
    void SetVRange(short min, short max);
    void GetHRange(short* min, short* max);
    void GetVRange(short* min, short* max);
    // Move the horizontal or vertical thumb; the value is kept within the range. GetHValue and
    // GetVValue read the value last set or scrolled to.
    void SetHValue(short value);
    void SetVValue(short value);
    short GetHValue() { return nHScrollValue; }
    short GetVValue() { return nVScrollValue; }
    // How far a page click moves each bar; HPageSize and VPageSize read it.
    void SetHPageSize(short n);
    void SetVPageSize(short n);
    short HPageSize() { return nHPageSize; }
    short VPageSize() { return nVPageSize; }

  protected:
    // The event window procedure keeps the click and scroll state up to date.
    friend intptr_t MSEVENTWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

    // The attached menu; null: none.
    MenuClass* pMenu;
    // The client size limits set by SetMinSize and SetMaxSize.
    Int minX, minY;
    Int maxX, maxY;
    // Nonzero while Modal runs.
    Int inModal;
    // The scroll page sizes.
    Int nHPageSize, nVPageSize;
    // The menu callbacks; null: none.
    PFMENUPROC pfMenuProc;
    PFMENUPROC2 pfMenuProc2;
    // Nonzero while the left or right button is held over the window.
    Int LB, RB;
    // The scroll values.
    Int nHScrollValue, nVScrollValue;

  private:
    void InitEvents();
};

// The current event window: set before every callback, so that a callback finds its window.
extern EventWin* GPEVENTWIN;
// The window whose modal loop runs; nothing in the library reads it.
extern EventWin* GPMODALWIN;

// The current event window; null before any callback ran.
EventWin* GETEVENTWINDOW();
// Returns the previous current event window.
EventWin* SETEVENTWINDOW(EventWin* p);
