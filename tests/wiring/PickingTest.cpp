/*
 * Picking tests run on a physics world in which tagged, layered colliders are placed in the
 * collision grid, the world and screen cursors are written into the coordinator, and the picking
 * system's Update chooses the entity under them. Hovers reach the test through ContactRecorder,
 * whose global journal the fixture points at its own vector for the test's lifetime. The grid must
 * be rebuilt before each pick so that Update sees the current colliders. Winner reads the entry
 * with the largest key in the picking system's hits, which the tests treat as the chosen entity.
 */
#include "game/flow/PublishedInstances.h"
#include "game/flow/bUIButtonBehaviour.h"
#include "game/squad/bGameController.h"
#include "support/ContactRecorder.h"
#include "support/game/GameWorlds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
struct PickingTest : testing::Test
{
    GamePhysicsWorld world;
    Coordinator& coordinator = world.coordinator;
    // Filled by ContactRecorder with lines of the form "<entity> hovered"; it is never cleared, so
    // a test's later picks append to earlier ones.
    std::vector<std::string> journal;
    // Created as a member initialiser, so the camera entity exists before SetUp makes it the
    // coordinator's camera.
    Entity camera = world.Thing("Camera", {960, 540});

    void SetUp() override
    {
        ContactRecorder::Journal() = &journal;
        coordinator.CameraEntity = camera;
    }
    void TearDown() override
    {
        // Cleared so that no later test writes into this fixture's vector after it is destroyed.
        ContactRecorder::Journal() = nullptr;
        // Undoes GameControllerInstance and other published pointers a test set, so they do not
        // point at freed behaviours in the next test.
        ResetPublishedInstances();
    }

    // The tag list carries both DECOR and the given tag; the decor test shows that DECOR alone
    // does not make an entity react, so the given tag decides.
    Entity Pickable(const std::string& tag, ColliderType type, Vector2 position, Vector2 size, int layer)
    {
        const Entity entity = world.Collider(tag, type, position, size, {}, {"DECOR", tag});
        world.ShapeOf(entity).layer = layer;
        return entity;
    }
    // Only entities passed through here write to the journal; a picked entity without a recorder
    // wins silently.
    Entity Recorded(Entity entity)
    {
        world.Attach<ContactRecorder>(entity);
        return entity;
    }
    // Places the colliders (twice, so screen-space ones are inserted) and picks at the cursors.
    void PickAt(Vector2 worldCursor, Vector2 screenCursor = {-5000, -5000})
    {
        world.collision->RebuildGrid(coordinator, world.Grid());
        world.collision->RebuildGrid(coordinator, world.Grid());
        *coordinator.WorldCursor = {static_cast<long>(worldCursor.x), static_cast<long>(worldCursor.y)};
        *coordinator.ScreenCursor = {static_cast<long>(screenCursor.x), static_cast<long>(screenCursor.y)};
        // With the default screen cursor far off at (-5000, -5000), no screen-space collider is
        // under it, so only world candidates compete unless a test passes a screen position.
        world.picking->Update(coordinator);
    }
    // NO_ENTITY when nothing was under either cursor.
    Entity Winner() const { return world.picking->hits.empty() ? NO_ENTITY : world.picking->hits.rbegin()->second; }
};
}

TEST_F(PickingTest, TheHighestLayerUnderTheCursorIsHovered)
{
    const Entity low = Recorded(Pickable("PLAYER", ColliderRectangle, {100, 100}, {60, 60}, 1));
    const Entity high = Recorded(Pickable("TARGETABLE", ColliderCircle, {110, 100}, {40, 40}, 3));
    // Inside both: the rectangle spans 70..130 and the circle, 40 across about x 110, spans
    // 90..130, so layer 3 wins.
    PickAt({105, 100});
    EXPECT_THAT(journal, ElementsAre(std::to_string(high) + " hovered"));
    PickAt({80, 100}); // outside the circle
    EXPECT_THAT(journal, ElementsAre(std::to_string(high) + " hovered", std::to_string(low) + " hovered"));
}

// The decor entity, on the highest layer 9 and recorded, and the PLAYER line segment on layer 8
// are both passed over; only the layer 1 rectangle is hovered.
TEST_F(PickingTest, OnlyButtonsSoldiersAndTargetsReact)
{
    const Entity decor = world.Collider("Decor", ColliderRectangle, {100, 100}, {60, 60}, {}, {"DECOR"});
    world.ShapeOf(decor).layer = 9;
    Recorded(decor);
    Recorded(Pickable("PLAYER", ColliderLineSegment, {100, 100}, {60, 60}, 8));
    const Entity player = Recorded(Pickable("PLAYER", ColliderRectangle, {100, 100}, {60, 60}, 1));
    PickAt({100, 100});
    EXPECT_THAT(journal, ElementsAre(std::to_string(player) + " hovered"));
}

TEST_F(PickingTest, OnEqualLayersTheLowerIdWins)
{
    const Entity first = Recorded(Pickable("PLAYER", ColliderRectangle, {100, 100}, {60, 60}, 2));
    // Identical tag, shape, place and layer, created second, so only creation order can separate
    // the two.
    Recorded(Pickable("PLAYER", ColliderRectangle, {100, 100}, {60, 60}, 2));
    PickAt({100, 100});
    EXPECT_THAT(journal, ElementsAre(std::to_string(first) + " hovered"));
}

TEST_F(PickingTest, RectanglesIncludeTheirLowerAndLeftEdgesOnly)
{
    const Entity box = Recorded(Pickable("PLAYER", ColliderRectangle, {100, 100}, {60, 60}, 1)); // 70..130
    struct Case
    {
        Vector2 cursor;
        bool hit;
    };
    // Left and lower edges at 70 are inside, and so is 129, while 130 on either axis is outside:
    // the rectangle is half open.
    for (const Case& c : {Case{{70, 70}, true}, Case{{129, 129}, true}, Case{{130, 100}, false}, Case{{100, 130}, false}})
    {
        PickAt(c.cursor);
        EXPECT_EQ(Winner() == box, c.hit) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST_F(PickingTest, AnInactiveButtonIsSkippedAndAnEntityBelowItWins)
{
    const Entity player = Recorded(Pickable("PLAYER", ColliderRectangle, {100, 100}, {60, 60}, 1));
    // Not recorded, so its win at layer 5 leaves the journal empty.
    const Entity button = Pickable("UIBUTTON", ColliderRectangle, {100, 100}, {60, 60}, 5);
    auto behaviour = world.Attach<bUIButtonBehaviour>(button);
    PickAt({100, 100});
    EXPECT_EQ(Winner(), button);
    EXPECT_THAT(journal, IsEmpty());

    // An inactive button drops out of picking, and the layer 1 player beneath it becomes the
    // winner.
    behaviour->active = false;
    PickAt({100, 100});
    EXPECT_EQ(Winner(), player);
    EXPECT_THAT(journal, ElementsAre(std::to_string(player) + " hovered"));
}

TEST_F(PickingTest, NothingIsHoveredWhileTheSquadControllerUsesTheMouse)
{
    Recorded(Pickable("PLAYER", ColliderRectangle, {100, 100}, {60, 60}, 1));
    const Entity squad = world.Thing("Squad", {0, 0});
    auto controller = world.Attach<bGameController>(squad);
    GameControllerInstance() = controller.get();
    // While the squad controller claims the mouse, picking hovers nothing; once released, the same
    // pick hovers once.
    controller->MouseConsumed = true;
    PickAt({100, 100});
    EXPECT_THAT(journal, IsEmpty());
    controller->MouseConsumed = false;
    PickAt({100, 100});
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(PickingTest, ScreenSpaceButtonsAreTestedInReferenceUnitsAtAnyWindowSize)
{
    // Bound to the camera: placed at the screen point (1700, 100) of the 1920 by 1080 view.
    const Entity button = Pickable("UIBUTTON", ColliderRectangle, {1700, 100}, {100, 50}, 4);
    world.Attach<bUIButtonBehaviour>(button)->BindToCamera = true;
    // A soldier in the world under the same screen pixel does not matter: the world cursor is
    // far from it.
    struct Case
    {
        int width;
        int height;
        Vector2 pixel;
        bool hit;
    };
    const Case cases[] = {
        {1920, 1080, {1700, 100}, true},
        {1920, 1080, {1751, 100}, false},
        {960, 540, {850, 50}, true},    // the same spot in a half-size window
        {960, 540, {1700, 100}, false}, // the reference position itself lies outside it
        {1280, 720, {1133, 67}, true},
        {3440, 1440, {2707, 133}, true},  // past the bar at the left, scaled by 4 / 3
        {3440, 1440, {1700, 100}, false},
    };
    for (const Case& c : cases)
    {
        // Each window fits the reference picture by one scale with bars: at 3440 by 1440 the scale
        // is 1440 / 1080 = 4 / 3, the picture is 2560 wide, and the bar is 440, so 440 + 1700 * 4
        // / 3 ≈ 2707 and 100 * 4 / 3 ≈ 133. At 1280 by 720, 1700 * 2 / 3 ≈ 1133. The button spans
        // 1650..1750, so 1751 misses.
        coordinator.Screen = FitReferencePicture(c.width, c.height);
        PickAt({-5000, -5000}, c.pixel);
        EXPECT_EQ(Winner() == button, c.hit) << c.width << " " << c.pixel.x;
    }
    // At the reference size the conversion leaves the cursor exactly as it is.
    coordinator.Screen = FitReferencePicture(1920, 1080);
    *coordinator.ScreenCursor = {1234, 567};
    const Vector2 unchanged = sUIButtonSystem::ScreenCursorInReferenceUnits(coordinator);
    EXPECT_EQ(unchanged.x, 1234.0f);
    EXPECT_EQ(unchanged.y, 567.0f);
}

TEST_F(PickingTest, AWorldCandidateBeatsAScreenCandidateOnTheSameLayer)
{
    const Entity button = Pickable("UIBUTTON", ColliderRectangle, {500, 500}, {100, 100}, 2);
    world.Attach<bUIButtonBehaviour>(button)->BindToCamera = true;
    const Entity player = Recorded(Pickable("PLAYER", ColliderRectangle, {100, 100}, {60, 60}, 2));
    // The world cursor lands on the player, the screen cursor on the button, and both are on layer
    // 2.
    PickAt({100, 100}, {500, 500});
    EXPECT_EQ(Winner(), player);
    EXPECT_EQ(world.picking->testedCursor.x, 500.0f) << "the last candidate tested was the button";
}
