// Sound: wave sounds, MIDI music and CD audio tracks, and the callbacks at the natural end of a
// MIDI file or a CD track.
#pragma once

// Called when a MIDI file or a CD track has played to its end.
typedef void (*PFSOUNDCALLBACK)();

// The end callbacks set by SETMIDICALLBACK and SETCDCALLBACK; null: none.
extern PFSOUNDCALLBACK PFMIDI;
extern PFSOUNDCALLBACK PFCD;

// Plays a wave file once without waiting, in place of the sound playing before; the form with a
// resource number plays nothing.
void PLAYSND(char* filename);
void PLAYSND(unsigned ID);
// Plays a wave file over and over until CLOSESND.
void LOOPSND(char* filename);
// The system's default warning sound.
void SYSTEMBEEP();
// Plays a MIDI file, replacing one that plays.
void PLAYMIDI(char* filename);
// Sets the callback for the end of the MIDI file (null: none); MIDICALLBACK calls it.
void SETMIDICALLBACK(void (*pFunc)());
void MIDICALLBACK();
// Plays an audio CD track, counting from 1.
void PLAYCDTRACK(unsigned char track);
// Sets the callback for the end of the CD track (null: none); CDCALLBACK calls it.
void SETCDCALLBACK(void (*pFunc)());
void CDCALLBACK();
// Stop and close the MIDI music, the wave sound or the CD audio.
void CLOSEMIDI();
void CLOSESND();
void CLOSECD();
