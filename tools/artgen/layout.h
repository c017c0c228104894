// The figures the launcher cuts its art by: sprite places and steps, transparent colours and the
// fixed palette entries, as picture indices (the launcher adds 10 to every pixel it loads).
#pragma once

namespace artgen {

constexpr int kLoadedColours = 230; // picture indices 0..229 reach the window's colour table

// Fixed entries of the shared palette (picture index = table index - 10).
constexpr int kHole = 7;         // table 17: transparent colour of stone tiles and portraits
constexpr int kSeeThru = 24;     // table 34: transparent colour of the logo and special pieces
constexpr int kTextFill = 48;    // table 58: fill of a credits text box
constexpr int kColumnGrey = 210; // grey in sheet 373 only: the piece that wipes the column
constexpr int kNameBlue = 224;   // table 234: the names of the credits

struct SheetRect {
    int left, top, right, bottom;
};

struct SpriteRun {
    const char* name;
    int picture;
    SheetRect first;
    int step; // to the right; 0 for a single piece
    int count;
    int seeThru; // picture index
};

constexpr SpriteRun kSpriteRuns[] = {
    {"KELMMOSAIC", 372, {0, 0, 140, 140}, 141, 11, kSeeThru},
    {"PEOPLE", 372, {0, 165, 54, 264}, 55, 11, kSeeThru},
    {"STONETILES", 372, {0, 298, 32, 330}, 32, 2, kHole},
    {"SPECIALSTUFF", 373, {0, 0, 70, 34}, 70, 4, kSeeThru},
    {"SPECIALSTUFF4", 373, {280, 0, 300, 34}, 0, 1, kSeeThru},
    {"SPECIALSTUFF5", 373, {300, 0, 370, 34}, 0, 1, kSeeThru},
};

inline SheetRect SpriteRect(const SpriteRun& run, int i) {
    return {run.first.left + run.step * i, run.first.top, run.first.right + run.step * i,
            run.first.bottom};
}

// The logo regions the hidden click sequence tests, in the logo's own coordinates (the logo box
// sits at 108, 28 in the launcher window); edges inclusive.
constexpr SheetRect kLogoParts[] = {
    {10, 9, 55, 97}, {61, 29, 96, 99}, {91, 62, 130, 98}, {10, 105, 128, 131}};

// The spots on the pieces of sheet 373 that the sequence asks for, in piece pixels (the pieces
// are drawn at twice their size).
constexpr SheetRect kKeyholeSpot = {33, 18, 36, 27}; // on SPECIALSTUFF[3]
constexpr SheetRect kKeySpot = {3, 3, 17, 26};       // on SPECIALSTUFF[4]
// Rows of SPECIALSTUFF[4] that the wiping piece does not reach: they must stay transparent.
constexpr int kKeyFreeRowsFrom = 32;

} // namespace artgen
