#include "engine/core/Coordinator.h"
#include "engine/renderer/sRendererSystem.h"
#include "engine/renderer/TextureReadback.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

// Which parts of the frame's sprites are drawn at all: a sprite over more than a tile of the
// screen tile by tile (each lit tile with its own lights), no tile where its picture is clear,
// no draw a later opaque rectangle paints over (nor the part of one it paints over), and
// neighbouring tiles alike joined again.

namespace
{
// The opaque rectangles kept while walking the runs back (see SkipHiddenRuns).
constexpr std::size_t MostCoverRectangles = 32;
}

int sRendererSystem::TileGridStart(int from, int origin)
{
    const int offset = from - origin;
    return origin + (offset >= 0 ? offset / TilePixels : -((-offset + TilePixels - 1) / TilePixels)) * TilePixels;
}

void sRendererSystem::QueueTiledSprite(const DrawState& base, int first, int count, const Matrix3& toDevice)
{
    // A draw reading the light cache needs no light set of its own.
    const bool lit = base.Lit() && !base.cachedLight;
    // The sprite's extent in the space of its vertices, where the shader finds each fragment.
    LightSets::Region extent{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int v = first; v < first + count; ++v)
    {
        const float x = frameVertices[static_cast<std::size_t>(4 * v)];
        const float y = frameVertices[static_cast<std::size_t>(4 * v + 1)];
        extent = {std::min(extent.minX, x), std::min(extent.minY, y), std::max(extent.maxX, x), std::max(extent.maxY, y)};
    }
    DrawState state = base;
    const float a = toDevice.m[0];
    const float b = toDevice.m[1];
    const float c = toDevice.m[3];
    const float d = toDevice.m[4];
    const float determinant = a * d - b * c;
    const bool finite = std::isfinite(extent.minX) && std::isfinite(extent.minY) && std::isfinite(extent.maxX) &&
                        std::isfinite(extent.maxY);
    auto drawWhole = [&] {
        state.lightSet = lit && finite ? lightSets.SetFor(LatticeSlack(extent)) : -1;
        AddRun(DrawRun::Sprites, state, first, count);
    };
    if (!finite || determinant == 0.0f || !std::isfinite(determinant) || viewport[2] <= 0 || viewport[3] <= 0)
    {
        drawWhole();
        return;
    }
    // A sprite over more than a tile of the screen is drawn tile by tile, each tile (a scissor)
    // with the set of the part of the sprite under it. Every pixel is still drawn once, from the
    // same triangles.
    auto toSpace = [&](float px, float py, float& x, float& y) {
        const float nx = (px - static_cast<float>(viewport[0])) / static_cast<float>(viewport[2]) * 2.0f - 1.0f - toDevice.m[6];
        const float ny = (py - static_cast<float>(viewport[1])) / static_cast<float>(viewport[3]) * 2.0f - 1.0f - toDevice.m[7];
        x = (d * nx - c * ny) / determinant;
        y = (-b * nx + a * ny) / determinant;
    };
    const PixelBox onScreen = PixelBoxOf(first, count, toDevice);
    const int x0 = std::max(viewport[0], static_cast<int>(std::floor(onScreen.minX)) - 1);
    const int y0 = std::max(viewport[1], static_cast<int>(std::floor(onScreen.minY)) - 1);
    const int x1 = std::min(viewport[0] + viewport[2], static_cast<int>(std::ceil(onScreen.maxX)) + 1);
    const int y1 = std::min(viewport[1] + viewport[3], static_cast<int>(std::ceil(onScreen.maxY)) + 1);
    // A lit sprite over a tile's worth of the screen or more is drawn tile by tile: a floor's
    // far corner then pays for none of the lights and walls of its near one. A sprite over
    // several tiles leaves out the tiles where its picture shows nothing.
    const int area = (x1 - x0) * (y1 - y0);
    const TextureCoverage* coverage = area >= 4 * TilePixels * TilePixels ? CoverageOf(state) : nullptr;
    float toTexels[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (coverage != nullptr && !TexelMapping(first, count, coverage->Width(), coverage->Height(), toTexels))
        coverage = nullptr;
    if ((lit && area < TilePixels * TilePixels) || (!lit && coverage == nullptr))
    {
        drawWhole();
        return;
    }
    // The tiles lie on the rasteriser's own grid of tiles (see tileGridY), so that no block of
    // pixels it shades together is shaded once for each of two tiles.
    for (int gy = TileGridStart(y0, tileGridY); gy < y1; gy += TilePixels)
        for (int gx = TileGridStart(x0, 0); gx < x1; gx += TilePixels)
        {
            const int tx = std::max(gx, x0);
            const int ty = std::max(gy, y0);
            const int tw = std::min(gx + TilePixels, x1) - tx;
            const int th = std::min(gy + TilePixels, y1) - ty;
            // The tile's corners back in the sprite's space, and their box within the sprite's.
            LightSets::Region tile{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                   std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
            for (const auto& corner : {std::pair{tx, ty}, std::pair{tx + tw, ty}, std::pair{tx, ty + th},
                                       std::pair{tx + tw, ty + th}})
            {
                float x = 0.0f;
                float y = 0.0f;
                toSpace(static_cast<float>(corner.first), static_cast<float>(corner.second), x, y);
                tile = {std::min(tile.minX, x), std::min(tile.minY, y), std::max(tile.maxX, x), std::max(tile.maxY, y)};
            }
            tile = {std::max(tile.minX, extent.minX), std::max(tile.minY, extent.minY), std::min(tile.maxX, extent.maxX),
                    std::min(tile.maxY, extent.maxY)};
            if (tile.minX > tile.maxX || tile.minY > tile.maxY)
                continue;
            if (coverage != nullptr)
            {
                // The texels the tile's fragments can sample, a texel around for the filter.
                float minU = std::numeric_limits<float>::max();
                float minV = minU;
                float maxU = std::numeric_limits<float>::lowest();
                float maxV = maxU;
                for (const auto& corner : {std::pair{tile.minX, tile.minY}, std::pair{tile.maxX, tile.minY},
                                           std::pair{tile.minX, tile.maxY}, std::pair{tile.maxX, tile.maxY}})
                {
                    const float u = toTexels[0] * corner.first + toTexels[1] * corner.second + toTexels[2];
                    const float v = toTexels[3] * corner.first + toTexels[4] * corner.second + toTexels[5];
                    minU = std::min(minU, u);
                    minV = std::min(minV, v);
                    maxU = std::max(maxU, u);
                    maxV = std::max(maxV, v);
                }
                if (std::isfinite(minU) && std::isfinite(minV) && std::isfinite(maxU) && std::isfinite(maxV) &&
                    coverage->ShowsNothing(static_cast<int>(std::floor(minU)) - 2, static_cast<int>(std::floor(minV)) - 2,
                                           static_cast<int>(std::ceil(maxU)) + 2, static_cast<int>(std::ceil(maxV)) + 2))
                    continue;
            }
            state.lightSet = lit ? lightSets.SetFor(LatticeSlack(tile)) : -1;
            DrawRun run;
            run.kind = DrawRun::Sprites;
            run.state = state;
            run.first = first;
            run.count = count;
            run.scissored = true;
            run.scissor[0] = tx;
            run.scissor[1] = ty;
            run.scissor[2] = tw;
            run.scissor[3] = th;
            run.overWorld = queueingOverWorld;
            runs.push_back(run);
        }
}

void sRendererSystem::JoinTiles()
{
    // A tiled sprite's runs come row by row from the bottom, each row from the left. Tiles left
    // undrawn (painted over later, see SkipHiddenRuns) are dropped; the rest of a row joins into
    // one run wherever neighbours have the same set, and a run straight above one of the row
    // below, as wide and with the same set, makes that one taller.
    std::size_t kept = 0;
    int sprite = -1;
    int rowY = std::numeric_limits<int>::min();
    reachingRow.clear();
    touchedRow.clear();
    rowRuns.clear();
    auto endRow = [&] {
        for (const DrawRun& run : rowRuns)
        {
            const auto below = std::find_if(reachingRow.begin(), reachingRow.end(), [&](std::size_t at) {
                const DrawRun& other = runs[at];
                return other.scissor[0] == run.scissor[0] && other.scissor[2] == run.scissor[2] &&
                       other.scissor[1] + other.scissor[3] == run.scissor[1] && other.state == run.state;
            });
            if (below != reachingRow.end())
            {
                runs[*below].scissor[3] += run.scissor[3];
                touchedRow.push_back(*below);
                continue;
            }
            runs[kept] = run;
            touchedRow.push_back(kept++);
        }
        rowRuns.clear();
        reachingRow.swap(touchedRow);
        touchedRow.clear();
    };
    for (std::size_t read = 0; read < runs.size(); ++read)
    {
        const DrawRun run = runs[read];
        if (run.kind != DrawRun::Batch && run.count <= 0)
            continue;
        if (!run.scissored || run.first != sprite || run.scissor[1] != rowY)
        {
            endRow();
            if (!run.scissored || run.first != sprite)
                reachingRow.clear();
            sprite = run.scissored ? run.first : -1;
            rowY = run.scissored ? run.scissor[1] : std::numeric_limits<int>::min();
        }
        if (!run.scissored)
        {
            runs[kept++] = run;
            continue;
        }
        if (!rowRuns.empty())
        {
            DrawRun& left = rowRuns.back();
            if (left.scissor[0] + left.scissor[2] == run.scissor[0] && left.scissor[3] == run.scissor[3] &&
                left.state == run.state)
            {
                left.scissor[2] += run.scissor[2];
                continue;
            }
        }
        rowRuns.push_back(run);
    }
    endRow();
    runs.resize(kept);
}

const TextureCoverage* sRendererSystem::CoverageOf(const DrawState& state)
{
    // Only a picture sampled where the vertices say, once, and without repeats maps texels to
    // the screen plainly.
    if (state.repeat || state.animation > 0.5f || state.tileEnabled != 0 || state.texture == 0)
        return nullptr;
    const TextureCoverage& known = SummaryOfTexture(textureCoverage, state.texture, std::numeric_limits<long long>::max());
    return known.HasEmptyCells() ? &known : nullptr;
}

bool sRendererSystem::TexelMapping(int first, int count, int width, int height, float toTexels[6]) const
{
    // The texel coordinates are an affine function of the position over a quad; found from its
    // first triangle and checked on every vertex.
    if (count != 6)
        return false;
    auto vertex = [&](int v, int part) { return frameVertices[static_cast<std::size_t>(4 * (first + v) + part)]; };
    const float ex = vertex(1, 0) - vertex(0, 0);
    const float ey = vertex(1, 1) - vertex(0, 1);
    const float fx = vertex(2, 0) - vertex(0, 0);
    const float fy = vertex(2, 1) - vertex(0, 1);
    const float determinant = ex * fy - ey * fx;
    if (!(std::abs(determinant) > 0.0f) || !std::isfinite(determinant))
        return false;
    const float scale[2] = {static_cast<float>(width), static_cast<float>(height)};
    for (int part = 0; part < 2; ++part)
    {
        const float du = (vertex(1, 2 + part) - vertex(0, 2 + part)) * scale[part];
        const float dv = (vertex(2, 2 + part) - vertex(0, 2 + part)) * scale[part];
        // Texel coordinate = a x + b y + c.
        const float a = (du * fy - dv * ey) / determinant;
        const float b = (dv * ex - du * fx) / determinant;
        const float c = vertex(0, 2 + part) * scale[part] - a * vertex(0, 0) - b * vertex(0, 1);
        for (int v = 0; v < 6; ++v)
            if (!(std::abs(a * vertex(v, 0) + b * vertex(v, 1) + c - vertex(v, 2 + part) * scale[part]) < 0.5f))
                return false;
        toTexels[3 * part] = a;
        toTexels[3 * part + 1] = b;
        toTexels[3 * part + 2] = c;
    }
    return true;
}

bool sRendererSystem::OpaqueRectangle(const DrawRun& run, const Matrix3& toDevice, PixelBox& box)
{
    // One quad, its corners on a screen-aligned rectangle, drawn whole and at full opacity with a
    // picture opaque everywhere: every pixel whose centre it holds takes its colour, whatever
    // lay there before.
    return ScreenAlignedQuad(run, toDevice, box) && TextureOpaque(run.state.texture);
}

bool sRendererSystem::ScreenAlignedQuad(const DrawRun& run, const Matrix3& toDevice, PixelBox& box)
{
    if (run.kind != DrawRun::Sprites || run.count != 6 || !(run.state.opacity >= 1.0f))
        return false;
    float xs[6];
    float ys[6];
    box = PixelBox{};
    for (int v = 0; v < 6; ++v)
    {
        PixelOf(run.first + v, toDevice, xs[v], ys[v]);
        box = {std::min(box.minX, xs[v]), std::min(box.minY, ys[v]), std::max(box.maxX, xs[v]), std::max(box.maxY, ys[v])};
    }
    const float width = box.maxX - box.minX;
    const float height = box.maxY - box.minY;
    // Not worth looking at below a few blocks of pixels (and a box that is not a number is not one).
    if (!(width >= 32.0f && height >= 32.0f))
        return false;
    // Every corner on the box's corners, and the two triangles' areas adding up to the box's: then
    // they are its two halves.
    const float slack = 1.0e-3f * std::max(width, height);
    float area = 0.0f;
    for (int t = 0; t < 2; ++t)
    {
        const float* x = xs + 3 * t;
        const float* y = ys + 3 * t;
        for (int v = 0; v < 3; ++v)
            if ((std::abs(x[v] - box.minX) > slack && std::abs(x[v] - box.maxX) > slack) ||
                (std::abs(y[v] - box.minY) > slack && std::abs(y[v] - box.maxY) > slack))
                return false;
        area += 0.5f * std::abs((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]));
    }
    return std::abs(area - width * height) <= slack * (width + height);
}

bool sRendererSystem::OpaqueCoreRectangle(const DrawRun& run, const Matrix3& toDevice, PixelBox& box)
{
    // A picture sampled once, where the vertices say, whose opaque core is a fair part of it. A
    // pixel whose texel position (x + 0.5 in texels for texel x) lies a texel inside the core
    // filters only core texels: its alpha is exactly one, and its colour replaces what lay below.
    const DrawState& state = run.state;
    if (state.repeat || state.animation > 0.5f || state.tileEnabled != 0 || state.texture == 0)
        return false;
    PixelBox quad;
    if (!ScreenAlignedQuad(run, toDevice, quad))
        return false;
    const std::array<int, 4> core = OpaqueCoreOf(state.texture);
    int width = 0;
    int height = 0;
    TextureSize(state.texture, width, height);
    float toTexels[6];
    if (core[2] - core[0] < 8 || core[3] - core[1] < 8 || !TexelMapping(run.first, 6, width, height, toTexels))
        return false;
    // From texels back to the space of the vertices, then to pixels.
    const float determinant = toTexels[0] * toTexels[4] - toTexels[1] * toTexels[3];
    if (!(std::abs(determinant) > 0.0f) || !std::isfinite(determinant))
        return false;
    const float u0 = static_cast<float>(core[0]) + 1.0f;
    const float v0 = static_cast<float>(core[1]) + 1.0f;
    const float u1 = static_cast<float>(core[2]) - 1.0f;
    const float v1 = static_cast<float>(core[3]) - 1.0f;
    PixelBox inner;
    float xs[4];
    float ys[4];
    int corner = 0;
    for (const auto& [u, v] : {std::pair{u0, v0}, std::pair{u1, v0}, std::pair{u0, v1}, std::pair{u1, v1}})
    {
        const float du = u - toTexels[2];
        const float dv = v - toTexels[5];
        const float x = (toTexels[4] * du - toTexels[1] * dv) / determinant;
        const float y = (-toTexels[3] * du + toTexels[0] * dv) / determinant;
        const float nx = toDevice.m[0] * x + toDevice.m[3] * y + toDevice.m[6];
        const float ny = toDevice.m[1] * x + toDevice.m[4] * y + toDevice.m[7];
        xs[corner] = static_cast<float>(viewport[0]) + (nx + 1.0f) * 0.5f * static_cast<float>(viewport[2]);
        ys[corner] = static_cast<float>(viewport[1]) + (ny + 1.0f) * 0.5f * static_cast<float>(viewport[3]);
        inner = {std::min(inner.minX, xs[corner]), std::min(inner.minY, ys[corner]), std::max(inner.maxX, xs[corner]),
                 std::max(inner.maxY, ys[corner])};
        ++corner;
    }
    // The core's corners must fall on the corners of their box (the picture is not turned
    // aslant), and the box be worth a cut.
    const float slack = 1.0e-3f * std::max(inner.maxX - inner.minX, inner.maxY - inner.minY);
    for (int c = 0; c < 4; ++c)
        if ((std::abs(xs[c] - inner.minX) > slack && std::abs(xs[c] - inner.maxX) > slack) ||
            (std::abs(ys[c] - inner.minY) > slack && std::abs(ys[c] - inner.maxY) > slack))
            return false;
    box = {std::max(inner.minX, quad.minX), std::max(inner.minY, quad.minY), std::min(inner.maxX, quad.maxX),
           std::min(inner.maxY, quad.maxY)};
    return box.maxX - box.minX >= 48.0f && box.maxY - box.minY >= 48.0f;
}

std::array<int, 4> sRendererSystem::OpaqueCoreOf(std::uint32_t texture)
{
    int width = 0;
    int height = 0;
    TextureSize(texture, width, height);
    std::array<int, 6>& known = textureCores[texture];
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

void sRendererSystem::PixelOf(int vertex, const Matrix3& toDevice, float& px, float& py) const
{
    const float x = frameVertices[static_cast<std::size_t>(4 * vertex)];
    const float y = frameVertices[static_cast<std::size_t>(4 * vertex + 1)];
    const float nx = toDevice.m[0] * x + toDevice.m[3] * y + toDevice.m[6];
    const float ny = toDevice.m[1] * x + toDevice.m[4] * y + toDevice.m[7];
    px = static_cast<float>(viewport[0]) + (nx + 1.0f) * 0.5f * static_cast<float>(viewport[2]);
    py = static_cast<float>(viewport[1]) + (ny + 1.0f) * 0.5f * static_cast<float>(viewport[3]);
}

sRendererSystem::PixelBox sRendererSystem::PixelBoxOf(int first, int count, const Matrix3& toDevice) const
{
    PixelBox box;
    for (int v = first; v < first + count; ++v)
    {
        float px = 0.0f;
        float py = 0.0f;
        PixelOf(v, toDevice, px, py);
        box = {std::min(box.minX, px), std::min(box.minY, py), std::max(box.maxX, px), std::max(box.maxY, py)};
    }
    return box;
}

void sRendererSystem::PassCoversBefore(const DrawRun& run, const Matrix3& toDevice, CoverWalk& walk)
{
    if (walk.tiledSprite >= 0 && !(run.scissored && run.first == walk.tiledSprite))
    {
        if (walk.tiledSpriteCovers && coverRectangles.size() < MostCoverRectangles)
            coverRectangles.push_back(walk.tiledCover);
        walk.tiledSprite = -1;
    }
    if (run.scissored && run.first != walk.tiledSprite)
    {
        const PixelBox screen{static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
                              static_cast<float>(viewport[0] + viewport[2]), static_cast<float>(viewport[1] + viewport[3])};
        walk.tiledSprite = run.first;
        walk.tiledSpriteCovers = OpaqueRectangle(run, toDevice, walk.tiledCover);
        walk.tiledCover = {std::max(walk.tiledCover.minX, screen.minX), std::max(walk.tiledCover.minY, screen.minY),
                           std::min(walk.tiledCover.maxX, screen.maxX), std::min(walk.tiledCover.maxY, screen.maxY)};
    }
}

void sRendererSystem::AddCoverOf(const DrawRun& run, const Matrix3& toDevice)
{
    // Neighbours alike share a run (rooms with the same floor): each of its quads may be a
    // rectangle of its own. A picture opaque only in part (a card with rounded corners) covers
    // where it shows its opaque core.
    // (The picture is looked at only for a quad that may cover.)
    if (run.scissored || run.kind != DrawRun::Sprites || run.count % 6 != 0 || !(run.state.opacity >= 1.0f) ||
        run.state.texture == 0)
        return;
    // A run of many quads (a crowd of props) is looked at in its last ones only.
    constexpr int MostQuadsLooked = 8;
    constexpr float LeastCoreSide = 48.0f;
    int opaque = -1;
    DrawRun quad = run;
    quad.count = 6;
    quad.first = std::max(run.first, run.first + run.count - 6 * MostQuadsLooked);
    for (; quad.first < run.first + run.count && coverRectangles.size() < MostCoverRectangles; quad.first += 6)
    {
        PixelBox cover;
        if (!ScreenAlignedQuad(quad, toDevice, cover))
            continue;
        if (opaque < 0)
            opaque = TextureOpaque(run.state.texture) ? 1 : 0;
        if (opaque == 1 || (cover.maxX - cover.minX >= LeastCoreSide && cover.maxY - cover.minY >= LeastCoreSide &&
                            OpaqueCoreRectangle(quad, toDevice, cover)))
            coverRectangles.push_back(cover);
    }
}

void sRendererSystem::SkipHiddenRuns(Coordinator& coordinator)
{
    // Draws come in layer order without the depth test, so a later opaque rectangle replaces every
    // pixel under it: a draw wholly under one, a floor's tile under a room, need not be made. From
    // the last draw back, each draw is dropped when a later rectangle holds it (with a pixel to
    // spare for the rounding of both), or else may hold the ones before it. A tiled sprite's tiles
    // paint its rectangle together, so it holds others only once all of them are passed.
    coverRectangles.clear();
    // Through the world target, the draws over the world come last, in the framebuffer's pixels;
    // their rectangles hold the world's draws once taken into the target's.
    bool overWorld = worldTargetOn;
    if (overWorld)
        UseViewport(windowViewport);
    CoverWalk walk;
    for (std::size_t i = runs.size(); i-- > 0;)
    {
        DrawRun& run = runs[i];
        if (run.kind != DrawRun::Sprites)
            continue;
        const Matrix3& toDevice =
            run.state.bindToCamera != 0 ? coordinator.ScreenViewProjection : coordinator.WorldViewProjection;
        if (overWorld && !run.overWorld)
        {
            overWorld = false;
            for (PixelBox& cover : coverRectangles)
                cover = OverWorldBoxInTarget(cover);
            if (walk.tiledSprite >= 0)
                walk.tiledCover = OverWorldBoxInTarget(walk.tiledCover);
            UseViewport(worldViewport);
        }
        PassCoversBefore(run, toDevice, walk);
        if (run.count <= 0)
            continue;
        PixelBox drawn;
        if (run.scissored)
            drawn = {static_cast<float>(run.scissor[0]), static_cast<float>(run.scissor[1]),
                     static_cast<float>(run.scissor[0] + run.scissor[2]), static_cast<float>(run.scissor[1] + run.scissor[3])};
        else
        {
            drawn = PixelBoxOf(run.first, run.count, toDevice);
            drawn = {std::floor(drawn.minX), std::floor(drawn.minY), std::ceil(drawn.maxX), std::ceil(drawn.maxY)};
        }
        const bool hidden = std::any_of(coverRectangles.begin(), coverRectangles.end(), [&](const PixelBox& cover) {
            return drawn.minX >= cover.minX + 1.0f && drawn.minY >= cover.minY + 1.0f && drawn.maxX <= cover.maxX - 1.0f &&
                   drawn.maxY <= cover.maxY - 1.0f;
        });
        if (hidden)
            run.count = 0;
        else
            AddCoverOf(run, toDevice);
    }
    if (worldTargetOn)
        UseViewport(worldViewport);
}

void sRendererSystem::CutCoveredParts(Coordinator& coordinator)
{
    // As SkipHiddenRuns, from the last draw back; a draw that later opaque rectangles hide in part
    // is drawn only in the parts they leave showing, each a scissor within what it drew before.
    // What a rectangle paints is taken a pixel in from its edges (for the rounding of both draws)
    // and then in to the rasteriser's blocks of four pixels, so that no block is shaded for two
    // parts. Each part is a draw of its own, which sets up all of the run's triangles again: only
    // runs of a few quads are cut (a floor, a room, a backdrop), and a rectangle is cut out of one
    // only where it leaves out four tiles' worth of pixels and the parts stay at most MostParts,
    // the whole cut a tile's worth at least.
    constexpr int Block = 4;
    constexpr std::size_t MostParts = 32;
    constexpr long long LeastCut = static_cast<long long>(TilePixels) * TilePixels;
    constexpr long long LeastCoverCut = 4 * LeastCut;
    constexpr int MostVertices = 6 * 4;
    // Through the world target the draws lie in two pictures of different pixels; there the cut
    // is left out (the draws are made whole, as without it).
    if (!cutCoveredParts || depthTested || worldTargetOn || viewport[2] <= 0 || viewport[3] <= 0)
        return;
    auto blockUp = [](float edge, int origin) {
        return origin + static_cast<int>(std::ceil((edge - static_cast<float>(origin)) / Block)) * Block;
    };
    auto blockDown = [](float edge, int origin) {
        return origin + static_cast<int>(std::floor((edge - static_cast<float>(origin)) / Block)) * Block;
    };
    auto area = [](const std::array<int, 4>& part) {
        return static_cast<long long>(part[2] - part[0]) * static_cast<long long>(part[3] - part[1]);
    };
    const int rowOrigin = tileGridY % Block;
    coverRectangles.clear();
    largestCovers.clear();
    cutRuns.clear();
    CoverWalk walk;
    for (std::size_t i = runs.size(); i-- > 0;)
    {
        const DrawRun& run = runs[i];
        if (run.kind != DrawRun::Sprites)
        {
            cutRuns.push_back(run);
            continue;
        }
        const Matrix3& toDevice =
            run.state.bindToCamera != 0 ? coordinator.ScreenViewProjection : coordinator.WorldViewProjection;
        PassCoversBefore(run, toDevice, walk);
        if (run.count <= 0)
        {
            cutRuns.push_back(run);
            continue;
        }
        if (run.count > MostVertices)
        {
            cutRuns.push_back(run);
            AddCoverOf(run, toDevice);
            continue;
        }
        // The pixels the draw may touch, as x0, y0, x1, y1.
        std::array<int, 4> drawn{};
        if (run.scissored)
            drawn = {run.scissor[0], run.scissor[1], run.scissor[0] + run.scissor[2], run.scissor[1] + run.scissor[3]};
        else
        {
            const PixelBox box = PixelBoxOf(run.first, run.count, toDevice);
            if (!(std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) && std::isfinite(box.maxY)))
            {
                cutRuns.push_back(run);
                continue;
            }
            drawn = {std::max(viewport[0], static_cast<int>(std::max(std::floor(box.minX) - 1.0f, -1.0e9f))),
                     std::max(viewport[1], static_cast<int>(std::max(std::floor(box.minY) - 1.0f, -1.0e9f))),
                     std::min(viewport[0] + viewport[2], static_cast<int>(std::min(std::ceil(box.maxX) + 1.0f, 1.0e9f))),
                     std::min(viewport[1] + viewport[3], static_cast<int>(std::min(std::ceil(box.maxY) + 1.0f, 1.0e9f)))};
        }
        showingParts.assign(1, drawn);
        if (drawn[0] >= drawn[2] || drawn[1] >= drawn[3])
            showingParts.clear();
        // The largest rectangles first: they are worth the parts most.
        if (largestCovers.size() != coverRectangles.size())
        {
            largestCovers = coverRectangles;
            std::stable_sort(largestCovers.begin(), largestCovers.end(), [](const PixelBox& a, const PixelBox& b) {
                return (a.maxX - a.minX) * (a.maxY - a.minY) > (b.maxX - b.minX) * (b.maxY - b.minY);
            });
        }
        for (const PixelBox& cover : largestCovers)
        {
            const int x0 = blockUp(cover.minX + 1.0f, 0);
            const int y0 = blockUp(cover.minY + 1.0f, rowOrigin);
            const int x1 = blockDown(cover.maxX - 1.0f, 0);
            const int y1 = blockDown(cover.maxY - 1.0f, rowOrigin);
            if (x0 >= x1 || y0 >= y1)
                continue;
            partsLeft.clear();
            long long hidden = 0;
            for (const std::array<int, 4>& part : showingParts)
            {
                if (part[2] <= x0 || part[0] >= x1 || part[3] <= y0 || part[1] >= y1)
                {
                    partsLeft.push_back(part);
                    continue;
                }
                hidden += area({std::max(part[0], x0), std::max(part[1], y0), std::min(part[2], x1), std::min(part[3], y1)});
                // Below and above the cover, then beside it.
                const int low = std::max(part[1], y0);
                const int high = std::min(part[3], y1);
                for (const std::array<int, 4>& piece : {std::array<int, 4>{part[0], part[1], part[2], low},
                                                        std::array<int, 4>{part[0], high, part[2], part[3]},
                                                        std::array<int, 4>{part[0], low, std::max(part[0], x0), high},
                                                        std::array<int, 4>{std::min(part[2], x1), low, part[2], high}})
                    if (piece[0] < piece[2] && piece[1] < piece[3])
                        partsLeft.push_back(piece);
            }
            if (partsLeft.size() <= MostParts && hidden >= LeastCoverCut)
                showingParts.swap(partsLeft);
        }
        long long left = 0;
        for (const std::array<int, 4>& part : showingParts)
            left += area(part);
        if (area(drawn) - left < LeastCut)
            cutRuns.push_back(run);
        else
            for (std::size_t part = showingParts.size(); part-- > 0;)
            {
                DrawRun piece = run;
                piece.scissored = true;
                piece.scissor[0] = showingParts[part][0];
                piece.scissor[1] = showingParts[part][1];
                piece.scissor[2] = showingParts[part][2] - showingParts[part][0];
                piece.scissor[3] = showingParts[part][3] - showingParts[part][1];
                cutRuns.push_back(piece);
            }
        AddCoverOf(run, toDevice);
    }
    std::reverse(cutRuns.begin(), cutRuns.end());
    runs.swap(cutRuns);
}
