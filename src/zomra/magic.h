// MagicWin: a game window with a second port, the buffer, holding the next picture, and the
// transitions that replace what the window shows by it: pans, slides, curtains, a zoom, dissolves
// and a palette fade. A FLIC animation can be attached so that repaints show its port.
#pragma once

#include "global/basetype.h"
#include "zomra/gamewin.h"
#include "zomra/port.h"

class CTable;
class Flic;
class MenuClass;
class Screen;
class Sprite;

class MagicWin : public GameWin {
  public:
    MagicWin();
    ~MagicWin();

    void Init(const char* title, short wstyle, short x, short y, short w, short h, CTable& rfCTab);
    void Init(const char* title, short wstyle, short x, short y, short w, short h, CTable& rfCTab,
              MenuClass& menu);
    void Init(const char* title, short wstyle, short x, short y, short w, short h, CTable& rfCTab,
              Screen& rfParent);

    // The buffer into the window's port, all of it or only dirtyRect; nothing is shown yet.
    void Blast();
    void Refresh();
    // Shows the whole port in the window at once.
    void LockScreen();

    void Copy(GRPort& src, tagRECT* prSrc, tagRECT* prDst);
    void FillBuffer(unsigned char c);
    void CopyToBuffer(GRPort& src, tagRECT* prSrc, tagRECT* prDst);
    void CopyToBuffer(Sprite& s, short x, short y);

    // A picture into the buffer, its colours into rfCTab, its pixels remapped onto the window's
    // table when that is another one.
    SResult LoadPicture(short ID, short offset, short colors, CTable& rfCTab);
    SResult LoadGIF(short ID, short offset, short colors, CTable& rfCTab);
    SResult LoadLBM(short ID, short offset, short colors, CTable& rfCTab);
    SResult LoadPCX(short ID, short offset, short colors, CTable& rfCTab);
    void Map(short offset, short colors, CTable& rfCTab);
    void DotheMath(short offset, short colors);

    void LoadFlic(Flic& f);
    void UnloadFlic();
    // The window procedure's repaint of r.
    void Fix(tagRECT* r);

    void Fizzle();
    void EZFizzle();
    void Fade(short offset, short nColors, short steps);
    void Melt() {}

    void FastPanUp(short step, tagRECT* r);
    void FastPanDown(short step, tagRECT* r);
    void FastPanLeft(short step, tagRECT* r);
    void FastPanRight(short step, tagRECT* r);
    void FastSlideUp(short step, tagRECT* r);
    void FastSlideDown(short step, tagRECT* r);
    void FastSlideLeft(short step, tagRECT* r);
    void FastSlideRight(short step, tagRECT* r);
    void FastCurtainH(short step, tagRECT* r);
    void FastCurtainV(short step, tagRECT* r);
    void FastZoomPic(short step, tagRECT* r);

    GRPort& Buffer() { return bufferPort; }
    const tagRECT& DirtyRect() const { return dirtyRect; }
    Flic* AttachedFlic() { return flic ? pFlic : nullptr; }

  private:
    // Both ports take the window's colours before their bitmaps are copied to it.
    void SyncColors();
    // What follows every load into the buffer.
    SResult AfterLoad(SResult loaded, short offset, short colors, CTable& rfCTab);

    GRPort bufferPort;
    CTable* pBufferTable;
    tagRECT dirtyRect;
    Int offset;
    Int colors;
    UChar flic;
    Flic* pFlic;
};
