/*
 * Times the path search on the rooms grid that LevelGrid builds: a short route through one
 * doorway, a route from corner to corner, and a search whose goal is walled in so that no path
 * exists. Each case builds its grid once, outside the timed loop, and hands the same Path to every
 * search. The "cells" counter is the length of the path the last search left.
 */
#include "bench/LevelPathGrid.h"
#include "engine/collision/GridSpec.h"
#include "engine/paths/PathSearch.h"
#include "game/squad/bUniqueGrid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

void FindPathTypical(benchmark::State& state)
{
    const auto grid = LevelGrid(false);
    // Declared outside the loop, so each timed search writes into the same Path.
    Path path;
    for (auto _ : state)
    {
        // Across two rooms, through a doorway.
        FindPath(*grid, path, {3, 3}, {33, 18});
        benchmark::DoNotOptimize(path);
    }
    state.counters["cells"] = static_cast<double>(std::distance(path.begin(), path.end()));
}
BENCHMARK(FindPathTypical)->Unit(benchmark::kMicrosecond);

void FindPathAcrossTheLevel(benchmark::State& state)
{
    const auto grid = LevelGrid(false);
    Path path;
    for (auto _ : state)
    {
        // From near the top-left corner to near the bottom-right, so the route must cross the
        // walls at rows 12 and 24 and at columns 20 and 42, through their doorways at columns 5,
        // 25 and 45 and rows 6, 18 and 30.
        FindPath(*grid, path, {2, 2}, {60, 33});
        benchmark::DoNotOptimize(path);
    }
    state.counters["cells"] = static_cast<double>(std::distance(path.begin(), path.end()));
}
BENCHMARK(FindPathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

void FindPathWorstCaseNoPath(benchmark::State& state)
{
    // The goal is walled in: the search floods the level until its 801 rounds are spent.
    const auto grid = LevelGrid(true);
    Path path;
    for (auto _ : state)
    {
        FindPath(*grid, path, {2, 2}, {57, 31});
        benchmark::DoNotOptimize(path);
    }
    state.counters["cells"] = static_cast<double>(std::distance(path.begin(), path.end()));
}
BENCHMARK(FindPathWorstCaseNoPath)->Unit(benchmark::kMicrosecond);
}
