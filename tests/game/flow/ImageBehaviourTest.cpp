/*
 * Tests the image behaviour on the screen test scenes: show timers, fades, effect queues, endless
 * and self-destroying images, scene requests at the end of a timer, and health bars. Each test
 * loads its own scene, reaches each behaviour and component by entity name, and drives time with
 * RunFrames. Timings are checked in fixed steps rather than frames, so a narrow range such as 180
 * to 182 steps for three seconds allows a step of rounding without letting a frame-counted timer
 * pass.
 */
#include "ScreenElementTesting.h"

#include "engine/components/Renderer.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/ScreenElements.h"
#include "game/flow/bImageBehaviour.h"
#include "game/squad/bPlayerBehaviour.h"
#include "support/TempWorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// Runs frames until the condition holds (at most `limit` frames); returns the fixed steps run.
template <class Condition>
int StepsUntil(TestGame& game, Condition done, int limit = 400)
{
    // The condition is tested before every frame, so a condition that already holds returns 0 and
    // runs nothing. If the limit is reached first, the steps run so far are returned, and the
    // caller's own checks must catch that the condition never held.
    int steps = 0;
    for (int frame = 0; frame < limit && !done(); ++frame)
    {
        game.RunFrames(1);
        // StepCount is read after each frame as the fixed steps that frame ran. Summing it gives
        // the simulated time in steps, which the tests' figures put at 60 a second (three seconds
        // is 180).
        steps += game.coordinator->StepCount;
    }
    return steps;
}
}

TEST(ImageBehaviour, AShowTimerCountsFixedStepsAndIsArmedAfreshForEveryShowing)
{
    const auto game = StartScreenScene("Images.json");
    Coordinator& coordinator = *game->coordinator;
    const auto timed = game->Behaviour<bImageBehaviour>("Timed_Image");

    // Frames of 0.02 s hold one or two fixed steps: the three seconds are counted in steps.
    game->platform.SetFrameLength(0.02);
    int frames = 0;
    // Because of the short-circuit, `++frames` only counts frames while the image is still active.
    // It also stops the wait after 300 such frames, whatever the timer does.
    const int steps = StepsUntil(*game, [&] { return !timed->active || ++frames > 300; });
    EXPECT_FALSE(timed->active);
    EXPECT_GE(steps, 180);
    EXPECT_LE(steps, 182);
    // Reaching about 180 steps in fewer than 160 frames shows the frames averaged more than one
    // step each. The hiding therefore followed the step count, not the frame count.
    EXPECT_LT(frames, 160);
    game->RunFrames(1);
    EXPECT_FALSE(IsInSystem<sRendererSystem>(coordinator, game->Find("Timed_Image")));
    // Once hidden, the remaining time is back at the full three seconds, ready for the next
    // showing.
    EXPECT_FLOAT_EQ(timed->ShowTimerRemaining, 3.0f);

    // Back to the default frame length before the click at world (1700, 100). The next checks
    // expect that click to put the timed image back into the renderer.
    game->platform.SetFrameLength(ScriptedPlatform::FrameSeconds);
    ClickWorld(*game, 1700, 100);
    game->RunFrames(1);
    EXPECT_TRUE(IsInSystem<sRendererSystem>(coordinator, game->Find("Timed_Image")));
    // After 170 more frames the image must still be active, and at most 15 more steps may hide it.
    // It therefore hides about three seconds after this showing, not on what was left from the
    // first.
    game->RunFrames(170);
    EXPECT_TRUE(timed->active) << "a fresh three seconds";
    EXPECT_LE(StepsUntil(*game, [&] { return !timed->active; }), 15);
}

TEST(ImageBehaviour, AFadeReachesItsLimitInItsDurationThenStartsItsQueue)
{
    // A fade authored downward goes down and hides the image, as retargeted fades do.
    const struct
    {
        const char* image;
        const char* queued;
        float limit;
    } cases[] = {{"Fade_Up", "After_Up", 1.0f}, {"Fade_Down", "After_Down", 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.image);
        const auto game = StartScreenScene("Images.json");
        const auto fade = game->Behaviour<bImageBehaviour>(c.image);
        const auto queued = game->Behaviour<bImageBehaviour>(c.queued);
        const Renderer* look = game->Component<Renderer>(c.image);
        EXPECT_FALSE(queued->active);

        // A condition that never holds runs exactly the 60-frame limit. Equality with 60 steps
        // means one step per frame here, so the opacity check below sees exactly one second of the
        // fade.
        EXPECT_EQ(StepsUntil(*game, [] { return false; }, 60), 60);
        EXPECT_NEAR(look->opacity, 0.5f, 0.01f) << "half way after one second";
        // "FXDuration" 2: about 120 fixed steps.
        const int steps = 60 + StepsUntil(*game, [&] { return queued->active; });
        EXPECT_GE(steps, 120);
        EXPECT_LE(steps, 121);
        EXPECT_NEAR(look->opacity, c.limit, 0.01f);
        // Fade_Up ends at opacity 1 and stays shown. Fade_Down ends at its limit of 0 and is no
        // longer active.
        EXPECT_EQ(fade->active, c.limit > 0.0f) << "a fade down to nothing hides the image";
        EXPECT_TRUE(queued->active);
    }
}

TEST(ImageBehaviour, AQueueSkipsUnknownNamesAndHandsOutItsEffectsInOrder)
{
    const auto game = StartScreenScene("Images.json");
    const auto chain = game->Behaviour<bImageBehaviour>("Chain");
    const auto first = game->Behaviour<bImageBehaviour>("Chain_A");
    const auto second = game->Behaviour<bImageBehaviour>("Chain_B");
    const auto third = game->Behaviour<bImageBehaviour>("Chain_C");
    ASSERT_EQ(chain->QueueTargets.size(), 3u) << "the name no entity has is skipped";
    ASSERT_EQ(chain->QueueToFX.size(), 2u) << "\"Fade_To\" is no effect: the later entries move up";

    // "Delay" for 0.5 s, then the queue.
    const int steps = StepsUntil(*game, [&] { return chain->QueueFired; });
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 31);
    EXPECT_TRUE(first->active && second->active && third->active);
    EXPECT_EQ(first->ImageFX, ImageEffect::FadeTo);
    EXPECT_FLOAT_EQ(first->FXDuration, 2.0f);
    EXPECT_FLOAT_EQ(first->FXSpeed, 0.5f) << "from opacity 0 to 1 in 2 s";
    EXPECT_EQ(second->ImageFX, ImageEffect::Flicker);
    EXPECT_FLOAT_EQ(second->FXDuration, 1.0f);
    EXPECT_EQ(third->ImageFX, ImageEffect::NoFX) << "beyond the shortest list: shown with its own effect";
    // Sixty more frames is one second of Chain_A's two-second FadeTo at 0.5 a second from opacity
    // 0, so it should stand near 0.5.
    game->RunFrames(60);
    EXPECT_NEAR(game->Component<Renderer>("Chain_A")->opacity, 0.5f, 0.02f);
}

TEST(ImageBehaviour, AnEndlessImageHandsOnItsQueueOnlyWhenHidden)
{
    const auto game = StartScreenScene("Images.json");
    const auto after = game->Behaviour<bImageBehaviour>("After_Endless");
    game->RunFrames(120);
    EXPECT_FALSE(after->active) << "\"FXDuration\" 1000 never runs out";

    // The click at world (1400, 100) makes Endless inactive at once, with no frame run.
    // After_Endless only turns active on the next frame, when the renderer holds the queued image
    // and no longer holds Endless.
    ClickWorld(*game, 1400, 100);
    EXPECT_FALSE(game->Behaviour<bImageBehaviour>("Endless")->active);
    game->RunFrames(1);
    EXPECT_TRUE(after->active);
    EXPECT_FALSE(IsInSystem<sRendererSystem>(*game->coordinator, game->Find("Endless")));
    EXPECT_TRUE(IsInSystem<sRendererSystem>(*game->coordinator, game->Find("After_Endless")));
}

TEST(ImageBehaviour, AnImageThatDeletesWhenHiddenIsDestroyed)
{
    const auto game = StartScreenScene("Images.json");
    const auto doomed = game->Behaviour<bImageBehaviour>("Doomed");
    // The condition holds only once no entity is named "Doomed", so the count includes the frame
    // that destroys it.
    const int steps = StepsUntil(*game, [&] { return game->Find("Doomed") == NO_ENTITY; });
    // Hidden after its half second, destroyed at the end of the next frame.
    EXPECT_GE(steps, 31);
    EXPECT_LE(steps, 32);
    EXPECT_FALSE(doomed->active);
    EXPECT_EQ(game->Find("Doomed"), NO_ENTITY);
}

TEST(ImageBehaviour, GoMainMenuAndGoCreditsRequestTheirScenesWhenTheirTimeIsOver)
{
    const struct
    {
        const char* scene;
        const char* requested;
    } cases[] = {{"GoCredits.json", "Resources/Credits.json"}, {"GoMainMenu.json", "Resources/mainMenu.json"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scene);
        // A game folder of its own: the built assets, and the requested scenes as the test makes them.
        TempWorkingFolder folder;
        // DUSKVANE_BUILD_DIR is the build folder given to the compiler. The asset folders below
        // link to it rather than being copied.
        const fs::path built = fs::path(DUSKVANE_BUILD_DIR);
        fs::create_directory("Resources");
        // Only "Resources" is a real folder, so the two requested scenes can be written into it
        // beside the linked asset folders.
        for (const char* assets : {"Resources/animation", "Resources/audio", "Resources/fonts", "Resources/images",
                                   "Resources/shaders", "Editor_Resources"})
            fs::create_directory_symlink(built / assets, assets);
        // Both requested scenes are copies of Arrival.json. Reaching either one therefore loads
        // the "Arrived" entity checked below.
        fs::copy_file(ScreenScene("Arrival.json"), "Resources/Credits.json");
        fs::copy_file(ScreenScene("Arrival.json"), "Resources/mainMenu.json");

        TestGame game(ScreenScene(c.scene), GamePrefabFile());
        game.RunFrames(1);
        const int steps = StepsUntil(game, [&] { return game.coordinator->CurrentScene == c.requested; });
        EXPECT_EQ(game.coordinator->CurrentScene, c.requested);
        EXPECT_NE(game.Find("Arrived"), NO_ENTITY);
        // "FXDuration" 0.5: about 30 fixed steps; no transition in the scene, so at once.
        EXPECT_GE(steps, 30);
        EXPECT_LE(steps, 31);
    }
}

TEST(ImageBehaviour, AHealthBarEasesTowardItsCharactersHealthInThreeColours)
{
    const auto game = StartScreenScene("Squad.json");
    const auto bar = game->Behaviour<bImageBehaviour>("Health_Bar");
    const auto soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    const Renderer* look = game->Component<Renderer>("Health_Bar");
    // The HUD links its bars; the soldier's health comes from its data and from play.
    bar->LinkedCharacter = game->Find("Player_1");
    // Full health for one frame gives the bar a starting point of 100. The drop to 20 then makes
    // it ease downward at the checked rate.
    soldier->CurrentHealth = 100.0f;
    game->RunFrames(1);
    soldier->CurrentHealth = 20.0f;

    const float Green[3] = {0.0f, 1.0f, 0.0f};
    const float Orange[3] = {1.0f, 0.5f, 0.0f};
    const float Red[3] = {1.0f, 0.0f, 0.0f};
    // 15 health a second: a quarter a frame.
    const struct
    {
        int frames;
        float shown;
        const float* tint;
    } checkpoints[] = {{80, 80.0f, Green}, {200, 50.0f, Orange}, {300, 25.0f, Red}, {330, 20.0f, Red}};
    int frame = 0;
    for (const auto& checkpoint : checkpoints)
    {
        SCOPED_TRACE(checkpoint.frames);
        // Only the frames between checkpoints are run, since `frame` keeps the running total.
        game->RunFrames(checkpoint.frames - frame);
        frame = checkpoint.frames;
        EXPECT_NEAR(bar->HealthShown, checkpoint.shown, 0.01f);
        // The bar's width is 124 at full health and scales with the shown health, e.g. 124 × 50 /
        // 100 = 62 at the second checkpoint.
        EXPECT_FLOAT_EQ(look->scaleX, 124.0f * bar->HealthShown / 100.0f);
        // The tint must match all three components exactly.
        EXPECT_TRUE(std::equal(checkpoint.tint, checkpoint.tint + 3, std::begin(look->tint)));
    }
    EXPECT_EQ(bar->HealthShown, 20.0f) << "it lands on the health";

    // Longer frames take longer strides (0.3 at 0.02 s), which must not overshoot and swing
    // about the health for ever.
    game->platform.SetFrameLength(0.02);
    game->RunFrames(1);
    // A rise of 19.95 is no whole number of 0.3 strides. The bar must shorten its last stride to
    // land exactly on the health, checked with EXPECT_EQ rather than a tolerance.
    soldier->CurrentHealth = 39.95f;
    game->RunFrames(80);
    EXPECT_EQ(bar->HealthShown, 39.95f);
    // At 39.95 the bar shows orange, the same tint it showed at 50.
    EXPECT_TRUE(std::equal(Orange, Orange + 3, std::begin(look->tint)));
    EXPECT_TRUE(WorldIsSane(*game->coordinator));
}
