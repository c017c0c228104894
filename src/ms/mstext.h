// Machine layer of fonts: font and font-file records named by handles, their metrics, and the text
// justification bits shared with the port's text output.
#pragma once

#include "global/basetype.h"

// The fixed faces: a serif face, a sans-serif face and the system face.
enum FontType : Int { FT_TIMES = 0, FT_HELV = 1, FT_SYSTEM = 2 };

// How text is placed: TJ_CENTER, or a sum of one horizontal and one vertical bit, plus TJ_SHADOW.
typedef Int TextJust;
// Centred both ways (on the point, or in the rectangle on one line).
const TextJust TJ_CENTER = 0;
// Left edge at the point or the rectangle's left.
const TextJust TJ_LEFT = 1;
// Right edge at the point or the rectangle's right.
const TextJust TJ_RIGHT = 2;
// Top at the point or the rectangle's top.
const TextJust TJ_TOP = 4;
// TJ_LEFT + TJ_TOP: the point is the text's top-left corner.
const TextJust TJ_DEFAULT = 5;
// Bottom at the point or the rectangle's bottom.
const TextJust TJ_BOTTOM = 8;
// A black copy of the text is drawn first, offset down and right.
const TextJust TJ_SHADOW = 0x10;

// The shadow lies this fraction of the text height away from the text.
const Int SHADOWOFFSETFACTOR = 8;

// A handle of a font record (MSFont); 0 for none.
typedef UInt MSFontHdl;
// A handle of a font-file record (MSFontFile); 0 for none.
typedef UInt MSFontFileHdl;

// A font record: the platform font, and whether the record owns it.
struct MSFont {
    // The platform font.
    UInt hFont;
    // 1 when the record deletes the platform font on release.
    UInt dispose;
};

// The most fonts taken from one font file.
const Int MSMAXFILEFONTS = 64;

// An installed font file and the fonts of its faces.
struct MSFontFile {
    // The file's path, kept to remove the fonts again at close.
    char filename[256];
    // How many entries of hFonts are used.
    Int numFonts;
    // The first three letters of the file name; installed faces whose names begin with them belong
    // to the file.
    char tag[3];
    // The platform fonts of the file's faces, by index.
    UInt hFonts[MSMAXFILEFONTS];
};

// A new font of the fixed face type with characters size pixels high; 0 for an unknown type.
MSFontHdl MSGETTYPEFONT(FontType type, short size);
// A new font record for font index of an open font file; 0 when there is no such font.
MSFontHdl MSGETINDEXEDFONT(unsigned short hFontFile, short index);
// Frees a font record (and its platform font when it owns it); 0 does nothing.
void MSRELEASEFONT(MSFontHdl hFont);
// Height of the font's characters in pixels; 1 for a handle that names no font.
int MSGETTEXTHEIGHT(MSFontHdl hFont);
// The character height plus the font's line spacing, in pixels.
int MSGETLINEHEIGHT(MSFontHdl hFont);
// Width of string s in pixels; 0 for null.
int MSGETTEXTLENGTH(MSFontHdl hFont, const char* s);
// The rectangle, from (0, 0), that text takes when wrapped at word breaks to width pixels.
tagRECT MSCALCTEXTRECT(MSFontHdl hFont, const char* text, short width);
// Installs the fonts of a font file and returns its record; 0 when it cannot be installed.
MSFontFileHdl MSOPENFONTFILE(const char* filename);
// Collects the installed faces belonging to pFile into its hFonts; returns how many.
int ENUMERATEFONTS(MSFontFile* pFile);
// Deletes the file's fonts, removes them from the system and frees the record.
void MSCLOSEFONTFILE(MSFontFileHdl hFile);
// The platform font object behind a font handle; 0 for none.
UInt MSPLATFORMFONT(MSFontHdl hFont);
