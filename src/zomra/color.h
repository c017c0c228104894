// Colour tables: the 256 colours behind every port's pixels, their palette effects (cycling, fades,
// cross-fades, animation) and nearest-colour search through a search tree of the table's colours.
#pragma once

#include "global/basetype.h"
#include "ms/mscolor.h"

// Indices of black and white, used for text shadows and frames.
extern UChar GSYSBLACK;
extern UChar GSYSWHITE;

// A running fade or cross-fade: its number of steps and its range of entries.
struct FadeInfo {
    Int sF;
    Int offset;
    Int nColors;
};

struct ColorDef {
    UChar r;
    UChar g;
    UChar b;
};

// Consecutive red, green, blue byte triples.
typedef UChar* PalArray;

class CTable {
  public:
    CTable();
    ~CTable();
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    void Init(unsigned short ID);
    void Init(unsigned short ID, short offset, short count);
    void Init(const char* pName);
    void Save(const char* pName);
    void Save(const char* pName, short offset, short nColors);
    void Load(const char* pName);

    MSCTable* MS() { return &Colors; }
    MSPalHandle MShPal() const { return hPal; }
    int GetSeed() const { return Seed; }
    void Reseed();

    void Fill(short offset, short count, unsigned char* pData);
    void Get(short n, unsigned char* r, unsigned char* g, unsigned char* b);
    void Set(short n, unsigned char r, unsigned char g, unsigned char b);
    void SetAnimate(short o, short n);
    void ResetAnimate(short o, short n);
    void Animate(short o, short n);
    void CopyColors(CTable& rfsrc, CTable& rfdest);
    void CopyRawColors(unsigned char* pData, short palOffset, short nColors);

    void SetScale(short offset, short numColors, short scale);
    void SetScale(short offset, short numColors, short scale, unsigned char sR, unsigned char sG,
                  unsigned char sB);
    void Scale(short scale);
    void ResetScale();
    void Swap(short colors, unsigned char* pData);

    void SetMesh(short offset, short count, short scale, CTable& rfDstCTab);
    void Mesh(short scale);
    void ResetMesh();

    void Rotate(short o, short n, short by);

    int Match(unsigned char r, unsigned char g, unsigned char b);
    void Map(unsigned char* pMap, CTable& rfCTab, short offset, short nColors);
    void Map(unsigned char* pMap, CTable& rfMatch, short matchOffset, short matchCount,
             short sourceOffset, short sourceCount);

    void UpdatePal(short offset, short count);

  private:
    struct MatchCache;

    void ShowBlend(const FadeInfo& info, Handle hFrom, Handle hTo, const ColorDef* pTo, short s);

    MSCTable Colors;
    MSPalHandle hPal;
    Int Seed;
    FadeInfo fadeInfo;
    FadeInfo meshInfo;
    ColorDef sRGB;
    Handle hSrc;
    Handle hDst;
    Handle hFade;
    // The search tree of the last Match with the colours it was built from, kept while the
    // colours stay the same; null until the first Match.
    MatchCache* pMatch;
};

struct pNode {
    UChar c[3];
    Int index;
    UInt left;
    UInt right;
};

// The colour search tree behind Match and Map, built from a block of colour triples.
class RGBTree {
  public:
    // Components of a node, stored green, red, blue; node HEAD's right link is the root.
    enum { G = 0, R = 1, B = 2 };
    enum { HEAD = 0 };

    RGBTree();
    ~RGBTree();
    RGBTree(const RGBTree&) = delete;
    RGBTree& operator=(const RGBTree&) = delete;

    void build(unsigned char* palArray, short oc, short nc);
    int rgbMatch(unsigned char r, unsigned char g, unsigned char b, short tv);
    int nodesVisited() const { return nVisit; }
    bool nodesBuilt() const { return treeBuilt != 0; }
    int getMid(unsigned char* palArray);
    void insertNode(pNode& newn, short elem);

  private:
    Handle hPn;
    pNode* pn;
    UInt TAIL;
    UInt nColors;
    UInt offset;
    UInt nStack[512];
    UInt nSp;
    UInt treeBuilt;
    UInt nVisit;
};
