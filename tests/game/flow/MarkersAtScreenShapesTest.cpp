#include "support/game/LevelRulesGame.h"

#include "engine/components/Transform.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bHUD.h"
#include "game/squad/bPlayerBehaviour.h"

#include <gtest/gtest.h>

#include <string>

// The off-screen markers of a level on windows that are not 16:9: a soldier out of the view is
// marked at the window's own edge, and one the window shows is not marked at all.
// tests/fixtures/scenes/levelrules/Level.json: a HUD and two soldiers, Player_1 first.

namespace
{
struct MarkerPlace
{
    const char* what;
    // The soldier's place, as fractions of the view's width and height from its lower-left corner.
    float acrossView;
    float upView;
    // Which window edge the marker keeps to: 'L', 'R', 'T', 'B', or 0 for no marker.
    char edge;
};

class MarkersAtScreenShapes : public testing::TestWithParam<std::pair<int, int>>
{
};
}

TEST_P(MarkersAtScreenShapes, KeepToTheWindowsEdgesAndShowOnlyForSoldiersOutOfIt)
{
    const auto [width, height] = GetParam();
    const auto game = LevelRulesGame("Level.json");
    game->UseFramebuffer(width, height);
    RulesOf(*game).CurrentState = GameState::Playing;
    game->RunFrames(2);
    Coordinator& coordinator = *game->coordinator;
    const auto soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(HUDInstance(), nullptr);
    const Entity icon = HUDInstance()->OffscreenMarkers.at(2 * soldier->PlayerNumber - 2);

    const MarkerPlace places[] = {
        {"left of the view", -0.1f, 0.5f, 'L'},
        {"right of the view", 1.1f, 0.5f, 'R'},
        {"above the view", 0.5f, 1.1f, 'T'},
        {"below the view, beside the bar", 0.1f, -0.1f, 'B'},
        {"in view, near the top", 0.5f, 0.95f, 0},
        {"in view, near the left", 0.03f, 0.5f, 0},
        {"in view, near the right", 0.97f, 0.5f, 0},
    };
    // The marker's icon stays within this many pixels of its edge: the marker (30 reference units)
    // beside it, at the interface's scale; below, over the HUD's bar (185 units).
    const float reach = 3.0f * 30.0f * coordinator.Screen.InterfaceScale();
    const float reachBelow = reach + 185.0f * coordinator.Screen.InterfaceScale();
    for (const MarkerPlace& place : places)
    {
        SCOPED_TRACE(place.what);
        const Vector2 camera = coordinator.GetComponent<Transform>(coordinator.CameraEntity)->position;
        const float viewHeight = coordinator.ViewHeight;
        const float viewWidth = viewHeight * coordinator.AspectRatio;
        Transform* body = coordinator.GetComponent<Transform>(soldier->entity);
        body->position = {camera.x - viewWidth * 0.5f + place.acrossView * viewWidth,
                          camera.y - viewHeight * 0.5f + place.upView * viewHeight};
        body->previousPosition = body->position;
        game->RunFrames(2);
        EXPECT_EQ(soldier->OffscreenMarkerShown, place.edge != 0);
        if (place.edge == 0)
            continue;
        TestGame::PixelBox box;
        ASSERT_TRUE(game->DrawnBox(icon, box));
        EXPECT_GE(box.left, -0.5f);
        EXPECT_GE(box.top, -0.5f);
        EXPECT_LE(box.right, static_cast<float>(width) + 0.5f);
        EXPECT_LE(box.bottom, static_cast<float>(height) + 0.5f);
        const float gap = place.edge == 'L'   ? box.left
                          : place.edge == 'R' ? static_cast<float>(width) - box.right
                          : place.edge == 'T' ? box.top
                                              : static_cast<float>(height) - box.bottom;
        EXPECT_LE(gap, place.edge == 'B' ? reachBelow : reach)
            << "icon from " << box.left << "," << box.top << " to " << box.right << "," << box.bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, MarkersAtScreenShapes,
                         testing::Values(std::make_pair(1280, 1024), std::make_pair(3440, 1440),
                                         std::make_pair(1920, 1080)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST(MarkersOnAWideScreen, BelowTheViewOnlyTheMiddleOverTheBarIsRaised)
{
    // 21:9: the view is 2580 units wide at scale 1; the bar stays 510 units wide in its middle.
    const auto game = LevelRulesGame("Level.json");
    Coordinator& coordinator = *game->coordinator;
    const Entity marker = HUDInstance()->OffscreenMarkers.at(1);
    const float left = 0.0f;
    const float right = 2580.0f;
    const auto heightBelow = [&](float x) {
        bHUD::UpdateOffscreenMarker(coordinator, {x, -100.0f}, 1, right, left, 1080.0f, 0.0f, 1.0f);
        return coordinator.GetComponent<Transform>(marker)->position.y;
    };
    const float middle = 1290.0f;
    EXPECT_FLOAT_EQ(heightBelow(middle), 30.0f + 80.0f) << "over the bar";
    EXPECT_FLOAT_EQ(heightBelow(middle + 200.0f), 30.0f + 80.0f) << "still over the bar";
    EXPECT_FLOAT_EQ(heightBelow(middle + 450.0f), 30.0f) << "past the bar's right end";
    EXPECT_FLOAT_EQ(heightBelow(middle - 450.0f), 30.0f) << "past the bar's left end";
    EXPECT_FLOAT_EQ(heightBelow(100.0f), 30.0f) << "beside the window's edge";
}
