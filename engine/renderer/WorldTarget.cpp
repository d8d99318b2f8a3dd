/*
 * Owns an offscreen framebuffer, a colour and a depth-stencil renderbuffer, for drawing the world
 * at a reduced size when the window is far larger than a reference picture. For picks the size, or
 * none; Scaled maps window rectangles onto it; Fit creates or reuses the objects for a size; and
 * Release frees them.
 */
#include "engine/renderer/WorldTarget.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

WorldTarget::Size WorldTarget::For(int framebufferWidth, int framebufferHeight)
{
    // A framebuffer no taller than Lines gets no reduced target.
    if (framebufferWidth <= 0 || framebufferHeight <= Lines)
        return {};
    const double pixels = static_cast<double>(framebufferWidth) * static_cast<double>(framebufferHeight);
    // Only framebuffers of more pixels than MostReferencePictures 1920 × 1080 pictures get one.
    if (pixels <= MostReferencePictures * 1920.0 * 1080.0)
        return {};
    // The width keeps the aspect ratio: a framebuffer twice as wide as it is tall gives a width of
    // 2 × Lines.
    const double width = std::round(static_cast<double>(Lines) * framebufferWidth / framebufferHeight);
    return {static_cast<int>(std::max(width, 1.0)), Lines};
}

PixelRect WorldTarget::Scaled(const PixelRect& picture, Size target, int framebufferWidth, int framebufferHeight)
{
    const double sx = static_cast<double>(target.width) / std::max(framebufferWidth, 1);
    const double sy = static_cast<double>(target.height) / std::max(framebufferHeight, 1);
    // Rounding each edge rather than the size keeps neighbouring rectangles meeting: with sx 0.5,
    // x 3 and width 3 give left 2 and right 3, so width 1.
    const int left = static_cast<int>(std::lround(picture.x * sx));
    const int bottom = static_cast<int>(std::lround(picture.y * sy));
    const int right = static_cast<int>(std::lround((picture.x + picture.width) * sx));
    const int top = static_cast<int>(std::lround((picture.y + picture.height) * sy));
    return {left, bottom, right - left, top - bottom};
}

bool WorldTarget::Fit(Size size)
{
    // An empty size frees any target, so callers draw without one.
    if (size.width <= 0 || size.height <= 0)
    {
        Release();
        return false;
    }
    // An unchanged size reuses the existing objects.
    if (framebuffer != 0 && size.width == width && size.height == height)
        return true;
    Release();
    glCreateFramebuffers(1, &framebuffer);
    glCreateRenderbuffers(1, &colour);
    glCreateRenderbuffers(1, &depth);
    glNamedRenderbufferStorage(colour, GL_RGBA8, size.width, size.height);
    // Draws keep the depth test where they may come out of layer order.
    glNamedRenderbufferStorage(depth, GL_DEPTH24_STENCIL8, size.width, size.height);
    glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // An incomplete framebuffer is freed, so the names and size stay 0 and the next Fit tries
    // again.
    if (glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Release();
        return false;
    }
    width = size.width;
    height = size.height;
    return true;
}

void WorldTarget::Release()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (colour != 0)
        glDeleteRenderbuffers(1, &colour);
    if (depth != 0)
        glDeleteRenderbuffers(1, &depth);
    // Resetting the names makes Release safe to repeat and makes Fit's reuse check fail until it
    // rebuilds.
    framebuffer = colour = depth = 0;
    width = height = 0;
}
