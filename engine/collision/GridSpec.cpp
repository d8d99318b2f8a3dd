/*
 * Keeps a grid's ids in row bands and column bands and answers point, segment and circle queries
 * by combining them. The constructor caches each band's low and high edges from RowBand and
 * ColumnBand, which Insert and the segment walk compare against, and sizes the ReachIndex to the
 * grid's rectangle. Insert and Remove keep the band bits, the id set and the reach record in step.
 * A point query ANDs one row with one column, while segment and circle queries visit every crossed
 * band, either copying each one or ORing them into one candidate set.
 */
#include "engine/collision/GridSpec.h"
#include "engine/collision/ShapeTests.h"
#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// Insert and Remove run ids through this before touching any bitset, so an out-of-range id throws
// before any band changes.
void CheckId(Entity entity)
{
    if (entity >= MAX_ENTITIES)
        throw std::out_of_range("invalid bitset position");
}

// Queries test both coordinates with this and return nothing for a NaN, before any clamp or band
// comparison sees it.
bool IsNaN(const Vector2& v)
{
    return std::isnan(v.x) || std::isnan(v.y);
}

}

GridSpec::GridSpec(std::uint32_t width, std::uint32_t height, float originX, float originY, std::uint32_t columns,
                   std::uint32_t rows)
    : width(width), height(height), originX(originX), originY(originY), columns(columns), rows(rows)
{
    AssertFail(columns == 0 || rows == 0, "GRID NEEDS AT LEAST ONE ROW AND ONE COLUMN");
    // One bitset per band; the edge caches below are filled in the same order, so index i of
    // rowBits, rowLow and rowHigh all refer to one row.
    rowBits.resize(rows);
    columnBits.resize(columns);
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        const Band band = RowBand(row);
        rowLow.push_back(band.min.y);
        // Example: height 10 and rows 4 give rows starting at 0, 2, 5 and 7 above originY, each 2
        // high, so rowHigh is 2, 4, 7, 9 and nothing covers 4 to 5 or 9 to 10.
        rowHigh.push_back(band.min.y + band.size.y);
    }
    for (std::uint32_t column = 0; column < columns; ++column)
    {
        const Band band = ColumnBand(column);
        columnLow.push_back(band.min.x);
        columnHigh.push_back(band.min.x + band.size.x);
    }
    // The reach cells cover the whole grid rectangle, not just the union of the bands.
    reach.Cover(originX, originY, static_cast<float>(width), static_cast<float>(height));
}

GridSpec::Band GridSpec::RowBand(std::uint32_t row) const
{
    // Multiplying before dividing spreads the remainder over the starts while the size stays
    // height / rows; with height 100 and rows 3, row 2 starts at 66 and ends at 99.
    return {{originX, originY + static_cast<float>((row * height) / rows)},
            {static_cast<float>(width), static_cast<float>(height / rows)}};
}

GridSpec::Band GridSpec::ColumnBand(std::uint32_t column) const
{
    // Mirrors RowBand on the x axis, using width and columns.
    return {{originX + static_cast<float>((column * width) / columns), originY},
            {static_cast<float>(width / columns), static_cast<float>(height)}};
}

void GridSpec::Insert(Entity entity, const Vector2& min, const Vector2& size)
{
    CheckId(entity);
    // The band edges are the ones RowBand and ColumnBand give, worked out once.
    const float farX = min.x + size.x;
    const float farY = min.y + size.y;
    const float gridLeft = originX;
    const float gridRight = originX + static_cast<float>(width);
    const float gridBottom = originY;
    const float gridTop = originY + static_cast<float>(height);
    // Rows span the whole grid width, so a box lying off the grid horizontally sets no row bit
    // even when its y range matches. Both comparisons are strict: with the rows of the example
    // above, a box from y 4 to 5 lies in the gap and sets no row.
    if (gridRight > min.x && farX > gridLeft)
        for (std::uint32_t row = 0; row < rows; ++row)
            if (rowHigh[row] > min.y && farY > rowLow[row])
            {
                rowBits[row].Set(entity);
            }
    // Columns likewise need the box to overlap the grid's height first.
    if (gridTop > min.y && farY > gridBottom)
        for (std::uint32_t column = 0; column < columns; ++column)
            if (columnHigh[column] > min.x && farX > columnLow[column])
            {
                columnBits[column].Set(entity);
            }
    // Set even when no band bit was set, so Holds and KnowReach still accept the id.
    ids.Set(entity);
    // Whatever was known of the collider's reach may no longer hold.
    reach.Forget(entity);
}

void GridSpec::Remove(Entity entity)
{
    CheckId(entity);
    // Resets the bit in every band rather than only the box's bands, since the inserted box is not
    // stored.
    for (EntityBits& band : rowBits)
        band.Reset(entity);
    for (EntityBits& band : columnBits)
        band.Reset(entity);
    ids.Reset(entity);
    reach.Forget(entity);
}

void GridSpec::Clear()
{
    for (EntityBits& band : rowBits)
        band.Clear();
    for (EntityBits& band : columnBits)
        band.Clear();
    ids.Clear();
    // Also empties the reach index; its cells stay allocated for reuse.
    reach.Clear();
}

void GridSpec::KnowReach(Entity entity, const Box& box)
{
    // A reach is recorded only for an id the grid holds; the next Insert of that id forgets it
    // again.
    if (entity >= MAX_ENTITIES || !ids.Test(entity))
        return;
    reach.Record(entity, box);
}

void GridSpec::KnowLineReach(Entity entity, const Box& box, const Vector2& direction)
{
    if (entity >= MAX_ENTITIES || !ids.Test(entity))
        return;
    // The direction goes in as its two components; a non-finite component leaves nothing recorded.
    reach.RecordLine(entity, box, direction.x, direction.y);
}

void GridSpec::ForgetReach(Entity entity)
{
    // Out-of-range ids are ignored here rather than thrown.
    if (entity < MAX_ENTITIES)
        reach.Forget(entity);
}

EntityBits GridSpec::QueryPoint(const Vector2& point) const
{
    // Point queries use the uniform cell size, not the cached band edges: height 100 and rows 3
    // give 33, so y = originY + 99 maps to 99 / 33 = 3, capped to row 2.
    const std::uint32_t cellHeight = height / rows;
    const std::uint32_t cellWidth = width / columns;
    // A zero size would divide by zero below; it arises when a count exceeds its dimension, as
    // with height 2 and rows 3.
    if (IsNaN(point) || cellHeight == 0 || cellWidth == 0)
        return {};
    // Clamping sends a point outside the grid to the nearest edge cell.
    const float y = std::clamp(point.y, originY, originY + static_cast<float>(height));
    const float x = std::clamp(point.x, originX, originX + static_cast<float>(width));
    const std::uint32_t row = std::min(static_cast<std::uint32_t>((y - originY) / static_cast<float>(cellHeight)), rows - 1);
    const std::uint32_t column =
        std::min(static_cast<std::uint32_t>((x - originX) / static_cast<float>(cellWidth)), columns - 1);
    // A cell's ids are those found in both its row band and its column band.
    return rowBits[row] & columnBits[column];
}

template <class Visit>
void GridSpec::ForEachBandCrossedBySegment(const Vector2& from, const Vector2& to, Visit&& visit) const
{
    if (IsNaN(from) || IsNaN(to))
        return;
    // A band lying clearly beside the segment's span cannot be crossed; its clip is skipped. The
    // slack dwarfs the clip's rounding for coordinates within the reach limit, beyond which every
    // band is clipped.
    const float low = std::min(from.y, to.y);
    const float high = std::max(from.y, to.y);
    const float left = std::min(from.x, to.x);
    const float right = std::max(from.x, to.x);
    const bool skipping = ReachIndex::Usable(low) && ReachIndex::Usable(high) && ReachIndex::Usable(left) &&
                          ReachIndex::Usable(right);
    // Example: a segment with coordinates up to 1000 gets a slack of 1.1 units.
    const float slack = 1.0f + 1.0e-4f * std::max({std::abs(low), std::abs(high), std::abs(left), std::abs(right)});
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        // A row is skipped when its cached range lies more than slack below or above the segment's
        // y span; any other row gets the exact test.
        if (skipping && (rowHigh[row] < low - slack || rowLow[row] > high + slack))
            continue;
        const Band band = RowBand(row);
        // The band is rebuilt from RowBand, giving the same edges the cache holds.
        if (SegmentCrossesBox(band.min, band.size, from, to))
            visit(rowBits[row]);
    }
    for (std::uint32_t column = 0; column < columns; ++column)
    {
        if (skipping && (columnHigh[column] < left - slack || columnLow[column] > right + slack))
            continue;
        const Band band = ColumnBand(column);
        if (SegmentCrossesBox(band.min, band.size, from, to))
            visit(columnBits[column]);
    }
}

template <class Visit>
void GridSpec::ForEachBandOverlappingCircle(const Vector2& centre, float radius, Visit&& visit) const
{
    if (IsNaN(centre) || std::isnan(radius))
        return;
    const float rowHalfWidth = static_cast<float>(width) * 0.5f;
    // The half sizes are the same for every band; only the centres depend on the index.
    const float rowHalfHeight = static_cast<float>(height / rows) * 0.5f;
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        // The band's centre is its start, computed as in RowBand, plus half its height; with
        // height 100 and rows 3, row 1 is centred 33 + 16.5 = 49.5 above originY.
        const float bcy = originY + static_cast<float>((row * height) / rows) + rowHalfHeight;
        if (CircleOverlapsBox(centre, radius, {originX + rowHalfWidth, bcy}, rowHalfWidth, rowHalfHeight))
            visit(rowBits[row]);
    }
    const float columnHalfWidth = static_cast<float>(width / columns) * 0.5f;
    const float columnHalfHeight = static_cast<float>(height) * 0.5f;
    for (std::uint32_t column = 0; column < columns; ++column)
    {
        const float bcx = originX + static_cast<float>((column * width) / columns) + columnHalfWidth;
        if (CircleOverlapsBox(centre, radius, {bcx, originY + columnHalfHeight}, columnHalfWidth, columnHalfHeight))
            visit(columnBits[column]);
    }
}

std::vector<EntityBits> GridSpec::QuerySegment(const Vector2& from, const Vector2& to) const
{
    std::vector<EntityBits> bands;
    // Row bands are pushed before column bands, each in index order.
    ForEachBandCrossedBySegment(from, to, [&](const EntityBits& band) { bands.push_back(band); });
    return bands;
}

std::vector<EntityBits> GridSpec::QueryCircle(const Vector2& centre, float radius) const
{
    std::vector<EntityBits> bands;
    bands.reserve(static_cast<std::size_t>(rows) * columns);
    ForEachBandOverlappingCircle(centre, radius, [&](const EntityBits& band) { bands.push_back(band); });
    return bands;
}

EntityBits GridSpec::SegmentCandidates(const Vector2& from, const Vector2& to) const
{
    EntityBits all;
    // An id found in several crossed bands appears once in the union.
    ForEachBandCrossedBySegment(from, to, [&](const EntityBits& band) { all |= band; });
    return all;
}

EntityBits GridSpec::CircleCandidates(const Vector2& centre, float radius) const
{
    EntityBits all;
    ForEachBandOverlappingCircle(centre, radius, [&](const EntityBits& band) { all |= band; });
    return all;
}

std::vector<Entity> BitsetToEntities(const EntityBits& bits)
{
    std::vector<Entity> entities;
    entities.reserve(20);
    // Ids are pushed in the order ForEach visits them.
    bits.ForEach([&](Entity entity) { entities.push_back(entity); });
    return entities;
}
