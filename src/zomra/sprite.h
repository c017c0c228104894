// Sprites: rectangles of 8-bit pictures stored as trimmed rows with a transparent colour, cut from
// ports and drawn into them clipped and scaled; the global scale and its cache of scale tables.
#pragma once

#include "global/basetype.h"
#include "zomra/zomraerr.h"

class CTable;
class GRPort;

// The seeThru arguments: use the transparent colour stored in the sprite.
#define NORMSEETHRU (-1)
// Draw or keep every pixel; nothing is transparent.
#define NOSEETHRU (-2)

// Entries of a scale table: no scaled sprite may be wider or taller than this many pixels.
constexpr int MAXTABLESIZE = 1024;
// How many scale tables are kept; the one used longest ago is replaced by a new scale.
constexpr int TABLECACHESIZE = 16;
// A row count older code sizes its sprite buffers by; the library itself sets no such limit.
constexpr int MAXSPRITESCANLINES = 640;

// Entry d: the source pixel that destination pixel d shows at num:den.
struct ScaleTable {
    // The scale this table is for, num:den (2:1 doubles).
    Int num;
    // Denominator of the scale.
    Int den;
    // Tick count of its last use; 0 for an entry never made.
    Long lastUsed;
    // The source pixel of each destination pixel.
    Int STable[MAXTABLESIZE];
};

// The cache of scale tables that drawing takes its tables from.
extern ScaleTable STCache[TABLECACHESIZE];
// The global scale of Draw and DrawMono (1:1 at start).
extern Int sScaleNum, sScaleDen; //!< (sScaleDen: its denominator)
// The table of the global scale, in STCache; null before INITSCALETABLE.
extern Int* spSTable;
// The horizontal scale of StretchDraw.
extern Int sScaleHorzNum, sScaleHorzDen; //!< (sScaleHorzDen: its denominator)
// Its table, in STCache.
extern Int* spSHorzTable;
// The vertical scale of StretchDraw.
extern Int sScaleVertNum, sScaleVertDen; //!< (sScaleVertDen: its denominator)
// Its table, in STCache.
extern Int* spSVertTable;

// Empties the table cache and sets every global scale back to 1:1; drawing calls it if needed.
void INITSCALETABLE();
// Sets the scale of every Draw and DrawMono to num:den (each clamped to 1 … 32767).
void SETGLOBALSPRITESCALE(int num, int den);
// Reads the global scale; either pointer may be null.
void GETGLOBALSPRITESCALE(int* num, int* den);
// Sets the separate horizontal and vertical scales of StretchDraw (each clamped to 1 … 32767).
void SETGLOBALDUALSPRITESCALE(int numHorz, int denHorz, int numVert, int denVert);
// Fills cache entry old (0 … TABLECACHESIZE - 1; others are ignored) with the table of
// scaleNum:scaleDen.
void GENERATESCALETABLE(int old, int scaleNum, int scaleDen);
// How many destination pixels from position tabOff on show the next val source pixels; when
// shrinking, a partly covered last pixel counts only with roundup.
int ScaleMult(int val, int tabOff, int roundup);
// ScaleMult for the scale num:den and its table pTable (0 for a null table).
int StretchScaleMult(int val, int tabOff, int roundup, int num, int den, const Int* pTable);

// A picture with a transparent colour, stored as the opaque span of each row; drawn at a hot spot,
// scaled by the global scale. An empty sprite draws nothing.
class Sprite {
  public:
    // An empty sprite of size 0 x 0 at scale 1:1.
    Sprite();
    // Frees the pixel data.
    ~Sprite();
    // A sprite owns its data; use CopyTo to copy one.
    Sprite(const Sprite&) = delete;
    // Not assignable, for the same reason.
    Sprite& operator=(const Sprite&) = delete;

    // Empties the sprite and gives it an x by y size and transparent colour sthru, with no pixels.
    void Init(int x, int y, unsigned char sthru);
    // Loads the "SPRT" resource ID without its colours; FAILED (logged) leaves the sprite as it
    // was.
    SResult Init(unsigned ID);
    // The same, and puts its stored colours into rfCTab where they were saved from.
    SResult Init(unsigned ID, CTable& rfCTab) { return Init(ID, -1, -1, rfCTab); }
    // The same, putting up to count stored colours into rfCTab from index offset (-1, -1: as
    // saved).
    SResult Init(unsigned ID, int offset, int count, CTable& rfCTab);
    // Loads a sprite file without its colours, as Load does.
    SResult Init(const char* name) { return Load(name); }
    // Frees the data and makes the sprite empty (0 x 0, hot spot 0, scale 1:1).
    void Dispose();

    // Writes the sprite to file pName without colours.
    SResult Save(const char* pName);
    // Writes it with colours offset … offset + nColors - 1 of rfCTab.
    SResult Save(const char* pName, int offset, int nColors, CTable& rfCTab);
    // Reads a sprite file without its colours; FAILED (logged) leaves the sprite as it was.
    SResult Load(const char* pName);
    // The same, putting up to nColors stored colours into rfCTab from index offset (-1, -1: as
    // saved).
    SResult Load(const char* pName, int offset, int nColors, CTable& rfCTab);
    // The same, putting the stored colours where they were saved from.
    SResult Load(const char* pName, CTable& rfCTab) { return Load(pName, -1, -1, rfCTab); }
    // Reads either stored form from memory: colours are read (and the table filled) only when
    // pCTab is given. The failure path of every loader: the sprite is left as it was.
    SResult Read(const UChar* pBytes, Long size, int offset, int count, CTable* pCTab);

    // Rewrites pixels (and the transparent colour) of value offset + i, 0 <= i < count, to pMap[i].
    void Remap(unsigned char* pMap, int offset, int count);
    // Width of the whole sprite rectangle, transparent border included.
    int GrossWidth() const { return grossRect.right - grossRect.left; }
    // Height of the whole sprite rectangle.
    int GrossHeight() const { return grossRect.bottom - grossRect.top; }

    // Cuts pRect (cut to the port's clip) out of rfPort, replacing the sprite's pixels; the
    // rectangle's top-left pixel becomes the transparent colour.
    void Extract(GRPort& rfPort, tagRECT* pRect) { ExtractWith(rfPort, NORMSEETHRU, pRect); }
    // The same for the w x h rectangle at (x, y).
    void Extract(GRPort& rfPort, int x, int y, int w, int h) {
        ExtractWith(rfPort, NORMSEETHRU, x, y, w, h);
    }
    // The same with seeThru as the transparent colour.
    void Extract(GRPort& rfPort, unsigned char seeThru, tagRECT* pRect) {
        ExtractWith(rfPort, seeThru, pRect);
    }
    // The same for the w x h rectangle at (x, y) with seeThru as the transparent colour.
    void Extract(GRPort& rfPort, unsigned char seeThru, int x, int y, int w, int h) {
        ExtractWith(rfPort, seeThru, x, y, w, h);
    }
    // sThru may also be NORMSEETHRU (the rectangle's top-left pixel) or NOSEETHRU (keep all).
    void ExtractWith(GRPort& rfPort, int sThru, tagRECT* pRect);
    // The same for the w x h rectangle at (x, y).
    void ExtractWith(GRPort& rfPort, int sThru, int x, int y, int w, int h);
    // Cuts out the area around (x, y) up to the nearest pixels of colour border on each side (or
    // the clip), with seeThru as the transparent colour.
    void Extract(GRPort& rfPort, unsigned char seeThru, unsigned char border, int x, int y);

    // Draws the sprite at (x, y) moved by its hot spot, at the global scale, skipping its
    // transparent pixels; returns the rectangle changed, cut to the clip (empty if none).
    tagRECT Draw(GRPort& rfPort, int x, int y) { return DrawSprite(rfPort, NORMSEETHRU, x, y); }
    // The same with seeThru as the transparent colour.
    tagRECT Draw(GRPort& rfPort, unsigned char seeThru, int x, int y) {
        return DrawSprite(rfPort, seeThru, x, y);
    }
    // Draws at the separate horizontal and vertical scales of SETGLOBALDUALSPRITESCALE.
    tagRECT StretchDraw(GRPort& rfPort, int x, int y) {
        return DrawStretchSprite(rfPort, NORMSEETHRU, x, y);
    }
    // The same with seeThru as the transparent colour.
    tagRECT StretchDraw(GRPort& rfPort, unsigned char seeThru, int x, int y) {
        return DrawStretchSprite(rfPort, seeThru, x, y);
    }
    // Draws every pixel of the sprite, transparent ones too.
    tagRECT DrawZ(GRPort& rfPort, int x, int y) { return DrawSprite(rfPort, NOSEETHRU, x, y); }
    // Draws the sprite's shape alone: every opaque pixel in colour index color (for shadows).
    tagRECT DrawMono(GRPort& rfPort, int x, int y, char color) {
        return DrawMonoSprite(rfPort, NORMSEETHRU, x, y, UChar(color));
    }
    // The same with seeThru as the transparent colour.
    tagRECT DrawMono(GRPort& rfPort, unsigned char seeThru, int x, int y, char color) {
        return DrawMonoSprite(rfPort, seeThru, x, y, UChar(color));
    }

    // Copies this sprite onto rfDst: into an empty one as a copy, else merged on top of its pixels.
    void CopyTo(Sprite& rfDst) { CopySprite(rfDst, 0, 0); }
    // The same, moved by (x, y) in rfDst's coordinates; rfDst grows to hold both.
    void CopyTo(Sprite& rfDst, int x, int y) { CopySprite(rfDst, x, y); }
    // Another name for CopyTo.
    void CopyOnto(Sprite& rfDst) { CopySprite(rfDst, 0, 0); }
    // Another name for CopyTo with an offset.
    void CopyOnto(Sprite& rfDst, int x, int y) { CopySprite(rfDst, x, y); }

    // Maps the pixel data and returns it (also in pData); null for an empty sprite.
    void* Lock();
    // Releases the mapping of the pixel data; always returns null.
    void* Unlock();
    // Non-zero while pData is valid.
    int IsLocked() const { return pData != nullptr; }
    // Sets the hot spot: the offset in unscaled pixels from the position a sprite is drawn at to
    // the top-left of its gross rectangle; it is scaled along with the sprite.
    void SetHotSpot(int x, int y) {
        hotX = Int(x);
        hotY = Int(y);
    }
    // Reads the hot spot.
    void GetHotSpot(int* x, int* y) const {
        *x = hotX;
        *y = hotY;
    }
    // Stores a scale of num:den (values below 1 count as 1) with the sprite; drawing uses the
    // global scale.
    void SetScale(int num, int den) {
        scaleNum = Int(num < 1 ? 1 : num);
        scaleDen = Int(den < 1 ? 1 : den);
    }
    // Reads the stored scale.
    void GetScale(int* num, int* den) const {
        *num = scaleNum;
        *den = scaleDen;
    }
    // The sprite's transparent colour index.
    unsigned char GetSeeThru() const { return seeThru; }
    // Replaces colour index src by dst in the stored pixels.
    void ChangeColor(unsigned char src, unsigned char dst);
    // Width of the stored part, without the transparent border.
    int RealWidth() const { return realRect.right - realRect.left; }
    // Height of the stored part, which is the number of stored rows.
    int RealHeight() const { return realRect.bottom - realRect.top; }

    // The whole sprite rectangle, transparent border included.
    tagRECT grossRect;
    // The stored part inside grossRect; empty for a sprite without pixels.
    tagRECT realRect;
    // The hot spot, in unscaled pixels.
    Int hotX;
    // Vertical part of the hot spot.
    Int hotY;
    // The stored scale, scaleNum:scaleDen.
    Int scaleNum;
    // Denominator of the stored scale.
    Int scaleDen;
    // The transparent colour index.
    UChar seeThru;
    // The stored rows, owned; 0 for a sprite without pixels.
    Handle hData;
    // The stored rows while locked, else null: per row, a byte skip and count, then the pixels.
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
// A pointer to a sprite.
typedef Sprite* SpritePtr;
