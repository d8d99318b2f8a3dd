#include "engine/components/Transform.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bTransitionScreen.h"
#include "support/game/TestGame.h"

#include <gtest/gtest.h>

// The camera controls on windows of any size: the middle drag follows the hand by the picture's
// own lines, and the edge pans only while the pointer is over the window.

namespace
{
constexpr int MiddleButton = 4;

// A level in its Playing state behind open doors, on the menu fixture (its camera carries a
// bCameraBehaviour), with bounds far away so that only the control under test moves the view.
struct PointerOnAnyWindow : testing::Test
{
    TestGame game{TestGame::Fixture("scenes/MenuScene.json")};
    Coordinator& coordinator = *game.coordinator;
    bGameLogic logic;
    bTransitionScreen transition;

    void SetUp() override
    {
        logic.CurrentState = GameState::Playing;
        GameLogicInstance() = &logic;
        TransitionScreenInstance() = &transition;
        for (int side = 0; side < 4; ++side)
            coordinator.CameraBounds[side] = side < 2 ? -10000.0f : 10000.0f;
    }

    void UseWindow(int width, int height)
    {
        game.platform.SetFramebufferSize(width, height);
        game.platform.SetCursor(width / 2, height / 2);
        game.RunFrames(1);
    }

    Vector2 Camera() { return coordinator.GetComponent<Transform>(coordinator.CameraEntity)->position; }
};
}

TEST_F(PointerOnAnyWindow, TheMiddleDragMovesOneWorldUnitPerLineOfAReferencePicture)
{
    const struct
    {
        int width;
        int height;
        float viewHeight;
        float moved; // world units for a drag of 100 pixels
    } cases[] = {
        {1920, 1080, 1080.0f, 100.0f}, {2560, 1440, 1080.0f, 75.0f}, {3440, 1440, 1080.0f, 75.0f},
        {3440, 1440, 2000.0f, 75.0f},  {1280, 720, 1080.0f, 150.0f}, {1280, 1024, 1080.0f, 105.46875f},
    };
    for (const auto& c : cases)
    {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " at zoom " +
                                  std::to_string(static_cast<int>(c.viewHeight));
        UseWindow(c.width, c.height);
        coordinator.ViewHeight = c.viewHeight;
        const Vector2 start = Camera();
        game.platform.SetKeyDown(MiddleButton, true);
        game.RunFrames(1);
        game.platform.SetCursor(c.width / 2 + 100, c.height / 2 - 100);
        game.RunFrames(1);
        EXPECT_FLOAT_EQ(start.x - Camera().x, c.moved) << what;
        EXPECT_FLOAT_EQ(start.y - Camera().y, c.moved) << what << " (the hand went up)";
        game.platform.SetKeyDown(MiddleButton, false);
        game.RunFrames(2);
    }
}

TEST_F(PointerOnAnyWindow, TheEdgePansOnlyWhileThePointerIsOverTheWindow)
{
    UseWindow(3440, 1440);
    // On the window's first column: the view pans left.
    game.platform.SetCursor(0, 720);
    Vector2 before = Camera();
    game.RunFrames(1);
    EXPECT_LT(Camera().x, before.x);

    // Out to the desktop on every side (and past a corner): nothing pans.
    const struct
    {
        long x;
        long y;
    } outside[] = {{-1, 720}, {-300, 720}, {3440, 720}, {5000, 700}, {1700, -1}, {1700, 1440}, {-20, -20}};
    for (const auto& point : outside)
    {
        game.platform.SetCursor(point.x, point.y);
        before = Camera();
        game.RunFrames(3);
        EXPECT_EQ(Camera().x, before.x) << point.x << "," << point.y;
        EXPECT_EQ(Camera().y, before.y) << point.x << "," << point.y;
    }

    // Back on the last row: it pans again, downwards.
    game.platform.SetCursor(1720, 1439);
    before = Camera();
    game.RunFrames(1);
    EXPECT_LT(Camera().y, before.y);
}
