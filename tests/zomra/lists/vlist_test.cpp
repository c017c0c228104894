// The list keeps its links and its cursor right through insertions and removals at both ends
// and at the cursor.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "zomra/vlist.h"

namespace {

int gItems[6] = {0, 1, 2, 3, 4, 5};
void* P(int i) {
    return &gItems[i];
}
int V(void* p) {
    return p ? *static_cast<int*>(p) : -1;
}

// The items head to tail, after checking that the backward links mirror the forward ones; the
// cursor is left alone.
std::vector<int> Items(const VList& l) {
    std::vector<int> out;
    const VListItem* prev = nullptr;
    for (const VListItem* n = l.pHead; n; prev = n, n = n->pNext) {
        EXPECT_EQ(n->pPrev, prev);
        out.push_back(V(n->pItem));
    }
    EXPECT_EQ(l.pTail, prev);
    return out;
}

VList* Filled(std::initializer_list<int> items) {
    auto* l = new VList;
    for (int i : items)
        l->Add(P(i));
    return l;
}

TEST(VList, EmptyListAnswersNullAndLeavesTheCursor) {
    VList l;
    EXPECT_EQ(l.IsEmpty(), 1);
    EXPECT_EQ(l.Head(), nullptr);
    EXPECT_EQ(l.Tail(), nullptr);
    EXPECT_EQ(l.Current(), nullptr);
    EXPECT_EQ(l.Next(), nullptr);
    EXPECT_EQ(l.Count(), 0);
    l.Remove(); // nothing without a cursor
    EXPECT_TRUE(Items(l).empty());
}

TEST(VList, WalkingAndCountingMoveTheCursor) {
    std::unique_ptr<VList> l(Filled({1, 2, 3}));
    EXPECT_EQ(V(l->Current()), 3); // Add leaves the cursor on the new node
    EXPECT_EQ(l->Count(), 3);
    EXPECT_EQ(l->Current(), nullptr);
    EXPECT_EQ(l->Next(), nullptr);
    EXPECT_EQ(V(l->Head()), 1);
    EXPECT_EQ(V(l->Next()), 2);
    EXPECT_EQ(V(l->Next()), 3);
    EXPECT_EQ(l->Next(), nullptr); // past the end: no cursor
    EXPECT_EQ(l->Prev(), nullptr);
    EXPECT_EQ(V(l->Tail()), 3);
    EXPECT_EQ(V(l->Prev()), 2);
    EXPECT_EQ(V(l->Prev()), 1);
    EXPECT_EQ(l->Prev(), nullptr);
}

TEST(VList, InsertGoesBeforeTheCursorOrAppendsWithoutOne) {
    struct Case {
        const char* what;
        std::initializer_list<int> start;
        int cursorAt; // index of the cursor's node, -1 for none
        std::vector<int> want;
    };
    const Case cases[] = {
        {"into an empty list", {}, -1, {5}},
        {"before the head", {1, 2, 3}, 0, {5, 1, 2, 3}},
        {"before a middle node", {1, 2, 3}, 1, {1, 5, 2, 3}},
        {"before the tail", {1, 2, 3}, 2, {1, 2, 5, 3}},
        {"after the cursor ran off the end", {1, 2, 3}, -1, {1, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<VList> l(Filled(c.start));
        l->Head();
        for (int i = 0; i < c.cursorAt; ++i)
            l->Next();
        if (c.cursorAt < 0) l->Count();
        l->Insert(P(5));
        EXPECT_EQ(V(l->Current()), 5);
        EXPECT_EQ(Items(*l), c.want);
    }
}

TEST(VList, RemoveMovesTheCursorToTheNextNodeOrTheNewTail) {
    struct Case {
        const char* what;
        int cursorAt;
        std::vector<int> want;
        int cursorAfter;
    };
    const Case cases[] = {
        {"the head", 0, {2, 3, 4}, 2},
        {"a middle node", 1, {1, 3, 4}, 3},
        {"the tail", 3, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<VList> l(Filled({1, 2, 3, 4}));
        l->Head();
        for (int i = 0; i < c.cursorAt; ++i)
            l->Next();
        l->Remove();
        EXPECT_EQ(Items(*l), c.want);
        EXPECT_EQ(V(l->Current()), c.cursorAfter);
    }

    // Removing from the tail again and again empties the list backwards.
    std::unique_ptr<VList> l(Filled({1, 2, 3}));
    std::vector<int> removed;
    for (l->Tail(); l->Current(); l->Remove())
        removed.push_back(V(l->Current()));
    EXPECT_EQ(removed, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(l->IsEmpty(), 1);
    EXPECT_EQ(l->pTail, nullptr);
    l->Add(P(4)); // and the emptied list works as a new one
    EXPECT_EQ(Items(*l), (std::vector<int>{4}));
}

TEST(VList, FindStopsOnTheFirstHolderOrLeavesNoCursor) {
    std::unique_ptr<VList> l(Filled({1, 2, 1, 3}));
    EXPECT_EQ(V(l->Find(P(1))), 1);
    EXPECT_EQ(V(l->Next()), 2); // the first of the two
    EXPECT_EQ(l->Find(P(5)), nullptr);
    EXPECT_EQ(l->Current(), nullptr);
    l->ClearList();
    EXPECT_EQ(l->IsEmpty(), 1);
    EXPECT_EQ(gItems[1], 1); // items are never touched
}

} // namespace
