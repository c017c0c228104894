// Fonts: the three fixed faces by kind and size, fonts of installed font files, and the
// library-wide current fonts (the system font, the text font and one per control kind).
#pragma once

#include "global/basetype.h"
#include "ms/mstext.h"

class FontFile {
  public:
    explicit FontFile(const char* pName) : hFile(MSOPENFONTFILE(pName)) {}
    ~FontFile() {
        if (hFile) MSCLOSEFONTFILE(hFile);
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    MSFontFileHdl Hdl() const { return hFile; }

  private:
    MSFontFileHdl hFile;
};

class Font {
  public:
    Font() : hFont(0), height(0) {}
    Font(FontType type, short size) : hFont(0), height(0) { InitType(type, size); }
    Font(FontFile& file, short index) : hFont(0), height(0) { InitIndex(file, index); }
    ~Font() {
        if (hFont) MSRELEASEFONT(hFont);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void InitType(FontType type, short size) {
        Release();
        hFont = MSGETTYPEFONT(type, size);
        height = Int(MSGETTEXTHEIGHT(hFont));
    }
    void InitIndex(FontFile& file, short index) {
        Release();
        hFont = MSGETINDEXEDFONT(file.Hdl(), index);
        height = Int(MSGETTEXTHEIGHT(hFont));
    }

    MSFontHdl MS() const { return hFont; }
    MSFontHdl Hdl() const { return hFont; }
    int Height() const { return height; }
    int LineHeight() const { return MSGETLINEHEIGHT(hFont); }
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
extern Font* GPCURFONT;
extern Font* GPBUTTONFONT;
extern Font* GPRADIOFONT;
extern Font* GPCHECKFONT;
extern Font* GPEDITFONT;
extern Font* GPLISTBOXFONT;

Font* SetButtonFont(Font& rfFont);
Font* SetRadioFont(Font& rfFont);
Font* SetEditFont(Font& rfFont);
