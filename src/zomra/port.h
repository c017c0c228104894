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

class GRPort {
  public:
    GRPort();
    ~GRPort();
    GRPort(const GRPort&) = delete;
    GRPort& operator=(const GRPort&) = delete;

    SResult Init(short w, short h);
    SResult Init(tagRECT* pRect);
    SResult Init(short PicID, short Paloffset, short numColors, CTable& rfCTab) {
        Close();
        return LoadPicture(PicID, Paloffset, numColors, rfCTab);
    }
    void InitStruct(tagRECT* pRect);
    virtual SResult ResizePort(tagRECT* prArea) { return Init(prArea); }
    void Close() { Init(0, 0); }

    // Loads a compressed picture resource into the port and its colours into the table.
    SResult LoadPicture(short PicID, short Paloffset, short numColors, CTable& rfCTab);
    // GIF, IFF (ILBM and PBM) and PCX pictures from "GIFS", "LBMS" and "PCXS" resources, or a GIF
    // file, into the port; colour i is written as i + palOffset.
    SResult LoadGIF(int picID, int palOffset, int numColors, CTable& rfCTab);
    SResult LoadGIF(const char* picName, int palOffset, int numColors, CTable& rfCTab);
    SResult LoadLBM(int picID, int palOffset, int numColors, CTable& rfCTab);
    SResult LoadPCX(int picID, int palOffset, int numColors, CTable& rfCTab);
    // The same loads from data in memory; pCTab may be null.
    SResult ReadGIF(const UChar* pData, size_t size, int palOffset, int numColors, CTable* pCTab,
                    const PicName& name);
    SResult ReadLBM(const UChar* pData, size_t size, int palOffset, int numColors, CTable* pCTab,
                    const PicName& name);
    SResult ReadPCX(const UChar* pData, size_t size, int palOffset, int numColors, CTable* pCTab,
                    const PicName& name);

    int Width() const { return width; }
    int Height() const { return height; }
    int RowBytes() const { return rowBytes; }
    UChar* BaseAddr() const { return pBaseAddr; }
    Long* GetRowArray() const { return pRows; }
    MSGrafPort* MSGraf() const { return pGraf; }
    tagRECT* PortRect() { return &rPort; }
    bool IsLocked() const { return pBaseAddr != nullptr; }
    void Lock();
    void Unlock();

    void SetClip(tagRECT* prArea);
    void GetClip(tagRECT* prArea) const { *prArea = rClip; }
    void ResetClip();
    bool InClip(short x, short y) const {
        return rClip.left <= x && x < rClip.right && rClip.top <= y && y < rClip.bottom;
    }

    // No range checks; null while the port is unlocked.
    UChar* PixelMap(short x, short y) const {
        return pBaseAddr ? pBaseAddr + pRows[y] + x : nullptr;
    }
    UChar* NextScanLine(UChar* p) const { return p + Stride(); }
    UChar* PrevScanLine(UChar* p) const { return p - Stride(); }
    int GetPixel(short x, short y);
    void SetPixel(short x, short y, short color);

    void FillColor(tagRECT* pRect, short color);
    void FillColor(short color) { FillColor(&rClip, color); }
    void ChangeColor(tagRECT* pRect, short srcColor, short dstColor);
    void ChangeColor(short srcColor, short dstColor) { ChangeColor(&rClip, srcColor, dstColor); }
    void Remap(unsigned char* pMap, short offset, short nIndexs);

    void CopyToPort(GRPort& rfDstPort, tagRECT* prSrc, tagRECT* prDst);
    void CopyToScreen(Screen& rfScrn, tagRECT* prSrc, tagRECT* prDst);
    void StretchBlt(Screen& rfScrn, tagRECT* prSrc, tagRECT* prDst);
    void StretchBlt(GRPort& rfPort, tagRECT* prSrc, tagRECT* prDst);
    void ColorSync(CTable& rfCTab);

    void DrawLine(short x0, short y0, short x1, short y1);
    void DrawRect(tagRECT* pRect);
    void DrawRaisedRect(tagRECT* pRect);
    void DrawInsetRect(tagRECT* pRect);

    // Text in GCURTEXTCOLOR: a line around a point, a line in a rectangle, wrapped lines.
    void String(const char* pString, short x, short y, TextJust tj);
    void String(const char* pString, tagRECT* pRect, TextJust tj);
    void String(Font& rfFont, const char* pString, short x, short y, TextJust tj);
    void String(Font& rfFont, const char* pString, tagRECT* pRect, TextJust tj);
    void Text(const char* pString, tagRECT* pRect, TextJust tj);
    void Text(Font& rfFont, const char* pString, tagRECT* pRect, TextJust tj);

  protected:
    // The signed step from one row of the image to the next one down.
    Long Stride() const { return pGraf && pGraf->topDown ? rowBytes : -Long(rowBytes); }
    void BevelRect(tagRECT* pRect, UChar outer, UChar topLeft, UChar bottomRight);
    void PointString(MSFontHdl hFont, const char* pString, short x, short y, TextJust tj);
    void RectString(MSFontHdl hFont, const char* pString, tagRECT* pRect, TextJust tj);

    Int width;
    Int height;
    Int rowBytes;
    tagRECT rClip;
    tagRECT rPort;
    UChar* pBaseAddr;
    Long* pRows;
    Int ctSeed;
    MSGrafPort* pGraf;
};

extern GRPort* GPCURPORT;

GRPort* SETGRPORT(GRPort& rfPort);
GRPort* GETGRPORT();
UChar TEXTCOLOR(unsigned char tc);
