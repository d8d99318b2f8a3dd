// Where the game hands scene changes to lighting and drawing: the first scene at start-up, a
// scene swap, the end-of-frame destruction pass, and a hover in cursor picking.
#include "engine/components/Lighting.h"
#include "engine/components/Renderer.h"
#include "engine/renderer/sLightingSystem.h"
#include "engine/renderer/sRendererSystem.h"
#include "support/ContactRecorder.h"
#include "support/PhysicsWorld.h"
#include "support/game/TestGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Members initialise in declaration order, so game must stay first: coordinator dereferences
// game.coordinator, and both system references are fetched through coordinator.
struct DrawingWiring : ::testing::Test
{
    TestGame game{TestGame::Fixture("scenes/DrawingScene.json")};
    Coordinator& coordinator = *game.coordinator;
    sRendererSystem& renderer = *coordinator.GetSystem<sRendererSystem>();
    sLightingSystem& lighting = *coordinator.GetSystem<sLightingSystem>();
};
}

// Everything before RunFrames is checked with no frame run yet, so the first scene's lights, walls
// and render kinds must already be handed over while the game is built.
TEST_F(DrawingWiring, TheFirstSceneIsLitFromTheStart)
{
    const Entity lamp = game.Find("Lamp");
    const Entity torch = game.Find("Torch");
    EXPECT_THAT(renderer.Lights().AmbientLights(), ElementsAre(lamp));
    EXPECT_THAT(renderer.Lights().SpotLights(), ElementsAre(torch));
    EXPECT_THAT(lighting.ambientLights, ElementsAre(lamp));
    EXPECT_THAT(lighting.spotLights, ElementsAre(torch));
    EXPECT_EQ(lighting.occluders.size(), 4u);
    EXPECT_EQ(renderer.Lights().WallCount(), 4);
    EXPECT_EQ(coordinator.GetComponent<Renderer>(game.Find("Logo"))->renderKind, 1);
    EXPECT_EQ(coordinator.GetComponent<Renderer>(game.Find("Caption"))->renderKind, 2);
    EXPECT_FLOAT_EQ(coordinator.AspectRatio, 16.0f / 9.0f) << "known before the first frame";

    game.RunFrames(2);
    EXPECT_EQ(renderer.Lights().AmbientCount(), 1);
    EXPECT_EQ(renderer.Lights().SpotCount(), 1);
}

// Destroying Pillar takes all four occluders and walls with it, while the torch's spot light
// survives.
TEST_F(DrawingWiring, DestroyedWallsAndLightsLeaveAtTheEndOfTheFrame)
{
    game.RunFrames(1);
    coordinator.DestroyEntity(game.Find("Pillar"));
    coordinator.DestroyEntity(game.Find("Lamp"));
    EXPECT_EQ(lighting.occluders.size(), 4u) << "nothing happens before the end of the frame";
    game.RunFrames(1);
    EXPECT_THAT(lighting.occluders, IsEmpty());
    EXPECT_EQ(renderer.Lights().WallCount(), 0);
    EXPECT_THAT(renderer.Lights().AmbientLights(), IsEmpty());
    EXPECT_THAT(lighting.ambientLights, IsEmpty());
    EXPECT_EQ(renderer.Lights().SpotLights().size(), 1u);
    // The ambient count is read one frame after the ambient list emptied, so both must agree by
    // then.
    game.RunFrames(1);
    EXPECT_EQ(renderer.Lights().AmbientCount(), 0);
}

// The Pillar is destroyed first, so the four occluders after the swap can only come from the
// reloaded scene.
TEST_F(DrawingWiring, AScenesSwapRebuildsLightsAndWalls)
{
    game.RunFrames(1);
    coordinator.DestroyEntity(game.Find("Pillar"));
    game.RunFrames(1);
    ASSERT_THAT(lighting.occluders, IsEmpty());
    // Assigning PendingScene alone changes nothing; the next frame performs the swap, so game.Find
    // after it returns the new scene's entities.
    coordinator.PendingScene = TestGame::Fixture("scenes/DrawingScene.json");
    game.RunFrames(1);
    EXPECT_EQ(lighting.occluders.size(), 4u);
    EXPECT_EQ(renderer.Lights().WallCount(), 4);
    EXPECT_THAT(renderer.Lights().AmbientLights(), ElementsAre(game.Find("Lamp")));
    EXPECT_THAT(lighting.spotLights, ElementsAre(game.Find("Torch")));
}

TEST(DrawingWiringText, ATextShownAfterItsSceneLoadedIsDrawnAsText)
{
    // The caption types "HELLO" and then shows the next one, which joins the renderer only then;
    // nothing is hovered, so no refresh reads its tags.
    TestGame game(TestGame::Fixture("scenes/screen/Texts.json"));
    Coordinator& coordinator = *game.coordinator;
    const Entity next = game.Find("Next_Caption");
    const sRendererSystem& renderer = *coordinator.GetSystem<sRendererSystem>();
    // Thirty frames is what this test counts on for the caption to finish typing and show the next
    // one.
    game.RunFrames(30);
    // ASSERT rather than EXPECT: the render kind below only means something once the entity has
    // joined the renderer.
    ASSERT_EQ(renderer.entities.count(next), 1u);
    EXPECT_EQ(coordinator.GetComponent<Renderer>(next)->renderKind, 2);
}

// Only the renderer is registered by hand on a bare physics world, so any refresh of its lists
// here can only come from picking.
TEST(DrawingWiringPicking, AHoverRefreshesTheRenderersLists)
{
    PhysicsWorld world;
    Coordinator& coordinator = world.coordinator;
    sRendererSystem& renderer = *coordinator.SystemManager.RegisterSystem<sRendererSystem>();
    std::vector<std::string> journal;
    // The journal is a global pointer to this local vector; it is cleared at the end so no later
    // test writes through a dangling pointer.
    ContactRecorder::Journal() = &journal;
    coordinator.CameraEntity = world.Thing("Camera", {960, 540});
    const Entity button = world.Collider("Button", ColliderRectangle, {100, 100}, {60, 60}, {}, {"UIBUTTON"});
    world.Attach<ContactRecorder>(button);
    const Entity lamp = world.Thing("Lamp", {0, 0}, {"AMBIENTLIGHT"});
    coordinator.AddComponent<Lighting>(lamp);
    // The grid is rebuilt after the button is made so that picking can find it.
    world.collision->RebuildGrid(coordinator, world.Grid());

    *coordinator.WorldCursor = {500, 500};
    world.picking->Update(coordinator);
    EXPECT_THAT(renderer.Lights().AmbientLights(), IsEmpty()) << "nothing hovered, nothing refreshed";
    *coordinator.WorldCursor = {100, 100};
    world.picking->Update(coordinator);
    EXPECT_THAT(renderer.Lights().AmbientLights(), ElementsAre(lamp));
    ContactRecorder::Journal() = nullptr;
}
