#include "SquadControlScenes.h"

#include "game/flow/PublishedInstances.h"
#include "game/flow/bCameraBehaviour.h"
#include "game/flow/bGameLogic.h"

#include <cmath>

// Centring on the selection (T) on windows that are not 16:9: the view frames the whole squad by
// its own width. ControlRules.json: three soldiers, level rules that keep the state the test sets.

namespace
{
class SquadCentringShapes : public SquadControlTest
{
protected:
    void StartPlaying(int width, int height)
    {
        Start("ControlRules.json");
        game->UseFramebuffer(width, height);
        game->RunFrames(1);
        bGameLogic* rules = GameLogicInstance();
        ASSERT_NE(rules, nullptr);
        rules->CurrentState = GameState::Playing;
        rules->PreviousState = GameState::Deploy;
    }

    // Soldiers 1 and 2 this far apart across (and 40 units apart up, so the pair counts), soldier 3
    // between them, around the middle of the level; all selected with '5', then T. The view height
    // the eased move aims at; the move is then run to its end.
    float CentreOnSquadApart(float apart)
    {
        constexpr float Middle = 1310.0f;
        StandAt(Soldier(1), {Middle - apart * 0.5f, 580.0f});
        StandAt(Soldier(2), {Middle + apart * 0.5f, 620.0f});
        StandAt(Soldier(3), {Middle, 600.0f});
        Key('5');
        EXPECT_EQ(Selection(), (std::vector<int>{1, 2, 3}));
        const auto camera = World().GetBehaviourAs<bCameraBehaviour>(World().CameraEntity);
        const float before = World().ViewHeight;
        Key('T');
        const float aimed = before + camera->CurrentMove.ZoomRate * camera->CurrentMove.Duration;
        game->RunFrames(70);
        return aimed;
    }

    // Whether the soldier's point shows in the window.
    bool InView(int number)
    {
        const Vector2 point = PositionOf(Soldier(number));
        const CursorPoint pixel = game->WindowPointOf(point.x, point.y);
        return pixel.x >= 0 && pixel.y >= 0 && pixel.x < World().WindowWidth && pixel.y < World().WindowHeight;
    }
};
}

TEST_F(SquadCentringShapes, OnAWideScreenASquadThatFitsTheViewKeepsTheReferenceZoom)
{
    // 21:9: the view is 2580 units wide at the reference zoom. Both spreads (with the margin,
    // 1900 and 1920) fit it, so neither zooms in past what the window shows.
    StartPlaying(3440, 1440);
    const float closer = CentreOnSquadApart(1700.0f);
    const float wider = CentreOnSquadApart(1720.0f);
    EXPECT_NEAR(closer, 1080.0f, 1.0f);
    EXPECT_NEAR(wider, closer, 1.0f);
    for (int number : {1, 2, 3})
        EXPECT_TRUE(InView(number)) << "soldier " << number;

    // Wider than the view: framed by the spread across (3000 + 200 over the aspect).
    const float widest = CentreOnSquadApart(3000.0f);
    EXPECT_NEAR(widest, 3200.0f * 1440.0f / 3440.0f, 1.0f);
    for (int number : {1, 2})
        EXPECT_TRUE(InView(number)) << "soldier " << number;
}

TEST_F(SquadCentringShapes, OnANarrowScreenTheViewWidensToShowTheWholeSquad)
{
    // 5:4: the view is 1350 units wide at the reference zoom; a spread of 1600 zooms out.
    StartPlaying(1280, 1024);
    const float height = CentreOnSquadApart(1600.0f);
    EXPECT_NEAR(height, 1800.0f * 1024.0f / 1280.0f, 1.0f);
    for (int number : {1, 2, 3})
        EXPECT_TRUE(InView(number)) << "soldier " << number;
}
