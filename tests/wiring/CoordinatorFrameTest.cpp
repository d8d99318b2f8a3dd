#include "engine/components/Renderer.h"
#include "engine/core/Identifier.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/os/seam/CloseSignals.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"
#include "support/AssertCapture.h"
#include "support/GlTestContext.h"
#include "support/RecordingBehaviour.h"
#include "support/ScenePathBehaviour.h"
#include "support/game/TestGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <unistd.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

namespace
{
constexpr int F11 = 122;

struct CoordinatorFrameTest : testing::Test
{
    TestGame game{TestGame::Fixture("scenes/MenuScene.json")};
    Coordinator& coordinator = *game.coordinator;
    std::vector<std::string> journal;

    void SetUp() override
    {
        RecordingBehaviour::Journal() = &journal;
        coordinator.BehaviourSystem->RegisterBehaviour<RecordingBehaviour>();
        // Keys count once they have been seen up.
        game.RunFrames(1);
    }
    void TearDown() override { RecordingBehaviour::Journal() = nullptr; }

    // Puts the entity into the behaviour system's set, so that a pause command has a system
    // to take it out of (the systems that hold scene entities in the game join at merge).
    void JoinBehaviourSystem(Entity entity)
    {
        coordinator.SystemManager.AddEntityToSystemByName(entity, "class sBehaviourSystem");
    }

    // The journal from `from` on, as a list.
    std::vector<std::string> JournalFrom(std::size_t from) const
    {
        return {journal.begin() + static_cast<std::ptrdiff_t>(from), journal.end()};
    }

    void SwapTo(const std::string& fixture)
    {
        coordinator.PendingScene = TestGame::Fixture(fixture);
        game.RunFrames(1);
    }
};
}

TEST_F(CoordinatorFrameTest, ASceneSwapRebuildsTheWorldFromIdZero)
{
    const std::size_t menuEntities = coordinator.EntityManager.LivingCount();
    ASSERT_EQ(menuEntities, 5u); // four scene entities and the cursor

    SwapTo("scenes/RecordingScene.json");
    EXPECT_TRUE(coordinator.PendingScene.empty());
    EXPECT_EQ(coordinator.CurrentScene, TestGame::Fixture("scenes/RecordingScene.json"));
    EXPECT_EQ(game.Find("First"), 0);
    EXPECT_EQ(game.Find("Third"), 2);
    EXPECT_EQ(coordinator.CameraEntity, 1);
    EXPECT_EQ(coordinator.CursorEntity, 3);
    EXPECT_EQ(game.Find("Cursor"), 3);
    EXPECT_EQ(coordinator.EntityManager.LivingCount(), 4);
    EXPECT_TRUE(game.platform.cursorHidden);
    // Nothing of the menu survives: its second name and its backdrop's renderer are gone.
    EXPECT_EQ(game.Find("Backdrop"), NO_ENTITY);
    EXPECT_EQ(coordinator.GetComponent<Renderer>(1), nullptr);
    EXPECT_THAT(journal, ElementsAre("Deserialize 0", "Deserialize 2", "Awake 0", "Awake 2", "Start 0", "Start 2"));

    // The next frame updates the new scene; the swap after it unloads in id order first.
    journal.clear();
    game.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("Update 0", "Update 2"));
    journal.clear();
    SwapTo("scenes/MenuScene.json");
    // The swap comes at the end of the frame, after the behaviours' update.
    ASSERT_EQ(journal.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 4),
                ElementsAre("Update 0", "Update 2", "Unload 0", "Unload 2"));
    EXPECT_THAT(JournalFrom(4), UnorderedElementsAre("Destroyed 0", "Destroyed 2"));
    EXPECT_EQ(game.Find("Camera"), 0);
}

TEST_F(CoordinatorFrameTest, TheSceneBeingEnteredIsPendingUntilItsAwakeAndStartHaveRun)
{
    coordinator.BehaviourSystem->RegisterBehaviour<ScenePathBehaviour>();
    ScenePathBehaviour::Journal().clear();
    const std::string menu = TestGame::Fixture("scenes/MenuScene.json");
    const std::string watched = TestGame::Fixture("scenes/ScenePathScene.json");
    ASSERT_EQ(coordinator.CurrentScene, menu);

    SwapTo("scenes/ScenePathScene.json");
    EXPECT_THAT(ScenePathBehaviour::Journal(), ElementsAre("Awake pending=" + watched + " current=" + menu,
                                                           "Start pending=" + watched + " current=" + menu));
    EXPECT_TRUE(coordinator.PendingScene.empty());
    EXPECT_EQ(coordinator.CurrentScene, watched);

    // A scene that asks for the next one while it starts gets it at the end of the next frame.
    ScenePathBehaviour::Journal().clear();
    ScenePathBehaviour::RequestInStart() = menu;
    SwapTo("scenes/ScenePathScene.json");
    ScenePathBehaviour::RequestInStart().clear();
    EXPECT_THAT(ScenePathBehaviour::Journal(), ElementsAre("Awake pending=" + watched + " current=" + watched,
                                                           "Start pending=" + watched + " current=" + watched));
    EXPECT_EQ(coordinator.PendingScene, menu);
    EXPECT_EQ(coordinator.CurrentScene, watched);
    game.RunFrames(1);
    EXPECT_TRUE(coordinator.PendingScene.empty());
    EXPECT_EQ(coordinator.CurrentScene, menu);
    EXPECT_NE(game.Find("Backdrop"), NO_ENTITY);
}

TEST_F(CoordinatorFrameTest, ASwapWithoutACurrentSceneSkipsOnlyTheUnload)
{
    SwapTo("scenes/RecordingScene.json");
    journal.clear();
    coordinator.CurrentScene.clear();
    SwapTo("scenes/RecordingScene.json");
    ASSERT_EQ(journal.size(), 10u);
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 4),
                ElementsAre("Update 0", "Update 2", testing::_, testing::_));
    EXPECT_THAT(std::vector<std::string>(journal.begin() + 2, journal.begin() + 4),
                UnorderedElementsAre("Destroyed 0", "Destroyed 2"));
    EXPECT_THAT(JournalFrom(4),
                ElementsAre("Deserialize 0", "Deserialize 2", "Awake 0", "Awake 2", "Start 0", "Start 2"));
}

TEST_F(CoordinatorFrameTest, RequestsOfTheOldSceneDoNotReachTheNewOne)
{
    SwapTo("scenes/RecordingScene.json");
    // While the old scene is dropped, its behaviour asks to destroy entity 0 and to pause
    // entity 2; the ids are the new scene's by the time such requests would run.
    std::shared_ptr<IBehaviour> behaviour;
    ASSERT_TRUE(coordinator.GetBehaviour(2, behaviour));
    dynamic_cast<RecordingBehaviour&>(*behaviour).onDestroy = [this] {
        coordinator.DestroyEntity(0);
        JoinBehaviourSystem(2);
        coordinator.PauseQueue.Deactivate(2, coordinator);
    };
    behaviour.reset();
    SwapTo("scenes/RecordingScene.json");
    game.RunFrames(2);
    EXPECT_TRUE(coordinator.IsAlive(0));
    EXPECT_EQ(game.Find("First"), 0);
    ASSERT_TRUE(coordinator.GetBehaviour(2, behaviour));
    EXPECT_EQ(behaviour->state, BehaviourRunning);
}

TEST_F(CoordinatorFrameTest, DeferredWorkRunsAtTheEndOfTheFrame)
{
    const Entity backdrop = game.Find("Backdrop");
    coordinator.DestroyEntity(backdrop);
    EXPECT_TRUE(coordinator.IsAlive(backdrop));
    game.RunFrames(1);
    EXPECT_FALSE(coordinator.IsAlive(backdrop));

    const Entity camera = game.Find("Camera");
    JoinBehaviourSystem(camera);
    coordinator.PauseQueue.Deactivate(camera, coordinator);
    EXPECT_EQ(coordinator.BehaviourSystem->entities.count(camera), 1u);
    game.RunFrames(1);
    EXPECT_EQ(coordinator.BehaviourSystem->entities.count(camera), 0u);
    EXPECT_EQ(coordinator.GetSystem<sIdentifierSystem>()->entities.count(camera), 1u);
    std::shared_ptr<IBehaviour> behaviour;
    ASSERT_TRUE(coordinator.GetBehaviour(camera, behaviour));
    EXPECT_EQ(behaviour->state, BehaviourPaused);
}

TEST_F(CoordinatorFrameTest, F11TogglesFullScreenOncePerPress)
{
    ASSERT_FALSE(coordinator.Settings.window.fullScreen);
    game.platform.SetKeyDown(F11, true);
    game.RunFrames(5);
    EXPECT_TRUE(coordinator.Settings.window.fullScreen);
    game.platform.SetKeyDown(F11, false);
    game.RunFrames(3);
    EXPECT_TRUE(coordinator.Settings.window.fullScreen);
    game.Press(F11);
    EXPECT_FALSE(coordinator.Settings.window.fullScreen);
}

TEST_F(CoordinatorFrameTest, LosingTheFocusMutesOnceAndIgnoresTheWindow)
{
    sSoundSystem& sound = game.Sound();
    game.RunFrames(1);
    EXPECT_FALSE(coordinator.Unfocused);

    game.platform.SetFocused(false);
    game.RunFrames(1);
    EXPECT_TRUE(coordinator.Unfocused);
    EXPECT_TRUE(sound.Muted);
    EXPECT_FALSE(sound.MutedByUser);
    EXPECT_EQ(sound.gameGroup->GetVolume(), 0.0f);
    EXPECT_EQ(sound.sfxGroup->GetVolume(), 0.0f);
    // Muted once, not in every frame: sound let back in meanwhile stays on.
    sound.Unmute(true);
    game.RunFrames(3);
    EXPECT_FALSE(sound.Muted);
}

TEST_F(CoordinatorFrameTest, RegainingTheFocusRestoresTheVolumes)
{
    sSoundSystem& sound = game.Sound();
    sound.SetMasterVolume(0.6f);
    sound.SetMusicVolume(0.5f);
    game.platform.SetFocused(false);
    game.RunFrames(2);
    game.platform.SetFocused(true);
    game.RunFrames(1);
    EXPECT_FALSE(coordinator.Unfocused);
    EXPECT_FALSE(sound.Muted);
    EXPECT_EQ(sound.MasterVolume, 0.6f);
    EXPECT_EQ(sound.gameGroup->GetVolume(), 0.6f * 0.5f);
    EXPECT_EQ(sound.sfxGroup->GetVolume(), 0.6f);
    EXPECT_TRUE(sound.VolumesRestored);
}

TEST_F(CoordinatorFrameTest, TheUsersMuteAndZeroVolumeOutlastAFocusChange)
{
    sSoundSystem& sound = game.Sound();
    sound.Mute(true);
    game.platform.SetFocused(false);
    game.RunFrames(2);
    game.platform.SetFocused(true);
    game.RunFrames(1);
    EXPECT_TRUE(sound.Muted);
    EXPECT_TRUE(sound.MutedByUser);

    // A master the user turned down to 0 is not brought back to the last audible one.
    sound.Unmute(true);
    sound.SetMasterVolume(0.0f);
    game.platform.SetFocused(false);
    game.RunFrames(1);
    game.platform.SetFocused(true);
    game.RunFrames(1);
    EXPECT_FALSE(sound.Muted);
    EXPECT_EQ(sound.MasterVolume, 0.0f);
}

TEST_F(CoordinatorFrameTest, QuittingBehindAnotherWindowSavesTheUsersSound)
{
    game.Sound().SetMasterVolume(0.6f);
    game.platform.SetFocused(false);
    game.RunFrames(2);
    ASSERT_TRUE(game.Sound().Muted);
    ASSERT_TRUE(game.ShutDown());
    const std::string text = game.SettingsText();
    EXPECT_THAT(text, HasSubstr(R"("All Vol": 0.6000000238418579,)"));
    EXPECT_THAT(text, HasSubstr(R"("Mute": false,)"));
}

TEST_F(CoordinatorFrameTest, AnAssertDuringPlayStillSavesTheSettings)
{
    coordinator.AllowCheats = true;
    coordinator.PendingScene = TestGame::Fixture("scenes/NoSuchScene.json");
    EXPECT_EQ(AssertMessageOf([&] { game.RunFrames(1); }), "JSON ERROR");
    EXPECT_TRUE(game.ShutDown());
    EXPECT_THAT(game.SettingsText(), HasSubstr(R"("Allow Cheats": true,)"));
}

TEST(CoordinatorStartUp, AFailureBeforeTheFirstSceneRanLeavesTheSettingsAlone)
{
    // The harness's own set-up, by hand, so the settings file outlives the failed start. The
    // start draws its first frames, so it needs the test context as every game does.
    ASSERT_TRUE(GlTestContext::Get().Ready());
    ScriptedPlatform::Install();
    ResetPrefabCache();
    const auto folder = std::filesystem::temp_directory_path() / ("duskvane_start_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto settings = folder / "config.json";
    // A starting scene that exists but is damaged (a missing one would start the default).
    const std::string text = TestGame::SettingsFor(TestGame::Fixture("scenes/DamagedScene.json"));
    std::ofstream(settings) << text;

    Coordinator coordinator;
    coordinator.UseGame(std::make_unique<GameServices>());
    RegisterEngine(coordinator);
    EXPECT_EQ(AssertMessageOf([&] { StartGame(coordinator, {settings, false}); }), "JSON ERROR");
    EXPECT_TRUE(coordinator.ShutDown());
    std::ifstream in(settings, std::ios::binary);
    std::stringstream after;
    after << in.rdbuf();
    EXPECT_EQ(after.str(), text);

    std::filesystem::remove_all(folder);
    ResetCloseSignals();
    ResetPrefabCache();
    WindowState::Reset();
    ResetPlatform();
}

TEST(CoordinatorStartUp, ACloseRequestWhileLoadingEndsTheStartEarlyAndWritesTheSettings)
{
    ScriptedPlatform::Install();
    ResetPrefabCache();
    const auto folder = std::filesystem::temp_directory_path() / ("duskvane_close_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto settings = folder / "config.json";
    // The scene is damaged: reaching it would be the JSON error, so a clean start shows that
    // loading stopped before it. The leading line end shows the file was written anew.
    const std::string scene = TestGame::Fixture("scenes/DamagedScene.json");
    // The stored mute is applied only once the first scene has started: a start that ends before
    // still keeps it, beside the stored volume.
    std::string text = TestGame::SettingsFor(scene);
    text.replace(text.find("\"Mute\": false"), 13, "\"Mute\": true");
    text.replace(text.find("\"All Vol\": 1.0"), 14, "\"All Vol\": 0.5");
    std::ofstream(settings) << "\n" + text;

    Coordinator coordinator;
    coordinator.UseGame(std::make_unique<GameServices>());
    RegisterEngine(coordinator);
    InstallCloseSignalHandlers();
    std::raise(SIGTERM);
    EXPECT_TRUE(StartGame(coordinator, {settings, false}));
    EXPECT_FALSE(TakeCloseSignal()) << "the request was taken by the start";
    EXPECT_FALSE(coordinator.IsAlive(0)) << "no scene was loaded";
    EXPECT_TRUE(coordinator.ShutDown());
    std::ifstream in(settings, std::ios::binary);
    std::stringstream after;
    after << in.rdbuf();
    EXPECT_EQ(after.str().front(), '{');
    EXPECT_THAT(after.str(), HasSubstr("\"StartingLevel\": \"" + scene + "\""));
    EXPECT_THAT(after.str(), HasSubstr("\"Mute\": true"));
    EXPECT_THAT(after.str(), HasSubstr("\"All Vol\": 0.5"));

    std::filesystem::remove_all(folder);
    ResetPrefabCache();
    WindowState::Reset();
    ResetPlatform();
}

TEST(CoordinatorStartUp, TimingOutputReportsTheStartUpOnlyWhenAskedFor)
{
    const std::string scene = TestGame::Fixture("scenes/MenuScene.json");
    for (bool timed : {false, true})
    {
        std::string settings = TestGame::SettingsFor(scene);
        settings.replace(settings.find("\"PeformanceOutput\": false"), 25,
                         std::string("\"PeformanceOutput\": ") + (timed ? "true " : "false"));
        testing::internal::CaptureStdout();
        auto game = TestGame::WithSettings(settings);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(game->coordinator->PeformanceOutput, timed);
        if (!timed)
        {
            EXPECT_EQ(output, "");
            continue;
        }
        // " Initialization took ", the milliseconds with five decimals, "ms".
        ASSERT_EQ(output.rfind(" Initialization took ", 0), 0u) << output;
        ASSERT_GE(output.size(), 30u);
        EXPECT_EQ(output.substr(output.size() - 3), "ms\n");
        const std::string number = output.substr(21, output.size() - 24);
        EXPECT_EQ(number.size() - number.find('.'), 6u) << number;
    }
}
