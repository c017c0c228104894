// Colour tables: storage, palette effects, colour range files and resources, and the colour search
// tree behind Match and Map.
#include "zomra/color.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "global/byteorder.h"
#include "global/inline.h"
#include "zomra/colorscan.h"
#include "zomra/diskfile.h"
#include "zomra/mem.h"
#include "zomra/rsrc.h"
#include "zomra/zomraerr.h"

// Keeps a colour table and its display palette in step, runs timed effects on ranges of entries,
// and finds nearest colours. Plain changes go through UpdatePal, which clips the range, updates
// the palette and draws a new seed. The fade and the cross-fade work from copies of the range:
// SetScale or SetMesh takes them, Scale or Mesh shows any step through the shared ShowBlend, and
// ResetScale or ResetMesh ends the effect and frees them. Rotate and the blend steps write raw
// entries and animate the palette without reseeding. Match and Map copy the colours into an
// RGBTree and search that.
UChar GSYSBLACK = 0;
UChar GSYSWHITE = 255;

namespace {

// Clips a range with its block of triples: the triples for entries dropped in front are skipped.
void ClipWithData(Int& offset, Int& count, UChar*& pData) {
    // Each dropped entry moves the data on by one triple: with 2 entries dropped in front, pData
    // advances 6 bytes. A null pData stays null, so callers can test it afterwards.
    Int skipped = 0;
    MSCLIPRANGE(offset, count, &skipped);
    if (pData) pData += 3 * skipped;
}

// One component of a blend: both ends quantised to multiples of sF before they are mixed, as the
// fades have always looked.
UChar Blend(int from, int to, int sF, int s) {
    // Without steps there is nothing to mix, and the divisions below need a divisor above zero.
    if (sF <= 0) return UChar(to);
    // From 200 to 0 with sF 16, step 8 gives 12 * 8 = 96, and step 16 gives 192 rather than 200.
    // With s between 0 and sF the sum cannot pass 255.
    return UChar((from / sF) * s + (to / sF) * (sF - s));
}

} // namespace

// The colours are a full copy of the table, compared byte for byte in Match, so a change is
// noticed even when no new seed was drawn. The scan is laid out from the tree and has to be laid
// again after each build.
struct CTable::MatchCache {
    MSCTable colors;
    RGBTree tree;
    ColorScan scan;
};

CTable::CTable() {
    std::memset(&Colors, 0, sizeof Colors);
    fadeInfo = FadeInfo{0, 0, 0};
    meshInfo = FadeInfo{0, 0, 0};
    MSINITCOLORTABLE(&Colors);
    hPal = MSINITPALETTE(&Colors);
    // Reseed reads the old seed, so it needs a value before the call.
    Seed = 0;
    Reseed();
    sRGB = ColorDef{0, 0, 0};
    hSrc = hDst = hFade = 0;
    pMatch = nullptr;
}

CTable::~CTable() {
    delete pMatch;
    MSDESTROYPALETTE(hPal);
    hPal = 0;
    if (hSrc) hSrc = DISPOSEHDL(hSrc);
    if (hDst) hDst = DISPOSEHDL(hDst);
    if (hFade) hFade = DISPOSEHDL(hFade);
}

// A new seed always differs from the old one, so that no change of colours can go unnoticed by
// the ports that compare seeds.
void CTable::Reseed() {
    const Int old = Seed;
    Seed = 0;
    // The result lies between 1 and 0x7FFF. Setting Seed to 0 first makes the loop draw at least
    // once.
    while (Seed == 0 || Seed == old)
        Seed = Int(std::rand() & 0x7FFF);
}

void CTable::UpdatePal(short offset, short count) {
    Int o = offset, n = count;
    MSCLIPRANGE(o, n);
    MSUPDATEPALETTE(&Colors, hPal, o, n);
    // A new seed is drawn even when clipping leaves no entries to update.
    Reseed();
}

void CTable::Fill(short offset, short count, unsigned char* pData) {
    Int o = offset, n = count;
    ClipWithData(o, n, pData);
    if (!pData) return;
    // After clipping, pData points at the triple for entry o, so k counts from there. The palette
    // is updated once after the loop, not once per entry.
    for (int k = 0; k < n; k++)
        MSSETCTENTRY(&Colors, Int(o + k), pData[3 * k], pData[3 * k + 1], pData[3 * k + 2]);
    UpdatePal(o, n);
}

void CTable::Get(short n, unsigned char* r, unsigned char* g, unsigned char* b) {
    MSGETCTENTRY(&Colors, n, r, g, b);
}

void CTable::Set(short n, unsigned char r, unsigned char g, unsigned char b) {
    MSSETCTENTRY(&Colors, n, r, g, b);
    UpdatePal(n, 1);
}

void CTable::SetAnimate(short o, short n) {
    MSTAGANIMATE(&Colors, o, n);
    // The tags are set in the table first, then UpdatePal passes the range on to the palette.
    // Starting or ending an animation therefore also draws a new seed.
    UpdatePal(o, n);
}

void CTable::ResetAnimate(short o, short n) {
    MSTAGNONANIMATE(&Colors, o, n);
    UpdatePal(o, n);
}

void CTable::Animate(short o, short n) {
    MSANIMATEPAL(&Colors, hPal, o, n);
}

void CTable::CopyColors(CTable& rfsrc, CTable& rfdest) {
    // Only the table's colours are handed over; UpdatePal on rfdest is the step that refreshes its
    // palette and seed.
    MSCOPYCOLORS(&rfsrc.Colors, &rfdest.Colors);
}

void CTable::CopyRawColors(unsigned char* pData, short palOffset, short nColors) {
    MSCOPYRAWCOLORS(&Colors, pData, palOffset, nColors);
}

// ---- resources and colour range files ------------------------------------------------------

void CTable::Init(unsigned short ID) {
    Handle hRes = GetRes(kResColors, ID);
    if (!hRes) {
        GUI.Log("Error: Color resource not found - ", long(ID));
        return;
    }
    long size = MSGETRSRCSIZE(hRes);
    UChar* p = static_cast<UChar*>(LockRes(hRes));
    if (p && size >= 4) {
        // The resource starts with a two-byte offset and a two-byte count, and the triples follow
        // from byte 4. In 28 bytes there is room for (28 - 4) / 3 = 8 triples, so a claimed count
        // of 10 becomes 8.
        Int offset = Int(ReadPCInt(p));
        Int count = Int(ReadPCInt(p + 2));
        // A damaged resource may claim more colours than it holds.
        count = Int(Min<long>(Max<long>(count, 0), (size - 4) / 3));
        Fill(offset, count, p + 4);
    }
    UnlockRes(hRes);
    ReleaseRes(hRes);
}

void CTable::Init(unsigned short ID, short offset, short count) {
    Handle hRes = GetRes(kResColors, ID);
    if (!hRes) {
        GUI.Log("Error: Color resource not found - ", long(ID));
        return;
    }
    long size = MSGETRSRCSIZE(hRes);
    UChar* p = static_cast<UChar*>(LockRes(hRes));
    if (p && size >= 4) {
        // The offset and count stored in the resource are passed over here; the caller's count is
        // still cut to the triples present.
        Int n = Int(Min<long>(Max<long>(count, 0), (size - 4) / 3));
        Fill(offset, n, p + 4);
    }
    UnlockRes(hRes);
    ReleaseRes(hRes);
}

void CTable::Init(const char* pName) {
    Load(pName);
}

void CTable::Save(const char* pName) {
    Save(pName, 0, 255);
}

void CTable::Save(const char* pName, short offset, short nColors) {
    Int o = offset, n = nColors;
    MSCLIPRANGE(o, n);
    // Asks for at least one triple, so an empty range does not request zero bytes. Such a range
    // still gives a file with a count of 0.
    Handle hData = ALLOCATEHANDLE(long(3) * Max<Int>(n, 1));
    if (!hData) return;
    UChar* pData = static_cast<UChar*>(HDLLOCK(hData));
    MSCOPYRAWCOLORS(&Colors, pData, o, n);
    DiskFile file;
    if (file.New(pName)) {
        // Low byte first, whatever the machine's own byte order: a count of 256 is written as 0,
        // 1.
        UChar head[4] = {UChar(o & 0xFF), UChar((o >> 8) & 0xFF), UChar(n & 0xFF),
                         UChar((n >> 8) & 0xFF)};
        file.Write(head, 4);
        file.Write(pData, long(3) * n);
        file.Close();
    }
    HDLUNLOCK(hData);
    DISPOSEHDL(hData);
}

void CTable::Load(const char* pName) {
    DiskFile file;
    if (!file.Open(pName)) return;
    UChar head[4] = {0, 0, 0, 0};
    UChar data[PALMAX];
    file.Read(head, 4);
    Int offset = Int(ReadPCInt(head));
    Int count = Int(ReadPCInt(head + 2));
    long available = file.Size() - 4;
    // A file of 304 bytes holds at most 300 / 3 = 100 triples, whatever its head claims. An empty
    // file gives -4 / 3 = -1, which is why the count is tested for being above 0 below.
    count = Int(Min<long>(Min<long>(Max<long>(count, 0), DACMAX), available / 3));
    if (count > 0) file.Read(data, long(3) * count);
    file.Close();
    if (count > 0) Fill(offset, count, data);
}

// ---- palette effects -----------------------------------------------------------------------

void CTable::Rotate(short o, short n, short by) {
    Int start = o, count = n;
    MSCLIPRANGE(start, count);
    if (count <= 0) return;
    UChar r, g, b, r2, g2, b2;
    int last = start + count - 1;
    // Each pass moves the range one place down and puts the saved first colour at the end: A B C
    // becomes B C A. The work grows with the number of places times the number of entries.
    if (by < 0) {
        for (int t = 0; t < -by; t++) {
            MSGETCTENTRY(&Colors, start, &r, &g, &b);
            for (int i = start + 1; i <= last; i++) {
                MSGETCTENTRY(&Colors, Int(i), &r2, &g2, &b2);
                MSRAWSETCTENTRY(&Colors, Int(i - 1), r2, g2, b2);
            }
            MSRAWSETCTENTRY(&Colors, Int(last), r, g, b);
        }
    } else {
        for (int t = 0; t < by; t++) {
            MSGETCTENTRY(&Colors, Int(last), &r, &g, &b);
            // Runs from the top down so that each colour is read before its entry is overwritten;
            // going upwards would copy the first colour over the whole range. One pass turns A B C
            // into C A B.
            for (int i = last - 1; i >= start; i--) {
                MSGETCTENTRY(&Colors, Int(i), &r2, &g2, &b2);
                MSRAWSETCTENTRY(&Colors, Int(i + 1), r2, g2, b2);
            }
            MSRAWSETCTENTRY(&Colors, start, r, g, b);
        }
    }
    // Shown once after the last pass, so the places in between do not appear.
    MSANIMATEPAL(&Colors, hPal, start, count);
}

void CTable::SetScale(short offset, short numColors, short scale) {
    Int o = offset, n = numColors;
    MSCLIPRANGE(o, n);
    // Keeps the clipped range, so that triple k in hFade belongs to entry o + k in the later
    // steps.
    fadeInfo = FadeInfo{scale, o, n};
    // The copy of an earlier fade is dropped without being put back; call ResetScale first if
    // those colours are still wanted.
    if (hFade) hFade = DISPOSEHDL(hFade);
    hFade = ALLOCATEHANDLE(long(3) * Max<Int>(n, 1));
    if (hFade) {
        MSCOPYRAWCOLORS(&Colors, static_cast<UChar*>(HDLLOCK(hFade)), o, n);
        HDLUNLOCK(hFade);
    }
    SetAnimate(o, n);
}

void CTable::SetScale(short offset, short numColors, short scale, unsigned char sR,
                      unsigned char sG, unsigned char sB) {
    sRGB = ColorDef{sR, sG, sB};
    SetScale(offset, numColors, scale);
}

// Shows position s of a blend of the range from the colours in hFrom towards those in hTo (or
// towards the one colour pTo).
void CTable::ShowBlend(const FadeInfo& info, Handle hFrom, Handle hTo, const ColorDef* pTo,
                       short s) {
    // Outside 0 to sF one of the two weights in Blend would be negative.
    if (s < 0 || s > info.sF) {
        GUI.Log("Color Scale factor out of range", long(s));
        return;
    }
    // Stops a step when no effect is running or when its copies could not be allocated.
    if (!hFrom || (!hTo && !pTo)) return;
    const UChar* pFrom = static_cast<UChar*>(HDLLOCK(hFrom));
    const UChar* pToData = hTo ? static_cast<UChar*>(HDLLOCK(hTo)) : nullptr;
    for (int k = 0; k < info.nColors; k++) {
        const UChar* f = pFrom + 3 * k;
        UChar tr = pToData ? pToData[3 * k] : pTo->r;
        UChar tg = pToData ? pToData[3 * k + 1] : pTo->g;
        UChar tb = pToData ? pToData[3 * k + 2] : pTo->b;
        // Blends from the kept copies, not from what the table shows now, so steps may come in any
        // order or repeat without rounding errors adding up.
        MSRAWSETCTENTRY(&Colors, Int(info.offset + k), Blend(f[0], tr, info.sF, s),
                        Blend(f[1], tg, info.sF, s), Blend(f[2], tb, info.sF, s));
    }
    HDLUNLOCK(hFrom);
    if (hTo) HDLUNLOCK(hTo);
    MSANIMATEPAL(&Colors, hPal, info.offset, info.nColors);
}

void CTable::Scale(short scale) {
    ShowBlend(fadeInfo, hFade, 0, &sRGB, scale);
}

void CTable::ResetScale() {
    if (hFade) {
        // Puts back the exact kept colours, which the last step may only approximate: 200 again,
        // where Scale(16) of 16 steps shows 192. This must come before hFade is freed.
        Fill(fadeInfo.offset, fadeInfo.nColors, static_cast<UChar*>(HDLLOCK(hFade)));
        HDLUNLOCK(hFade);
    }
    ResetAnimate(fadeInfo.offset, fadeInfo.nColors);
    if (hFade) hFade = DISPOSEHDL(hFade);
}

void CTable::Swap(short colors, unsigned char* pData) {
    if (!hFade || !pData) return;
    // Cut to the range of the fade, so the copy stays inside hFade. The new colours appear with
    // the next Scale, or with ResetScale.
    long n = Min<long>(Max<long>(colors, 0), fadeInfo.nColors);
    std::memcpy(HDLLOCK(hFade), pData, size_t(3 * n));
    HDLUNLOCK(hFade);
}

void CTable::SetMesh(short offset, short count, short scale, CTable& rfDstCTab) {
    Int o = offset, n = count;
    MSCLIPRANGE(o, n);
    meshInfo = FadeInfo{scale, o, n};
    if (hSrc) hSrc = DISPOSEHDL(hSrc);
    if (hDst) hDst = DISPOSEHDL(hDst);
    hSrc = ALLOCATEHANDLE(long(3) * Max<Int>(n, 1));
    // The target colours are copied too, so later changes to rfDstCTab do not affect the running
    // cross-fade. If either copy is lacking, Mesh shows nothing.
    hDst = ALLOCATEHANDLE(long(3) * Max<Int>(n, 1));
    if (hSrc) {
        MSCOPYRAWCOLORS(&Colors, static_cast<UChar*>(HDLLOCK(hSrc)), o, n);
        HDLUNLOCK(hSrc);
    }
    if (hDst) {
        MSCOPYRAWCOLORS(&rfDstCTab.Colors, static_cast<UChar*>(HDLLOCK(hDst)), o, n);
        HDLUNLOCK(hDst);
    }
    SetAnimate(o, n);
}

void CTable::Mesh(short scale) {
    ShowBlend(meshInfo, hSrc, hDst, nullptr, scale);
}

void CTable::ResetMesh() {
    if (hDst) {
        Fill(meshInfo.offset, meshInfo.nColors, static_cast<UChar*>(HDLLOCK(hDst)));
        HDLUNLOCK(hDst);
    }
    ResetAnimate(meshInfo.offset, meshInfo.nColors);
    if (hSrc) hSrc = DISPOSEHDL(hSrc);
    if (hDst) hDst = DISPOSEHDL(hDst);
}

// ---- nearest colours -----------------------------------------------------------------------

// Matches come one colour at a time, often many against the same table: building the tree once
// per set of colours instead of once per call is what makes the search pay off.
int CTable::Match(unsigned char r, unsigned char g, unsigned char b) {
    if (!pMatch) {
        pMatch = new (std::nothrow) MatchCache;
        if (pMatch) std::memset(&pMatch->colors, 0, sizeof pMatch->colors);
    }
    // The tree is tested as well as the colours: after a failed build the stored colours match but
    // there is no tree, and the next call must try again.
    if (pMatch && pMatch->tree.nodesBuilt() &&
        !std::memcmp(&pMatch->colors, &Colors, sizeof Colors))
        return MatchColor(pMatch->tree, pMatch->scan, FastestColorScan(), r, g, b);
    UChar block[PALMAX];
    MSCOPYRAWCOLORS(&Colors, block, 0, DACMAX);
    if (pMatch) {
        pMatch->colors = Colors;
        pMatch->tree.build(block, 0, DACMAX);
        pMatch->scan.Lay(pMatch->tree);
        return MatchColor(pMatch->tree, pMatch->scan, FastestColorScan(), r, g, b);
    }
    // With no memory for the cache, a tree is built for this one call and thrown away.
    RGBTree tree;
    tree.build(block, 0, DACMAX);
    return tree.rgbMatch(r, g, b, 32);
}

void CTable::Map(unsigned char* pMap, CTable& rfCTab, short offset, short nColors) {
    Map(pMap, rfCTab, offset, nColors, offset, nColors);
}

void CTable::Map(unsigned char* pMap, CTable& rfMatch, short matchOffset, short matchCount,
                 short sourceOffset, short sourceCount) {
    Int so = sourceOffset, sn = sourceCount, mo = matchOffset, mn = matchCount;
    MSCLIPRANGE(so, sn);
    Int skipped = 0;
    MSCLIPRANGE(mo, mn, &skipped);
    if (!pMap) return;
    // Keeps pMap[k] tied to entry matchOffset + k as the caller gave it; places for entries
    // dropped in front are left unwritten.
    pMap += skipped;
    UChar block[PALMAX];
    MSCOPYRAWCOLORS(&Colors, block, so, sn);
    RGBTree tree;
    tree.build(block, so, sn);
    // The block can be used again because build has copied the source colours into the tree's
    // nodes.
    MSCOPYRAWCOLORS(&rfMatch.Colors, block, mo, mn);
    // Laying the tree out costs about as much as a dozen walks of it: short ranges walk.
    const ColorScanKind kind = FastestColorScan();
    ColorScan scan;
    if (mn >= 16 && kind != ColorScanKind::Tree) scan.Lay(tree);
    MatchColors(tree, scan, kind, block, mn, pMap);
}

// ---- the search tree -----------------------------------------------------------------------

RGBTree::RGBTree()
    : hPn(0), pn(nullptr), TAIL(0), nColors(0), offset(0), nSp(0), treeBuilt(0), nVisit(0) {
    std::memset(nStack, 0, sizeof nStack);
}

RGBTree::~RGBTree() {
    if (hPn) {
        pn = static_cast<pNode*>(HDLUNLOCK(hPn));
        hPn = DISPOSEHDL(hPn);
    }
}

// Reads nColors, so build sets that first. The starting distance of 100000000 is above the largest
// possible, 3 * 128 * 128 = 49152; on a tie the first colour wins, and an empty block gives 0.
int RGBTree::getMid(unsigned char* palArray) {
    Long best = 100000000;
    int mid = 0;
    for (int i = 0; i < int(nColors); i++) {
        Long dr = palArray[3 * i] - 128, dg = palArray[3 * i + 1] - 128,
             db = palArray[3 * i + 2] - 128;
        Long d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            mid = i;
        }
    }
    return mid;
}

void RGBTree::insertNode(pNode& newn, short elem) {
    pNode& node = pn[elem];
    std::memcpy(node.c, newn.c, 3);
    node.index = newn.index;
    node.left = node.right = TAIL;
    // Points at the link itself rather than at a node, so the root under HEAD and a child deeper
    // down are attached by the same store.
    UInt* link = &pn[HEAD].right;
    int k = G;
    while (*link != TAIL) {
        pNode& cur = pn[*link];
        // Each level compares one component, in the order green, red, blue and round again. Under
        // a root with green 128, a colour with green 100 goes left and is then compared by red;
        // equal values go right. rgbMatch must follow the same order and the same rule for equals.
        link = cur.c[k] > node.c[k] ? &cur.left : &cur.right;
        k = k == B ? G : k + 1;
    }
    *link = UInt(elem);
}

void RGBTree::build(unsigned char* palArray, short oc, short nc) {
    if (hPn) {
        HDLUNLOCK(hPn);
        hPn = DISPOSEHDL(hPn);
        pn = nullptr;
    }
    // Stays 0 until the nodes are in place, so after a failed allocation rgbMatch answers -1.
    treeBuilt = 0;
    if (nc < 0) nc = 0;
    offset = UInt(oc);
    nColors = UInt(nc);
    // Two extra nodes: HEAD at 0, the colours at 1 to nc, and TAIL at nc + 1 as the end of every
    // branch.
    hPn = ALLOCATEHANDLE(long(sizeof(pNode)) * (nc + 2));
    if (!hPn) return;
    pn = static_cast<pNode*>(HDLLOCK(hPn));
    TAIL = UInt(nc + 1);
    pn[HEAD].index = pn[TAIL].index = -1;
    pn[HEAD].left = pn[HEAD].right = TAIL;
    pn[TAIL].left = pn[TAIL].right = TAIL;
    int m = getMid(palArray);
    short next = 1;
    auto insert = [&](int i) {
        pNode n;
        n.c[G] = palArray[3 * i + 1];
        n.c[R] = palArray[3 * i];
        n.c[B] = palArray[3 * i + 2];
        // The position within the block, not the table entry; rgbMatch adds the offset.
        n.index = Int(i);
        insertNode(n, next++);
    };
    // The colour nearest mid-grey goes in first and becomes the root, which helps the two sides
    // come out even. With 5 colours and m = 2 the order is 2, 1, 0, 3, 4. The test of nc covers an
    // empty block, where m is 0 too.
    for (int i = m; i >= 0 && nc > 0; i--)
        insert(i);
    for (int i = m + 1; i < nc; i++)
        insert(i);
    treeBuilt = 1;
}

int RGBTree::rgbMatch(unsigned char r, unsigned char g, unsigned char b, short tv) {
    if (!treeBuilt) return -1;
    UInt best = TAIL;
    // Above the largest possible squared distance, 3 * 255 * 255 = 195075, so the first colour
    // inside the window is taken.
    Long smallest = 0x30000;
    int lo[3], hi[3];
    lo[G] = Int(g - tv), hi[G] = Int(g + tv);
    lo[R] = Int(r - tv), hi[R] = Int(r + tv);
    lo[B] = Int(b - tv), hi[B] = Int(b + tv);
    // The walk works on locals: the nodes' links are of the stack's type, so stores into the
    // members would have to be repeated after every node read.
    const pNode* nodes = pn;
    const UInt tail = TAIL;
    UInt* stack = nStack;
    const int kStackSize = int(sizeof nStack / sizeof nStack[0]);
    int sp = 0;
    int visits = 0;
    // The stack holds pairs, component below node. The first pair stands for HEAD, whose right
    // link is the root, and its component -1 makes the first step compare green.
    stack[sp++] = UInt(-1);
    stack[sp++] = HEAD;
    while (sp > 0 && smallest != 0) {
        const UInt p = stack[--sp];
        int k = Int(stack[--sp]);
        UInt cur = nodes[p].right;
        while (cur != tail && smallest != 0) {
            visits++;
            k = k >= B ? G : k + 1;
            const pNode& node = nodes[cur];
            const int v = node.c[k];
            // The left side holds only values below v, so none of it can be in the window. In the
            // next case the right side, with values of v or more, is ruled out likewise.
            if (v <= lo[k]) {
                cur = node.right;
            } else if (v > hi[k]) {
                cur = node.left;
            } else {
                // A full stack (only with a tolerance far above 32) leaves this node's right
                // side unsearched rather than writing past the stack.
                if (sp + 2 <= kStackSize) {
                    // Remembers this node so that its right side is searched after the left; the
                    // saved component lets the walk go on with the next one in turn.
                    stack[sp++] = UInt(k);
                    stack[sp++] = cur;
                }
                const Long dr = node.c[R] - r, dg = node.c[G] - g, db = node.c[B] - b;
                const Long d = dr * dr + dg * dg + db * db;
                // On equal distances the colour met first stays, which depends on the walk and not
                // on the lowest entry.
                if (d < smallest) {
                    smallest = d;
                    best = cur;
                }
                cur = node.left;
            }
        }
    }
    nSp = UInt(sp);
    nVisit = UInt(visits);
    // best still at TAIL means no colour was in the window; the answer is then plain 0, without
    // the offset. Otherwise position 3 in a tree built from entry 10 gives 13.
    if (pn[best].index == -1) return 0;
    return pn[best].index + Int(offset);
}
