/*
 * Builds a breadth-first walk over the level's occupancy grid and answers path questions from it.
 * The constructor fills steps and cameFrom for cells numbered c + columns * r. steps holds the
 * walk length from the nearest start, or -1 when unreached; cameFrom holds the previous cell on a
 * shortest walk. Steps, Toward and NearSide map a point to a cell through FreeCellAt and read
 * those arrays, while ClearLine samples the grid directly. A grid that fails the checks leaves
 * columns at 0, and each query then finds nothing.
 */
#include "support/game/PathMap.h"

#include "engine/collision/GridSpec.h"
#include "game/squad/bUniqueGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

PathMap::PathMap(const bUniqueGrid& grid, const std::vector<Vector2>& from) : grid(grid)
{
    if (grid.Grid == nullptr || grid.Grid->columns == 0 || grid.Grid->rows == 0)
        return;
    columns = static_cast<int>(grid.Grid->columns);
    rows = static_cast<int>(grid.Grid->rows);
    cellWidth = static_cast<float>(grid.Grid->width / grid.Grid->columns);
    cellHeight = static_cast<float>(grid.Grid->height / grid.Grid->rows);
    // The occupancy map must hold exactly one entry per cell; otherwise every query answers as for
    // an empty grid.
    if (cellWidth <= 0.0f || cellHeight <= 0.0f || grid.OccupancyMap.size() != static_cast<std::size_t>(columns * rows))
    {
        columns = rows = 0;
        return;
    }
    steps.assign(static_cast<std::size_t>(columns * rows), -1);
    cameFrom.assign(steps.size(), -1);
    std::deque<int> todo;
    // Starts that share a cell are seeded once, at step 0. While this loop runs, steps holds only
    // -1s, so FreeCellAt takes the first free cell its ring scan meets.
    for (const Vector2& point : from)
        if (const int cell = FreeCellAt(point); cell >= 0 && steps[static_cast<std::size_t>(cell)] < 0)
        {
            steps[static_cast<std::size_t>(cell)] = 0;
            todo.push_back(cell);
        }
    // Queue order with unit steps means each cell is first reached by a shortest walk, so its step
    // is final when set.
    while (!todo.empty())
    {
        const int cell = todo.front();
        todo.pop_front();
        const int c = cell % columns;
        const int r = cell / columns;
        // Only the four straight neighbours are used, so there are no diagonal moves and a step is
        // always one cell across.
        const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (const auto& [nc, nr] : next)
        {
            if (nc < 0 || nr < 0 || nc >= columns || nr >= rows)
                continue;
            const int n = nc + columns * nr;
            if (steps[static_cast<std::size_t>(n)] >= 0 || Blocked(n))
                continue;
            steps[static_cast<std::size_t>(n)] = steps[static_cast<std::size_t>(cell)] + 1;
            cameFrom[static_cast<std::size_t>(n)] = cell;
            todo.push_back(n);
        }
    }
}

bool PathMap::Blocked(int cell) const
{
    // Only '1' blocks; any other character is free.
    return grid.OccupancyMap[static_cast<std::size_t>(cell)] == '1';
}

Vector2 PathMap::Centre(int cell) const
{
    // For example, cell 7 of a 5-column grid is column 2, row 1, so its centre lies at origin +
    // (2.5 widths, 1.5 heights).
    return {grid.Grid->originX + (static_cast<float>(cell % columns) + 0.5f) * cellWidth,
            grid.Grid->originY + (static_cast<float>(cell / columns) + 0.5f) * cellHeight};
}

int PathMap::FreeCellAt(Vector2 point) const
{
    if (columns == 0 || !std::isfinite(point.x) || !std::isfinite(point.y))
        return -1;
    // floor puts a point just left of the origin in column -1, where truncation would put it in
    // column 0.
    const int c = static_cast<int>(std::floor((point.x - grid.Grid->originX) / cellWidth));
    const int r = static_cast<int>(std::floor((point.y - grid.Grid->originY) / cellHeight));
    if (c >= 0 && r >= 0 && c < columns && r < rows && !Blocked(c + columns * r))
        return c + columns * r;
    // Else the free cell nearest to it, up to two away, and of equally near ones the one nearest
    // by the walk (a door's cells have free cells on both sides, and the near side is the one
    // that counts).
    const auto reach = [&](int of) { return steps.empty() ? -1 : steps[static_cast<std::size_t>(of)]; };
    int found = -1;
    // Ring 1 and ring 2 are the cells one and two away, counting diagonals. Ring 2 is searched
    // only while nothing reachable has been found.
    for (int ring = 1; ring <= 2 && (found < 0 || reach(found) < 0); ++ring)
        for (int dr = -ring; dr <= ring; ++dr)
            for (int dc = -ring; dc <= ring; ++dc)
            {
                const int nc = c + dc;
                const int nr = r + dr;
                if (std::max(std::abs(dc), std::abs(dr)) != ring || nc < 0 || nr < 0 || nc >= columns || nr >= rows ||
                    Blocked(nc + columns * nr))
                    continue;
                const int cell = nc + columns * nr;
                // Any free cell beats none, and a reachable cell beats an unreachable one. Among
                // reachable cells the fewer steps win, and on a tie the first one scanned stays.
                if (found < 0 || (reach(cell) >= 0 && (reach(found) < 0 || reach(cell) < reach(found))))
                    found = cell;
            }
    return found;
}

Vector2 PathMap::NearSide(Vector2 to) const
{
    const int cell = FreeCellAt(to);
    return cell < 0 ? to : Centre(cell);
}

int PathMap::Steps(Vector2 to) const
{
    const int cell = FreeCellAt(to);
    // FreeCellAt returns -1 when columns is 0, so steps is never indexed while empty.
    return cell < 0 ? -1 : steps[static_cast<std::size_t>(cell)];
}

Vector2 PathMap::Toward(Vector2 to, int stepsAlong) const
{
    int cell = FreeCellAt(to);
    if (cell < 0 || steps[static_cast<std::size_t>(cell)] < 0)
        return to;
    // When the target is already within range, the point itself is returned, not a cell centre.
    if (steps[static_cast<std::size_t>(cell)] <= stepsAlong)
        return to;
    // Each cameFrom hop lowers steps by exactly one, so the walk back stops at stepsAlong. For
    // example, a target 10 steps away with stepsAlong 3 takes 7 hops.
    while (steps[static_cast<std::size_t>(cell)] > stepsAlong)
        cell = cameFrom[static_cast<std::size_t>(cell)];
    return Centre(cell);
}

bool PathMap::ClearLine(Vector2 from, Vector2 to) const
{
    if (columns == 0)
        return false;
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int samples = std::max(1, static_cast<int>(length / (0.25f * cellWidth)));
    for (int i = 0; i <= samples; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const int c = static_cast<int>(std::floor((from.x + (to.x - from.x) * t - grid.Grid->originX) / cellWidth));
        const int r = static_cast<int>(std::floor((from.y + (to.y - from.y) * t - grid.Grid->originY) / cellHeight));
        // A sample outside the grid counts as blocked.
        if (c < 0 || r < 0 || c >= columns || r >= rows || Blocked(c + columns * r))
            return false;
    }
    return true;
}
