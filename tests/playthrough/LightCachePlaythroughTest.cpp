// The light cache never changes a pixel: each level's scripted win is played twice, once with the
// cache and once with every lit draw working its light out, and every few frames the two pictures
// must agree to the bit. The plays hold what changes the light: grenades and their shaking
// explosions, molotov fires, doors kicked in, the view dragged and zoomed. The plays are the same
// frame for frame (fixed frames, one seeded generator), which the world's state at each look
// confirms, so a picture that differs while the world agrees is the cache's doing.
#include "support/game/FirstLevelPlay.h"
#include "support/game/LevelGame.h"
#include "support/game/LevelPlayer.h"
#include "support/game/PlayHashes.h"
#include "support/game/SecondLevelPlay.h"

#include "engine/components/Lighting.h"
#include "engine/components/Transform.h"
#include "engine/renderer/sRendererSystem.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Game time a level may take: a careful player needs minutes, not hours.
constexpr int MinutesOfPlay = 60 * 60;
// The picture's size. The cache lays its 64-pixel tiles over the lattice of the picture's pixels,
// whatever their number: at 160 by 90 a view touches at least three tiles across and two down, so
// tiles are drawn at every edge, slots are reused as the view pans and the lattice moves with each
// zoom, as in a full-sized picture; a tile the cache wrongly keeps still spans many pixels. The
// software renderer's cost grows with the pixels, and this is a 144th of a full-sized picture's.
constexpr int PictureWidth = 160;
constexpr int PictureHeight = 90;
// Frames between two looks at the picture: an explosion's light lives some 27 frames, and light
// the cache wrongly keeps stays for seconds.
constexpr int FramesBetweenLooks = 4;

// What one look saw: the picture drawn, and the world it was drawn from.
struct Look
{
    int frame = 0;
    std::uint64_t picture = 0;
    std::uint64_t world = 0;
};

struct Play
{
    std::vector<Look> looks;
    // Looks at frames whose lit draws read the light cache, and looks at a frame with an
    // explosion's light (a light with a life span).
    int cacheRead = 0;
    int explosionLit = 0;
    int frames = 0;
};

bool ExplosionLit(const Coordinator& coordinator)
{
    cComponentContainer<Lighting>& lights = coordinator.ComponentManager.GetContainer<Lighting>();
    for (Entity entity = 0; entity < MAX_ENTITIES; ++entity)
        if (const Lighting* light = lights.Find(entity); light != nullptr && light->lifeSpan > 0.0f)
            return true;
    return false;
}

using LevelPlay = std::function<void(TestGame&, LevelPlayer&)>;

// Plays the level from the level select, looking at the picture every few frames; the play's
// gtest assertions fail the test as in the level's own win test.
Play PlayAndLook(int level, const LevelPlay& play, bool lightCache)
{
    Play seen;
    const auto game = StartOnLevelSelect(ProgressUpTo(level, level >= 2));
    game->RasteriseSmall(PictureWidth, PictureHeight);
    sRendererSystem* renderer = game->coordinator->GetSystem<sRendererSystem>();
    renderer->options.useLightCache = lightCache;
    const std::function<void()> finish = game->afterFrame;
    game->afterFrame = [&] {
        if (finish)
            finish();
        if (++seen.frames % FramesBetweenLooks != 0)
            return;
        seen.looks.push_back({seen.frames, PictureHash(), WorldHash(*game->coordinator)});
        seen.cacheRead += renderer->LightCacheUse() != LightCache::Use::None ? 1 : 0;
        seen.explosionLit += ExplosionLit(*game->coordinator) ? 1 : 0;
    };
    if (!EnterLevel(*game, Levels[level]))
    {
        ADD_FAILURE() << Levels[level].file << " did not load";
        return seen;
    }
    LevelPlayer player(*game);
    play(*game, player);
    EXPECT_EQ(player.State(), GameState::Win) << Levels[level].name;
    game->afterFrame = finish;
    return seen;
}

void ExpectTheCacheChangesNoPixel(int level, const LevelPlay& play)
{
    const Play cached = PlayAndLook(level, play, true);
    if (::testing::Test::HasFatalFailure())
        return;
    const Play plain = PlayAndLook(level, play, false);
    ASSERT_EQ(cached.frames, plain.frames) << "the two plays went apart";
    ASSERT_EQ(cached.looks.size(), plain.looks.size());
    EXPECT_GT(cached.cacheRead, cached.looks.size() / 4) << "the cache was read at " << cached.cacheRead << " looks of "
                                                         << cached.looks.size();
    EXPECT_EQ(plain.cacheRead, 0);
    ::testing::Test::RecordProperty("looks", static_cast<int>(cached.looks.size()));
    ::testing::Test::RecordProperty("looks_reading_the_cache", cached.cacheRead);
    ::testing::Test::RecordProperty("looks_with_an_explosion", cached.explosionLit);
    int differing = 0;
    for (std::size_t i = 0; i < cached.looks.size(); ++i)
    {
        const Look& a = cached.looks[i];
        const Look& b = plain.looks[i];
        ASSERT_EQ(a.world, b.world) << "the two plays went apart by frame " << a.frame;
        if (a.picture != b.picture && ++differing <= 5)
            ADD_FAILURE() << Levels[level].name << ", frame " << a.frame << ": the picture read from the light cache "
                          << "differs from the one lit without it";
    }
    EXPECT_EQ(differing, 0) << "of " << cached.looks.size() << " looks (" << cached.explosionLit
                            << " of them with an explosion's light)";
}

void HuntWithThrows(TestGame&, LevelPlayer& player, int minutes)
{
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_EQ(player.HuntZombies(minutes * MinutesOfPlay, {}, true), GameState::Win);
}

// First a grenade on open ground a few steps ahead of the squad, toward the zombies, as a new
// player tries one; its light and its shake end before the view stands still again.
void ThrowOnOpenGroundThenHunt(TestGame& game, LevelPlayer& player, int minutes)
{
    ASSERT_TRUE(player.WaitUntilPlaying());
    player.SelectAll();
    const Vector2 squad = player.SquadCentre();
    const Vector2 pack = player.NearestPack();
    const float dx = pack.x - squad.x;
    const float dy = pack.y - squad.y;
    const float length = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
    player.AimThrow('Q', {squad.x + 200.0f * dx / length, squad.y + 200.0f * dy / length});
    player.ReleaseThrow();
    game.RunFrames(240);
    HuntWithThrows(game, player, minutes);
}
}

TEST(LightCachePlaythrough, TheAbandonedHouseLooksTheSameWithoutTheCache)
{
    ExpectTheCacheChangesNoPixel(0, PlayTheAbandonedHouseByItsTutorial);
}

TEST(LightCachePlaythrough, TheFarmhouseLooksTheSameWithoutTheCache)
{
    ExpectTheCacheChangesNoPixel(1, PlayTheFarmhouseByItsThrowingTutorial);
}

TEST(LightCachePlaythrough, TheWarehouseLooksTheSameWithoutTheCache)
{
    ExpectTheCacheChangesNoPixel(2, [](TestGame& game, LevelPlayer& player) { ThrowOnOpenGroundThenHunt(game, player, 2); });
}

TEST(LightCachePlaythrough, TheTownHallLooksTheSameWithoutTheCache)
{
    ExpectTheCacheChangesNoPixel(3, [](TestGame& game, LevelPlayer& player) { HuntWithThrows(game, player, 3); });
}
