// Machine layer of fonts: font and font-file records named by handles, their metrics, and the text
// justification bits shared with the port's text output.
#pragma once

#include "global/basetype.h"

enum FontType : Int { FT_TIMES = 0, FT_HELV = 1, FT_SYSTEM = 2 };

typedef Int TextJust;
const TextJust TJ_CENTER = 0;
const TextJust TJ_LEFT = 1;
const TextJust TJ_RIGHT = 2;
const TextJust TJ_TOP = 4;
const TextJust TJ_DEFAULT = 5;
const TextJust TJ_BOTTOM = 8;
const TextJust TJ_SHADOW = 0x10;

// The shadow lies this fraction of the text height away from the text.
const Int SHADOWOFFSETFACTOR = 8;

typedef UInt MSFontHdl;
typedef UInt MSFontFileHdl;

// A font record: the platform font, and whether the record owns it.
struct MSFont {
    UInt hFont;
    UInt dispose;
};

const Int MSMAXFILEFONTS = 64;

// An installed font file and the fonts of its faces.
struct MSFontFile {
    char filename[256];
    Int numFonts;
    char tag[3];
    UInt hFonts[MSMAXFILEFONTS];
};

MSFontHdl MSGETTYPEFONT(FontType type, short size);
MSFontHdl MSGETINDEXEDFONT(unsigned short hFontFile, short index);
void MSRELEASEFONT(MSFontHdl hFont);
int MSGETTEXTHEIGHT(MSFontHdl hFont);
int MSGETLINEHEIGHT(MSFontHdl hFont);
int MSGETTEXTLENGTH(MSFontHdl hFont, const char* s);
tagRECT MSCALCTEXTRECT(MSFontHdl hFont, const char* text, short width);
MSFontFileHdl MSOPENFONTFILE(const char* filename);
int ENUMERATEFONTS(MSFontFile* pFile);
void MSCLOSEFONTFILE(MSFontFileHdl hFile);
// The platform font object behind a font handle; 0 for none.
UInt MSPLATFORMFONT(MSFontHdl hFont);
