/*
 * Builds the level's path grid and the occupancy map derived from it. Awake makes an empty
 * GridSpec sized from the loaded origin, tile size and counts, then fills it with the colliders of
 * entities that carry RegisterTag. It then derives OccupancyMap, one character per cell stored
 * row-major at c + columns * r. The map reflects the grid only as of the last BuildOccupancyMap
 * call, so callers must rebuild it after the grid's contents change.
 */
#include "game/squad/bUniqueGrid.h"
#include "engine/collision/GridSpec.h"
#include "engine/collision/sPhysicsCollision.h"
#include "engine/core/Coordinator.h"
#include "engine/core/Json.h"
#include "engine/paths/PathSearchSpace.h"

#include <algorithm>
#include <imgui.h>
#include <imgui_stdlib.h>

namespace
{
// The whole-number part of an extent; negative or NaN extents are empty.
std::uint32_t WholeExtent(float value)
{
    // The negated test also catches NaN: WholeExtent(-3.5) and WholeExtent(NaN) both give 0.
    // Values at or above the uint32 limit saturate instead of overflowing the cast.
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967295.0f)
        return 4294967295u;
    return static_cast<std::uint32_t>(value);
}

// Read before the grid is made, so a count too large ends the load without asking for memory.
std::uint32_t ReadCount(const rapidjson::Value& object, const char* key)
{
    const int value = Json::Int(object, key);
    // The negative check comes before the unsigned cast, where -1 would otherwise turn into a huge
    // count.
    if (value < 0)
        Json::Error(key, "is negative");
    if (static_cast<std::uint32_t>(value) > bUniqueGrid::MostColumnsOrRows)
        Json::Error(key, "is " + std::to_string(value) + "; a grid has at most " +
                             std::to_string(bUniqueGrid::MostColumnsOrRows) + " columns and " +
                             std::to_string(bUniqueGrid::MostColumnsOrRows) + " rows");
    return static_cast<std::uint32_t>(value);
}
}

bUniqueGrid::bUniqueGrid() = default;
bUniqueGrid::~bUniqueGrid() = default;

std::unique_ptr<GridSpec> bUniqueGrid::MakeEmptyGrid() const
{
    // Example: Columns 50, TileSize 32 and origin x 16 give a width of 1616 (50 x 32 + 16).
    // Columns 0 still makes one column, but the extent uses the raw 0, so the width is just the
    // origin.
    const std::uint32_t columns = Columns == 0 ? 1 : Columns;
    const std::uint32_t rows = Rows == 0 ? 1 : Rows;
    // The origin is part of the extent, as the levels were laid out with it.
    return std::make_unique<GridSpec>(WholeExtent(static_cast<float>(Columns) * TileSize + GridOrigin_X),
                                      WholeExtent(static_cast<float>(Rows) * TileSize + GridOrigin_Y), GridOrigin_X,
                                      GridOrigin_Y, columns, rows);
}

void bUniqueGrid::Awake(Coordinator& coordinator)
{
    sPhysicsCollision* collision = coordinator.GetSystem<sPhysicsCollision>();
    collision->ClearExtentsSwapped(coordinator);
    Grid = MakeEmptyGrid();
    Grid->Clear();
    collision->InsertTaggedIntoGrid(coordinator, *Grid, {RegisterTag});
    OccupancyMap.assign(static_cast<std::size_t>(Grid->columns) * Grid->rows, ' ');
    BuildOccupancyMap();
}

void bUniqueGrid::BuildOccupancyMap()
{
    if (!Grid)
    {
        OccupancyMap.clear();
        return;
    }
    const std::size_t columns = Grid->columns;
    const std::size_t rows = Grid->rows;
    OccupancyMap.assign(columns * rows, ' ');
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            if ((Grid->rowBits[r] & Grid->columnBits[c]).Any())
                OccupancyMap[c + columns * r] = '1';
    // The second pass reads only '1' and writes only '.', so margins never grow from other
    // margins. A single blocked cell at the centre of a 3x3 grid turns exactly its eight
    // neighbours to '.'.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
        {
            char& cell = OccupancyMap[c + columns * r];
            if (cell != ' ')
                continue;
            bool nearBlocked = false;
            // Bounds clamp at row and column 0 and stop before rows and columns. The break ends
            // the column loop, and the !nearBlocked test ends the row loop.
            for (std::size_t nr = (r == 0 ? 0 : r - 1); nr <= r + 1 && nr < rows && !nearBlocked; ++nr)
                for (std::size_t nc = (c == 0 ? 0 : c - 1); nc <= c + 1 && nc < columns; ++nc)
                    if (OccupancyMap[nc + columns * nr] == '1')
                    {
                        nearBlocked = true;
                        break;
                    }
            if (nearBlocked)
                cell = '.';
        }
}

void bUniqueGrid::Start(Coordinator&)
{
}

void bUniqueGrid::Update(Coordinator&)
{
}

void bUniqueGrid::OnSceneUnload(Coordinator&)
{
}

void bUniqueGrid::Deserialize(const rapidjson::Value& object)
{
    GridOrigin_X = Json::Float(object, "GridOrigin_X");
    GridOrigin_Y = Json::Float(object, "GridOrigin_Y");
    TileSize = Json::Float(object, "TileSize");
    Columns = ReadCount(object, "Columns");
    Rows = ReadCount(object, "Rows");
    RegisterTag = Json::String(object, "RegisterTag");
}

void bUniqueGrid::Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const
{
    object.AddMember("GridOrigin_X", static_cast<double>(GridOrigin_X), allocator);
    object.AddMember("GridOrigin_Y", static_cast<double>(GridOrigin_Y), allocator);
    object.AddMember("TileSize", static_cast<double>(TileSize), allocator);
    object.AddMember("Columns", Columns, allocator);
    object.AddMember("Rows", Rows, allocator);
    object.AddMember("RegisterTag", rapidjson::Value(RegisterTag.c_str(), allocator), allocator);
}

void bUniqueGrid::Inspect()
{
    if (!ImGui::CollapsingHeader("Unique Grid Behaviour"))
        return;
    ImGui::DragFloat("X", &GridOrigin_X);
    ImGui::DragFloat("Y", &GridOrigin_Y);
    ImGui::DragFloat("Tile Size", &TileSize);
    int columns = static_cast<int>(Columns);
    // Edits only change the fields: Grid and OccupancyMap keep their old size until Awake runs
    // again. Values are clamped to 0..MostColumnsOrRows, the same bound Deserialize enforces.
    if (ImGui::InputInt("Columns", &columns))
        Columns = static_cast<std::uint32_t>(std::clamp(columns, 0, static_cast<int>(MostColumnsOrRows)));
    int rows = static_cast<int>(Rows);
    if (ImGui::InputInt("Rows", &rows))
        Rows = static_cast<std::uint32_t>(std::clamp(rows, 0, static_cast<int>(MostColumnsOrRows)));
    ImGui::InputText("Register Tag", &RegisterTag);
}
