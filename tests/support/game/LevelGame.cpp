/*
 * Helpers that bring a game to a playable level the way a player gets there. A level is entered
 * through the level select. `ProgressUpTo` builds the settings a player would hold after reaching
 * a level. `StartOnLevelSelect` opens the level select with those settings. `EnterLevel` clicks a
 * level's button there and waits for its scene. `MissingForPlay` then checks that the loaded scene
 * published the instances a played level relies on.
 */
#include "support/game/LevelGame.h"

#include "engine/platform/assets/ResourceManager.h"
#include "game/flow/PublishedInstances.h"


const LevelEntry Levels[4] = {
    {"AbandonedHouse", "Resources/Level_AbandonedHouse.json", ""},
    {"Farmhouse", "Resources/Level_Farmhouse.json", "Unlocked Farmhouse"},
    {"Warehouse", "Resources/Level_Warehouse.json", "Unlocked Warehouse"},
    {"TownHall", "Resources/Level_TownHall.json", "Unlocked TownHall"},
};

namespace
{
// Indexed like `Levels`: entry i is the cutscene seen on the way to level i.
const char* const CutsceneKeys[4] = {"First Cutscene Cleared", "Second Cutscene Cleared", "Third Cutscene Cleared",
                                     "Fourth Cutscene Cleared"};
}

// For level 2: Farmhouse and Warehouse are unlocked, and the first three cutscene keys are set.
// Indices past 3 are capped at the array's end. A negative level sets only the tutorial keys.
SettingsMembers ProgressUpTo(int level, bool tutorialsCleared)
{
    SettingsMembers progress;
    // Starts at 1 because the first level has no unlock key.
    for (int i = 1; i <= level && i < 4; ++i)
        progress[Levels[i].unlockKey] = "true";
    for (int i = 0; i <= level && i < 4; ++i)
        progress[CutsceneKeys[i]] = "true";
    progress["Tutorial 1 Cleared"] = tutorialsCleared ? "true" : "false";
    progress["Tutorial 2 Cleared"] = tutorialsCleared ? "true" : "false";
    return progress;
}

std::unique_ptr<TestGame> StartOnLevelSelect(const SettingsMembers& progress)
{
    auto game = TestGame::WithSettings(FrontEndSettings("Resources/LevelSelect.json", progress));
    // The second stage is loaded by hand because this game starts directly on the level select.
    game->coordinator->ResourceManager.LoadStage2(*game->coordinator);
    game->RasteriseSmall();
    game->RunFrames(1);
    WaitForOpenDoors(*game);
    return game;
}

bool EnterLevel(TestGame& game, const LevelEntry& level)
{
    ClickOn(game, std::string(level.name) + "_Button");
    // `RunUntilScene` reports a negative value when the scene did not come within 200 frames.
    return RunUntilScene(game, level.file, 200) >= 0;
}

std::string MissingForPlay()
{
    std::string missing;
    if (GameLogicInstance() == nullptr)
        missing += " the level rules (bGameLogic)";
    if (GameControllerInstance() == nullptr)
        missing += " the squad controller (bGameController)";
    if (HUDInstance() == nullptr)
        missing += " the HUD (bHUD)";
    // With no rules and no HUD this reads "the level is missing the level rules (bGameLogic) the
    // HUD (bHUD)". The leading spaces of each part separate them.
    return missing.empty() ? missing : "the level is missing" + missing;
}
