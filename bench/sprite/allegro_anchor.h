// Allegro 4's 8-bit sprite stretch as a benchmark anchor, kept apart because Allegro's header
// clashes with the library's names (BITMAP, RGB, ...).
#pragma once

#include <cstdint>

namespace allegro_anchor {

struct Image; // an 8-bit Allegro bitmap

// Allegro without a system driver; false (with the reason printed) when it cannot start.
bool Start();
// A w × h bitmap holding `pixels` (w bytes a row), or filled with `fill` when pixels is null.
Image* Make(int w, int h, const uint8_t* pixels, int fill);
void Free(Image* image);
// Draws `sprite` scaled to w × h at (x, y); index 0 is Allegro's transparent colour.
void Stretch(Image* dst, Image* sprite, int x, int y, int w, int h);
const uint8_t* Row(Image* image, int y);

} // namespace allegro_anchor
