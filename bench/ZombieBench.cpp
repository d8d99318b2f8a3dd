#include "tests/support/game/ZombieCrowd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{
// Every zombie's Update in the zombies' worst frame (see ZombieCrowd): sixty zombies around four
// soldiers they cannot see, chargers whose soldier is out of reach and spitters with nowhere to
// hide, frame after frame.
void SixtyZombiesAroundFourSoldiers(benchmark::State& state)
{
    ZombieCrowd crowd;
    for (int frame = 0; frame < 10; ++frame)
        crowd.Frame();
    for (auto _ : state)
        crowd.Frame();
    int searching = 0;
    int hiding = 0;
    for (const auto& charger : crowd.chargers)
        searching += charger->ChargerState == bChargerZombie::StateSearching && charger->Path.empty();
    for (const auto& spitter : crowd.spitters)
        hiding += spitter->Threat != NO_ENTITY && !spitter->HidingSpotFound;
    state.counters["chargersWithoutPath"] = searching;
    state.counters["spittersWithoutSpot"] = hiding;
    state.counters["walls"] = crowd.walls;
}
BENCHMARK(SixtyZombiesAroundFourSoldiers)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// Plain zombies chasing four soldiers at the same density whatever their number: the ground grows
// with the crowd (about 85 by 85 units to a zombie, with one wall to every 61 zombies), the soldiers
// stand in its middle and every zombie starts after the soldier nearest to it. Those within their
// range of a soldier let it go and choose afresh every other frame; the others follow. 978 zombies
// is all that fit beside the soldiers and walls under the entity limit.
struct ChasingCrowd
{
    GamePhysicsWorld world;
    std::mt19937 random{5};
    std::vector<std::shared_ptr<bZombieBehaviour>> zombies;
    std::vector<std::shared_ptr<bPlayerBehaviour>> soldiers;

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

    explicit ChasingCrowd(int count)
    {
        Coordinator& coordinator = world.coordinator;
        // The ground: a 16:9 rectangle of count x 7200 square units around the middle of the
        // broadphase grid.
        const float width = std::sqrt(static_cast<float>(count) * 7200.0f * 16.0f / 9.0f);
        const float height = width * 9.0f / 16.0f;
        const Vector2 middle = {1310.0f, 370.0f};
        const Vector2 low = {middle.x - width * 0.5f, middle.y - height * 0.5f};
        const Vector2 high = {middle.x + width * 0.5f, middle.y + height * 0.5f};

        const int walls = std::max(2, count * 16 / 978);
        for (int i = 0; i < walls; ++i)
        {
            const bool upright = i % 2 == 0;
            const Vector2 size = {upright ? 20.0f : Uniform(60, 200), upright ? Uniform(60, 200) : 20.0f};
            world.Collider("Wall", ColliderRectangle, {Uniform(low.x, high.x), Uniform(low.y, high.y)}, size, {},
                           {"WALL"});
        }
        coordinator.SystemManager.RegisterSystem<sSoundSystem>();
        const Entity gridEntity = world.Thing("PathfindingGrid", {0, 0}, {"GRID"});
        auto grid = world.Attach<bUniqueGrid>(gridEntity);
        grid->GridOrigin_X = -630.0f;
        grid->GridOrigin_Y = -700.0f;
        grid->TileSize = 32.0f;
        grid->Columns = 120;
        grid->Rows = 66;
        grid->RegisterTag = "WALL";
        world.collision->RebuildGrid(coordinator, world.Grid());
        grid->Awake(coordinator);
        const Vector2 posts[] = {{middle.x - 160, middle.y - 90}, {middle.x + 160, middle.y - 90},
                                 {middle.x - 160, middle.y + 90}, {middle.x + 160, middle.y + 90}};
        for (int s = 0; s < 4; ++s)
        {
            const Entity entity =
                world.Collider("Player_" + std::to_string(s + 1), ColliderCircle, posts[s], {40, 40}, {}, {"PLAYER"});
            auto soldier = world.Attach<bPlayerBehaviour>(entity);
            soldier->WeaponStats = WeaponFiguresOf(WeaponType::M4A1);
            soldier->Invulnerable = true;
            soldier->Start(coordinator);
            soldiers.push_back(soldier);
            LivingPlayers().insert(entity);
        }
        for (int i = 0; i < count; ++i)
        {
            const Vector2 at = {Uniform(low.x, high.x), Uniform(low.y, high.y)};
            const Entity entity = world.Collider("Zombie", ColliderCircle, at, {40, 40}, {}, {"ENEMY"});
            auto zombie = world.Attach<bZombieBehaviour>(entity);
            zombie->MaxHealth = zombie->CurrentHealth = 100.0f;
            zombie->Invulnerable = true;
            zombie->TriggerRange = 420.0f;
            zombie->DamageRate = 2;
            zombie->AttackRange = 60.0f;
            zombie->AttackRangeSquared = 3600.0f;
            zombie->Start(coordinator);
            double nearest = 0.0;
            for (const auto& soldier : soldiers)
            {
                const Vector2 post = world.TransformOf(soldier->entity).position;
                const double distance = std::hypot(post.x - at.x, post.y - at.y);
                if (zombie->Target == NO_ENTITY || distance < nearest)
                {
                    zombie->Target = soldier->entity;
                    nearest = distance;
                }
            }
            zombie->ZombieState = bZombieBehaviour::StateChasing;
            zombies.push_back(zombie);
        }
        world.collision->RebuildGrid(coordinator, world.Grid());
    }

    ~ChasingCrowd() { LivingPlayers().clear(); }

    void Frame()
    {
        for (const auto& zombie : zombies)
            zombie->Update(world.coordinator);
    }
};

// Every plain zombie's Update in one frame, for 100 to 978 zombies at the same density: the cost
// per zombie should not grow with the crowd.
void PlainZombiesChasingFourSoldiers(benchmark::State& state)
{
    ChasingCrowd crowd(static_cast<int>(state.range(0)));
    for (int frame = 0; frame < 10; ++frame)
        crowd.Frame();
    for (auto _ : state)
        crowd.Frame();
    int chasing = 0;
    for (const auto& zombie : crowd.zombies)
        chasing += zombie->Target != NO_ENTITY;
    state.counters["withTarget"] = chasing;
}
BENCHMARK(PlainZombiesChasingFourSoldiers)->Arg(100)->Arg(250)->Arg(500)->Arg(978)->Unit(benchmark::kMicrosecond);
}
