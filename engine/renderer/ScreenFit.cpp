/*
 * Maps between framebuffer pixels, the 1920 by 1080 reference layout of screen elements, and world
 * units, all through one ScreenFit. FitReferencePicture and FillFramebuffer both start from
 * Framebuffer, which records the size and makes the picture the whole framebuffer;
 * FitReferencePicture then narrows the picture to a centred 16:9 rectangle. The scale, shown
 * extents and every mapping are worked out from the picture alone, so each conversion follows
 * whichever viewport was chosen for the frame.
 */
#include "engine/renderer/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ReferenceWidth = 1920.0f;
constexpr float ReferenceHeight = 1080.0f;
// Elements whose centre lies within the middle third of the reference view stay centred.
constexpr float CentredHalfWidth = ReferenceWidth / 6.0f;
constexpr float CentredHalfHeight = ReferenceHeight / 6.0f;

// A size of zero or less returns the default fit, so the 1920 by 1080 framebuffer and picture
// stand in for it.
ScreenFit Framebuffer(int width, int height)
{
    ScreenFit fit;
    if (width <= 0 || height <= 0)
        return fit;
    fit.framebufferWidth = width;
    fit.framebufferHeight = height;
    fit.picture = {0, 0, width, height};
    return fit;
}

float ShiftAlong(float offset, float shownExtent, float referenceExtent, float centredHalf)
{
    // Spare is one side's share of the extra shown units. Example: a 2560 by 1080 picture shows
    // 2560 units across, so spare is 320; an element at offset 500 (beyond the 320 centred half)
    // moves 320 right, one at -200 stays put.
    const float spare = (shownExtent - referenceExtent) * 0.5f;
    if (spare <= 0.0f || std::abs(offset) <= centredHalf)
        return 0.0f;
    return offset > 0.0f ? spare : -spare;
}
}

float ScreenFit::Aspect() const
{
    // The height is held to at least 1 so a zero-height picture does not divide by zero.
    return static_cast<float>(picture.width) / static_cast<float>(std::max(picture.height, 1));
}

float ScreenFit::InterfaceScale() const
{
    // The smaller ratio lets the whole layout fit: 2560 by 1080 gives min(1.333, 1) = 1.
    return std::min(static_cast<float>(picture.width) / ReferenceWidth,
                    static_cast<float>(picture.height) / ReferenceHeight);
}

// The units the picture shows along one side, at least the reference extent; less than a pixel
// more (a 16:9 picture rounded to whole pixels) is none.
static float ShownExtent(int pixels, float scale, float reference)
{
    // Example: a 1366 by 768 picture has scale 768 / 1080 = 0.7111, so it shows 1366 / 0.7111 =
    // 1920.94 units across; the extra 0.94 units is 0.67 pixels, under one, so 1920 is returned.
    const float shown = static_cast<float>(pixels) / scale;
    return (shown - reference) * scale < 1.0f ? reference : shown;
}

float ScreenFit::InterfaceWidth() const
{
    return ShownExtent(picture.width, InterfaceScale(), ReferenceWidth);
}

float ScreenFit::InterfaceHeight() const
{
    return ShownExtent(picture.height, InterfaceScale(), ReferenceHeight);
}

ScreenFit FitReferencePicture(int framebufferWidth, int framebufferHeight)
{
    ScreenFit fit = Framebuffer(framebufferWidth, framebufferHeight);
    const int width = fit.framebufferWidth;
    const int height = fit.framebufferHeight;
    // Whole pixels, rounded to the nearer: the bars on both sides differ by a pixel at most.
    if (static_cast<long long>(width) * 9 > static_cast<long long>(height) * 16)
    {
        // Wider than 16:9, compared on integer products (widened to long long against overflow).
        // Example: 2560 by 1080 gives a 1920-pixel-wide picture starting at x = 320.
        const int shown = std::max(1, static_cast<int>(std::lround(height * 16.0 / 9.0)));
        fit.picture = {(width - shown) / 2, 0, shown, height};
    }
    else
    {
        // Taller than or exactly 16:9. Example: 1920 by 1200 gives a 1080-pixel-high picture at y
        // = 60; at 16:9 the bars are zero.
        const int shown = std::max(1, static_cast<int>(std::lround(width * 9.0 / 16.0)));
        fit.picture = {0, (height - shown) / 2, width, shown};
    }
    return fit;
}

ScreenFit FillFramebuffer(int framebufferWidth, int framebufferHeight)
{
    return Framebuffer(framebufferWidth, framebufferHeight);
}

Vector2 InterfaceAnchorShift(const ScreenFit& fit, Vector2 offsetFromCentre)
{
    // Each axis is shifted on its own, so a corner element can move along one axis only.
    return {ShiftAlong(offsetFromCentre.x, fit.InterfaceWidth(), ReferenceWidth, CentredHalfWidth),
            ShiftAlong(offsetFromCentre.y, fit.InterfaceHeight(), ReferenceHeight, CentredHalfHeight)};
}

Vector2 PixelToInterface(const ScreenFit& fit, float x, float y)
{
    const float scale = fit.InterfaceScale();
    // Example: in a filled 2560 by 1080 framebuffer (scale 1), pixel (0, 540) maps to x = 960 -
    // 1280 = -320, which is 320 units left of the layout's left edge.
    const float centreX = static_cast<float>(fit.picture.x) + static_cast<float>(fit.picture.width) * 0.5f;
    const float centreY = static_cast<float>(fit.picture.y) + static_cast<float>(fit.picture.height) * 0.5f;
    return {ReferenceWidth * 0.5f + (x - centreX) / scale, ReferenceHeight * 0.5f + (y - centreY) / scale};
}

Vector2 PixelToWorld(const ScreenFit& fit, Vector2 camera, float viewHeight, float x, float y)
{
    // The picture size is held to at least 1 so the division stays finite; the view's width
    // follows the picture's aspect.
    const float width = static_cast<float>(std::max(fit.picture.width, 1));
    const float height = static_cast<float>(std::max(fit.picture.height, 1));
    const float viewWidth = viewHeight * fit.Aspect();
    return {(x - static_cast<float>(fit.picture.x)) / width * viewWidth + (camera.x - viewWidth * 0.5f),
            (y - static_cast<float>(fit.picture.y)) / height * viewHeight + (camera.y - viewHeight * 0.5f)};
}

Vector2 WorldToPixel(const ScreenFit& fit, Vector2 camera, float viewHeight, Vector2 world)
{
    const float width = static_cast<float>(fit.picture.width);
    const float height = static_cast<float>(fit.picture.height);
    const float viewWidth = viewHeight * fit.Aspect();
    return {static_cast<float>(fit.picture.x) + (world.x - (camera.x - viewWidth * 0.5f)) / viewWidth * width,
            static_cast<float>(fit.picture.y) + (world.y - (camera.y - viewHeight * 0.5f)) / viewHeight * height};
}
