// MovieWin: an event window that plays a video file in its client area and says when the video
// has played to its end.
#pragma once

#include "global/basetype.h"
#include "ms/msmovie.h"
#include "zomra/eventwin.h"

// A window that plays one video file in its client area; see SetMovieEnded for the end.
class MovieWin : public EventWin {
  public:
    // A window not yet open; Init opens it.
    MovieWin();
    // A loaded video is shut down and released with its window.
    ~MovieWin();

    // Opens the window (as a child of parent in the second form) without a colour table; the video
    // brings its own palette.
    void Init(const char* title, short style, short x, short y, short w, short h);
    void Init(const char* title, short style, short x, short y, short w, short h, Screen& parent);

    // 1 when the video was opened. A video loaded before stays open.
    UInt Load(char* filename);
    // Plays the loaded video from where it stands and focuses the window; nothing without a video.
    void Play();
    // Closes and releases the video; the window stays.
    void Shutdown();
    // Back to the first frame.
    void Reset();
    // The video's frame size; the rectangle is left as it is without a video.
    void GetMovieRect(tagRECT* r);
    // Sets the callback for the video playing to its end; null: none. MovieEnded calls it.
    void SetMovieEnded(void (*pf)()) { pfMovieEnded = pf; }
    // Non-zero: the video realises its palette in the background (the default); 0: normally.
    void SetColorMapMode(char mode);
    // The machine record of the loaded video; null: none.
    struct MSMovie* MSMovie() {
        return pMovie;
    }
    void MovieEnded();

  private:
    struct MSMovie* pMovie;
    void (*pfMovieEnded)();
};
