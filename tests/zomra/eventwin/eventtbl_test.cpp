// The event table on its own: setters hand back what they replace, firing reaches the current
// callback or nothing, and clearing empties every slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zomra/eventtbl.h"

namespace {

// Registers small callbacks in an event table, fires events and compares what ran. All callbacks
// but Allow append a line to the shared gCalls, so one comparison covers which callback ran, with
// which arguments and in what order. The two tests that fire events empty gCalls first, because it
// outlives each test.
std::vector<std::string> gCalls;

void PointA(Int x, Int y) {
    gCalls.push_back("A " + std::to_string(x) + "," + std::to_string(y));
}
void PointB(Int x, Int y) {
    gCalls.push_back("B " + std::to_string(x) + "," + std::to_string(y));
}
void KeyA(Int key) {
    gCalls.push_back("key " + std::to_string(key));
}
void Ascii(UChar c) {
    gCalls.push_back(std::string("ascii ") + char(c));
}
// Returns 7 rather than 1, so the test can tell that CloseEvent passes on the callback's own value
// and not just a yes.
Int Allow() {
    return 7;
}
void Void() {
    gCalls.push_back("void");
}
void Scroll(Int v) {
    gCalls.push_back("scroll " + std::to_string(v));
}

TEST(EventTableTest, SettersReturnThePreviousCallback) {
    EventTable t;
    EXPECT_EQ(t.SetLMouseDown(PointA), nullptr);
    EXPECT_EQ(t.SetLMouseDown(PointB), &PointA);
    EXPECT_EQ(t.SetLMouseDown(nullptr), &PointB);
    EXPECT_EQ(t.SetClose(Allow), nullptr);
    EXPECT_EQ(t.SetClose(nullptr), &Allow);
    EXPECT_EQ(t.SetVDragging(Scroll), nullptr);
    // Setting the callback already in place still returns it as the previous one.
    EXPECT_EQ(t.SetVDragging(Scroll), &Scroll);
}

TEST(EventTableTest, FiringReachesOnlyTheSlotItNames) {
    gCalls.clear();
    EventTable t;
    // PointA and PointB have the same signature but log different letters, so a call that reached
    // the wrong mouse slot would show in the text.
    t.SetLMouseUp(PointA);
    t.SetRMouseUp(PointB);
    t.SetKeyClick(KeyA);
    t.SetAscii(Ascii);
    t.SetRestore(Void);
    t.SetHScrolled(Scroll);

    t.LMouseUpEvent(1, -2);
    t.RMouseUpEvent(3, 4);
    t.LMouseDownEvent(9, 9); // empty slots are no-ops
    t.KeyDownEvent(65);
    t.KeyClickEvent(833);
    t.AsciiEvent('q');
    t.MinimizeEvent();
    t.RestoreEvent();
    t.HDragging(5);
    t.HScrolled(6);
    EXPECT_EQ(t.CloseEvent(), 0) << "no close callback refuses";
    t.SetClose(Allow);
    EXPECT_EQ(t.CloseEvent(), 7);

    // Ten events are fired before the close checks, and four of them hit empty slots, which leaves
    // six entries. Allow logs nothing, so closing adds no line.
    const std::vector<std::string> expected = {"A 1,-2",  "B 3,4", "key 833",
                                               "ascii q", "void",  "scroll 6"};
    EXPECT_EQ(gCalls, expected);
}

TEST(EventTableTest, ClearingEmptiesEverySlot) {
    gCalls.clear();
    EventTable t;
    t.SetMouseMove(PointA);
    t.SetLMouseClick(PointA);
    t.SetRMouseDown(PointA);
    t.SetRMouseClick(PointA);
    t.SetDblClick(PointA);
    t.SetMoved(PointA);
    t.SetKeyDown(KeyA);
    t.SetKeyUp(KeyA);
    t.SetFocus(Void);
    t.SetMinimize(Void);
    t.SetClose(Allow);
    t.SetVScrolled(Scroll);
    t.ClearEventTable();
    t.MouseMoveEvent(1, 1);
    t.LMouseClickEvent(1, 1);
    t.RMouseDownEvent(1, 1);
    t.RMouseClickEvent(1, 1);
    t.DblClickEvent(1, 1);
    t.MovedEvent(1, 1);
    t.KeyDownEvent(1);
    t.KeyUpEvent(1);
    t.FocusEvent();
    t.MinimizeEvent();
    t.VScrolled(1);
    // Allow was set before the clearing and would have returned 7, so 0 shows that the close slot
    // was emptied too.
    EXPECT_EQ(t.CloseEvent(), 0);
    EXPECT_TRUE(gCalls.empty());
}

} // namespace
