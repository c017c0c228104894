// Sprites: rectangles of 8-bit pictures stored as trimmed rows with a transparent colour, cut from
// ports and drawn into them clipped and scaled; the global scale and its cache of scale tables.
#pragma once

#include "global/basetype.h"
#include "zomra/zomraerr.h"

class CTable;
class GRPort;

// The seeThru arguments: the sprite's own transparent colour, or none at all.
#define NORMSEETHRU (-1)
#define NOSEETHRU (-2)

constexpr int MAXTABLESIZE = 1024;
constexpr int TABLECACHESIZE = 16;
constexpr int MAXSPRITESCANLINES = 640;

// Entry d: the source pixel that destination pixel d shows at num:den.
struct ScaleTable {
    Int num;
    Int den;
    Long lastUsed;
    Int STable[MAXTABLESIZE];
};

extern ScaleTable STCache[TABLECACHESIZE];
extern Int sScaleNum, sScaleDen;
extern Int* spSTable;
extern Int sScaleHorzNum, sScaleHorzDen;
extern Int* spSHorzTable;
extern Int sScaleVertNum, sScaleVertDen;
extern Int* spSVertTable;

void INITSCALETABLE();
void SETGLOBALSPRITESCALE(int num, int den);
void GETGLOBALSPRITESCALE(int* num, int* den);
void SETGLOBALDUALSPRITESCALE(int numHorz, int denHorz, int numVert, int denVert);
void GENERATESCALETABLE(int old, int scaleNum, int scaleDen);
// How many destination pixels from position tabOff on show the next val source pixels; when
// shrinking, a partly covered last pixel counts only with roundup.
int ScaleMult(int val, int tabOff, int roundup);
int StretchScaleMult(int val, int tabOff, int roundup, int num, int den, const Int* pTable);

class Sprite {
  public:
    Sprite();
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void Init(int x, int y, unsigned char sthru);
    SResult Init(unsigned ID);
    SResult Init(unsigned ID, CTable& rfCTab) { return Init(ID, -1, -1, rfCTab); }
    SResult Init(unsigned ID, int offset, int count, CTable& rfCTab);
    SResult Init(const char* name) { return Load(name); }
    void Dispose();

    SResult Save(const char* pName);
    SResult Save(const char* pName, int offset, int nColors, CTable& rfCTab);
    SResult Load(const char* pName);
    SResult Load(const char* pName, int offset, int nColors, CTable& rfCTab);
    SResult Load(const char* pName, CTable& rfCTab) { return Load(pName, -1, -1, rfCTab); }
    // Reads either stored form from memory: colours are read (and the table filled) only when
    // pCTab is given. The failure path of every loader: the sprite is left as it was.
    SResult Read(const UChar* pBytes, Long size, int offset, int count, CTable* pCTab);

    void Remap(unsigned char* pMap, int offset, int count);
    int GrossWidth() const { return grossRect.right - grossRect.left; }
    int GrossHeight() const { return grossRect.bottom - grossRect.top; }

    void Extract(GRPort& rfPort, tagRECT* pRect) { ExtractWith(rfPort, NORMSEETHRU, pRect); }
    void Extract(GRPort& rfPort, int x, int y, int w, int h) {
        ExtractWith(rfPort, NORMSEETHRU, x, y, w, h);
    }
    void Extract(GRPort& rfPort, unsigned char seeThru, tagRECT* pRect) {
        ExtractWith(rfPort, seeThru, pRect);
    }
    void Extract(GRPort& rfPort, unsigned char seeThru, int x, int y, int w, int h) {
        ExtractWith(rfPort, seeThru, x, y, w, h);
    }
    // sThru may also be NORMSEETHRU (the rectangle's top-left pixel) or NOSEETHRU (keep all).
    void ExtractWith(GRPort& rfPort, int sThru, tagRECT* pRect);
    void ExtractWith(GRPort& rfPort, int sThru, int x, int y, int w, int h);
    void Extract(GRPort& rfPort, unsigned char seeThru, unsigned char border, int x, int y);

    tagRECT Draw(GRPort& rfPort, int x, int y) { return DrawSprite(rfPort, NORMSEETHRU, x, y); }
    tagRECT Draw(GRPort& rfPort, unsigned char seeThru, int x, int y) {
        return DrawSprite(rfPort, seeThru, x, y);
    }
    tagRECT StretchDraw(GRPort& rfPort, int x, int y) {
        return DrawStretchSprite(rfPort, NORMSEETHRU, x, y);
    }
    tagRECT StretchDraw(GRPort& rfPort, unsigned char seeThru, int x, int y) {
        return DrawStretchSprite(rfPort, seeThru, x, y);
    }
    tagRECT DrawZ(GRPort& rfPort, int x, int y) { return DrawSprite(rfPort, NOSEETHRU, x, y); }
    tagRECT DrawMono(GRPort& rfPort, int x, int y, char color) {
        return DrawMonoSprite(rfPort, NORMSEETHRU, x, y, UChar(color));
    }
    tagRECT DrawMono(GRPort& rfPort, unsigned char seeThru, int x, int y, char color) {
        return DrawMonoSprite(rfPort, seeThru, x, y, UChar(color));
    }

    void CopyTo(Sprite& rfDst) { CopySprite(rfDst, 0, 0); }
    void CopyTo(Sprite& rfDst, int x, int y) { CopySprite(rfDst, x, y); }
    void CopyOnto(Sprite& rfDst) { CopySprite(rfDst, 0, 0); }
    void CopyOnto(Sprite& rfDst, int x, int y) { CopySprite(rfDst, x, y); }

    void* Lock();
    void* Unlock();
    int IsLocked() const { return pData != nullptr; }
    void SetHotSpot(int x, int y) {
        hotX = Int(x);
        hotY = Int(y);
    }
    void GetHotSpot(int* x, int* y) const {
        *x = hotX;
        *y = hotY;
    }
    void SetScale(int num, int den) {
        scaleNum = Int(num < 1 ? 1 : num);
        scaleDen = Int(den < 1 ? 1 : den);
    }
    void GetScale(int* num, int* den) const {
        *num = scaleNum;
        *den = scaleDen;
    }
    unsigned char GetSeeThru() const { return seeThru; }
    void ChangeColor(unsigned char src, unsigned char dst);
    int RealWidth() const { return realRect.right - realRect.left; }
    int RealHeight() const { return realRect.bottom - realRect.top; }

    tagRECT grossRect;
    tagRECT realRect;
    Int hotX;
    Int hotY;
    Int scaleNum;
    Int scaleDen;
    UChar seeThru;
    Handle hData;
    UChar* pData;

  private:
    Handle ExtractSprite(GRPort& rfPort, int sThru, tagRECT* pRect);
    tagRECT DrawSprite(GRPort& rfPort, int sThru, int x, int y);
    tagRECT DrawMonoSprite(GRPort& rfPort, int sThru, int x, int y, UChar color);
    tagRECT DrawStretchSprite(GRPort& rfPort, int sThru, int x, int y);
    tagRECT DrawWith(GRPort& rfPort, int sThru, int x, int y, int mode, UChar color);
    void CopySprite(Sprite& rfDst, int x, int y);
    Handle MergeBlock(Sprite& rfDst, int x, int y, tagRECT* pGross, tagRECT* pReal);
    void FreeData();
    SResult ReadResource(unsigned ID, int offset, int count, CTable* pCTab);
    SResult ReadFile(const char* pName, int offset, int count, CTable* pCTab);
    SResult WriteFile(const char* pName, int offset, int nColors, CTable* pCTab);
    // Calls `visit` with the pixels of every stored row, locking the data for the walk if needed.
    template <typename F> void ForEachRow(F visit);
};
typedef Sprite* SpritePtr;
