#include "DamageScenes.h"

#include "engine/components/Renderer.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/collision/GridSpec.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/bImageBehaviour.h"
#include "game/squad/bAOEdamage.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/WorldEffects.h"
#include "game/squad/bUniqueGrid.h"

#include <algorithm>
#include <cmath>

// Damage areas: who is hit, how often and how hard; growth; walls that shield; the end of an
// area's life. The characters of Areas.json keep a journal of the hits they take and start with
// 1000 health each.

namespace
{
const Vector2 AreaCentre{850, 550};
const char* const Characters[] = {"Soldier", "Zombie", "Both", "Crate", "Hidden", "Outsider"};

class AreasTest : public DamageGameTest
{
protected:
    // An area spawned at the centre and set up as a spawner does, before its first Update: it
    // reaches every character of the scene but the outsider, and never ends by itself.
    std::shared_ptr<bAOEdamage> SpawnArea(const std::string& prefab, float tick, float friendlyFire, float enemyFire,
                                          bool wallBounded)
    {
        const Entity entity = SpawnPrefabAt(World(), prefab, AreaCentre);
        auto area = World().GetBehaviourAs<bAOEdamage>(entity);
        area->Range = 300.0f;
        area->Damage = 10.0f;
        area->Duration = 0.0f;
        area->DamageTick = tick;
        area->FriendlyFire = friendlyFire;
        area->EnemyFire = enemyFire;
        area->WallBounded = wallBounded;
        return area;
    }

    float Lost(const std::string& character)
    {
        return 1000.0f - game->Behaviour<TestCharacter>(character)->CurrentHealth;
    }

    // The amounts of the hits the character took.
    std::vector<float> Hits(const std::string& character)
    {
        std::vector<float> amounts;
        for (const TestCharacter::Hit& hit : game->Behaviour<TestCharacter>(character)->hits)
            amounts.push_back(hit.amount);
        return amounts;
    }

    void Move(const std::string& character, Vector2 point) { PlaceEntityAt(World(), game->Find(character), point); }
};
}

// Damage 10 in every case; soldiers take it less FriendlyFire, zombies less EnemyFire, a
// character of both sides counts as a soldier, anything else takes it whole. Over 75 frames a
// tick of half a second hits at once and then about 30 and 60 frames later.
TEST_F(AreasTest, WhoIsHitHowOftenAndHowHard)
{
    using Amounts = std::vector<float>;
    const struct
    {
        const char* what;
        float tick, friendlyFire, enemyFire;
        bool wallBounded;
        Amounts hits[6]; // Soldier, Zombie, Both, Crate, Hidden, Outsider
    } cases[] = {
        {"a tick of half a second",
         0.5f, 0.25f, 0.5f, true,
         {{7.5f, 7.5f, 7.5f}, {5, 5, 5}, {7.5f, 7.5f, 7.5f}, {10, 10, 10}, {}, {}}},
        {"no tick: one pass only, and a late arrival is never hit",
         0.0f, 0.25f, 0.5f, true,
         {{7.5f}, {5}, {7.5f}, {10}, {}, {}}},
        {"full friendly fire, no walls: soldiers are called with 0",
         0.0f, 1.0f, 0.0f, false,
         {{0}, {10}, {0}, {10}, {10}, {}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("Areas.json");
        const Entity area = SpawnArea("Explosion_AOE", c.tick, c.friendlyFire, c.enemyFire, c.wallBounded)->entity;
        game->RunFrames(1);
        if (c.tick == 0.0f)
            Move("Outsider", {850, 450});
        game->RunFrames(74);
        for (std::size_t i = 0; i < std::size(Characters); ++i)
        {
            EXPECT_EQ(Hits(Characters[i]), c.hits[i]) << Characters[i];
            for (const TestCharacter::Hit& hit : game->Behaviour<TestCharacter>(Characters[i])->hits)
                EXPECT_EQ(hit.attacker, area) << Characters[i] << " is hit by the area";
        }
        EXPECT_EQ(Lost("Soldier"), c.friendlyFire == 1.0f ? 0.0f : 7.5f * static_cast<float>(c.hits[0].size()));
        EXPECT_TRUE(WorldIsSane(World()));
        game.reset();
    }
}

TEST_F(AreasTest, ACharacterThatComesBackOrComesIntoViewIsHitAtOnce)
{
    Start("Areas.json");
    SpawnArea("Explosion_AOE", 0.5f, 0.0f, 0.0f, true);
    game->RunFrames(10);
    EXPECT_EQ(Lost("Zombie"), 10.0f);

    // Out for a moment, back well before the half second is over: its timer starts anew. (The
    // area sees colliders where the last collision pass placed them: a frame after each move.)
    Move("Zombie", {200, 200});
    game->RunFrames(2);
    EXPECT_EQ(Lost("Zombie"), 10.0f);
    Move("Zombie", {800, 600});
    game->RunFrames(2);
    EXPECT_EQ(Lost("Zombie"), 20.0f);

    // The wall opens as a breached door does: out of the path grid.
    EXPECT_EQ(Lost("Hidden"), 0.0f);
    game->Behaviour<bUniqueGrid>("PathfindingGrid")->Grid->Remove(game->Find("Wall"));
    game->RunFrames(1);
    EXPECT_EQ(Lost("Hidden"), 10.0f);
}

TEST_F(AreasTest, GrowthRunsAtItsRateUpToTheMaximumAndNeverPastIt)
{
    Start("Growth.json");
    // Spawners overwrite the Range before the first fixed step; the rate stays the prefab's.
    game->Behaviour<bAOEdamage>("Respawned")->Range = 100.0f;
    game->Behaviour<bAOEdamage>("AboveMaxLowered")->Range = 100.0f;
    const struct
    {
        const char* area;
        float afterOneSecond, afterTwoSeconds;
    } cases[] = {
        {"Grows", 100, 150},          // 50 per second from 50
        {"Respawned", 150, 150},      // the same 50 per second from 100
        {"AtOnce", 150, 150},         // SizeDuration 0: full size at the first step
        {"AtOnceNegative", 150, 150}, // SizeDuration below 0: the same
        {"NoTime", 50, 50},           // no SizeDuration: no growth
        {"NoMax", 50, 50},            // SizeDuration without MaxSize is not read
        {"AboveMax", 200, 200},       // MaxSize below the Range: no growth
        {"AboveMaxLowered", 100, 100}, // a negative rate never grows nor shrinks
    };
    game->RunFrames(60);
    for (const auto& c : cases)
    {
        auto area = game->Behaviour<bAOEdamage>(c.area);
        EXPECT_NEAR(area->Range, c.afterOneSecond, 0.01f) << c.area;
    }
    game->RunFrames(60);
    for (const auto& c : cases)
    {
        auto area = game->Behaviour<bAOEdamage>(c.area);
        EXPECT_EQ(area->Range, c.afterTwoSeconds) << c.area;
        const Renderer* renderer = game->Component<Renderer>(c.area);
        // The drawn size follows the radius of an area that grew.
        if (c.afterTwoSeconds == 150.0f)
        {
            EXPECT_EQ(renderer->scaleX, 150.0f) << c.area;
        }
        EXPECT_TRUE(std::isfinite(renderer->scaleX) && std::isfinite(renderer->scaleY)) << c.area;
    }
    game->RunFrames(30);
    EXPECT_EQ(game->Behaviour<bAOEdamage>("Grows")->Range, 150.0f);
}

TEST_F(AreasTest, AFireEndsWithItsDurationOnceAndItsSoundStops)
{
    Start("Areas.json");
    const Entity entity = SpawnPrefabAt(World(), "Fire_AOE", AreaCentre);
    auto fire = World().GetBehaviourAs<bAOEdamage>(entity);
    fire->Duration = 0.5f;
    game->RunFrames(1);

    ASSERT_TRUE(fire->SoundStarted);
    EXPECT_TRUE(fire->SoundChannel.IsPlaying());
    const std::vector<Entity> markers = Instances("Fire_AOE_Indicator");
    ASSERT_EQ(markers.size(), 1u) << "an area named with \"Fire\" shows its marker";
    EXPECT_EQ(PositionOf(markers[0]).x, AreaCentre.x);
    EXPECT_EQ(World().GetComponent<Renderer>(markers[0])->scaleX, 120.0f) << "twice the Range";
    auto marker = World().GetBehaviourAs<bImageBehaviour>(markers[0]);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->ShowTimer, 0.5f);
    // Spawned during the area's Update, the marker may already have counted this frame's step.
    EXPECT_NEAR(marker->ShowTimerRemaining, 0.5f, 0.02f);
    EXPECT_TRUE(marker->DeleteWhenHide);

    int frames = 1;
    while (World().IsAlive(entity) && frames < 60)
    {
        game->RunFrames(1);
        ++frames;
    }
    EXPECT_FALSE(World().IsAlive(entity));
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_FALSE(fire->SoundChannel.IsPlaying()) << "the fire's loop stops with it";
    EXPECT_TRUE(Instances("Fire_AOE").empty());
    game->RunFrames(5);
    EXPECT_TRUE(Instances("Fire_AOE").empty());
}

TEST_F(AreasTest, TheFireMarkerDeletesItselfWhenTheFireEnds)
{
    Start("Areas.json");
    const Entity entity = SpawnPrefabAt(World(), "Fire_AOE", AreaCentre);
    World().GetBehaviourAs<bAOEdamage>(entity)->Duration = 0.5f;
    game->RunFrames(1);
    ASSERT_EQ(Instances("Fire_AOE_Indicator").size(), 1u);
    game->RunFrames(40);
    EXPECT_TRUE(Instances("Fire_AOE").empty());
    EXPECT_TRUE(Instances("Fire_AOE_Indicator").empty());
}

TEST_F(AreasTest, AnInactiveAreaIsHiddenAndFrozenUntilItIsActiveAgain)
{
    Start("Areas.json");
    auto area = SpawnArea("Explosion_AOE", 0.5f, 0.0f, 0.0f, true);
    area->Duration = 5.0f;
    area->active = false;
    const auto& drawn = World().GetSystem<sRendererSystem>()->entities;
    game->RunFrames(20);
    EXPECT_EQ(drawn.count(area->entity), 0u);
    EXPECT_EQ(Lost("Zombie"), 0.0f);
    EXPECT_EQ(area->Elapsed, 0.0f);

    area->active = true;
    game->RunFrames(1);
    EXPECT_EQ(drawn.count(area->entity), 1u);
    EXPECT_EQ(Lost("Zombie"), 10.0f);
    EXPECT_GT(area->Elapsed, 0.0f);
}

// However often it is updated before the destruction pass takes it, an area ends once.
TEST_F(AreasTest, AnAreaUpdatedAgainAfterItsEndDoesNothingMore)
{
    Start("Areas.json");
    auto area = SpawnArea("Explosion_AOE", 0.0f, 0.0f, 0.0f, false);
    area->Duration = 0.5f;
    game->RunFrames(1);
    EXPECT_EQ(Lost("Zombie"), 10.0f);
    area->Elapsed = 0.5f;
    area->HitOnce = false;
    area->Update(World());
    area->Update(World());
    EXPECT_EQ(std::count(World().PendingDestroy.begin(), World().PendingDestroy.end(), area->entity), 1);
    EXPECT_EQ(Lost("Zombie"), 10.0f) << "an ended area hits nobody";
    EXPECT_FALSE(area->SoundChannel.IsPlaying());
    game->RunFrames(1);
    EXPECT_FALSE(World().IsAlive(area->entity));
}
