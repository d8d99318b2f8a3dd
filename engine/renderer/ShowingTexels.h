#pragma once
#include <cstdint>
#include <vector>

// Which texels of a picture a filtered sample may take any alpha from: a texel is marked when it,
// or one of its eight neighbours, has any alpha. A sample whose two texels on each axis are all
// unmarked comes out fully transparent. Kept as counts over the picture's corner rectangles, so
// that the box of the marked texels within any box is found in a few lookups.
class ShowingTexels
{
public:
    ShowingTexels() = default;
    // From RGBA texels, rows from the bottom as GL stores them.
    ShowingTexels(const unsigned char* texels, int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // Whether every texel is marked: then no sample is left out for being clear.
    bool AllMarked() const { return !counts.empty() && Count(0, 0, width, height) == static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height); }
    // The box of the marked texels within the box of texels x0, y0 to x1, y1 (exclusive, clamped
    // to the picture), as texels x0, y0 to x1, y1 (exclusive); false when none is marked there.
    bool MarkedWithin(int x0, int y0, int x1, int y1, int (&box)[4]) const;

private:
    // Marked texels in columns x0 to x1 - 1 and rows y0 to y1 - 1 (within the picture).
    std::uint32_t Count(int x0, int y0, int x1, int y1) const;

    int width = 0;
    int height = 0;
    // counts[(y) * (width + 1) + x]: the marked texels below row y and left of column x.
    std::vector<std::uint32_t> counts;
};
