// The path search side by side with Boost Graph's A* with the same costs, heuristic and round cap:
// part of bench_PeerBench (see PeerBench.cpp for how the rounds are timed and compared).
#include "bench/LevelPathGrid.h"
#include "bench/SideBySide.h"
#include "engine/paths/PathSearch.h"
#include "game/squad/bUniqueGrid.h"


#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using peer::SideBySide;


using PathGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                       boost::property<boost::edge_weight_t, int>>;
using PathVertex = boost::graph_traits<PathGraph>::vertex_descriptor;

// The path grid as a graph: an edge into every free neighbour (eight of them), weighted with the
// cost of entering it (straight 0 on ' ', 2 on '.'; diagonal 2 and 4).
PathGraph GraphOf(const bUniqueGrid& owner)
{
    const int columns = static_cast<int>(owner.Grid->columns);
    const int rows = static_cast<int>(owner.Grid->rows);
    PathGraph graph(static_cast<std::size_t>(columns * rows));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= columns || ny >= rows)
                        continue;
                    const char cell = owner.OccupancyMap[static_cast<std::size_t>(ny * columns + nx)];
                    if (cell == '1')
                        continue;
                    const bool diagonal = dx != 0 && dy != 0;
                    const int cost = (diagonal ? 2 : 0) + (cell == '.' ? 2 : 0);
                    boost::add_edge(static_cast<PathVertex>(y * columns + x), static_cast<PathVertex>(ny * columns + nx),
                                    cost, graph);
                }
    return graph;
}

class ManhattanToGoal : public boost::astar_heuristic<PathGraph, int>
{
public:
    ManhattanToGoal(int columns, Cell goal) : columns(columns), goal(goal) {}
    int operator()(PathVertex v) const
    {
        const int x = static_cast<int>(v) % columns;
        const int y = static_cast<int>(v) / columns;
        return std::abs(goal.x - x) + std::abs(goal.y - y);
    }

private:
    int columns;
    Cell goal;
};

struct GoalReached
{
};
struct RoundsSpent
{
};

// Ends the search at the goal, or when the 801st vertex taken from the open set is not the goal.
class CappedVisitor : public boost::default_astar_visitor
{
public:
    CappedVisitor(PathVertex goal, int* rounds) : goal(goal), rounds(rounds) {}
    void examine_vertex(PathVertex v, const PathGraph&)
    {
        if (v == goal)
            throw GoalReached();
        if (++*rounds >= 801)
            throw RoundsSpent();
    }

private:
    PathVertex goal;
    int* rounds;
};

// Boost's A* on the graph, its property maps kept from call to call.
struct TreeOfPaths
{
    const bUniqueGrid& owner;
    PathGraph graph;
    std::vector<PathVertex> predecessors;
    std::vector<int> distances;
    std::vector<int> costs;
    std::vector<boost::default_color_type> colours;

    explicit TreeOfPaths(const bUniqueGrid& owner)
        : owner(owner), graph(GraphOf(owner)), predecessors(boost::num_vertices(graph)),
          distances(boost::num_vertices(graph)), costs(boost::num_vertices(graph)),
          colours(boost::num_vertices(graph))
    {
    }

    // The cells from the one after start to the goal, or none.
    std::vector<Cell> Find(Cell start, Cell goal)
    {
        const int columns = static_cast<int>(owner.Grid->columns);
        const PathVertex from = static_cast<PathVertex>(start.y * columns + start.x);
        const PathVertex to = static_cast<PathVertex>(goal.y * columns + goal.x);
        std::vector<Cell> path;
        if (from == to || owner.OccupancyMap[to] == '1')
            return path;
        int rounds = 0;
        try
        {
            boost::astar_search(graph, from, ManhattanToGoal(columns, goal),
                                boost::visitor(CappedVisitor(to, &rounds))
                                    .predecessor_map(predecessors.data())
                                    .distance_map(distances.data())
                                    .rank_map(costs.data())
                                    .color_map(colours.data()));
        }
        catch (const GoalReached&)
        {
            for (PathVertex v = to; v != from; v = predecessors[v])
                path.push_back({static_cast<int>(v) % columns, static_cast<int>(v) / columns});
            std::reverse(path.begin(), path.end());
        }
        catch (const RoundsSpent&)
        {
        }
        return path;
    }
};

// A path is sound when every step moves to a neighbouring cell that is not blocked and it ends at
// the goal.
bool Sound(const bUniqueGrid& owner, Cell start, Cell goal, const std::vector<Cell>& path)
{
    if (path.empty())
        return true;
    Cell at = start;
    for (const Cell& next : path)
    {
        if (std::abs(next.x - at.x) > 1 || std::abs(next.y - at.y) > 1 || next == at ||
            owner.OccupancyMap[static_cast<std::size_t>(next.y) * owner.Grid->columns + static_cast<std::size_t>(next.x)] ==
                '1')
            return false;
        at = next;
    }
    return at == goal;
}

void FindPathSideBySide(benchmark::State& state)
{
    struct Case
    {
        bool enclosed;
        Cell start;
        Cell goal;
    };
    // Through a doorway, across the level, and a walled-in goal that spends all 801 rounds.
    const Case cases[] = {{false, {3, 3}, {33, 18}}, {false, {2, 2}, {60, 33}}, {true, {2, 2}, {57, 31}}};
    const Case& c = cases[state.range(0)];
    const auto owner = LevelGrid(c.enclosed);
    TreeOfPaths peer(*owner);
    Path path;
    std::vector<Cell> engineCells;
    std::vector<Cell> peerCells;
    constexpr int Batch = 16;
    SideBySide timing(Batch);
    for (auto _ : state)
    {
        timing.Round(
            [&] {
                for (int i = 0; i < Batch; ++i)
                    FindPath(*owner, path, c.start, c.goal);
            },
            [&] {
                for (int i = 0; i < Batch; ++i)
                    peerCells = peer.Find(c.start, c.goal);
            });
        engineCells.assign(path.begin(), path.end());
        if (engineCells.empty() != peerCells.empty() || !Sound(*owner, c.start, c.goal, engineCells) ||
            !Sound(*owner, c.start, c.goal, peerCells))
        {
            state.SkipWithError("FindPath: the engine and Boost's A* disagree");
            return;
        }
    }
    state.counters["engine_cells"] = static_cast<double>(engineCells.size());
    state.counters["peer_cells"] = static_cast<double>(peerCells.size());
    timing.Report(state);
}
BENCHMARK(FindPathSideBySide)->Arg(0)->Arg(1)->Arg(2)->ArgName("case")->Iterations(300);
}
