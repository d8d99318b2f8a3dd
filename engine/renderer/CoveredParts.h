#pragma once
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/TextureSummaries.h"

#include <array>
#include <vector>

// Which of the frame's draws, and which parts of them, are seen at all, once they come in layer
// order without the depth test: a later opaque rectangle replaces every pixel under it. A draw
// wholly under one is dropped (SkipHidden), one partly under them is cut to the parts they leave
// showing (Cut), the clear is left out where opaque draws paint the whole screen, and paints the
// first draw where that is one colour over the whole screen.
class CoveredParts
{
public:
    CoveredParts(FrameDraws& draws, TextureSummaries& textures) : draws(draws), textures(textures) {}

    // Drops (count 0) the draws, and the tiles of large sprites, that later opaque rectangles
    // paint over whole; through the world target the rectangles drawn over the world hold the
    // world's draws once taken into the target's pixels.
    void SkipHidden(const FrameSpaces& spaces, const FramePasses& passes);
    // Whether the frame's first draw (of the world pass) is an untinted, unlit, opaque picture of
    // one colour over the whole screen, which the clear can paint instead; the clear colour is set
    // to it when it is.
    bool ClearPaintsFirstRun(const FrameSpaces& spaces);
    // Whether the world pass's opaque draws paint every pixel of the screen, so that it needs no clear.
    bool OpaqueRunsFillScreen(const FrameSpaces& spaces, const DrawPass& world);
    // Cuts the draws partly under later opaque rectangles (by scissors) to the parts left showing;
    // nothing through the world target, where the draws lie in two pictures of different pixels.
    void Cut(const FrameSpaces& spaces, const FramePasses& passes);

private:
    // Walking the runs from the last back: the opaque rectangles of the runs after the one looked
    // at (covers), and the tiled sprite being passed, whose tiles paint its rectangle together once
    // all of them are passed.
    struct CoverWalk
    {
        int tiledSprite = -1;
        bool tiledSpriteCovers = false;
        PixelBox tiledCover;
    };
    // Before a run is looked at: a tiled sprite whose tiles are all passed joins the covers.
    void PassCoversBefore(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4], CoverWalk& walk);
    // After a run drawn whole is looked at: its opaque rectangles (each of its quads that is one)
    // join the covers.
    void AddCoverOf(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4]);
    // Whether the draw paints every pixel of a screen-aligned box with an opaque picture, and the box.
    bool OpaqueRectangle(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4], PixelBox& box);
    // Whether the draw is one quad on a screen-aligned rectangle at full opacity, and the box.
    bool ScreenAlignedQuad(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4], PixelBox& box) const;
    // Whether such a quad, its picture opaque only in part, samples nothing but the picture's opaque
    // core over a box of pixels (see TextureSummaries::OpaqueCoreOf), and that box.
    bool OpaqueCoreRectangle(const DrawRun& run, const Matrix3& toDevice, const int (&viewport)[4], PixelBox& box);

    FrameDraws& draws;
    TextureSummaries& textures;
    // The opaque rectangles of the draws after the one being looked at.
    std::vector<PixelBox> covers;
    // The runs cut to their showing parts, and the parts of the one being cut.
    std::vector<DrawRun> cutRuns;
    std::vector<PixelBox> largestCovers;
    std::vector<std::array<int, 4>> showingParts;
    std::vector<std::array<int, 4>> partsLeft;
    // Which cells of the screen the opaque draws paint whole.
    std::vector<unsigned char> filledCells;
};
