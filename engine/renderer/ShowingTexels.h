#pragma once
#include <cstdint>
#include <vector>

// Which texels of a picture a filtered sample may take any alpha from: a texel is marked when it,
// or one of its eight neighbours, has any alpha. A sample whose two texels on each axis are all
// unmarked comes out fully transparent. Kept as one bit a texel, rows of 64-bit words: a box's
// rows are tested a word at a time, and the picture costs a thirty-second of its texels' memory.
class ShowingTexels
{
public:
    ShowingTexels() = default;
    // From RGBA texels, rows from the bottom as GL stores them.
    ShowingTexels(const unsigned char* texels, int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // Whether every texel is marked: then no sample is left out for being clear.
    bool AllMarked() const { return allMarked; }
    // The box of the marked texels within the box of texels x0, y0 to x1, y1 (exclusive, clamped
    // to the picture), as texels x0, y0 to x1, y1 (exclusive); false when none is marked there.
    bool MarkedWithin(int x0, int y0, int x1, int y1, int (&box)[4]) const;

private:
    // The marked texels of row y in columns x0 to x1 - 1 (within the picture), OR-ed into
    // `words`, one for each word of the row from column x0's on.
    void MarkedInRow(int y, int x0, int x1, std::vector<std::uint64_t>& words) const;
    bool RowMarked(int y, int x0, int x1) const;

    int width = 0;
    int height = 0;
    int wordsPerRow = 0;
    bool allMarked = false;
    // Bit x % 64 of word y * wordsPerRow + x / 64: whether texel (x, y) is marked.
    std::vector<std::uint64_t> bits;
};
