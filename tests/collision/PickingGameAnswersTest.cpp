/*
 * Tests the picking system against a StandInGame whose answers each test sets, checking which
 * ContactRecorder buttons report a hover. The fixture installs the game, places a camera at (960,
 * 540) with a 1920 by 1080 screen fit, and routes recorder output to journal. PickAt rebuilds the
 * grid twice, writes both cursors and then runs one picking update.
 */
#include "engine/core/ScreenFit.h"
#include "support/ContactRecorder.h"
#include "support/PhysicsWorld.h"
#include "support/StandInGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Picking with a game whose answers each test sets: which behaviours are buttons, and whether
// the squad took the mouse.
struct PickingGameAnswersTest : testing::Test
{
    PhysicsWorld world;
    Coordinator& coordinator = world.coordinator;
    // Non-owning; the coordinator holds the game after UseGame.
    StandInGame* game = nullptr;
    std::vector<std::string> journal;

    void SetUp() override
    {
        auto services = std::make_unique<StandInGame>();
        game = services.get();
        coordinator.UseGame(std::move(services));
        coordinator.CameraEntity = world.Thing("Camera", {960, 540});
        coordinator.Screen = FitReferencePicture(1920, 1080);
        ContactRecorder::Journal() = &journal;
    }
    void TearDown() override { ContactRecorder::Journal() = nullptr; }

    std::shared_ptr<ContactRecorder> Pickable(Vector2 position, int layer)
    {
        // Every pickable is a 100 by 50 box tagged UIBUTTON, on the layer the caller gives.
        const Entity entity =
            world.Collider("Button", ColliderRectangle, position, {100, 50}, {}, {"DECOR", "UIBUTTON"});
        world.ShapeOf(entity).layer = layer;
        return world.Attach<ContactRecorder>(entity);
    }
    // Places the colliders (twice, so screen-space ones are inserted) and picks at the cursors.
    void PickAt(Vector2 worldCursor, Vector2 screenCursor)
    {
        world.collision->RebuildGrid(coordinator, world.Grid());
        world.collision->RebuildGrid(coordinator, world.Grid());
        *coordinator.WorldCursor = {static_cast<long>(worldCursor.x), static_cast<long>(worldCursor.y)};
        *coordinator.ScreenCursor = {static_cast<long>(screenCursor.x), static_cast<long>(screenCursor.y)};
        world.picking->Update(coordinator);
    }
    // The journal line that a hover of this behaviour produces.
    std::string Hovered(const ContactRecorder& behaviour) const { return std::to_string(behaviour.entity) + " hovered"; }
};
}

TEST_F(PickingGameAnswersTest, NothingIsPickedWhileTheGameSaysTheSquadTookTheMouse)
{
    const auto target = Pickable({100, 100}, 1);
    game->mouseTakenBySquad = true;
    // The screen cursor is parked far away, so only the world cursor can hit.
    PickAt({100, 100}, {-5000, -5000});
    EXPECT_THAT(journal, IsEmpty());
    game->mouseTakenBySquad = false;
    PickAt({100, 100}, {-5000, -5000});
    EXPECT_THAT(journal, ElementsAre(Hovered(*target)));
}

TEST_F(PickingGameAnswersTest, OnlyWhatTheGameCallsAButtonIsPickedOnTheScreenOrSkippedWhenInactive)
{
    // Bound to the camera at the screen point (1700, 100); the world cursor is far from it.
    const auto bound = Pickable({1700, 100}, 4);
    bound->BindToCamera = true;
    // In the world at (100, 100), switched off.
    const auto inactive = Pickable({100, 100}, 2);
    inactive->active = false;
    struct Case
    {
        const char* what;
        ScreenElementKind element;
        Vector2 worldCursor;
        Vector2 screenCursor;
        bool hovered;
    };
    const Case cases[] = {
        {"a bound button is tested at the screen cursor", ScreenElementKind::Button, {-4000, -4000}, {1700, 100}, true},
        {"any other class is tested at the world cursor", ScreenElementKind::Image, {-4000, -4000}, {1700, 100}, false},
        {"and so is a behaviour that is no screen element", ScreenElementKind::None, {-4000, -4000}, {1700, 100}, false},
        {"an inactive button is skipped", ScreenElementKind::Button, {100, 100}, {-5000, -5000}, false},
        {"an inactive non-button still reacts", ScreenElementKind::Text, {100, 100}, {-5000, -5000}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both behaviours are given the same kind in each case.
        game->screenElements = {{bound.get(), c.element}, {inactive.get(), c.element}};
        journal.clear();
        PickAt(c.worldCursor, c.screenCursor);
        // At most one hover is expected, from bound or from inactive depending on the case.
        EXPECT_EQ(journal.size(), c.hovered ? 1u : 0u);
    }
}
