/*
 * Drives one soldier through movement orders on a level with a wall and a 64-unit path grid. An
 * order with a clear line becomes a straight run with a "Move" force; otherwise it becomes a
 * cell-by-cell Waypoints list that is walked frame by frame. Further tests cover being put back
 * home from outside the level, stopping on the soldier's own point, and clamping the start at the
 * grid's far edge. They also cover a point with no free cell, a grid whose cells are zero units
 * wide, and the tutorial's move lesson filtering orders. The fixture's helpers read the soldier's
 * movement force, its waypoint count and cell centres.
 */
#include "support/game/SquadGame.h"
#include "support/WorldSanity.h"

#include "engine/collision/GridSpec.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A 1920 by 1088 grid of 64-unit cells; a wall stands at x 940 to 980 from y 200 up, so the way
// from the soldier's side (it starts at (400, 600)) to the other leads below it.
struct SoldierMove : testing::Test
{
    // Members are initialised in declaration order, so game must come first: every later member
    // reads from it.
    std::unique_ptr<TestGame> game = SquadGame("Move.json");
    Coordinator& coordinator = *game->coordinator;
    std::shared_ptr<bPlayerBehaviour> soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    std::shared_ptr<bUniqueGrid> grid = game->Behaviour<bUniqueGrid>("PathfindingGrid");
    Transform* transform = nullptr;
    PhysicsMovement* movement = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(soldier && grid);
        transform = coordinator.GetComponent<Transform>(soldier->entity);
        movement = coordinator.GetComponent<PhysicsMovement>(soldier->entity);
        // One frame runs before each test, so orders are given after the game's first frame.
        game->RunFrames(1);
    }
    void TearDown() override { EXPECT_TRUE(WorldIsSane(coordinator)); }

    // A straight run is the only case here that adds a force named "Move".
    bool HasMoveForce() const
    {
        return std::any_of(movement->forces.begin(), movement->forces.end(),
                           [](const Force& force) { return force.name == "Move"; });
    }
    // Counted with std::distance, which needs only begin and end on Waypoints.
    std::size_t WaypointCount() const
    {
        return static_cast<std::size_t>(std::distance(soldier->Waypoints.begin(), soldier->Waypoints.end()));
    }
    // Cell (21, 9) has its centre at (1376, 608).
    static Vector2 Centre(const Cell& cell) { return {cell.x * 64.0f + 32.0f, cell.y * 64.0f + 32.0f}; }
    static float DistanceSq(const Vector2& a, const Vector2& b)
    {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    }
};
}

TEST_F(SoldierMove, AnOpenWayIsAStraightRunToThePoint)
{
    // A run 200 units to the right, with nothing between.
    soldier->MoveTo(coordinator, {600.0f, 600.0f});
    EXPECT_TRUE(soldier->StraightMove);
    EXPECT_TRUE(soldier->Waypoints.empty());
    EXPECT_TRUE(HasMoveForce());
    EXPECT_EQ(movement->velocity.x, 150.0f);
    EXPECT_EQ(movement->velocity.y, 0.0f);
    EXPECT_TRUE(soldier->IsMoving(coordinator));
    // 120 frames are 2 s at a step of 1/60 s.
    game->RunFrames(120);
    EXPECT_FALSE(soldier->IsMoving(coordinator)) << "the run's force lasts as long as the run takes";
    // The speed halves every step once the force has ended: a few units of coasting.
    EXPECT_NEAR(transform->position.x, 600.0f, 6.0f);
    EXPECT_NEAR(transform->position.y, 600.0f, 0.01f);
}

TEST_F(SoldierMove, AWallInTheWayGivesAPathFollowedCellByCellToTheDestination)
{
    soldier->MoveTo(coordinator, {1400.0f, 600.0f});
    ASSERT_FALSE(soldier->Waypoints.empty());
    EXPECT_FALSE(HasMoveForce()) << "a path brings no straight-run force";
    EXPECT_FALSE(soldier->StraightMove);
    const Cell destination = soldier->DestinationCell;
    // 1400 / 64 = 21.875 and 600 / 64 = 9.375, which floor to (21, 9).
    EXPECT_EQ(destination, (Cell{21, 9}));
    // Row-major with 30 columns (1920 / 64); '1' marks a blocked cell.
    for (const Cell& cell : soldier->Waypoints)
        EXPECT_NE(grid->OccupancyMap[static_cast<std::size_t>(cell.y) * 30 + static_cast<std::size_t>(cell.x)], '1');

    // Waypoints are passed within sqrt(200) of their centre, the destination within sqrt(50).
    Vector2 before = transform->position;
    std::size_t count = WaypointCount();
    int frames = 0;
    // The 1200-frame cap ends the loop if the path is never finished.
    while (!soldier->Waypoints.empty() && frames++ < 1200)
    {
        const Cell aim = soldier->Waypoints.front();
        game->RunFrames(1);
        // A waypoint dropped this frame is checked against the position before the frame.
        if (WaypointCount() < count)
        {
            EXPECT_LT(DistanceSq(before, Centre(aim)), aim == destination ? 50.0f : 200.0f)
                << "cell " << aim.x << "," << aim.y;
            count = WaypointCount();
        }
        // The wall's box widened by 20 units on each side, a margin for the soldier's size.
        EXPECT_FALSE(transform->position.x > 940.0f - 20.0f && transform->position.x < 980.0f + 20.0f &&
                     transform->position.y > 200.0f - 20.0f)
            << "through the wall at " << transform->position.x << "," << transform->position.y;
        before = transform->position;
    }
    ASSERT_TRUE(soldier->Waypoints.empty());
    // After the last waypoint, 60 frames to come to rest within 15 units of the destination
    // centre.
    game->RunFrames(60);
    EXPECT_LT(DistanceSq(transform->position, Centre(destination)), 15.0f * 15.0f) << "it comes to rest there";
}

TEST_F(SoldierMove, ASoldierOutsideTheLevelIsPutBackHome)
{
    soldier->MoveTo(coordinator, {1400.0f, 600.0f});
    game->RunFrames(10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Past the right edge, above the top, and a NaN x; each frame after placement must send the
    // soldier home with no path and no speed.
    for (const Vector2& away : {Vector2{4000.0f, 600.0f}, Vector2{400.0f, -800.0f}, Vector2{nan, 600.0f}})
    {
        SCOPED_TRACE(testing::Message() << away.x << "," << away.y);
        PlaceEntityAt(coordinator, soldier->entity, away);
        game->RunFrames(1);
        EXPECT_EQ(transform->position.x, 400.0f);
        EXPECT_EQ(transform->position.y, 600.0f);
        EXPECT_TRUE(soldier->Waypoints.empty());
        EXPECT_EQ(movement->velocity.x, 0.0f);
        EXPECT_EQ(movement->velocity.y, 0.0f);
    }
}

TEST_F(SoldierMove, AnOrderOntoItsOwnPointStopsItWhereItStands)
{
    soldier->MoveTo(coordinator, {1400.0f, 600.0f});
    // Rotation set and FacingLocked cleared, so an order that turned the soldier would show in the
    // facing.
    transform->rotation = 1.0f;
    soldier->FacingLocked = false;
    game->RunFrames(5);
    const float facing = transform->rotation;
    const Vector2 here = transform->position;
    soldier->MoveTo(coordinator, here);
    EXPECT_TRUE(soldier->Waypoints.empty());
    EXPECT_FALSE(HasMoveForce());
    EXPECT_EQ(movement->velocity.x, 0.0f);
    EXPECT_EQ(movement->velocity.y, 0.0f);
    EXPECT_EQ(transform->rotation, facing);
    game->RunFrames(30);
    EXPECT_LT(DistanceSq(transform->position, here), 4.0f) << "no run, and not sent home";
}

TEST_F(SoldierMove, AtTheGridsFarEdgeTheStartIsTheLastColumn)
{
    // x 1920 is 30 * 64, one column past the last column (29); y 100 lies in row 1.
    PlaceEntityAt(coordinator, soldier->entity, {1920.0f, 100.0f});
    game->RunFrames(1);
    soldier->MoveTo(coordinator, {400.0f, 600.0f});
    ASSERT_FALSE(soldier->Waypoints.empty()) << "a start beyond the last column would find no path";
    const Cell first = soldier->Waypoints.front();
    EXPECT_GE(first.x, 28);
    EXPECT_LE(first.y, 2);
}

TEST_F(SoldierMove, APointWithoutACellKeepsTheOldPath)
{
    soldier->MoveTo(coordinator, {1400.0f, 600.0f});
    const std::size_t count = WaypointCount();
    ASSERT_GT(count, 0u);
    // Inside the wall's cells and their neighbours along the row: WorldToCell finds none free.
    grid->OccupancyMap.assign(grid->OccupancyMap.size(), '1');
    soldier->MoveTo(coordinator, {1500.0f, 800.0f});
    EXPECT_EQ(WaypointCount(), count);
}

// A grid narrower than its column count has cells of 0 units: no cell, no path, no division.
TEST_F(SoldierMove, AGridWithoutCellsFindsNoPath)
{
    // 1000 columns at a tile size of 0.5; Awake rebuilds Grid, and integer width / columns
    // truncates to 0.
    grid->Columns = 1000;
    grid->Rows = 1000;
    grid->TileSize = 0.5f;
    grid->Awake(coordinator);
    ASSERT_EQ(grid->Grid->width / grid->Grid->columns, 0u);
    EXPECT_FALSE(WorldToCell(*grid, {1400.0f, 600.0f}).found);
    soldier->MoveTo(coordinator, {1400.0f, 600.0f});
    EXPECT_TRUE(soldier->Waypoints.empty());
    game->RunFrames(30);
}

// The move lesson of the tutorial takes only orders into its first hint marker's circle; with
// no marker placed there is nothing to aim at and every order is taken.
TEST_F(SoldierMove, TheMoveLessonTakesOnlyOrdersIntoItsMarker)
{
    bTutorialLogic tutorial;
    // Step 3 is the move lesson; a taken order advances it to 4.
    tutorial.TutorialStep = 3;
    TutorialLogicInstance() = &tutorial;

    soldier->MoveTo(coordinator, {500.0f, 600.0f});
    EXPECT_TRUE(soldier->StraightMove) << "no hint marker: the order is taken";
    // Clears the run so the next order starts from rest.
    soldier->StopPath(coordinator);
    soldier->StraightMove = false;
    EXPECT_EQ(tutorial.TutorialStep, 4) << "a taken order ends the lesson";
    tutorial.TutorialStep = 3;

    const Entity marker = InstantiatePrefab(coordinator, "Plus_Icon");
    PlaceEntityAt(coordinator, marker, {700.0f, 600.0f});
    // The marker stands at (700, 600) with scaleX 120.
    coordinator.GetComponent<Renderer>(marker)->scaleX = 120.0f;
    tutorial.HintMarkers = {marker};
    // 1400 lies 700 units from the marker.
    soldier->MoveTo(coordinator, {1400.0f, 600.0f});
    EXPECT_TRUE(soldier->Waypoints.empty()) << "outside the circle: no path";
    EXPECT_FALSE(soldier->StraightMove);
    EXPECT_EQ(soldier->MoveTarget.x, 500.0f) << "the order is not even noted";
    // 819 lies 119 units from the marker, within its 120.
    soldier->MoveTo(coordinator, {819.0f, 600.0f});
    EXPECT_TRUE(soldier->StraightMove) << "inside the circle";

    // Unpublished, because the tutorial is a local that dies with the test.
    TutorialLogicInstance() = nullptr;
}
