/*
 * Exercises door buttons, breaches and scene reloads on the Doors.json fixture level through one
 * soldier moved around the wall. Each test gets a new game from the fixture. SetUp runs one frame
 * before the test reads anything, and TearDown requires the world to stay sane whatever the test
 * did. The tests look doors up by name each time and read the shared button pool directly.
 * ExpectFreshPool is the common check that every button is back, unlent and hidden.
 */
#include "support/SoundProbe.h"
#include "support/WorldSanity.h"
#include "support/game/FlowFixtureGame.h"

#include "engine/components/Lighting.h"
#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/flow/DoorButtonPool.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bDoorBehaviour.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/bPlayerBehaviour.h"
#include "game/squad/bUniqueGrid.h"

#include <gtest/gtest.h>

namespace
{
// A wall at x 900 across the whole grid with three gaps, each closed by a door (y 200, 540,
// 880; reach 150). Door_1 names the lights Room_Light_A, Room_Light_B and one that does not
// exist; every light starts switched off. One soldier stands at (400, 540), out of every reach.
struct Doors : testing::Test
{
    // Members initialise in declaration order, so game must stay first: coordinator and soldier
    // are read from it.
    std::unique_ptr<TestGame> game = FlowFixtureGame("Doors.json");
    Coordinator& coordinator = *game->coordinator;
    std::shared_ptr<bPlayerBehaviour> soldier = game->Behaviour<bPlayerBehaviour>("Player_1");

    void SetUp() override
    {
        ASSERT_TRUE(soldier);
        // One frame runs before any test, so the first test already expects four buttons in the
        // pool.
        game->RunFrames(1);
    }
    void TearDown() override { EXPECT_TRUE(WorldIsSane(coordinator)); }

    // Looked up by name on every call. The breach test keeps only the door's entity once it has
    // its button.
    std::shared_ptr<bDoorBehaviour> Door(int number) { return game->Behaviour<bDoorBehaviour>("Door_" + std::to_string(number)); }
    void PutSoldierAt(Vector2 point)
    {
        PlaceEntityAt(coordinator, soldier->entity, point);
        game->RunFrames(2);
    }
    std::shared_ptr<IBehaviour> ButtonBehaviour(Entity button)
    {
        std::shared_ptr<IBehaviour> behaviour;
        coordinator.GetBehaviour(button, behaviour);
        return behaviour;
    }
    char CellAt(float x, float y)
    {
        const auto grid = game->Behaviour<bUniqueGrid>("PathfindingGrid");
        // World point to cell: column = x / TileSize and row = y / TileSize, stored row by row.
        // With a tile of 20, (900, 200) would be column 45, row 10, index 45 + Columns * 10. The
        // casts truncate, so points are taken as non-negative.
        const auto column = static_cast<std::size_t>(x / grid->TileSize);
        const auto row = static_cast<std::size_t>(y / grid->TileSize);
        return grid->OccupancyMap[column + grid->Columns * row];
    }
    // The pool holds four live "Door_Button"s, none lent, each hidden.
    void ExpectFreshPool()
    {
        ASSERT_EQ(DoorButtonPool().size(), 4u);
        for (const auto& [button, lent] : DoorButtonPool())
        {
            ASSERT_TRUE(coordinator.IsAlive(button));
            // rfind with position 0 only matches at the start, so this is a starts-with check on
            // the name.
            EXPECT_EQ(coordinator.GetComponent<Identifier>(button)->name.rfind("Door_Button", 0), 0u);
            EXPECT_FALSE(lent);
            EXPECT_FALSE(ButtonBehaviour(button)->active);
        }
    }
};
}

TEST_F(Doors, FourButtonsServeThreeDoorsLentWhileASoldierIsInReach)
{
    EXPECT_EQ(LiveDoorCount(), 3);
    ExpectFreshPool();
    // first is whichever button the pool iterates first. The door in reach must take exactly that
    // one.
    const Entity first = DoorButtonPool().begin()->first;

    // 80 from door 1 at (900, 200), inside reach 150. Door 2 at (900, 540) is about 349 away.
    PutSoldierAt({820.0f, 200.0f});
    ASSERT_EQ(Door(1)->Button, first) << "the first free button goes to the door in reach";
    EXPECT_TRUE(DoorButtonPool()[first]);
    EXPECT_TRUE(ButtonBehaviour(first)->active);
    EXPECT_EQ(ButtonBehaviour(first)->boundEntity, Door(1)->entity);
    EXPECT_EQ(Door(2)->Button, NO_ENTITY);
    game->RunFrames(1);
    EXPECT_FLOAT_EQ(coordinator.GetComponent<Transform>(first)->position.x, 900.0f) << "the button sits on its door";

    // Soldiers hand back the buttons of doors they see out of reach.
    PutSoldierAt({750.0f, 300.0f});
    EXPECT_EQ(Door(1)->Button, NO_ENTITY) << "a door out of every reach hands its button back";
    ExpectFreshPool();
    // 80 from door 2. The same button comes back because, once returned, it is again the first
    // free one.
    PutSoldierAt({820.0f, 540.0f});
    EXPECT_EQ(Door(2)->Button, first);
    EXPECT_TRUE(DoorButtonPool()[first]);

    // 200 from the wall, past reach 150.
    PutSoldierAt({700.0f, 540.0f});
    EXPECT_EQ(Door(2)->Button, NO_ENTITY);
    ExpectFreshPool();
}

TEST_F(Doors, ABreachOpensTheWayLightsTheRoomAndAdvancesTheDoorLessonOnce)
{
    PutSoldierAt({820.0f, 200.0f});
    // Held by id only: the test must not keep the door's behaviour alive.
    const Entity door = Door(1)->entity;
    const Entity button = Door(1)->Button;
    ASSERT_NE(button, NO_ENTITY);
    // '1' marks the door's cell as blocked, and '.' marks it open after the breach.
    EXPECT_EQ(CellAt(900.0f, 200.0f), '1');
    soldier->MoveTo(coordinator, {1100.0f, 200.0f});
    EXPECT_TRUE(soldier->Waypoints.empty()) << "no path leads through a closed door";

    // Set to level 1, step 7, so the breach moves it to 8. It is a stack object, so the published
    // pointer is cleared before the test ends.
    bTutorialLogic lesson;
    lesson.TutorialLevel = 1;
    lesson.TutorialStep = 7;
    TutorialLogicInstance() = &lesson;
    SoundProbe kick(game->Sound(), "DoorKick_false_SFX_");

    // Breach is possible because the soldier stands in reach of door 1, which holds a button.
    soldier->Breach(coordinator);
    game->RunFrames(1);
    EXPECT_FALSE(coordinator.IsAlive(door));
    EXPECT_TRUE(kick.Played());
    // The walls beside the gap still put their margin on it.
    EXPECT_EQ(CellAt(900.0f, 200.0f), '.') << "the door's cells are open in the same frame";
    EXPECT_TRUE(game->Component<Lighting>("Room_Light_A")->enabled);
    EXPECT_TRUE(game->Component<Lighting>("Room_Light_B")->enabled);
    EXPECT_FALSE(game->Component<Lighting>("Room_Light_C")->enabled) << "only the lights the door names";
    EXPECT_FALSE(DoorButtonPool()[button]);
    EXPECT_FALSE(ButtonBehaviour(button)->active);
    EXPECT_EQ(LiveDoorCount(), 2);
    game->RunFrames(3);
    // Three more frames with the step still at 8 show it advanced once, not once per frame. The
    // probe being silent shows the kick played once.
    EXPECT_EQ(lesson.TutorialStep, 8) << "advanced once";
    EXPECT_FALSE(kick.Played());
    TutorialLogicInstance() = nullptr;

    soldier->MoveTo(coordinator, {1100.0f, 200.0f});
    // The 400-frame cap ends the loop if the soldier never crosses. The loop otherwise stops as
    // soon as x reaches 1050.
    for (int frame = 0; frame < 400 && game->Component<Transform>("Player_1")->position.x < 1050.0f; ++frame)
        game->RunFrames(1);
    EXPECT_GE(game->Component<Transform>("Player_1")->position.x, 1050.0f) << "the soldier walks through";
}

TEST_F(Doors, TheLastDoorEmptiesThePoolAndTheNextSceneSpawnsFreshButtons)
{
    // The doors are deactivated, not breached. One frame later none is left and the pool is empty.
    for (int number : {1, 2, 3})
        Door(number)->active = false;
    game->RunFrames(1);
    EXPECT_EQ(LiveDoorCount(), 0);
    EXPECT_TRUE(DoorButtonPool().empty());

    for (int load = 0; load < 2; ++load)
    {
        SCOPED_TRACE(load == 0 ? "after every door was breached" : "leaving a scene with its doors closed");
        // Setting the pending scene to the current one reloads it, and two frames let the load
        // finish. A reload must again give three doors and exactly four free buttons, with no
        // leftovers from before.
        coordinator.PendingScene = coordinator.CurrentScene;
        game->RunFrames(2);
        EXPECT_EQ(LiveDoorCount(), 3);
        ExpectFreshPool();
    }
}
