// The sight queries look only near their shape, and must answer exactly as the whole-band walk
// they replaced (kept behind SightQueriesWalkWholeBands). Two copies of a random world, one on each
// walk, are stepped side by side: plain zombies choose soldiers, chase them and bump into walls,
// crates, glass, triggers, posts and each other, in and beyond the broadphase grid, while the
// soldiers walk circles. Every frame the two must agree on every choice and every position; the
// soldiers' own sight and the other zombies' view are compared query by query on the way.
#include "support/game/GameWorlds.h"

#include "engine/platform/sound/sSoundSystem.h"
#include "game/squad/LineOfSight.h"
#include "game/squad/SpitterSharedState.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"
#include "game/squad/bZombieBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Runs what follows with one walk or the other, and restores the default.
class WholeBands
{
public:
    // Writes the shared flag that every sight query reads, so it holds for all queries made while
    // the guard lives; the destructor writes false rather than the value found on entry, and
    // copying is deleted so no second object resets it.
    explicit WholeBands(bool on) { SightQueriesWalkWholeBands() = on; }
    ~WholeBands() { SightQueriesWalkWholeBands() = false; }
    WholeBands(const WholeBands&) = delete;
    WholeBands& operator=(const WholeBands&) = delete;
};

bool SameBits(const Vector2& a, const Vector2& b)
{
    return std::memcmp(&a, &b, sizeof(Vector2)) == 0;
}

// Two worlds built from the same seed draw the same numbers in the same order, so they start with
// the same entities in the same places, and their soldiers and zombies vectors line up index for
// index.
struct SightWorld
{
    GamePhysicsWorld world;
    std::mt19937 random;
    std::vector<std::shared_ptr<bPlayerBehaviour>> soldiers;
    std::vector<std::shared_ptr<bZombieBehaviour>> zombies;
    std::vector<Entity> things;
    int frame = 0;

    // A fresh distribution on each call draws from [low, high) and advances the shared generator,
    // so every draw the constructor makes must happen in the same order in both copies.
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    // Anywhere on the broadphase grid and a little beyond its edges.
    Vector2 Anywhere() { return {Uniform(-800, 3400), Uniform(-850, 1600)}; }

    explicit SightWorld(unsigned seed) : random(seed)
    {
        Coordinator& coordinator = world.coordinator;
        // Ninety fixed things, six kinds in turn by i % 6: walls at 0 and 1, then a crate, a glass
        // pane, a post and a circular zone. Zones alternate by i % 12: i = 5, 17, 29 and so on
        // make a PICKUP that is not a trigger, while i = 11, 23, 35 and so on make an ATRIG
        // trigger.
        for (int i = 0; i < 90; ++i)
        {
            const Vector2 at = Anywhere();
            // Both sizes are drawn for every kind, even for those that use only the width, so each
            // thing consumes the same draws.
            const Vector2 size = {Uniform(20, 260), Uniform(20, 260)};
            Entity e = NO_ENTITY;
            switch (i % 6)
            {
            case 0:
            case 1:
                e = world.Collider("Wall", ColliderRectangle, at, size, {}, {"WALL"});
                break;
            case 2:
                // Square crates at 0.3 of the drawn width: a width of 200 gives a 60 by 60 crate.
                e = world.Collider("Crate", ColliderRectangle, at, {size.x * 0.3f, size.x * 0.3f}, {}, {"CRATE"});
                break;
            case 3:
                e = world.Collider("WindowGlass", ColliderRectangle, at, {size.x, 10}, {}, {"WALL"});
                break;
            case 4:
                e = world.Collider("Post", ColliderLineSegment, at, {size.x, 4}, {}, {"WALL"});
                world.TransformOf(e).rotation = Uniform(0.0f, 3.1f);
                break;
            default:
                e = world.Collider("Zone", ColliderCircle, at, {size.x, size.x}, {},
                                   {i % 12 == 5 ? "PICKUP" : "ATRIG"});
                world.CollisionOf(e).isTrigger = i % 12 != 5;
                break;
            }
            // Zero speed keeps the fixed things from being moved by contacts.
            world.MovementOf(e).Speed = 0.0f;
            things.push_back(e);
        }
        coordinator.SystemManager.RegisterSystem<sSoundSystem>();
        const Entity gridEntity = world.Thing("PathfindingGrid", {0, 0}, {"GRID"});
        auto grid = world.Attach<bUniqueGrid>(gridEntity);
        // The grid spans x from -630 to -630 + 120 * 32 = 3210 and y from -700 to -700 + 66 * 32 =
        // 1412, while Anywhere reaches -800 to 3400 and -850 to 1600, so some things and actors
        // start outside it on every side.
        grid->GridOrigin_X = -630.0f;
        grid->GridOrigin_Y = -700.0f;
        grid->TileSize = 32.0f;
        grid->Columns = 120;
        grid->Rows = 66;
        grid->RegisterTag = "WALL";
        // The collision grid is built from the fixed things before the pathfinding grid wakes, and
        // is rebuilt once the soldiers and zombies exist.
        world.collision->RebuildGrid(coordinator, world.Grid());
        grid->Awake(coordinator);
        for (int s = 0; s < 4; ++s)
        {
            const Entity entity =
                world.Collider("Player_" + std::to_string(s + 1), ColliderCircle, Anywhere(), {40, 40}, {}, {"PLAYER"});
            world.MovementOf(entity).Speed = 150.0f;
            auto soldier = world.Attach<bPlayerBehaviour>(entity);
            soldier->Invulnerable = true;
            soldier->TriggerRange = Uniform(400, 700);
            soldier->Start(coordinator);
            soldiers.push_back(soldier);
            // LivingPlayers is one shared set: both worlds of a pair add their soldiers to it, and
            // either world's destructor empties it.
            LivingPlayers().insert(entity);
        }
        for (int i = 0; i < 150; ++i)
        {
            const Entity entity = world.Collider("Zombie", ColliderCircle, Anywhere(), {40, 40}, {}, {"ENEMY"});
            auto zombie = world.Attach<bZombieBehaviour>(entity);
            zombie->MaxHealth = zombie->CurrentHealth = 100.0f;
            zombie->Invulnerable = true;
            zombie->TriggerRange = Uniform(250, 800);
            zombie->DamageRate = 2;
            zombie->AttackRange = 60.0f;
            // Kept equal to AttackRange squared, 60 * 60 = 3600.
            zombie->AttackRangeSquared = 3600.0f;
            zombie->Start(coordinator);
            zombies.push_back(zombie);
        }
        world.collision->RebuildGrid(coordinator, world.Grid());
    }

    ~SightWorld() { LivingPlayers().clear(); }

    // One frame as the game runs it: behaviours, then the collision and movement steps.
    void Frame()
    {
        Coordinator& coordinator = world.coordinator;
        ++frame;
        for (std::size_t s = 0; s < soldiers.size(); ++s)
        {
            // The heading turns 0.02 radians a frame, a full circle in about 314 frames, with the
            // soldiers 1.6 radians apart, at a steady speed of 150.
            const float angle = static_cast<float>(frame) * 0.02f + static_cast<float>(s) * 1.6f;
            world.MovementOf(soldiers[s]->entity).velocity = {150.0f * std::cos(angle), 150.0f * std::sin(angle)};
        }
        // Only zombie behaviours run; soldiers move by the velocity set above, then collision
        // resolves contacts before movement applies them.
        for (const auto& zombie : zombies)
            zombie->Update(coordinator);
        world.collision->Update(coordinator);
        world.movement->Update(coordinator);
    }
};

// What the soldiers and the other zombies ask of the world this frame, asked with both walks.
void ExpectTheQueriesAgree(SightWorld& scene, std::mt19937& random)
{
    Coordinator& coordinator = scene.world.coordinator;
    GridSpec& grid = scene.world.Grid();
    // Which zombies are looked at comes from the caller's generator, not the worlds', so the
    // checks never shift the worlds' random draws.
    std::uniform_int_distribution<std::size_t> anyZombie(0, scene.zombies.size() - 1);
    for (const auto& soldier : scene.soldiers)
    {
        const Vector2 centre = scene.world.TransformOf(soldier->entity).position;
        for (const std::vector<std::string>& tags : {std::vector<std::string>{"ENEMY", "TARGETABLE"},
                                                     std::vector<std::string>{}})
        {
            // Indexed by the bool: [0] holds the narrow walk's answer and [1] the whole-band
            // walk's. Both tag filters, ENEMY with TARGETABLE and no tags at all, are tried.
            std::vector<Entity> seen[2];
            for (bool whole : {false, true})
            {
                WholeBands walk(whole);
                CircleHits(coordinator, grid, centre, soldier->TriggerRange, tags, seen[whole]);
            }
            ASSERT_EQ(seen[0], seen[1]) << "what a soldier sees around it";
        }
        for (int look = 0; look < 6; ++look)
        {
            const auto& zombie = scene.zombies[anyZombie(random)];
            const Vector2 at = scene.world.TransformOf(zombie->entity).position;
            int sight[2] = {0, 0};
            bool view[2] = {false, false};
            bool between[2] = {false, false};
            for (bool whole : {false, true})
            {
                WholeBands walk(whole);
                // All three queries run once per walk from the same positions, since nothing moves
                // between the two passes.
                sight[whole] = soldier->LineOfSight(coordinator, grid, at, zombie->entity);
                view[whole] = HasLineOfSight(*zombie, coordinator, at, soldier->entity);
                between[whole] = HasLineOfSightBetween(coordinator, zombie->entity, soldier->entity, grid);
            }
            ASSERT_EQ(sight[0], sight[1]) << "a soldier's line of sight";
            ASSERT_EQ(view[0], view[1]) << "a charger's or spitter's view";
            ASSERT_EQ(between[0], between[1]) << "a plain zombie's view";
        }
    }
}
}

TEST(SightDifferential, ZombiesChooseAndMoveExactlyAsWithTheWholeBandWalk)
{
    // Each of three seeds builds a fresh pair; ResetSpitterSharedState runs before each pair and
    // after the last, so shared spitter state from one seed does not carry into the next.
    for (unsigned seed : {3u, 17u, 29u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ResetSpitterSharedState();
        SightWorld narrow(seed);
        SightWorld whole(seed);
        // A separate generator for choosing which zombies to look at, seeded alike but apart from
        // both worlds.
        std::mt19937 looks(seed);
        int chosen = 0;
        for (int frame = 0; frame < 240; ++frame)
        {
            // The narrow world steps under the default walk and the whole world inside the guard,
            // which switches back to the default before the queries.
            narrow.Frame();
            {
                WholeBands walk(true);
                whole.Frame();
            }
            // Queries are asked only of the narrow world, once with each walk, after every frame.
            ExpectTheQueriesAgree(narrow, looks);
            for (std::size_t z = 0; z < narrow.zombies.size(); ++z)
            {
                const bZombieBehaviour& a = *narrow.zombies[z];
                const bZombieBehaviour& b = *whole.zombies[z];
                ASSERT_EQ(a.Target, b.Target) << "zombie " << z << " at frame " << frame;
                ASSERT_EQ(a.ZombieState, b.ZombieState) << "zombie " << z << " at frame " << frame;
                ASSERT_TRUE(SameBits(narrow.world.TransformOf(a.entity).position,
                                     whole.world.TransformOf(b.entity).position))
                    << "zombie " << z << " at frame " << frame;
                // Counts zombie-frames with a target: per seed, more than 240 * 5 = 1200 means
                // that, on average, over five of the 150 zombies had chosen a soldier each frame.
                chosen += a.Target != NO_ENTITY;
            }
        }
        // The worlds are busy enough to mean something: zombies did choose soldiers.
        EXPECT_GT(chosen, 240 * 5);
    }
    ResetSpitterSharedState();
}
