#pragma once

// The ways of drawing a frame that tests and benchmarks turn off, to compare pictures or costs.
// The game keeps the defaults.
struct RendererOptions
{
    // Draws every frame the plain way: each draw with the whole "All" program (lighting a world
    // sprite at the point under each pixel, as every lit draw does), the frame's whole lights and
    // walls, blending and the depth test, no light cache, and no clear standing in for a first draw.
    // The picture is the same either way; tests compare the two.
    bool drawPlainly = false;
    // Whether lit draws may read the light cache; off, they work their light out every frame and
    // draw otherwise as tailored. The picture is the same either way; tests compare the two.
    bool useLightCache = true;
    // Whether a framebuffer of many more pixels than the reference picture has the world drawn
    // through the world target (see WorldTarget); off, it is drawn straight into the framebuffer,
    // as on smaller ones.
    bool useWorldTarget = true;
    // Whether, through the world target, a soft picture over the whole screen that comes before
    // every other draw over the world (a vignette: a camera-bound picture magnified at least twice
    // on the target) is drawn into the target with the world and scaled with it; off, it is drawn
    // at the framebuffer's own size like every draw over the world. Its picture is the same to the
    // eye (a picture magnified that much shows nothing as fine as the target's pixels, and its quad's
    // edges lie beyond the screen's, or across its very corners while the camera shakes), not to
    // the bit.
    bool softPicturesInTarget = true;
    // Whether a draw partly under later opaque rectangles is drawn only where they leave it
    // showing (see CoveredParts); off, it is drawn whole. The picture is the same either way.
    bool cutCoveredParts = true;
    // Whether a draw of one quad whose picture is clear in parts is held (by a scissor) to the
    // pixels where its picture can show anything (see ShowingParts); off, it is drawn over all of
    // its quad (or its tile). The picture is the same either way.
    bool shrinkToShowingParts = true;
};
