// Machine side of movie windows: the record of one open video and the operations that open,
// play, rewind and close it through the platform's digital-video device.
#pragma once

#include <cstdint>

#include "global/basetype.h"
#include "ms/mswin.h"

class MovieWin;

// One open video; it lives in a locked 12-byte handle block from MSMOVIEOPEN to MSDISPOSEMOVIE.
struct MSMovie {
    Handle hMovie;      // the block holding this record
    Handle hWnd;        // not set by the library
    UInt wDeviceID;     // the open video device
    Handle hMovieWnd;   // the playback window inside the movie window
    ULong colorMapMode; // the palette realisation flags given to the device
};
typedef MSMovie* MSMoviePtr;

// Opens "avivideo" without a file so that the video driver stays loaded; 1 on success.
UInt MSMOVIEINIT();
// Closes the driver MSMOVIEINIT keeps loaded.
void MSCLOSEMOVIE();
// Opens the video file in a playback window inside pScreen's client area; null when it cannot be
// opened for playing there.
MSMovie* MSMOVIEOPEN(MSScreenPort* pScreen, char* filename);
// Plays the video; pScreen's window is told when it ends.
void MSMOVIEPLAY(MSScreenPort* pScreen, MSMovie* pMovie);
// Seeks back to the first frame.
void MSMOVIERESET(MSMovie* pMovie);
// The video's frame rectangle.
void MSGETMOVIERECT(MSMovie* pMovie, tagRECT* r);
// Nonzero: realise the video's palette in the background; 0: normally.
void MSMOVIECOLORMAPMODE(MSMovie* pMovie, char mode);
// Closes the video device; MSDISPOSEMOVIE then frees the record.
void MSMOVIESHUTDOWN(MSMovie* pMovie);
void MSDISPOSEMOVIE(MSMovie* pMovie);
// MSOPENWINDOW for a window of "MSMovieClass".
MSScreenPort* MSOPENMOVIEWINDOW(const char* title, Int style, Int x, Int y, Int w, Int h,
                                MSScreenPort* parent);
// Ties the window to its MovieWin, which the movie procedure then finds.
void MSMOVIEWININIT(MovieWin* pMW, MSScreenPort* p);
