// The tools' modal choice dialog, built from the library's own game window, radio set and push
// buttons.
#include <cstring>
#include <vector>

#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/gamewin.h"
#include "zomra/text.h"
#include "zomra/tools.h"

short sSelect = 0;
GameWin* spGW = nullptr;

namespace {

const short kRadioId = 100;
const short kOkId = 101;
const short kCancelId = 102;
const int kChoiceChars = 127;
const int kRow = 24; // the larger of 24 and the font's 17

std::vector<char> Copy(const char* s) {
    size_t n = s ? strlen(s) : 0;
    std::vector<char> out(n + 1, 0);
    if (n) memcpy(out.data(), s, n);
    return out;
}

} // namespace

int COUNTSELECTIONS(const char* pStrings, int* pMax, Font& rfFont) {
    int count = 1, widest = 0;
    char piece[kChoiceChars + 1];
    const char* p = pStrings ? pStrings : "";
    for (;;) {
        size_t n = strcspn(p, "_");
        // A choice holds at most 127 characters; a longer one is measured that far.
        size_t kept = n < size_t(kChoiceChars) ? n : size_t(kChoiceChars);
        memcpy(piece, p, kept);
        piece[kept] = 0;
        int w = rfFont.TextLength(piece);
        if (w > widest) widest = w;
        if (!p[n]) break;
        ++count;
        p += n + 1;
    }
    if (pMax) *pMax = widest;
    return count;
}

int MAXLINES(const char* pString, int maxwidth, Font& rfFont) {
    if (maxwidth <= 0) return 1;
    return rfFont.TextLength(pString ? pString : "") / maxwidth + 1;
}

void CHOOSEBUTTONPROC(short ID) {
    if (ID == kCancelId) sSelect = -1;
    if ((ID == kCancelId || ID == kOkId) && spGW) spGW->EndModal();
}

void CHOOSECHANGESEL(short, short sel) {
    sSelect = sel;
}

void CHOOSEDBLCLICK(short, short sel) {
    sSelect = sel;
    if (spGW) spGW->EndModal();
}

int CHOOSEONE(const char* pTtl, const char* pString) {
    return CHOOSEONE(pTtl, pString, nullptr);
}

int CHOOSEONE(const char* pTtl, const char* pString, Screen* pScreen) {
    std::vector<char> text = Copy(pTtl), choices = Copy(pString);
    Font font;
    font.InitType(FT_TIMES, 17);
    Font* oldButtonFont = SetButtonFont(font);
    Font* oldRadioFont = SetRadioFont(font);

    int m = 0;
    const int nChoices = COUNTSELECTIONS(choices.data(), &m, font);
    m += 32;
    const int W = m + 90;
    const int lh = font.LineHeight();
    const int L = MAXLINES(text.data(), m + 70, font);
    const int H = nChoices * kRow + L * lh + 30;
    sSelect = 0;
    GameWin* outer = spGW;
    {
        CTable table;
        GameWin gw;
        if (pScreen) {
            gw.Init("", WinStyle(SWS_POPUP | SWS_CLIENTDRAG | SWS_FRAME), 0, 0, Int(W), Int(H),
                    table, *pScreen);
            tagRECT r;
            pScreen->GetSize(r);
            gw.Move(Int(r.left + (r.right - r.left - W) / 2),
                    Int(r.top + (r.bottom - r.top - H) / 2));
        } else {
            gw.Init("", WinStyle(SWS_DIALOG | SWS_CLIENTDRAG), 0, 0, Int(W), Int(H), table);
            gw.Center();
        }
        gw.FillColor(gw.PortRect(), 7);
        tagRECT frame = *gw.PortRect();
        FRAMEINFORECT(gw, &frame, -3, 255, 0);
        spGW = &gw;

        TEXTCOLOR(GSYSBLACK);
        tagRECT textArea = {10, 10, Int(W - 10), Int(L * lh + 10)};
        gw.Text(font, text.data(), &textArea, TextJust(TJ_LEFT | TJ_TOP));

        SRadioSet radios;
        tagRECT area = {10, Int(L * lh + 20), Int(W - 80), Int(H - 10)};
        radios.Init(gw, kRadioId, &area, 1, choices.data());
        radios.SetChangeSel(CHOOSECHANGESEL);
        radios.SetDblClick(CHOOSEDBLCLICK);

        SButton ok, cancel;
        tagRECT okArea = {Int(W - 70), Int(H - 35), Int(W - 10), Int(H - 10)};
        tagRECT cancelArea = {Int(W - 70), Int(H - 70), Int(W - 10), Int(H - 45)};
        ok.Init(gw, kOkId, okArea, "OK");
        cancel.Init(gw, kCancelId, cancelArea, "Cancel");
        ok.SetClick(CHOOSEBUTTONPROC);
        cancel.SetClick(CHOOSEBUTTONPROC);
        // Return answers OK and Escape Cancel, wherever the focus is.
        ok.MakeDefaultOnEnterKey();
        cancel.MakeDefaultOnEscapeKey();

        gw.Show();
        gw.Modal();
    }
    // A dialog opened from another one's callback hands the outer one back its window.
    spGW = outer;
    SetButtonFont(*oldButtonFont);
    SetRadioFont(*oldRadioFont);
    return sSelect;
}
