// List boxes, combo boxes, edit boxes, scroll bars and static texts on the platform's own control
// classes: the library's copies of those classes, the procedures put in front of the platform's
// (Tab, Return and Escape to the dialog, notifications into callbacks), and the operations that
// forward to the platform's messages; and alert boxes, the platform's message box with the
// library's codes.
#include <cstring>

#include "global/inline.h"
#include "ms/msctrl.h"
#include "ms/msevtwin.h"
#include "ms/msinit.h"
#include "ms/pc/pcctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "zomra/control.h"
#include "zomra/dialog.h"
#include "zomra/eventwin.h"
#include "zomra/text.h"
#include "zomra/zomraerr.h"

using namespace pcctl;

namespace {

// The command number under which MSSETSBVALUE hands a new value to MSSCROLLBARPROC; both sides
// have to agree on it.
const UInt kSetScrollValue = 127;
// With the 4 bytes the platform's static keeps for itself, the 8 that MSINITSTATIC asks for make
// 12: the style lies at bytes 4 to 7 and the object at 8 to 11. These offsets are fixed, unlike
// those of the other kinds, which are counted from the end.
const int kStaticStyleSlot = 4;  // after the platform static's own long
const int kStaticObjectSlot = 8; // the control object, so that it learns when its window goes

// One of the five kinds: the platform class it copies and the library's copy.
struct Kind {
    const char* platformClass;
    const char* libraryClass;
    // The copy gets this style in place of the platform class's own; only the procedure and the
    // extra bytes are taken over from the platform.
    UINT style;
    // Null leaves the copy without a class cursor, as for static texts.
    LPCSTR cursor;
    bool greyBackground;
};

const Kind kList = {"LISTBOX", "MSListBoxClass", CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, false};
const Kind kEdit = {"EDIT", "MSEditBoxClass", CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM, false};
const Kind kCombo = {"COMBOBOX", "MSComboBoxClass", CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, false};
const Kind kScroll = {"SCROLLBAR", "MSScrollBarClass",
                      CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, true};

// A shared edit-box flag: the Tab that follows a focus change into a box of several lines.
Int sSkipTab = 0;

// Registers the library's copy of a platform class on first use: a temporary platform control
// tells its procedure and extra bytes. The class stays registered (the check is the class
// itself, so a platform that was reset is served too).
bool EnsureClass(const Kind& k, const tagRECT& area, HWND parent, int extraBeyond,
                 bool visibleProbe) {
    WNDCLASS probe;
    // Once the class exists, the remaining arguments have no effect, so each kind must ask for the
    // same extraBeyond every time.
    if (GetClassInfo(HINSTANCE(GHCURINSTANCE), k.libraryClass, &probe)) return true;
    // The area and the parent serve only this short-lived window; nothing of them goes into the
    // class.
    HWND tmp = CreateWindow(k.platformClass, "", WS_CHILD | (visibleProbe ? WS_VISIBLE : 0),
                            area.left, area.top, RectWidth(area), RectHeight(area), parent, 0,
                            HINSTANCE(GHCURINSTANCE), nullptr);
    if (!tmp) return false;
    WNDCLASS wc{};
    wc.style = k.style;
    // The procedure and the byte count have to be read while the temporary window lives, so it is
    // destroyed only after both are in wc.
    wc.lpfnWndProc = WNDPROC(GetWindowLong(tmp, GWL_WNDPROC));
    // The library's bytes come after the platform's, whose procedure goes on using its own from
    // offset 0. If the platform class had 6 bytes, the copy would have 14, and the library's two
    // longs would begin at 6 and 10.
    wc.cbWndExtra = GetClassWord(tmp, GCW_CBWNDEXTRA) + extraBeyond;
    wc.hInstance = HINSTANCE(GHCURINSTANCE);
    wc.hCursor = k.cursor ? LoadCursor(0, k.cursor) : HCURSOR(0);
    wc.hbrBackground = k.greyBackground ? HBRUSH(GetStockObject(LTGRAY_BRUSH)) : HBRUSH(0);
    wc.lpszClassName = k.libraryClass;
    DestroyWindow(tmp);
    return RegisterClass(&wc) != 0;
}

// Reads the total from the window's class, so for a library copy it includes the 8 bytes added by
// EnsureClass.
int Extra(HWND h) {
    return GetClassWord(h, GCW_CBWNDEXTRA);
}

// The platform's procedure and the control object kept at the end of the extra bytes; a
// scroll bar keeps them the other way round.
struct Saved {
    // The procedure to forward to through CallWindowProc, since the window's own procedure has
    // been replaced by the library's.
    WNDPROC proc;
    // Not owned here: the window only points at it, and tells it through SetHControl(0) when the
    // window is destroyed.
    DlgControl* object;
};

// Reads back what Create stored; objectFirst must be the same in both, or the procedure and the
// object change places.
Saved SavedOf(HWND h, bool objectFirst = false) {
    const int e = Extra(h);
    // With fewer than 8 extra bytes the offsets would be negative and mean other window data, so
    // both members come back null and the callers test for that.
    if (e < 8) return Saved{nullptr, nullptr};
    LONG_PTR a = GetWindowLong(h, e - 8), b = GetWindowLong(h, e - 4);
    if (objectFirst) return Saved{WNDPROC(b), reinterpret_cast<DlgControl*>(a)};
    return Saved{WNDPROC(a), reinterpret_cast<DlgControl*>(b)};
}

// Makes a control as a child of the object's dialog window and puts libProc in front of the
// platform's procedure. While CreateWindow runs, its messages still go straight to the platform's
// procedure, because that is the one the class carries. Returns 0 if there is no dialog window, or
// if the class or the window cannot be made.
HWND Create(const Kind& k, DWORD style, const tagRECT& area, DlgControl* obj, HINSTANCE inst,
            WNDPROC libProc, bool objectFirst) {
    HWND parent = DialogWindow(obj);
    if (!parent || !EnsureClass(k, area, parent, 8, false)) return 0;
    HWND h = CreateWindow(k.libraryClass, "", style, area.left, area.top, RectWidth(area),
                          RectHeight(area), parent, 0, inst, nullptr);
    if (!h) return 0;
    // SetWindowLong returns the procedure it replaces, which is the one to keep. No message may be
    // sent to the window until both longs below are filled, as libProc looks there for its way to
    // the platform.
    WNDPROC platformProc = WNDPROC(SetWindowLong(h, GWL_WNDPROC, LONG_PTR(libProc)));
    const int e = Extra(h);
    SetWindowLong(h, e - 8, objectFirst ? reinterpret_cast<LONG_PTR>(obj) : LONG_PTR(platformProc));
    SetWindowLong(h, e - 4, objectFirst ? LONG_PTR(platformProc) : reinterpret_cast<LONG_PTR>(obj));
    return h;
}

// Does nothing without a window, a font or a font handle, so callers can pass the result of Create
// unchecked. The final 1 asks the control to redraw at once.
void SendFont(HWND h, Font* f) {
    if (h && f && f->Hdl()) SendMessage(h, WM_SETFONT, WPARAM(MSPLATFORMFONT(f->Hdl())), 1);
}

void SendFontHandle(unsigned h, UInt hFont) {
    if (h && hFont) SendMessage(HWND(h), WM_SETFONT, WPARAM(MSPLATFORMFONT(hFont)), 1);
}

// The keys with a meaning for the dialog as a whole; the procedures below decide in which states a
// control keeps one for itself.
bool DialogKey(WPARAM key) {
    return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
}

// List and combo boxes alike.
intptr_t ItemListProc(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    // A window without its saved pair has nothing to forward to, so the message ends here with 1.
    Saved s = SavedOf(hWnd);
    if (!s.object || !s.proc) return 1;
    SItemList* list = static_cast<SItemList*>(s.object);
    // Done for every message before it is handled, so the callbacks below already run with the
    // list's parent set as event window.
    SETEVENTWINDOW(list->pParent);
    switch (msg) {
    case WM_DESTROY:
        // The object may outlive its window, so it must drop the handle here; the message then
        // still goes on to the platform, which has its own state to release.
        list->SetHControl(0);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // An open list takes Return and Escape itself: they close it.
        if (DialogKey(wParam) && !(wParam != VK_TAB && list->cType == DC_COMBOBOX &&
                                   SendMessage(hWnd, CB_GETDROPPEDSTATE, 0, 0))) {
            // The parent gets the same message, and the control does not see the key at all. Tab
            // takes this way even from an open combo box.
            SendMessage(GetParent(hWnd), msg, wParam, lParam);
            return 1;
        }
        break;
    case MS_CTRLNOTIFY:
        // The high word is the platform's notification code. List and combo boxes share the
        // numbers 1 for a changed selection and 2 for a double click, so one test serves both.
        if (HIWORD(lParam) == 1)
            list->OnSelectionChange();
        else if (HIWORD(lParam) == 2)
            list->OnDblClick();
        // Returns without using the window or the object again after the callback.
        return 1;
    default:
        break;
    }
    return CallWindowProc(s.proc, hWnd, msg, wParam, lParam);
}

// Copies an item's text with the pair of messages for its kind of control. No size is passed, so
// buf must have room for the whole text and its terminator.
void CopyOut(HWND h, UINT getLen, UINT get, short index, char* buf) {
    if (!buf) return;
    buf[0] = '\0';
    // The platform answers a bad index with a negative length, and buf then stays empty. This also
    // covers the current item when nothing is selected, where the index is -1.
    if (!h || SendMessage(h, getLen, WPARAM(index), 0) < 0) return;
    SendMessage(h, get, WPARAM(index), LPARAM(buf));
}

} // namespace

// ---- list boxes --------------------------------------------------------------------------------

unsigned MSINITLISTBOX(tagRECT* pArea, void* pLB, short visible) {
    if (!pArea || !pLB) return 0;
    // There is no sorting style, so added items keep the order in which they were added.
    // LBS_NOTIFY makes the box report selections and double clicks to its parent.
    DWORD style =
        WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | (visible ? WS_VISIBLE : 0);
    HWND h = Create(kList, style, *pArea, static_cast<DlgControl*>(pLB), HINSTANCE(GHCURINSTANCE),
                    WNDPROC(&MSLISTBOXPROC), false);
    SendFont(h, GPLISTBOXFONT);
    return h;
}

intptr_t MSLISTBOXPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    return ItemListProc(hWnd, msg, wParam, lParam);
}

void MSADDLBITEM(unsigned h, const char* text) {
    // A null text is added as an empty item, so the number of items still matches the number of
    // calls.
    if (h) SendMessage(HWND(h), LB_ADDSTRING, 0, LPARAM(text ? text : ""));
}

void MSCLEARLBITEM(unsigned h, short index) {
    if (h) SendMessage(HWND(h), LB_DELETESTRING, WPARAM(index), 0);
}

void MSCLEARALLLBITEMS(unsigned h) {
    if (h) SendMessage(HWND(h), LB_RESETCONTENT, 0, 0);
}

void MSGETLBITEM(unsigned h, short index, char* buf) {
    CopyOut(HWND(h), LB_GETTEXTLEN, LB_GETTEXT, index, buf);
}

void MSGETCURRENTLBITEM(unsigned h, char* buf) {
    MSGETLBITEM(h, MSGETCURRENTLBSEL(h), buf);
}

short MSGETCURRENTLBSEL(unsigned h) {
    // Without a window the answer is -1, the same as the platform gives for no selection, so
    // callers need one test only.
    return h ? short(SendMessage(HWND(h), LB_GETCURSEL, 0, 0)) : short(-1);
}

void MSSETCURRENTLBSEL(unsigned h, short index) {
    if (h) SendMessage(HWND(h), LB_SETCURSEL, WPARAM(index), 0);
}

short MSGETLBCOUNT(unsigned h) {
    return h ? short(SendMessage(HWND(h), LB_GETCOUNT, 0, 0)) : short(0);
}

void MSSETLBFONT(unsigned h, UInt hFont) {
    SendFontHandle(h, hFont);
}

// Nothing to release here: the control object loses its handle when the window gets WM_DESTROY.
// The other dispose functions are empty as well.
void MSDISPOSELISTBOX(unsigned) {}

// ---- combo boxes -------------------------------------------------------------------------------

unsigned MSINITCOMBOBOX(tagRECT* pArea, void* pCB, short visible) {
    if (!pArea || !pCB) return 0;
    // CBS_DROPDOWNLIST allows choosing but no typing. For this kind the height in pArea includes
    // the opened list, not just the closed box.
    DWORD style = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST |
                  CBS_HASSTRINGS | (visible ? WS_VISIBLE : 0);
    return Create(kCombo, style, *pArea, static_cast<DlgControl*>(pCB), HINSTANCE(GHCURINSTANCE),
                  WNDPROC(&MSCOMBOBOXPROC), false);
}

intptr_t MSCOMBOBOXPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    return ItemListProc(hWnd, msg, wParam, lParam);
}

void MSADDCBITEM(unsigned h, const char* text) {
    if (h) SendMessage(HWND(h), CB_ADDSTRING, 0, LPARAM(text ? text : ""));
}

void MSCLEARCBITEM(unsigned h, short index) {
    if (h) SendMessage(HWND(h), CB_DELETESTRING, WPARAM(index), 0);
}

void MSCLEARALLCBITEMS(unsigned h) {
    if (h) SendMessage(HWND(h), CB_RESETCONTENT, 0, 0);
}

void MSGETCBITEM(unsigned h, short index, char* buf) {
    CopyOut(HWND(h), CB_GETLBTEXTLEN, CB_GETLBTEXT, index, buf);
}

void MSGETCURRENTCBITEM(unsigned h, char* buf) {
    MSGETCBITEM(h, MSGETCURRENTCBSEL(h), buf);
}

short MSGETCURRENTCBSEL(unsigned h) {
    return h ? short(SendMessage(HWND(h), CB_GETCURSEL, 0, 0)) : short(-1);
}

void MSSETCURRENTCBSEL(unsigned h, short index) {
    if (h) SendMessage(HWND(h), CB_SETCURSEL, WPARAM(index), 0);
}

short MSGETCBCOUNT(unsigned h) {
    return h ? short(SendMessage(HWND(h), CB_GETCOUNT, 0, 0)) : short(0);
}

void MSSETCBFONT(unsigned h, UInt hFont) {
    SendFontHandle(h, hFont);
}

void MSDISPOSECOMBOBOX(unsigned) {}

// ---- edit boxes --------------------------------------------------------------------------------

unsigned MSINITEDITBOX(tagRECT* pArea, void* pEB, unsigned long attributes, short visible) {
    // The pointer must have been an SEditBox* before it became void*, since the cast back checks
    // nothing.
    SEditBox* box = static_cast<SEditBox*>(pEB);
    if (!pArea || !box) return 0;
    DWORD style = WS_CHILD | WS_BORDER | (visible ? WS_VISIBLE : 0);
    if (attributes & MSEDIT_SINGLELINE) style |= ES_AUTOHSCROLL;
    if (attributes & MSEDIT_MULTILINE) style |= ES_MULTILINE;
    // Passwords scroll sideways even when the single-line attribute is not given.
    if (attributes & MSEDIT_PASSWORD) style |= ES_PASSWORD | ES_AUTOHSCROLL;
    if (attributes & MSEDIT_UPPERCASE) style |= ES_UPPERCASE;
    if (attributes & MSEDIT_LOWERCASE) style |= ES_LOWERCASE;
    if (attributes & MSEDIT_VSCROLL) style |= WS_VSCROLL | ES_AUTOVSCROLL;
    if (attributes & MSEDIT_HSCROLL) style |= WS_HSCROLL | ES_AUTOHSCROLL;
    if (attributes & MSEDIT_WANTRETURN) style |= ES_WANTRETURN;
    if (attributes & MSEDIT_READONLY) style |= ES_READONLY;
    // Set before Create, because MSEDITBOXPROC reads it for each message it handles, beginning
    // with those that follow right after the window is made.
    box->bMulti = (attributes & MSEDIT_MULTILINE) ? 1 : 0;
    HWND h =
        Create(kEdit, style, *pArea, box, HINSTANCE(GHEDITBOXHEAP ? GHEDITBOXHEAP : GHCURINSTANCE),
               WNDPROC(&MSEDITBOXPROC), false);
    SendFont(h, GPEDITFONT);
    return h;
}

intptr_t MSEDITBOXPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    Saved s = SavedOf(hWnd);
    // Only a missing platform procedure ends the message here; a missing object merely means no
    // library handling, and the platform's edit box still works.
    if (!s.proc) return 1;
    SEditBox* box = static_cast<SEditBox*>(s.object);
    if (!box) return CallWindowProc(s.proc, hWnd, msg, wParam, lParam);
    const bool multi = box->bMulti != 0;
    // A box of several lines keeps Escape from the dialog, while Tab and Return go there from
    // either kind. This concerns key down and key up; the characters are dealt with under WM_CHAR.
    auto toDialog = [&](WPARAM key) {
        return key == VK_TAB || key == VK_RETURN || (key == VK_ESCAPE && !multi);
    };
    switch (msg) {
    case WM_DESTROY:
        box->SetHControl(0);
        break;
    case WM_SETFOCUS:
        if (multi) {
            // When Tab moves the focus here, its key down went to the previous control but its
            // WM_CHAR can still arrive in this box, where it would be inserted as text.
            sSkipTab = 1;
            // The buffer size is the position after the last character, so the caret goes to the
            // end of the text. A box of one line has its whole text selected instead, by the range
            // 0 to -1.
            MSMULTISETCARETPOSITION(hWnd, MSMULTIGETBUFFERSIZE(hWnd));
        } else {
            MSSETEBSELECTION(hWnd, 0, -1);
        }
        break;
    case WM_KEYUP: {
        Int key = KEYTRANS(Int(wParam));
        // These keys reach the object on release, and only this range does; other keys reach it as
        // characters through WM_CHAR.
        if (key >= KEY_CTRL_F1 && key <= KEY_CTRL_F5) box->KeyDown(short(key));
        // KeyDown may have closed the dialog and this window with it, so the handle is tested
        // before it is used again.
        if (!IsWindow(hWnd)) return 1;
    }
        [[fallthrough]];
    case WM_KEYDOWN:
        if (toDialog(wParam)) {
            SendMessage(GetParent(hWnd), msg, wParam, lParam);
            return 1;
        }
        break;
    case WM_CHAR:
        if (sSkipTab && wParam == VK_TAB) {
            sSkipTab = 0;
            return 1;
        }
        // The object sees each character before the platform does, and by returning 0 it keeps the
        // character out of the text.
        if (box->KeyDown(short(wParam)) == 0) return 1;
        if (!IsWindow(hWnd)) return 1;
        // In a single line these three characters have no use as text, and the dialog got them as
        // key messages already. With several lines they go on, so Return can still break a line
        // here although its key down went to the dialog.
        if (!multi && DialogKey(wParam)) return 1;
        break;
    default:
        break;
    }
    return CallWindowProc(s.proc, hWnd, msg, wParam, lParam);
}

void MSENABLEEB(unsigned h, short enable) {
    if (h) EnableWindow(HWND(h), enable ? TRUE : FALSE);
}

void MSGETEBCONTENTS(unsigned h, char* buf) {
    if (!buf) return;
    buf[0] = '\0';
    if (!h) return;
    // The count includes the terminator, so the full text is copied: buf must hold the text length
    // plus one.
    GetWindowText(HWND(h), buf, GetWindowTextLength(HWND(h)) + 1);
}

void MSSETEBCONTENTS(unsigned h, const char* text) {
    if (h) SetWindowText(HWND(h), text ? text : "");
}

void MSSETEBLIMIT(unsigned h, short n) {
    // The platform takes 0 as a request for its own largest limit, not as a ban on typing.
    if (h) SendMessage(HWND(h), EM_LIMITTEXT, WPARAM(n), 0);
}

void MSSETEBSELECTION(unsigned h, short start, short end) {
    // The first position goes in the low word and the end in the high word; 0 and -1 together
    // select everything.
    if (h) SendMessage(HWND(h), EM_SETSEL, 0, MAKELPARAM(start, end));
}

// Copies one line without its line break and returns its length. max is the size of pLine with the
// terminator: for 80, room is 79, at most 79 characters arrive, and the terminator lands at the
// latest in pLine[79].
short MSMULTIGETLINE(unsigned h, short line, char* pLine, unsigned short max) {
    if (!pLine || max == 0) return 0;
    pLine[0] = '\0';
    // The room is written as a two-byte word into pLine itself, so a smaller buffer cannot take
    // part.
    if (!h || max < 2) return 0;
    // The platform reads the room from the buffer's first word.
    const WORD room = WORD(max - 1);
    memcpy(pLine, &room, sizeof room);
    short n = short(SendMessage(HWND(h), EM_GETLINE, WPARAM(line), LPARAM(pLine)));
    if (n < 0) n = 0;
    // EM_GETLINE adds no terminator. For a line that does not exist n is 0, and this also wipes
    // the first byte of the room left in the buffer.
    pLine[n] = '\0';
    return n;
}

short MSMULTIGETLINECOUNT(unsigned h) {
    return h ? short(SendMessage(HWND(h), EM_GETLINECOUNT, 0, 0)) : short(0);
}

short MSMULTIGETFIRSTVISIBLELINE(unsigned h) {
    return h ? short(SendMessage(HWND(h), EM_GETFIRSTVISIBLELINE, 0, 0)) : short(0);
}

short MSMULTIGETLINEFROMCHAR(unsigned h, unsigned short pos) {
    return h ? short(SendMessage(HWND(h), EM_LINEFROMCHAR, WPARAM(pos), 0)) : short(0);
}

short MSMULTIGETLINEINDEX(unsigned h, short line) {
    // Without a window the answer is -1, because 0 is a valid start: that of the first line.
    return h ? short(SendMessage(HWND(h), EM_LINEINDEX, WPARAM(line), 0)) : short(-1);
}

short MSMULTIGETLINELENGTH(unsigned h, unsigned short pos) {
    // pos is a character position, not a line number; the result is the length of the whole line
    // that contains it.
    return h ? short(SendMessage(HWND(h), EM_LINELENGTH, WPARAM(pos), 0)) : short(0);
}

void MSMULTILINESCROLL(unsigned h, short vScrollCount, short hScrollCount) {
    if (h) SendMessage(HWND(h), EM_LINESCROLL, 0, MAKELPARAM(vScrollCount, hScrollCount));
}

void MSMULTISETCARETPOSITION(unsigned h, unsigned short pos) {
    if (h) SendMessage(HWND(h), EM_SETSEL, 0, MAKELPARAM(pos, pos));
}

unsigned short MSMULTIGETCARETPOSITION(unsigned h) {
    // EM_GETSEL packs the start of the selection in the low word and its end in the high word.
    // With characters 3 to 7 selected this gives 7; with nothing selected the two are equal.
    return h ? (unsigned short)(HIWORD(SendMessage(HWND(h), EM_GETSEL, 0, 0))) : 0;
}

// Finds the size as the start of the last line plus its length. For "ab", a line break of two
// characters and "cd", there are 2 lines, the last starts at 4 and is 2 long, which makes 6.
unsigned short MSMULTIGETBUFFERSIZE(unsigned h) {
    if (!h) return 0;
    short last = short(MSMULTIGETLINECOUNT(h) - 1);
    short start = MSMULTIGETLINEINDEX(h, last);
    if (start < 0) return 0;
    return (unsigned short)(start + MSMULTIGETLINELENGTH(h, (unsigned short)(start)));
}

// Moves the caret to the end of its own line. In the text "ab", line break, "cd" with the caret at
// 5, the line is 1, its start 4 and its length 2, so the caret goes to 6. A selection is lost, as
// start and end become the same.
void MSMULTICARETEOL(unsigned h) {
    if (!h) return;
    unsigned short caret = MSMULTIGETCARETPOSITION(h);
    short start = MSMULTIGETLINEINDEX(h, MSMULTIGETLINEFROMCHAR(h, caret));
    MSMULTISETCARETPOSITION(h, (unsigned short)(start + MSMULTIGETLINELENGTH(h, caret)));
}

short MSMULTICHECKEOL(unsigned h) {
    if (!h) return 0;
    unsigned short caret = MSMULTIGETCARETPOSITION(h);
    short start = MSMULTIGETLINEINDEX(h, MSMULTIGETLINEFROMCHAR(h, caret));
    // The same sum as in MSMULTICARETEOL, only compared: in that text a caret at 2 or 6 gives 1,
    // and one at 5 gives 0.
    return caret == start + MSMULTIGETLINELENGTH(h, caret) ? 1 : 0;
}

void MSMULTIINSERTSTRING(unsigned h, const char* text) {
    // Replaces the selection if there is one, and otherwise inserts at the caret.
    if (h) SendMessage(HWND(h), EM_REPLACESEL, 0, LPARAM(text ? text : ""));
}

void MSDISPOSEEDITBOX(unsigned) {}

// ---- scroll bars -------------------------------------------------------------------------------

unsigned MSINITSCROLLBAR(tagRECT* prArea, void* pScrollBar, unsigned long uStyle, short visible) {
    if (!prArea || !pScrollBar) return 0;
    DWORD style = WS_CHILD | (uStyle ? SBS_VERT : SBS_HORZ) | (visible ? WS_VISIBLE : 0);
    HWND h = Create(kScroll, style, *prArea, static_cast<DlgControl*>(pScrollBar),
                    HINSTANCE(GHCURINSTANCE), WNDPROC(&MSSCROLLPROC), true);
    if (!h) return 0;
    ShowWindow(h, SW_SHOW);
    // The value starts at 1 too, since setting a range also sets the value to its lower end.
    MSSETSBRANGE(h, 1, 100);
    return h;
}

intptr_t MSSCROLLPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    Saved s = SavedOf(hWnd, true);
    // Unlike in the list procedure, the object is told even if no platform procedure was saved, so
    // this comes before that test.
    if (msg == WM_DESTROY && s.object) s.object->SetHControl(0);
    if (!s.proc) return 0;
    return CallWindowProc(s.proc, hWnd, msg, wParam, lParam);
}

void MSENABLESB(unsigned h, short enable) {
    if (h) EnableWindow(HWND(h), enable ? TRUE : FALSE);
}

void MSSETSBRANGE(unsigned h, short nMin, short nMax) {
    MSSETSBRANGE(h, nMin, nMax, 1);
}

void MSSETSBRANGE(unsigned h, short nMin, short nMax, short redraw) {
    if (!h) return;
    SetScrollRange(HWND(h), SB_CTL, nMin, nMax, redraw ? TRUE : FALSE);
    // Every change of range moves the value to nMin, so a caller that wants another value must set
    // it after the range.
    MSSETSBVALUE(h, nMin);
}

void MSGETSBRANGE(unsigned h, short* pMin, short* pMax) {
    // Without a window both ends are reported as 0. Either pointer may be null if that end is not
    // wanted.
    int lo = 0, hi = 0;
    if (h) GetScrollRange(HWND(h), SB_CTL, &lo, &hi);
    if (pMin) *pMin = short(lo);
    if (pMax) *pMax = short(hi);
}

void MSSETSBVALUE(unsigned h, short nValue) {
    MSSCROLLBARPROC(h, WM_COMMAND, kSetScrollValue, nValue);
}

void MSDISPOSESCROLLBAR(unsigned) {}

// ---- static texts ------------------------------------------------------------------------------

unsigned MSINITSTATIC(tagRECT* pArea, void* pST, const char* pText, unsigned long uStyle) {
    DlgControl* st = static_cast<DlgControl*>(pST);
    if (!pArea || !st) return 0;
    HWND parent = DialogWindow(st);
    static const Kind kStatic = {"STATIC", "MSStaticClass", CS_PARENTDC, nullptr, false};
    // The platform's static keeps one long; the border style and the object follow it.
    if (!parent || !EnsureClass(kStatic, *pArea, parent, 8, true)) return 0;
    HWND h =
        CreateWindow(kStatic.libraryClass, pText ? pText : "", WS_CHILD | WS_VISIBLE | WS_DISABLED,
                     pArea->left, pArea->top, RectWidth(*pArea), RectHeight(*pArea), parent, 0,
                     HINSTANCE(GHCURINSTANCE), nullptr);
    if (!h) return 0;
    // The replaced procedure need not be saved: the class still carries it, and MSSTATICPROC
    // fetches it from there.
    SetWindowLong(h, GWL_WNDPROC, LONG_PTR(&MSSTATICPROC));
    SetWindowLong(h, kStaticStyleSlot, LONG_PTR(uStyle));
    SetWindowLong(h, kStaticObjectSlot, reinterpret_cast<LONG_PTR>(st));
    return h;
}

// Draws the text and border itself and leaves the rest to MSCONTROLPROC; only the two messages of
// destruction go to the platform's static.
intptr_t MSSTATICPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        DRAWBACKGROUND(&ps, hWnd);
        HFONT font = GPRADIOFONT && GPRADIOFONT->Hdl() ? HFONT(MSPLATFORMFONT(GPRADIOFONT->Hdl()))
                                                       : HFONT(0);
        HGDIOBJ old = font ? SelectObject(hdc, font) : HGDIOBJ(0);
        SetBkMode(hdc, TRANSPARENT);
        char text[255];
        // At most 254 characters are drawn, as the terminator takes the last byte; longer texts
        // are cut.
        GetWindowText(hWnd, text, int(sizeof text));
        RECT r;
        GetClientRect(hWnd, &r);
        DrawText(hdc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        // Drawn after the background and the text, so neither covers the border.
        MSDRAWSTATICBORDER(hWnd, hdc, MSGETSTATICSTYLE(hWnd));
        // The font must be out of the device context before EndPaint gives that back.
        if (old) SelectObject(hdc, old);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        if (DlgControl* st = reinterpret_cast<DlgControl*>(GetWindowLong(hWnd, kStaticObjectSlot)))
            st->SetHControl(0);
        [[fallthrough]];
    case WM_NCDESTROY:
        // The platform's static keeps its own state in the first long, which it frees.
        return CallWindowProc(WNDPROC(GetClassLong(hWnd, GCL_WNDPROC)), hWnd, msg, wParam, lParam);
    default:
        return MSCONTROLPROC(hWnd, msg, wParam, lParam);
    }
}

void MSDRAWSTATICBORDER(unsigned hWnd, unsigned hDC, unsigned long uStyle) {
    if (!hWnd || !hDC) return;
    RECT r;
    GetClientRect(HWND(hWnd), &r);
    const int w = r.right, h = r.bottom;
    HDC dc = HDC(hDC);
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(dc, black);
    auto outline = [&] {
        SelectObject(dc, black);
        MoveTo(dc, 0, 0);
        LineTo(dc, w, 0);
        LineTo(dc, w, h);
        LineTo(dc, 0, h);
        LineTo(dc, 0, 0);
    };
    // Draws the black outline, then inside it the top and left edges with the first pen and the
    // bottom and right edges with the second. The second half starts where the first ended: for
    // 100 by 20, the first pen goes from 99,1 over 1,1 to 1,19, and the second from there over
    // 99,19 back to 99,1.
    auto bevel = [&](HPEN first, HPEN second) {
        outline();
        SelectObject(dc, first);
        MoveTo(dc, w - 1, 1);
        LineTo(dc, 1, 1);
        LineTo(dc, 1, h - 1);
        SelectObject(dc, second);
        LineTo(dc, w - 1, h - 1);
        LineTo(dc, w - 1, 1);
    };
    // If several border bits are set, only one border is drawn: thin comes before down, and down
    // before up. Grey above and white below looks sunken, the reverse raised.
    if (uStyle & MSSTATIC_THINBORDER)
        outline();
    else if (uStyle & MSSTATIC_DOWNBORDER)
        bevel(grey, white);
    else if (uStyle & MSSTATIC_UPBORDER)
        bevel(white, grey);
    // A pen must not be deleted while it is selected, so the former one goes back in first.
    SelectObject(dc, old);
    DeleteObject(black);
    DeleteObject(white);
    DeleteObject(grey);
}

void MSSETSTATICTEXT(unsigned h, const char* text) {
    if (!h) return;
    SetWindowText(HWND(h), text ? text : "");
    // The text is drawn by this library's WM_PAINT handling, so the window has to be marked for
    // painting, with the background erased under the old text.
    InvalidateRect(HWND(h), nullptr, TRUE);
}

short MSGETSTATICTEXT(unsigned h, char* buf) {
    if (!buf) return 0;
    buf[0] = '\0';
    // buf must have 255 bytes, whatever the length of the text; the result is the number of
    // characters without the terminator.
    return h ? short(GetWindowText(HWND(h), buf, 255)) : short(0);
}

unsigned long MSGETSTATICSTYLE(unsigned h) {
    return h ? (unsigned long)(GetWindowLong(HWND(h), kStaticStyleSlot)) : 0;
}

void MSSETSTATICSTYLE(unsigned h, unsigned long uStyle) {
    // Only stores the style. The new border appears when the window is next painted.
    if (h) SetWindowLong(HWND(h), kStaticStyleSlot, LONG_PTR(uStyle));
}

void MSDISPOSESTATIC(unsigned) {}

// ---- alert boxes -------------------------------------------------------------------------------

namespace {

UINT AlertIcon(short msgType) {
    switch (msgType) {
    case 0:
        return MB_ICONINFORMATION;
    case 1:
        return MB_ICONQUESTION;
    case 2:
        return MB_ICONEXCLAMATION;
    case 3:
        return MB_ICONSTOP;
    default:
        // An unknown type gives a box without an icon.
        return 0;
    }
}

UINT AlertButtons(short buttonType) {
    // The numbers look like flags but are compared whole, so a combination such as 6 matches no
    // case and gives the single OK button.
    switch (buttonType) {
    case 2:
        return MB_OKCANCEL;
    case 4:
        return MB_YESNO;
    case 8:
        return MB_YESNOCANCEL;
    case 16:
        return MB_ABORTRETRYIGNORE;
    case 32:
        return MB_RETRYCANCEL;
    default:
        return MB_OK;
    }
}

// When no box can be shown, the answer is the one that does the least: the set's way out.
short Unanswered(UINT buttons) {
    switch (buttons) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return MSALERT_CANCEL;
    case MB_YESNO:
        return MSALERT_NO;
    case MB_ABORTRETRYIGNORE:
        return MSALERT_ABORT;
    default:
        return MSALERT_OK;
    }
}

} // namespace

short MSALERTBOX(const char* pStr, short msgType, short buttonType) {
    return MSALERTBOX("Potentially fatal error", pStr, msgType, buttonType);
}

short MSALERTBOX(const char* pTitle, const char* pStr, short msgType, short buttonType) {
    const UINT buttons = AlertButtons(buttonType);
    // The box has no owner window; MB_TASKMODAL is what keeps the program's other top-level
    // windows from taking input while it is open.
    int pressed = MessageBox(0, pStr ? pStr : "", pTitle ? pTitle : "",
                             AlertIcon(msgType) | buttons | MB_TASKMODAL);
    switch (pressed) {
    case IDOK:
        return MSALERT_OK;
    case IDCANCEL:
        return MSALERT_CANCEL;
    case IDYES:
        return MSALERT_YES;
    case IDNO:
        return MSALERT_NO;
    case IDABORT:
        return MSALERT_ABORT;
    case IDRETRY:
        return MSALERT_RETRY;
    case IDIGNORE:
        return MSALERT_IGNORE;
    default:
        GUI.Log("Error: The alert box could not be shown");
        // MessageBox returns 0 when it fails, which is none of the cases above. The caller still
        // gets an answer that belongs to the buttons it asked for: for yes and no, for example, it
        // is MSALERT_NO.
        return Unanswered(buttons);
    }
}
