#pragma once
#include "engine/core/ScreenFit.h"

#include <cstdint>

// The picture of the world on a large screen. The art is drawn for the 1920 by 1080 reference
// picture: a framebuffer of many more pixels shows no more detail of the world, only costs more to
// shade. On such a framebuffer the world is drawn into this offscreen target, 1080 lines high and
// as wide as the framebuffer's proportions make it, and scaled onto the framebuffer with linear
// filtering; what is drawn over the world (the screen elements, the cursor) is drawn at the
// framebuffer's own size and stays sharp.
class WorldTarget
{
public:
    // The target's lines.
    static constexpr int Lines = 1080;
    // Framebuffers of more than this many times the reference picture's pixels (and more than
    // Lines high) draw the world through the target.
    static constexpr double MostReferencePictures = 1.5;

    struct Size
    {
        int width = 0;
        int height = 0;
    };

    // The target's size for a framebuffer of that size: Lines high, Lines times its proportions
    // wide (rounded); none (0 by 0) where the world is drawn straight into the framebuffer.
    static Size For(int framebufferWidth, int framebufferHeight);
    // The rectangle of the target (of `target` size, for a framebuffer of `framebufferWidth` by
    // `framebufferHeight`) that shows the framebuffer's rectangle `picture`: each edge scaled and
    // rounded, so that neighbouring rectangles meet.
    static PixelRect Scaled(const PixelRect& picture, Size target, int framebufferWidth, int framebufferHeight);

    // With the GL context current: a colour and depth target of that size, made again when the size
    // changes. False (and nothing held) where it cannot be drawn into.
    bool Fit(Size size);
    std::uint32_t Framebuffer() const { return framebuffer; }
    Size Current() const { return {width, height}; }
    // Deletes what the target holds (the renderer's exit, or a screen that no longer needs it).
    void Release();

private:
    std::uint32_t framebuffer = 0;
    std::uint32_t colour = 0;
    std::uint32_t depth = 0;
    int width = 0;
    int height = 0;
};
