#pragma once
#include <limits>

// Where the draws of one pass of the frame go. A frame has two passes: the world, then what lies
// over it (camera-bound elements, the cursor). Drawn straight into the window both are the window's;
// through the world target (see WorldTargetPass) the world's pass draws into the target.
struct DrawPass
{
    // The draw framebuffer (0 for the window).
    int framebuffer = 0;
    // The picture's rectangle in that framebuffer's pixels: x, y, width, height.
    int viewport[4] = {0, 0, 0, 0};
    // Where a row of the rasteriser's tiles starts, in the framebuffer's coordinates: a software
    // rasteriser bins a framebuffer in tiles of TilePixels from its first row in memory, which for
    // the window is its top row (the window's y runs upward), for a texture its bottom one.
    int tileGridY = 0;
    // Whether the pass draws over the world's picture (the draws it holds are marked so).
    bool overWorld = false;

    // The side of a rasteriser's tile in pixels, the rasteriser's own.
    static constexpr int TilePixels = 64;
    bool Empty() const { return viewport[2] <= 0 || viewport[3] <= 0; }
};

// The frame's two passes, made where the frame begins.
struct FramePasses
{
    DrawPass world;
    DrawPass over;
    // Whether the world is drawn through the world target (and the passes' pictures differ).
    bool throughTarget = false;

    const DrawPass& Of(bool overWorld) const { return overWorld ? over : world; }
};

// A box in a pass's pixels.
struct PixelBox
{
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();
};
