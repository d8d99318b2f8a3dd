#include "engine/renderer/SpriteTiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

int SpriteTiles::GridStart(int from, int origin)
{
    const int offset = from - origin;
    constexpr int Side = DrawPass::TilePixels;
    return origin + (offset >= 0 ? offset / Side : -((-offset + Side - 1) / Side)) * Side;
}

void SpriteTiles::Queue(const DrawState& base, int first, int count, const Matrix3& toDevice, const DrawPass& pass)
{
    // A draw reading the light cache needs no light set of its own.
    const bool lit = base.Lit() && !base.cachedLight;
    // The sprite's extent in the space of its vertices, where the shader finds each fragment.
    LightSets::Region extent{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int v = first; v < first + count; ++v)
    {
        const float x = draws.vertices[static_cast<std::size_t>(4 * v)];
        const float y = draws.vertices[static_cast<std::size_t>(4 * v + 1)];
        extent = {std::min(extent.minX, x), std::min(extent.minY, y), std::max(extent.maxX, x), std::max(extent.maxY, y)};
    }
    const int(&viewport)[4] = pass.viewport;
    DrawState state = base;
    const float a = toDevice.m[0];
    const float b = toDevice.m[1];
    const float c = toDevice.m[3];
    const float d = toDevice.m[4];
    const float determinant = a * d - b * c;
    const bool finite = std::isfinite(extent.minX) && std::isfinite(extent.minY) && std::isfinite(extent.maxX) &&
                        std::isfinite(extent.maxY);
    auto drawWhole = [&] {
        state.lightSet = lit && finite ? lights.SetFor(lights.Lattice().Slack(extent)) : -1;
        draws.AddRun(DrawRun::Sprites, state, first, count, pass.overWorld);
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
    const PixelBox onScreen = draws.PixelBoxOf(first, count, toDevice, viewport);
    const int x0 = std::max(viewport[0], static_cast<int>(std::floor(onScreen.minX)) - 1);
    const int y0 = std::max(viewport[1], static_cast<int>(std::floor(onScreen.minY)) - 1);
    const int x1 = std::min(viewport[0] + viewport[2], static_cast<int>(std::ceil(onScreen.maxX)) + 1);
    const int y1 = std::min(viewport[1] + viewport[3], static_cast<int>(std::ceil(onScreen.maxY)) + 1);
    // A lit sprite over a tile's worth of the screen or more is drawn tile by tile: a floor's
    // far corner then pays for none of the lights and walls of its near one. A sprite over
    // several tiles leaves out the tiles where its picture shows nothing.
    const int area = (x1 - x0) * (y1 - y0);
    const TextureCoverage* coverage = area >= 4 * DrawPass::TilePixels * DrawPass::TilePixels ? textures.CoverageOf(state) : nullptr;
    float toTexels[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    if (coverage != nullptr && !draws.TexelMapping(first, count, coverage->Width(), coverage->Height(), toTexels))
        coverage = nullptr;
    if ((lit && area < DrawPass::TilePixels * DrawPass::TilePixels) || (!lit && coverage == nullptr))
    {
        drawWhole();
        return;
    }
    // The tiles lie on the rasteriser's own grid of tiles (see DrawPass::tileGridY), so that no block of
    // pixels it shades together is shaded once for each of two tiles.
    for (int gy = GridStart(y0, pass.tileGridY); gy < y1; gy += DrawPass::TilePixels)
        for (int gx = GridStart(x0, 0); gx < x1; gx += DrawPass::TilePixels)
        {
            const int tx = std::max(gx, x0);
            const int ty = std::max(gy, y0);
            const int tw = std::min(gx + DrawPass::TilePixels, x1) - tx;
            const int th = std::min(gy + DrawPass::TilePixels, y1) - ty;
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
            state.lightSet = lit ? lights.SetFor(lights.Lattice().Slack(tile)) : -1;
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
            run.overWorld = pass.overWorld;
            draws.runs.push_back(run);
        }
}

void SpriteTiles::Join()
{
    // A tiled sprite's draws.runs come row by row from the bottom, each row from the left. Tiles left
    // undrawn (painted over later, see CoveredParts) are dropped; the rest of a row joins into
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
                const DrawRun& other = draws.runs[at];
                return other.scissor[0] == run.scissor[0] && other.scissor[2] == run.scissor[2] &&
                       other.scissor[1] + other.scissor[3] == run.scissor[1] && other.state == run.state;
            });
            if (below != reachingRow.end())
            {
                draws.runs[*below].scissor[3] += run.scissor[3];
                touchedRow.push_back(*below);
                continue;
            }
            draws.runs[kept] = run;
            touchedRow.push_back(kept++);
        }
        rowRuns.clear();
        reachingRow.swap(touchedRow);
        touchedRow.clear();
    };
    for (std::size_t read = 0; read < draws.runs.size(); ++read)
    {
        const DrawRun run = draws.runs[read];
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
            draws.runs[kept++] = run;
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
    draws.runs.resize(kept);
}
