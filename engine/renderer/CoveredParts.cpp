#include "engine/renderer/CoveredParts.h"
#include "engine/os/window/WindowState.h"
#include "engine/renderer/TextureReadback.h"
#include "engine/renderer/WorldTargetPass.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace
{
// The opaque rectangles kept while walking the runs back (see SkipHidden).
constexpr std::size_t MostCoverRectangles = 32;

// Whether the viewport is the whole of the framebuffer drawn into, so that a clear paints no
// pixel a draw could not.
bool ViewportFillsTarget()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    GLint width = 0;
    GLint height = 0;
    if (framebuffer == 0)
    {
        if (WindowState::window == nullptr)
            return false;
        glfwGetFramebufferSize(WindowState::window, &width, &height);
    }
    else if (!FramebufferColourSize(static_cast<std::uint32_t>(framebuffer), width, height))
        return false;
    return viewport[0] == 0 && viewport[1] == 0 && viewport[2] == width && viewport[3] == height && width > 0;
}
}

bool CoveredParts::OpaqueRectangle(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4], PixelBox& box)
{
    // One quad, its corners on a screen-aligned rectangle, drawn whole and at full opacity with a
    // picture opaque everywhere: every pixel whose centre it holds takes its colour, whatever
    // lay there before.
    return ScreenAlignedQuad(run, toDevice, viewport, box) && textures.Opaque(run.state.texture);
}

bool CoveredParts::ScreenAlignedQuad(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4], PixelBox& box) const
{
    if (run.kind != DrawRun::Sprites || run.count != 6 || !(run.state.opacity >= 1.0f))
        return false;
    float xs[6];
    float ys[6];
    box = PixelBox{};
    for (int v = 0; v < 6; ++v)
    {
        draws.PixelOf(run.first + v, toDevice, viewport, xs[v], ys[v]);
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

bool CoveredParts::OpaqueCoreRectangle(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4], PixelBox& box)
{
    // A picture sampled once, where the vertices say, whose opaque core is a fair part of it. A
    // pixel whose texel position (x + 0.5 in texels for texel x) lies a texel inside the core
    // filters only core texels: its alpha is exactly one, and its colour replaces what lay below.
    const DrawState& state = run.state;
    if (state.repeat || state.animation > 0.5f || state.tileEnabled != 0 || state.texture == 0)
        return false;
    PixelBox quad;
    if (!ScreenAlignedQuad(run, toDevice, viewport, quad))
        return false;
    const std::array<int, 4> core = textures.OpaqueCoreOf(state.texture);
    int width = 0;
    int height = 0;
    TextureSize(state.texture, width, height);
    float toTexels[6];
    if (core[2] - core[0] < 8 || core[3] - core[1] < 8 || !draws.TexelMapping(run.first, 6, width, height, toTexels))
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

void CoveredParts::PassCoversBefore(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4], CoverWalk& walk)
{
    if (walk.tiledSprite >= 0 && !(run.scissored && run.first == walk.tiledSprite))
    {
        if (walk.tiledSpriteCovers && covers.size() < MostCoverRectangles)
            covers.push_back(walk.tiledCover);
        walk.tiledSprite = -1;
    }
    if (run.scissored && run.first != walk.tiledSprite)
    {
        const PixelBox screen{static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
                              static_cast<float>(viewport[0] + viewport[2]), static_cast<float>(viewport[1] + viewport[3])};
        walk.tiledSprite = run.first;
        walk.tiledSpriteCovers = OpaqueRectangle(run, toDevice, viewport, walk.tiledCover);
        walk.tiledCover = {std::max(walk.tiledCover.minX, screen.minX), std::max(walk.tiledCover.minY, screen.minY),
                           std::min(walk.tiledCover.maxX, screen.maxX), std::min(walk.tiledCover.maxY, screen.maxY)};
    }
}

void CoveredParts::AddCoverOf(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4])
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
    for (; quad.first < run.first + run.count && covers.size() < MostCoverRectangles; quad.first += 6)
    {
        PixelBox cover;
        if (!ScreenAlignedQuad(quad, toDevice, viewport, cover))
            continue;
        if (opaque < 0)
            opaque = textures.Opaque(run.state.texture) ? 1 : 0;
        if (opaque == 1 || (cover.maxX - cover.minX >= LeastCoreSide && cover.maxY - cover.minY >= LeastCoreSide &&
                            OpaqueCoreRectangle(quad, toDevice, viewport, cover)))
            covers.push_back(cover);
    }
}

void CoveredParts::SkipHidden(const FrameSpaces& spaces, const FramePasses& passes)
{
    // Draws come in layer order without the depth test, so a later opaque rectangle replaces every
    // pixel under it: a draw wholly under one, a floor's tile under a room, need not be made. From
    // the last draw back, each draw is dropped when a later rectangle holds it (with a pixel to
    // spare for the rounding of both), or else may hold the ones before it. A tiled sprite's tiles
    // paint its rectangle together, so it holds others only once all of them are passed.
    covers.clear();
    // Through the world target, the draws over the world come last, in the framebuffer's pixels;
    // their rectangles hold the world's draws once taken into the target's.
    bool overWorld = passes.throughTarget;
    const int(*viewportNow)[4] = overWorld ? &passes.over.viewport : &passes.world.viewport;
    CoverWalk walk;
    for (std::size_t i = draws.runs.size(); i-- > 0;)
    {
        DrawRun& run = draws.runs[i];
        if (run.kind != DrawRun::Sprites)
            continue;
        const Matrix3& toDevice = spaces.Of(run.state);
        if (overWorld && !run.overWorld)
        {
            overWorld = false;
            for (PixelBox& cover : covers)
                cover = WorldTargetPass::InTarget(cover, passes);
            if (walk.tiledSprite >= 0)
                walk.tiledCover = WorldTargetPass::InTarget(walk.tiledCover, passes);
            viewportNow = &passes.world.viewport;
        }
        const int(&viewport)[4] = *viewportNow;
        PassCoversBefore(run, toDevice, viewport, walk);
        if (run.count <= 0)
            continue;
        PixelBox drawn;
        if (run.scissored)
            drawn = {static_cast<float>(run.scissor[0]), static_cast<float>(run.scissor[1]),
                     static_cast<float>(run.scissor[0] + run.scissor[2]), static_cast<float>(run.scissor[1] + run.scissor[3])};
        else
        {
            drawn = draws.PixelBoxOf(run.first, run.count, toDevice, viewport);
            drawn = {std::floor(drawn.minX), std::floor(drawn.minY), std::ceil(drawn.maxX), std::ceil(drawn.maxY)};
        }
        const bool hidden = std::any_of(covers.begin(), covers.end(), [&](const PixelBox& cover) {
            return drawn.minX >= cover.minX + 1.0f && drawn.minY >= cover.minY + 1.0f && drawn.maxX <= cover.maxX - 1.0f &&
                   drawn.maxY <= cover.maxY - 1.0f;
        });
        if (hidden)
            run.count = 0;
        else
            AddCoverOf(run, toDevice, viewport);
    }
}

bool CoveredParts::ClearPaintsFirstRun(const FrameSpaces& spaces)
{
    // Only an untinted, unlit, opaque picture of one colour, drawn first as one quad without the
    // depth test, paints every pixel it covers that colour exactly; if it covers the screen, the
    // clear can paint it instead.
    if (draws.runs.empty() || draws.runs.front().overWorld)
        return false;
    const DrawRun& first = draws.runs.front();
    const DrawState& state = first.state;
    if (first.kind != DrawRun::Sprites || first.count != 6 || state.blend || state.Lit() ||
        state.tint[0] != 1.0f || state.tint[1] != 1.0f || state.tint[2] != 1.0f || state.opacity != 1.0f)
        return false;
    const TextureSummaries::Opacity& picture = textures.OpacityOf(state.texture);
    if (!picture.solid || !ViewportFillsTarget())
        return false;
    // The quad in device coordinates must hold the whole of -1 to 1 (and so every pixel centre).
    const Matrix3& toDevice = spaces.Of(state);
    Vector2 corners[6];
    for (int v = 0; v < 6; ++v)
    {
        const float* vertex = &draws.vertices[static_cast<std::size_t>(4 * (first.first + v))];
        corners[v] = {toDevice.m[0] * vertex[0] + toDevice.m[3] * vertex[1] + toDevice.m[6],
                      toDevice.m[1] * vertex[0] + toDevice.m[4] * vertex[1] + toDevice.m[7]};
    }
    // Each screen corner (a little beyond it) inside one of the two triangles, and the screen's
    // centre and edge middles too, so that the quad is not two triangles meeting off screen.
    const float reach = 1.001f;
    const float probes[][2] = {{-reach, -reach}, {reach, -reach}, {reach, reach}, {-reach, reach}, {0.0f, 0.0f},
                               {0.0f, -reach},   {reach, 0.0f},   {0.0f, reach},  {-reach, 0.0f}};
    for (const auto& probe : probes)
        if (!FrameDraws::InsideTriangle(corners, probe[0], probe[1]) && !FrameDraws::InsideTriangle(corners + 3, probe[0], probe[1]))
            return false;
    glClearColor(picture.colour[0] / 255.0f, picture.colour[1] / 255.0f, picture.colour[2] / 255.0f,
                 picture.colour[3] / 255.0f);
    return true;
}

bool CoveredParts::OpaqueRunsFillScreen(const FrameSpaces& spaces, const DrawPass& world)
{
    // A draw without blending has an opaque picture at full opacity: the shader keeps every one
    // of its fragments and each replaces whatever lay below. When such draws together paint every
    // pixel of the screen, none of the clear would be seen. Looked at in the rasteriser's tiles
    // (those the large sprites are drawn by, see DrawPass::tileGridY), cut to the screen: a tile counts
    // once one draw paints all of it.
    const int(&viewport)[4] = world.viewport;
    const int tileGridY = world.tileGridY;
    if (viewport[2] <= 0 || viewport[3] <= 0 || !ViewportFillsTarget())
        return false;
    // The grid's lines before the screen's first pixel, on each axis.
    const int left = viewport[0] - ((viewport[0] % DrawPass::TilePixels) + DrawPass::TilePixels) % DrawPass::TilePixels;
    const int bottom = viewport[1] - (((viewport[1] - tileGridY) % DrawPass::TilePixels) + DrawPass::TilePixels) % DrawPass::TilePixels;
    const int right = viewport[0] + viewport[2];
    const int top = viewport[1] + viewport[3];
    const int columns = (right - left + DrawPass::TilePixels - 1) / DrawPass::TilePixels;
    const int rows = (top - bottom + DrawPass::TilePixels - 1) / DrawPass::TilePixels;
    filledCells.assign(static_cast<std::size_t>(columns * rows), 0);
    std::size_t unfilled = filledCells.size();
    for (const DrawRun& run : draws.runs)
    {
        // (Draws over the world target's picture are not drawn into it.)
        if (run.kind != DrawRun::Sprites || run.count <= 0 || run.state.blend || run.overWorld)
            continue;
        const Matrix3& toDevice = spaces.Of(run.state);
        PixelBox box;
        if (!OpaqueRectangle(run, toDevice, viewport, box))
            continue;
        // A pixel to spare for the rounding of the quad's edges; a scissor's edges are exact.
        box = {box.minX + 1.0f, box.minY + 1.0f, box.maxX - 1.0f, box.maxY - 1.0f};
        if (run.scissored)
            box = {std::max(box.minX, static_cast<float>(run.scissor[0])), std::max(box.minY, static_cast<float>(run.scissor[1])),
                   std::min(box.maxX, static_cast<float>(run.scissor[0] + run.scissor[2])),
                   std::min(box.maxY, static_cast<float>(run.scissor[1] + run.scissor[3]))};
        for (int row = 0; row < rows; ++row)
        {
            const float from = static_cast<float>(std::max(bottom + row * DrawPass::TilePixels, viewport[1]));
            const float to = static_cast<float>(std::min(bottom + (row + 1) * DrawPass::TilePixels, top));
            if (from < box.minY || to > box.maxY)
                continue;
            for (int column = 0; column < columns; ++column)
            {
                const float start = static_cast<float>(std::max(left + column * DrawPass::TilePixels, viewport[0]));
                const float end = static_cast<float>(std::min(left + (column + 1) * DrawPass::TilePixels, right));
                if (start < box.minX || end > box.maxX)
                    continue;
                unsigned char& cell = filledCells[static_cast<std::size_t>(row * columns + column)];
                unfilled -= cell == 0 ? 1 : 0;
                cell = 1;
            }
        }
        if (unfilled == 0)
            return true;
    }
    return false;
}

void CoveredParts::Cut(const FrameSpaces& spaces, const FramePasses& passes)
{
    // As SkipHidden, from the last draw back; a draw that later opaque rectangles hide in part
    // is drawn only in the parts they leave showing, each a scissor within what it drew before.
    // What a rectangle paints is taken a pixel in from its edges (for the rounding of both draws)
    // and then in to the rasteriser's blocks of four pixels, so that no block is shaded for two
    // parts. Each part is a draw of its own, which sets up all of the run's triangles again: only
    // draws.runs of a few quads are cut (a floor, a room, a backdrop), and a rectangle is cut out of one
    // only where it leaves out four tiles' worth of pixels and the parts stay at most MostParts,
    // the whole cut a tile's worth at least.
    constexpr int Block = 4;
    constexpr std::size_t MostParts = 32;
    constexpr long long LeastCut = static_cast<long long>(DrawPass::TilePixels) * DrawPass::TilePixels;
    constexpr long long LeastCoverCut = 4 * LeastCut;
    constexpr int MostVertices = 6 * 4;
    // Through the world target the draws lie in two pictures of different pixels; there the cut
    // is left out (the draws are made whole, as without it).
    const int(&viewport)[4] = passes.world.viewport;
    if (passes.throughTarget || viewport[2] <= 0 || viewport[3] <= 0)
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
    const int rowOrigin = passes.world.tileGridY % Block;
    covers.clear();
    largestCovers.clear();
    cutRuns.clear();
    CoverWalk walk;
    for (std::size_t i = draws.runs.size(); i-- > 0;)
    {
        const DrawRun& run = draws.runs[i];
        if (run.kind != DrawRun::Sprites)
        {
            cutRuns.push_back(run);
            continue;
        }
        const Matrix3& toDevice = spaces.Of(run.state);
        PassCoversBefore(run, toDevice, viewport, walk);
        if (run.count <= 0)
        {
            cutRuns.push_back(run);
            continue;
        }
        if (run.count > MostVertices)
        {
            cutRuns.push_back(run);
            AddCoverOf(run, toDevice, viewport);
            continue;
        }
        // The pixels the draw may touch, as x0, y0, x1, y1.
        std::array<int, 4> drawn{};
        if (run.scissored)
            drawn = {run.scissor[0], run.scissor[1], run.scissor[0] + run.scissor[2], run.scissor[1] + run.scissor[3]};
        else
        {
            const PixelBox box = draws.PixelBoxOf(run.first, run.count, toDevice, viewport);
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
        if (largestCovers.size() != covers.size())
        {
            largestCovers = covers;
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
        AddCoverOf(run, toDevice, viewport);
    }
    std::reverse(cutRuns.begin(), cutRuns.end());
    draws.runs.swap(cutRuns);
}
