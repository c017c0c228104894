// Flic: opening animations from files and resources, reading and decoding frames, showing them,
// and the change rectangles with their ".frr" files and "FRRS" resources.
#include "zomra/flic.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "global/byteorder.h"
#include "global/inline.h"
#include "ms/msflic.h"
#include "ms/msmem.h"
#include "ms/msrsrc.h"
#include "zomra/color.h"
#include "zomra/magic.h"
#include "zomra/picload.h"
#include "zomra/rsrc.h"
#include "zomra/timer.h"
#include "zomra/zomraerr.h"

// Decodes FLI and FLC animations from a file or a locked resource into the object's own pixel map
// and copies them to a window or screen. Init decodes the first frame, and ShowFrame copies the
// current pixels before decoding the next, so decoding runs ahead of display. ReadFrame hides the
// difference between the two sources and hands WalkChunks a span of chunk data. Timer callbacks
// receive no object, so they find the animation and its target in these globals, which hold the
// last one started. Change rectangles come from walking the same chunks in a marking mode and
// scanning the marked pixels.
Flic* PCURFLIC = nullptr;
MagicWin* PCURMW = nullptr;
Screen* PCURSC = nullptr;

namespace {

constexpr size_t kHeadSize = 128;
constexpr size_t kFrameHeadSize = 16;
constexpr size_t kChunkHeadSize = 6;

Long LongAt(const UChar* p) {
    return Long(GetPCLong(PeekLong(p)));
}
UInt IntAt(const UChar* p) {
    return GetPCInt(PeekInt(p));
}

// Fields are picked out by byte offset, so the layout of the struct in memory does not matter. At
// least 88 bytes must be readable; the callers pass a zeroed 128-byte buffer, so a short source
// yields zero fields.
FLICHEAD ParseHead(const UChar* p) {
    FLICHEAD h;
    h.size = LongAt(p);
    h.type = IntAt(p + 4);
    h.frames = IntAt(p + 6);
    h.width = IntAt(p + 8);
    h.height = IntAt(p + 10);
    h.depth = IntAt(p + 12);
    h.flags = IntAt(p + 14);
    h.speed = LongAt(p + 16);
    h.reserved1 = IntAt(p + 20);
    h.created = LongAt(p + 22);
    h.creator = LongAt(p + 26);
    h.updated = LongAt(p + 30);
    h.updater = LongAt(p + 34);
    h.aspect_dx = IntAt(p + 38);
    h.aspect_dy = IntAt(p + 40);
    h.oframe1 = LongAt(p + 80);
    h.oframe2 = LongAt(p + 84);
    return h;
}

FRAMEHEAD ParseFrame(const UChar* p) {
    FRAMEHEAD f;
    f.size = LongAt(p);
    f.type = IntAt(p + 4);
    f.chunks = Int(IntAt(p + 6));
    return f;
}

// Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
void PutInt(std::string& s, unsigned v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}

} // namespace

// The default palette range is entries 10 to 245, which leaves ten at each end, the ones Windows
// keeps for its system colours on a 256-colour display. A flicID of -1 selects the file path in
// ReadFrame, where the zero hFlic makes it return false until Init has run.
Flic::Flic()
    : flicHead(), hFlicRes(0), flicID(-1), hFlic(0), pFlicData(nullptr), pFlic(nullptr),
      pFrame2(nullptr), pResEnd(nullptr), xOff(0), yOff(0), colorData(), palOffset(10),
      nColors(236), CTabChanged(0), hRect(0), hFrame(0), pRect(nullptr), pFrame(nullptr),
      FrameIndex(0), RectIndex(0), pPlayScreen(nullptr), totalRectCount(0), minFrameCount(0),
      maxFrameCount(0), hTimer(-1), pGW(nullptr), pLoopCallback(nullptr), pEndCallback(nullptr) {
    name[0] = 0;
}

Flic::~Flic() {
    // A running timer would go on calling into an animation that is gone.
    if (hTimer != -1) RESETTIMER(hTimer);
    Release();
    if (PCURFLIC == this) PCURFLIC = nullptr;
}

// Each block is unlocked before it is disposed of or released, and the pointers into it are
// cleared afterwards. Both Init forms call this first, so one object can be opened again on
// another animation.
void Flic::Release() {
    if (hFlic) {
        MSHUNLOCK(hFlic);
        MSDISPOSEHANDLE(hFlic);
        hFlic = 0;
    }
    for (Handle* h : {&hRect, &hFrame})
        if (*h) {
            MSHUNLOCK(*h);
            MSDISPOSEHANDLE(*h);
            *h = 0;
        }
    pRect = nullptr;
    pFrame = nullptr;
    if (hFlicRes) {
        UnlockRes(hFlicRes);
        ReleaseRes(hFlicRes);
        hFlicRes = 0;
    }
    flicFile.Close();
    flicID = -1;
    pFlicData = pFlic = pFrame2 = pResEnd = nullptr;
}

void Flic::Prepare(const UChar* pHeader) {
    flicHead = ParseHead(pHeader);
    tagRECT r{0, 0, Int(Min<UInt>(flicHead.width, 0x7FFF)),
              Int(Min<UInt>(flicHead.height, 0x7FFF))};
    // The pixel map must have its new size before the first NextFrame, since the decoders draw
    // into it.
    ResizePort(&r);
    // An FLI header has no frame offsets, so its frames start right after the 128 bytes. Its speed
    // counts seventieths of a second and is turned into milliseconds: 5 becomes 5000 / 70 = 71.
    if (flicHead.type == FLI_TYPE) {
        flicHead.oframe1 = Long(kHeadSize);
        flicHead.speed = Long(int32_t(uint32_t(flicHead.speed) * 1000u) / 70);
    }
    std::memset(colorData, 0, sizeof colorData);
    CTabChanged = 0;
    RectIndex = FrameIndex = 0;
    hTimer = -1;
}

void Flic::Init(const char* filename) {
    Release();
    if (!filename || !flicFile.Open(filename)) {
        GUI.Log((std::string("Error: FLIC file not found. ") + (filename ? filename : "")).c_str());
        return;
    }
    std::snprintf(name, sizeof name, "%s", filename);
    // Zeroed so that a file shorter than a header leaves the unread fields at 0.
    UChar raw[kHeadSize] = {};
    flicFile.Read(raw, Min<Long>(Long(kHeadSize), flicFile.Size()));
    Prepare(raw);
    // The first frame is where the header says (the same as seeking oframe1 − 128 on, without
    // the subtraction that a hostile value would overflow).
    if (flicHead.type == FLC_TYPE) flicFile.Position(flicHead.oframe1);
    // One buffer serves every frame of a file, so pFlic stays at its start; for a resource it
    // moves through the data instead. If the allocation fails, ReadFrame refuses to read.
    hFlic = MSALLOCATEHANDLE(FLICBUFFERSIZE);
    pFlicData = pFlic = hFlic ? static_cast<UChar*>(MSHLOCK(hFlic)) : nullptr;
    NextFrame();
    pFrame2 = pFlic;
}

void Flic::Init(const char* filename, int pO, int nC) {
    // Set before Init, which already decodes a frame and passes palOffset to the decoders.
    palOffset = Int(pO);
    nColors = Int(nC);
    Init(filename);
}

void Flic::Init(unsigned ID) {
    Release();
    UInt hRes = GetRes(kResFlic, UInt(ID));
    if (!hRes) {
        GUI.Log("Error: FLIC resource not found - ", long(ID));
        return;
    }
    hFlicRes = hRes;
    const UChar* pRes = static_cast<const UChar*>(LockRes(hRes));
    const size_t bytes = pRes ? size_t(MSGETRSRCSIZE(hRes)) : 0;
    std::snprintf(name, sizeof name, "%u.FLC", ID & 0xFFFF);
    flicID = Int(ID);
    UChar raw[kHeadSize] = {};
    if (pRes) std::memcpy(raw, pRes, Min(bytes, kHeadSize));
    Prepare(raw);
    pResEnd = pRes ? pRes + bytes : nullptr;
    // The header's offset is held between 0 and the resource's size. An offset past the end
    // becomes the end itself, where ReadFrame finds no room for a frame header and returns false.
    const size_t first = size_t(Min<ULong>(ULong(Max<Long>(flicHead.oframe1, 0)), bytes));
    pFlicData = pFlic = pRes ? pRes + first : nullptr;
    NextFrame();
    // ReadFrame has moved pFlic past the first frame, so this marks the one after it, where Reset
    // goes back to.
    pFrame2 = pFlic;
}

void Flic::Init(unsigned ID, int pO, int nC) {
    palOffset = Int(pO);
    nColors = Int(nC);
    Init(ID);
}

// True means that a frame header was consumed, even when the frame is empty or too large and no
// data comes back; false means that no further header could be read. Callers must therefore look
// at the size as well as the result.
bool Flic::ReadFrame(FRAMEHEAD* pHead, const UChar** ppData, size_t* pSize) {
    *ppData = nullptr;
    *pSize = 0;
    if (flicID == -1) {
        Long at = 0;
        if (!hFlic || !flicFile.GetPosition(&at)) return false;
        const Long left = flicFile.Size() - at;
        UChar raw[kFrameHeadSize];
        if (left < Long(kFrameHeadSize) || !flicFile.Read(raw, Long(kFrameHeadSize))) return false;
        *pHead = ParseFrame(raw);
        // A size near the lowest 32-bit value must not wrap.
        const int64_t body = int64_t(pHead->size) - int64_t(kFrameHeadSize);
        if (body <= 0) return true;
        // A frame larger than the buffer is passed over undecoded.
        if (body > FLICBUFFERSIZE) {
            flicFile.Seek(Long(Min<int64_t>(body, 0x7FFFFFFF)));
            return true;
        }
        // A truncated file gives what is left: a frame claiming 1016 bytes with 516 remaining has
        // a body of 1000 but yields 500.
        const Long have = Long(Min<int64_t>(body, left - Long(kFrameHeadSize)));
        // The cast is sound for a file because pFlic then points into the buffer allocated by
        // Init, not into resource memory.
        UChar* buffer = const_cast<UChar*>(pFlic);
        if (have > 0 && flicFile.Read(buffer, have)) {
            *ppData = buffer;
            *pSize = size_t(have);
        }
        return true;
    }
    if (!pFlic || size_t(pResEnd - pFlic) < kFrameHeadSize) return false;
    *pHead = ParseFrame(pFlic);
    pFlic += kFrameHeadSize;
    const int64_t body = int64_t(pHead->size) - int64_t(kFrameHeadSize);
    const size_t have = body > 0 ? Min(size_t(body), size_t(pResEnd - pFlic)) : 0;
    *ppData = pFlic;
    *pSize = have;
    // Moves by the clipped length, so pFlic never passes pResEnd.
    pFlic += have;
    return true;
}

// A frame that cannot be read, or has no data, leaves the pixels as they were, so the previous
// picture stays.
void Flic::NextFrame() {
    FRAMEHEAD frame;
    const UChar* pData;
    size_t n;
    if (ReadFrame(&frame, &pData, &n) && n > 0) WalkChunks(pData, n, &frame, false);
}

// The length is taken from the frame header, so pData must point just past that header and hold
// frame->size - 16 bytes.
void Flic::DecodeFrame(const UChar* pData, const FRAMEHEAD* frame) {
    if (pData && frame && frame->size > Long(kFrameHeadSize))
        WalkChunks(pData, size_t(frame->size) - kFrameHeadSize, frame, false);
}

// With mark set, the decoders' RECT variants are used, and pixels a frame changes are to read 255
// for ScanForRect. The walk ends at the chunk count or when fewer than 6 bytes remain, whichever
// comes first.
void Flic::WalkChunks(const UChar* pData, size_t n, const FRAMEHEAD* frame, bool mark) {
    const UChar* p = pData;
    const UChar* const end = pData + n;
    const FlicTarget t{BaseAddr() ? PixelMap(0, 0) : nullptr, Stride(), width, height,
                       UChar(palOffset)};
    for (Int i = 0; i < frame->chunks && size_t(end - p) >= kChunkHeadSize; i++) {
        const Long chunkSize = LongAt(p);
        const UInt type = IntAt(p + 4);
        // A chunk that claims less than its own header would never move on.
        if (chunkSize < Long(kChunkHeadSize)) break;
        // A chunk that claims 100 bytes with 40 left is cut to those 40.
        const UChar* chunkEnd = size_t(chunkSize) < size_t(end - p) ? p + chunkSize : end;
        const UChar* data = p + kChunkHeadSize;
        switch (type) {
        case COLOR_256:
        case COLOR_64:
            // Palette chunks change no pixels, so marking passes over them and leaves colorData
            // alone.
            if (mark) break;
            if (type == COLOR_256)
                MSDECODECOLOR256(data, chunkEnd, colorData);
            else
                MSDECODECOLOR64(data, chunkEnd, colorData);
            CTabChanged = 1;
            break;
        case DELTA_FLC:
            (mark ? MSDECODEDELTAFLCRECT : MSDECODEDELTAFLC)(data, chunkEnd, t);
            break;
        case DELTA_FLI:
            (mark ? MSDECODEDELTAFLIRECT : MSDECODEDELTAFLI)(data, chunkEnd, t);
            break;
        case BYTE_RUN:
            (mark ? MSDECODEBYTERUNRECT : MSDECODEBYTERUN)(data, chunkEnd, t);
            break;
        case BLACK:
            // Black and literal chunks replace the whole picture, so marking them sets every
            // pixel.
            FillColor(mark ? 255 : GSYSBLACK);
            break;
        case FLI_COPY:
            if (mark)
                FillColor(255);
            else
                MSDECODELITERAL(data, chunkEnd, t);
            break;
        default:
            break;
        }
        // Steps by the chunk's stated size, not by what a decoder used, so unknown types are
        // skipped and the next chunk is still found.
        p = chunkEnd;
    }
}

Screen* Flic::Target() {
    if (pPlayScreen) return pPlayScreen;
    return pGW;
}

// Returns 1 while frames remain and 0 after the last. With 3 frames the first two calls decode a
// successor, and the third calls Reset, which also stops the timer.
UChar Flic::ShowFrame() {
    Screen* target = Target();
    // New colours go in before the pixels that use them are copied. Without a target or a colour
    // table the flag stays set, and a later call applies them.
    if (CTabChanged && target && target->ColorTable()) {
        CTable& table = *target->ColorTable();
        table.Fill(palOffset, nColors, colorData);
        CTabChanged = 0;
        ColorSync(table);
    }
    tagRECT r{0, 0, width, height};
    if (target)
        CopyToScreen(*target, &r, &r);
    else
        GUI.Log("Error: NULL Port in CopyToScreen");
    FrameIndex++;
    if (FrameIndex < Int(flicHead.frames)) {
        NextFrame();
        return 1;
    }
    Reset();
    return 0;
}

void Flic::LoadFrame(int frame, CTable& rfCTab) {
    pFlic = pFlicData;
    for (FrameIndex = 0; FrameIndex < frame; FrameIndex++)
        NextFrame();
    // If TableOrNull gives no table, CTabChanged stays set and the colours wait for ShowFrame.
    CTable* pCTab = TableOrNull(&rfCTab);
    if (CTabChanged && pCTab) {
        pCTab->Fill(palOffset, nColors, colorData);
        CTabChanged = 0;
    }
}

void Flic::Reset() {
    pFlic = pFrame2;
    RectIndex = FrameIndex = 0;
    if (flicID == -1) flicFile.Position(flicHead.oframe1);
    if (hTimer != -1) {
        RESETTIMER(hTimer);
        hTimer = -1;
    }
}

// ---- playback ---------------------------------------------------------------------------------

void Flic::StartTimer(void (*pfTimer)(int, int)) {
    // Set before the timer is armed, because the callback looks for its animation here.
    PCURFLIC = this;
    // A playback started again while it runs gives up its old slot first.
    if (hTimer != -1) RESETTIMER(hTimer);
    const Int slot = SETTIMER(pfTimer, int(flicHead.speed & 0xFFFF), int(flicHead.frames));
    // SETTIMER's 0 is turned into -1, the value the other methods test for as no timer.
    hTimer = slot ? slot : Int(-1);
}

void Flic::Play(MagicWin& rfGW) {
    pGW = PCURMW = &rfGW;
    // Target prefers a screen over a window, so one left from an earlier PlayToScreen has to be
    // cleared.
    pPlayScreen = nullptr;
    rfGW.LoadFlic(*this);
    StartTimer(FLICTIMER);
}

void Flic::Play(MagicWin& rfGW, int xO, int yO) {
    xOff = Int(xO);
    yOff = Int(yO);
    Play(rfGW);
}

void Flic::PlayToScreen(Screen& rfSC) {
    pPlayScreen = PCURSC = &rfSC;
    StartTimer(FLICTIMER);
}

void Flic::PlayToScreen(Screen& rfSC, int xO, int yO) {
    xOff = Int(xO);
    yOff = Int(yO);
    PlayToScreen(rfSC);
}

void Flic::Loop(MagicWin& rfGW) {
    pGW = PCURMW = &rfGW;
    pPlayScreen = nullptr;
    rfGW.LoadFlic(*this);
    StartTimer(FLICLOOPEDTIMER);
    // FLICLOOPEDTIMER calls Loop again for each repeat, so the callback runs at the start of every
    // pass, the first included.
    DoLoopCallback();
}

void Flic::LoopToScreen(Screen& rfSC) {
    pPlayScreen = PCURSC = &rfSC;
    StartTimer(FLICLOOPEDTIMER);
    DoLoopCallback();
}

void FLICTIMER(int, int reps) {
    Flic* f = PCURFLIC;
    if (!f) return;
    f->ShowFrame();
    if (reps == 0) {
        // Runs while the animation is still loaded in its window. The callback must not destroy
        // the animation, since UnloadFlic is called on it next.
        f->DoEndCallback();
        f->UnloadFlic();
    }
}

void FLICLOOPEDTIMER(int, int reps) {
    Flic* f = PCURFLIC;
    if (!f) return;
    f->ShowFrame();
    if (reps != 0) return;
    // Rewinds and drops the old timer; Loop or LoopToScreen then arms a new one for the next pass.
    f->Reset();
    if (f->PlaysToScreen()) {
        if (PCURSC) f->LoopToScreen(*PCURSC);
    } else if (PCURMW) {
        f->Loop(*PCURMW);
    }
}

void Flic::UnloadFlic() {
    // Only the window form of playback calls LoadFlic, so there is nothing to undo for a screen.
    if (!pPlayScreen && pGW) pGW->UnloadFlic();
}

// ---- change rectangles ------------------------------------------------------------------------

void Flic::PrepareFlic() {
    totalRectCount = 0;
    // Starts high so that the first frame's count replaces it through Min.
    minFrameCount = 32000;
    maxFrameCount = 0;
    RectIndex = 0;
    if (!hRect) {
        hRect = MSALLOCATEHANDLE(Long(sizeof(tagRECT)) * FLICMAXRECTS);
        pRect = hRect ? static_cast<tagRECT*>(MSHLOCK(hRect)) : nullptr;
    }
    if (!hFrame) {
        hFrame = MSALLOCATEHANDLE(Long(sizeof(Int)) * FLICMAXRECTS);
        pFrame = hFrame ? static_cast<Int*>(MSHLOCK(hFrame)) : nullptr;
    }
    if (!pRect || !pFrame) return;
    // For a resource animation LoadRectResource returns SUCCESS even when it finds no rectangles,
    // so the calculation below is reached only for files.
    if (LoadRectResource() == SUCCESS) return;
    for (FrameIndex = 0; FrameIndex < Int(flicHead.frames); FrameIndex++) {
        FRAMEHEAD frame;
        const UChar* pData;
        size_t n;
        // A missing frame or one of another type ends the work before SaveRectResource, so no
        // partial set is written.
        if (!ReadFrame(&frame, &pData, &n) || frame.type != FRAME_TYPE) return;
        NextFrameRect(pData, &frame);
    }
    GUI.Log("Total rects calculated:", long(totalRectCount));
    SaveRectResource();
}

void Flic::NextFrameRect(const UChar* pData, const FRAMEHEAD* head) {
    // The pixel map serves as the marking surface here, so the decoded picture is lost. Starting
    // from 0 makes 255 stand for changed pixels only.
    FillColor(0);
    if (pData && head->size > 4 && head->size > Long(kFrameHeadSize))
        WalkChunks(pData, size_t(head->size) - kFrameHeadSize, head, true);
    UInt count = 0;
    if (BaseAddr())
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                // ScanForRect clears each pixel it takes in, the starting one included, so no
                // pixel begins or joins a second rectangle.
                if (*PixelMap(short(x), short(y)) != 255) continue;
                const tagRECT r = ScanForRect(x, y);
                // The tables end at their size; further rectangles are counted but not kept.
                if (pRect && pFrame && RectIndex < FLICMAXRECTS) {
                    pRect[RectIndex] = r;
                    pFrame[RectIndex] = FrameIndex;
                    RectIndex++;
                }
                count++;
            }
    // Counts rectangles that did not fit the tables too, so this can exceed RectIndex;
    // SaveRectResource takes the smaller of the two.
    totalRectCount = UInt(totalRectCount + count);
    minFrameCount = Min(minFrameCount, count);
    maxFrameCount = Max(maxFrameCount, count);
}

// Grows a rectangle from one changed pixel, with right and bottom exclusive. A pixel joins when
// its 8-pixel surround touches or overlaps the rectangle on both axes. Away from the edges, a
// start at x = 20 spans 20 to 21: x = 29 joins, as 1 + 17 >= 38 - 20, but x = 30 does not, as 18 <
// 39 - 20.
tagRECT Flic::ScanForRect(int seedX, int seedY) {
    tagRECT r{Int(seedX), Int(seedY), Int(seedX + 1), Int(seedY + 1)};
    const int kH = 8, kV = 8; // how far a changed pixel may lie from the rectangle and still join
    int blankRows = 0;
    for (int y = seedY; y < height && BaseAddr(); y++) {
        bool joined = false;
        // The first row starts at the seed because NextFrameRect scans left to right and has
        // already dealt with the pixels before it.
        for (int x = y == seedY ? seedX : 0; x < width; x++) {
            UChar* p = PixelMap(short(x), short(y));
            if (*p != 255) continue;
            const int wl = Max(x - kH, 0), wr = Min(x + kH + 1, int(width));
            const int wt = Max(y - kV, 0), wb = Min(y + kV + 1, int(height));
            const bool across =
                (r.right - r.left) + (wr - wl) >= Max(int(r.right), wr) - Min(int(r.left), wl);
            const bool down =
                (r.bottom - r.top) + (wb - wt) >= Max(int(r.bottom), wb) - Min(int(r.top), wt);
            if (!across || !down) continue;
            if (x < r.left)
                r.left = Int(x);
            else if (x >= r.right)
                r.right = Int(x + 1);
            if (y < r.top)
                r.top = Int(y);
            else if (y >= r.bottom)
                r.bottom = Int(y + 1);
            *p = 0;
            joined = true;
        }
        // Eight rows without a joining pixel may still be bridged by the next; after a ninth,
        // every later row is out of reach.
        if (joined)
            blankRows = 0;
        else if (++blankRows > kV)
            break;
    }
    return r;
}

namespace {

// The rectangle file's name: the animation's without its last four characters, then ".frr".
std::string RectFileName(const char* name) {
    // Drops four characters without looking for a dot: "intro.flc" becomes "intro.frr", and a name
    // shorter than four leaves just ".frr".
    std::string s = name;
    s.resize(s.size() >= 4 ? s.size() - 4 : 0);
    return s + ".frr";
}

} // namespace

SResult Flic::SaveRectResource() {
    if (!pRect || !pFrame) return FAILED;
    DiskFile file;
    if (!file.New(RectFileName(name).c_str())) return FAILED;
    const unsigned n = Min<unsigned>(totalRectCount, unsigned(RectIndex));
    std::string out;
    // The animation's creation value comes first, low half before high, and LoadRectResource
    // compares it to reject rectangles made for another animation. The count, the frame numbers
    // and the rectangles follow, so 3 rectangles take 4 + 2 + 6 + 24 = 36 bytes.
    PutInt(out, unsigned(flicHead.created) & 0xFFFF);
    PutInt(out, unsigned(ULong(flicHead.created) >> 16));
    PutInt(out, n);
    for (unsigned i = 0; i < n; i++)
        PutInt(out, unsigned(pFrame[i]) & 0xFFFF);
    for (unsigned i = 0; i < n; i++)
        for (Int v : {pRect[i].left, pRect[i].top, pRect[i].right, pRect[i].bottom})
            PutInt(out, unsigned(v) & 0xFFFF);
    const Int ok = file.Write(reinterpret_cast<const UChar*>(out.data()), Long(out.size()));
    file.Close();
    return ok ? SUCCESS : FAILED;
}

namespace {

// Reads n, the frame numbers and the rectangles after the stamp; false when the data is short.
bool ReadRects(const UChar* p, size_t bytes, tagRECT* pRect, Int* pFrame, UInt* pCount,
               Long* pIndex) {
    if (bytes < 2) return false;
    const size_t n = Min<size_t>(IntAt(p), size_t(FLICMAXRECTS));
    // Each entry takes 2 bytes for its frame and 8 for its rectangle, so 3 need 32. Checking
    // before the loop leaves the tables and counts untouched when data is short.
    if (bytes < 2 + 10 * n) return false;
    for (size_t i = 0; i < n; i++) {
        pFrame[i] = Int(IntAt(p + 2 + 2 * i));
        // The rectangles follow all the frame numbers: with n = 3, entry 1 has its frame at byte 4
        // and its rectangle at byte 16.
        const UChar* q = p + 2 + 2 * n + 8 * i;
        pRect[i] = tagRECT{Int(IntAt(q)), Int(IntAt(q + 2)), Int(IntAt(q + 4)), Int(IntAt(q + 6))};
    }
    *pCount = UInt(n);
    *pIndex = Long(n);
    return true;
}

} // namespace

SResult Flic::LoadRectResource() {
    // For a file, each FAILED below makes PrepareFlic calculate the rectangles itself.
    if (flicID == -1) {
        if (!pRect || !pFrame) return FAILED;
        DiskFile file;
        if (!file.Open(RectFileName(name).c_str())) return FAILED;
        const Long bytes = file.Size();
        // Six bytes are the least that hold the creation value and the count.
        if (bytes < 6) return FAILED;
        std::string data(size_t(bytes), '\0');
        UChar* p = reinterpret_cast<UChar*>(&data[0]);
        if (!file.Read(p, bytes) || LongAt(p) != flicHead.created) return FAILED;
        return ReadRects(p + 4, size_t(bytes) - 4, pRect, pFrame, &totalRectCount, &RectIndex)
                   ? SUCCESS
                   : FAILED;
    }
    UInt hRes = GetRes(kResRects, UInt(flicID));
    // No rectangles is a valid outcome for a resource; the counts stay at the zeros PrepareFlic
    // set. A creation value that differs ends the same way.
    if (!hRes) return SUCCESS;
    const UChar* p = static_cast<const UChar*>(LockRes(hRes));
    const size_t bytes = p ? size_t(MSGETRSRCSIZE(hRes)) : 0;
    if (p && pRect && pFrame && bytes >= 4 && LongAt(p) == flicHead.created)
        ReadRects(p + 4, bytes - 4, pRect, pFrame, &totalRectCount, &RectIndex);
    // The entries have been copied into the tables by now, so the resource need not stay locked.
    UnlockRes(hRes);
    ReleaseRes(hRes);
    return SUCCESS;
}
