/*
 * Runs the engine's start-up path as the entry runs it. A game may be installed with UseGame, then
 * RegisterEngine builds the systems and asks that game for its behaviours, and StartGame reads the
 * settings file and loads the starting level. RunFrame and ShutDown follow. The fixture writes a
 * fresh settings file per process, installs the scripted platform and clears the prefab cache.
 * TearDown shuts the coordinator down and resets the journal pointer, prefab cache, window state
 * and platform, so each case starts alike.
 */
#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/FrameClock.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/os/window/WindowState.h"
#include "engine/startup/GameStartUp.h"
#include "support/GlTestContext.h"
#include "support/RecordingBehaviour.h"
#include "support/ScriptedPlatform.h"
#include "support/StandInGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using testing::Contains;
using testing::ElementsAre;

namespace
{
// A system whose shut-down fails as a damaged file would, knowing the file and the key.
struct sFailsAtExit : sSystemBase
{
    static constexpr const char* ClassName = "sFailsAtExit";
    void Update(Coordinator&) override {}
    // The last test expects this caption and detail to reach the reporter as the message below the
    // box caption: ERROR: JSON ERROR, a newline, then the file and key.
    void Exit() override { Assert("JSON ERROR", "Resources/Level_1.json: \"xPos\" is missing"); }
};

// Must match StartingLevel in the written settings exactly, since the first test compares it with
// the stage the game was asked for.
const std::string EmptyScene = std::string(DUSKVANE_FIXTURES) + "/scenes/EmptyScene.json";

// The engine started as the entry starts it, without a window, on an empty scene and the
// scripted platform; the settings live in a folder of the test's own.
struct GameStartUpTest : testing::Test
{
    // The process id keeps test processes that run at once from sharing one settings file.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("duskvane_engine_start_" + std::to_string(getpid()));
    std::filesystem::path settings = folder / "config.json";
    Coordinator coordinator;
    ScriptedPlatform* platform = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(GlTestContext::Get().Ready());
        platform = &ScriptedPlatform::Install();
        ResetPrefabCache();
        std::filesystem::create_directories(folder);
        // 1920 by 1080 is the reference picture whose ratio, 1920 / 1080 ≈ 1.778, a frame keeps
        // while no level runs.
        std::ofstream(settings) << R"({ "wWidth": 1920, "wHeight": 1080, "StartingLevel": ")" << EmptyScene
                                << R"(", "PrefabJSON": ")" << DUSKVANE_FIXTURES
                                << R"(/Prefab.json", "PeformanceOutput": false, "EnableFullScreen": false, "Mute": true })";
    }
    void TearDown() override
    {
        coordinator.ShutDown();
        std::filesystem::remove_all(folder);
        RecordingBehaviour::Journal() = nullptr;
        ResetPrefabCache();
        WindowState::Reset();
        ResetPlatform();
    }
};
}

TEST_F(GameStartUpTest, RegistrationAndStartAskTheInstalledGame)
{
    auto game = std::make_unique<StandInGame>();
    StandInGame& answers = *game;
    answers.registerBehaviours = [](sBehaviourSystem& behaviours) { behaviours.RegisterBehaviour<RecordingBehaviour>(); };
    coordinator.UseGame(std::move(game));

    RegisterEngine(coordinator);
    ASSERT_NE(coordinator.BehaviourSystem, nullptr);
    EXPECT_EQ(coordinator.BehaviourSystem->Registry().count("class RecordingBehaviour"), 1u);
    // False means start-up failed, and the case ends there since the frames below need a started
    // engine.
    ASSERT_TRUE(StartGame(coordinator, {settings, false}));
    EXPECT_THAT(answers.stagesAskedFor, ElementsAre(EmptyScene));

    // The game says a level runs: the scene fills a wide window instead of keeping 16:9.
    answers.levelLoaded = true;
    // With a level running, the aspect follows the framebuffer: 2560 / 1080 ≈ 2.370.
    platform->SetFramebufferSize(2560, 1080);
    FrameClock clock;
    RunFrame(coordinator, clock);
    EXPECT_FLOAT_EQ(coordinator.AspectRatio, 2560.0f / 1080.0f);
}

TEST_F(GameStartUpTest, WithoutAGameTheEngineStartsAndRunsFrames)
{
    RegisterEngine(coordinator);
    ASSERT_NE(coordinator.BehaviourSystem, nullptr);
    EXPECT_TRUE(coordinator.BehaviourSystem->Registry().empty());
    ASSERT_TRUE(StartGame(coordinator, {settings, false}));
    platform->SetFramebufferSize(2560, 1080);
    FrameClock clock;
    for (int frame = 0; frame < 3; ++frame)
        RunFrame(coordinator, clock);
    // No game means no level, so the 2560 by 1080 framebuffer is ignored and the settings' ratio
    // stays.
    EXPECT_FLOAT_EQ(coordinator.AspectRatio, 1920.0f / 1080.0f) << "no level: the reference picture";
    EXPECT_TRUE(coordinator.ShutDown());
}

TEST_F(GameStartUpTest, TheShutDownBoxShowsWhatTheAssertKnowsBelowItsMessage)
{
    RegisterEngine(coordinator);
    ASSERT_TRUE(StartGame(coordinator, {settings, false}));
    coordinator.SystemManager.RegisterSystem<sFailsAtExit>();
    std::vector<std::string> boxes;
    SetAssertReporter([&](const std::string& caption, const std::string& message) {
        boxes.push_back(caption + ": " + message);
    });
    // ShutDown reports false when a system's exit asserted, and the assert still reaches the
    // reporter.
    EXPECT_FALSE(coordinator.ShutDown());
    // The capturing reporter refers to boxes, a local of this test, so it is replaced before
    // TearDown shuts down again.
    SetAssertReporter([](const std::string&, const std::string&) {});
    EXPECT_THAT(boxes, Contains("ERROR: JSON ERROR\nResources/Level_1.json: \"xPos\" is missing"));
}
