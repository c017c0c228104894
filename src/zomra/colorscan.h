// The colour search tree laid out flat for vector scans: the same answers as the tree's walk, found
// by comparing a colour with every entry at once instead of following links.
#pragma once

#include <cstdint>

#include "global/basetype.h"

class RGBTree;
struct pNode;

// Every colour of a built tree that can be a candidate of its walk, in the order the walk meets
// them, each with the box of searched colours (per component, both ends included) it is a
// candidate for. A colour is a candidate exactly when the walk reaches its node and its splitting
// component lies in the window; both are bounds on the searched colour, so together they make a
// box. The walk's answer is then the first candidate of least distance.
struct ColorScan {
    // At most a table's worth; the unused rest of the last vector admits no colour.
    enum { kMax = 256 };
    // False for a tree that is not built or too large: the tree's walk answers instead.
    bool laid = false;
    int count = 0;
    alignas(64) int16_t r[kMax], g[kMax], b[kMax];
    // A box as its low ends and its widths: a component c lies in it when c - lo, as an unsigned
    // 16-bit value, is at most the width: one test per component instead of two.
    alignas(64) int16_t loR[kMax], loG[kMax], loB[kMax];
    alignas(64) int16_t wR[kMax], wG[kMax], wB[kMax];
    // What the tree answers for the entry: its index in the table.
    Int index[kMax];

    // Lays out the tree for searches with the tolerance 32 of Match and Map.
    void Lay(const RGBTree& tree);

  private:
    struct Layer;
};

// The ways to search, slowest first.
enum class ColorScanKind { Tree, Avx2, Avx512 };
// The fastest way this processor runs.
ColorScanKind FastestColorScan();
// The entry of the tree nearest to (r, g, b), as the tree's walk with the tolerance 32 answers it,
// found the given way (which the processor must run) in the scan laid out from the tree; a scan
// that is not laid out leaves every colour to the walk.
int MatchColor(RGBTree& tree, const ColorScan& scan, ColorScanKind kind, UChar r, UChar g, UChar b);
// The same for n colours (red, green, blue triples): out[k] gets the answer for colour k, as a
// byte.
void MatchColors(RGBTree& tree, const ColorScan& scan, ColorScanKind kind, const UChar* colors,
                 int n, UChar* out);
