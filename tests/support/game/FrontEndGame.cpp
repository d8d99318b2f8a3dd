/*
 * Helpers for front-end tests that run the real scenes with settings chosen by the test. The
 * settings text is built from TestGame::SettingsFor with progress members replaced. Other helpers
 * step frames until a scene, open doors or a condition is reached, click entities where they show,
 * and read the written settings file back. SaveWatch detects a save by overwriting the file with a
 * mark before each frame.
 */
#include "support/game/FrontEndGame.h"
#include "support/game/SquadGame.h"

#include "engine/components/Transform.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bTransitionScreen.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>

namespace
{
// No JSON text equals this, so any other content after a frame means the game rewrote the file.
const char* const SaveMark = "not written by the game";
}

std::string FrontEndSettings(const std::string& scene, const SettingsMembers& members)
{
    // A whole file, as the game writes it, with the progress of a first run.
    SettingsMembers all = {{"Unlocked Farmhouse", "false"},      {"Unlocked Warehouse", "false"},
                           {"Unlocked TownHall", "false"},       {"First Cutscene Cleared", "false"},
                           {"Second Cutscene Cleared", "false"}, {"Third Cutscene Cleared", "false"},
                           {"Fourth Cutscene Cleared", "false"}, {"Tutorial 1 Cleared", "false"},
                           {"Tutorial 2 Cleared", "false"},      {"Allow Cheats", "false"}};
    // The caller's members override these defaults, and keys not among them are added as well.
    for (const auto& [key, text] : members)
        all[key] = text;
    rapidjson::Document settings;
    settings.Parse(TestGame::SettingsFor(scene, GamePrefabFile()).c_str());
    for (const auto& [key, text] : all)
    {
        rapidjson::Document value;
        // Each text is parsed as JSON: "true" becomes a boolean, and a string needs its own
        // quotes.
        value.Parse(text.c_str());
        // Removing first keeps a key from appearing twice, since rapidjson's AddMember appends
        // without checking for duplicates.
        settings.RemoveMember(key.c_str());
        // The value is deep-copied into the settings' allocator because value is destroyed at the
        // end of the loop body.
        settings.AddMember(rapidjson::Value(key.c_str(), settings.GetAllocator()),
                           rapidjson::Value(value, settings.GetAllocator()), settings.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    settings.Accept(writer);
    return buffer.GetString();
}

std::unique_ptr<TestGame> StartFrontEnd(const std::string& scene, const SettingsMembers& members)
{
    auto game = TestGame::WithSettings(FrontEndSettings(scene, members));
    game->RunFrames(1);
    return game;
}

int RunUntilScene(TestGame& game, const std::string& scene, int limit)
{
    // The scene is checked limit + 1 times with at most limit frames run between checks; 0 means
    // it was already current.
    for (int frames = 0; frames <= limit; ++frames)
    {
        if (game.coordinator->CurrentScene == scene)
            return frames;
        game.RunFrames(1);
    }
    return -1;
}

void WaitForOpenDoors(TestGame& game)
{
    // After 120 frames it gives up without failing, and the test goes on.
    for (int frame = 0; frame < 120; ++frame)
    {
        const bTransitionScreen* screen = TransitionScreenInstance();
        // No transition screen counts as open doors.
        if (screen == nullptr || screen->DoorMode == bTransitionScreen::DoorsIdle)
            return;
        game.RunFrames(1);
    }
}

void ClickOn(TestGame& game, const std::string& name)
{
    const Transform* place = game.Component<Transform>(name);
    // On failure the ASSERT returns from this function before the null is used.
    ASSERT_NE(place, nullptr) << name;
    const CursorPoint pixel = game.WindowPointOf(place->position.x, place->position.y);
    game.ClickAndSettle(pixel.x, pixel.y);
}

bool IsDrawn(TestGame& game, const std::string& name)
{
    const Entity entity = game.Find(name);
    return entity != NO_ENTITY && game.coordinator->GetSystem<sRendererSystem>()->entities.count(entity) != 0;
}

bool SecondStageLoaded(const Coordinator& coordinator)
{
    return coordinator.ResourceManager.PendingSounds.empty();
}

bool ThirdStageLoaded(const Coordinator& coordinator)
{
    return coordinator.ResourceManager.PendingImages.empty();
}

std::string SettingsMember(const TestGame& game, const std::string& key)
{
    rapidjson::Document settings;
    settings.Parse(game.SettingsText().c_str());
    // A text that is not a JSON object gives the same "null" as a missing key.
    if (!settings.IsObject() || !settings.HasMember(key.c_str()))
        return "null";
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    settings[key.c_str()].Accept(writer);
    return buffer.GetString();
}

void SaveWatch::RunFrame()
{
    const std::string before = game.SettingsText();
    // The file is truncated and holds only the mark during the frame.
    std::ofstream(game.SettingsFile(), std::ios::binary | std::ios::trunc) << SaveMark;
    game.RunFrames(1);
    // A save leaves the file as the game wrote it; otherwise the earlier text is put back so the
    // next frame starts from it.
    if (game.SettingsText() != SaveMark)
        ++saves;
    else
        std::ofstream(game.SettingsFile(), std::ios::binary | std::ios::trunc) << before;
}

void SaveWatch::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        RunFrame();
}
