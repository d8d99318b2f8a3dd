/*
 * Checks ShowingTexels, built from a Width by Height RGBA picture, where a texel with any nonzero
 * alpha marks itself and its eight neighbours. MarkedWithin clamps a query box to the picture,
 * reports whether it holds a marked texel and writes the tight box of those texels as x0, y0, x1,
 * y1 (exclusive). AllMarked tells whether every texel is marked. Fixed cases, a randomized
 * comparison and the all-marked and default-built cases are covered.
 */
#include "engine/renderer/ShowingTexels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// Wider than two 64-bit words, so boxes start and end inside words and span them.
constexpr int Width = 150;
constexpr int Height = 24;

std::vector<unsigned char> ClearPicture()
{
    return std::vector<unsigned char>(Width * Height * 4, 0);
}

void Show(std::vector<unsigned char>& texels, int x, int y, unsigned char alpha = 1)
{
    // Alpha is the fourth byte of each four-byte texel in row-major order: (10, 5) is byte (5 *
    // 150 + 10) * 4 + 3 = 3043.
    texels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4 + 3] = alpha;
}
}

TEST(ShowingTexelsTest, ATexelWithAnyAlphaMarksItselfAndItsNeighbours)
{
    std::vector<unsigned char> texels = ClearPicture();
    Show(texels, 10, 5);
    Show(texels, 0, 23, 255);
    // The texel at (10, 5) marks 9 to 11 across and 4 to 6 down, and (0, 23) marks 0 to 1 and 22
    // to 23, so the whole picture's box is 0, 4, 12, 24.
    const ShowingTexels showing(texels.data(), Width, Height);
    EXPECT_FALSE(showing.AllMarked());
    int box[4] = {0, 0, 0, 0};
    // Boxes as x0, y0, x1, y1 (exclusive), and the marked texels' box within each.
    struct Case
    {
        int query[4];
        bool marked;
        int expected[4];
    };
    const Case cases[] = {
        {{0, 0, Width, Height}, true, {0, 4, 12, 24}},
        {{5, 0, 20, 10}, true, {9, 4, 12, 7}},
        {{11, 6, 20, 10}, true, {11, 6, 12, 7}},   // a corner of the faint texel's neighbours
        {{12, 0, Width, Height}, false, {}},        // right of them
        {{0, 0, 9, 21}, false, {}},                 // left of and below the corner texel's
        {{-5, 20, 3, 40}, true, {0, 22, 2, 24}},    // clamped to the picture
        {{20, 10, 20, 15}, false, {}},              // no texel at all
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.query[0] << "," << c.query[1] << " to " << c.query[2] << "," << c.query[3]);
        ASSERT_EQ(showing.MarkedWithin(c.query[0], c.query[1], c.query[2], c.query[3], box), c.marked);
        if (c.marked)
        {
            EXPECT_EQ(std::vector<int>(box, box + 4), std::vector<int>(c.expected, c.expected + 4));
        }
    }
}

TEST(ShowingTexelsTest, TheMarkedBoxWithinAnyBoxIsTheTightOne)
{
    // Scattered texels; every box's answer against a count of its own.
    std::mt19937 random(7);
    std::vector<unsigned char> texels = ClearPicture();
    for (int i = 0; i < 30; ++i)
        Show(texels, static_cast<int>(random() % Width), static_cast<int>(random() % Height));
    const ShowingTexels showing(texels.data(), Width, Height);
    // The reference rule, counted directly: a texel is marked when any texel of its 3 by 3
    // neighbourhood inside the picture has nonzero alpha.
    auto marked = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < Width && ny < Height &&
                    texels[(static_cast<std::size_t>(ny) * Width + static_cast<std::size_t>(nx)) * 4 + 3] != 0)
                    return true;
            }
        return false;
    };
    for (int trial = 0; trial < 400; ++trial)
    {
        const int x0 = static_cast<int>(random() % Width);
        const int y0 = static_cast<int>(random() % Height);
        // x1 lies in x0 + 1 to Width, so every query is nonempty and inside the picture.
        const int x1 = x0 + 1 + static_cast<int>(random() % (Width - x0));
        const int y1 = y0 + 1 + static_cast<int>(random() % (Height - y0));
        // Starts inverted so the first marked texel sets all four sides; if none is found,
        // expected[0] stays above expected[2].
        int expected[4] = {Width, Height, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (marked(x, y))
                {
                    expected[0] = std::min(expected[0], x);
                    expected[1] = std::min(expected[1], y);
                    expected[2] = std::max(expected[2], x + 1);
                    expected[3] = std::max(expected[3], y + 1);
                }
        int box[4] = {0, 0, 0, 0};
        const bool any = expected[0] < expected[2];
        ASSERT_EQ(showing.MarkedWithin(x0, y0, x1, y1, box), any) << x0 << "," << y0 << " to " << x1 << "," << y1;
        if (any)
        {
            ASSERT_EQ(std::vector<int>(box, box + 4), std::vector<int>(expected, expected + 4))
                << x0 << "," << y0 << " to " << x1 << "," << y1;
        }
    }
}

TEST(ShowingTexelsTest, APictureShowingEverywhereHasNothingToLeaveOut)
{
    std::vector<unsigned char> texels = ClearPicture();
    // Every third texel each way, and the last row and column, mark every texel.
    for (int y = 1; y < Height + 2; y += 3)
        for (int x = 1; x < Width + 2; x += 3)
            Show(texels, std::min(x, Width - 1), std::min(y, Height - 1));
    EXPECT_TRUE(ShowingTexels(texels.data(), Width, Height).AllMarked());
    // A ShowingTexels built with no picture counts as neither all marked nor marking anything.
    EXPECT_FALSE(ShowingTexels().AllMarked());
    int box[4] = {0, 0, 0, 0};
    EXPECT_FALSE(ShowingTexels().MarkedWithin(0, 0, 4, 4, box));
}
