// Sound: wave sounds, MIDI music and CD audio tracks, and the callbacks at the natural end of a
// MIDI file or a CD track.
#pragma once

typedef void (*PFSOUNDCALLBACK)();

extern PFSOUNDCALLBACK PFMIDI;
extern PFSOUNDCALLBACK PFCD;

void PLAYSND(char* filename);
void PLAYSND(unsigned ID);
void LOOPSND(char* filename);
void SYSTEMBEEP();
void PLAYMIDI(char* filename);
void SETMIDICALLBACK(void (*pFunc)());
void MIDICALLBACK();
void PLAYCDTRACK(unsigned char track);
void SETCDCALLBACK(void (*pFunc)());
void CDCALLBACK();
void CLOSEMIDI();
void CLOSESND();
void CLOSECD();
