// Painting of plain screens: tiles cover the client area, the background brush fills it, and the
// centre tile lands in the middle, checked in the colours the display shows.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/display/display.h"
#include "platform/user/wmhost.h"
#include "wintest.h"
#include "zomra/color.h"
#include "zomra/port.h"
#include "zomra/screen.h"

namespace {

using Rgb = std::array<int, 3>;

// Fixture with a 120 by 80 screen on a table of three distinct colours at 50, 60 and 70. Tests set
// a tile or background, call ShowAndPaint, then compare Shown, the colour on the display, with
// Entry, the colour in the table.
class PaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ClockReset(true);
        ct = std::make_unique<CTable>();
        ct->Set(50, 200, 30, 10);
        ct->Set(60, 10, 220, 40);
        ct->Set(70, 20, 40, 230);
        scrn = std::make_unique<Screen>();
        scrn->Init("paint", SWS_DEFAULT, 10, 10, 120, 80, *ct);
    }
    void TearDown() override {
        // The screen goes first and the pump handles messages left from closing it, all while the
        // table still exists.
        scrn.reset();
        wintest::Pump();
        ct.reset();
    }

    void Port(GRPort& port, int w, int h, int color) {
        port.Init(Int(w), Int(h));
        port.ColorSync(*ct);
        // A port with a zero side has nothing to fill, which the empty tile test relies on.
        if (w > 0 && h > 0) port.FillColor(Int(color));
    }

    void ShowAndPaint() {
        scrn->Show();
        tagRECT all = {0, 0, 120, 80};
        // Invalidating everything forces a full repaint even if the window was already shown;
        // pumping delivers it before any pixel is read.
        scrn->InvalidRect(all);
        wintest::Pump();
    }

    Rgb Shown(int x, int y) {
        // The window must have been shown, since its surface is read directly. SurfacePoint turns
        // the client point into a surface position.
        HWND hWnd = scrn->MSScreen()->hWnd;
        POINT at = wintest::SurfacePoint(hWnd, x, y);
        const platform::Surface* s = platform::WindowSurface(hWnd);
        uint8_t index = s->pixels[size_t(at.y) * s->pitch + at.x];
        const uint8_t* rgb = platform::SurfacePalette(*s).rgb[index];
        return {rgb[0], rgb[1], rgb[2]};
    }

    Rgb Entry(int n) {
        UChar r, g, b;
        ct->Get(Int(n), &r, &g, &b);
        return {r, g, b};
    }

    std::unique_ptr<CTable> ct;
    std::unique_ptr<Screen> scrn;
};

TEST_F(PaintTest, TilesCoverTheWholeClientArea) {
    GRPort tile;
    Port(tile, 7, 5, 50);
    scrn->SetTiling(&tile);
    ShowAndPaint();
    // Includes the last pixel of the first tile, (6, 4), its diagonal neighbour (7, 5) and the
    // last client pixel. As 120 = 17 * 7 + 1, tiles at the right edge are cut off.
    for (POINT p : {POINT{0, 0}, POINT{6, 4}, POINT{7, 5}, POINT{60, 40}, POINT{119, 79}})
        EXPECT_EQ(Shown(p.x, p.y), Entry(50)) << p.x << "," << p.y;
}

#ifndef ZOMRA_TEST_COLORS
// On the true-colour display a plain RGB colour shows as the nearest one the display's colour map
// holds when it is drawn, so the brush's exact colour is checked on the palette display.
TEST_F(PaintTest, BackgroundFillsTheClientArea) {
    scrn->SetBackground(70);
    ShowAndPaint();
    for (POINT p : {POINT{0, 0}, POINT{60, 40}, POINT{119, 79}})
        EXPECT_EQ(Shown(p.x, p.y), Entry(70)) << p.x << "," << p.y;
}
#endif

TEST_F(PaintTest, TheCentreTileSitsInTheMiddle) {
    GRPort centre;
    Port(centre, 20, 10, 60);
    scrn->SetCenterTile(&centre);
    ShowAndPaint();
    // Placed at ((120 - 20) / 2, (80 - 10) / 2) = (50, 35).
    EXPECT_EQ(Shown(50, 35), Entry(60));
    // The tile covers x 50 to 69 and y 35 to 44, so this is its last pixel. The four checks below
    // lie one pixel outside each side.
    EXPECT_EQ(Shown(69, 44), Entry(60));
    EXPECT_NE(Shown(49, 35), Entry(60));
    EXPECT_NE(Shown(70, 44), Entry(60));
    EXPECT_NE(Shown(50, 34), Entry(60));
    EXPECT_NE(Shown(50, 45), Entry(60));
}

TEST_F(PaintTest, TheCentreTileFollowsASizeChange) {
    GRPort centre;
    Port(centre, 20, 10, 60);
    scrn->SetCenterTile(&centre);
    ShowAndPaint();
    // No explicit InvalidRect follows: the size change itself must cause the repaint that the pump
    // delivers.
    scrn->Size(160, 120);
    wintest::Pump();
    // Now at ((160 - 20) / 2, (120 - 10) / 2) = (70, 55).
    EXPECT_EQ(Shown(70, 55), Entry(60));
    // Last pixel of the moved tile: 70 + 19 = 89 and 55 + 9 = 64.
    EXPECT_EQ(Shown(89, 64), Entry(60));
    EXPECT_NE(Shown(90, 65), Entry(60));
}

TEST_F(PaintTest, AnEmptyTileDrawsNothingButTheCentreTileStillShows) {
    GRPort empty, centre, first;
    Port(first, 8, 8, 50);
    scrn->SetTiling(&first);
    // This first paint leaves colour 50 everywhere, so the second one can show that an empty tile
    // draws over nothing.
    ShowAndPaint();
    // A width of 0 with a height of 6 makes the tile empty in one direction only.
    Port(empty, 0, 6, 0);
    Port(centre, 20, 10, 60);
    scrn->SetTiling(&empty);
    scrn->SetCenterTile(&centre);
    ShowAndPaint();
    EXPECT_EQ(Shown(0, 0), Entry(50)) << "what was there stays";
    // (55, 38) lies inside the centre tile, so the empty tile must not end painting early.
    EXPECT_EQ(Shown(55, 38), Entry(60));
}

} // namespace
