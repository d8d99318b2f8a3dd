#include "engine/renderer/ShowingTexels.h"

#include <algorithm>

ShowingTexels::ShowingTexels(const unsigned char* texels, int width, int height) : width(width), height(height)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t columns = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> marked(columns * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (texels[(static_cast<std::size_t>(y) * columns + static_cast<std::size_t>(x)) * 4 + 3] == 0)
                continue;
            for (int row = std::max(y - 1, 0); row <= std::min(y + 1, height - 1); ++row)
                for (int column = std::max(x - 1, 0); column <= std::min(x + 1, width - 1); ++column)
                    marked[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)] = 1;
        }
    const std::size_t stride = columns + 1;
    counts.assign(stride * static_cast<std::size_t>(height + 1), 0);
    for (int y = 0; y < height; ++y)
    {
        std::uint32_t row = 0;
        for (int x = 0; x < width; ++x)
        {
            row += marked[static_cast<std::size_t>(y) * columns + static_cast<std::size_t>(x)];
            counts[static_cast<std::size_t>(y + 1) * stride + static_cast<std::size_t>(x + 1)] =
                counts[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x + 1)] + row;
        }
    }
}

std::uint32_t ShowingTexels::Count(int x0, int y0, int x1, int y1) const
{
    const std::size_t stride = static_cast<std::size_t>(width) + 1;
    auto at = [&](int x, int y) { return counts[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)]; };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
}

bool ShowingTexels::MarkedWithin(int x0, int y0, int x1, int y1, int (&box)[4]) const
{
    if (counts.empty())
        return false;
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    if (x0 >= x1 || y0 >= y1 || Count(x0, y0, x1, y1) == 0)
        return false;
    // Each side moved in as far as it goes with every marked texel still inside: the least
    // column (or row) whose stretch from the start holds one, found by halving.
    auto least = [](int from, int to, auto holds) {
        while (from + 1 < to)
        {
            const int middle = from + (to - from) / 2;
            if (holds(middle))
                to = middle;
            else
                from = middle;
        }
        return to;
    };
    // Columns x0 to c - 1 hold a marked texel from c = box[0] + 1 on; likewise the other sides.
    box[0] = least(x0, x1, [&](int c) { return Count(x0, y0, c, y1) > 0; }) - 1;
    box[2] = x1 - (least(x0, x1, [&](int c) { return Count(x1 - (c - x0), y0, x1, y1) > 0; }) - x0) + 1;
    box[1] = least(y0, y1, [&](int r) { return Count(x0, y0, x1, r) > 0; }) - 1;
    box[3] = y1 - (least(y0, y1, [&](int r) { return Count(x0, y1 - (r - y0), x1, y1) > 0; }) - y0) + 1;
    return true;
}
