/*
 * Maps world positions to grid cells and starts path searches over a PathGrid, and also gives the
 * reference neighbour expansion. All three entry points first pass through UsableMap, which
 * rejects a grid whose map cannot be indexed. FindPath only checks its inputs and hands the search
 * to the grid's kept PathSearchSpace. ExpandNeighbours takes its order and costs from GridSteps,
 * so its results match the fast search step for step.
 */
#include "engine/paths/PathSearch.h"
#include "engine/collision/GridSpec.h"
#include "engine/paths/GridSteps.h"
#include "engine/paths/PathGrid.h"
#include "engine/paths/PathSearchSpace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// The grid's map when it can be read safely: one character per cell of the grid.
const std::vector<char>* UsableMap(const PathGrid& owner)
{
    const GridSpec* grid = owner.Grid.get();
    // A grid with zero columns or rows is refused here, so the divisions by rows and columns in
    // WorldToCell never divide by zero.
    if (grid == nullptr || grid->columns == 0 || grid->rows == 0)
        return nullptr;
    // The product is taken in size_t. The equality means every index below columns * rows reads
    // inside the map.
    if (owner.OccupancyMap.size() != static_cast<std::size_t>(grid->columns) * grid->rows)
        return nullptr;
    return &owner.OccupancyMap;
}

bool Inside(const GridSpec& grid, Cell cell)
{
    return cell.x >= 0 && cell.y >= 0 && static_cast<std::uint32_t>(cell.x) < grid.columns &&
           static_cast<std::uint32_t>(cell.y) < grid.rows;
}
}

CellLookup WorldToCell(const PathGrid& owner, const Vector2& position)
{
    const std::vector<char>* map = UsableMap(owner);
    if (map == nullptr || std::isnan(position.x) || std::isnan(position.y))
        return {};
    const GridSpec& grid = *owner.Grid;
    // Integer cell sizes: a height of 100 over 200 rows gives 0, and the lookup fails.
    const std::uint32_t cellHeight = grid.height / grid.rows;
    const std::uint32_t cellWidth = grid.width / grid.columns;
    if (cellHeight == 0 || cellWidth == 0)
        return {};
    const float y = std::clamp(position.y, grid.originY, grid.originY + static_cast<float>(grid.height));
    const float x = std::clamp(position.x, grid.originX, grid.originX + static_cast<float>(grid.width));
    const int rows = static_cast<int>(grid.rows);
    const int columns = static_cast<int>(grid.columns);
    // A position clamped to the far edge would index one past the grid: origin 0, height 100, 10
    // rows gives 100 / 10 = 10, which is cut to row 9.
    const int row = std::min(static_cast<int>((y - grid.originY) / static_cast<float>(cellHeight)), rows - 1);
    const int column = std::min(static_cast<int>((x - grid.originX) / static_cast<float>(cellWidth)), columns - 1);
    auto free = [&](int c, int r) { return (*map)[static_cast<std::size_t>(r * columns + c)] != '1'; };
    if (free(column, row))
        return {true, column, row};
    if (column + 1 < columns && free(column + 1, row))
        return {true, column + 1, row};
    if (column > 0 && free(column - 1, row))
        return {true, column - 1, row};
    if (row + 1 < rows && free(column, row + 1))
        return {true, column, row + 1};
    if (row > 0 && free(column, row - 1))
        return {true, column, row - 1};
    // Even when no cell is found, the clamped cell is still reported.
    return {false, column, row};
}

void FindPath(const PathGrid& owner, Path& path, Cell start, Cell goal)
{
    path.clear();
    const std::vector<char>* map = UsableMap(owner);
    // The start may be blocked; only the goal is tested below.
    if (map == nullptr || start == goal || !Inside(*owner.Grid, start) || !Inside(*owner.Grid, goal))
        return;
    if ((*map)[static_cast<std::size_t>(goal.y) * owner.Grid->columns + static_cast<std::size_t>(goal.x)] == '1')
        return;
    // The owner keeps the working arrays, so that searches after the first allocate nothing but
    // the path.
    if (!owner.SearchSpace)
        owner.SearchSpace = std::make_unique<PathSearchSpace>();
    // Run expects an emptied path and start and goal inside the grid, which the lines above
    // ensure.
    owner.SearchSpace->Run(*map, static_cast<int>(owner.Grid->columns), static_cast<int>(owner.Grid->rows), start, goal,
                           path);
}

std::vector<PathNode> ExpandNeighbours(const PathNode& current, Cell goal, const PathGrid& owner,
                                       const std::vector<PathNode>* closed)
{
    std::vector<PathNode> found;
    const std::vector<char>* map = UsableMap(owner);
    if (map == nullptr || !Inside(*owner.Grid, {current.x, current.y}))
        return found;
    const int columns = static_cast<int>(owner.Grid->columns);
    const int rows = static_cast<int>(owner.Grid->rows);
    ForEachNeighbour(current.x, current.y, columns, rows, [&](int x, int y, bool diagonal) {
        const char look = (*map)[static_cast<std::size_t>(y * columns + x)];
        if (look == '1')
            return;
        // Each neighbour scans the whole closed list, so this costs the closed list's length per
        // neighbour.
        if (closed != nullptr &&
            std::any_of(closed->begin(), closed->end(), [&](const PathNode& node) { return node.x == x && node.y == y; }))
            return;
        PathNode node;
        node.x = x;
        node.y = y;
        node.h = std::abs(goal.x - x) + std::abs(goal.y - y);
        node.parentX = current.x;
        node.parentY = current.y;
        // From g 3, a diagonal step onto a '.' cell gives 3 + 4 = 7.
        node.g = current.g + StepCost(look, diagonal);
        found.push_back(node);
    });
    // Reversing the list puts the last-generated neighbour first, as the open list's front
    // insertion expects.
    std::reverse(found.begin(), found.end());
    return found;
}
