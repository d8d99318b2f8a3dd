/*
 * Builds a one-bit-per-texel mask of the texels that have any alpha, grown by one texel all round,
 * and answers box queries on it. The constructor sets the bits and counts them for AllMarked.
 * MarkedWithin clamps the box, finds its lowest and highest marked rows with RowMarked, ORs the
 * words of the rows between them with MarkedInRow, and reads the outermost set bits as the column
 * bounds.
 */
#include "engine/renderer/ShowingTexels.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr int WordBits = 64;

// The bits of a word that stand for columns x0 to x1 - 1, where the word holds columns
// word * 64 onwards.
std::uint64_t ColumnsOfWord(int word, int x0, int x1)
{
    // Example: x0 = 70 and x1 = 130. Word 1 (columns 64 to 127) is shifted left by 6, keeping
    // columns 70 to 127. Word 2 (columns 128 to 191) is shifted right by 62, keeping columns 128
    // and 129.
    std::uint64_t mask = ~std::uint64_t{0};
    if (word == x0 / WordBits)
        mask &= ~std::uint64_t{0} << (x0 % WordBits);
    if (word == (x1 - 1) / WordBits)
        mask &= ~std::uint64_t{0} >> (WordBits - 1 - (x1 - 1) % WordBits);
    return mask;
}
}

ShowingTexels::ShowingTexels(const unsigned char* texels, int width, int height) : width(width), height(height)
{
    if (width <= 0 || height <= 0)
        return;
    // Rounded up: width 100 takes 2 words. Bits past the width are never set, so the popcount
    // below counts texels only.
    wordsPerRow = (width + WordBits - 1) / WordBits;
    bits.assign(static_cast<std::size_t>(wordsPerRow) * static_cast<std::size_t>(height), 0);
    const std::size_t columns = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Byte 3 of each RGBA texel is its alpha.
            if (texels[(static_cast<std::size_t>(y) * columns + static_cast<std::size_t>(x)) * 4 + 3] == 0)
                continue;
            // Marks the texel and its neighbours, clipped at the picture's edges.
            for (int row = std::max(y - 1, 0); row <= std::min(y + 1, height - 1); ++row)
                for (int column = std::max(x - 1, 0); column <= std::min(x + 1, width - 1); ++column)
                    bits[static_cast<std::size_t>(row) * static_cast<std::size_t>(wordsPerRow) +
                         static_cast<std::size_t>(column / WordBits)] |= std::uint64_t{1} << (column % WordBits);
        }
    long long marked = 0;
    for (const std::uint64_t word : bits)
        marked += std::popcount(word);
    allMarked = marked == static_cast<long long>(width) * height;
}

void ShowingTexels::MarkedInRow(int y, int x0, int x1, std::vector<std::uint64_t>& words) const
{
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(wordsPerRow);
    const int first = x0 / WordBits;
    for (int word = first; word <= (x1 - 1) / WordBits; ++word)
        words[static_cast<std::size_t>(word - first)] |= bits[row + static_cast<std::size_t>(word)] & ColumnsOfWord(word, x0, x1);
}

bool ShowingTexels::RowMarked(int y, int x0, int x1) const
{
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(wordsPerRow);
    for (int word = x0 / WordBits; word <= (x1 - 1) / WordBits; ++word)
        if ((bits[row + static_cast<std::size_t>(word)] & ColumnsOfWord(word, x0, x1)) != 0)
            return true;
    return false;
}

bool ShowingTexels::MarkedWithin(int x0, int y0, int x1, int y1, int (&box)[4]) const
{
    // A picture of zero or negative size has no bits and shows nothing.
    if (bits.empty())
        return false;
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    if (x0 >= x1 || y0 >= y1)
        return false;
    int bottom = y0;
    while (bottom < y1 && !RowMarked(bottom, x0, x1))
        ++bottom;
    if (bottom == y1)
        return false;
    int top = y1 - 1;
    // This needs no lower bound, because row bottom is marked.
    while (!RowMarked(top, x0, x1))
        --top;
    // The columns marked in any of those rows.
    std::vector<std::uint64_t> columns(static_cast<std::size_t>((x1 - 1) / WordBits - x0 / WordBits + 1), 0);
    for (int y = bottom; y <= top; ++y)
        MarkedInRow(y, x0, x1, columns);
    // The column of bit 0 in the first word.
    const int firstColumn = x0 / WordBits * WordBits;
    std::size_t low = 0;
    // Both scans stop inside the vector, because the rows from bottom to top hold a marked bit
    // within x0 to x1.
    while (columns[low] == 0)
        ++low;
    std::size_t high = columns.size() - 1;
    while (columns[high] == 0)
        --high;
    // Example: with firstColumn 64 and bits 6 to 9 set, countr_zero gives 6, so the box starts at
    // 70. countl_zero gives 54, so it ends at 64 + 10 = 74, exclusive.
    box[0] = firstColumn + static_cast<int>(low) * WordBits + std::countr_zero(columns[low]);
    box[2] = firstColumn + static_cast<int>(high) * WordBits + (WordBits - std::countl_zero(columns[high]));
    box[1] = bottom;
    box[3] = top + 1;
    return true;
}
