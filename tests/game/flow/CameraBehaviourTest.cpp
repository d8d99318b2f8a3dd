/*
 * Builds a level-rules game from the camera fixture, then drives its camera behaviour by hand:
 * each test queues linear, speed-based, eased or zoom moves and steps the world frame by frame
 * through the CameraGame helper. Frame reports the camera's displacement per frame and checks that
 * a frame is one fixed step, so counts of frames and of steps are the same. FramesUntilIdle treats
 * a zero CurrentMove.Duration with an empty Moves queue as idle, so tests can return the camera
 * home between cases. The expected positions come from the move's speed, the 1/60 s step and the
 * bounds less half the 1920 x 1080 view.
 */
#include "support/game/LevelRulesGame.h"
#include "support/game/SquadGame.h"

#include "engine/components/Transform.h"
#include "game/flow/bCameraBehaviour.h"
#include "game/flow/bGameLogic.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

// Scripted camera motion on a camera alone in the world frame (-630, -700) to (3250, 1440), seen
// 1920 x 1080: the view's centre stays within x 330 to 2290 and y -160 to 900 at that height.

namespace
{
struct CameraGame
{
    CameraGame() : game(LevelRulesGame("Camera.json", false))
    {
        // One frame is run before any test reads the camera, so the values checked at start are
        // those after a first update.
        game->RunFrames(1);
    }

    bCameraBehaviour& Camera() const { return *game->Behaviour<bCameraBehaviour>("Camera"); }
    Vector2 Place() const { return game->Component<Transform>("Camera")->position; }
    Coordinator& World() const { return *game->coordinator; }
    // Runs one frame and returns the camera's displacement in it.
    Vector2 Frame() const
    {
        const Vector2 before = Place();
        game->RunFrames(1);
        // A frame of more than one fixed step would make every step count and per-frame distance
        // below wrong, so each frame checks it.
        EXPECT_EQ(World().StepCount, 1) << "one fixed step a frame";
        return {Place().x - before.x, Place().y - before.y};
    }
    // Frames until the camera has neither a move nor one waiting (at most the limit).
    int FramesUntilIdle(int limit = 400) const
    {
        int frames = 0;
        // The limit stops the loop if a move never finishes; the returned count then equals the
        // limit.
        while ((Camera().CurrentMove.Duration != 0.0f || !Camera().Moves.empty()) && frames < limit)
        {
            Frame();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<TestGame> game;
};
}

TEST(CameraBehaviour, TheSceneSetsTheBoundsTheStartAndTheLargestViewHeight)
{
    const CameraGame world;
    const float* bounds = world.World().CameraBounds;
    EXPECT_EQ(bounds[0], -630.0f);
    EXPECT_EQ(bounds[1], -700.0f);
    EXPECT_EQ(bounds[2], 3250.0f);
    EXPECT_EQ(bounds[3], 1440.0f);
    EXPECT_EQ(world.Place().x, 960.0f);
    EXPECT_EQ(world.Place().y, 540.0f);
    EXPECT_EQ(world.World().ZoomMax, 2000.0f);
    EXPECT_EQ(world.Camera().SavedHeight, 1080.0f);
    EXPECT_FALSE(world.Camera().ZoomActive) << "not the logo scene";
}

TEST(CameraBehaviour, ALinearMoveTakesWholeStepsAndStopsOnItsTarget)
{
    // Time adds up 1/60 at a time in single precision: half a second is 30 steps, one second 61
    // (the last one still a full step).
    const struct
    {
        float seconds;
        int steps;
    } cases[] = {{0.5f, 30}, {1.0f, 61}};
    const CameraGame world;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        const Vector2 start = world.Place();
        // 600 units a second at 1/60 s a step gives 10 units a step, as the loop below expects;
        // for 0.5 s that is 300 units in 30 steps.
        const float distance = 600.0f * c.seconds;
        world.Camera().QueueMove(world.World(), c.seconds, {start.x + distance, start.y});
        std::vector<float> steps;
        // Five extra frames show that the camera stops once its steps are done; frames with no
        // displacement are not counted.
        for (int frame = 0; frame < c.steps + 5; ++frame)
            if (const Vector2 moved = world.Frame(); moved.x != 0.0f || moved.y != 0.0f)
                steps.push_back(moved.x);
        ASSERT_EQ(static_cast<int>(steps.size()), c.steps);
        for (const float step : steps)
            EXPECT_EQ(step, 10.0f);
        EXPECT_EQ(world.Camera().CurrentMove.Duration, 0.0f);
        EXPECT_EQ(world.Camera().MoveElapsed, 0.0f);
        if (c.steps == 30)
        {
            EXPECT_EQ(world.Place().x, start.x + distance) << "exactly on the target";
        }
        // Going back to (960, 540) puts the next case at the same start, well inside the x range
        // of 330 to 2290.
        world.Camera().QueueMove(world.World(), 1.0f, {960.0f, 540.0f});
        world.FramesUntilIdle();
    }
}

TEST(CameraBehaviour, QueuedMovesChainFromWhereTheLastOneEnds)
{
    const CameraGame world;
    bCameraBehaviour& camera = world.Camera();
    camera.QueueMove(world.World(), 0.5f, {1260.0f, 540.0f});
    camera.QueueMove(world.World(), 0.5f, {1260.0f, 840.0f});
    // Toward the point where the queue already ends, at no speed, in no time: none moves the camera.
    camera.QueueMoveAtSpeed(world.World(), {1260.0f, 840.0f}, 400.0f);
    // A speed of zero and a move of zero seconds toward (2000, 100) are both dropped unplayed, so
    // the move at speed 600 begins at (1260, 840): 300 units at 10 a step is 30 steps.
    camera.QueueMoveAtSpeed(world.World(), {2000.0f, 100.0f}, 0.0f);
    camera.QueueMove(world.World(), 0.0f, {2000.0f, 100.0f});
    camera.QueueMoveAtSpeed(world.World(), {1560.0f, 840.0f}, 600.0f);
    EXPECT_EQ(camera.Moves.size(), 6u);

    world.Frame();
    // With the first frame above this makes 30 frames, the 0.5 s of the first move.
    for (int frame = 0; frame < 29; ++frame)
        world.Frame();
    EXPECT_EQ(world.Place().x, 1260.0f);
    EXPECT_EQ(world.Place().y, 540.0f) << "the first move is done after 30 steps";
    for (int frame = 0; frame < 30; ++frame)
        world.Frame();
    EXPECT_EQ(world.Place().x, 1260.0f);
    EXPECT_EQ(world.Place().y, 840.0f) << "the second started where the first ended";

    const int rest = world.FramesUntilIdle();
    EXPECT_TRUE(std::isfinite(world.Place().x) && std::isfinite(world.Place().y));
    EXPECT_EQ(world.Place().x, 1560.0f) << "the moves of no time were dropped unplayed";
    EXPECT_EQ(world.Place().y, 840.0f);
    EXPECT_LE(rest, 33) << "three dropped moves and 30 steps of 10";
}

TEST(CameraBehaviour, AMoveQueuedWhileAnotherPlaysStartsWhereThatOneEnds)
{
    {
        // The same pan asked for again a third of the way there (a quick second throw key):
        // the camera still stops on it.
        const CameraGame world;
        world.Camera().QueueMove(world.World(), 0.5f, {1260.0f, 540.0f});
        for (int frame = 0; frame < 10; ++frame)
            world.Frame();
        // Requested a second time while the first is playing, it chains from the first's target,
        // so it adds no distance.
        world.Camera().QueueMove(world.World(), 0.5f, {1260.0f, 540.0f});
        world.FramesUntilIdle();
        EXPECT_EQ(world.Place().x, 1260.0f);
        EXPECT_EQ(world.Place().y, 540.0f);
    }
    {
        // Queued behind an eased move, it starts where the eased move lands.
        const CameraGame world;
        // A target height of 1080 keeps the view height unchanged, so only the pan is eased.
        world.Camera().StartEasedMove(world.World(), 1.0f, {1560.0f, 540.0f}, 1080.0f);
        for (int frame = 0; frame < 20; ++frame)
            world.Frame();
        world.Camera().QueueMove(world.World(), 0.5f, {1560.0f, 840.0f});
        world.FramesUntilIdle();
        EXPECT_NEAR(world.Place().x, 1560.0f, 0.5f);
        EXPECT_NEAR(world.Place().y, 840.0f, 0.5f);
    }
}

TEST(CameraBehaviour, AnEasedMoveStartsAndEndsSlowAndLandsOnItsTargetAndHeight)
{
    const CameraGame world;
    bCameraBehaviour& camera = world.Camera();
    camera.StartEasedMove(world.World(), 1.0f, {1460.0f, 740.0f}, 900.0f);
    std::vector<float> steps;
    for (int frame = 0; frame < 70; ++frame)
        steps.push_back(world.Frame().x);
    EXPECT_NEAR(world.Place().x, 1460.0f, 0.5f);
    EXPECT_NEAR(world.Place().y, 740.0f, 0.5f);
    // The zoom is linear: its 61st step goes three units past the height.
    EXPECT_NEAR(world.World().ViewHeight, 900.0f, 3.5f);
    // Eased motion makes the first step under a tenth of the middle step (index 30).
    EXPECT_LT(steps.front(), steps[30] / 10.0f) << "slow at the start";
    EXPECT_EQ(steps[60], 0.0f) << "the 61st step gains nothing";
    EXPECT_EQ(camera.CurrentMove.Duration, 0.0f);

    // A new eased move halfway through another starts afresh from where the camera is.
    camera.StartEasedMove(world.World(), 1.0f, {1960.0f, 240.0f}, 1080.0f);
    for (int frame = 0; frame < 30; ++frame)
        world.Frame();
    camera.StartEasedMove(world.World(), 1.0f, {960.0f, 540.0f}, 1080.0f);
    // Starting a new eased move resets the elapsed time instead of chaining behind the current
    // one.
    EXPECT_EQ(camera.MoveElapsed, 0.0f);
    for (int frame = 0; frame < 70; ++frame)
        world.Frame();
    EXPECT_NEAR(world.Place().x, 960.0f, 0.5f);
    EXPECT_NEAR(world.Place().y, 540.0f, 0.5f);
    EXPECT_NEAR(world.World().ViewHeight, 1080.0f, 3.5f);
}

TEST(CameraBehaviour, MovesHoldWhileTheLevelIsPausedAndGoOnAfterwards)
{
    const CameraGame world;
    bCameraBehaviour& camera = world.Camera();
    bGameLogic& rules = RulesOf(*world.game);
    camera.QueueMove(world.World(), 0.5f, {1260.0f, 540.0f});
    camera.QueueMove(world.World(), 0.5f, {1560.0f, 540.0f});
    for (int frame = 0; frame < 10; ++frame)
        world.Frame();
    // Ten steps of 10 from 960, a third of the way to 1260.
    EXPECT_EQ(world.Place().x, 1060.0f);

    // While paused, the move's elapsed time and the second queued move both wait; only one entry
    // stays in Moves.
    rules.SetState(GameState::Paused);
    const float elapsed = camera.MoveElapsed;
    for (int frame = 0; frame < 40; ++frame)
        EXPECT_EQ(world.Frame().x, 0.0f);
    EXPECT_EQ(camera.MoveElapsed, elapsed) << "no time lost";
    EXPECT_EQ(camera.Moves.size(), 1u);

    // Restoring the state held before the pause lets the moves resume.
    rules.SetState(rules.PreviousState);
    world.FramesUntilIdle();
    EXPECT_EQ(world.Place().x, 1560.0f);
}

TEST(CameraBehaviour, MovesStopAtTheBounds)
{
    const CameraGame world;
    // The target lies far beyond the right and bottom bounds; the camera is clamped to 3250 - 960
    // = 2290 and -700 + 540 = -160.
    world.Camera().QueueMove(world.World(), 0.5f, {5000.0f, -2000.0f});
    world.FramesUntilIdle();
    EXPECT_EQ(world.Place().x, 2290.0f) << "right bound less half the view's width";
    EXPECT_EQ(world.Place().y, -160.0f) << "bottom bound plus half the view's height";
}

TEST(CameraBehaviour, AZoomToPansAndZoomsThenSnapsBackToTheStartHeight)
{
    const CameraGame world;
    bCameraBehaviour& camera = world.Camera();
    // 180 units of height in 0.5 s is 360 a second, 6 a frame, hence the tolerance of 6.5 below.
    camera.ZoomTo(world.World(), {1160.0f, 640.0f}, 900.0f, 0.5f);
    EXPECT_EQ(camera.SavedHeight, 1080.0f);
    float lowest = world.World().ViewHeight;
    int frames = 0;
    while (camera.ZoomActive && frames < 100)
    {
        world.Frame();
        // The height is sampled only while the zoom is active, so the snap back to 1080 does not
        // count as the lowest.
        if (camera.ZoomActive)
            lowest = std::min(lowest, world.World().ViewHeight);
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_NEAR(lowest, 900.0f, 6.5f) << "within one frame's zoom of the height";
    EXPECT_EQ(world.World().ViewHeight, 1080.0f) << "snapped back";
    EXPECT_NEAR(world.Place().x, 1160.0f, 0.5f) << "the pan stays where it ended";
    EXPECT_NEAR(world.Place().y, 640.0f, 0.5f);
}

TEST(CameraBehaviour, TheLogoSceneStartsTheSlowZoom)
{
    TestGame game("Resources/LogoScene.json", GamePrefabFile());
    const auto camera = game.Behaviour<bCameraBehaviour>("Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->ZoomActive);
    EXPECT_FLOAT_EQ(camera->ZoomTimer, 2.5f);
    // (1080 - 900) / 2.5 gives a rate of 72 units of height a second.
    EXPECT_FLOAT_EQ(camera->ZoomHeightRate, (1080.0f - 900.0f) / 2.5f);
}
