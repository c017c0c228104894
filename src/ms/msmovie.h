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
void MSCLOSEMOVIE();
// Null when the file cannot be opened for playing inside the window.
MSMovie* MSMOVIEOPEN(MSScreenPort* pScreen, char* filename);
void MSMOVIEPLAY(MSScreenPort* pScreen, MSMovie* pMovie);
void MSMOVIERESET(MSMovie* pMovie);
void MSGETMOVIERECT(MSMovie* pMovie, tagRECT* r);
void MSMOVIECOLORMAPMODE(MSMovie* pMovie, char mode);
void MSMOVIESHUTDOWN(MSMovie* pMovie);
void MSDISPOSEMOVIE(MSMovie* pMovie);
MSScreenPort* MSOPENMOVIEWINDOW(const char* title, Int style, Int x, Int y, Int w, Int h,
                                MSScreenPort* parent);
void MSMOVIEWININIT(MovieWin* pMW, MSScreenPort* p);
