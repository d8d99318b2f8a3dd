#include "engine/renderer/TextureSummaries.h"
#include "engine/renderer/TextureReadback.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
// Only a picture sampled where the vertices say, once, and without repeats maps texels to the
// screen plainly.
bool SampledPlainly(const DrawState& state)
{
    return !state.repeat && !(state.animation > 0.5f) && state.tileEnabled == 0 && state.texture != 0;
}
}

const TextureSummaries::Opacity& TextureSummaries::OpacityOf(std::uint32_t texture)
{
    int width = 0;
    int height = 0;
    TextureSize(texture, width, height);
    Opacity& known = opacity[texture];
    if (known.width == width && known.height == height)
        return known;
    known = Opacity{};
    known.width = width;
    known.height = height;
    if (width <= 0 || height <= 0)
        return known;
    const std::vector<unsigned char> texels = TextureTexels(texture, width, height);
    known.opaque = true;
    known.solid = true;
    for (std::size_t i = 0; i < texels.size(); i += 4)
    {
        known.opaque = known.opaque && texels[i + 3] == 255;
        known.solid = known.solid && std::equal(texels.begin() + static_cast<std::ptrdiff_t>(i),
                                                texels.begin() + static_cast<std::ptrdiff_t>(i + 4), texels.begin());
        if (!known.opaque)
            break;
    }
    known.solid = known.solid && known.opaque;
    std::copy(texels.begin(), texels.begin() + 4, known.colour);
    return known;
}

const TextureCoverage* TextureSummaries::CoverageOf(const DrawState& state)
{
    if (!SampledPlainly(state))
        return nullptr;
    const TextureCoverage& known = SummaryOfTexture(coverage, state.texture, std::numeric_limits<long long>::max());
    return known.HasEmptyCells() ? &known : nullptr;
}

const ShowingTexels* TextureSummaries::ShowingOf(const DrawState& state)
{
    if (!SampledPlainly(state))
        return nullptr;
    const ShowingTexels& known = SummaryOfTexture(showing, state.texture, MostShowingTexels);
    // A picture that can show something in every texel has nothing to leave out.
    return known.Width() > 0 && !known.AllMarked() ? &known : nullptr;
}

std::array<int, 4> TextureSummaries::OpaqueCoreOf(std::uint32_t texture)
{
    int width = 0;
    int height = 0;
    TextureSize(texture, width, height);
    std::array<int, 6>& known = cores[texture];
    if (known[0] == width && known[1] == height && width > 0)
        return {known[2], known[3], known[4], known[5]};
    known = {width, height, 0, 0, 0, 0};
    // Only pictures of interface size are read back for it (a card, a button, a bar): a large
    // one, a sheet of frames or a backdrop, would stall the frame that first draws it.
    constexpr long long MostTexels = 512 * 512;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MostTexels)
        return {0, 0, 0, 0};
    // Row by row, each column's run of opaque texels ending at the row; the largest rectangle
    // under those heights by a stack of rising ones.
    const std::vector<unsigned char> texels = TextureTexels(texture, width, height);
    const std::size_t rowTexels = static_cast<std::size_t>(width);
    if (texels.size() < rowTexels * static_cast<std::size_t>(height) * 4)
        return {0, 0, 0, 0};
    std::vector<int> heights(rowTexels + 1, 0);
    std::vector<int> rising;
    long long best = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::size_t at = static_cast<std::size_t>(y) * rowTexels + static_cast<std::size_t>(x);
            heights[static_cast<std::size_t>(x)] = texels[at * 4 + 3] == 255 ? heights[static_cast<std::size_t>(x)] + 1 : 0;
        }
        rising.clear();
        for (int x = 0; x <= width; ++x)
        {
            while (!rising.empty() && heights[static_cast<std::size_t>(rising.back())] >= heights[static_cast<std::size_t>(x)])
            {
                const int tall = heights[static_cast<std::size_t>(rising.back())];
                rising.pop_back();
                const int from = rising.empty() ? 0 : rising.back() + 1;
                const long long area = static_cast<long long>(tall) * (x - from);
                if (area > best)
                {
                    best = area;
                    known = {width, height, from, y + 1 - tall, x, y + 1};
                }
            }
            rising.push_back(x);
        }
    }
    return {known[2], known[3], known[4], known[5]};
}
