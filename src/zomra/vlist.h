// A doubly linked list of untyped item pointers with a cursor that most operations move. The
// list owns its nodes, never the items.
#pragma once

#include "global/basetype.h"

// One node of a VList: the item pointer and the links.
class VListItem {
  public:
    // The item of this node.
    void* Item() { return pItem; }
    // The next node, or null at the tail.
    VListItem* Next() { return pNext; }
    // The previous node, or null at the head.
    VListItem* Prev() { return pPrev; }
    // Sets the item of this node.
    void SetListItem(void* item) { pItem = item; }
    // Sets the link to the next node (a VListItem).
    void SetNext(void* next) { pNext = static_cast<VListItem*>(next); }
    // Sets the link to the previous node (a VListItem).
    void SetPrev(void* prev) { pPrev = static_cast<VListItem*>(prev); }

    // The item, not owned.
    void* pItem = nullptr;
    // The next node, or null.
    VListItem* pNext = nullptr;
    // The previous node, or null.
    VListItem* pPrev = nullptr;
};

// A list of untyped pointers with a cursor; see the file's top for ownership.
class VList {
  public:
    // An empty list without a cursor.
    VList() = default;
    // Frees the nodes; the items are left to their owner.
    ~VList();
    // A list owns its nodes, so it cannot be copied.
    VList(const VList&) = delete;
    // Not assignable, for the same reason.
    VList& operator=(const VList&) = delete;

    // Non-zero when the list holds no node.
    Int IsEmpty();
    // The first (last) item, the cursor on it; null for an empty list, the cursor unchanged.
    void* Head();
    // The last item, the cursor on it; null for an empty list.
    void* Tail();
    // The item under the cursor, or null without a cursor.
    void* Current();
    // The cursor moves on (back) and its item is returned; past either end the cursor is null.
    void* Next();
    // The cursor moves back and its item is returned; null before the head.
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
    // Removes every node; the items are left alone and the cursor ends null.
    void ClearList();

    // The first node, or null.
    VListItem* pHead = nullptr;
    // The last node, or null.
    VListItem* pTail = nullptr;
    // The cursor's node, or null.
    VListItem* pCurrent = nullptr;
};
