// Menus on the platform's menu calls: the markup parser with its numbering in blocks of 100 and
// its columns, the changes by position (1-based) and by command number, the floating pop-up and
// the command search of the menu dispatch.
#include "ms/msmenu.h"

#include <cstring>
#include <string>
#include <vector>

#include "ms/msinit.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

// Builds menus from markup or resources and changes them afterwards, turning 1-based positions
// into the platform's 0-based ones. MSINITMENU hands markup to BuildFromText, which takes command
// numbers from gMenuCount; Insert draws on the same counter when its caller gives no number.
// RecursiveMenuSearcher goes the other way, from a command number to the place of its item, and
// counts the menus it enters in gMenuDepthChart.
UInt gMenuCount = 100;
// The search only adds to this and never clears it, so a count for one search needs it set to 0
// beforehand.
UInt gMenuDepthChart = 0;

namespace {

const UINT kOff = MF_DISABLED | MF_GRAYED;
const int kColumn = 22; // items per column of a pop-up

void SkipSpaces(const char*& p) {
    while (*p == ' ')
        ++p;
}

// Appending or inserting one item starts a new column at every full column of 22.
UINT ColumnBreak(HMENU menu) {
    int n = GetMenuItemCount(menu);
    // With 22 items present, the 23rd gets the break. The test for n > 0 leaves out an empty menu
    // and the -1 that a bad handle gives.
    return n > 0 && n % kColumn == 0 ? MF_MENUBREAK : 0;
}

struct OpenList {
    HMENU menu;
    int count; // items since the last column break
};

// Closes the innermost list after its `}`; a `}` right after a nested list closes the enclosing
// list too.
void CloseLists(std::vector<OpenList>& lists, const char*& p) {
    for (;;) {
        // Read before the pop, because it tells whether an enclosing list remains for the next `}`
        // to close. In `A{B{c}}` the first `}` closes B with nested true, the second closes A with
        // nested false, and the text that follows is a bar title again.
        bool nested = lists.size() >= 2;
        lists.pop_back();
        SkipSpaces(p);
        if (!nested || *p != '}') return;
        ++p;
    }
}

// The text is read to its end and never past it: a list or title left open ends the build there.
// Nesting is kept on a list of its own, so that any depth costs no stack.
void BuildFromText(HMENU bar, const char* p) {
    std::string text;
    text.reserve(strlen(p)); // the scratch buffer is as long as the whole text
    std::vector<OpenList> lists;
    for (;;) {
        SkipSpaces(p);
        if (!*p) return;
        UINT flags = 0;
        // With no list open, the text is a bar title running up to `{`; `_` and `}` are ordinary
        // characters there.
        if (lists.empty()) {
            flags = MF_POPUP;
            if (*p == '!') {
                flags |= kOff;
                ++p;
            }
            text.clear();
            while (*p && *p != '{')
                text += *p++;
            if (!*p) return;
            ++p;
            HMENU popup = CreatePopupMenu();
            if (!popup) return;
            AppendMenu(bar, flags, popup, text.c_str());
            lists.push_back(OpenList{popup, 0});
            continue;
        }
        // The marks are tested in this order, so `!*Grid` is off and checked, while in `*!Grid`
        // the `!` becomes part of the text.
        if (*p == '!') {
            flags |= kOff;
            ++p;
        }
        if (*p == '*') {
            flags |= MF_CHECKED;
            ++p;
        }
        text.clear();
        while (*p && *p != '_' && *p != '}' && *p != '{')
            text += *p++;
        const char end = *p;
        OpenList& list = lists.back();
        // The 23rd entry opens the second column but is not counted in it, so the next break comes
        // at the 46th.
        if (++list.count > kColumn) {
            flags |= MF_MENUBREAK;
            list.count = 0;
        }
        if (end == '{') {
            ++p;
            HMENU sub = CreatePopupMenu();
            if (!sub) return;
            // The entry is appended before push_back, which may move the vector's storage and
            // leave `list` dangling.
            AppendMenu(list.menu, flags | MF_POPUP, sub, text.c_str());
            lists.push_back(OpenList{sub, 0});
            continue;
        }
        // Separators use up a number although they are appended with 0; entries that open a nested
        // list use none. Starting at 100, `File{Open_!Save_@SEP_*Grid}` gives Open 100, Save 101
        // and Grid 103.
        UInt id = gMenuCount++;
        if (text == "@SEP")
            AppendMenu(list.menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenu(list.menu, flags, id, text.c_str());
        if (!end) return;
        ++p;
        if (end == '}') CloseLists(lists, p);
    }
}

void Insert(UInt hMenu, Int barOffset, Int itemOffset, const char* pString, bool given, UInt ID) {
    if (!hMenu) return;
    HMENU popup = MSGETSUBMENU(hMenu, barOffset);
    UINT brk = popup && barOffset != -1 && itemOffset != -1 ? ColumnBreak(popup) : 0;
    // An item offset of -1 means a new empty pop-up on the bar itself, placed before barOffset or,
    // when that is -1 too, at the end.
    if (itemOffset == -1) {
        HMENU fresh = CreatePopupMenu();
        BOOL done = barOffset == -1 ? AppendMenu(hMenu, MF_POPUP, fresh, pString)
                                    : InsertMenu(hMenu, UINT(barOffset - 1),
                                                 MF_BYPOSITION | MF_POPUP, fresh, pString);
        // A pop-up is destroyed along with the menu it hangs in; this one was never attached, so
        // it has to be freed here.
        if (!done) DestroyMenu(fresh);
        return;
    }
    UInt id = given ? ID : gMenuCount++;
    InsertMenu(popup, UINT(itemOffset - 1), MF_BYPOSITION | brk, id, pString);
}

} // namespace

UInt MSINITMENU(const char* pStrings) {
    UInt start = gMenuCount;
    HMENU bar = CreateMenu();
    if (bar && pStrings) BuildFromText(bar, pStrings);
    // The counter moves on by 100 however many numbers were used. A text that uses more than 100
    // runs into the numbers of the next menu.
    gMenuCount = UInt(start + 100);
    return bar;
}

UInt MSINITMENU(UInt ID) {
    return LoadMenu(GHCURINSTANCE, MAKEINTRESOURCE(ID));
}

void MSDESTROYMENU(UInt hMenu) {
    if (hMenu) DestroyMenu(hMenu);
}

UInt MSGETSUBMENU(UInt hMenu, Int pos) {
    return hMenu ? GetSubMenu(hMenu, pos - 1) : 0;
}

UInt MSGETMENUITEMID(UInt hMenu, Int pos) {
    UINT id = hMenu ? GetMenuItemID(hMenu, pos - 1) : 0;
    // The platform answers -1 for an entry that opens a pop-up or does not exist; callers get 0
    // for both.
    return id == UINT(-1) ? 0 : id;
}

void MSAPPENDMENU(UInt hMenu, Int barPos, const char* pString, UInt ID) {
    if (hMenu) MSAPPENDMENU(MSGETSUBMENU(hMenu, barPos), pString, ID);
}

void MSAPPENDMENU(UInt hMenu, const char* pString, UInt ID) {
    if (hMenu) AppendMenu(hMenu, MF_STRING | ColumnBreak(hMenu), ID, pString);
}

void MSAPPENDMENUSEP(UInt hMenu) {
    if (hMenu) AppendMenu(hMenu, MF_SEPARATOR | ColumnBreak(hMenu), 0, nullptr);
}

void MSINSERTMENU(UInt hMenu, Int barOffset, Int itemOffset, const char* pString) {
    Insert(hMenu, barOffset, itemOffset, pString, false, 0);
}

void MSINSERTMENU(UInt hMenu, Int barOffset, Int itemOffset, const char* pString, UInt ID) {
    Insert(hMenu, barOffset, itemOffset, pString, true, ID);
}

void MSENABLEITEM(UInt hMenu, Int barOffset, Int itemOffset, char enable) {
    if (!hMenu) return;
    UINT flags = MF_BYPOSITION | (enable ? 0 : kOff);
    // Offset 0 stands for the bar entry itself here, where the insert, delete and modify calls use
    // -1.
    if (itemOffset == 0)
        EnableMenuItem(hMenu, UINT(barOffset - 1), flags);
    else
        EnableMenuItem(MSGETSUBMENU(hMenu, barOffset), UINT(itemOffset - 1), flags);
}

void MSCHECKITEM(UInt hMenu, Int barOffset, Int itemOffset, char enable) {
    if (!hMenu) return;
    CheckMenuItem(MSGETSUBMENU(hMenu, barOffset), UINT(itemOffset - 1),
                  MF_BYPOSITION | (enable ? MF_CHECKED : 0));
}

void MSDELETEMENU(UInt hMenu, Int barOffset, Int itemOffset) {
    if (!hMenu) return;
    if (itemOffset == -1)
        RemoveMenu(hMenu, UINT(barOffset - 1), MF_BYPOSITION);
    else
        DeleteMenu(MSGETSUBMENU(hMenu, barOffset), UINT(itemOffset - 1), MF_BYPOSITION);
}

void MSMODIFYMENU(UInt hMenu, Int barOffset, Int itemOffset, const char* pString) {
    if (!hMenu) return;
    if (itemOffset == -1) {
        // The pop-up already at this position is passed back in, so that only the title changes.
        ModifyMenu(hMenu, UINT(barOffset - 1), MF_BYPOSITION | MF_POPUP,
                   GetSubMenu(hMenu, barOffset - 1), pString);
        return;
    }
    HMENU popup = MSGETSUBMENU(hMenu, barOffset);
    // The item's present command number is read and given again, since the call sets number and
    // text together.
    ModifyMenu(popup, UINT(itemOffset - 1), MF_BYPOSITION, GetMenuItemID(popup, itemOffset - 1),
               pString);
}

void MSENABLEITEM(UInt hMenu, Long barID, char enable) {
    if (hMenu) EnableMenuItem(hMenu, UINT(barID), MF_BYCOMMAND | (enable ? 0 : kOff));
}

void MSCHECKITEM(UInt hMenu, Long barID, char enable) {
    if (hMenu) CheckMenuItem(hMenu, UINT(barID), MF_BYCOMMAND | (enable ? MF_CHECKED : 0));
}

void MSDELETEMENU(UInt hMenu, Long barID) {
    if (hMenu) DeleteMenu(hMenu, UINT(barID), MF_BYCOMMAND);
}

void MSDELETEMENU(UInt hMenu, Int ID) {
    MSDELETEMENU(hMenu, Long(UInt(ID)));
}

void MSMODIFYMENU(UInt hMenu, Long barID, const char* pString) {
    if (hMenu) ModifyMenu(hMenu, UINT(barID), MF_BYCOMMAND, UINT(barID), pString);
}

Int MSTRACKPOPUPMENU(UInt hMenu, MSScreenPort* pScreen, Int x, Int y) {
    if (!hMenu || !pScreen || !pScreen->hWnd) return 0;
    POINT pt{x, y};
    ClientToScreen(pScreen->hWnd, &pt);
    // Without a flag asking for the command, the result only says whether the menu was shown; the
    // choice reaches the window as WM_COMMAND.
    return Int(TrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, 0, pScreen->hWnd, nullptr));
}

void MSDRAWMENUBAR(MSScreenPort* pScreen) {
    if (pScreen && pScreen->hWnd) DrawMenuBar(pScreen->hWnd);
}

void MSCLEARMENUBAR(MSScreenPort*) {}
void MSHIDEMENUBAR() {}
void MSSHOWMENUBAR() {}

Long RecursiveMenuSearcher(UInt hMenu, UInt id) {
    // Depth first as a recursion would go, on a list of its own so that any depth costs no stack.
    struct Frame {
        HMENU menu;
        int next;
    };
    std::vector<Frame> frames{{hMenu, 0}};
    gMenuDepthChart++;
    while (!frames.empty()) {
        Frame& f = frames.back();
        // The index advances before a sub-menu is pushed, both because the push may invalidate `f`
        // and so that the walk resumes behind that entry.
        int i = f.next++;
        if (i >= GetMenuItemCount(f.menu)) {
            frames.pop_back();
            continue;
        }
        if (HMENU sub = GetSubMenu(f.menu, i)) {
            gMenuDepthChart++;
            frames.push_back(Frame{sub, 0});
        } else if (GetMenuItemID(f.menu, i) == id) {
            // The high word is the 1-based position in its own menu, the low word the number of
            // pop-ups entered so far. Starting from a count of 0, the second item of the second
            // pop-up on a flat bar gives 0x00020002. The result is 0 when nothing matches.
            return Long((ULong(i + 1) << 16) | ULong(UInt(gMenuDepthChart - 1)));
        }
    }
    return 0;
}
