// Machine side of menus: building a menu bar from markup text or a resource, changing it by
// position or by command number, the floating pop-up, the bar's redraw, and the command search
// of the menu dispatch.
#pragma once

#include <cstdint>

#include "global/basetype.h"
#include "ms/mswin.h"

// The next command number handed out to an item built from text or inserted without a number.
extern UInt gMenuCount;
// Counts the menus RecursiveMenuSearcher has entered.
extern UInt gMenuDepthChart;

// Markup: pop-up entries `[!]Title{items}`; items `[!][*]Text` ended by `_`, `}` (the list ends)
// or `{` (a sub-menu follows); "@SEP" is a separator. Every text item takes a number from
// gMenuCount, and a build reserves a block of 100 numbers.
UInt MSINITMENU(const char* pStrings);
// The menu resource with that number of the program's own resources; 0 when there is none.
UInt MSINITMENU(UInt ID);
// Destroys the menu with all its pop-ups; 0 does nothing.
void MSDESTROYMENU(UInt hMenu);
// Positions are 1-based; the pop-up at `pos`, or 0.
UInt MSGETSUBMENU(UInt hMenu, Int pos);
// The command number of the item at `pos`; 0 for a pop-up, a separator or no item.
UInt MSGETMENUITEMID(UInt hMenu, Int pos);
// Appending starts a new column when the menu already holds a non-zero multiple of 22 items.
void MSAPPENDMENU(UInt hMenu, Int barPos, const char* pString, UInt ID);
// Appends to hMenu itself rather than to its pop-up at barPos.
void MSAPPENDMENU(UInt hMenu, const char* pString, UInt ID);
// Appends a separator.
void MSAPPENDMENUSEP(UInt hMenu);
// itemOffset -1: a new empty pop-up titled pString, before barOffset (at the end for -1).
void MSINSERTMENU(UInt hMenu, Int barOffset, Int itemOffset, const char* pString);
// The same with the given command number.
void MSINSERTMENU(UInt hMenu, Int barOffset, Int itemOffset, const char* pString, UInt ID);
// itemOffset 0: the title on the bar.
void MSENABLEITEM(UInt hMenu, Int barOffset, Int itemOffset, char enable);
// Checks (nonzero) or unchecks the item.
void MSCHECKITEM(UInt hMenu, Int barOffset, Int itemOffset, char enable);
// itemOffset -1: takes the pop-up off the bar without destroying it.
void MSDELETEMENU(UInt hMenu, Int barOffset, Int itemOffset);
// itemOffset -1: the title on the bar. Rewriting a text makes the item enabled and unchecked.
void MSMODIFYMENU(UInt hMenu, Int barOffset, Int itemOffset, const char* pString);
// By command number (the low 16 bits of barID), anywhere in the menu.
void MSENABLEITEM(UInt hMenu, Long barID, char enable);
// Checks or unchecks, deletes or rewrites the item with that command number.
void MSCHECKITEM(UInt hMenu, Long barID, char enable);
void MSDELETEMENU(UInt hMenu, Long barID);
void MSDELETEMENU(UInt hMenu, Int ID);
void MSMODIFYMENU(UInt hMenu, Long barID, const char* pString);
// Shows hMenu with its top-left corner at the client point (x, y) of the window, tracking both
// buttons; a chosen command reaches the window as a menu command.
Int MSTRACKPOPUPMENU(UInt hMenu, MSScreenPort* pScreen, Int x, Int y);
// Redraws the window's menu bar.
void MSDRAWMENUBAR(MSScreenPort* pScreen);
// No effect on this platform.
void MSCLEARMENUBAR(MSScreenPort* pScreen);
// Kept for old callers; these two do nothing.
void MSHIDEMENUBAR();
void MSSHOWMENUBAR();

// Where command `id` is: ((item position + 1) << 16) | (menus entered before its menu), counting
// from gMenuDepthChart, which the caller resets; 0 when no item carries it.
Long RecursiveMenuSearcher(UInt hMenu, UInt id);
