#pragma once
#include "engine/renderer/DrawPass.h"
#include "engine/renderer/FrameDraws.h"
#include "engine/renderer/FrameLights.h"
#include "engine/renderer/LightCache.h"

#include <cstdint>
#include <vector>

class GlStateCache;
class ProgramVariants;

// The frame's light kept while it stays the same (see LightCache): whether this frame's lit world
// draws read it, the light pass that draws its missing tiles, and the tiles a changed light
// reached dropped. The cache holds the light of the world pass's pixels.
class LightCachePass
{
public:
    // Before the frame's draws are queued: what the frame does with the cache (nothing for a plain
    // frame, without `allowed`, an invalid lattice or a scene without lights), given the frame's
    // lights and the world pass; the programs that draw and read the cache must all be there.
    void Consider(const FrameLights& lights, const DrawPass& world, bool allowed, ProgramVariants& programs);
    // Whether a draw reads the cache: one that may (a lit world draw in the world pass) does
    // whenever the frame uses the cache.
    bool Reads(bool mayRead);
    // After the draws are queued, when one reads the cache and its tiles are to be drawn: the
    // tiles, with their light sets, and their quads among the frame's vertices.
    void QueueTiles(FrameLights& lights, FrameDraws& draws);
    // Before the frame's draws: the light pass into the cache (drawing from `stream`, then back to
    // the world pass), and the cache at texture unit 1 for its readers.
    void Draw(GlStateCache& gl, ProgramVariants& programs, FrameLights& lights, const DrawPass& world,
              std::uint32_t stream);
    // After the frame's draws: the cache unbound, and the frame counted as read or not.
    void EndFrame();
    void Release() { cache.Release(); }

    // What the last frame's lit draws did with the cache: worked out their own light (None), drew
    // the cache and read it (Draw), or read it as it was (Read).
    LightCache::Use Use() const { return read ? use : LightCache::Use::None; }
    // Whether the cache's picture is held now.
    bool Held() const { return cache.Texture() != 0; }
    // How many tiles of the cache the last frame drew.
    int TilesDrawn() const { return Use() == LightCache::Use::Draw ? static_cast<int>(tiles.size()) : 0; }

private:
    // The key of the lattice and the walls the cache's tiles are lit with.
    void BuildKey(const FrameLights& lights, const DrawPass& world);
    // The lights (as they were or are now) that changed since the last frame lit as the cache's
    // tiles, into changedLights; false when the lights that stayed come in another order.
    bool FindChangedLights(const FrameLights& lights);
    // The region of the world that a tile of the cache lights.
    static LightSets::Region TileRegion(const LightLattice& lattice, std::int64_t latticeX, std::int64_t latticeY);

    LightCache cache;
    std::vector<float> key;
    // The lights the cache's tiles were last brought up to date with (the last frame lit for the
    // key its tiles hold, whatever frames with other keys came after); the lights that changed in
    // between (each as it was and as it is), whose tiles are drawn again; the walls, sorted.
    std::vector<FrameLights::PackedLight> cachedLights;
    std::vector<LightSets::Reach> changedLights;
    std::vector<WallSegment> sortedWalls;
    LightCache::Use use = LightCache::Use::None;
    bool read = false;
    // The light pass's tiles, each with its place in the cache and the lattice and its light set,
    // in the order they are drawn, and where their quads (six of the frame's vertices each) start.
    struct Tile
    {
        // Its slot in the cache (see LightCache).
        int slot[2] = {0, 0};
        // Added to a texel of the tile, the lattice index it holds.
        int texelToLattice[2] = {0, 0};
        int lightSet = -1;
    };
    std::vector<Tile> tiles;
    int quadFirst = 0;
};
