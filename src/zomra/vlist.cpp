// The linked list with its cursor.
#include "zomra/vlist.h"

#include <new>

// Keeps a chain of nodes and its cursor in step while items are added, found and removed. An empty
// list has both pHead and pTail null. Find and Count walk with the cursor itself, so calling
// either inside a Next loop loses the loop's place. Destruction goes through ClearList, which
// frees the nodes by repeated Remove.
VList::~VList() {
    ClearList();
}

Int VList::IsEmpty() {
    return pHead == nullptr;
}

void* VList::Head() {
    if (!pHead) return nullptr;
    pCurrent = pHead;
    return pCurrent->Item();
}

void* VList::Tail() {
    if (!pTail) return nullptr;
    pCurrent = pTail;
    return pCurrent->Item();
}

void* VList::Current() {
    return pCurrent ? pCurrent->Item() : nullptr;
}

void* VList::Next() {
    // Once past an end the cursor stays null; Head or Tail starts a new walk.
    if (!pCurrent) return nullptr;
    pCurrent = pCurrent->Next();
    return Current();
}

void* VList::Prev() {
    if (!pCurrent) return nullptr;
    pCurrent = pCurrent->Prev();
    return Current();
}

void VList::Add(void* item) {
    VListItem* node = new (std::nothrow) VListItem;
    // Without memory the item is not added, and the list and cursor stay unchanged.
    if (!node) return;
    node->SetListItem(item);
    node->SetPrev(pTail);
    if (pTail)
        pTail->SetNext(node);
    else
        pHead = node;
    pTail = node;
    pCurrent = node;
}

void VList::Insert(void* item) {
    if (!pHead || !pCurrent) {
        Add(item);
        return;
    }
    VListItem* node = new (std::nothrow) VListItem;
    if (!node) return;
    node->SetListItem(item);
    VListItem* prev = pCurrent->Prev();
    node->SetNext(pCurrent);
    node->SetPrev(prev);
    pCurrent->SetPrev(node);
    if (prev)
        prev->SetNext(node);
    else
        pHead = node;
    pCurrent = node;
}

void* VList::Find(void* item) {
    for (pCurrent = pHead; pCurrent; pCurrent = pCurrent->Next())
        if (pCurrent->Item() == item) return item;
    return nullptr;
}

Int VList::Count() {
    Int n = 0;
    for (pCurrent = pHead; pCurrent; pCurrent = pCurrent->Next())
        ++n;
    return n;
}

void VList::Remove() {
    VListItem* node = pCurrent;
    if (!node) return;
    VListItem* prev = node->Prev();
    VListItem* next = node->Next();
    if (prev)
        prev->SetNext(next);
    else
        pHead = next;
    if (next)
        next->SetPrev(prev);
    else
        pTail = prev;
    // The cursor must leave the node before it is deleted; removing the sole node makes it null.
    pCurrent = next ? next : prev;
    delete node;
}

void VList::ClearList() {
    // Starting at the head lets Remove step forward through the whole list until the cursor is
    // null.
    Head();
    while (pCurrent)
        Remove();
}
