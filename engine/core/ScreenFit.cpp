/*
 * Computes where the scene's picture lies in the framebuffer, and maps between framebuffer pixels,
 * the 1920 by 1080 reference layout and world units. FitReferencePicture letterboxes a 16:9
 * picture and FillFramebuffer uses the whole framebuffer; both start from Framebuffer.
 * AnchorPlacement turns the reference units the picture shows beyond 1920 by 1080 into a shift or
 * a stretch. PlaceScreenElement first follows AnchorTo names to the anchoring that carries its own
 * anchor.
 */
#include "engine/core/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ReferenceWidth = 1920.0f;
constexpr float ReferenceHeight = 1080.0f;
// The longest chain of "AnchorTo" names followed.
constexpr int MostAnchorLinks = 8;

ScreenFit Framebuffer(int width, int height)
{
    ScreenFit fit;
    // A non-positive size keeps the defaults, 1920 by 1080 with a full picture, so a minimised
    // window still maps as the reference screen.
    if (width <= 0 || height <= 0)
        return fit;
    fit.framebufferWidth = width;
    fit.framebufferHeight = height;
    fit.picture = {0, 0, width, height};
    return fit;
}

}

float ScreenFit::Aspect() const
{
    // The height is clamped to 1 so that a zero-height picture cannot divide by zero.
    return static_cast<float>(picture.width) / static_cast<float>(std::max(picture.height, 1));
}

float ScreenFit::InterfaceScale() const
{
    // The smaller ratio makes the whole layout fit. A 2560 by 1080 picture gives min(1.333, 1.0) =
    // 1.0, so its extra width shows as spare units.
    return std::min(static_cast<float>(picture.width) / ReferenceWidth,
                    static_cast<float>(picture.height) / ReferenceHeight);
}

// The units the picture shows along one side, at least the reference extent; less than a pixel
// more (a 16:9 picture rounded to whole pixels) is none.
static float ShownExtent(int pixels, float scale, float reference)
{
    const float shown = static_cast<float>(pixels) / scale;
    // Example: a filled 1366 by 768 window has scale 0.7111 and shows 1920.94 units across. The
    // excess is 0.94 × 0.7111 ≈ 0.67 pixels, which is under one, so the width stays 1920.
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
        const int shown = std::max(1, static_cast<int>(std::lround(height * 16.0 / 9.0)));
        fit.picture = {(width - shown) / 2, 0, shown, height};
    }
    else
    {
        // The picture is 16:9 or taller, so bars go top and bottom. At exactly 16:9, shown equals
        // the height and y is 0.
        const int shown = std::max(1, static_cast<int>(std::lround(width * 9.0 / 16.0)));
        fit.picture = {0, (height - shown) / 2, width, shown};
    }
    return fit;
}

ScreenFit FillFramebuffer(int framebufferWidth, int framebufferHeight)
{
    return Framebuffer(framebufferWidth, framebufferHeight);
}

ScreenPlacement AnchorPlacement(const ScreenFit& fit, ScreenAnchor anchor)
{
    const float shownWidth = fit.InterfaceWidth();
    const float shownHeight = fit.InterfaceHeight();
    // Half the extra units fall on each side. A 2560 by 1080 filled picture shows 2560 units, so
    // spareX = 320, and a Left element moves 320 units left to keep its gap to the window edge.
    const float spareX = (shownWidth - ReferenceWidth) * 0.5f;
    const float spareY = (shownHeight - ReferenceHeight) * 0.5f;
    ScreenPlacement placement;
    switch (anchor)
    {
    case ScreenAnchor::Centre:
        break;
    case ScreenAnchor::Left:
        placement.shift = {-spareX, 0.0f};
        break;
    case ScreenAnchor::Right:
        placement.shift = {spareX, 0.0f};
        break;
    case ScreenAnchor::Top:
        // Positive y is up, as in the pixel mappings, so Top shifts by +spareY and Bottom by
        // −spareY.
        placement.shift = {0.0f, spareY};
        break;
    case ScreenAnchor::Bottom:
        placement.shift = {0.0f, -spareY};
        break;
    case ScreenAnchor::TopLeft:
        placement.shift = {-spareX, spareY};
        break;
    case ScreenAnchor::TopRight:
        placement.shift = {spareX, spareY};
        break;
    case ScreenAnchor::BottomLeft:
        placement.shift = {-spareX, -spareY};
        break;
    case ScreenAnchor::BottomRight:
        placement.shift = {spareX, -spareY};
        break;
    case ScreenAnchor::StretchWidth:
        placement.stretch = {shownWidth / ReferenceWidth, 1.0f};
        break;
    case ScreenAnchor::StretchHeight:
        placement.stretch = {1.0f, shownHeight / ReferenceHeight};
        break;
    case ScreenAnchor::Stretch:
        placement.stretch = {shownWidth / ReferenceWidth, shownHeight / ReferenceHeight};
        break;
    }
    return placement;
}

// The anchoring the chain from `anchoring` ends at, and how many names it followed; null when a
// name leads nowhere or the chain runs on past the longest (a cycle).
static const ScreenAnchoring* ChainEnd(const ScreenAnchoring& anchoring, const AnchorLookup& lookup, int& links)
{
    const ScreenAnchoring* at = &anchoring;
    // links counts the names followed. The limit is checked before each lookup, so a chain of
    // exactly eight names still ends, while a ninth yields null. A missing lookup fails any named
    // chain.
    for (links = 0; !at->anchorTo.empty(); ++links)
    {
        if (links == MostAnchorLinks || !lookup)
            return nullptr;
        at = lookup(*at);
        if (at == nullptr)
            return nullptr;
    }
    return at;
}

ScreenPlacement PlaceScreenElement(const ScreenFit& fit, const ScreenAnchoring& anchoring, const AnchorLookup& lookup)
{
    int links = 0;
    const ScreenAnchoring* end = ChainEnd(anchoring, lookup, links);
    // A broken or cyclic chain gets the default placement: no shift and unit stretch, which leaves
    // the element centred.
    return end != nullptr ? AnchorPlacement(fit, end->anchor) : ScreenPlacement{};
}

int AnchorChainLength(const ScreenAnchoring& anchoring, const AnchorLookup& lookup)
{
    int links = 0;
    return ChainEnd(anchoring, lookup, links) != nullptr ? links : -1;
}

Vector2 PixelToInterface(const ScreenFit& fit, float x, float y)
{
    const float scale = fit.InterfaceScale();
    const float centreX = static_cast<float>(fit.picture.x) + static_cast<float>(fit.picture.width) * 0.5f;
    const float centreY = static_cast<float>(fit.picture.y) + static_cast<float>(fit.picture.height) * 0.5f;
    // The picture's centre maps to (960, 540). On a 2560 by 1080 picture at scale 1.0, pixel x
    // 2560 maps to 960 + (2560 − 1280) = 2240.
    return {ReferenceWidth * 0.5f + (x - centreX) / scale, ReferenceHeight * 0.5f + (y - centreY) / scale};
}

Vector2 PixelToWorld(const ScreenFit& fit, Vector2 camera, float viewHeight, float x, float y)
{
    // Sizes are clamped to 1 to avoid dividing by zero. viewWidth follows the picture's aspect, so
    // a wider picture shows more world.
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
    // PixelToWorld's steps run backwards: the offset from the view's lower-left corner, taken as a
    // fraction of the view, times the picture size, plus the picture's origin.
    return {static_cast<float>(fit.picture.x) + (world.x - (camera.x - viewWidth * 0.5f)) / viewWidth * width,
            static_cast<float>(fit.picture.y) + (world.y - (camera.y - viewHeight * 0.5f)) / viewHeight * height};
}
