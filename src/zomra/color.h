// Colour tables: the 256 colours behind every port's pixels, their palette effects (cycling, fades,
// cross-fades, animation) and nearest-colour search through a search tree of the table's colours.
#pragma once

#include "global/basetype.h"
#include "ms/mscolor.h"

// Indices of black and white, used for text shadows and frames.
extern UChar GSYSBLACK;
// Index of white.
extern UChar GSYSWHITE;

// A running fade or cross-fade: its number of steps and its range of entries.
struct FadeInfo {
    // Number of steps: step sF shows the starting colours, step 0 the target ones.
    Int sF;
    // First entry of the range.
    Int offset;
    // Number of entries in the range.
    Int nColors;
};

// One colour, each component 0 … 255.
struct ColorDef {
    // Red.
    UChar r;
    // Green.
    UChar g;
    // Blue.
    UChar b;
};

// Consecutive red, green, blue byte triples.
typedef UChar* PalArray;

// A table of 256 colours with its palette on the display; palette effects change the shown colours
// at once, and every change gives the table a new seed so that ports bring their colours up to
// date.
class CTable {
  public:
    // A table of the display's static colours at both ends and black between, with its palette.
    CTable();
    // Frees the palette and whatever a running fade or cross-fade holds.
    ~CTable();
    // A table owns its palette; use CopyColors to copy colours.
    CTable(const CTable&) = delete;
    // Not assignable, for the same reason.
    CTable& operator=(const CTable&) = delete;

    // Fills the entries named by the colour resource ID (its own offset and count); a missing
    // resource is logged and changes nothing.
    void Init(unsigned short ID);
    // Puts the first count colours of resource ID at entries offset onwards instead.
    void Init(unsigned short ID, short offset, short count);
    // Reads a colour range file, as Load does.
    void Init(const char* pName);
    // Writes entries 0 … 254 to a colour range file.
    void Save(const char* pName);
    // Writes nColors entries from offset (cut to the table) to a colour range file: a little-endian
    // offset and count, then the red, green, blue triples.
    void Save(const char* pName, short offset, short nColors);
    // Reads a colour range file back into the entries it was saved from; a missing file changes
    // nothing.
    void Load(const char* pName);

    // The machine layer's colour table, owned by this table.
    MSCTable* MS() { return &Colors; }
    // The machine layer's palette, owned by this table.
    MSPalHandle MShPal() const { return hPal; }
    // A number that changes whenever the colours change (never 0).
    int GetSeed() const { return Seed; }
    // Gives the table a new seed, different from the last, so that ports take its colours again.
    void Reseed();

    // Sets count entries from offset to the red, green, blue triples at pData (cut to the table).
    void Fill(short offset, short count, unsigned char* pData);
    // Reads entry n.
    void Get(short n, unsigned char* r, unsigned char* g, unsigned char* b);
    // Sets entry n and updates the palette.
    void Set(short n, unsigned char r, unsigned char g, unsigned char b);
    // Marks n entries from o as animated, so that changes to them show at once on the display.
    void SetAnimate(short o, short n);
    // Marks them as plain entries again.
    void ResetAnimate(short o, short n);
    // Shows the current values of n animated entries from o on the display at once.
    void Animate(short o, short n);
    // Copies all colours of rfsrc into rfdest (this table is not involved).
    void CopyColors(CTable& rfsrc, CTable& rfdest);
    // Copies nColors entries from palOffset out to pData as red, green, blue triples.
    void CopyRawColors(unsigned char* pData, short palOffset, short nColors);

    // Starts a fade of numColors entries from offset in scale steps towards black (or the colour
    // of the last SetScale that named one): the current colours are kept and the range animated.
    void SetScale(short offset, short numColors, short scale);
    // The same, fading towards the colour (sR, sG, sB).
    void SetScale(short offset, short numColors, short scale, unsigned char sR, unsigned char sG,
                  unsigned char sB);
    // Shows step scale of the fade: the set scale gives the kept colours, 0 the target colour;
    // a step out of range is logged and ignored.
    void Scale(short scale);
    // Ends the fade: puts the kept colours back and stops animating the range.
    void ResetScale();
    // Replaces the first colors kept colours of the running fade by the triples at pData, so the
    // fade goes on from other colours.
    void Swap(short colors, unsigned char* pData);

    // Starts a cross-fade of count entries from offset in scale steps, from the current colours
    // towards those of rfDstCTab in the same entries.
    void SetMesh(short offset, short count, short scale, CTable& rfDstCTab);
    // Shows step scale of the cross-fade: the set scale gives the current colours, 0 rfDstCTab's.
    void Mesh(short scale);
    // Ends the cross-fade with the target colours in place and stops animating the range.
    void ResetMesh();

    // Cycles n entries from o by `by` places (positive: towards higher indices) and shows them at
    // once.
    void Rotate(short o, short n, short by);

    // The index of the entry nearest to (r, g, b).
    int Match(unsigned char r, unsigned char g, unsigned char b);
    // For each entry offset + k of rfCTab, puts into pMap[k] the nearest entry of this table among
    // offset … offset + nColors - 1.
    void Map(unsigned char* pMap, CTable& rfCTab, short offset, short nColors);
    // For each entry matchOffset + k of rfMatch, puts into pMap[k] the nearest entry of this table
    // among sourceOffset … sourceOffset + sourceCount - 1.
    void Map(unsigned char* pMap, CTable& rfMatch, short matchOffset, short matchCount,
             short sourceOffset, short sourceCount);

    // Brings count palette entries from offset up to date with the table and reseeds it.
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

// A node of the colour search tree.
struct pNode {
    // The colour, stored green, red, blue.
    UChar c[3];
    // Its entry in the table; -1 for the head and tail nodes.
    Int index;
    // Node index of the smaller side.
    UInt left;
    // Node index of the larger (or equal) side.
    UInt right;
};

// The colour search tree behind Match and Map, built from a block of colour triples.
class RGBTree {
  public:
    // Components of a node, stored green, red, blue; node HEAD's right link is the root.
    enum { G = 0, R = 1, B = 2 };
    enum { HEAD = 0 };

    // An empty tree.
    RGBTree();
    // Frees the nodes.
    ~RGBTree();
    // A tree owns its nodes, so it cannot be copied.
    RGBTree(const RGBTree&) = delete;
    // Not assignable, for the same reason.
    RGBTree& operator=(const RGBTree&) = delete;

    // Builds the tree of nc red, green, blue triples at palArray, standing for entries oc onwards.
    void build(unsigned char* palArray, short oc, short nc);
    // The entry of the built colours nearest to (r, g, b) among those within tv of it in every
    // component; 0 when none is, -1 before build.
    int rgbMatch(unsigned char r, unsigned char g, unsigned char b, short tv);
    // Nodes the last rgbMatch looked at.
    int nodesVisited() const { return nVisit; }
    // True once build has made a tree.
    bool nodesBuilt() const { return treeBuilt != 0; }
    // The position in palArray of the colour nearest to mid-grey, the tree's root.
    int getMid(unsigned char* palArray);
    // Stores newn as node elem and links it into the tree.
    void insertNode(pNode& newn, short elem);

  private:
    friend struct ColorScan;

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
