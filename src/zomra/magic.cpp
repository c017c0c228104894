// MagicWin: the buffer and what fills it, the remapping of buffered pictures onto the window's
// colours, repaints with an attached animation, the dissolves and the fade, and the forwards to
// the machine transitions.
#include "zomra/magic.h"

#include "global/inline.h"
#include "ms/msmagic.h"
#include "ms/msmem.h"
#include "ms/mstask.h"
#include "zomra/color.h"
#include "zomra/flic.h"
#include "zomra/sprite.h"
#include "zomra/task.h"
#include "zomra/tools.h"

// Gathers the next picture in bufferPort and moves it into the window's own port, from where
// updates, repaints and the machine transitions bring it to the screen. Init has to run first,
// since it opens the window and sizes the buffer. Fills, copies into the buffer and successful
// loads record their area in dirtyRect, which Refresh and the two dissolves read. Pixel values
// refer to pCTable, the window's table, so pictures loaded with another table are remapped.
MagicWin::MagicWin()
    : pBufferTable(nullptr), dirtyRect{0, 0, 0, 0}, offset(0), colors(0), flic(0), pFlic(nullptr) {}

MagicWin::~MagicWin() {
    // Init handed this object to the machine window; null takes its place, but only while that
    // window is not marked destroyed.
    if (pScreen && !pScreen->destroyed) MSMAGICWININIT(nullptr, pScreen);
}

void MagicWin::Init(const char* title, short wstyle, short x, short y, short w, short h,
                    CTable& rfCTab) {
    GameWin::Init(title, WinStyle(wstyle), x, y, w, h, rfCTab);
    MSMAGICWININIT(this, pScreen);
    tagRECT r{0, 0, w, h};
    bufferPort.ResizePort(&r);
}

void MagicWin::Init(const char* title, short wstyle, short x, short y, short w, short h,
                    CTable& rfCTab, MenuClass& menu) {
    GameWin::Init(title, WinStyle(wstyle), x, y, w, h, rfCTab, menu);
    MSMAGICWININIT(this, pScreen);
    tagRECT r{0, 0, w, h};
    bufferPort.ResizePort(&r);
}

void MagicWin::Init(const char* title, short wstyle, short x, short y, short w, short h,
                    CTable& rfCTab, Screen& rfParent) {
    tagRECT r{0, 0, w, h};
    bufferPort.ResizePort(&r);
    GameWin::Init(title, WinStyle(wstyle), x, y, w, h, rfCTab, rfParent);
    MSMAGICWININIT(this, pScreen);
}

void MagicWin::Blast() {
    bufferPort.CopyToPort(*this, bufferPort.PortRect(), bufferPort.PortRect());
}

void MagicWin::Refresh() {
    bufferPort.CopyToPort(*this, &dirtyRect, &dirtyRect);
}

void MagicWin::LockScreen() {
    if (pCTable) ColorSync(*pCTable);
    MSLOCKSCREEN(MSGraf(), pScreen, &rPort);
}

void MagicWin::Copy(GRPort& src, tagRECT* prSrc, tagRECT* prDst) {
    if (!prSrc || !prDst) return;
    // The buffer takes prDst as its new size, so a later Blast covers just that rectangle.
    bufferPort.ResizePort(prDst);
    if (pCTable) bufferPort.ColorSync(*pCTable);
    src.CopyToPort(bufferPort, prSrc, prDst);
    src.CopyToPort(*this, prSrc, prDst);
}

void MagicWin::FillBuffer(unsigned char c) {
    dirtyRect = *bufferPort.PortRect();
    bufferPort.FillColor(c);
}

void MagicWin::CopyToBuffer(GRPort& src, tagRECT* prSrc, tagRECT* prDst) {
    if (!prSrc || !prDst) return;
    // The new area replaces the old one and is not joined to it: after two copies in a row,
    // Refresh brings over only the second.
    dirtyRect = *prDst;
    src.CopyToPort(bufferPort, prSrc, prDst);
    if (pCTable) bufferPort.ColorSync(*pCTable);
}

void MagicWin::CopyToBuffer(Sprite& s, short x, short y) {
    dirtyRect = s.Draw(bufferPort, x, y);
}

// The loader runs first, as its call is an argument here, so after a success rfCTab holds the
// picture's colours. Its address is kept even after a failed load, and the table must live as long
// as DotheMath may be called.
SResult MagicWin::AfterLoad(SResult loaded, short o, short c, CTable& rfCTab) {
    offset = o;
    colors = c;
    pBufferTable = &rfCTab;
    if (loaded != SUCCESS) return loaded;
    if (pCTable) bufferPort.ColorSync(*pCTable);
    // With the window's own table the pixel values already fit.
    if (pCTable != &rfCTab) DotheMath(o, c);
    dirtyRect = *bufferPort.PortRect();
    return SUCCESS;
}

SResult MagicWin::LoadPicture(short ID, short o, short c, CTable& rfCTab) {
    return AfterLoad(bufferPort.LoadPicture(ID, o, c, rfCTab), o, c, rfCTab);
}

SResult MagicWin::LoadGIF(short ID, short o, short c, CTable& rfCTab) {
    return AfterLoad(bufferPort.LoadGIF(int(ID), o, c, rfCTab), o, c, rfCTab);
}

SResult MagicWin::LoadLBM(short ID, short o, short c, CTable& rfCTab) {
    return AfterLoad(bufferPort.LoadLBM(ID, o, c, rfCTab), o, c, rfCTab);
}

SResult MagicWin::LoadPCX(short ID, short o, short c, CTable& rfCTab) {
    return AfterLoad(bufferPort.LoadPCX(ID, o, c, rfCTab), o, c, rfCTab);
}

void MagicWin::Map(short o, short c, CTable& rfCTab) {
    pBufferTable = &rfCTab;
    DotheMath(o, c);
}

// Builds a map of c bytes, one for each index from o on, and passes the buffer through it: o = 10
// and c = 20 cover the pixel values 10 to 29. A second call would look up values that are already
// remapped. Without both tables or memory for the map, the buffer stays as it is.
void MagicWin::DotheMath(short o, short c) {
    CTable* volatile pSource = pBufferTable;
    if (!pCTable || !pSource || c <= 0) return;
    Handle h = MSALLOCATEHANDLE(c);
    UChar* map = h ? static_cast<UChar*>(MSHLOCK(h)) : nullptr;
    if (!map) return;
    pCTable->Map(map, *pSource, o, c);
    bufferPort.Remap(map, o, c);
    MSHUNLOCK(h);
    MSDISPOSEHANDLE(h);
}

// Only the address is kept, so f must outlive the attachment.
void MagicWin::LoadFlic(Flic& f) {
    flic = 1;
    pFlic = &f;
}

void MagicWin::UnloadFlic() {
    flic = 0;
    pFlic = nullptr;
}

void MagicWin::Fix(tagRECT* r) {
    if (flic && pFlic) {
        // The same r serves both ports, so the animation is laid out in window coordinates.
        pFlic->CopyToPort(*this, r, r);
        CopyToScreen(*this, r, r);
    } else {
        GameWin::Update(r);
    }
}

void MagicWin::Fizzle() {
    DOFIZZLE(bufferPort, *this, &dirtyRect, dirtyRect.left, dirtyRect.top, NORMSEETHRU, 10);
}

void MagicWin::EZFizzle() {
    const int a = RectWidth(dirtyRect), b = RectHeight(dirtyRect);
    if (a > 0 && b > 0 && BaseAddr() && bufferPort.BaseAddr()) {
        // This makes as many picks as there are pixels: 100 by 50 gives 50 rounds of 100, or 5000.
        for (int i = Min(a, b); i > 0; i--) {
            for (int j = Max(a, b); j > 0; j--) {
                const short x = short(dirtyRect.left + rnd(short(a)));
                const short y = short(dirtyRect.top + rnd(short(b)));
                // Both ports are addressed through their row tables, whatever their row order.
                if (InClip(x, y) && bufferPort.InClip(x, y))
                    *PixelMap(x, y) = *bufferPort.PixelMap(x, y);
            }
            GameWin::Update(&dirtyRect);
            DoTask();
        }
    }
    // Random picks can repeat and miss pixels, so the whole area is copied once more to complete
    // the picture.
    Refresh();
    GameWin::Update(&dirtyRect);
}

void MagicWin::Fade(short o, short nC, short steps) {
    if (!pCTable) return;
    CTable& table = *pCTable;
    table.SetScale(o, nC, steps, 0, 0, 0);
    // With steps = 4 the scales are 3, 2, 1 and 0, with a tick's wait after each; 0 is the black
    // end.
    for (int i = steps - 1; i >= 0; i--) {
        table.Scale(short(i));
        DoTask();
        MSWAITTICKS(1);
    }
    // The new picture goes into the port while the range is dark; it reaches the screen with
    // the next repaint or update. Showing it now would copy it through colours that are all
    // black, and the screen would keep black pixels once the colours come back.
    Blast();
    // Starts at 1, as 0 was reached above, and ends at steps, the full colours.
    for (int i = 1; i <= steps; i++) {
        table.Scale(short(i));
        MSWAITTICKS(1);
    }
    table.ResetScale();
}

void MagicWin::SyncColors() {
    if (!pCTable) return;
    ColorSync(*pCTable);
    bufferPort.ColorSync(*pCTable);
}

// The machine transitions: the window's port holds the old picture, the buffer the new one.
#define ZOMRA_MAGIC_MOVE(Name, MSNAME)                                                             \
    void MagicWin::Name(short step, tagRECT* r) {                                                  \
        SyncColors();                                                                              \
        MSNAME(MSGraf(), bufferPort.MSGraf(), pScreen, r ? r : &rPort, step);                      \
    }

ZOMRA_MAGIC_MOVE(FastPanUp, MSFASTPANUP)
ZOMRA_MAGIC_MOVE(FastPanDown, MSFASTPANDOWN)
ZOMRA_MAGIC_MOVE(FastPanLeft, MSFASTPANLEFT)
ZOMRA_MAGIC_MOVE(FastPanRight, MSFASTPANRIGHT)
ZOMRA_MAGIC_MOVE(FastSlideUp, MSFASTSLIDEUP)
ZOMRA_MAGIC_MOVE(FastSlideDown, MSFASTSLIDEDOWN)
ZOMRA_MAGIC_MOVE(FastSlideLeft, MSFASTSLIDELEFT)
ZOMRA_MAGIC_MOVE(FastSlideRight, MSFASTSLIDERIGHT)
ZOMRA_MAGIC_MOVE(FastCurtainH, MSFASTCURTAINH)
ZOMRA_MAGIC_MOVE(FastCurtainV, MSFASTCURTAINV)
#undef ZOMRA_MAGIC_MOVE

void MagicWin::FastZoomPic(short, tagRECT* r) {
    // The step argument is unnamed and has no effect, as the machine call takes none.
    SyncColors();
    MSFASTZOOMPIC(MSGraf(), bufferPort.MSGraf(), pScreen, r ? r : &rPort);
}
