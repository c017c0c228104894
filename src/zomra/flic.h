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
    // The whole file's size in bytes.
    Long size;
    UInt type; // 0xAF11 FLI, 0xAF12 FLC
    // The number of frames, not counting the ring frame.
    UInt frames;
    // The frame size in pixels and the bits per pixel (8).
    UInt width;
    UInt height;
    UInt depth;
    UInt flags;     // 3 when the file was written completely
    Long speed;     // milliseconds per frame (an FLI's 1/70 s units are converted at Init)
    UInt reserved1; // unused
    Long created;   // creation time; it also ties a ".frr" file to the animation
    Long creator;   // serial number of the program that wrote it
    Long updated;   // time of the last change
    Long updater;   // serial number of the program that changed it last
    UInt aspect_dx; // pixel aspect ratio, x to y
    UInt aspect_dy;
    // File offsets of the first and second frame (FLC only).
    Long oframe1;
    Long oframe2;
};

// The 16 bytes ahead of each frame.
struct FRAMEHEAD {
    Long size;  // including these 16 bytes
    UInt type;  // 0xF1FA
    Int chunks; // the number of chunks in the frame
};

// The 6 bytes ahead of each chunk.
struct CHUNKHEAD {
    Long size; // including these 6 bytes
    UInt type;
};

// The header and frame type words.
const UInt FLI_TYPE = 0xAF11;
const UInt FLC_TYPE = 0xAF12;
const UInt FRAME_TYPE = 0xF1FA;
// The largest frame, in bytes, that a file animation is read in one piece.
const Long FLICBUFFERSIZE = 310000;
// The most change rectangles kept for one animation.
const Long FLICMAXRECTS = 60000;

// The chunk types the decoder knows; other chunks are skipped.
enum FlicChunk : UInt {
    COLOR_256 = 4,
    DELTA_FLC = 7,
    COLOR_64 = 11,
    DELTA_FLI = 12,
    BLACK = 13,
    BYTE_RUN = 15,
    FLI_COPY = 16,
};

// Called when an animation loops back to its start or plays to its end.
typedef void (*PFFLICCALLBACK)();

// An FLI or FLC animation, its current frame held in the object's own port.
class Flic : public GRPort {
  public:
    // An empty animation; Init loads one.
    Flic();
    // Stops its timer and frees the animation's data.
    ~Flic();

    // Loads the animation from a file or from the "FLIC" resource ID and decodes its first frame;
    // pO and nC give the palette range (offset, count) its colours go to. A missing file or
    // resource is logged and leaves the object empty.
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

    // Set the callbacks for each new pass of a loop and for the end of a single play; null: none.
    // DoLoopCallback and DoEndCallback call them.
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
    // Decodes the next frame into the port without showing it.
    void NextFrame();
    // Decodes one frame's chunk data (after its 16-byte header) into the port.
    void DecodeFrame(const UChar* pData, const FRAMEHEAD* frame);
    // Decodes frames from the start up to frame (from 0) and fills rfCTab with its colours.
    void LoadFrame(int frame, CTable& rfCTab);
    // Goes back to the first frame after the ring start and stops the playback timer.
    void Reset();
    // Detaches the animation from the transition window it plays in.
    void UnloadFlic();

    // Computes the change rectangles of every frame, or reads them from the ".frr" file beside
    // the animation, and saves them there when computed.
    void PrepareFlic();
    // Writes and reads the ".frr" file of change rectangles; FAILED when it cannot.
    SResult SaveRectResource();
    SResult LoadRectResource();
    // Marks the pixels one frame changes and adds the rectangles that cover them.
    void NextFrameRect(const UChar* pData, const FRAMEHEAD* head);
    // The rectangle grown from a changed pixel over the changed pixels near it (within 8 pixels).
    tagRECT ScanForRect(int seedX, int seedY);

    // The header, the 768-byte palette (R, G, B, 0-255) of the last colour chunk and whether it
    // changed since it was last shown.
    const FLICHEAD& Header() const { return flicHead; }
    const UChar* Colors() const { return colorData; }
    bool ColorsChanged() const { return CTabChanged != 0; }
    // The playback timer's slot; -1 when not playing.
    Int Timer() const { return hTimer; }
    // The number of the frame decoded last, from 0.
    Int Frame() const { return FrameIndex; }
    // The change rectangles of PrepareFlic and the frame each belongs to.
    UInt RectCount() const { return totalRectCount; }
    const tagRECT* Rects() const { return pRect; }
    const Int* RectFrames() const { return pFrame; }
    // The window the animation plays in; null when it does not play.
    Screen* Target();
    // Whether it plays onto a bare screen rather than a transition window.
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
    Int xOff, yOff;
    UChar colorData[768];
    Int palOffset;
    Int nColors;
    UChar CTabChanged;
    Handle hRect, hFrame;
    tagRECT* pRect;
    Int* pFrame;
    Int FrameIndex;
    Long RectIndex; // up to 60,000 entries, past what 16 bits hold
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
// The transition window or the screen the current animation plays in.
extern MagicWin* PCURMW;
extern Screen* PCURSC;

// The timer callbacks of a single play and of a loop: show a frame, and at the end (reps 0) call
// the end callback or start the next pass.
void FLICTIMER(int slot, int reps);
void FLICLOOPEDTIMER(int slot, int reps);
