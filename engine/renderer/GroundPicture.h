#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The picture the frame's leading draws (the ground, the room floors: drawn first, without the
// depth test, over the clear) leave in the framebuffer, kept while they draw the same. When a
// frame's leading draws are the very draws of the frame the picture was kept in (the same
// states, vertices, camera, viewport and clear), the framebuffer after them is the same to the
// last bit: the picture is copied back (a copy a software rasteriser makes much faster than it
// shades a lit, repeated texture) and the draws are left out.
//
// Lit draws that read the light cache (see LightCache) also depend on its texels, which change
// where its tiles are drawn again (a light that moved or flickered). The picture is kept in
// cells that are the cache's tiles on the screen: a cell whose tile is drawn again is stale, and
// is drawn again by the leading draws (scissored to it), then kept again.
class GroundPicture
{
public:
    // The side of a cell: the light cache's tile.
    static constexpr int Cell = 64;
    // Frames in a row whose leading draws are the last frame's before the picture is kept: keeping
    // it costs a copy, which a moment's stillness is not worth.
    static constexpr int StillFramesBeforeKeeping = 3;
    // Frames left unused before the picture is given back.
    static constexpr int IdleFramesBeforeRelease = 120;

    // A box of framebuffer pixels as x0, y0, x1, y1 (x1 and y1 past the last).
    using Box = std::array<int, 4>;

    // Lays the cells over the framebuffer's region `region` (x, y, width, height), cell (cx, cy)
    // holding the pixels from (cx Cell - originX, cy Cell - originY) on; every cell stale.
    void LayOut(const int (&region)[4], int originX, int originY);
    // Every cell kept.
    void KeepAll();
    // The cell of that index goes stale (if it lies over the region).
    void Stale(std::int64_t cellX, std::int64_t cellY);
    // The boxes of the kept (or the stale) cells, cut to the region: cells in a row joined, and
    // rows of the same columns joined.
    void Boxes(bool kept, std::vector<Box>& into) const;

    // With the GL context current: an RGBA8 picture and its framebuffer of at least that size,
    // made or made again as needed. False where it cannot be drawn into.
    bool Target(int width, int height);
    std::uint32_t Framebuffer() const { return framebuffer; }
    // Once a frame: whether the picture was used. One left unused for a while is given back.
    void EndFrame(bool used);
    void Release();

private:
    int region[4] = {0, 0, 0, 0};
    int originX = 0;
    int originY = 0;
    std::int64_t firstCellX = 0;
    std::int64_t firstCellY = 0;
    int columns = 0;
    int rows = 0;
    std::vector<unsigned char> kept;

    std::uint32_t texture = 0;
    std::uint32_t framebuffer = 0;
    int width = 0;
    int height = 0;
    int idleFrames = 0;
};
