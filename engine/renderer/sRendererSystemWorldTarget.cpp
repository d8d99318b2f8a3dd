#include "engine/components/Renderer.h"
#include "engine/core/Coordinator.h"
#include "engine/renderer/TextureReadback.h"
#include "engine/renderer/sRendererSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// The world target: on a framebuffer of many more pixels than the reference picture, the world is
// drawn into a target 1080 lines high and scaled onto the framebuffer; what lies over it is drawn
// at the framebuffer's own size (see WorldTarget).

void sRendererSystem::UseViewport(const int (&from)[4])
{
    std::copy(std::begin(from), std::end(from), std::begin(viewport));
}

void sRendererSystem::BeginWorldTarget(Coordinator& coordinator)
{
    worldTargetOn = false;
    queueingOverWorld = false;
    worldComposited = false;
    softPicturesQueued = 0;
    const ScreenFit& screen = coordinator.Screen;
    const WorldTarget::Size size = useWorldTarget && screen.measured
                                       ? WorldTarget::For(screen.framebufferWidth, screen.framebufferHeight)
                                       : WorldTarget::Size{};
    if (size.width <= 0)
    {
        worldTarget.Release();
        return;
    }
    // A framebuffer that holds less than the size measured (only a corner of it is drawn, and the
    // rest clipped before it is shaded) has the target hold only what is scaled into that corner,
    // and a pixel or two around it for the filter.
    WorldTarget::Size held = size;
    int heldWidth = 0;
    int heldHeight = 0;
    if (FramebufferColourSize(static_cast<std::uint32_t>(frameFramebuffer), heldWidth, heldHeight))
    {
        const double sx = static_cast<double>(size.width) / screen.framebufferWidth;
        const double sy = static_cast<double>(size.height) / screen.framebufferHeight;
        held.width = std::min(size.width, static_cast<int>(std::ceil(heldWidth * sx)) + 2);
        held.height = std::min(size.height, static_cast<int>(std::ceil(heldHeight * sy)) + 2);
    }
    if (!worldTarget.Fit(held))
        return;
    worldTargetOn = true;
    std::copy(std::begin(viewport), std::end(viewport), std::begin(windowViewport));
    windowTileGridY = tileGridY;
    windowFramebuffer = frameFramebuffer;
    const PixelRect scaled = WorldTarget::Scaled(screen.picture, size, screen.framebufferWidth, screen.framebufferHeight);
    worldViewport[0] = scaled.x;
    worldViewport[1] = scaled.y;
    worldViewport[2] = scaled.width;
    worldViewport[3] = scaled.height;
    UseViewport(worldViewport);
    frameFramebuffer = static_cast<int>(worldTarget.Framebuffer());
    // A target's rows start at its bottom in memory: so does the rasteriser's grid of tiles.
    tileGridY = 0;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, worldTarget.Framebuffer());
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void sRendererSystem::QueueOverWorld()
{
    queueingOverWorld = true;
    UseViewport(windowViewport);
    tileGridY = windowTileGridY;
}

bool sRendererSystem::QueueSoftPictureInTarget(Coordinator& coordinator, Renderer& renderer, Entity entity)
{
    // Only the draw that would start the draws over the world, and only a picture (not a text,
    // nor the cursor).
    if (!softPicturesInTarget || queueingOverWorld || renderer.renderKind == 2 ||
        (entity == coordinator.CursorEntity && entity != 0))
        return false;
    const std::size_t runsBefore = runs.size();
    const std::size_t verticesBefore = frameVertices.size();
    const int first = static_cast<int>(verticesBefore / 4);
    // (A run the draw joined is given back its own count.)
    const int lastCountBefore = runs.empty() ? 0 : runs.back().count;
    const bool queued = QueueEntity(coordinator, renderer, entity);
    // One quad, whose runs (a run for each tile it shows in) draw the same picture.
    bool soft = queued && runs.size() > runsBefore && frameVertices.size() == verticesBefore + 6 * 4;
    for (std::size_t i = runsBefore; soft && i < runs.size(); ++i)
        soft = runs[i].kind == DrawRun::Sprites && runs[i].first == first && runs[i].count == 6 &&
               !runs[i].state.Lit() && runs[i].state.animation < 0.5f && runs[i].state.tileEnabled == 0 &&
               runs[i].state.texture == runs[runsBefore].state.texture;
    PixelBox box;
    if (soft)
    {
        // The quad holds the whole of the target's viewport but for its very corners (a camera
        // shake turns it a little): none of its edges shows, or only across a corner.
        Vector2 corners[6];
        for (int v = 0; v < 6; ++v)
        {
            PixelOf(first + v, coordinator.ScreenViewProjection, corners[v].x, corners[v].y);
            box = {std::min(box.minX, corners[v].x), std::min(box.minY, corners[v].y), std::max(box.maxX, corners[v].x),
                   std::max(box.maxY, corners[v].y)};
        }
        const float corner = CornerShare * static_cast<float>(std::max(viewport[2], viewport[3]));
        const float left = static_cast<float>(viewport[0]) + corner;
        const float bottom = static_cast<float>(viewport[1]) + corner;
        const float right = static_cast<float>(viewport[0] + viewport[2]) - corner;
        const float top = static_cast<float>(viewport[1] + viewport[3]) - corner;
        for (const auto& [x, y] : {std::pair{left, bottom}, std::pair{right, bottom}, std::pair{left, top}, std::pair{right, top}})
            soft = soft && (InsideTriangle(corners, x, y) || InsideTriangle(corners + 3, x, y));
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
        for (std::size_t v = verticesBefore; v < frameVertices.size(); v += 4)
        {
            minU = std::min(minU, frameVertices[v + 2]);
            maxU = std::max(maxU, frameVertices[v + 2]);
            minV = std::min(minV, frameVertices[v + 3]);
            maxV = std::max(maxV, frameVertices[v + 3]);
        }
        const float texelsAcross = (maxU - minU) * static_cast<float>(width);
        const float texelsUp = (maxV - minV) * static_cast<float>(height);
        soft = width > 0 && height > 0 && texelsAcross > 0.0f && texelsUp > 0.0f &&
               box.maxX - box.minX + 1.0f >= 2.0f * texelsAcross && box.maxY - box.minY + 1.0f >= 2.0f * texelsUp;
    }
    if (!soft)
    {
        runs.resize(runsBefore);
        if (!runs.empty())
            runs.back().count = lastCountBefore;
        frameVertices.resize(verticesBefore);
        return false;
    }
    ++softPicturesQueued;
    QueueOverWorld();
    return true;
}

void sRendererSystem::CompositeWorld(Coordinator& coordinator)
{
    worldComposited = true;
    frameFramebuffer = windowFramebuffer;
    UseViewport(windowViewport);
    tileGridY = windowTileGridY;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    const ScreenFit& screen = coordinator.Screen;
    if (screen.picture.x != 0 || screen.picture.y != 0 || screen.picture.width != screen.framebufferWidth ||
        screen.picture.height != screen.framebufferHeight)
    {
        // The bars, in the colour the world's clear would have given them.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (depthTested)
        glClear(GL_DEPTH_BUFFER_BIT);
    glBlitNamedFramebuffer(worldTarget.Framebuffer(), static_cast<GLuint>(windowFramebuffer), worldViewport[0],
                           worldViewport[1], worldViewport[0] + worldViewport[2], worldViewport[1] + worldViewport[3],
                           viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3],
                           GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // A lit world draw over the world takes its light on the framebuffer's own pixels (it reads
    // no light cache, which holds the target's).
    ComputeLattice(coordinator);
    uniforms.SetMat3(Uniform::LatticeToWorld, latticeToWorld);
    uniforms.SetIVec2(Uniform::PixelToLattice, pixelToLattice[0], pixelToLattice[1]);
    for (ProgramVariant& variant : variants)
        variant.frame = frameNumber - 1;
}

sRendererSystem::PixelBox sRendererSystem::OverWorldBoxInTarget(const PixelBox& box) const
{
    // The scaling maps the framebuffer's viewport onto the target's; a framebuffer pixel just
    // outside the box is filtered from target pixels up to one inside it.
    const float sx = static_cast<float>(worldViewport[2]) / static_cast<float>(std::max(windowViewport[2], 1));
    const float sy = static_cast<float>(worldViewport[3]) / static_cast<float>(std::max(windowViewport[3], 1));
    auto x = [&](float px) { return static_cast<float>(worldViewport[0]) + (px - static_cast<float>(windowViewport[0])) * sx; };
    auto y = [&](float py) { return static_cast<float>(worldViewport[1]) + (py - static_cast<float>(windowViewport[1])) * sy; };
    return {x(box.minX) + 1.0f, y(box.minY) + 1.0f, x(box.maxX) - 1.0f, y(box.maxY) - 1.0f};
}
