#pragma once
#include "engine/collision/GridSpec.h"
#include "game/squad/bUniqueGrid.h"

#include <memory>
#include <string>
#include <vector>

// A 64 by 36 path grid (64-unit cells over a 4096 by 2304 level) with rooms: long walls with
// doorways and their '.' margins, as the level's grid owner builds them; optionally the goal's
// corner walled in, so that a search floods the level until its rounds are spent.
inline std::unique_ptr<bUniqueGrid> LevelGrid(bool encloseGoal)
{
    const int columns = 64;
    const int rows = 36;
    std::vector<std::string> map(rows, std::string(columns, ' '));
    for (int x = 0; x < columns; ++x)
        if (x % 20 != 5)
        {
            map[12][static_cast<std::size_t>(x)] = '1';
            map[24][static_cast<std::size_t>(x)] = '1';
        }
    for (int y = 0; y < rows; ++y)
        if (y % 12 != 6)
        {
            map[static_cast<std::size_t>(y)][20] = '1';
            map[static_cast<std::size_t>(y)][42] = '1';
        }
    if (encloseGoal)
        for (int y = 28; y <= 34; ++y)
            for (int x = 52; x <= 62; ++x)
                if (y == 28 || y == 34 || x == 52 || x == 62)
                    map[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '1';
    auto owner = std::make_unique<bUniqueGrid>();
    owner->Grid = std::make_unique<GridSpec>(4096, 2304, 0.0f, 0.0f, columns, rows);
    for (const std::string& row : map)
        owner->OccupancyMap.insert(owner->OccupancyMap.end(), row.begin(), row.end());
    // The margin: free cells next to a blocked one.
    std::vector<char>& cells = owner->OccupancyMap;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            char& cell = cells[static_cast<std::size_t>(y * columns + x)];
            if (cell != ' ')
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < columns && ny < rows && cells[static_cast<std::size_t>(ny * columns + nx)] == '1')
                        cell = '.';
                }
        }
    return owner;
}
