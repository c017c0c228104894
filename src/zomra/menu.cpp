// MenuClass: each operation is the machine layer's menu call on the object's handle.
#include "zomra/menu.h"

#include "ms/msmenu.h"

// Wraps one machine menu, whose handle Init stores in hMenu and the destructor gives back. Calls
// that name an item by position or by command number pass hMenu on and leave the search to the
// machine layer. Calls that work on a pop-up either get its handle from the caller or find it
// first with GetSubMenu. Init has to come before the other operations, because hMenu is 0 until
// then.
MenuClass::~MenuClass() {
    MSDESTROYMENU(hMenu);
}

void MenuClass::Init(const char* text) {
    hMenu = MSINITMENU(text);
}

void MenuClass::Init(UInt ID) {
    hMenu = MSINITMENU(ID);
}

UInt MenuClass::GetSubMenu(Int pos) {
    return MSGETSUBMENU(hMenu, pos);
}

UInt MenuClass::GetSubMenu(UInt hMenu2, Int pos) {
    return MSGETSUBMENU(hMenu2, pos);
}

void MenuClass::AppendMenuItem(Int barPos, const char* pString, Int ID) {
    MSAPPENDMENU(hMenu, barPos, pString, UInt(ID));
}

// Two positions are resolved in two places: GetSubMenu finds the pop-up at barPos, and the machine
// call finds the sub-menu at itemPos within it.
void MenuClass::AppendMenuItem(Int barPos, Int itemPos, const char* pString, Int ID) {
    MSAPPENDMENU(GetSubMenu(barPos), itemPos, pString, UInt(ID));
}

// The caller's handle is used directly, so hMenu plays no part and the target may belong to
// another menu.
void MenuClass::AppendMenuItem(UInt hSubMenu, Int ID, const char* pString) {
    MSAPPENDMENU(hSubMenu, pString, UInt(ID));
}

void MenuClass::AppendMenuItem(Int barPos) {
    MSAPPENDMENUSEP(GetSubMenu(barPos));
}

void MenuClass::AppendMenuSeparator(UInt hSubMenu) {
    MSAPPENDMENUSEP(hSubMenu);
}

void MenuClass::InsertMenuItem(Int barOffset, Int itemOffset, const char* pString) {
    MSINSERTMENU(hMenu, barOffset, itemOffset, pString);
}

void MenuClass::InsertMenuItem(Int barOffset, Int itemOffset, const char* pString, Int ID) {
    MSINSERTMENU(hMenu, barOffset, itemOffset, pString, UInt(ID));
}

void MenuClass::DeleteMenuItem(int barOffset, int itemOffset) {
    MSDELETEMENU(hMenu, Int(barOffset), Int(itemOffset));
}

void MenuClass::DeleteMenuItem(UInt hSubMenu, Int ID) {
    MSDELETEMENU(hSubMenu, ID);
}

void MenuClass::DeleteMenuItem(Long barID) {
    MSDELETEMENU(hMenu, barID);
}

void MenuClass::ModifyMenuItem(Int barOffset, Int itemOffset, const char* pString) {
    MSMODIFYMENU(hMenu, barOffset, itemOffset, pString);
}

void MenuClass::ModifyMenuItem(Long barID, const char* pString) {
    MSMODIFYMENU(hMenu, barID, pString);
}

void MenuClass::EnableMenuItem(Int barOffset, Int itemOffset, char enable) {
    MSENABLEITEM(hMenu, barOffset, itemOffset, enable);
}

void MenuClass::EnableMenuItem(Long barID, char enable) {
    MSENABLEITEM(hMenu, barID, enable);
}

void MenuClass::CheckMenuItem(Int barOffset, Int itemOffset, char enable) {
    MSCHECKITEM(hMenu, barOffset, itemOffset, enable);
}

void MenuClass::CheckMenuItem(Long barID, char enable) {
    MSCHECKITEM(hMenu, barID, enable);
}

// Positions count from 1, so barPos 2 and itemPos 3 ask for the third entry of the second pop-up.
UInt MenuClass::GetMenuItem(Int barPos, Int itemPos) {
    return MSGETMENUITEMID(GetSubMenu(barPos), itemPos);
}

void MenuClass::InsertSubMenuItem(Int barPos, Int itemPos, Int subPos, const char* pString) {
    // The pop-up at barPos stands in for the bar: its sub-menu at itemPos takes the item.
    MSINSERTMENU(GetSubMenu(barPos), itemPos, subPos, pString);
}
