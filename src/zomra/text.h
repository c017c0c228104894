// Fonts: the three fixed faces by kind and size, fonts of installed font files, and the
// library-wide current fonts (the system font, the text font and one per control kind).
#pragma once

#include "global/basetype.h"
#include "ms/mstext.h"

// An installed font file, open for as long as the object lives; its fonts are taken by index.
class FontFile {
  public:
    // Opens the font file pName; Hdl is 0 when it cannot be opened.
    explicit FontFile(const char* pName) : hFile(MSOPENFONTFILE(pName)) {}
    // Closes the font file.
    ~FontFile() {
        if (hFile) MSCLOSEFONTFILE(hFile);
    }
    // A font file owns its handle, so it cannot be copied.
    FontFile(const FontFile&) = delete;
    // Not assignable, for the same reason.
    FontFile& operator=(const FontFile&) = delete;

    // The machine layer's handle of the file, or 0.
    MSFontFileHdl Hdl() const { return hFile; }

  private:
    MSFontFileHdl hFile;
};

// A font to draw text with: one of the fixed faces at a size, or a font from a font file.
class Font {
  public:
    // No font yet; Init it before drawing with it.
    Font() : hFont(0), height(0) {}
    // The fixed face type at size pixels, as InitType.
    Font(FontType type, short size) : hFont(0), height(0) { InitType(type, size); }
    // Font index of file, as InitIndex.
    Font(FontFile& file, short index) : hFont(0), height(0) { InitIndex(file, index); }
    // Releases the font.
    ~Font() {
        if (hFont) MSRELEASEFONT(hFont);
    }
    // A font owns its handle, so it cannot be copied.
    Font(const Font&) = delete;
    // Not assignable, for the same reason.
    Font& operator=(const Font&) = delete;

    // Replaces the font with the fixed face type at a height of size pixels.
    void InitType(FontType type, short size) {
        Release();
        hFont = MSGETTYPEFONT(type, size);
        height = Int(MSGETTEXTHEIGHT(hFont));
    }
    // Replaces the font with font index (from 0) of an open font file.
    void InitIndex(FontFile& file, short index) {
        Release();
        hFont = MSGETINDEXEDFONT(file.Hdl(), index);
        height = Int(MSGETTEXTHEIGHT(hFont));
    }

    // The machine layer's font handle, still owned by the font; 0 before Init.
    MSFontHdl MS() const { return hFont; }
    // The same handle, under its other name.
    MSFontHdl Hdl() const { return hFont; }
    // Height of the font's characters in pixels.
    int Height() const { return height; }
    // Distance from one line of text to the next in pixels.
    int LineHeight() const { return MSGETLINEHEIGHT(hFont); }
    // Width of the string s in pixels when drawn in this font.
    int TextLength(const char* s) const { return MSGETTEXTLENGTH(hFont, s); }

  private:
    void Release() {
        if (hFont) MSRELEASEFONT(hFont);
        hFont = 0;
    }

    MSFontHdl hFont;
    Int height;
};

// The system font, set up at start-up as FT_SYSTEM of size 14.
extern Font GSYSFONT;
// Current fonts; each starts as the address of GSYSFONT and never owns its font.
// The font of the port's String and Text calls without a font.
extern Font* GPCURFONT;
// The font of push buttons.
extern Font* GPBUTTONFONT;
// The font of radio buttons.
extern Font* GPRADIOFONT;
// The font of check boxes.
extern Font* GPCHECKFONT;
// The font of edit fields.
extern Font* GPEDITFONT;
// The font of list boxes.
extern Font* GPLISTBOXFONT;

// Makes rfFont the font of buttons made from now on and returns the previous one; rfFont must
// outlive them.
Font* SetButtonFont(Font& rfFont);
// The same for radio buttons.
Font* SetRadioFont(Font& rfFont);
// The same for edit fields.
Font* SetEditFont(Font& rfFont);
