// Graphics ports: 8-bit off-screen bitmaps that every picture, sprite, text and fill is drawn into,
// with clipping, row tables for either row order, copies to windows and ports, lines and bevels.
#pragma once

#include <cstddef>

#include "global/basetype.h"
#include "ms/msgraf.h"
#include "ms/mstext.h"
#include "zomra/zomraerr.h"

class CTable;
class Font;
class Screen;
struct PicName;

// An 8-bit off-screen bitmap with its clip rectangle and row table; empty (0 x 0) until Init.
class GRPort {
  public:
    // An empty port without a bitmap.
    GRPort();
    // Frees the bitmap; the port stops being the current port if it was.
    ~GRPort();
    // A port owns its bitmap, so it cannot be copied.
    GRPort(const GRPort&) = delete;
    // Not assignable, for the same reason.
    GRPort& operator=(const GRPort&) = delete;

    // Makes a new w x h pixel bitmap (contents undefined) and locks it; 0 for either side leaves
    // the port empty. FAILED (with ERR_PORTALLOCFAILED reported) leaves the port empty as well.
    SResult Init(short w, short h);
    // The same with the size of pRect (its origin is ignored); null leaves the port empty.
    SResult Init(tagRECT* pRect);
    // Replaces the bitmap with the picture resource PicID, as LoadPicture does.
    SResult Init(short PicID, short Paloffset, short numColors, CTable& rfCTab) {
        Close();
        return LoadPicture(PicID, Paloffset, numColors, rfCTab);
    }
    // Resets sizes, clip and port rectangle to pRect's size (null: 0 x 0) and forgets the bitmap
    // without freeing it; for Init and subclasses.
    void InitStruct(tagRECT* pRect);
    // Gives the port a new, undrawn bitmap of prArea's size; subclasses keep what they must.
    virtual SResult ResizePort(tagRECT* prArea) { return Init(prArea); }
    // Frees the bitmap and leaves the port empty (0 x 0).
    void Close() { Init(0, 0); }

    // Loads a compressed picture resource into the port and its colours into the table.
    SResult LoadPicture(short PicID, short Paloffset, short numColors, CTable& rfCTab);
    // GIF, IFF (ILBM and PBM) and PCX pictures from "GIFS", "LBMS" and "PCXS" resources, or a GIF
    // file, into the port; colour i is written as i + palOffset.
    SResult LoadGIF(int picID, int palOffset, int numColors, CTable& rfCTab);
    // The same from a GIF file at path picName.
    SResult LoadGIF(const char* picName, int palOffset, int numColors, CTable& rfCTab);
    // An IFF (ILBM or PBM) picture from the "LBMS" resource picID.
    SResult LoadLBM(int picID, int palOffset, int numColors, CTable& rfCTab);
    // A PCX picture from the "PCXS" resource picID.
    SResult LoadPCX(int picID, int palOffset, int numColors, CTable& rfCTab);
    // The same loads from data in memory; pCTab may be null.
    SResult ReadGIF(const UChar* pData, size_t size, int palOffset, int numColors, CTable* pCTab,
                    const PicName& name);
    // An IFF picture from memory; name only labels errors.
    SResult ReadLBM(const UChar* pData, size_t size, int palOffset, int numColors, CTable* pCTab,
                    const PicName& name);
    // A PCX picture from memory; name only labels errors.
    SResult ReadPCX(const UChar* pData, size_t size, int palOffset, int numColors, CTable* pCTab,
                    const PicName& name);

    // Width of the bitmap in pixels; 0 for an empty port.
    int Width() const { return width; }
    // Height of the bitmap in pixels; 0 for an empty port.
    int Height() const { return height; }
    // Bytes from one row to the next in memory (at least the width; rows may be padded).
    int RowBytes() const { return rowBytes; }
    // The first byte of the bitmap in memory, or null while the port is unlocked.
    UChar* BaseAddr() const { return pBaseAddr; }
    // Byte offset from BaseAddr of each row y, top row first, in either row order; null while
    // unlocked.
    Long* GetRowArray() const { return pRows; }
    // The machine layer's bitmap behind the port, or null for an empty port; still owned by the
    // port.
    MSGrafPort* MSGraf() const { return pGraf; }
    // The whole bitmap, (0, 0, Width, Height); owned by the port.
    tagRECT* PortRect() { return &rPort; }
    // True while the pixels are mapped, so that BaseAddr and the row table are valid.
    bool IsLocked() const { return pBaseAddr != nullptr; }
    // Maps the pixels and builds the row table; Init locks already, and locking twice does nothing.
    void Lock();
    // Releases the pixels and the row table; fills and copies lock again for their own duration
    // (with a logged warning).
    void Unlock();

    // Limits all drawing to prArea cut to the bitmap; null clips everything away.
    void SetClip(tagRECT* prArea);
    // Copies the current clip rectangle to *prArea.
    void GetClip(tagRECT* prArea) const { *prArea = rClip; }
    // Clips to the whole bitmap again.
    void ResetClip();
    // True if pixel (x, y) lies inside the clip (right and bottom edges excluded).
    bool InClip(short x, short y) const {
        return rClip.left <= x && x < rClip.right && rClip.top <= y && y < rClip.bottom;
    }

    // No range checks; null while the port is unlocked.
    UChar* PixelMap(short x, short y) const {
        return pBaseAddr ? pBaseAddr + pRows[y] + x : nullptr;
    }
    // The pixel below p, whatever the row order of the bitmap.
    UChar* NextScanLine(UChar* p) const { return p + Stride(); }
    // The pixel above p.
    UChar* PrevScanLine(UChar* p) const { return p - Stride(); }
    // The colour index at (x, y); 0 outside the clip (logged) or while unlocked.
    int GetPixel(short x, short y);
    // Sets (x, y) to colour index color; ignored outside the clip (logged) or while unlocked.
    void SetPixel(short x, short y, short color);

    // Fills pRect, cut to the clip, with colour index color; null does nothing.
    void FillColor(tagRECT* pRect, short color);
    // Fills the whole clip with colour index color.
    void FillColor(short color) { FillColor(&rClip, color); }
    // Replaces colour index srcColor by dstColor inside pRect cut to the clip.
    void ChangeColor(tagRECT* pRect, short srcColor, short dstColor);
    // The same over the whole clip.
    void ChangeColor(short srcColor, short dstColor) { ChangeColor(&rClip, srcColor, dstColor); }
    // Rewrites every pixel of value offset + i (0 <= i < nIndexs) to pMap[i] over the whole
    // bitmap, ignoring the clip; does nothing while unlocked.
    void Remap(unsigned char* pMap, short offset, short nIndexs);

    // Copies prSrc of this port to prDst of rfDstPort, each cut to its own port's clip, without
    // scaling (the smaller of the two sizes is copied).
    void CopyToPort(GRPort& rfDstPort, tagRECT* prSrc, tagRECT* prDst);
    // Copies prSrc to the same-sized prDst of the screen's window, first giving the bitmap the
    // screen's colours if they changed.
    void CopyToScreen(Screen& rfScrn, tagRECT* prSrc, tagRECT* prDst);
    // Copies prSrc scaled to fill prDst of the screen's window.
    void StretchBlt(Screen& rfScrn, tagRECT* prSrc, tagRECT* prDst);
    // Copies prSrc scaled to fill prDst of another port.
    void StretchBlt(GRPort& rfPort, tagRECT* prSrc, tagRECT* prDst);
    // Gives the bitmap the colours of rfCTab, unless it already has this version (seed) of them.
    void ColorSync(CTable& rfCTab);

    // A line from (x0, y0) to (x1, y1) in the current text colour (TEXTCOLOR), cut to the clip.
    void DrawLine(short x0, short y0, short x1, short y1);
    // The outline of pRect (right and bottom edges included) in the current text colour.
    void DrawRect(tagRECT* pRect);
    // A frame that looks raised: outline in colour 239, top and left in 255, bottom and right in
    // 247.
    void DrawRaisedRect(tagRECT* pRect);
    // A frame that looks pressed in: outline in GSYSBLACK, top and left in 247, bottom and right in
    // 255.
    void DrawInsetRect(tagRECT* pRect);

    // Text in GCURTEXTCOLOR: a line around a point, a line in a rectangle, wrapped lines.
    void String(const char* pString, short x, short y, TextJust tj);
    // One line of text placed in pRect by tj, in the current font.
    void String(const char* pString, tagRECT* pRect, TextJust tj);
    // One line at (x, y) in rfFont.
    void String(Font& rfFont, const char* pString, short x, short y, TextJust tj);
    // One line in pRect in rfFont.
    void String(Font& rfFont, const char* pString, tagRECT* pRect, TextJust tj);
    // Text wrapped at word breaks to the width of pRect, in the current font.
    void Text(const char* pString, tagRECT* pRect, TextJust tj);
    // The same in rfFont.
    void Text(Font& rfFont, const char* pString, tagRECT* pRect, TextJust tj);

  protected:
    // The signed step from one row of the image to the next one down.
    Long Stride() const { return pGraf && pGraf->topDown ? rowBytes : -Long(rowBytes); }
    // An outline in colour outer with an inner frame in the topLeft and bottomRight colours.
    void BevelRect(tagRECT* pRect, UChar outer, UChar topLeft, UChar bottomRight);
    // One line at (x, y) in hFont, with a black shadow below right for TJ_SHADOW.
    void PointString(MSFontHdl hFont, const char* pString, short x, short y, TextJust tj);
    // One line in pRect in hFont, with a black shadow for TJ_SHADOW.
    void RectString(MSFontHdl hFont, const char* pString, tagRECT* pRect, TextJust tj);

    // Width of the bitmap in pixels.
    Int width;
    // Height of the bitmap in pixels.
    Int height;
    // Bytes per row in memory.
    Int rowBytes;
    // Where drawing may go; always inside rPort.
    tagRECT rClip;
    // The whole bitmap, (0, 0, width, height).
    tagRECT rPort;
    // The pixels while locked, else null.
    UChar* pBaseAddr;
    // Byte offset of each row from pBaseAddr while locked, else null.
    Long* pRows;
    // Seed of the colour table last given to the bitmap; 0 for none.
    Int ctSeed;
    // The machine layer's bitmap, owned; null for an empty port.
    MSGrafPort* pGraf;
};

// The current port, which the drawing calls without a port use; null for none.
extern GRPort* GPCURPORT;

// Makes rfPort the current port and returns the one before (maybe null).
GRPort* SETGRPORT(GRPort& rfPort);
// The current port, or null.
GRPort* GETGRPORT();
// Sets the colour index of text and lines to tc and returns the previous one.
UChar TEXTCOLOR(unsigned char tc);
