// Push buttons, image buttons and regions in a dialog on the headless display: hot-key captions,
// the three faces, mouse presses and drags, the space bar, presses from the program, deferred
// repaints, the control window's life, and what transparent controls show.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>

#include "controltest.h"
#include "ms/msctrl.h"
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/wmhost.h"
#include "zomra/gamewin.h"
#include "zomra/sprite.h"

namespace {

using ctltest::DialogTest;
using ctltest::gLog;
using ctltest::OnClick;
using ctltest::OnRClick;
using ctltest::Pump;
using ctltest::Shown;
using Log = std::vector<std::string>;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// Colours are looked up in the hardware palette at the moment of the call, so a face index turns
// into whatever the display shows for it now, not into an entry of the dialog's own table.
Rgb ColourOf(uint8_t index) {
    const UChar* c = platform::GetHardwarePalette().rgb[index];
    return Rgb{c[0], c[1], c[2]};
}

const Rgb kWhite{255, 255, 255}, kGrey{128, 128, 128}, kLight{192, 192, 192}, kBlack{0, 0, 0};

// The pixels of a face bitmap, top row first, as wide as the face.
struct FacePixels {
    // Both stay 0 when the bitmap can't be read. At does no range check, so a test asserts the
    // size before it asks for a pixel.
    int w = 0, h = 0;
    // One palette index per pixel with the row padding taken out: pixel (x, y) is at y * w + x.
    std::vector<uint8_t> px;
    Rgb At(int x, int y) const { return ColourOf(px[size_t(y) * w + x]); }
    // Compares palette indices, unlike At, which compares as colours. Two indices with the same
    // RGB value count as different here.
    bool operator==(const FacePixels& o) const { return px == o.px; }
};

// Works on bitmaps of one byte per pixel. A handle that GetObject rejects gives an empty face,
// which equals any other empty face, so tests check the width first.
FacePixels ReadFace(UInt hBmp) {
    BITMAP bm{};
    FacePixels f;
    if (!GetObject(hBmp, sizeof bm, &bm)) return f;
    // Rows of the bits are padded to 16 bits.
    const size_t stride = size_t(bm.bmWidth + 1) / 2 * 2;
    // The buffer holds the padded rows: a face 77 wide has a stride of 78, one of 78 also 78. The
    // loop below then copies only the first bmWidth bytes of each row.
    std::vector<uint8_t> raw(stride * bm.bmHeight);
    GetBitmapBits(hBmp, LONG(raw.size()), raw.data());
    f.w = bm.bmWidth;
    f.h = bm.bmHeight;
    for (int y = 0; y < f.h; y++)
        for (int x = 0; x < f.w; x++)
            f.px.push_back(raw[size_t(y) * stride + x]);
    return f;
}

struct Faces {
    FacePixels up, down, disabled;
};

// The faces are read from the three bitmaps in the control block, not from the screen, so they can
// be checked before anything is painted. A button without a block gives three empty faces.
Faces FacesOf(const SButton& b) {
    CtrlBlock* block = GETCTRLBLOCK(b.hControl);
    if (!block) return {};
    return Faces{ReadFace(block->hBMP1), ReadFace(block->hBMP2), ReadFace(block->hBMP3)};
}

// Bounding box of the pixels of one colour.
struct Box {
    // The starting values describe an empty box: left lies far beyond right, and right is -1.
    // Tests use this to tell that a colour does not occur. Right and bottom are inclusive once a
    // pixel is found.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
// Compares by colour, so pixels of different indices that show the same RGB value land in one box.
Box BoxOf(const FacePixels& f, Rgb colour) {
    Box b;
    for (int y = 0; y < f.h; y++)
        for (int x = 0; x < f.w; x++)
            if (f.At(x, y) == colour) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The area is 80 by 30, and the face bitmaps come out two pixels smaller each way.
const tagRECT kButtonArea = {20, 20, 100, 50}; // faces of 78 x 28
// The first point lies inside kButtonArea. The second lies outside it and also misses the second
// button some tests place at 120,20 to 200,50.
const int kInX = 60, kInY = 35, kOutX = 200, kOutY = 150;

// The key is the character after the first tilde, in lower case, and its position counts in the
// caption without that tilde. In "Read ~Me" the tilde is at 5, so M moves to 5 and the key is 'm'.
// A tilde at the end is dropped but marks nothing, and in "a~~b" the second tilde is itself the
// key.
TEST(HotKeyTest, TildeMarksTheKeyAndLeavesTheCaption) {
    const struct {
        const char* caption;
        const char* shown;
        Int pos;
        UChar key; // what cHotKey holds afterwards (it starts as 'q')
    } kCases[] = {
        {"~Install", "Install", 0, 'i'},
        {"Read ~Me", "Read Me", 5, 'm'},
        {"Exit", "Exit", -1, 'q'},
        {"Exit~", "Exit", -1, 'q'},
        {"", "", -1, 'q'},
        {"a~~b", "a~b", 1, '~'},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.caption);
        DlgControl ctrl;
        // A value no caption here would produce, so that captions without a key can be seen to
        // leave the field untouched while the position becomes -1.
        ctrl.cHotKey = 'q';
        char buf[32];
        // MSGETHOTKEY removes the tilde in place, so it needs a writable copy and not the literal.
        strcpy(buf, c.caption);
        MSGETHOTKEY(&ctrl, buf);
        EXPECT_STREQ(buf, c.shown);
        EXPECT_EQ(ctrl.nHotKeyPos, c.pos);
        EXPECT_EQ(ctrl.cHotKey, c.key);
    }
}

TEST_F(DialogTest, ButtonFacesAreDrawnOnceInTheirOwnLook) {
    SButton& b = AddButton(7, kButtonArea, "Play");
    Faces f = FacesOf(b);
    ASSERT_EQ(f.up.w, 78);
    ASSERT_EQ(f.up.h, 28);
    EXPECT_FALSE(f.up == f.down);
    EXPECT_FALSE(f.up == f.disabled);
    EXPECT_FALSE(f.down == f.disabled);

    // Raised faces: white top-left edge, grey bottom-right edge; the pressed face has only the
    // grey top-left edge.
    EXPECT_EQ(f.up.At(0, 0), kWhite);
    EXPECT_EQ(f.up.At(77, 27), kGrey);
    EXPECT_EQ(f.up.At(3, 3), kLight);
    EXPECT_EQ(f.disabled.At(0, 0), kWhite);
    EXPECT_EQ(f.disabled.At(77, 27), kGrey);
    EXPECT_EQ(f.down.At(0, 0), kGrey);
    EXPECT_EQ(f.down.At(77, 27), kLight);

    // Black caption on the up and down faces, moved right and down when pressed; the disabled
    // caption is white under grey, with no black at all.
    Box up = BoxOf(f.up, kBlack), down = BoxOf(f.down, kBlack);
    // Makes sure that black was found at all; with an empty box the comparisons of position below
    // would mean nothing.
    ASSERT_GE(up.right, up.left);
    EXPECT_GT(down.left, up.left);
    EXPECT_GT(down.top, up.top);
    // Equal widths show that the caption was shifted as a whole and not cut off or redrawn at
    // another size.
    EXPECT_EQ(down.right - down.left, up.right - up.left);
    // Right keeps its starting value of -1 when no pixel matches, so a negative value means no
    // black anywhere in the face.
    EXPECT_LT(BoxOf(f.disabled, kBlack).right, 0);
    Box white = BoxOf(f.disabled, kWhite), grey = BoxOf(f.disabled, kGrey);
    EXPECT_GT(white.right, 2);
    EXPECT_LE(grey.left, 2); // the bevel
}

// Two buttons of equal size and caption differ only in the hot key, so whatever pixels differ
// between their faces are the mark itself. Ten pixels on each of two adjoining rows make the 20
// counted below.
TEST_F(DialogTest, HotKeyMarkIsTenGreyPixelsOnTwoRowsUnderTheKey) {
    SButton& plain = AddButton(1, kButtonArea, "Install");
    tagRECT other = {120, 20, 200, 50};
    SButton& marked = AddButton(2, other, "~Install");
    EXPECT_EQ(marked.cHotKey, 'i');
    EXPECT_EQ(marked.nHotKeyPos, 0);
    char text[32] = "";
    GetWindowText(HWND(marked.HControl()), text, sizeof text);
    EXPECT_STREQ(text, "Install"); // the window names the button, without its mark
    Faces a = FacesOf(plain), b = FacesOf(marked);
    Box caption = BoxOf(a.up, kBlack);
    // Each pair holds the same face of the plain button (p) and of the marked one (q), so the mark
    // is checked on the up, down and disabled faces alike.
    for (auto [p, q] : {std::pair{&a.up, &b.up}, {&a.down, &b.down}, {&a.disabled, &b.disabled}}) {
        std::set<int> rows;
        int differ = 0, minX = 1 << 20;
        for (int y = 0; y < p->h; y++)
            for (int x = 0; x < p->w; x++)
                if (p->At(x, y) != q->At(x, y)) {
                    differ++;
                    rows.insert(y);
                    minX = std::min(minX, x);
                    EXPECT_EQ(q->At(x, y), kGrey) << x << "," << y;
                }
        EXPECT_EQ(differ, 20);
        // Must stop the test on failure, because the next line dereferences both ends of the set,
        // which an empty set does not have.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(*rows.rbegin() - *rows.begin(), 1);
        // Centred on the I, the first letter: it starts a few pixels before the caption.
        EXPECT_LT(minX, caption.left + 4);
        EXPECT_GT(minX, caption.left - 10);
    }
    EXPECT_EQ(plain.nHotKeyPos, -1);
}

TEST_F(DialogTest, FaceColourComesFromTheDialogsTable) {
    table.Set(40, 10, 200, 30);
    // The window shows a picture in that colour, so that the display has it: a true-colour
    // display gives a plain colour the nearest one it shows.
    GRPort picture;
    picture.Init(4, 4);
    picture.FillColor(40);
    tagRECT src = {0, 0, 4, 4}, dst = {200, 150, 204, 154};
    picture.CopyToScreen(*dlg, &src, &dst);
    SButton b;
    // Set before Init, which is why this button is not made with AddButton: the faces are read
    // right after Init and must already have this colour.
    b.backgroundColor = 40;
    b.Init(*dlg, 3, const_cast<tagRECT&>(kButtonArea), "Go");
    Faces f = FacesOf(b);
    ASSERT_EQ(f.up.w, 78);
    EXPECT_EQ(f.up.At(3, 3), (Rgb{10, 200, 30}));
    EXPECT_EQ(f.down.At(40, 26), (Rgb{10, 200, 30}));
}

// Which of its faces a button shows now; the pixels a focus mark may cover do not count.
const char* FaceShown(const SButton& b) {
    Faces f = FacesOf(b);
    std::vector<uint8_t> shown = Shown(b.hControl);
    // The comparison below uses one index for both the screen pixels and the face, so the sizes
    // have to agree first.
    if (shown.size() != f.up.px.size()) return "other";
    auto onMark = [&](int x, int y) {
        const int w = f.up.w, h = f.up.h;
        bool outer = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        // The mark has a frame on the edge and a second one 4 pixels in. On a face of 78 x 28 the
        // inner one runs along x = 4 and 73 and y = 4 and 23, between those corners.
        bool inner = (x == 4 || x == w - 5) && y >= 4 && y <= h - 5;
        inner = inner || ((y == 4 || y == h - 5) && x >= 4 && x <= w - 5);
        return outer || inner;
    };
    auto same = [&](const FacePixels& face) {
        for (int y = 0; y < face.h; y++)
            for (int x = 0; x < face.w; x++)
                if (!onMark(x, y) &&
                    shown[size_t(y) * face.w + x] != face.px[size_t(y) * face.w + x])
                    return false;
        return true;
    };
    // The first face that matches wins. The answer tells something only while the faces differ
    // away from the mark, and "other" covers a screen that matches none of them, such as a
    // half-finished paint.
    if (same(f.up)) return "up";
    if (same(f.down)) return "down";
    if (same(f.disabled)) return "disabled";
    return "other";
}

TEST_F(DialogTest, MouseClicksFollowThePressAndDragRules) {
    enum Act { PRESS_IN, PRESS_OUT, MOVE_IN, MOVE_OUT, RELEASE_IN, RELEASE_OUT, DISABLE };
    // A click needs both the press and the release inside; leaving and coming back in between does
    // no harm. A press that began outside never counts, even when released inside. The second
    // press of a double click adds no second "click 7".
    const struct {
        const char* name;
        std::vector<Act> acts;
        Log expected;
    } kCases[] = {
        {"click", {PRESS_IN, RELEASE_IN}, {"click 7"}},
        {"drag out", {PRESS_IN, MOVE_OUT, RELEASE_OUT}, {}},
        {"drag out and back", {PRESS_IN, MOVE_OUT, MOVE_IN, RELEASE_IN}, {"click 7"}},
        {"release outside only", {PRESS_OUT, MOVE_IN, RELEASE_IN}, {}},
        {"double click", {PRESS_IN, RELEASE_IN, PRESS_IN, RELEASE_IN}, {"click 7"}},
        {"disabled", {DISABLE, PRESS_IN, RELEASE_IN}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SButton& b = AddButton(7, kButtonArea, "Play");
        Pump();
        gLog.clear();
        // The queue is emptied after each act, so the button has dealt with one event before the
        // next is made.
        for (Act a : c.acts) {
            switch (a) {
            case PRESS_IN:
                Press(kInX, kInY);
                break;
            case PRESS_OUT:
                Press(kOutX, kOutY);
                break;
            case MOVE_IN:
                Move(kInX, kInY);
                break;
            case MOVE_OUT:
                Move(kOutX, kOutY);
                break;
            case RELEASE_IN:
                Release(kInX, kInY);
                break;
            case RELEASE_OUT:
                Release(kOutX, kOutY);
                break;
            case DISABLE:
                b.Disable();
                break;
            }
            Pump();
        }
        EXPECT_EQ(gLog, c.expected);
        // The mouse must be free again however the case ended, also after a drag that was released
        // outside.
        EXPECT_EQ(GetCapture(), HWND(0));
        // Takes this case's button away, so that the next case starts with a fresh one in the same
        // place and a disabled state is not carried over.
        buttons.clear();
        Pump();
    }
}

TEST_F(DialogTest, PressedFaceShowsOnlyWhileThePointerIsInside) {
    SButton& b = AddButton(7, kButtonArea, "Play");
    Pump();
    EXPECT_STREQ(FaceShown(b), "up");
    Press(kInX, kInY);
    Pump();
    EXPECT_STREQ(FaceShown(b), "down");
    Move(kOutX, kOutY);
    Pump();
    EXPECT_STREQ(FaceShown(b), "up");
    Move(kInX, kInY);
    Pump();
    EXPECT_STREQ(FaceShown(b), "down");
    Release(kInX, kInY);
    Pump();
    EXPECT_STREQ(FaceShown(b), "up");
    // The press also moved the focus to the button, and letting go leaves it there.
    EXPECT_EQ(GetFocus(), HWND(b.hControl));
}

// Passed to the idle hook as its context: the button goes in, and the notes on its face and on the
// click log come out.
struct SpaceWatch {
    const SButton* button;
    std::vector<std::string> facesWhileHeld;
};

// At every idle moment while the space bar is held: note the face, then let the key go.
bool ReleaseSpaceWhenIdle(void* ctx) {
    SpaceWatch* w = static_cast<SpaceWatch*>(ctx);
    // The high bit of GetAsyncKeyState is set while the key is down. Once the hook has released
    // the key it adds no more notes, so one press leaves exactly two entries.
    if (!(UInt(GetAsyncKeyState(VK_SPACE)) & 0x8000)) return false;
    w->facesWhileHeld.push_back(FaceShown(*w->button));
    w->facesWhileHeld.push_back(gLog.empty() ? "no click yet" : "clicked");
    platform::HostKey(VK_SPACE, false);
    return true;
}

TEST_F(DialogTest, SpaceBarHoldsTheButtonDownUntilReleased) {
    SButton& b = AddButton(7, kButtonArea, "Play");
    b.Focus();
    Pump();
    SpaceWatch watch{&b, {}};
    // Has to be in place before the key goes down, since nothing else in this test releases it
    // while Pump runs.
    platform::SetIdleHook(ReleaseSpaceWhenIdle, &watch);
    platform::HostKey(VK_SPACE, true);
    Pump();
    // The hook holds a pointer to the local watch, so it must be removed before the test returns.
    platform::SetIdleHook(nullptr, nullptr);
    // While the key is held the pressed face shows and nothing has been reported; the click comes
    // only with the release.
    EXPECT_EQ(watch.facesWhileHeld, (std::vector<std::string>{"down", "no click yet"}));
    EXPECT_EQ(gLog, (Log{"click 7"}));
    EXPECT_STREQ(FaceShown(b), "up");
}

TEST_F(DialogTest, SpaceBarOnADisabledButtonOrWithoutFocusSwitchingDoesNothing) {
    for (bool disabled : {true, false}) {
        SCOPED_TRACE(disabled ? "disabled" : "no focus switching");
        SButton& b = AddButton(7, kButtonArea, "Play");
        b.Focus();
        Pump();
        if (disabled) {
            // Kept focused on purpose: the paint that would take the focus away comes later.
            b.enabled = 0;
        } else {
            dlg->FocusSwitching(0);
        }
        gLog.clear();
        wintest::Key(VK_SPACE);
        Pump();
        EXPECT_EQ(gLog, Log{});
        // The dialog outlives the loop pass, so focus switching is turned on again for whatever
        // follows; when the button was disabled this changes nothing.
        dlg->FocusSwitching(1);
        buttons.clear();
        Pump();
    }
}

TEST_F(DialogTest, PushFromTheProgramFocusesAndClicksAnEnabledButtonOnly) {
    SButton& b = AddButton(7, kButtonArea, "Play");
    SButton& other = AddButton(8, tagRECT{120, 20, 200, 50}, "Exit");
    other.Focus();
    Pump();
    GPEVENTWIN = nullptr;
    b.Push();
    // Checked before any Pump: the click callback and the focus change happen inside Push itself,
    // not through a later message.
    EXPECT_EQ(gLog, (Log{"click 7"}));
    EXPECT_EQ(GetFocus(), HWND(b.hControl));
    Pump();
    EXPECT_STREQ(FaceShown(b), "up");

    gLog.clear();
    other.Disable();
    other.Push();
    // A null handle is treated like the disabled button above: no click is reported.
    MSPUSHBUTTON(0);
    EXPECT_EQ(gLog, Log{});
}

TEST_F(DialogTest, EnableAndDisableShowAtTheNextServiceOfTheQueue) {
    SButton& b = AddButton(7, kButtonArea, "Play");
    Pump();
    b.Disable();
    // The state has changed but the screen has not: the repaint waits for the queue, so the old
    // face is still there until Pump.
    EXPECT_STREQ(FaceShown(b), "up");
    Pump();
    EXPECT_STREQ(FaceShown(b), "disabled");
    // Three changes without serving the queue between them leave the screen as it was. The next
    // Pump shows just the last state, enabled.
    b.Enable();
    b.Disable();
    b.Enable();
    EXPECT_STREQ(FaceShown(b), "disabled");
    Pump();
    EXPECT_STREQ(FaceShown(b), "up");
}

TEST_F(DialogTest, DisabledButtonLosesTheFocusWhenPainted) {
    // With focus switching on, the focus ends up with no window; with it off, the dialog's own
    // window gets it.
    const struct {
        char switching;
        bool toDialog;
    } kCases[] = {{1, false}, {0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(int(c.switching));
        dlg->FocusSwitching(c.switching);
        SButton& b = AddButton(7, kButtonArea, "Play");
        b.Focus();
        Pump();
        // Without this the check after Disable could pass although the button never had the focus.
        ASSERT_EQ(GetFocus(), HWND(b.hControl));
        b.Disable();
        Pump();
        EXPECT_EQ(GetFocus(), c.toDialog ? Top() : HWND(0));
        buttons.clear();
        Pump();
    }
}

TEST_F(DialogTest, FocusMarkIsDrawnOnTheFocusedButtonAndRemovedAfter) {
    SButton& b = AddButton(7, kButtonArea, "Play");
    SButton& other = AddButton(8, tagRECT{120, 20, 200, 50}, "Exit");
    Pump();
    std::vector<uint8_t> plain = Shown(b.hControl);
    b.Focus();
    Pump();
    std::vector<uint8_t> focused = Shown(b.hControl);
    EXPECT_NE(focused, plain);
    // Frames of one colour on the edge and 4 pixels in.
    const size_t inner = size_t(4) * 78 + 4;
    EXPECT_NE(focused[0], plain[0]);
    EXPECT_NE(focused[inner], plain[inner]);
    EXPECT_EQ(focused[inner], focused[0]);
    other.Focus();
    Pump();
    // Every pixel must be back, so the mark may leave no trace when the focus goes to another
    // button.
    EXPECT_EQ(Shown(b.hControl), plain);
}

// First the object goes and must take its window and its place in the dialog's list with it. Then
// the dialog's window goes first, and the object left behind must have its handle cleared, so that
// its later destruction touches neither window nor list.
TEST_F(DialogTest, ControlWindowCanEndBeforeOrAfterItsObject) {
    auto b = std::make_unique<SButton>();
    b->Init(*dlg, 7, const_cast<tagRECT&>(kButtonArea), "Play");
    HWND h = b->hControl;
    ASSERT_TRUE(IsWindow(h));
    ASSERT_EQ(dlg->ControlList(), b.get());
    b.reset();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(dlg->ControlList(), nullptr);

    SButton& kept = AddButton(8, kButtonArea, "Exit");
    // Kept aside because hControl is set to 0 when the window ends, and the old handle is needed
    // to see that its control block is gone.
    h = kept.hControl;
    DestroyWindow(Top());
    Pump();
    EXPECT_EQ(kept.hControl, 0);
    EXPECT_EQ(GETCTRLBLOCK(h), nullptr);
    EXPECT_EQ(dlg->ControlList(), nullptr);
    buttons.clear(); // finds no window and no list
}

TEST_F(DialogTest, ImageButtonShowsItsSpriteAndAnswersBothButtons) {
    GRPort art;
    art.Init(10, 6);
    art.FillColor(50);
    Sprite sprite;
    sprite.ExtractWith(art, NOSEETHRU, 0, 0, 10, 6);

    SImageButton img;
    // A button of 40 x 30 at 20,60 in the dialog. The 10 x 6 sprite sits in the middle, so port
    // pixel (20, 15) has the sprite's 50 and pixel (1, 1) the background 12. The pressed port has
    // a black edge instead.
    img.Init(*dlg, 9, 20, 60, 40, 30, sprite, 12);
    img.SetClick(OnClick);
    img.SetRClick(OnRClick);
    EXPECT_EQ(*img.UpPort.PixelMap(20, 15), 50);
    EXPECT_EQ(*img.UpPort.PixelMap(1, 1), 12);
    EXPECT_EQ(*img.DnPort.PixelMap(0, 0), GSYSBLACK);
    EXPECT_EQ(*img.DnPort.PixelMap(22, 17), 50);
    EXPECT_EQ(*img.DnPort.PixelMap(3, 3), 12);
    Pump();

    std::vector<uint8_t> normal = Shown(img.hControl);
    wintest::Button(Top(), 40, 75, true, platform::HOST_RIGHT);
    Move(42, 76);
    Pump();
    // The right button never shows the pressed face, not even while it is held; only its release
    // is reported. The left button below does change the picture.
    EXPECT_EQ(Shown(img.hControl), normal);
    wintest::Button(Top(), 42, 76, false, platform::HOST_RIGHT);
    Pump();
    EXPECT_EQ(gLog, (Log{"rclick 9"}));

    gLog.clear();
    Press(40, 75);
    Pump();
    EXPECT_NE(Shown(img.hControl), normal);
    Release(40, 75);
    Pump();
    EXPECT_EQ(gLog, (Log{"click 9"}));
    EXPECT_EQ(Shown(img.hControl), normal);
}

// These four callbacks write the event and the region's id to the log, giving entries such as
// "enter 5" that the tables below compare in order.
void OnEnter(short id) {
    ctltest::Note("enter", id);
}
void OnExit(short id) {
    ctltest::Note("exit", id);
}
void OnDown(short id) {
    ctltest::Note("down", id);
}
void OnDbl(short id) {
    ctltest::Note("dbl", id);
}

TEST_F(DialogTest, RegionReportsEnteringLeavingAndClicks) {
    enum Act { IN, OUT, PRESS_IN, RELEASE_IN, RELEASE_OUT };
    // Leaving is reported even while the button is held, and the release outside then gives no
    // click. The second press of a double click reports "dbl" in place of "down", and its release
    // adds no further click.
    const struct {
        const char* name;
        std::vector<Act> acts;
        Log expected;
    } kCases[] = {
        {"pass over", {IN, OUT}, {"enter 5", "exit 5"}},
        {"click", {IN, PRESS_IN, RELEASE_IN}, {"enter 5", "down 5", "click 5"}},
        {"leave while pressed", {IN, PRESS_IN, OUT, RELEASE_OUT}, {"enter 5", "down 5", "exit 5"}},
        {"double click",
         {IN, PRESS_IN, RELEASE_IN, PRESS_IN, RELEASE_IN},
         {"enter 5", "down 5", "click 5", "dbl 5"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SRegion rgn;
        tagRECT r = {100, 100, 150, 150};
        rgn.Init(*dlg, 5, r);
        rgn.SetEnter(OnEnter);
        rgn.SetExit(OnExit);
        rgn.SetClick(OnClick);
        rgn.SetLMouseDown(OnDown);
        rgn.SetDblClick(OnDbl);
        // Starts with the pointer outside the region and the log empty, so that the first "enter
        // 5" comes from the case's own move.
        Move(10, 10);
        Pump();
        gLog.clear();
        for (Act a : c.acts) {
            if (a == IN) Move(120, 120);
            if (a == OUT) Move(10, 10);
            if (a == PRESS_IN) Press(120, 120);
            if (a == RELEASE_IN) Release(120, 120);
            if (a == RELEASE_OUT) Release(10, 10);
            Pump();
        }
        Move(10, 10);
        Pump();
        Log expected = c.expected;
        // The move out just above ends each case outside the region. That adds one "exit 5" unless
        // the case had already left, when no second one may appear. Calling back() needs a
        // non-empty list, which each case has.
        if (expected.back() != "exit 5") expected.push_back("exit 5");
        EXPECT_EQ(gLog, expected);
        EXPECT_EQ(GetCapture(), HWND(0));
    }
}

TEST_F(DialogTest, RegionTakenAwayUnderThePointerLeavesTheOthersWorking) {
    auto first = std::make_unique<SRegion>();
    tagRECT r1 = {100, 100, 150, 150}, r2 = {200, 100, 250, 150};
    first->Init(*dlg, 1, r1);
    SRegion second;
    second.Init(*dlg, 2, r2);
    second.SetEnter(OnEnter);
    Move(120, 120);
    Pump();
    // The region is destroyed while the pointer is inside it. If it were still remembered as the
    // one under the pointer, the next move could reach a dead object or fail to report entering
    // the second region.
    first.reset();
    Move(220, 120);
    Pump();
    EXPECT_EQ(gLog, (Log{"enter 2"}));
}

TEST_F(DialogTest, RegionShowsTheDialogsBackground) {
    dlg->SetBackground(char(3));
    SRegion rgn;
    tagRECT r = {100, 100, 150, 150};
    rgn.Init(*dlg, 5, r);
    Pump();
    std::vector<uint8_t> shown = Shown(rgn.hControl);
    ASSERT_EQ(shown.size(), 50u * 50u);
    std::vector<uint8_t> under = Shown(Top());
    // Dialog pixel (10, 10) in a window 300 wide, well away from the region, stands for the
    // background. The next check extends the match from the first pixel to the whole region.
    EXPECT_EQ(shown.front(), under[size_t(10) * 300 + 10]);
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [&](uint8_t v) { return v == shown[0]; }));
}

TEST_F(DialogTest, NullHandlesAreHarmless) {
    EXPECT_EQ(INITCTRLBLOCK(0, nullptr), nullptr);
    EXPECT_EQ(GETCTRLBLOCK(0), nullptr);
    DISPOSECTRLBLOCK(0);
    MSDISPOSEBUTTON(0);
    MSDISPOSEREGION(0);
    MSDRAWCONTROL(0);
    MSCONTROLPAINT(0);
    MSSHOWCONTROL(0);
    MSHIDECONTROL(0);
    MSMOVECONTROL(0, 1, 1);
    // Never given to Init, so it has no window: Enable and Push must do nothing harmful, while
    // Move still updates the stored area.
    SButton never;
    never.Enable();
    never.Push();
    never.Move(3, 4);
    EXPECT_EQ(never.rArea.left, 3);
}

} // namespace

namespace {

// The port update callback takes no arguments, so the window and the shift reach DrawColumns
// through these two globals.
GameWin* gGame = nullptr;
int gShift = 0;

// Columns of the port in 50 colours, the same on every row.
void DrawColumns() {
    // The indices run from 10 to 59, the range the test fills in its table. Column 53 gets 10 + 53
    // % 50 = 13 without a shift and 10 + 60 % 50 = 20 with a shift of 7, so old and new contents
    // can be told apart.
    for (short y = 0; y < gGame->Height(); y++)
        for (short x = 0; x < gGame->Width(); x++)
            *gGame->PixelMap(x, y) = UChar(10 + (x + gShift) % 50);
}

TEST(GameWinControlTest, TransparentControlsShowTheGameWindowsPort) {
    platform::ClockReset(true);
    CTable table;
    UChar data[3 * 50];
    // Gives 50 different colours, so that neighbouring columns never look the same on the display.
    for (int k = 0; k < 50; k++) {
        data[3 * k] = UChar(5 * k);
        data[3 * k + 1] = UChar(255 - 5 * k);
        data[3 * k + 2] = UChar(100 + k);
    }
    table.Fill(10, 50, data);
    GameWin game;
    // Set before the callback is installed, since DrawColumns uses the pointer without checking
    // it.
    gGame = &game;
    game.Init("Game", SWS_DEFAULT, 30, 30, 200, 150, table);
    game.SetPortUpdate(DrawColumns);
    game.Show();
    Pump();
    game.Redraw();

    SRegion rgn;
    tagRECT r = {53, 40, 103, 80};
    rgn.Init(game, 5, r);
    Pump();
    // New contents: the window's own copy leaves the region alone, whose repaint shows them.
    gShift = 7;
    game.Redraw();
    MSDRAWCONTROL(rgn.hControl);
    Pump();
    std::vector<uint8_t> shown = Shown(rgn.hControl);
    std::vector<uint8_t> window = Shown(game.MSScreen()->hWnd);
    ASSERT_EQ(shown.size(), 50u * 40u);
    ASSERT_EQ(window.size(), 200u * 150u);
    int wrong = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 50; x++)
            if (shown[size_t(y) * 50 + x] != window[size_t(10) * 200 + 53 + x]) wrong++;
    EXPECT_EQ(wrong, 0);
    // Rules out a match between two pictures of one plain colour, which the count above would
    // accept.
    EXPECT_NE(shown[0], shown[1]);
    // The window is a local of this test, so the global must not keep pointing to it.
    gGame = nullptr;
    gShift = 0;
}

} // namespace
