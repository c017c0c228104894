// MenuClass: a menu bar (or a stand-alone pop-up) owned by one object, built from markup text or
// a resource and changed by position (1-based) or by command number.
#pragma once

#include "global/basetype.h"

// A menu bar or pop-up menu, owned by this object; give it to EventWin::SetMenu or TrackMenu.
class MenuClass {
  public:
    // An empty object; Init builds the menu.
    MenuClass() : hMenu(0) {}
    // Destroys the menu with all its pop-ups; it must outlive every window that shows it.
    ~MenuClass();
    MenuClass(const MenuClass&) = delete;
    MenuClass& operator=(const MenuClass&) = delete;

    // Builds the menu from markup text (pop-ups `Title{items}`, items ended by `_`, `!` greys an
    // entry, `*` checks it, "@SEP" is a separator) or from the menu resource ID.
    void Init(const char* text);
    void Init(UInt ID);
    // The machine menu handle; 0 before Init.
    UInt MS() { return hMenu; }

    // The handle of the pop-up at pos (from 1) of this menu or of hMenu2; 0: none.
    UInt GetSubMenu(Int pos);
    UInt GetSubMenu(UInt hMenu2, Int pos);

    // To the pop-up at barPos; to the sub-menu at itemPos of that pop-up; to a given menu.
    void AppendMenuItem(Int barPos, const char* pString, Int ID);
    void AppendMenuItem(Int barPos, Int itemPos, const char* pString, Int ID);
    void AppendMenuItem(UInt hSubMenu, Int ID, const char* pString);
    // A separator at the end of the pop-up at barPos.
    void AppendMenuItem(Int barPos);
    void AppendMenuSeparator(UInt hSubMenu);

    // Inserts an item before itemOffset of the pop-up at barOffset, with the next free command
    // number or the given ID.
    void InsertMenuItem(Int barOffset, Int itemOffset, const char* pString);
    void InsertMenuItem(Int barOffset, Int itemOffset, const char* pString, Int ID);
    // The positions are plain ints so that a call with two numbers picks this form rather than
    // the one by command number within a given menu.
    void DeleteMenuItem(int barOffset, int itemOffset);
    // Removes the item with command number ID from hSubMenu, or from the whole menu.
    void DeleteMenuItem(UInt hSubMenu, Int ID);
    void DeleteMenuItem(Long barID);
    // Changes an item's text, found by position or by command number.
    void ModifyMenuItem(Int barOffset, Int itemOffset, const char* pString);
    void ModifyMenuItem(Long barID, const char* pString);
    // Enables (nonzero) or greys an item, found by position or by command number.
    void EnableMenuItem(Int barOffset, Int itemOffset, char enable);
    void EnableMenuItem(Long barID, char enable);
    // Checks (nonzero) or unchecks an item, found by position or by command number.
    void CheckMenuItem(Int barOffset, Int itemOffset, char enable);
    void CheckMenuItem(Long barID, char enable);

    // Declared by the class without a fixed behaviour: Update redraws nothing (a change shows
    // after the window's DrawMenuBar), GetMenuItem gives the command number at a position (0 for
    // none or a pop-up), InsertSubMenuItem inserts into the sub-menu at itemPos of the pop-up
    // at barPos, before position subPos.
    void Update(char) {}
    UInt GetMenuItem(Int barPos, Int itemPos);
    void InsertSubMenuItem(Int barPos, Int itemPos, Int subPos, const char* pString);

  private:
    UInt hMenu;
};
