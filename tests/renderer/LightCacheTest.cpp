// The light cache's bookkeeping: when it is drawn, which tiles of the lattice a view still needs
// as the camera pans, and where a lattice point's texel lies in the picture that wraps around.
#include "engine/renderer/LightCache.h"

#include "support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace
{
using Use = LightCache::Use;
using Box = LightCache::LatticeBox;
constexpr int Tile = LightCache::Tile;

Box View(std::int64_t x, std::int64_t y, int width = 1920, int height = 1080)
{
    return {x, y, x + width - 1, y + height - 1};
}

std::int64_t FloorModulo(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// The cache as the renderer has it after drawing: every tile missing for the view drawn.
Use ConsiderAndDraw(LightCache& cache, const std::vector<float>& key, const Box& view)
{
    const Use use = cache.Consider(key, view);
    if (use == Use::Draw)
        cache.Drawn();
    return use;
}

// The tiles of the lattice a view meets.
std::set<std::pair<std::int64_t, std::int64_t>> TilesOf(const Box& view)
{
    std::set<std::pair<std::int64_t, std::int64_t>> tiles;
    const auto floorDivide = [](std::int64_t v) { return (v - FloorModulo(v, Tile)) / Tile; };
    for (std::int64_t y = floorDivide(view.minY); y <= floorDivide(view.maxY); ++y)
        for (std::int64_t x = floorDivide(view.minX); x <= floorDivide(view.maxX); ++x)
            tiles.insert({x * Tile, y * Tile});
    return tiles;
}

std::set<std::pair<std::int64_t, std::int64_t>> Missing(const LightCache& cache)
{
    std::set<std::pair<std::int64_t, std::int64_t>> tiles;
    for (const LightCache::TileToDraw& tile : cache.TilesToDraw())
        tiles.insert({tile.latticeX, tile.latticeY});
    return tiles;
}
}

TEST(LightCache, IsDrawnWholeOnceTheLightingHasStayedTheSameForAWhile)
{
    LightCache cache;
    const std::vector<float> key{1.0f, 2.0f};
    const Box view = View(-37, 1000);
    for (int frame = 1; frame < LightCache::StillFramesBeforeDrawing; ++frame)
        EXPECT_EQ(cache.Consider(key, view), Use::None) << "frame " << frame;
    ASSERT_EQ(cache.Consider(key, view), Use::Draw);
    EXPECT_EQ(Missing(cache), TilesOf(view));
    cache.Drawn();
    EXPECT_EQ(cache.Consider(key, view), Use::Read);

    // Another key is lit the plain way until it too has stayed a while; the old one, never
    // replaced, is read again at once.
    const std::vector<float> other{1.0f, 3.0f};
    EXPECT_EQ(cache.Consider(other, view), Use::None);
    EXPECT_EQ(cache.Consider(key, view), Use::Read);
    // A key holding a NaN never equals itself: never drawn.
    const std::vector<float> broken{1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (int frame = 0; frame < 2 * LightCache::StillFramesBeforeDrawing; ++frame)
        EXPECT_EQ(cache.Consider(broken, view), Use::None);
}

TEST(LightCache, APannedViewDrawsOnlyTheTilesNewlyInView)
{
    LightCache cache;
    const std::vector<float> key{4.0f};
    Box view = View(0, 0);
    for (int frame = 0; frame < LightCache::StillFramesBeforeDrawing; ++frame)
        ConsiderAndDraw(cache, key, view);
    ASSERT_EQ(cache.Consider(key, view), Use::Read);

    struct Pan
    {
        const char* what;
        std::int64_t dx;
        std::int64_t dy;
    };
    // Always onward, so that no tile comes back after its slot was given to another.
    const Pan pans[] = {
        {"within its tiles", 3, -5},    {"a column of tiles to the right", 61, 0}, {"a row of tiles down", 0, -64},
        {"both ways at once", 100, -70}, {"by less than a view", 900, -500},        {"by more than a view", 5000, -3000},
    };
    for (const Pan& pan : pans)
    {
        const Box before = view;
        view = View(view.minX + pan.dx, view.minY + pan.dy);
        std::set<std::pair<std::int64_t, std::int64_t>> expected;
        const auto old = TilesOf(before);
        for (const auto& tile : TilesOf(view))
            if (old.count(tile) == 0)
                expected.insert(tile);
        const Use use = cache.Consider(key, view);
        EXPECT_EQ(use, expected.empty() ? Use::Read : Use::Draw) << pan.what;
        EXPECT_EQ(Missing(cache), expected) << pan.what;
        if (use == Use::Draw)
            cache.Drawn();
        EXPECT_EQ(cache.Consider(key, view), Use::Read) << pan.what << ", then still";
    }
}

// Wherever the view goes, its tiles take distinct slots, and each lattice point's texel is found
// by one subtraction of the base and at most one of the picture's size.
TEST(LightCache, EveryPointOfAViewHasATexelOfItsOwnInItsTilesSlot)
{
    std::mt19937 random(11);
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{320, 180}, std::pair{63, 65}, std::pair{1, 1}})
    {
        LightCache cache;
        const std::vector<float> key{static_cast<float>(width)};
        for (int round = 0; round < 40; ++round)
        {
            std::uniform_int_distribution<std::int64_t> place(-20000, 20000);
            const Box view = View(place(random), place(random), width, height);
            Use use = Use::None;
            for (int frame = 0; frame < LightCache::StillFramesBeforeDrawing && use == Use::None; ++frame)
                use = cache.Consider(key, view);
            ASSERT_NE(use, Use::None);
            std::set<std::pair<int, int>> slots;
            for (const LightCache::TileToDraw& tile : cache.TilesToDraw())
            {
                EXPECT_TRUE(slots.insert({tile.slotX, tile.slotY}).second) << "two tiles in one slot";
                EXPECT_EQ(FloorModulo(tile.latticeX, cache.Width()), tile.slotX * Tile);
                EXPECT_EQ(FloorModulo(tile.latticeY, cache.Height()), tile.slotY * Tile);
            }
            if (use == Use::Draw)
                cache.Drawn();
            for (const std::int64_t x : {view.minX, view.maxX, (view.minX + view.maxX) / 2})
                for (const std::int64_t y : {view.minY, view.maxY})
                {
                    std::int64_t texelX = x - cache.BaseX();
                    std::int64_t texelY = y - cache.BaseY();
                    ASSERT_GE(texelX, 0);
                    ASSERT_GE(texelY, 0);
                    texelX -= texelX >= cache.Width() ? cache.Width() : 0;
                    texelY -= texelY >= cache.Height() ? cache.Height() : 0;
                    EXPECT_EQ(texelX, FloorModulo(x, cache.Width()));
                    EXPECT_EQ(texelY, FloorModulo(y, cache.Height()));
                }
        }
    }
}

// Tiles dropped (a lamp changed there) are drawn again once in view; the others are kept.
TEST(LightCache, DroppedTilesAreDrawnAgainWhenInView)
{
    LightCache cache;
    const std::vector<float> key{5.0f};
    const Box view = View(0, 0, 640, 320);
    for (int frame = 0; frame < LightCache::StillFramesBeforeDrawing; ++frame)
        ConsiderAndDraw(cache, key, view);
    ASSERT_TRUE(cache.Holds(key));
    EXPECT_FALSE(cache.Holds({6.0f}));
    cache.DropTiles([](std::int64_t x, std::int64_t y) { return x == 2 * Tile && y <= Tile; });
    ASSERT_EQ(cache.Consider(key, view), Use::Draw);
    const std::set<std::pair<std::int64_t, std::int64_t>> dropped{{2 * Tile, 0}, {2 * Tile, Tile}};
    EXPECT_EQ(Missing(cache), dropped);
    cache.Drawn();
    EXPECT_EQ(cache.Consider(key, view), Use::Read);
    // A tile just behind the view (its slot not yet given to another) stays dropped until the
    // view comes back to it.
    const Box right = View(Tile, 0, 640, 320);
    ASSERT_EQ(ConsiderAndDraw(cache, key, right), Use::Draw);
    cache.DropTiles([](std::int64_t x, std::int64_t) { return x == 0; });
    EXPECT_EQ(cache.Consider(key, right), Use::Read);
    ASSERT_EQ(cache.Consider(key, view), Use::Draw);
    const std::set<std::pair<std::int64_t, std::int64_t>> left{{0, 0}, {0, Tile}, {0, 2 * Tile}, {0, 3 * Tile}, {0, 4 * Tile}};
    EXPECT_EQ(Missing(cache), left);
}

// Frames that keep asking for the cache without reading it (a scene with no lit draw) have its
// picture given back after a while and made again when next asked for; it is then kept a while
// again, never made and given back frame after frame.
TEST(LightCache, OneLeftUnreadIsGivenBackAndKeptAWhileWhenMadeAgain)
{
    ASSERT_TRUE(GlTestContext::Get().Ready());
    LightCache cache;
    const std::vector<float> key{5.0f};
    const int frames = 4 * LightCache::IdleFramesBeforeRelease;
    int made = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        const bool held = cache.Texture() != 0;
        if (cache.Consider(key, View(0, 0, 2560, 1440)) != Use::None)
        {
            ASSERT_TRUE(cache.Target());
            made += held ? 0 : 1;
        }
        cache.EndFrame(false);
    }
    EXPECT_GE(made, 2) << "given back and made again";
    EXPECT_LE(made, frames / LightCache::IdleFramesBeforeRelease + 1);
    cache.Release();
}
