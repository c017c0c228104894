// A doubly linked list of untyped item pointers with a cursor that most operations move. The
// list owns its nodes, never the items.
#pragma once

#include "global/basetype.h"

class VListItem {
  public:
    void* Item() { return pItem; }
    VListItem* Next() { return pNext; }
    VListItem* Prev() { return pPrev; }
    void SetListItem(void* item) { pItem = item; }
    void SetNext(void* next) { pNext = static_cast<VListItem*>(next); }
    void SetPrev(void* prev) { pPrev = static_cast<VListItem*>(prev); }

    void* pItem = nullptr;
    VListItem* pNext = nullptr;
    VListItem* pPrev = nullptr;
};

class VList {
  public:
    VList() = default;
    ~VList();
    VList(const VList&) = delete;
    VList& operator=(const VList&) = delete;

    Int IsEmpty();
    // The first (last) item, the cursor on it; null for an empty list, the cursor unchanged.
    void* Head();
    void* Tail();
    void* Current();
    // The cursor moves on (back) and its item is returned; past either end the cursor is null.
    void* Next();
    void* Prev();
    // Appends; the cursor moves to the new node.
    void Add(void* item);
    // Before the cursor, which moves to the new node; appends without a cursor.
    void Insert(void* item);
    // The first node holding `item` becomes the cursor; null and no cursor when none does.
    void* Find(void* item);
    // The number of nodes; the cursor ends null.
    Int Count();
    // Removes the cursor's node (not its item); the cursor moves to the next node, or to the
    // new tail when the tail was removed.
    void Remove();
    void ClearList();

    VListItem* pHead = nullptr;
    VListItem* pTail = nullptr;
    VListItem* pCurrent = nullptr;
};
