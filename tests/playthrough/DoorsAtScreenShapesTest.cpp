#include "support/game/FrontEndGame.h"
#include "support/game/LevelPlayer.h"

#include "engine/core/Identifier.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bTransitionScreen.h"
#include "game/flow/bUIButtonBehaviour.h"

#include <gtest/gtest.h>

#include <string>

// The transition's doors on screens that are not 16:9: entering a level (which fills the window)
// from a menu (a 16:9 picture with bars) and going back, the doors stand closed over everything
// the new scene shows, sized for that scene rather than the one just left.

namespace
{
const std::string LevelSelect = "Resources/LevelSelect.json";
const std::string MainMenu = "Resources/mainMenu.json";
const std::string FirstLevel = "Resources/Level_AbandonedHouse.json";
constexpr int EscapeKey = 27;

struct WindowSize
{
    int width;
    int height;
};

void ClickShownButton(TestGame& game, const std::string& name)
{
    for (Entity entity : game.coordinator->GetSystem<sRendererSystem>()->entities)
    {
        const auto button = game.coordinator->GetBehaviourAs<bUIButtonBehaviour>(entity);
        const Identifier* identifier = game.coordinator->GetComponent<Identifier>(entity);
        if (button && button->active && identifier != nullptr && identifier->name == name)
        {
            const CursorPoint centre = game.DrawnCentre(entity);
            game.ClickAndSettle(centre.x, centre.y);
            return;
        }
    }
    ADD_FAILURE() << name << " is not shown";
}

// Right after the swap into `scene`, the doors are shut (held before they slide) and cover the
// whole picture the scene draws: a level's is the whole window. Where the picture is at least
// 16:9 the doors meet its edges exactly, neither short of them nor stretched past them.
void ExpectClosedDoorsCoverTheScene(TestGame& game, const std::string& scene, bool level)
{
    ASSERT_GE(RunUntilScene(game, scene, 200), 0) << scene;
    game.RunFrames(1);
    const bTransitionScreen* doors = TransitionScreenInstance();
    ASSERT_NE(doors, nullptr) << scene;
    ASSERT_EQ(doors->DoorMode, bTransitionScreen::DoorsOpening) << scene;
    ASSERT_LT(doors->DoorTimer, 0.4f) << scene << ": still held shut";

    const ScreenFit& screen = game.coordinator->Screen;
    const PixelRect picture = screen.picture;
    if (level)
    {
        EXPECT_EQ(picture.width, screen.framebufferWidth) << scene;
        EXPECT_EQ(picture.height, screen.framebufferHeight) << scene;
    }
    // Window pixels, y down.
    const float left = static_cast<float>(picture.x);
    const float right = static_cast<float>(picture.x + picture.width);
    const float top = static_cast<float>(screen.framebufferHeight - picture.y - picture.height);
    const float bottom = static_cast<float>(screen.framebufferHeight - picture.y);

    TestGame::PixelBox leftDoor;
    TestGame::PixelBox rightDoor;
    ASSERT_TRUE(game.DrawnBox(doors->LeftDoor, leftDoor));
    ASSERT_TRUE(game.DrawnBox(doors->RightDoor, rightDoor));
    const std::string where = scene + ": doors from " + std::to_string(leftDoor.left) + " to " +
                              std::to_string(rightDoor.right) + ", picture from " + std::to_string(left) + " to " +
                              std::to_string(right);
    EXPECT_LE(leftDoor.left, left + 0.5f) << where;
    EXPECT_GE(rightDoor.right, right - 0.5f) << where;
    EXPECT_GE(leftDoor.right, rightDoor.left - 0.5f) << where << ": they meet";
    for (const TestGame::PixelBox& door : {leftDoor, rightDoor})
    {
        EXPECT_LE(door.top, top + 0.5f) << where;
        EXPECT_GE(door.bottom, bottom - 0.5f) << where;
    }
    if (picture.width * 9 >= picture.height * 16)
    {
        EXPECT_NEAR(leftDoor.left, left, 1.0f) << where << ": not stretched";
        EXPECT_NEAR(rightDoor.right, right, 1.0f) << where << ": not stretched";
    }
}

class DoorsAtScreenShapes : public testing::TestWithParam<WindowSize>
{
};
}

TEST_P(DoorsAtScreenShapes, ClosedDoorsCoverTheNewSceneIntoALevelAndBackToAMenu)
{
    const WindowSize size = GetParam();
    const auto game = TestGame::WithSettings(FrontEndSettings(
        LevelSelect, {{"Unlocked Farmhouse", "true"}, {"Tutorial 1 Cleared", "true"}, {"Mute", "true"}}));
    // The doors are read from their drawn boxes, never from pixels: only a corner is shaded.
    game->UseFramebufferDrawingCorner(size.width, size.height);
    game->RunFrames(2);
    WaitForOpenDoors(*game);

    ClickShownButton(*game, "AbandonedHouse_Button");
    ExpectClosedDoorsCoverTheScene(*game, FirstLevel, true);

    LevelPlayer player(*game);
    ASSERT_TRUE(player.WaitUntilPlaying());
    // Escape pauses; the pause menu leads back to the main menu through its confirmation.
    game->RunFrames(30);
    game->Tap(EscapeKey);
    game->RunFrames(1);
    ASSERT_EQ(player.State(), GameState::Paused);
    ClickShownButton(*game, "Back_Main_Menu_Button");
    game->RunFrames(1);
    ClickShownButton(*game, "Quit_to_Menu_Yes_Button");
    ExpectClosedDoorsCoverTheScene(*game, MainMenu, false);
}

INSTANTIATE_TEST_SUITE_P(NotSixteenByNine, DoorsAtScreenShapes,
                         testing::Values(WindowSize{3440, 1440}, WindowSize{1280, 1024}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
