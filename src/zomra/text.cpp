// The library's fonts and text output into ports: the current-font pointers and GRPort's String
// and Text forms with the drop shadow.
#include "zomra/text.h"

#include "zomra/color.h"
#include "zomra/port.h"
#include "zomra/zomraerr.h"

// Draws strings into a port through the machine layer, in a font the caller passes or in the
// current one. The String forms pick the font handle and hand on to PointString or RectString,
// which add the drop shadow, while the Text forms go straight to MSDRAWTEXT. The current-font
// pointers all start on GSYSFONT, so initialising that one object serves each of them until it is
// pointed elsewhere.
Font GSYSFONT;
Font* GPCURFONT = &GSYSFONT;
Font* GPBUTTONFONT = &GSYSFONT;
Font* GPRADIOFONT = &GSYSFONT;
Font* GPCHECKFONT = &GSYSFONT;
Font* GPEDITFONT = &GSYSFONT;
Font* GPLISTBOXFONT = &GSYSFONT;

namespace {

// Hands back the old pointer so that a caller can restore it later; only the address of rfFont is
// kept.
Font* Replace(Font*& slot, Font& rfFont) {
    Font* old = slot;
    slot = &rfFont;
    return old;
}

} // namespace

Font* SetButtonFont(Font& rfFont) {
    return Replace(GPBUTTONFONT, rfFont);
}
Font* SetRadioFont(Font& rfFont) {
    return Replace(GPRADIOFONT, rfFont);
}
Font* SetEditFont(Font& rfFont) {
    return Replace(GPEDITFONT, rfFont);
}

// The shadow is the same string drawn first in GSYSBLACK, offset by a fraction of the text height,
// so the real text lands on top of it.
void GRPort::PointString(MSFontHdl hFont, const char* pString, short x, short y, TextJust tj) {
    if (!pGraf) return;
    if (tj & TJ_SHADOW) {
        const short off = short(MSGETTEXTHEIGHT(hFont) / SHADOWOFFSETFACTOR);
        UChar saved = TEXTCOLOR(GSYSBLACK);
        MSDRAWSTRING(pGraf, hFont, pString, short(x + off), short(y + off), &rClip, tj);
        // The caller's colour must be back before the second draw, which uses it.
        TEXTCOLOR(saved);
    }
    MSDRAWSTRING(pGraf, hFont, pString, x, y, &rClip, tj);
}

void GRPort::RectString(MSFontHdl hFont, const char* pString, tagRECT* pRect, TextJust tj) {
    if (!pGraf || !pRect) return;
    if (tj & TJ_SHADOW) {
        const Int off = Int(MSGETTEXTHEIGHT(hFont) / SHADOWOFFSETFACTOR);
        // A shifted copy keeps the size of *pRect, and the caller's rectangle stays as it was.
        tagRECT shadow{Int(pRect->left + off), Int(pRect->top + off), Int(pRect->right + off),
                       Int(pRect->bottom + off)};
        UChar saved = TEXTCOLOR(GSYSBLACK);
        MSDRAWSTRING(pGraf, hFont, pString, &shadow, tj);
        TEXTCOLOR(saved);
    }
    MSDRAWSTRING(pGraf, hFont, pString, pRect, tj);
}

void GRPort::String(const char* pString, short x, short y, TextJust tj) {
    if (!GPCURFONT) {
        GUI.Log("Error: No current font selected");
        return;
    }
    PointString(GPCURFONT->MS(), pString, x, y, tj);
}

void GRPort::String(const char* pString, tagRECT* pRect, TextJust tj) {
    if (!GPCURFONT) {
        GUI.Log("Error: No current font selected");
        return;
    }
    RectString(GPCURFONT->MS(), pString, pRect, tj);
}

void GRPort::String(Font& rfFont, const char* pString, short x, short y, TextJust tj) {
    PointString(rfFont.MS(), pString, x, y, tj);
}

void GRPort::String(Font& rfFont, const char* pString, tagRECT* pRect, TextJust tj) {
    RectString(rfFont.MS(), pString, pRect, tj);
}

void GRPort::Text(const char* pString, tagRECT* pRect, TextJust tj) {
    if (!GPCURFONT) {
        GUI.Log("Error: No current font selected");
        return;
    }
    if (pGraf) MSDRAWTEXT(pGraf, GPCURFONT->MS(), pString, pRect, tj);
}

void GRPort::Text(Font& rfFont, const char* pString, tagRECT* pRect, TextJust tj) {
    if (pGraf) MSDRAWTEXT(pGraf, rfFont.MS(), pString, pRect, tj);
}
