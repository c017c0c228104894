// Fonts on the platform: font records around platform fonts, metrics taken from the screen's
// context on every call, and font files whose faces the program installs for itself.
#include <cctype>
#include <cstring>

#include "ms/msmem.h"
#include "ms/mstext.h"
#include "platform/gdi/gdi.h"

namespace {

struct FaceOfType {
    const char* face;
    BYTE pitchAndFamily;
};

// MSGETTYPEFONT indexes this table directly with the FontType value, so the rows must stay in the
// order of the enum from FT_TIMES to FT_SYSTEM.
const FaceOfType kFaces[] = {
    {"Times New Roman", FF_ROMAN},
    {"Arial", FF_SWISS},
    {"System", DEFAULT_PITCH | FF_DONTCARE},
};

// The dispose flag records ownership: with 1 MSRELEASEFONT deletes the platform font along with
// the record, with 0 the font belongs to someone else and only the record goes.
MSFontHdl NewFontRecord(UInt hPlatformFont, UInt dispose) {
    Handle h = MSALLOCATEHANDLE(long(sizeof(MSFont)));
    MSFont* p = static_cast<MSFont*>(MSHLOCK(h));
    if (!p) return 0;
    p->hFont = hPlatformFont;
    p->dispose = dispose;
    MSHUNLOCK(h);
    return h;
}

// The screen's context with a font selected, for one measurement.
class MeasureDC {
  public:
    explicit MeasureDC(MSFontHdl hFont) : dc_(GetDC(0)) {
        old_ = SelectObject(dc_, MSPLATFORMFONT(hFont));
    }
    // The old font goes back before the context is released, so the measured font is no longer
    // selected anywhere and can be deleted.
    ~MeasureDC() {
        if (old_) SelectObject(dc_, old_);
        ReleaseDC(0, dc_);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC dc() const { return dc_; }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// The casts matter because tolower is undefined for negative values, which a plain char above 127
// may be.
bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

} // namespace

// Called once per font family during ENUMERATEFONTS; returning 1 keeps the enumeration going. A
// face is taken when its first three letters equal the tag regardless of case, so the tag "ari"
// matches "Arial".
int ENUMFUNC(const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM data) {
    MSFontFile* pFile = reinterpret_cast<MSFontFile*>(data);
    if (!lf || !pFile) return 1;
    bool match = true;
    for (int i = 0; i < 3 && match; i++) {
        match = SameLetter(lf->lfFaceName[i], pFile->tag[i]);
        // A face name shorter than three letters ends the comparison at its terminator, so nothing
        // behind it is read.
        if (lf->lfFaceName[i] == 0) break;
    }
    if (match && pFile->numFonts < MSMAXFILEFONTS) {
        // A failed creation stores 0 and is still counted, which is why MSGETINDEXEDFONT and
        // MSCLOSEFONTFILE both check for 0.
        pFile->hFonts[pFile->numFonts] = CreateFontIndirect(lf);
        pFile->numFonts++;
    }
    return 1;
}

MSFontHdl MSGETTYPEFONT(FontType type, short size) {
    if (type < FT_TIMES || type > FT_SYSTEM) return 0;
    const FaceOfType& f = kFaces[type];
    // A negative height asks for the character height without internal leading; a positive one
    // would mean the whole cell.
    HFONT hf = CreateFont(-size, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                          CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, f.pitchAndFamily, f.face);
    if (!hf) return 0;
    MSFontHdl h = NewFontRecord(hf, 1);
    if (!h) DeleteObject(hf);
    return h;
}

MSFontHdl MSGETINDEXEDFONT(unsigned short hFontFile, short index) {
    MSFontFile* pFile = static_cast<MSFontFile*>(MSHLOCK(hFontFile));
    if (!pFile) return 0;
    UInt hf = index >= 0 && index < pFile->numFonts ? pFile->hFonts[index] : 0;
    MSHUNLOCK(hFontFile);
    // The font stays the file record's property, hence dispose 0; MSCLOSEFONTFILE deletes it, so
    // records made here must not be used after that.
    return hf ? NewFontRecord(hf, 0) : 0;
}

void MSRELEASEFONT(MSFontHdl hFont) {
    MSFont* p = static_cast<MSFont*>(MSHLOCK(hFont));
    if (!p) return;
    if (p->dispose && p->hFont) DeleteObject(p->hFont);
    MSHUNLOCK(hFont);
    MSDISPOSEHANDLE(hFont);
}

UInt MSPLATFORMFONT(MSFontHdl hFont) {
    MSFont* p = static_cast<MSFont*>(MSHLOCK(hFont));
    if (!p) return 0;
    UInt hf = p->hFont;
    MSHUNLOCK(hFont);
    return hf;
}

int MSGETTEXTHEIGHT(MSFontHdl hFont) {
    // A handle without a block gives 1, not 0, and no context is taken.
    if (MSBLOCKSIZE(hFont) == 0) return 1;
    MeasureDC m(hFont);
    TEXTMETRIC tm;
    std::memset(&tm, 0, sizeof tm);
    GetTextMetrics(m.dc(), &tm);
    return tm.tmHeight;
}

int MSGETLINEHEIGHT(MSFontHdl hFont) {
    MeasureDC m(hFont);
    TEXTMETRIC tm;
    std::memset(&tm, 0, sizeof tm);
    GetTextMetrics(m.dc(), &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

int MSGETTEXTLENGTH(MSFontHdl hFont, const char* s) {
    if (!s) return 0;
    MeasureDC m(hFont);
    SIZE size{0, 0};
    GetTextExtentPoint(m.dc(), s, int(std::strlen(s)), &size);
    return size.cx;
}

tagRECT MSCALCTEXTRECT(MSFontHdl hFont, const char* text, short width) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, MSPLATFORMFONT(hFont));
    RECT r{0, 0, width, 0};
    // DT_CALCRECT draws nothing: it wraps the text at the given width and moves r.bottom down to
    // fit. Null text leaves the height at 0.
    if (text) DrawText(dc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK);
    if (old) SelectObject(dc, old);
    DeleteDC(dc);
    return tagRECT{r.left, r.top, r.right, r.bottom};
}

MSFontFileHdl MSOPENFONTFILE(const char* filename) {
    // The record keeps the name for the uninstall; a longer one could not be matched again.
    if (!filename || std::strlen(filename) >= sizeof(MSFontFile::filename)) return 0;
    if (AddFontResource(filename) == 0) return 0;
    Handle h = MSALLOCATEHANDLE(long(sizeof(MSFontFile)));
    MSFontFile* p = static_cast<MSFontFile*>(MSHLOCK(h));
    if (!p) {
        RemoveFontResource(filename);
        return 0;
    }
    std::strcpy(p->filename, filename);
    // The tag must be set before ENUMERATEFONTS runs, as ENUMFUNC compares against it.
    std::memcpy(p->tag, p->filename, sizeof p->tag);
    ENUMERATEFONTS(p);
    MSHUNLOCK(h);
    return h;
}

int ENUMERATEFONTS(MSFontFile* pFile) {
    if (!pFile) return 0;
    pFile->numFonts = 0;
    HDC dc = GetDC(0);
    EnumFontFamilies(dc, nullptr, ENUMFUNC, reinterpret_cast<LPARAM>(pFile));
    ReleaseDC(0, dc);
    return pFile->numFonts;
}

void MSCLOSEFONTFILE(MSFontFileHdl hFile) {
    MSFontFile* p = static_cast<MSFontFile*>(MSHLOCK(hFile));
    if (!p) return;
    for (int i = 0; i < p->numFonts; i++) {
        if (p->hFonts[i]) {
            DeleteObject(p->hFonts[i]);
            p->hFonts[i] = 0;
        }
    }
    RemoveFontResource(p->filename);
    MSHUNLOCK(hFile);
    MSDISPOSEHANDLE(hFile);
}
