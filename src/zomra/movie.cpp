// MovieWin's operations: forwarders to the machine layer's movie operations.
#include "zomra/movie.h"

// Ties one video at a time to the window through pMovie, which Load sets and Shutdown clears. The
// operations on a video do nothing while pMovie is null, so they may be called before Load or
// after it has failed.
MovieWin::MovieWin() : pMovie(nullptr), pfMovieEnded(nullptr) {}

MovieWin::~MovieWin() {
    Shutdown();
}

void MovieWin::Init(const char* title, short style, short x, short y, short w, short h) {
    Screen::InitMovieWin(title, style, x, y, w, h);
    MSMOVIEWININIT(this, pScreen);
    ClearEventTable();
}

void MovieWin::Init(const char* title, short style, short x, short y, short w, short h,
                    Screen& parent) {
    Screen::InitMovieWin(title, style, x, y, w, h, parent);
    MSMOVIEWININIT(this, pScreen);
    ClearEventTable();
}

UInt MovieWin::Load(char* filename) {
    pMovie = MSMOVIEOPEN(pScreen, filename);
    return pMovie ? 1 : 0;
}

void MovieWin::Play() {
    if (!pMovie) return;
    MSMOVIEPLAY(pScreen, pMovie);
    MSSETFOCUS(pScreen);
}

// The video is shut down before its record is released. Clearing pMovie lets the destructor call
// this again after an explicit Shutdown without releasing the record twice.
void MovieWin::Shutdown() {
    if (!pMovie) return;
    MSMOVIESHUTDOWN(pMovie);
    MSDISPOSEMOVIE(pMovie);
    pMovie = nullptr;
}

void MovieWin::Reset() {
    if (pMovie) MSMOVIERESET(pMovie);
}

void MovieWin::GetMovieRect(tagRECT* r) {
    if (pMovie && r) MSGETMOVIERECT(pMovie, r);
}

void MovieWin::SetColorMapMode(char mode) {
    if (pMovie) MSMOVIECOLORMAPMODE(pMovie, mode);
}

void MovieWin::MovieEnded() {
    if (pfMovieEnded) pfMovieEnded();
}
