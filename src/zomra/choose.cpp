// The tools' modal dialogs, built from the library's own game window and controls: the choice
// dialog and the text-input dialog; and the portable alert box.
#include <cstring>
#include <vector>

#include "ms/msctrl.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/gamewin.h"
#include "zomra/text.h"
#include "zomra/tools.h"

short sSelect = 0;
GameWin* spGW = nullptr;

namespace {

const short kRadioId = 100;
const short kEditId = 100;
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

// The dialog's window: centred on the screen, or owned by pScreen and centred on it, filled with
// the grey face in a sunken frame, with its text at the top.
void OpenDialog(GameWin& gw, CTable& table, Screen* pScreen, int W, int H) {
    if (pScreen) {
        gw.Init("", WinStyle(SWS_POPUP | SWS_CLIENTDRAG | SWS_FRAME), 0, 0, Int(W), Int(H), table,
                *pScreen);
        tagRECT r;
        pScreen->GetSize(r);
        gw.Move(Int(r.left + (r.right - r.left - W) / 2), Int(r.top + (r.bottom - r.top - H) / 2));
    } else {
        gw.Init("", WinStyle(SWS_DIALOG | SWS_CLIENTDRAG), 0, 0, Int(W), Int(H), table);
        gw.Center();
    }
    gw.FillColor(gw.PortRect(), 7);
    tagRECT frame = *gw.PortRect();
    FRAMEINFORECT(gw, &frame, -3, 255, 0);
}

void DrawDialogText(GameWin& gw, Font& font, const char* text, int W, int height) {
    TEXTCOLOR(GSYSBLACK);
    tagRECT area = {10, 10, Int(W - 10), Int(height + 10)};
    gw.Text(font, text, &area, TextJust(TJ_LEFT | TJ_TOP));
}

// OK and Cancel at the dialog's right, Cancel above; Return answers OK and Escape Cancel
// wherever the focus is.
void MakeAnswerButtons(GameWin& gw, SButton& ok, SButton& cancel, int W, int H, PFCTRLEVENT pf) {
    tagRECT okArea = {Int(W - 70), Int(H - 35), Int(W - 10), Int(H - 10)};
    tagRECT cancelArea = {Int(W - 70), Int(H - 70), Int(W - 10), Int(H - 45)};
    ok.Init(gw, kOkId, okArea, "OK");
    cancel.Init(gw, kCancelId, cancelArea, "Cancel");
    ok.SetClick(pf);
    cancel.SetClick(pf);
    ok.MakeDefaultOnEnterKey();
    cancel.MakeDefaultOnEscapeKey();
}

// The text-input dialog's answer and window.
bool gInputOk = false;
GameWin* gInputWin = nullptr;

void InputButton(short ID) {
    gInputOk = ID == kOkId;
    if (gInputWin && (ID == kOkId || ID == kCancelId)) gInputWin->EndModal();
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
        OpenDialog(gw, table, pScreen, W, H);
        spGW = &gw;
        DrawDialogText(gw, font, text.data(), W, L * lh);

        SRadioSet radios;
        tagRECT area = {10, Int(L * lh + 20), Int(W - 80), Int(H - 10)};
        radios.Init(gw, kRadioId, &area, 1, choices.data());
        radios.SetChangeSel(CHOOSECHANGESEL);
        radios.SetDblClick(CHOOSEDBLCLICK);

        SButton ok, cancel;
        MakeAnswerButtons(gw, ok, cancel, W, H, CHOOSEBUTTONPROC);

        gw.Show();
        gw.Modal();
    }
    // A dialog opened from another one's callback hands the outer one back its window.
    spGW = outer;
    SetButtonFont(*oldButtonFont);
    SetRadioFont(*oldRadioFont);
    return sSelect;
}

int GETINPUT(const char* pTitle, char* pInput) {
    return GETINPUT(pTitle, pInput, 128);
}

int GETINPUT(const char* pTitle, char* pInput, int size) {
    if (!pInput || size <= 0) return 0;
    std::vector<char> text = Copy(pTitle);
    // What the box starts with, cut to what pInput can take back.
    std::vector<char> start(size_t(size), 0);
    strncpy(start.data(), pInput, size_t(size - 1));
    Font font;
    font.InitType(FT_TIMES, 17);
    Font* oldButtonFont = SetButtonFont(font);

    const int W = 300;
    const int lh = font.LineHeight();
    const int L = MAXLINES(text.data(), W - 20, font);
    const int H = L * lh + 100;
    bool answered = false;
    GameWin* outer = gInputWin;
    // Room for whatever the box holds, whatever its limit, and the zero.
    std::vector<char> typed(size_t(size) + 0x8000, 0);
    {
        CTable table;
        GameWin gw;
        OpenDialog(gw, table, nullptr, W, H);
        gInputWin = &gw;
        gInputOk = false;
        DrawDialogText(gw, font, text.data(), W, L * lh);
        SEditBox edit;
        tagRECT area = {10, Int(L * lh + 20), Int(W - 80), Int(L * lh + 45)};
        edit.Init(gw, kEditId, &area, start.data());
        edit.SetTextLimit(short(size - 1 < 0x7FFF ? size - 1 : 0x7FFF));
        SButton ok, cancel;
        MakeAnswerButtons(gw, ok, cancel, W, H, InputButton);
        gw.Show();
        // Typing replaces what was there; the arrow keys keep it.
        edit.Focus();
        edit.MLSelectText(0, -1);
        gw.Modal();
        answered = gInputOk;
        if (answered) edit.Get(typed.data());
    }
    gInputWin = outer;
    SetButtonFont(*oldButtonFont);
    if (!answered) return 0;
    typed[size_t(size - 1)] = 0;
    strcpy(pInput, typed.data());
    return 1;
}

int ALERTBOX(const char* pStr, int msgType, int buttonType) {
    return MSALERTBOX(pStr, short(msgType), short(buttonType));
}

int ALERTBOX(const char* pTitle, const char* pStr, int msgType, int buttonType) {
    return MSALERTBOX(pTitle, pStr, short(msgType), short(buttonType));
}
