/*
 * Checks when sInputSystem zooms and pans the camera, given the game's answers on whether a level
 * is played, whether a transition is idle and how the camera moves. The fixture hands a
 * StandInGame to the coordinator and places the camera mid-screen, with bounds too far away to
 * clamp a move.
 */
#include "engine/components/Transform.h"
#include "engine/core/ScreenFit.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/window/sInputSystem.h"
#include "support/CoreWorld.h"
#include "support/ScriptedPlatform.h"
#include "support/StandInGame.h"

#include <gtest/gtest.h>

namespace
{
// The input system under a game whose answers each case sets; the camera stands at (960, 540)
// with bounds far away, and the cursor rests on the screen's left edge.
struct CameraControlsGameAnswersTest : testing::Test
{
    CoreWorld world;
    Coordinator& coordinator = world.coordinator;
    StandInGame* game = nullptr;
    sInputSystem* input = nullptr;

    void SetUp() override
    {
        // The cursor at x 0 sits on the left edge, which is what drives the edge pan.
        ScriptedPlatform::Install().SetCursor(0, 540);
        auto services = std::make_unique<StandInGame>();
        // A raw pointer is kept because ownership moves into the coordinator on the next line.
        game = services.get();
        coordinator.UseGame(std::move(services));
        input = coordinator.SystemManager.RegisterSystem<sInputSystem>();
        coordinator.Unfocused = false;
        coordinator.CameraEntity = world.Named("Camera");
        coordinator.AddComponent<Transform>(coordinator.CameraEntity)->position = {960, 540};
        coordinator.Screen = FitReferencePicture(1920, 1080);
        coordinator.AspectRatio = 1920.0f / 1080.0f;
        coordinator.CameraBounds[0] = coordinator.CameraBounds[1] = -10000.0f;
        coordinator.CameraBounds[2] = coordinator.CameraBounds[3] = 10000.0f;
    }
    void TearDown() override
    {
        // Window and platform state outlive the fixture, so both are reset here.
        WindowState::Reset();
        ResetPlatform();
    }
};
}

TEST_F(CameraControlsGameAnswersTest, ZoomAndPanRunOnlyAsTheGameAllows)
{
    struct Case
    {
        const char* what;
        bool playing;
        bool transitionIdle;
        CameraMotion motion;
        bool zooms;
        bool pans;
    };
    // Zooming needs a played level and an idle transition; panning also needs a still camera.
    const Case cases[] = {
        {"a level that is not being played", false, true, CameraMotion::Still, false, false},
        {"a transition under way", true, false, CameraMotion::Still, false, false},
        {"a camera without its behaviour", true, true, CameraMotion::NoCameraBehaviour, true, false},
        {"a camera on a scripted move", true, true, CameraMotion::Moving, true, false},
        {"a still camera in a played level", true, true, CameraMotion::Still, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        game->levelPlaying = c.playing;
        game->transitionIdle = c.transitionIdle;
        game->cameraMotion = c.motion;
        Transform& camera = *coordinator.GetComponent<Transform>(coordinator.CameraEntity);
        // Position and view height are restored for each case, since a case that zooms or pans
        // changes them.
        camera.position = {960, 540};
        coordinator.ViewHeight = 1080.0f;
        input->EdgePanBlocked = false;
        WindowState::wheelOffset = 1;
        input->Update(coordinator);
        // In this setup one wheel step takes 50 units off the 1080 view height, and the edge pan
        // moves the camera 15 units left.
        EXPECT_EQ(coordinator.ViewHeight, c.zooms ? 1030.0f : 1080.0f);
        EXPECT_EQ(camera.position.x, c.pans ? 945.0f : 960.0f);
    }
}
