// Flic: FLI and FLC animations from files or "FLIC" resources, decoded frame by frame into the
// object's own port and shown in a transition window or a screen, paced by the library timers;
// and the change rectangles of every frame, computed once and kept in a ".frr" file.
#pragma once

#include "global/basetype.h"
#include "zomra/diskfile.h"
#include "zomra/port.h"

class CTable;
class MagicWin;
class Screen;

// The animation header as stored (128 bytes, little-endian), with its fields in the machine's
// order.
struct FLICHEAD {
    Long size;
    UInt type; // 0xAF11 FLI, 0xAF12 FLC
    UInt frames;
    UInt width;
    UInt height;
    UInt depth;
    UInt flags;
    Long speed; // milliseconds per frame (an FLI's 1/70 s units are converted at Init)
    UInt reserved1;
    Long created;
    Long creator;
    Long updated;
    Long updater;
    UInt aspect_dx;
    UInt aspect_dy;
    Long oframe1;
    Long oframe2;
};

// The 16 bytes ahead of each frame.
struct FRAMEHEAD {
    Long size; // including these 16 bytes
    UInt type; // 0xF1FA
    Int chunks;
};

// The 6 bytes ahead of each chunk.
struct CHUNKHEAD {
    Long size; // including these 6 bytes
    UInt type;
};

const UInt FLI_TYPE = 0xAF11;
const UInt FLC_TYPE = 0xAF12;
const UInt FRAME_TYPE = 0xF1FA;
const Long FLICBUFFERSIZE = 310000;
const Long FLICMAXRECTS = 60000;

enum FlicChunk : UInt {
    COLOR_256 = 4,
    DELTA_FLC = 7,
    COLOR_64 = 11,
    DELTA_FLI = 12,
    BLACK = 13,
    BYTE_RUN = 15,
    FLI_COPY = 16,
};

typedef void (*PFFLICCALLBACK)();

class Flic : public GRPort {
  public:
    Flic();
    ~Flic();

    void Init(const char* filename);
    void Init(const char* filename, int pO, int nC);
    void Init(unsigned ID);
    void Init(unsigned ID, int pO, int nC);

    // Playback under a library timer, one frame per `speed` milliseconds: once or over and
    // over, into a transition window (attached while it plays) or onto a bare screen.
    void Play(MagicWin& rfGW);
    void Play(MagicWin& rfGW, int xO, int yO);
    void PlayToScreen(Screen& rfSC);
    void PlayToScreen(Screen& rfSC, int xO, int yO);
    void Loop(MagicWin& rfGW);
    void LoopToScreen(Screen& rfSC);

    void SetLoopCallback(PFFLICCALLBACK pf) { pLoopCallback = pf; }
    void SetEndCallback(PFFLICCALLBACK pf) { pEndCallback = pf; }
    void DoLoopCallback() {
        if (pLoopCallback) pLoopCallback();
    }
    void DoEndCallback() {
        if (pEndCallback) pEndCallback();
    }

    // Shows the port, then decodes the next frame (1) or goes back to the loop start (0).
    UChar ShowFrame();
    void NextFrame();
    void DecodeFrame(const UChar* pData, const FRAMEHEAD* frame);
    void LoadFrame(int frame, CTable& rfCTab);
    void Reset();
    void UnloadFlic();

    void PrepareFlic();
    SResult SaveRectResource();
    SResult LoadRectResource();
    void NextFrameRect(const UChar* pData, const FRAMEHEAD* head);
    tagRECT ScanForRect(int seedX, int seedY);

    const FLICHEAD& Header() const { return flicHead; }
    const UChar* Colors() const { return colorData; }
    bool ColorsChanged() const { return CTabChanged != 0; }
    Int Timer() const { return hTimer; }
    Int Frame() const { return FrameIndex; }
    UInt RectCount() const { return totalRectCount; }
    const tagRECT* Rects() const { return pRect; }
    const Int* RectFrames() const { return pFrame; }
    Screen* Target();
    bool PlaysToScreen() const { return pPlayScreen != nullptr; }

  private:
    // The frame at the read position: its header and data, or false when there is none.
    void StartTimer(void (*pfTimer)(int, int));
    bool ReadFrame(FRAMEHEAD* pHead, const UChar** ppData, size_t* pSize);
    void WalkChunks(const UChar* pData, size_t size, const FRAMEHEAD* frame, bool mark);
    void Prepare(const UChar* pHeader);
    void Release();

    FLICHEAD flicHead;
    DiskFile flicFile;
    char name[256];
    UInt hFlicRes;
    Int flicID;
    Handle hFlic;
    const UChar* pFlicData;
    const UChar* pFlic;
    const UChar* pFrame2;
    const UChar* pResEnd; // the end of a resource's data
    Long size, used;
    Int xOff, yOff;
    UChar colorData[768];
    Int palOffset;
    Int nColors;
    UChar CTabChanged;
    Handle hRect, hFrame;
    tagRECT* pRect;
    Int* pFrame;
    Int FrameIndex;
    Int RectIndex;
    Screen* pPlayScreen;
    UInt totalRectCount;
    UInt minFrameCount, maxFrameCount;
    Int hTimer;
    MagicWin* pGW;
    PFFLICCALLBACK pLoopCallback;
    PFFLICCALLBACK pEndCallback;
};

// One animation plays at a time: the timer callbacks act on PCURFLIC.
extern Flic* PCURFLIC;
extern MagicWin* PCURMW;
extern Screen* PCURSC;

void FLICTIMER(int slot, int reps);
void FLICLOOPEDTIMER(int slot, int reps);
