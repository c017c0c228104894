// The portable sound interface: forwarders to the machine layer and the two callbacks.
#include "zomra/sound.h"

#include "ms/mssound.h"

// Each pointer holds one function at a time, so setting a new callback replaces the previous one.
PFSOUNDCALLBACK PFMIDI = nullptr;
PFSOUNDCALLBACK PFCD = nullptr;

void PLAYSND(char* filename) {
    MSPLAYSOUND(filename);
}

void PLAYSND(unsigned ID) {
    MSPLAYSOUND(ID);
}

void LOOPSND(char* filename) {
    MSLOOPSOUND(filename);
}

void SYSTEMBEEP() {
    MSSYSTEMBEEP();
}

void PLAYMIDI(char* filename) {
    MSPLAYMIDI(filename);
}

void SETMIDICALLBACK(void (*pFunc)()) {
    PFMIDI = pFunc;
}

// The pointer stays set after the call, so the same function runs again at the next end until it
// is replaced or cleared.
void MIDICALLBACK() {
    if (PFMIDI) PFMIDI();
}

void PLAYCDTRACK(unsigned char track) {
    MSPLAYCDTRACK(track);
}

void SETCDCALLBACK(void (*pFunc)()) {
    PFCD = pFunc;
}

void CDCALLBACK() {
    if (PFCD) PFCD();
}

void CLOSEMIDI() {
    MSCLOSEMIDI();
}

void CLOSESND() {
    MSCLOSESOUND();
}

// This does not itself clear PFCD; pass null to SETCDCALLBACK for that.
void CLOSECD() {
    MSCLOSECD();
}
