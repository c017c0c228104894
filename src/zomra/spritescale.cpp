// The global sprite scale: the scale tables, their cache with least-recently-used replacement,
// and the conversion of lengths through them.
#include <algorithm>
#include <climits>

#include "global/inline.h"
#include "ms/msspr.h"
#include "zomra/sprite.h"
#include "zomra/spritedata.h"
#include "zomra/task.h"

static_assert(MAXTABLESIZE == kSprTableSize, "the row loops walk tables of this size");

ScaleTable STCache[TABLECACHESIZE];
Int sScaleNum = 1, sScaleDen = 1;
Int* spSTable = nullptr;
Int sScaleHorzNum = 1, sScaleHorzDen = 1;
Int* spSHorzTable = nullptr;
Int sScaleVertNum = 1, sScaleVertDen = 1;
Int* spSVertTable = nullptr;

namespace {

// A tick count of 0 would tie with the entries that were never used.
Long UseStamp() {
    const Long t = Long(GetTicks());
    return t > 0 ? t : 1;
}

// The cache entry for num:den, made if it is missing; `avoid` is never taken for a new one.
int ChooseEntry(int num, int den, int avoid) {
    for (int i = 0; i < TABLECACHESIZE; i++)
        if (STCache[i].num == num && STCache[i].den == den) {
            STCache[i].lastUsed = UseStamp();
            return i;
        }
    int pick = -1;
    for (int i = 0; i < TABLECACHESIZE; i++) {
        if (i == avoid) continue;
        if (pick < 0 || STCache[i].lastUsed <= STCache[pick].lastUsed) pick = i;
    }
    GENERATESCALETABLE(pick, num, den);
    return pick;
}

// Entry d of the num:den table, continued past its end by the formulas it was made from.
long TableAt(const Int* pTable, int num, int den, long d) {
    if (d < MAXTABLESIZE) return pTable[d];
    if (num >= den) return ((d + 1) * den + num - 1) / num - 1;
    return (d * den + num - 1) / num;
}

// The first destination position from `from` on whose source is at least t.
long FirstAtLeast(const Int* pTable, int num, int den, long from, long t) {
    if (from < MAXTABLESIZE) {
        const Int* p = std::lower_bound(pTable + from, pTable + MAXTABLESIZE, t,
                                        [](Int e, long v) { return e < v; });
        if (p != pTable + MAXTABLESIZE) return p - pTable;
        from = MAXTABLESIZE;
    }
    const long i = num >= den ? t * num / den : (t - 1) * num / den + 1;
    return i > from ? i : from;
}

} // namespace

// ---- global scale -------------------------------------------------------------------------------

void INITSCALETABLE() {
    for (ScaleTable& t : STCache) {
        t.num = 0;
        t.den = 0;
        t.lastUsed = 0;
    }
    SETGLOBALSPRITESCALE(1, 1);
    SETGLOBALDUALSPRITESCALE(1, 1, 1, 1);
}

void SETGLOBALSPRITESCALE(int num, int den) {
    sScaleNum = Int(Max(Min(num, SHRT_MAX), 1));
    sScaleDen = Int(Max(Min(den, SHRT_MAX), 1));
    spSTable = STCache[ChooseEntry(sScaleNum, sScaleDen, -1)].STable;
}

void GETGLOBALSPRITESCALE(int* num, int* den) {
    if (num) *num = sScaleNum;
    if (den) *den = sScaleDen;
}

void SETGLOBALDUALSPRITESCALE(int numHorz, int denHorz, int numVert, int denVert) {
    sScaleHorzNum = Int(Max(Min(numHorz, SHRT_MAX), 1));
    sScaleHorzDen = Int(Max(Min(denHorz, SHRT_MAX), 1));
    sScaleVertNum = Int(Max(Min(numVert, SHRT_MAX), 1));
    sScaleVertDen = Int(Max(Min(denVert, SHRT_MAX), 1));
    const int horz = ChooseEntry(sScaleHorzNum, sScaleHorzDen, -1);
    spSHorzTable = STCache[horz].STable;
    spSVertTable = STCache[ChooseEntry(sScaleVertNum, sScaleVertDen, horz)].STable;
}

// Counted in 32 bits, so that no scale a 16-bit value can name overflows the walk; entries past
// the largest 16-bit value stay there (they lie beyond any sprite anyway).
void GENERATESCALETABLE(int old, int scaleNum, int scaleDen) {
    if (old < 0 || old >= TABLECACHESIZE) return;
    ScaleTable& t = STCache[old];
    const long num = Max(scaleNum, 1), den = Max(scaleDen, 1);
    t.num = Int(num);
    t.den = Int(den);
    t.lastUsed = UseStamp();
    long acc = num >= den ? num : 0, s = 0;
    int d = 0;
    while (d < MAXTABLESIZE) {
        while ((num >= den ? acc >= den : acc >= 0) && d < MAXTABLESIZE) {
            t.STable[d++] = Int(Min<long>(s, SHRT_MAX));
            acc -= den;
        }
        acc += num;
        s++;
    }
}

void sprdata::EnsureSpriteScales() {
    if (!spSTable || !spSHorzTable || !spSVertTable) INITSCALETABLE();
}

int ScaleMult(int val, int tabOff, int roundup) {
    sprdata::EnsureSpriteScales();
    return StretchScaleMult(val, tabOff, roundup, sScaleNum, sScaleDen, spSTable);
}

int StretchScaleMult(int val, int tabOff, int roundup, int num, int den, const Int* pTable) {
    if (val == 0 || !pTable) return 0;
    num = Max(num, 1);
    den = Max(den, 1);
    if (num == den) return val; // what the identity table gives, without the search
    const long off = Max(tabOff, 0);
    const long v = val < 0 ? -long(val) : long(val);
    const long target = TableAt(pTable, num, den, off) + v;
    long i = FirstAtLeast(pTable, num, den, off, target);
    if (num < den && !roundup && TableAt(pTable, num, den, i) != target) i--;
    const long n = i - off;
    return int(val < 0 ? -n : n);
}
