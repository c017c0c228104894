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

// A game window with an off-screen buffer port of the same size; load or draw the next picture
// into the buffer, then show it with Blast or one of the transitions.
class MagicWin : public GameWin {
  public:
    // A window not yet open; Init opens it.
    MagicWin();
    ~MagicWin();

    // Opens the window as GameWin::Init does and gives it a buffer of its client size.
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

    // Copies prSrc of src to prDst of both the buffer and the window; null rectangles do nothing.
    void Copy(GRPort& src, tagRECT* prSrc, tagRECT* prDst);
    // Fills the whole buffer with palette index c.
    void FillBuffer(unsigned char c);
    // Copies part of a port, or a sprite at x, y, into the buffer and marks that area dirty.
    void CopyToBuffer(GRPort& src, tagRECT* prSrc, tagRECT* prDst);
    void CopyToBuffer(Sprite& s, short x, short y);

    // A picture into the buffer, its colours into rfCTab, its pixels remapped onto the window's
    // table when that is another one.
    SResult LoadPicture(short ID, short offset, short colors, CTable& rfCTab);
    SResult LoadGIF(short ID, short offset, short colors, CTable& rfCTab);
    SResult LoadLBM(short ID, short offset, short colors, CTable& rfCTab);
    SResult LoadPCX(short ID, short offset, short colors, CTable& rfCTab);
    // Remaps the buffer's pixels in offset..offset+colors-1 from rfCTab's colours onto the window's
    // table; DotheMath does the same from the table of the last load.
    void Map(short offset, short colors, CTable& rfCTab);
    void DotheMath(short offset, short colors);

    // Attaches an animation whose port repaints show (not owned); UnloadFlic detaches it.
    void LoadFlic(Flic& f);
    void UnloadFlic();
    // The window procedure's repaint of r.
    void Fix(tagRECT* r);

    // Replaces the dirty area by the buffer's pixels in random order; EZFizzle is a simpler form.
    void Fizzle();
    void EZFizzle();
    // Fades the colours offset..offset+nColors-1 to black over steps ticks, shows the buffer, and
    // fades them back.
    void Fade(short offset, short nColors, short steps);
    // Kept for old callers; does nothing.
    void Melt() {}

    // The transitions from the window's picture to the buffer over r (null: the whole window), step
    // pixels a frame. Pans push the old picture out, slides move the new one in over it, curtains
    // part the old one in the middle, the zoom grows the new one from the centre.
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

    // The buffer port.
    GRPort& Buffer() { return bufferPort; }
    // The buffer area changed last, which Refresh and Fizzle show.
    const tagRECT& DirtyRect() const { return dirtyRect; }
    // The attached animation; null: none.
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
