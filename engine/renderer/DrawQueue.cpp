/*
 * Orders, culls and trims the frame's entity draws before they become runs. SortDrawQueue groups
 * the queue by layer, then texture, then tile mode, so that neighbours can share a draw.
 * OutsideView tests a possibly turned sprite against the camera's view with a margin.
 * FillIndexCount turns a fill percentage into a whole count of indices to draw. The three
 * functions share no state.
 */
#include "engine/renderer/DrawQueue.h"
#include "engine/components/Renderer.h"

#include <algorithm>
#include <cmath>

namespace
{
// World units added around both the sprite's box and the view before they are compared.
constexpr float CullMargin = 10.0f;
}

void SortDrawQueue(std::vector<DrawEntry>& queue)
{
    std::sort(queue.begin(), queue.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.renderer->layer != b.renderer->layer)
            return a.renderer->layer < b.renderer->layer;
        const int byName = a.renderer->textureName.compare(b.renderer->textureName);
        if (byName != 0)
            return byName < 0;
        // Equal in both keys the order is free: tiled ones together, so that they share draws.
        return a.renderer->tileMode < b.renderer->tileMode;
    });
}

bool OutsideView(Vector2 position, float rotation, float halfX, float halfY, Vector2 camera, float viewHalfWidth,
                 float viewHalfHeight)
{
    float extentX = std::fabs(halfX);
    float extentY = std::fabs(halfY);
    // The axis-aligned box of a turned rectangle; for half sizes 2 and 1 turned by a right angle,
    // c is about 0 and s is 1, so the extents become 1 and 2.
    if (rotation != 0.0f)
    {
        // The box of the turned rectangle.
        const float c = std::fabs(std::cos(rotation));
        const float s = std::fabs(std::sin(rotation));
        const float turnedX = extentX * c + extentY * s;
        const float turnedY = extentX * s + extentY * c;
        extentX = turnedX;
        extentY = turnedY;
    }
    // Outside only when separated on one axis by more than the margin; a sprite exactly 10 units
    // beyond an edge still counts as inside.
    return camera.x - viewHalfWidth > position.x + extentX + CullMargin ||
           position.x - extentX - CullMargin > camera.x + viewHalfWidth ||
           position.y + extentY + CullMargin < camera.y - viewHalfHeight ||
           position.y - extentY - CullMargin > camera.y + viewHalfHeight;
}

unsigned int FillIndexCount(int indexCount, float fillPercent)
{
    // Also catches a NaN fill, since every comparison with NaN is false.
    if (indexCount <= 0 || !(fillPercent > 0.0f))
        return 0;
    const float share = static_cast<float>(indexCount) * fillPercent * 0.01f;
    // Clamps fills above 100 and keeps the float from overflowing the cast; 6 indices at 150% give
    // 9, clamped to 6, while 50% gives 3.
    if (share >= static_cast<float>(indexCount))
        return static_cast<unsigned int>(indexCount);
    return static_cast<unsigned int>(share);
}
