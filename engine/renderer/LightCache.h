#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// The light of frames that are lit alike, kept from one frame to the next. Lit world sprites add
// up, at every fragment, the light of every lamp that reaches it past the walls; while neither
// the lights, the walls nor the camera's zoom and turn change, that light stays the same at every
// point of the world, however the camera moves.
//
// The world is lit at the points of a lattice fixed in the world, one point a pixel: the middles
// of the camera's pixels at its zoom and turn, as they would lie were the camera's corner pixel
// on the world's origin. Each pixel takes the light of the point nearest its middle, whose index
// is the pixel's own (x, y) plus the lattice index of pixel (0, 0) (see the renderer's
// pixel-to-lattice shift). Panning the camera changes that by whole points, so the same lattice
// points come back into view; a camera standing on whole pixels lights each pixel at its middle.
//
// The cache holds the light of lattice points in a picture of 32-bit texels (base lighting left
// out, packed as the shader packs the light it works out, so that either way it is the same to
// the last bit). The picture is a grid of tiles of Tile by Tile texels laid over the lattice
// like a torus: lattice tile (tx, ty) lives in slot (tx mod columns, ty mod rows), so the picture
// holds one view's worth of lattice and a little more, wherever the view is. Each frame the tiles
// of the lattice that its view needs and that their slots do not hold yet are drawn; a view that
// moves a little needs a few at its leading edge, a still one none.
//
// The tiles are first drawn once the frame's key has stayed the same for a few frames in a row;
// from then on every frame with that key reads them, drawing what is missing. The key holds what
// changes the light everywhere (the lattice, the walls); a light that moves or changes only makes
// its owner drop the tiles it reached, before or after (DropTiles). A key that keeps changing never
// draws them, and a cache left unread for a while is given back.
class LightCache
{
public:
    enum class Use
    {
        // The lit draws work out their own light.
        None,
        // Tiles are to be drawn this frame (see TilesToDraw and Drawn), then the cache is read.
        Draw,
        // The cache holds every tile of this frame's view: it is read.
        Read
    };

    // The side of a tile, in texels and lattice points.
    static constexpr int Tile = 64;

    // A box of lattice indices, both ends included.
    struct LatticeBox
    {
        std::int64_t minX = 0;
        std::int64_t minY = 0;
        std::int64_t maxX = -1;
        std::int64_t maxY = -1;
    };
    // A tile to draw: its slot in the picture and the lattice index of its first texel.
    struct TileToDraw
    {
        int slotX = 0;
        int slotY = 0;
        std::int64_t latticeX = 0;
        std::int64_t latticeY = 0;
    };

    // Whether the slots hold tiles lit for this key: then DropTiles may empty some before Consider.
    bool Holds(const std::vector<float>& key) const { return drawn && key == drawnKey; }
    // Empties the slots of the tiles held (each given by the lattice index of its first point) for
    // which `stale` says true, so that they are drawn again when next in view.
    void DropTiles(const std::function<bool(std::int64_t, std::int64_t)>& stale);
    // Once a frame, with the frame's key and the lattice indices its view shows.
    Use Consider(const std::vector<float>& key, const LatticeBox& view);
    // The tiles Consider found missing when it answered Draw.
    const std::vector<TileToDraw>& TilesToDraw() const { return missing; }
    // The tiles Consider found missing have been drawn.
    void Drawn();
    // Once a frame, after its draws: whether they read the cache. One left unread for a while is
    // given back.
    void EndFrame(bool read);

    // The picture's size in texels: its slots, as laid out for the last view Consider saw.
    int Width() const { return columns * Tile; }
    int Height() const { return rows * Tile; }
    // The texel of a lattice index in the view Consider last saw: index - base, less the
    // picture's size where that is at least the size (no more than once on each axis).
    std::int64_t BaseX() const { return baseX; }
    std::int64_t BaseY() const { return baseY; }

    // With the GL context current: the picture and its framebuffer, of at least Width() by
    // Height(), made or made again as needed. False (and never again true) where the picture
    // cannot be drawn into.
    bool Target();
    std::uint32_t Texture() const { return texture; }
    std::uint32_t Framebuffer() const { return framebuffer; }
    void Release();

    // Frames lit alike, in a row, before the cache is first drawn: a moment's stillness in a busy
    // scene is not worth a pass over the whole view.
    static constexpr int StillFramesBeforeDrawing = 8;
    // Frames left unread before the picture is given back.
    static constexpr int IdleFramesBeforeRelease = 120;

private:
    // Lays the slots out for a view's size and empties them.
    void LayOut(const LatticeBox& view);
    // The tiles of the view whose slots do not hold them, into `missing`.
    void FindMissing(const LatticeBox& view);

    std::vector<float> previousKey;
    std::vector<float> drawnKey;
    int stillFrames = 0;
    // Whether the slots hold tiles lit by drawnKey.
    bool drawn = false;
    bool unusable = false;
    int idleFrames = 0;

    int columns = 0;
    int rows = 0;
    std::int64_t baseX = 0;
    std::int64_t baseY = 0;
    // Per slot, row by row: whether it holds a tile, and which.
    struct Held
    {
        bool filled = false;
        std::int64_t tileX = 0;
        std::int64_t tileY = 0;
    };
    std::vector<Held> slots;
    Held& SlotAt(int slotX, int slotY);
    std::vector<TileToDraw> missing;

    std::uint32_t texture = 0;
    std::uint32_t framebuffer = 0;
    int width = 0;
    int height = 0;
};
