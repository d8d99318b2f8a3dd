#pragma once
#include "engine/collision/GridSpec.h"
#include "engine/paths/PathSearchSpace.h"

#include <memory>
#include <vector>

// The grid path search walks: the cells, which of them are blocked, and the search's working
// arrays. Whoever owns the grid builds Grid and OccupancyMap; path search only reads them.
class PathGrid
{
public:
    std::unique_ptr<GridSpec> Grid;
    // One character per cell, row-major (column c of row r at c + columns * r): '1' blocked,
    // '.' next to a blocked cell, ' ' free.
    std::vector<char> OccupancyMap;
    // The working arrays of the path searches over this grid, made at the first search and kept.
    mutable std::unique_ptr<PathSearchSpace> SearchSpace;
};
