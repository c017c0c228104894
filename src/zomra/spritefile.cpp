// The stored form of sprites: "SPRT" resources and sprite files, plain and with colours.
#include <cstring>

#include "global/byteorder.h"
#include "global/inline.h"
#include "ms/mscolor.h"
#include "zomra/color.h"
#include "zomra/diskfile.h"
#include "zomra/mem.h"
#include "zomra/rsrc.h"
#include "zomra/sprite.h"
#include "zomra/spritedata.h"
#include "zomra/zomraerr.h"

using namespace sprdata;

namespace {

// hotX, hotY, grossRect, realRect, seeThru and the data size.
constexpr Long kHeaderSize = 25;
// No sprite file comes near this; a larger one is damaged rather than a reason to exhaust memory.
constexpr Long kMaxFileSize = Long(1) << 26;

// Stores the low 16 bits first, then the high 16, each with its low byte first: 0x00012345 becomes
// 45 23 01 00.
void PutPCLong(UChar* p, Long v) {
    PutPCInt(p, int(v & 0xFFFF));
    PutPCInt(p + 2, int((v >> 16) & 0xFFFF));
}

void PutPCRect(UChar* p, const tagRECT& r) {
    PutPCInt(p, r.left);
    PutPCInt(p + 2, r.top);
    PutPCInt(p + 4, r.right);
    PutPCInt(p + 6, r.bottom);
}

} // namespace

// ---- the stored form ----------------------------------------------------------------------------

SResult Sprite::Read(const UChar* pBytes, Long size, int offset, int count, CTable* pCTab) {
    // The checks and the allocation all come before Dispose, so a failing return leaves both the
    // sprite and pCTab untouched.
    if (!pBytes || size < kHeaderSize) return FAILED;
    tagRECT gross, real;
    GetPCRect(&gross, pBytes + 4);
    GetPCRect(&real, pBytes + 12);
    const Long n = Long(GetPCLong(PeekLong(pBytes + 21)));
    if (n < 0 || n > size - kHeaderSize) return FAILED;
    const UChar* pBlock = pBytes + kHeaderSize;
    // Sizes are 16-bit wherever sprites are measured, so a wider or taller rectangle is damage.
    if (gross.right < gross.left || gross.bottom < gross.top ||
        !FitsInt(long(gross.right) - gross.left) || !FitsInt(long(gross.bottom) - gross.top))
        return FAILED;
    const bool blank = real.right <= real.left || real.bottom <= real.top;
    // Row columns count from the gross left edge: with gross 0 to 20 and real 5 to 15, a row of
    // skip 5 and count 10 passes, while skip 6 with count 10 ends at 16 and is refused. A
    // non-empty real rectangle with n of 0 fails here too.
    if (!blank && (real.left < gross.left || real.top < gross.top || real.right > gross.right ||
                   real.bottom > gross.bottom ||
                   !WalkRows(pBlock, n, RectHeight(real), real.left - gross.left,
                             real.right - gross.left, nullptr)))
        return FAILED;

    UChar colors[PALMAX];
    int first = 0, stored = 0;
    // The colours follow the row data: first index, count, then three bytes each. With n of 100
    // and 16 colours they start at byte 125 and need 4 + 48 bytes. A sprite saved without colours
    // therefore fails when a table is asked for.
    if (pCTab) {
        const Long at = kHeaderSize + n;
        if (size - at < 4) return FAILED;
        first = GetInt(pBytes + at);
        stored = GetInt(pBytes + at + 2);
        if (stored < 0 || stored > DACMAX || size - at - 4 < 3 * Long(stored)) return FAILED;
        std::memcpy(colors, pBytes + at + 4, size_t(3 * stored));
    }

    Handle hNew = 0;
    if (!blank && n > 0) {
        hNew = ALLOCATEHANDLE(n);
        UChar* p = hNew ? static_cast<UChar*>(HDLLOCK(hNew)) : nullptr;
        if (!p) {
            GUI.Log("Error: Couldn't allocate memory for sprite data of size", long(n));
            if (hNew) DISPOSEHDL(hNew);
            return FAILED;
        }
        std::memcpy(p, pBlock, size_t(n));
        HDLUNLOCK(hNew);
    }
    // The new block is complete, so the old one can go. Dispose also resets the hot spot and
    // scale, so the fields are set after it; the stored form has no scale, and the sprite stays at
    // 1:1.
    Dispose();
    hotX = Int(GetPCInt(PeekInt(pBytes)));
    hotY = Int(GetPCInt(PeekInt(pBytes + 2)));
    grossRect = gross;
    realRect = blank ? tagRECT{0, 0, 0, 0} : real;
    seeThru = pBytes[20];
    hData = hNew;
    Lock();
    if (pCTab) {
        // One -1 is enough to put the colours back where they were saved from. Otherwise count is
        // capped at stored, since colors holds nothing beyond that: 40 asked of 16 stored fills 16
        // entries from offset.
        if (offset == -1 || count == -1) {
            offset = first;
            count = stored;
        }
        pCTab->Fill(Int(offset), Int(Min(count, stored)), colors);
    }
    return SUCCESS;
}

SResult Sprite::Init(unsigned ID) {
    return ReadResource(ID, 0, 0, nullptr);
}

SResult Sprite::Init(unsigned ID, int offset, int count, CTable& rfCTab) {
    return ReadResource(ID, offset, count, &rfCTab);
}

SResult Sprite::ReadResource(unsigned ID, int offset, int count, CTable* pCTab) {
    const UInt hRes = GetRes(kResSprite, UInt(ID));
    if (!hRes) {
        GUI.Log("Error: SPRT resource not found - ", long(ID));
        return FAILED;
    }
    const UChar* p = static_cast<const UChar*>(LockRes(hRes));
    const SResult result = Read(p, MSGETRSRCSIZE(hRes), offset, count, pCTab);
    if (!result) GUI.Log("Error: SPRT resource damaged - ", long(ID));
    // Read has copied the pixels and colours by now, so the sprite does not point into the
    // resource.
    UnlockRes(hRes);
    ReleaseRes(hRes);
    return result;
}

SResult Sprite::Load(const char* pName) {
    return ReadFile(pName, 0, 0, nullptr);
}

SResult Sprite::Load(const char* pName, int offset, int nColors, CTable& rfCTab) {
    return ReadFile(pName, offset, nColors, &rfCTab);
}

SResult Sprite::ReadFile(const char* pName, int offset, int count, CTable* pCTab) {
    DiskFile file;
    if (!pName || !file.Open(pName)) return FAILED;
    const Long size = file.Size();
    SResult result = FAILED;
    if (size >= kHeaderSize && size <= kMaxFileSize) {
        const Handle hBuf = ALLOCATEHANDLE(size);
        UChar* p = hBuf ? static_cast<UChar*>(HDLLOCK(hBuf)) : nullptr;
        if (p && file.Read(p, size)) result = Read(p, size, offset, count, pCTab);
        if (hBuf) {
            HDLUNLOCK(hBuf);
            DISPOSEHDL(hBuf);
        }
    }
    file.Close();
    if (!result) GUI.Log("Error: Sprite file damaged - ", const_cast<char*>(pName));
    return result;
}

SResult Sprite::Save(const char* pName) {
    return WriteFile(pName, 0, 0, nullptr);
}

SResult Sprite::Save(const char* pName, int offset, int nColors, CTable& rfCTab) {
    return WriteFile(pName, offset, nColors, &rfCTab);
}

SResult Sprite::WriteFile(const char* pName, int offset, int nColors, CTable* pCTab) {
    DiskFile file;
    if (!pName || !file.New(pName)) return FAILED;
    // Uses the existing lock if there is one, else locks until the method returns. Without pixels
    // n is 0 and no row data follows the header.
    BlockLock data(hData, pData);
    const Long n = data.get() ? BLOCKSIZE(hData) : 0;
    UChar head[kHeaderSize];
    PutPCInt(head, hotX);
    PutPCInt(head + 2, hotY);
    PutPCRect(head + 4, grossRect);
    PutPCRect(head + 12, realRect);
    head[20] = seeThru;
    PutPCLong(head + 21, n);
    bool ok = file.Write(head, kHeaderSize) && (n == 0 || file.Write(data.get(), n));
    if (pCTab) {
        // Clamped before narrowing, as 65537 would otherwise turn into 1 in a 16-bit Int. The two
        // fields are written after MSCLIPRANGE, so they match the colours copied.
        Int o = Int(Max(Min(offset, SHRT_MAX), SHRT_MIN));
        Int c = Int(Max(Min(nColors, SHRT_MAX), 0));
        MSCLIPRANGE(o, c);
        UChar colors[4 + PALMAX];
        PutPCInt(colors, o);
        PutPCInt(colors + 2, c);
        MSCOPYRAWCOLORS(pCTab->MS(), colors + 4, o, c);
        // Write stands first so that it runs even after an earlier failure, which ok still carries
        // to the result.
        ok = file.Write(colors, 4 + 3 * Long(c)) && ok;
    }
    file.Close();
    return ok ? SUCCESS : FAILED;
}
