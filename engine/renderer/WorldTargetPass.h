#pragma once
#include "engine/core/Matrix3.h"
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/WorldTarget.h"

#include <cstddef>

// The world target in the frame (see WorldTarget): where the framebuffer is large, the world's
// draws go to the target, and from the first draw that lies over the world every later draw goes
// to the framebuffer at its own size, after the world's picture is scaled onto it, so that the
// layers still come in their order.
class WorldTargetPass
{
public:
    // Where the frame draws, given the pass it would draw in straight into the window: through the
    // target (made or fitted, bound and its viewport set) when `allowed` and the framebuffer is
    // large, else straight.
    FramePasses Begin(const ScreenFit& screen, const DrawPass& window, bool allowed);
    // Whether the draw just queued (the runs from `runsBefore`, the vertices from `firstVertex`) is
    // a soft picture over the whole screen that may be drawn into the target with the world (see
    // RendererOptions::softPicturesInTarget); counted when it is.
    bool TakeSoftPicture(const FrameDraws& draws, std::size_t runsBefore, int firstVertex, const DrawPass& world,
                         const Matrix3& screenToDevice);
    // The world's picture scaled onto the framebuffer, and the over pass's framebuffer and viewport
    // bound (the bars around a picture cleared, and the depth buffer when it is tested).
    void Composite(const ScreenFit& screen, const FramePasses& passes, bool depthTested);
    // A box of framebuffer pixels that a draw over the world paints whole, as the box of the target's
    // pixels that show nowhere else once scaled (a pixel less on every side, for the filter).
    static PixelBox InTarget(const PixelBox& box, const FramePasses& passes);
    // Deletes the target.
    void Release() { target.Release(); }

    // The target's size in the last frame that drew through it, or none when the last frame drew
    // the world straight into the framebuffer.
    WorldTarget::Size Size() const { return on ? target.Current() : WorldTarget::Size{}; }
    // How many soft pictures the last frame drew into the target.
    int SoftPictures() const { return on ? softPictures : 0; }

private:
    // How far into the screen from each of its corners a soft picture's edge may show, as a share
    // of the screen's longer side.
    static constexpr float CornerShare = 0.02f;

    WorldTarget target;
    bool on = false;
    int softPictures = 0;
};
