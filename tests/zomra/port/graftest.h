// Shared fixtures of the graphics tests: the off-screen bitmap service on the headless display,
// a colour table whose 256 colours are all different, and views of a port's pixels in image order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zomra/color.h"
#include "zomra/port.h"

// Colour k of the distinct table: no two entries share a colour, so lines and text drawn through
// the platform land on exactly the index asked for.
void DistinctColor(int k, UChar* r, UChar* g, UChar* b);
void FillDistinct(CTable& table);

// The visible pixels of a port, row 0 at the top, `width` bytes per row.
std::vector<UChar> ImageOf(GRPort& port);
// FNV-1a over the pixels in image order and the bitmap's 256 colours.
uint64_t HashOf(GRPort& port);
// A readable account of where two images differ (empty when they are equal).
std::string Difference(const std::vector<UChar>& want, const std::vector<UChar>& got, int width);

// Every byte of the bitmap memory, padding included, set to `value`.
void FillMemory(GRPort& port, UChar value);
// True when every padding byte (beyond `width` in each row) still holds `value`.
bool PaddingIs(GRPort& port, UChar value);

// Sets sPortPref for the ports a test creates and restores the platform's choice afterwards.
class RowOrder {
  public:
    explicit RowOrder(short pref) { MSFORCEPORTORIENT(pref); }
    ~RowOrder() { MSFORCEPORTORIENT(0); }
    RowOrder(const RowOrder&) = delete;
    RowOrder& operator=(const RowOrder&) = delete;
};
