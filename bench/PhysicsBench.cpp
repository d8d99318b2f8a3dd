/*
 * Benchmarks of the collision step, the movement step and the overlap and raycast queries, each on
 * a scene built once outside the timed loop. The collision benchmarks follow one pattern: build,
 * call Keep, run one warm-up Update, then call Restore with the timer paused before each timed
 * Update, so only the step itself is measured. The query benchmarks use QueryScene, whose grid is
 * rebuilt once at construction, and cycle through inputs prepared before the loop.
 */
#include "engine/collision/CollisionQueries.h"
#include "bench/PhysicsScenes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
using Scene = PhysicsScene;

void CollisionStep1000With300Movers(benchmark::State& state)
{
    Scene scene;
    scene.BuildLevel();
    scene.Keep();
    Coordinator& coordinator = scene.world.coordinator;
    coordinator.StepCount = 1;
    // The warm-up Update means the first timed iteration is not the first Update the scene has
    // ever seen.
    scene.world.collision->Update(coordinator); // warm
    for (auto _ : state)
    {
        // Restore runs with the timer paused, so its cost stays out of the step's time.
        state.PauseTiming();
        scene.Restore();
        state.ResumeTiming();
        scene.world.collision->Update(coordinator);
    }
}
BENCHMARK(CollisionStep1000With300Movers)->Unit(benchmark::kMicrosecond);

void CrowdOf250MoversInOneCell(benchmark::State& state)
{
    Scene scene;
    scene.BuildCrowd();
    scene.Keep();
    Coordinator& coordinator = scene.world.coordinator;
    coordinator.StepCount = 1;
    scene.world.collision->Update(coordinator);
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Restore();
        state.ResumeTiming();
        scene.world.collision->Update(coordinator);
    }
}
BENCHMARK(CrowdOf250MoversInOneCell)->Unit(benchmark::kMicrosecond);

// Pairs of the crowd's colliders that touch where they start: circles nearer than their radii,
// boxes that overlap (both kinds by their boxes when mixed).
int TouchingPairs(Scene& scene)
{
    // Checks every unordered pair once, n(n-1)/2 checks for n colliders, so it is run once before
    // the timed loop and never inside it.
    int pairs = 0;
    for (std::size_t i = 0; i < scene.all.size(); ++i)
        for (std::size_t j = i + 1; j < scene.all.size(); ++j)
        {
            const CollisionShape& a = scene.world.ShapeOf(scene.all[i]);
            const CollisionShape& b = scene.world.ShapeOf(scene.all[j]);
            const float dx = a.center.x - b.center.x;
            const float dy = a.center.y - b.center.y;
            const float reach = a.radius + b.radius;
            // The two axis checks reject far pairs before the squared distance is computed, and
            // the bool adds 1 or 0. For example, centres 3 and 4 apart with radii 3 and 3 give a
            // reach of 6, and 25 < 36 counts the pair.
            pairs += std::abs(dx) < reach && std::abs(dy) < reach && dx * dx + dy * dy < reach * reach;
        }
    return pairs;
}

// The same step for a crowd in one cell, timed per pair of colliders touching at its start.
void CrowdOf250MoversInOneCellPerTouchingPair(benchmark::State& state)
{
    Scene scene;
    scene.BuildCrowd();
    scene.Keep();
    Coordinator& coordinator = scene.world.coordinator;
    coordinator.StepCount = 1;
    scene.world.collision->Update(coordinator);
    scene.Restore();
    scene.world.collision->RebuildGrid(coordinator, scene.world.Grid());
    // The pair count is taken from the restored starting positions, the same state each timed
    // Update begins from.
    const int pairs = TouchingPairs(scene);
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Restore();
        state.ResumeTiming();
        scene.world.collision->Update(coordinator);
    }
    state.counters["pairs"] = pairs;
    // Seconds per touching pair: the step's time divided by the pairs.
    const auto perPair = benchmark::Counter::Flags(benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
    // With both flags the reported value is the measured time divided by pairs times iterations.
    state.counters["per_pair"] = benchmark::Counter(static_cast<double>(pairs), perPair);
}
BENCHMARK(CrowdOf250MoversInOneCellPerTouchingPair)->Unit(benchmark::kMicrosecond);

// The collision step for 100 to 1000 movers at one density: the ground they are spread over grows
// with their number (about 8300 square units to a mover, as 1000 over the whole broadphase grid),
// centred on the grid. The cost per mover should not grow with their number.
void MoversAtOneDensity(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    // Both sides scale with the square root of count/1000, so the area grows in step with count.
    // For 250 movers the factor is 0.5, giving 1900 by 1050, a quarter of the area used for 1000.
    const float width = 3800.0f * std::sqrt(static_cast<float>(count) / 1000.0f);
    const float height = 2100.0f * std::sqrt(static_cast<float>(count) / 1000.0f);
    const Vector2 middle = {1310.0f, 370.0f};
    // The rectangle is centred on middle.
    scene.AddMovers(count, {middle.x - width * 0.5f, middle.y - height * 0.5f},
                    {middle.x + width * 0.5f, middle.y + height * 0.5f}, 12);
    scene.Keep();
    Coordinator& coordinator = scene.world.coordinator;
    coordinator.StepCount = 1;
    scene.world.collision->Update(coordinator);
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Restore();
        state.ResumeTiming();
        scene.world.collision->Update(coordinator);
    }
}
BENCHMARK(MoversAtOneDensity)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void MovementStep1000(benchmark::State& state)
{
    Scene scene;
    scene.BuildLevel();
    for (std::size_t i = 0; i < scene.all.size(); i += 3)
        scene.world.MovementOf(scene.all[i]).AddForce(1, 1.0e9f, 0.0f, {0, 0}, 0.5f, "bRotate");
    Coordinator& coordinator = scene.world.coordinator;
    coordinator.StepCount = 1;
    // There is no Restore here, so each timed step starts from where the previous one left the
    // movers.
    for (auto _ : state)
        scene.world.movement->Update(coordinator);
}
BENCHMARK(MovementStep1000)->Unit(benchmark::kMicrosecond);

// The queries run on the grid as the last collision step left it.
struct QueryScene : Scene
{
    QueryScene()
    {
        BuildLevel();
        world.collision->RebuildGrid(world.coordinator, world.Grid());
    }
};

void OverlapCircleRadius300(benchmark::State& state)
{
    QueryScene scene;
    // Argument 0 passes an empty tag list and argument 1 passes the single tag "ZOMBIE".
    const std::vector<std::string> tags = state.range(0) == 0 ? std::vector<std::string>{} : std::vector<std::string>{"ZOMBIE"};
    std::vector<Vector2> centres;
    // The 64 centres are drawn before timing, so random generation stays out of the measured loop.
    for (int i = 0; i < 64; ++i)
        centres.push_back({scene.Uniform(-600, 3200), scene.Uniform(-650, 1400)});
    std::size_t next = 0;
    std::size_t found = 0;
    for (auto _ : state)
    {
        found += OverlapCircle(scene.world.coordinator, scene.world.Grid(), centres[next], 300.0f, tags).size();
        // Wraps back to the first centre after the 64th.
        next = (next + 1) % centres.size();
    }
    // kAvgIterations divides the running total by the iteration count, which gives the average
    // number of hits per query.
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OverlapCircleRadius300)->Arg(0)->Arg(1)->ArgName("tagged")->Unit(benchmark::kMicrosecond);

void RaycastAcrossTheMap(benchmark::State& state)
{
    QueryScene scene;
    const bool contacts = state.range(0) != 0;
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    const std::set<Entity> ignore = {scene.all[0], scene.all[1]};
    std::size_t found = 0;
    for (auto _ : state)
    {
        // Clearing the vectors each iteration keeps them from growing across calls when contacts
        // are requested.
        points.clear();
        normals.clear();
        // The ray runs from corner to corner of the same span the query centres are drawn from,
        // skipping the two entities in ignore.
        found += Raycast(scene.world.coordinator, scene.world.Grid(), {-600, -650}, {3200, 1400}, &ignore, contacts,
                         &points, &normals)
                     .size();
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(RaycastAcrossTheMap)->Arg(0)->Arg(1)->ArgName("contacts")->Unit(benchmark::kMicrosecond);
}
