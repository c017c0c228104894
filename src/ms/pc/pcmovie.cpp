// Movie windows on the platform's digital-video device: the video plays in a child window the
// device makes inside the movie window, whose procedure turns the device's notices and the
// window's messages into the movie window's events.
#include "ms/msmovie.h"

#include "ms/msevtwin.h"
#include "ms/msinit.h"
#include "ms/msmem.h"
#include "ms/pc/serve.h"
#include "ms/pc/winslots.h"
#include "platform/mm/mci.h"
#include "platform/user/user.h"
#include "zomra/movie.h"

namespace {

// Plays video files through the platform's MCI device and passes what happens in the movie window
// on to its MovieWin. MSMOVIEINIT opens the driver as a whole, while MSMOVIEOPEN opens one file
// and returns a locked record with the device number that the later commands are sent to.
// MSMOVIESHUTDOWN closes that device and MSDISPOSEMOVIE frees the record, so the shutdown has to
// come first. MSMOVIEPROC turns clicks on the video and the device's end notice into calls on the
// object.
MovieWin* MovieWinOf(HWND hWnd) {
    return static_cast<MovieWin*>(reinterpret_cast<EventWin*>(GetWindowLong(hWnd, kEventWinSlot)));
}

} // namespace

UInt MSMOVIEINIT() {
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "avivideo";
    // mciSendCommand returns 0 on success, so the answer is turned round: 1 means the driver is
    // open.
    return mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, &open) ? 0 : 1;
}

void MSCLOSEMOVIE() {
    mciSendCommand(mciGetDeviceID("avivideo"), MCI_CLOSE, 0, nullptr);
}

MSMovie* MSMOVIEOPEN(MSScreenPort* pScreen, char* filename) {
    MCI_DGV_OPEN_PARMS open{};
    open.lpstrElementName = filename;
    open.dwStyle = WS_CHILD;
    open.hWndParent = pScreen ? pScreen->hWnd : 0;
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS,
                       &open))
        return nullptr;
    Handle h = MSALLOCATEHANDLE(sizeof(MSMovie));
    MSMovie* m = static_cast<MSMovie*>(MSHLOCK(h));
    if (!m) {
        // No record to keep the device in: it would stay open for nobody.
        mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, nullptr);
        if (h) MSDISPOSEHANDLE(h);
        return nullptr;
    }
    // The record keeps its own handle, so MSDISPOSEMOVIE can unlock and free it from the pointer
    // alone.
    m->hMovie = h;
    m->wDeviceID = open.wDeviceID;
    MCI_DGV_WINDOW_PARMS window{};
    window.nCmdShow = SW_SHOW;
    mciSendCommand(m->wDeviceID, MCI_WINDOW, MCI_DGV_WINDOW_STATE, &window);
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_DGV_STATUS_HWND;
    mciSendCommand(m->wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, &status);
    // If the device refuses the question, dwReturn is still 0 from its initialisation and the
    // record holds no window.
    m->hMovieWnd = Handle(status.dwReturn);
    m->colorMapMode = MCI_DGV_REALIZE_BKGD;
    return m;
}

void MSMOVIEPLAY(MSScreenPort* pScreen, MSMovie* pMovie) {
    MCI_PLAY_PARMS play{};
    // The window named here receives MM_MCINOTIFY when playing stops. MCI_NOTIFY also makes the
    // command return at once instead of waiting for the end.
    play.dwCallback = pScreen ? pScreen->hWnd : 0;
    mciSendCommand(pMovie->wDeviceID, MCI_PLAY, MCI_NOTIFY, &play);
}

void MSMOVIERESET(MSMovie* pMovie) {
    MCI_SEEK_PARMS seek{};
    mciSendCommand(pMovie->wDeviceID, MCI_SEEK, MCI_SEEK_TO_START, &seek);
}

void MSGETMOVIERECT(MSMovie* pMovie, tagRECT* r) {
    MCI_DGV_RECT_PARMS where{};
    // A refused question leaves the rectangle as it was.
    if (mciSendCommand(pMovie->wDeviceID, MCI_WHERE, MCI_DGV_WHERE_SOURCE, &where)) return;
    r->left = where.rc.left;
    r->top = where.rc.top;
    r->right = where.rc.right;
    r->bottom = where.rc.bottom;
}

void MSMOVIECOLORMAPMODE(MSMovie* pMovie, char mode) {
    pMovie->colorMapMode = mode ? MCI_DGV_REALIZE_BKGD : MCI_DGV_REALIZE_NORM;
}

void MSMOVIESHUTDOWN(MSMovie* pMovie) {
    mciSendCommand(pMovie->wDeviceID, MCI_CLOSE, 0, nullptr);
}

void MSDISPOSEMOVIE(MSMovie* pMovie) {
    if (!pMovie || !pMovie->hMovie) return;
    Handle h = pMovie->hMovie;
    // Releases the lock taken in MSMOVIEOPEN, which has kept the record's pointer valid until now.
    MSHUNLOCK(h);
    MSDISPOSEHANDLE(h);
}

MSScreenPort* MSOPENMOVIEWINDOW(const char* title, Int style, Int x, Int y, Int w, Int h,
                                MSScreenPort* parent) {
    return MSOPENWINDOWOFCLASS("MSMovieClass", title, style, x, y, w, h, parent);
}

void MSMOVIEWININIT(MovieWin* pMW, MSScreenPort* p) {
    if (!p || !p->hWnd) return;
    // MovieWinOf reads the slot as an EventWin* and casts down from there, so the pointer must be
    // stored as that base type; the two addresses can differ.
    SetWindowLong(p->hWnd, kEventWinSlot, reinterpret_cast<LONG_PTR>(static_cast<EventWin*>(pMW)));
}

intptr_t MSMOVIEPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    MovieWin* mw = MovieWinOf(hWnd);
    if (!mw) return MSWINDOWPROC(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        return MSWINDOWPROC(hWnd, msg, wParam, lParam);
    case WM_COMMAND:
        GPEVENTWIN = mw;
        return 0;
    case WM_ACTIVATE:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        // The video uses its own palette, so palette and activation changes go to the device with
        // the mode chosen by MSMOVIECOLORMAPMODE. Without a movie the window takes the ordinary
        // route.
        if (MSMovie* m = mw->MSMovie()) {
            MCI_GENERIC_PARMS realize{};
            mciSendCommand(m->wDeviceID, MCI_REALIZE, m->colorMapMode, &realize);
            return 0;
        }
        return MSWINDOWPROC(hWnd, msg, wParam, lParam);
    case WM_PARENTNOTIFY:
        // The video's child window receives the clicks made on it, and the parent learns of them
        // only through this notice. The low word of lParam is x and the high word is y.
        if (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN) {
            Int x = Int(LOWORD(lParam)), y = Int(HIWORD(lParam));
            ServeEvent(mw, [&] {
                wParam == WM_LBUTTONDOWN ? mw->LMouseDownEvent(x, y) : mw->RMouseDownEvent(x, y);
            });
        }
        return 0;
    case MM_MCINOTIFY:
        // Only a movie that played to its end counts as ended; a play command that was aborted,
        // replaced or failed sends another code.
        if (wParam == MCI_NOTIFY_SUCCESSFUL) {
            mw->MovieEnded();
            return 0;
        }
        return MSWINDOWPROC(hWnd, msg, wParam, lParam);
    default:
        // Everything else takes the event windows' own mapping.
        return MSEVENTWINPROC(hWnd, msg, wParam, lParam);
    }
}
