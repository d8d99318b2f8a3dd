/*
 * Maps recorded reach boxes onto a coarse grid of cells over the grid rectangle, so that queries
 * can gather nearby colliders with a few bitset ORs. Cover must run first: it fixes the cell
 * counts and sizes that CellX and CellY use, and those clamp anything outside the rectangle into
 * the edge cells. RecordBox allocates the cells and per-id tables on first use and stores each
 * id's box and cell range. It then marks the cells the box spans or, for a large reach, puts the
 * id in the wide set, and Forget undoes exactly that. Near and Along OR the touched cells onto the
 * wide set, while Parallel ORs the direction buckets of line colliders.
 */
#include "engine/collision/ReachIndex.h"

#include <algorithm>
#include <cmath>

namespace
{
// Beyond this a coordinate's rounding outgrows the margins below; such queries and colliders take
// the whole-band walk instead.
constexpr float UsableLimit = 1.0e6f;
// About this many units to a cell, and no more cells than this along an axis.
constexpr float WantedCellSize = 128.0f;
constexpr int MostCellsPerAxis = 64;
// A reach spanning more cells than this is offered to every query instead.
constexpr int MostCellsPerReach = 24;

constexpr float Pi = 3.14159265f;
}

bool ReachIndex::Usable(float value)
{
    // Infinite and NaN values fail this comparison too.
    return std::abs(value) <= UsableLimit;
}

void ReachIndex::Cover(float x, float y, float width, float height)
{
    originX = x;
    originY = y;
    // Example: a width of 1000 gives ceil(7.8125) = 8 cells of 125 units; 20000 would want 157
    // cells and is held to 64 cells of 312.5.
    cellsX = std::clamp(static_cast<int>(std::ceil(width / WantedCellSize)), 1, MostCellsPerAxis);
    cellsY = std::clamp(static_cast<int>(std::ceil(height / WantedCellSize)), 1, MostCellsPerAxis);
    // A zero or negative size still yields one cell that is one unit wide, so the inverses below
    // stay finite.
    cellWidth = width > 0.0f ? width / static_cast<float>(cellsX) : 1.0f;
    cellHeight = height > 0.0f ? height / static_cast<float>(cellsY) : 1.0f;
    // Also catches NaN or infinity coming out of the division.
    if (!(cellWidth > 0.0f) || !std::isfinite(cellWidth))
        cellWidth = 1.0f;
    if (!(cellHeight > 0.0f) || !std::isfinite(cellHeight))
        cellHeight = 1.0f;
    inverseCellWidth = 1.0f / cellWidth;
    inverseCellHeight = 1.0f / cellHeight;
}

int ReachIndex::CellX(float x) const
{
    const float at = (x - originX) * inverseCellWidth;
    // Written negated so that NaN, which fails every comparison, lands in cell 0 together with
    // coordinates below the origin.
    if (!(at >= 0.0f))
        return 0;
    // Coordinates at or past the far edge go to the last cell, so edge cells also stand for
    // everything beyond them.
    return at >= static_cast<float>(cellsX) ? cellsX - 1 : static_cast<int>(at);
}

int ReachIndex::CellY(float y) const
{
    const float at = (y - originY) * inverseCellHeight;
    if (!(at >= 0.0f))
        return 0;
    return at >= static_cast<float>(cellsY) ? cellsY - 1 : static_cast<int>(at);
}

ReachIndex::Range ReachIndex::RangeOf(const Box& box) const
{
    // The narrowing casts keep their values: CellX and CellY return at most 63.
    return {static_cast<std::uint16_t>(CellX(box.minX)), static_cast<std::uint16_t>(CellY(box.minY)),
            static_cast<std::uint16_t>(CellX(box.maxX)), static_cast<std::uint16_t>(CellY(box.maxY))};
}

int ReachIndex::DirectionOf(float x, float y)
{
    // atan2 gives (-pi, pi]; adding pi to a negative angle folds opposite directions together,
    // since a line runs both ways.
    float angle = std::atan2(y, x);
    if (angle < 0.0f)
        angle += Pi;
    // The angle is cut into 64 steps of pi/64; an angle of exactly pi, as for (-1, 0), would give
    // 64 and is clamped to 63, which Parallel treats as the neighbour of step 0.
    const int step = static_cast<int>(angle * (static_cast<float>(DirectionCount) / Pi));
    return std::clamp(step, 0, DirectionCount - 1);
}

bool ReachIndex::Record(Entity entity, const Box& reach)
{
    // Forgetting first clears the old cells and direction, so a failed record leaves the id
    // unknown rather than holding a stale reach.
    Forget(entity);
    return RecordBox(entity, reach);
}

bool ReachIndex::RecordLine(Entity entity, const Box& reach, float directionX, float directionY)
{
    Forget(entity);
    // A non-finite direction returns here, after the old record has already been forgotten.
    if (!std::isfinite(directionX) || !std::isfinite(directionY) || !RecordBox(entity, reach))
        return false;
    // Direction tables are made only when the first line collider is recorded.
    if (byDirection.empty())
    {
        byDirection.resize(DirectionCount);
        directions.resize(MAX_ENTITIES);
    }
    const int direction = DirectionOf(directionX, directionY);
    directions[entity] = static_cast<std::uint8_t>(direction);
    byDirection[static_cast<std::size_t>(direction)].Set(entity);
    lines.Set(entity);
    return true;
}

bool ReachIndex::RecordBox(Entity entity, const Box& reach)
{
    // The negated comparisons also reject NaN corners and boxes whose min exceeds their max.
    if (!Usable(reach.minX) || !Usable(reach.minY) || !Usable(reach.maxX) || !Usable(reach.maxY) ||
        !(reach.minX <= reach.maxX) || !(reach.minY <= reach.maxY))
        return false;
    // The first record allocates the cells and every per-id table at full size, so later records
    // never allocate.
    if (cells.empty())
    {
        cells.resize(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsY));
        used.resize(cells.size());
        usedList.reserve(cells.size());
        reaches.resize(MAX_ENTITIES);
        ranges.resize(MAX_ENTITIES);
    }
    reaches[entity] = reach;
    known.Set(entity);
    const Range range = RangeOf(reach);
    ranges[entity] = range;
    // Example: with 125-unit cells, a reach covering 5 by 5 cells spans 25 > 24 cells and goes
    // wide, as does any reach more than 256 units across.
    if ((range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) > MostCellsPerReach ||
        reach.maxX - reach.minX > WideExtent || reach.maxY - reach.minY > WideExtent)
    {
        wide.Set(entity);
        return true;
    }
    // Range bounds are inclusive; each newly marked cell is listed once in usedList, for Clear.
    for (int y = range.y0; y <= range.y1; ++y)
        for (int x = range.x0; x <= range.x1; ++x)
        {
            const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(cellsX) + static_cast<std::size_t>(x);
            cells[index].Set(entity);
            if (used[index] == 0)
            {
                used[index] = 1;
                usedList.push_back(static_cast<std::uint32_t>(index));
            }
        }
    return true;
}

void ReachIndex::Forget(Entity entity)
{
    // Ids never recorded, or already forgotten, are skipped, so a stale stored range is never
    // walked.
    if (!known.Test(entity))
        return;
    known.Reset(entity);
    if (lines.Test(entity))
    {
        lines.Reset(entity);
        byDirection[directions[entity]].Reset(entity);
    }
    if (wide.Test(entity))
    {
        wide.Reset(entity);
        // Wide ids set no cell bits, so there is nothing more to clear.
        return;
    }
    // The range stored at record time names exactly the cells that were set.
    const Range& range = ranges[entity];
    for (int y = range.y0; y <= range.y1; ++y)
        for (int x = range.x0; x <= range.x1; ++x)
            Cell(x, y).Reset(entity);
}

void ReachIndex::Clear()
{
    // Only cells ever marked since the last clear are visited, so the cost follows the marked
    // cells rather than the grid size.
    for (std::uint32_t index : usedList)
    {
        cells[index].Clear();
        used[index] = 0;
    }
    usedList.clear();
    known.Clear();
    wide.Clear();
    // Buckets can hold only known lines, since Forget resets the bucket along with lines, so they
    // need clearing only when a line is known.
    if (lines.Any())
        for (EntityBits& direction : byDirection)
            direction.Clear();
    lines.Clear();
}

void ReachIndex::OrRow(EntityBits& into, int y, int x0, int x1) const
{
    const EntityBits* row = &cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(cellsX)];
    for (int x = x0; x <= x1; ++x)
        into |= row[x];
}

EntityBits ReachIndex::Near(const Box& box, float margin) const
{
    // Wide ids are in every result; with no cells allocated nothing was ever recorded, so wide is
    // empty as well.
    EntityBits found = wide;
    if (cells.empty())
        return found;
    // The margin widens the box before mapping; clamping folds any part outside the grid into the
    // edge cells.
    const int x0 = CellX(box.minX - margin);
    const int x1 = CellX(box.maxX + margin);
    const int y0 = CellY(box.minY - margin);
    const int y1 = CellY(box.maxY + margin);
    for (int y = y0; y <= y1; ++y)
        OrRow(found, y, x0, x1);
    return found;
}

EntityBits ReachIndex::Along(float fromX, float fromY, float toX, float toY, float margin) const
{
    EntityBits found = wide;
    if (cells.empty())
        return found;
    const float dx = toX - fromX;
    const float dy = toY - fromY;
    const float lowY = std::min(fromY, toY);
    const float highY = std::max(fromY, toY);
    const float marginY = margin;
    const float marginX = margin;
    const int y0 = CellY(lowY - marginY);
    const int y1 = CellY(highY + marginY);
    for (int y = y0; y <= y1; ++y)
    {
        // The part of the segment within this row of cells, widened by the margin; the outer rows
        // reach out beyond the rectangle.
        float left = std::min(fromX, toX);
        float right = std::max(fromX, toX);
        // A horizontal segment, or one that stays within a single row of cells, uses its full x
        // span.
        if (dy != 0.0f && y0 != y1)
        {
            // Edge rows use the segment's own end y instead of the row edge, since they also hold
            // reaches beyond the grid. Example: with cells 125 high from origin 0 and margin 5,
            // the inner row 1 clips to y 120 to 255.
            const float bottom = y == 0 ? lowY : originY + static_cast<float>(y) * cellHeight - marginY;
            const float top = y == cellsY - 1 ? highY : originY + static_cast<float>(y + 1) * cellHeight + marginY;
            // Clamping t to [0, 1] keeps the clip on the segment; the x values at the two clipped
            // times bound this row's part.
            const float tA = std::clamp((bottom - fromY) / dy, 0.0f, 1.0f);
            const float tB = std::clamp((top - fromY) / dy, 0.0f, 1.0f);
            const float xA = fromX + dx * tA;
            const float xB = fromX + dx * tB;
            left = std::min(xA, xB);
            right = std::max(xA, xB);
        }
        // The x margin is added after clipping, widening the cell range on both sides.
        OrRow(found, y, CellX(left - marginX), CellX(right + marginX));
    }
    return found;
}

EntityBits ReachIndex::Parallel(float directionX, float directionY) const
{
    EntityBits found;
    // If no line was ever recorded, lines is empty; for a non-finite direction, every known line
    // is returned.
    if (byDirection.empty() || !std::isfinite(directionX) || !std::isfinite(directionY))
        return lines;
    const int direction = DirectionOf(directionX, directionY);
    // The step of the direction and both neighbours (wrapping at a half turn): every line within
    // one step, about 0.049 radian, of the direction.
    for (int offset = -1; offset <= 1; ++offset)
        found |= byDirection[static_cast<std::size_t>((direction + offset + DirectionCount) % DirectionCount)];
    return found;
}
