/*
 * Maps world positions to cells of a path grid and back, and moves along a path one frame at a
 * time. Each cell's size is the grid's width and height divided by its column and row counts in
 * whole numbers. CellCentre and StartCellOf therefore share the same truncated lattice.
 * StepAlongPath steers toward CellCentre of the path's front cell and pops cells as they are
 * reached.
 */
#include "game/squad/GridPaths.h"

#include "engine/collision/GridSpec.h"
#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/sIdentifierSystem.h"
#include "game/squad/VectorHelpers.h"
#include "game/squad/bUniqueGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

Vector2 CellCentre(const GridSpec& grid, const Cell& cell)
{
    // Integer division: a 100-wide grid of 3 columns gives cells 33 wide, so column 2's centre is
    // 2*33 + 16.5 = 82.5 past originX.
    const std::uint32_t cellWidth = grid.width / grid.columns;
    const std::uint32_t cellHeight = grid.height / grid.rows;
    return {static_cast<float>(cell.x) * static_cast<float>(cellWidth) + grid.originX +
                static_cast<float>(cellWidth) * 0.5f,
            static_cast<float>(cell.y) * static_cast<float>(cellHeight) + grid.originY +
                static_cast<float>(cellHeight) * 0.5f};
}

bool StartCellOf(const GridSpec& grid, const Vector2& position, Cell& cell)
{
    const std::uint32_t cellWidth = grid.width / grid.columns;
    const std::uint32_t cellHeight = grid.height / grid.rows;
    // Returns before dividing so that a grid with fewer width units than columns, or a NaN
    // position, never reaches the float-to-int casts below.
    if (cellWidth == 0 || cellHeight == 0 || std::isnan(position.x) || std::isnan(position.y))
        return false;
    // Clamping keeps positions outside the grid on its border cells, so neither index below can be
    // negative.
    const float x = std::clamp(position.x, grid.originX, grid.originX + static_cast<float>(grid.width));
    const float y = std::clamp(position.y, grid.originY, grid.originY + static_cast<float>(grid.height));
    // The min caps the far edge. With width 100 and 33-wide columns, x = originX + 100 gives
    // 100/33 = 3, which becomes column 2.
    cell.x = std::min(static_cast<int>((x - grid.originX) / static_cast<float>(cellWidth)),
                      static_cast<int>(grid.columns) - 1);
    cell.y = std::min(static_cast<int>((y - grid.originY) / static_cast<float>(cellHeight)),
                      static_cast<int>(grid.rows) - 1);
    return true;
}

bUniqueGrid* FindPathGrid(Coordinator& coordinator)
{
    const auto [found, gridEntity] =
        coordinator.GetSystem<sIdentifierSystem>()->FindEntityByName(coordinator, "PathfindingGrid");
    if (!found)
        Assert("PATHFINDING GRID NOT FOUND");
    // The shared_ptr from GetBehaviourAs is a temporary, so the raw pointer stays valid only while
    // the coordinator keeps the behaviour alive.
    return coordinator.GetBehaviourAs<bUniqueGrid>(gridEntity).get();
}

PathStep StepAlongPath(const GridSpec& grid, Path& path, const Cell& goal, const Vector2& position,
                       float waypointReach, float goalReach, Vector2& direction)
{
    if (path.empty())
        return PathStep::None;
    const Cell first = path.front();
    const Vector2 centre = CellCentre(grid, first);
    // Distances are compared squared and in double, so the reaches are squared radii: a reach of
    // 100 means 10 units.
    const double dx = static_cast<double>(centre.x) - position.x;
    const double dy = static_cast<double>(centre.y) - position.y;
    const double reach = dx * dx + dy * dy;
    // The goal test comes first. A goal cell beyond goalReach but within waypointReach is dropped
    // as a plain waypoint, and the empty path then answers None, not Reached.
    if (first == goal && reach < goalReach)
    {
        path.pop_front();
        return PathStep::Reached;
    }
    // At most one cell is dropped per frame, even when the next one is also within reach.
    if (reach < waypointReach)
        path.pop_front();
    if (path.empty())
        return PathStep::None;
    const Vector2 next = CellCentre(grid, path.front());
    // direction is written only on Steer; None and Reached leave the caller's value as it was.
    direction = NormalizeVector2({next.x - position.x, next.y - position.y});
    return PathStep::Steer;
}
