#pragma once
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/TextureSummaries.h"

// A quad whose picture is clear in parts (a puff of smoke, a vignette's tile) is drawn only over
// the box of pixels where it can show anything. The shader discards every fragment whose sample
// is fully transparent, but a software rasteriser pays for it first; a scissor leaves it out.
class ShowingParts
{
public:
    ShowingParts(FrameDraws& draws, TextureSummaries& textures) : draws(draws), textures(textures) {}

    // Holds each draw of one quad with a picture clear in parts (by a scissor, within the one it
    // has) to the box of its pass's pixels where it can show anything, or drops it (count 0) where
    // it shows nothing.
    void Shrink(const FrameSpaces& spaces, const FramePasses& passes);
    // No draw is held: none of the frame's pixels are counted as left out.
    void LeaveAll() { clearPixelsLeftOut = 0; }
    // How many pixels the last frame's draws left out where their pictures are clear.
    long long ClearPixelsLeftOut() const { return clearPixelsLeftOut; }

private:
    FrameDraws& draws;
    TextureSummaries& textures;
    long long clearPixelsLeftOut = 0;
};
