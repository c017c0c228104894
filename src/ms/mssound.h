// Machine side of sound: wave sounds, the MIDI sequencer, the CD drive and the hidden window
// that receives the devices' completion notices.
#pragma once

#include <cstdint>

#include "global/basetype.h"

// The notification window (0 until MSSOUNDINIT), the open sequencer and CD devices, the device
// through which the tray was opened (0 for none), and the disc's track count.
extern Handle HMCIWND;
extern UInt GMIDI;
extern UInt GCD;
extern UInt LCD;
extern Int gCDTracks;

// Makes the hidden notification window; MSSOUNDCLOSE closes every device and destroys it.
void MSSOUNDINIT();
void MSSOUNDCLOSE();
// The notification window's procedure: a finished MIDI file or CD track calls its callback.
intptr_t MSMMWINDOWPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

// Wave sounds, without waiting: play a file once (the form by resource number plays nothing),
// play one over and over, stop, and the system's warning sound.
void MSPLAYSOUND(char* filename);
void MSPLAYSOUND(unsigned ID);
void MSLOOPSOUND(char* filename);
void MSCLOSESOUND();
void MSSYSTEMBEEP();

// 0 when the file plays or the user declined to play it without the MIDI mapper; else the
// platform's error code.
Long MSPLAYMIDI(char* lpszMIDIFileName);
// Stops and closes the sequencer.
void MSCLOSEMIDI();

// Open and close the CD audio device; MSCLOSECD stops the playing.
void MSOPENCDDEVICE();
void MSCLOSECDDEVICE();
void MSCLOSECD();
// 1 when the track plays, 0 on failure.
Long MSPLAYCDTRACK(unsigned char bTrack);
// The number of tracks on the disc; -1 on failure.
Int MSGETCDTRACKS();
// Skip to the next or previous track, pause and go on, open and close the tray.
void MSNEXTTRACKCD();
void MSPREVTRACKCD();
void MSPAUSECD();
void MSUNPAUSECD();
void MSOPENCDTRAY();
void MSCLOSECDTRAY();
// The current position (each pointer may be null); 1, or 0 when there is none.
Int MSGETCDINFO(int* minute, int* second, int* track);
