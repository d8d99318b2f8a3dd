#include "engine/core/ScreenFit.h"
#include "support/ContactRecorder.h"
#include "support/PhysicsWorld.h"
#include "support/StandInGame.h"

#include <gtest/gtest.h>

#include <cmath>

// Screen buttons are picked where their anchoring draws them on a window that is not 16:9.

namespace
{
struct AnchoredPickingTest : testing::Test
{
    PhysicsWorld world;
    Coordinator& coordinator = world.coordinator;
    StandInGame* game = nullptr;
    std::vector<std::string> journal;

    void SetUp() override
    {
        auto services = std::make_unique<StandInGame>();
        game = services.get();
        coordinator.UseGame(std::move(services));
        coordinator.CameraEntity = world.Thing("Camera", {960, 540});
        // 21:9, filled: the layout is 2580 units wide, 330 spare on each side.
        coordinator.Screen = FillFramebuffer(3440, 1440);
        // TearDown sets this back to null, so no later test writes into this fixture's journal.
        ContactRecorder::Journal() = &journal;
    }
    void TearDown() override { ContactRecorder::Journal() = nullptr; }

    std::shared_ptr<ContactRecorder> ScreenButton(const std::string& name, Vector2 layout)
    {
        const Entity entity = world.Collider(name, ColliderRectangle, layout, {100, 50}, {}, {"UIBUTTON"});
        const auto button = world.Attach<ContactRecorder>(entity);
        button->BindToCamera = true;
        // Registering the recorder as a Button element is what lets another button's anchoring
        // name it.
        game->screenElements[button.get()] = ScreenElementKind::Button;
        return button;
    }
    // Whether a pick at the window pixel (y up) over the point of the layout hovers anything.
    bool PickedAt(Vector2 shownLayoutPoint)
    {
        // The window centre pixel is (1720, 720), and offsets from the layout centre (960, 540)
        // are scaled by the interface scale, 3440 / 2580 = 4/3. Layout x 1700 therefore lands at
        // 1720 + 740 × 4/3 ≈ 2707.
        const float scale = coordinator.Screen.InterfaceScale();
        const float x = 1720.0f + (shownLayoutPoint.x - 960.0f) * scale;
        const float y = 720.0f + (shownLayoutPoint.y - 540.0f) * scale;
        // Built twice so that camera-bound colliders are placed as well. The world cursor is then
        // parked far from everything, so only the screen cursor can pick.
        world.collision->RebuildGrid(coordinator, world.Grid());
        world.collision->RebuildGrid(coordinator, world.Grid());
        *coordinator.WorldCursor = {-9000, -9000};
        *coordinator.ScreenCursor = {std::lround(x), std::lround(y)};
        journal.clear();
        world.picking->Update(coordinator);
        return !journal.empty();
    }
};
}

TEST_F(AnchoredPickingTest, AButtonIsPickedWhereItsOwnAnchorOrTheElementItNamesPlacesIt)
{
    // Each case names a point where the button must be picked and one where it must not. With 330
    // spare units on each side, right anchoring moves 1700 to 2030 and left anchoring moves it to
    // 1370. Naming the right-anchored Panel takes the panel's shift, and naming no known element
    // falls back to centred.
    const struct
    {
        const char* what;
        ScreenAnchoring anchoring;
        Vector2 drawnAt;
        Vector2 notAt;
    } cases[] = {
        {"centred: where the layout has it", {}, {1700, 100}, {2030, 100}},
        {"anchored right: 330 units on", {ScreenAnchor::Right, {}}, {2030, 100}, {1700, 100}},
        {"anchored left: 330 units back", {ScreenAnchor::Left, {}}, {1370, 100}, {1700, 100}},
        {"anchored to the right-anchored panel", {ScreenAnchor::Centre, "Panel"}, {2030, 100}, {1700, 100}},
        {"anchored to a name no element has: centred", {ScreenAnchor::Centre, "Nobody"}, {1700, 100}, {2030, 100}},
    };
    const auto panel = ScreenButton("Panel", {400, 900});
    panel->anchoring.anchor = ScreenAnchor::Right;
    const auto button = ScreenButton("Button", {1700, 100});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        button->anchoring = c.anchoring;
        EXPECT_TRUE(PickedAt(c.drawnAt));
        EXPECT_FALSE(PickedAt(c.notAt));
    }
}
