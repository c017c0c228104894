// Machine windows: the window style bits, the record every on-screen window owns (MSScreenPort)
// and the machine operations that open, place, paint and query windows.
#pragma once

#include <cstdint>

#include "global/basetype.h"

class GRPort;
class Screen;

// Window style bits, or'ed together: frame, border, sizing, caption buttons, scroll bars, an
// attached child, client-area dragging and sizing, a pop-up. SWS_DIALOG, SWS_DEFAULT, SWS_APPWINDOW
// and SWS_FULL are common sets.
typedef Int WinStyle;

const WinStyle SWS_NULL = 0x0000;       // no frame, caption or buttons
const WinStyle SWS_FRAME = 0x0001;      // a thin border
const WinStyle SWS_BORDER = 0x0002;     // a dialog frame without a caption, else a thin border
const WinStyle SWS_SIZEABLE = 0x0004;   // a sizing frame
const WinStyle SWS_MINIMIZE = 0x0008;   // a minimise button (adds the caption)
const WinStyle SWS_MAXIMIZE = 0x0010;   // a maximise button (adds the caption)
const WinStyle SWS_CLOSEBOX = 0x0020;   // a system menu and close box (adds the caption)
const WinStyle SWS_CAPTION = 0x0040;    // a caption bar with the title
const WinStyle SWS_VSCROLL = 0x0080;    // a vertical scroll bar
const WinStyle SWS_HSCROLL = 0x0100;    // a horizontal scroll bar
const WinStyle SWS_ATTACHED = 0x0200;   // a child inside its parent's client area
const WinStyle SWS_CLIENTDRAG = 0x0400; // dragging the client area moves the window
const WinStyle SWS_POPUP = 0x0800;      // a pop-up window, never a child
const WinStyle SWS_CLIENTSIZE = 0x1000; // dragging the client edges sizes the window
const WinStyle SWS_DIALOG = 0x0042;     // border and caption
const WinStyle SWS_DEFAULT = 0x0069;    // frame, minimise, close box and caption
const WinStyle SWS_APPWINDOW = 0x0079;  // SWS_DEFAULT with a maximise button
const WinStyle SWS_FULL = 0x007C;       // sizing frame, both buttons, close box and caption

// Cursor numbers below 0 name the system's own cursors.
const Int MS_SYSCURSOR_DEFAULT = -1;
const Int MS_SYSCURSOR_WAIT = -2;

// The machine record of one window. It lives in a locked handle block from MSOPENWINDOW to
// MSCLOSEWINDOW.
struct MSScreenPort {
    Handle hScreen;       // the block holding this record
    Handle hWnd;          // 0 after close
    Handle hDC;           // own context, taken again after every move or resize
    Handle hActiveChild;  // attached child shown active
    Handle hTopMostChild; // attached child kept above its visible siblings
    Handle hBkgnd;        // background brush
    Handle hCurPal;       // palette selected into hDC
    Handle hCursor;       // shown over the client area
    Handle hIcon;         // drawn while minimised; 0: the system's default icon
    GRPort* pTilePort;    // tiled over the client area
    GRPort* pNCTilePort;  // kept for the non-client area; nothing draws it
    GRPort* pCenterTile;  // drawn centred in the client area
    // SWS_CLIENTDRAG and SWS_CLIENTSIZE were given.
    Bool clientdrag;
    Bool clientsize;
    Int cDragHeight; // draggable band at the client top; 0: all of the client area
    Int cSizeWidth;  // sizing band along the client edges; 0: 5 pixels
    Bool destroyed;  // the platform destroyed the window
    WinStyle style;  // as opened, with SWS_CAPTION added for the caption buttons
};
typedef MSScreenPort* MSScreenPortPtr;

// The open-window registry: it only keeps account of the windows opened.
const Int MS_MAXWINS = 64;
// The platform windows opened, and how many.
extern Handle Wins[MS_MAXWINS];
extern Int nWins;

// ---- opening and closing -----------------------------------------------------------------

// Opens a hidden window of "MSWindowClass" with the title, SWS_... style, position and client size
// in pixels, as a child of parent when that is not null; null on failure.
MSScreenPort* MSOPENWINDOW(const char* title, Int style, Int x, Int y, Int w, Int h,
                           MSScreenPort* parent);
// MSOPENWINDOW with a window class of the caller's choice (movie windows have their own).
MSScreenPort* MSOPENWINDOWOFCLASS(const char* className, const char* title, Int style, Int x, Int y,
                                  Int w, Int h, MSScreenPort* parent);
// Ties the window to its Screen object, which its window procedure then finds.
void MSSCREENINIT(Screen* pScrn, MSScreenPort* p);
// Returns null, for the caller to store in its pointer.
MSScreenPort* MSCLOSEWINDOW(MSScreenPort* p);
// Asks the window to close, as its close box does.
void MSPOSTDESTROY(MSScreenPort* p);
// At shut-down: leaves the open windows to the platform.
void FREEOPENWINDOWS();

// ---- visibility, state and geometry (client sizes; positions in the parent's client
// coordinates for attached windows, desktop coordinates otherwise) ---------------------------

// Show or hide the window, and whether it is shown; a null record does nothing (0).
void MSSHOWWINDOW(MSScreenPort* p);
void MSHIDEWINDOW(MSScreenPort* p);
Int MSISWINDOWVISIBLE(MSScreenPort* p);
// Lets the window take input (nonzero) or not.
void MSENABLEWINDOW(MSScreenPort* p, Int enable);
// The operations behind the Screen members of the same names.
void MSSETWINTITLE(MSScreenPort* p, const char* title);
void MSMOVEWINDOW(MSScreenPort* p, Int x, Int y);
void MSSIZEWINDOW(MSScreenPort* p, Int w, Int h);
void MSFITWINDOW(MSScreenPort* p, tagRECT* r);
void MSCENTERWINDOW(MSScreenPort* p, Int dx, Int dy);
void MSMAXIMIZEWINDOW(MSScreenPort* p);
void MSMINIMIZEWINDOW(MSScreenPort* p);
void MSRESTOREWINDOW(MSScreenPort* p);
Int MSISWINDOWMAXIMIZED(MSScreenPort* p);
Int MSISWINDOWMINIMIZED(MSScreenPort* p);
Int MSWINWIDTH(MSScreenPort* p);
Int MSWINHEIGHT(MSScreenPort* p);
void MSGETWINSIZE(MSScreenPort* p, tagRECT* r);
Int MSNONCLIENTWIDTH(MSScreenPort* p);
Int MSNONCLIENTHEIGHT(MSScreenPort* p);
// The desktop's rectangle in pixels.
void MSGETDESKTOPSIZE(tagRECT* r);
// Converts a client point to desktop or to parent coordinates; a null output is skipped.
void MSSCREENTODESKTOP(MSScreenPort* p, Int sx, Int sy, Int* pDx, Int* pDy);
void MSSCREENTOPARENT(MSScreenPort* p, Int sx, Int sy, Int* pDx, Int* pDy);
void MSGETSIZEPARENT(MSScreenPort* p, tagRECT* r);
void MSVALIDRECT(MSScreenPort* p, tagRECT* r);
// A null rectangle means the whole client area; nothing is erased.
void MSINVALIDRECT(MSScreenPort* p, tagRECT* r);
void MSSETCLIENTDRAGHEIGHT(MSScreenPort* p, Int height);
void MSSETCLIENTSIZEWIDTH(MSScreenPort* p, Int width);
void MSSETTOPMOSTCHILD(MSScreenPort* parent, MSScreenPort* child);

// ---- background, palette and icon --------------------------------------------------

// Fills the client background with palette index color.
void MSSETBACKGROUND(MSScreenPort* p, char color);
// These three must be given a record.
void MSSETTILING(MSScreenPort* p, GRPort* port);
void MSSETNCTILING(MSScreenPort* p, GRPort* port);
void MSSETCENTERTILE(MSScreenPort* p, GRPort* port);
// Selects and realises the palette hPal in the window's context.
void MSASSIGNPAL(MSScreenPort* p, Handle hPal);
// Attaches the menu bar (0 takes it off) and sizes the window so that its client area keeps the
// height it had.
void MSSETMENU(MSScreenPort* p, UInt hMenu);
// The icon resource shown while minimised and on the task bar.
void MSSETICON(MSScreenPort* p, UInt ID);

// ---- cursors -----------------------------------------------------------------------------

// Loads the cursor resource ID (MS_SYSCURSOR_... for the system's); 0 on failure. Free it with
// MSDISPOSECURSOR.
Handle MSLOADCURSOR(Int ID);
void MSDISPOSECURSOR(Handle hCursor);
// Shows hCursor now, wherever the pointer is; the cursor shown before.
Handle MSSETGLOBALCURSOR(Handle hCursor);
// The cursor shown over the client area, by handle or by resource number; with show nonzero it is
// also shown now.
void MSSETCURSOR(MSScreenPort* p, Handle hCursor, Int show);
void MSSETCURSOR(MSScreenPort* p, Handle hCursor);
void MSSETCURSOR(MSScreenPort* p, Int ID);
void MSSETCURSOR(MSScreenPort* p, Int ID, Int show);
// Show or hide the pointer (the platform counts the calls).
void MSSHOWCURSOR();
void MSHIDECURSOR();

// ---- focus, modality and the mouse -------------------------------------------------------

// Activate the window, give it the keyboard only, or make it the only one taking input until
// MSRESETMODALWINDOW.
void MSSETFOCUS(MSScreenPort* p);
void MSSETKEYBOARDFOCUS(MSScreenPort* p);
void MSSETMODALWINDOW(MSScreenPort* p);
void MSRESETMODALWINDOW(MSScreenPort* p);
// These two must be given a record.
void MSLOCKMOUSE(MSScreenPort* p);
void MSGETMOUSEPOS(MSScreenPort* p, Int* mx, Int* my);
// Ends MSLOCKMOUSE, which sends all mouse input to the window; MSGETMOUSEPOS is in client pixels.
void MSUNLOCKMOUSE(MSScreenPort* p);
// Nonzero while the left or right button is held now.
Int MSLBUTTONDOWN();
Int MSRBUTTONDOWN();
// Looks for a release of the chosen button among the queued mouse messages of the window (any
// window of the program for a null record); with bWait it blocks until one comes.
Int MSBUTTONPRESSED(MSScreenPort* p, char bLeftButton, char bRemoveEvent, char bWait);
// KEY_SHIFT, KEY_CTRL: held now. KEY_ALT: a system key is among the queued messages.
Int MSKEYPRESSED(Int nKey);

// ---- window procedure ---------------------------------------------------------------------

// The base procedure of "MSWindowClass": what no richer window kind consumed ends here.
intptr_t MSWINDOWPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
