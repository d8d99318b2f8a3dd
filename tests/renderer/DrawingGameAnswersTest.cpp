// The renderer asks the game which behaviours are screen elements: only those live in screen
// space when bound to the camera.
#include "support/GlTestContext.h"
#include "support/RecordingBehaviour.h"
#include "support/RenderWorld.h"
#include "support/StandInGame.h"
#include "support/TempWorkingFolder.h"
#include "support/DrawingAssets.h"

#include <gtest/gtest.h>

#include <memory>

TEST(DrawingGameAnswers, OnlyAScreenElementBoundToTheCameraStaysPutWhileTheCameraMoves)
{
    ASSERT_TRUE(GlTestContext::Get().Ready());
    struct Case
    {
        ScreenElementKind kind;
        bool staysPut;
    };
    const Case cases[] = {
        {ScreenElementKind::Image, true},
        {ScreenElementKind::Button, true},
        {ScreenElementKind::Text, true},
        {ScreenElementKind::None, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TempWorkingFolder folder;
        DrawingAssets::Write();
        RenderWorld world;
        auto game = std::make_unique<StandInGame>();
        StandInGame& answers = *game;
        world.coordinator.UseGame(std::move(game));
        world.behaviours->RegisterBehaviour<RecordingBehaviour>();
        OffscreenTarget target;
        ASSERT_TRUE(target.Complete());

        const Entity badge = world.Sprite("Green", {1560, 840}, {60, 60}, 3, {"IMAGE"});
        const auto behaviour = world.behaviours->AddBehaviour(TypeName<RecordingBehaviour>(), badge, world.coordinator);
        behaviour->BindToCamera = true;
        answers.screenElements[behaviour.get()] = c.kind;
        world.Load();
        // The camera moves and zooms out; the badge follows it, as a screen element's behaviour
        // keeps it at the camera plus its offset.
        world.TransformOf(world.camera).position = {1260, 740};
        world.TransformOf(badge).position = {1560 + 300, 840 + 200};
        world.coordinator.ViewHeight = 1500;
        target.Bind();
        world.Frame();
        const OffscreenTarget::Colour at = target.At(1560, 840);
        EXPECT_EQ(at.g > 200, c.staysPut) << "green " << at.g;
    }
    GlTestContext::TakeError();
}
