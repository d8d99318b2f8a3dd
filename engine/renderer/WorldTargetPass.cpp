#include "engine/renderer/WorldTargetPass.h"
#include "engine/renderer/TextureReadback.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

FramePasses WorldTargetPass::Begin(const ScreenFit& screen, const DrawPass& window, bool allowed)
{
    on = false;
    softPictures = 0;
    FramePasses passes;
    passes.world = window;
    passes.over = window;
    passes.over.overWorld = true;
    const WorldTarget::Size size =
        allowed && screen.measured ? WorldTarget::For(screen.framebufferWidth, screen.framebufferHeight) : WorldTarget::Size{};
    if (size.width <= 0)
    {
        target.Release();
        return passes;
    }
    // A framebuffer that holds less than the size measured (only a corner of it is drawn, and the
    // rest clipped before it is shaded) has the target hold only what is scaled into that corner,
    // and a pixel or two around it for the filter.
    WorldTarget::Size held = size;
    int heldWidth = 0;
    int heldHeight = 0;
    if (FramebufferColourSize(static_cast<std::uint32_t>(window.framebuffer), heldWidth, heldHeight))
    {
        const double sx = static_cast<double>(size.width) / screen.framebufferWidth;
        const double sy = static_cast<double>(size.height) / screen.framebufferHeight;
        held.width = std::min(size.width, static_cast<int>(std::ceil(heldWidth * sx)) + 2);
        held.height = std::min(size.height, static_cast<int>(std::ceil(heldHeight * sy)) + 2);
    }
    if (!target.Fit(held))
        return passes;
    on = true;
    passes.throughTarget = true;
    const PixelRect scaled = WorldTarget::Scaled(screen.picture, size, screen.framebufferWidth, screen.framebufferHeight);
    DrawPass& world = passes.world;
    world.framebuffer = static_cast<int>(target.Framebuffer());
    world.viewport[0] = scaled.x;
    world.viewport[1] = scaled.y;
    world.viewport[2] = scaled.width;
    world.viewport[3] = scaled.height;
    // A target's rows start at its bottom in memory: so does the rasteriser's grid of tiles.
    world.tileGridY = 0;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.Framebuffer());
    glViewport(world.viewport[0], world.viewport[1], world.viewport[2], world.viewport[3]);
    return passes;
}

bool WorldTargetPass::TakeSoftPicture(const FrameDraws& draws, std::size_t runsBefore, int firstVertex,
                                      const DrawPass& world, const Matrix3& screenToDevice)
{
    const std::vector<DrawRun>& runs = draws.runs;
    const std::size_t verticesBefore = static_cast<std::size_t>(firstVertex) * 4;
    // One quad, whose runs (a run for each tile it shows in) draw the same picture.
    bool soft = runs.size() > runsBefore && draws.vertices.size() == verticesBefore + 6 * 4;
    for (std::size_t i = runsBefore; soft && i < runs.size(); ++i)
        soft = runs[i].kind == DrawRun::Sprites && runs[i].first == firstVertex && runs[i].count == 6 &&
               !runs[i].state.Lit() && runs[i].state.animation < 0.5f && runs[i].state.tileEnabled == 0 &&
               runs[i].state.texture == runs[runsBefore].state.texture;
    PixelBox box;
    const int(&viewport)[4] = world.viewport;
    if (soft)
    {
        // The quad holds the whole of the target's viewport but for its very corners (a camera
        // shake turns it a little): none of its edges shows, or only across a corner.
        Vector2 corners[6];
        for (int v = 0; v < 6; ++v)
        {
            draws.PixelOf(firstVertex + v, screenToDevice, viewport, corners[v].x, corners[v].y);
            box = {std::min(box.minX, corners[v].x), std::min(box.minY, corners[v].y), std::max(box.maxX, corners[v].x),
                   std::max(box.maxY, corners[v].y)};
        }
        const float corner = CornerShare * static_cast<float>(std::max(viewport[2], viewport[3]));
        const float left = static_cast<float>(viewport[0]) + corner;
        const float bottom = static_cast<float>(viewport[1]) + corner;
        const float right = static_cast<float>(viewport[0] + viewport[2]) - corner;
        const float top = static_cast<float>(viewport[1] + viewport[3]) - corner;
        for (const auto& [x, y] : {std::pair{left, bottom}, std::pair{right, bottom}, std::pair{left, top}, std::pair{right, top}})
            soft = soft && (FrameDraws::InsideTriangle(corners, x, y) || FrameDraws::InsideTriangle(corners + 3, x, y));
    }
    if (soft)
    {
        // Each texel it shows over two target pixels or more on each axis (a pixel spared for the
        // rounding of its corners).
        int width = 0;
        int height = 0;
        TextureSize(runs[runsBefore].state.texture, width, height);
        float minU = std::numeric_limits<float>::max();
        float minV = minU;
        float maxU = std::numeric_limits<float>::lowest();
        float maxV = maxU;
        for (std::size_t v = verticesBefore; v < draws.vertices.size(); v += 4)
        {
            minU = std::min(minU, draws.vertices[v + 2]);
            maxU = std::max(maxU, draws.vertices[v + 2]);
            minV = std::min(minV, draws.vertices[v + 3]);
            maxV = std::max(maxV, draws.vertices[v + 3]);
        }
        const float texelsAcross = (maxU - minU) * static_cast<float>(width);
        const float texelsUp = (maxV - minV) * static_cast<float>(height);
        soft = width > 0 && height > 0 && texelsAcross > 0.0f && texelsUp > 0.0f &&
               box.maxX - box.minX + 1.0f >= 2.0f * texelsAcross && box.maxY - box.minY + 1.0f >= 2.0f * texelsUp;
    }
    if (soft)
        ++softPictures;
    return soft;
}

void WorldTargetPass::Composite(const ScreenFit& screen, const FramePasses& passes, bool depthTested)
{
    const DrawPass& window = passes.over;
    const int(&from)[4] = passes.world.viewport;
    const int(&to)[4] = window.viewport;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(window.framebuffer));
    glViewport(to[0], to[1], to[2], to[3]);
    if (screen.picture.x != 0 || screen.picture.y != 0 || screen.picture.width != screen.framebufferWidth ||
        screen.picture.height != screen.framebufferHeight)
    {
        // The bars, in the colour the world's clear would have given them.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (depthTested)
        glClear(GL_DEPTH_BUFFER_BIT);
    glBlitNamedFramebuffer(target.Framebuffer(), static_cast<GLuint>(window.framebuffer), from[0], from[1],
                           from[0] + from[2], from[1] + from[3], to[0], to[1], to[0] + to[2], to[1] + to[3],
                           GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

PixelBox WorldTargetPass::InTarget(const PixelBox& box, const FramePasses& passes)
{
    // The scaling maps the framebuffer's viewport onto the target's; a framebuffer pixel just
    // outside the box is filtered from target pixels up to one inside it.
    const int(&world)[4] = passes.world.viewport;
    const int(&window)[4] = passes.over.viewport;
    const float sx = static_cast<float>(world[2]) / static_cast<float>(std::max(window[2], 1));
    const float sy = static_cast<float>(world[3]) / static_cast<float>(std::max(window[3], 1));
    auto x = [&](float px) { return static_cast<float>(world[0]) + (px - static_cast<float>(window[0])) * sx; };
    auto y = [&](float py) { return static_cast<float>(world[1]) + (py - static_cast<float>(window[1])) * sy; };
    return {x(box.minX) + 1.0f, y(box.minY) + 1.0f, x(box.maxX) - 1.0f, y(box.maxY) - 1.0f};
}
