#pragma once
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/FrameLights.h"
#include "engine/renderer/TextureSummaries.h"

#include <cstddef>
#include <vector>

// A large sprite drawn by the screen's tiles: a lit one over more than a tile of the screen tile by
// tile, each tile (a scissor) with the set of lights and walls of the part of the sprite under it,
// and one over several tiles without the tiles where its picture shows nothing. The tiles lie on
// the rasteriser's own grid (see DrawPass::tileGridY), so that no block of pixels it shades
// together is shaded once for each of two tiles. Every pixel is still drawn once, from the same
// triangles.
class SpriteTiles
{
public:
    SpriteTiles(FrameDraws& draws, FrameLights& lights, TextureSummaries& textures)
        : draws(draws), lights(lights), textures(textures)
    {
    }

    // Queues a sprite's draw of the frame's vertices from `first` in `pass` (a lit one's with the
    // set of lights for its extent), or one draw per screen tile of it.
    void Queue(const DrawState& state, int first, int count, const Matrix3& toDevice, const DrawPass& pass);
    // Drops the runs left undrawn (count 0) and joins neighbouring tiles of a sprite that have the
    // same state again.
    void Join();

    // The start of the rasteriser's tile holding the pixel row or column `from`, on a grid of
    // tiles that starts at `origin`.
    static int GridStart(int from, int origin);

private:
    FrameDraws& draws;
    FrameLights& lights;
    TextureSummaries& textures;
    // While joining tiles: the runs that end where the row being joined begins, those the row
    // reaches up, and the row's own runs.
    std::vector<std::size_t> reachingRow;
    std::vector<std::size_t> touchedRow;
    std::vector<DrawRun> rowRuns;
};
