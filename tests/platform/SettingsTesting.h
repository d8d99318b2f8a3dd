#pragma once
#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/os/files/GameFolder.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/startup/GameStartUp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The settings tests' fixture and files.

namespace fs = std::filesystem;

// A registered game (not started) and a settings file in a fresh temporary folder, with a game
// folder of its own holding the scenes and the prefab file that the files here name.
struct SettingsTest : testing::Test
{
    fs::path folder = fs::temp_directory_path() / ("duskvane_settings_" + std::to_string(getpid()));
    fs::path file = folder / "Duskvane" / "config.json";
    fs::path gameFolder = fs::temp_directory_path() / ("duskvane_settings_game_" + std::to_string(getpid()));
    std::unique_ptr<Coordinator> coordinator = NewCoordinator();

    static std::unique_ptr<Coordinator> NewCoordinator()
    {
        auto made = std::make_unique<Coordinator>();
        RegisterEngine(*made);
        return made;
    }

    // Every box shown, as its caption, a line end and its text.
    std::vector<std::string> boxes;

    void SetUp() override
    {
        fs::remove_all(folder);
        Reset();
        SetAssertReporter([this](const std::string& caption, const std::string& message) {
            boxes.push_back(caption + "\n" + message);
        });
        fs::create_directories(gameFolder / "Resources");
        for (const char* name : {"LogoScene.json", "Level_Farmhouse.json", "Prefab.json", "Other_Prefab.json"})
            std::ofstream(gameFolder / "Resources" / name) << "{}";
        GameFolder() = gameFolder;
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        fs::remove_all(gameFolder);
        Reset();
        GameFolder().clear();
        // Back to the suite's quiet reporter.
        SetAssertReporter([](const std::string&, const std::string&) {});
    }
    static void Reset()
    {
        WindowState::Reset();
    }
    // A game started afresh on the same folder: the window's state and the boxes told so far are
    // gone with the game before it.
    void NewGame()
    {
        Reset();
        boxes.clear();
        coordinator = NewCoordinator();
    }

    sSoundSystem& Sound() const { return *coordinator->GetSystem<sSoundSystem>(); }

    // A fresh game that has read PlayedText from a fresh folder.
    void StartOnPlayedText();
    // A folder everyone may read and nobody but the superuser may write.
    static void MakeReadOnly(const fs::path& where)
    {
        using fs::perms;
        fs::permissions(where, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                   perms::others_read | perms::others_exec);
    }

    void Write(const std::string& text) const
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read() const { return ReadFile(file); }
    static std::string ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in a folder, sorted.
    static std::set<std::string> Names(const fs::path& where)
    {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(where, error))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// The file a first run writes, with every key in its place.
inline const std::string DefaultsText = R"({
    "wWidth": 1920,
    "wHeight": 1080,
    "StartingLevel": "Resources/LogoScene.json",
    "PrefabJSON": "Resources/Prefab.json",
    "PeformanceOutput": false,
    "EnableFullScreen": true,
    "All Vol": 1.0,
    "BGM Vol": 1.0,
    "SFX Vol": 1.0,
    "Mute": false,
    "Unlocked Farmhouse": false,
    "Unlocked Warehouse": false,
    "Unlocked TownHall": false,
    "First Cutscene Cleared": false,
    "Second Cutscene Cleared": false,
    "Third Cutscene Cleared": false,
    "Fourth Cutscene Cleared": false,
    "Tutorial 1 Cleared": false,
    "Tutorial 2 Cleared": false,
    "Allow Cheats": false,
    "Camera Sensitivity": 15.0
})";

// A player's file with nothing at its default.
inline const std::string PlayedText = R"({
    "wWidth": 1280,
    "wHeight": 720,
    "StartingLevel": "Resources/Level_Farmhouse.json",
    "PrefabJSON": "Resources/Other_Prefab.json",
    "PeformanceOutput": true,
    "EnableFullScreen": false,
    "All Vol": 0.800000011920929,
    "BGM Vol": 0.25,
    "SFX Vol": 0.5,
    "Mute": true,
    "Unlocked Farmhouse": true,
    "Unlocked Warehouse": true,
    "Unlocked TownHall": false,
    "First Cutscene Cleared": true,
    "Second Cutscene Cleared": false,
    "Third Cutscene Cleared": true,
    "Fourth Cutscene Cleared": false,
    "Tutorial 1 Cleared": true,
    "Tutorial 2 Cleared": false,
    "Allow Cheats": true,
    "Camera Sensitivity": 22.5
})";

// PlayedText with one member's value replaced (the member must be present).
inline std::string PlayedWith(const std::string& key, const std::string& value)
{
    std::string text = PlayedText;
    const std::size_t at = text.find("\"" + key + "\": ");
    const std::size_t start = at + key.size() + 4;
    const std::size_t end = text.find_first_of(",\n", start);
    return text.replace(start, end - start, value);
}

inline std::string PlayedWithout(const std::string& key)
{
    std::string text = PlayedText;
    const std::size_t at = text.find("    \"" + key + "\": ");
    return text.erase(at, text.find('\n', at) + 1 - at);
}

inline void SettingsTest::StartOnPlayedText()
{
    fs::remove_all(folder);
    NewGame();
    Write(PlayedText);
    LoadConfigAt(file, *coordinator);
}
