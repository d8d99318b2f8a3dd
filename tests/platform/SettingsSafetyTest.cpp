#include "SettingsTesting.h"
#include "engine/core/Json.h"
#include "engine/os/files/FolderLock.h"
#include "support/ChildProcess.h"
#include "support/UnprivilegedFiles.h"

#include <gmock/gmock.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>

// What keeps the player's progress: one game at a time per folder, saves no reader sees torn,
// a copy and a word before anything the file held is dropped, and saves that fail without
// ending the game.

namespace
{
// The progress a file can hold: the keys of the game's own table, so that a flag added there is
// checked here too.
const std::vector<const char*> ProgressKeys = [] {
    std::vector<const char*> keys;
    for (const ProgressFlag& flag : ProgressFlags())
        keys.push_back(flag.key);
    return keys;
}();

// Whether a player could read the words: some letter among them, not only blanks or marks.
bool HasLetters(const std::string& words)
{
    return std::any_of(words.begin(), words.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

// PlayedText with every value that is not text written as text ("true", "1280").
std::string EveryValueQuoted()
{
    std::string quoted;
    std::istringstream lines(PlayedText);
    for (std::string line; std::getline(lines, line);)
    {
        const std::size_t colon = line.find("\": ");
        if (colon != std::string::npos && line[colon + 3] != '"')
        {
            const bool comma = line.back() == ',';
            const std::string value = line.substr(colon + 3, line.size() - colon - 3 - (comma ? 1 : 0));
            line = line.substr(0, colon + 3) + "\"" + value + "\"" + (comma ? "," : "");
        }
        quoted += line + "\n";
    }
    quoted.pop_back();
    return quoted;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

// What the box at start says for a file whose values the game cannot all use.
std::string UnusableBox(const fs::path& file, const std::string& problems)
{
    return "SETTINGS ERROR\nThe settings file " + file.string() + " holds what the game cannot use:\n" + problems +
           "\nThe file as it was is kept as " + file.string() + ".damaged.";
}

// What a reader saw while the files were replaced.
struct TornReads
{
    int reads = 0;
    int torn = 0;
};
}

TEST_F(SettingsTest, TwoProcessesSavingAtOnceNeverLeaveATornFile)
{
    fs::create_directories(file.parent_path());
    // Texts of different lengths: a short one over a longer one would not parse.
    std::vector<std::unique_ptr<ChildProcess>> savers;
    for (int which = 0; which < 2; ++which)
    {
        savers.push_back(std::make_unique<ChildProcess>([&] {
            coordinator->Settings.path = file;
            coordinator->StartingLevel = which == 0 ? "Resources/LogoScene.json" : std::string(500, 'x');
            for (int save = 0; save < 2000; ++save)
            {
                coordinator->AllowCheats = save % 2 == 0;
                SaveConfig(*coordinator);
            }
            return boxes.empty() ? 0 : 1;
        }));
        ASSERT_TRUE(savers.back()->Started());
    }
    TornReads seen;
    const auto running = [&] {
        return std::any_of(savers.begin(), savers.end(), [](auto& saver) { return saver->Running(); });
    };
    while (running())
    {
        const std::string text = Read();
        if (!text.empty())
        {
            ++seen.reads;
            rapidjson::Document document;
            if (!Json::ParseText(text, document).empty())
                ++seen.torn;
        }
    }
    for (auto& saver : savers)
        EXPECT_TRUE(saver->ExitedWith(0)) << "a save failed";
    EXPECT_GT(seen.reads, 0);
    EXPECT_EQ(seen.torn, 0) << "of " << seen.reads << " reads";
    EXPECT_EQ(Names(file.parent_path()), std::set<std::string>{"config.json"}) << "no temporary file is left";
}

TEST_F(SettingsTest, OneGameAtATimePerSettingsFolderAndAKilledGameBlocksNothing)
{
    Write(PlayedText);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The first game holds the folder until it is killed; it is killed on every way out of the
    // test, and with the test process.
    ChildProcess first([&] {
        close(ready[0]);
        LoadConfigAt(file, *coordinator);
        const char started = coordinator->Settings.heldByAnotherGame ? 'n' : 'y';
        if (write(ready[1], &started, 1) != 1)
            return 1;
        for (;;)
            pause();
    });
    close(ready[1]);
    ASSERT_TRUE(first.Started());
    char started = 0;
    const bool told = read(ready[0], &started, 1) == 1;
    close(ready[0]);
    ASSERT_TRUE(told) << "the first game ended before it read its settings";
    ASSERT_EQ(started, 'y') << "the first game found its settings folder held";

    // The first game holds the folder's lock, as the kernel sees it (asked before a second start,
    // which would run on into a game this program does not have).
    const int folderHandle = open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderHandle, 0);
    const bool lockFree = flock(folderHandle, LOCK_EX | LOCK_NB) == 0;
    close(folderHandle);
    ASSERT_FALSE(lockFree) << "the first game holds no settings lock on " << file.parent_path();

    // The second game on the folder refuses to start, says so once and writes nothing.
    const std::set<std::string> names = Names(file.parent_path());
    struct stat before{};
    stat(file.c_str(), &before);
    auto second = NewCoordinator();
    ASSERT_FALSE(StartGame(*second, {file, false}))
        << "the settings lock let a second game start on a folder the first game holds";
    EXPECT_TRUE(second->Settings.heldByAnotherGame) << "the settings lock";
    second->AllowCheats = false;
    SaveConfig(*second);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "SETTINGS ERROR\nDuskvane is already running.\nAnother game uses the settings in " +
                            file.parent_path().string() + "; this one ends without changing them.");
    struct stat after{};
    stat(file.c_str(), &after);
    EXPECT_EQ(Read(), PlayedText);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Names(file.parent_path()), names);

    // Killed, the first game holds nothing any more: the next one starts and saves.
    first.Kill();
    Reset();
    boxes.clear();
    auto next = NewCoordinator();
    LoadConfigAt(file, *next);
    EXPECT_FALSE(next->Settings.heldByAnotherGame);
    EXPECT_TRUE(next->AllowCheats);
    next->AllowCheats = false;
    SaveConfig(*next);
    EXPECT_NE(Read().find("\"Allow Cheats\": false"), std::string::npos);
    EXPECT_TRUE(boxes.empty());
}

// Each game holds its own settings: two games in one process share no file, lock, failure or
// value, and a second game on a folder the first holds is refused as a second process would be.
TEST_F(SettingsTest, TwoGamesInOneProcessKeepTheirOwnSettings)
{
    Write(PlayedText);
    LoadConfigAt(file, *coordinator);
    const fs::path otherFile = folder / "Other" / "config.json";
    auto other = NewCoordinator();
    LoadConfigAt(otherFile, *other);
    EXPECT_EQ(other->Settings.path, otherFile);
    EXPECT_EQ(other->Settings.cameraSensitivity, 15.0f);
    EXPECT_TRUE(other->Settings.window.fullScreen);
    EXPECT_EQ(other->Settings.window.width, 1920);
    EXPECT_EQ(coordinator->Settings.path, file);
    EXPECT_EQ(coordinator->Settings.cameraSensitivity, 22.5f);
    EXPECT_FALSE(coordinator->Settings.window.fullScreen);
    EXPECT_EQ(coordinator->Settings.window.width, 1280);

    other->Settings.cameraSensitivity = 3.0f;
    SaveConfig(*other);
    EXPECT_EQ(Read(), PlayedText) << "a save of one game writes only its own file";
    EXPECT_NE(ReadFile(otherFile).find("\"Camera Sensitivity\": 3.0"), std::string::npos);

    // The other game's saves fail from now on; this game's still succeed, and its own first
    // failure would still be told.
    fs::remove_all(otherFile.parent_path());
    SaveConfig(*other);
    EXPECT_TRUE(other->Settings.saveFailing);
    ASSERT_EQ(boxes.size(), 1u);
    coordinator->AllowCheats = false;
    SaveConfig(*coordinator);
    EXPECT_FALSE(coordinator->Settings.saveFailing);
    EXPECT_NE(Read().find("\"Allow Cheats\": false"), std::string::npos);
    EXPECT_NE(Read().find("\"Camera Sensitivity\": 22.5"), std::string::npos);

    // A third game on this game's folder is refused while this game lives, and starts once it
    // has ended.
    boxes.clear();
    auto third = NewCoordinator();
    LoadConfigAt(file, *third);
    EXPECT_TRUE(third->Settings.heldByAnotherGame);
    EXPECT_TRUE(third->Settings.path.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Duskvane is already running."), std::string::npos) << boxes[0];
    coordinator.reset();
    boxes.clear();
    LoadConfigAt(file, *third);
    EXPECT_FALSE(third->Settings.heldByAnotherGame);
    EXPECT_FALSE(third->AllowCheats);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsTest, WhatAFileHeldIsNeverDroppedWithoutACopyAndAWord)
{
    const fs::path dotfiles = folder / "dotfiles";
    struct Case
    {
        const char* name;
        // The text of the file, and where it lies when config.json is a link (relative to it).
        std::string text;
        const char* link;
        std::function<void(Coordinator&)> read;
        // The problems the box at start names; none, no box and no copy.
        std::string problems;
    };
    const auto played = [](Coordinator& c) {
        EXPECT_EQ(c.HighestUnlockedLevel, 2);
        EXPECT_TRUE(c.AllowCheats);
        EXPECT_TRUE(c.CutsceneCleared["Third Cutscene"]);
        EXPECT_EQ(c.GetSystem<sSoundSystem>()->MusicVolume, 0.25f);
    };
    const Case cases[] = {
        {"a number beyond any range", PlayedWith("Camera Sensitivity", "1e400"), nullptr,
         [&](Coordinator& c) {
             played(c);
             EXPECT_EQ(c.Settings.cameraSensitivity, 15.0f);
         },
         "\"Camera Sensitivity\" is out of range: reads as its default."},
        {"NaN text", PlayedWith("All Vol", "NaN"), nullptr,
         [&](Coordinator& c) {
             played(c);
             EXPECT_EQ(c.GetSystem<sSoundSystem>()->MasterVolume, 1.0f);
         },
         "\"All Vol\" is out of range: reads as its default."},
        {"every value quoted", EveryValueQuoted(), nullptr,
         [](Coordinator& c) {
             EXPECT_EQ(c.HighestUnlockedLevel, 0);
             EXPECT_FALSE(c.AllowCheats);
             EXPECT_EQ(c.CurrentScene, "Resources/Level_Farmhouse.json");
         },
         "\"wWidth\" is not a whole number from 1 to 16384: both sides read as 1920x1080.\n"
         "\"wHeight\" is not a whole number from 1 to 16384: both sides read as 1920x1080.\n"
         "\"PeformanceOutput\" is not true or false: reads as its default.\n"
         "\"EnableFullScreen\" is not true or false: reads as its default.\n"
         "\"All Vol\" is not a number: reads as its default.\n\"BGM Vol\" is not a number: reads as its default.\n"
         "\"SFX Vol\" is not a number: reads as its default.\n"
         "\"Unlocked Farmhouse\" is not true or false: reads as its default.\nAnd 11 more."},
        {"a key given twice",
         Replaced(PlayedText, "\"Unlocked TownHall\": false,",
                  "\"Unlocked TownHall\": false,\n    \"Unlocked TownHall\": true,"),
         nullptr,
         [&](Coordinator& c) {
             EXPECT_TRUE(c.LevelUnlocked[3]) << "the last one counts";
             EXPECT_EQ(c.HighestUnlockedLevel, 3);
         },
         "\"Unlocked TownHall\" appears more than once: the last one counts."},
        {"unknown keys",
         Replaced(PlayedText, "{\n", "{\n    \"Hard Mode\": true,\n    \"Best\\u0001Times\": [12, 14],\n"),
         nullptr, played, "\"Hard Mode\" is not a setting: ignored.\n\"Best?Times\" is not a setting: ignored."},
        {"a link to the file", PlayedText, "../dotfiles/settings.json", played, ""},
        {"a link to no file yet", "", "../dotfiles/settings.json",
         [](Coordinator& c) { EXPECT_EQ(c.HighestUnlockedLevel, 0); }, ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        fs::remove_all(folder);
        NewGame();
        fs::create_directories(file.parent_path());
        fs::create_directories(dotfiles);
        const fs::path holder = test.link != nullptr ? file.parent_path() / test.link : file;
        if (test.link != nullptr)
            fs::create_symlink(test.link, file);
        if (!test.text.empty())
            std::ofstream(holder, std::ios::binary) << test.text;

        LoadConfigAt(file, *coordinator);
        test.read(*coordinator);
        const fs::path kept = fs::path(file) += ".damaged";
        if (test.problems.empty())
        {
            EXPECT_TRUE(boxes.empty()) << boxes[0];
            EXPECT_FALSE(fs::exists(kept));
        }
        else
        {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], UnusableBox(file, test.problems));
            EXPECT_EQ(ReadFile(kept), test.text);
        }

        // The player changes a setting, not the progress; the save keeps all the file held or
        // the copy holds it.
        coordinator->Settings.cameraSensitivity = 30.0f;
        SaveConfig(*coordinator);
        EXPECT_EQ(boxes.size(), test.problems.empty() ? 0u : 1u);
        const std::string saved = ReadFile(holder);
        rapidjson::Document written;
        ASSERT_TRUE(Json::ParseText(saved, written).empty()) << saved;
        EXPECT_EQ(written["Camera Sensitivity"].GetDouble(), 30.0);
        for (const char* key : ProgressKeys)
        {
            const std::string name = std::string("\"").append(key).append("\": ");
            const bool held = test.text.find(name + "true") != std::string::npos ||
                              test.text.find(name + "\"true\"") != std::string::npos;
            if (held && !written[key].IsTrue())
            {
                EXPECT_EQ(ReadFile(kept), test.text) << key << " was dropped without a copy";
            }
        }
        if (test.link != nullptr)
        {
            EXPECT_TRUE(fs::is_symlink(file)) << "written through the link";
            EXPECT_EQ(Names(dotfiles), std::set<std::string>{"settings.json"});
        }
        EXPECT_EQ(Names(file.parent_path()).count("config.json"), 1u);
        EXPECT_EQ(Names(file.parent_path()).size(), test.problems.empty() ? 1u : 2u) << "no temporary file is left";
    }
}

TEST_F(SettingsTest, AFileThatCannotBeKeptAsideIsNeverSavedOver)
{
    const std::string text = PlayedWith("Camera Sensitivity", "1e400");
    Write(text);
    const fs::path kept = fs::path(file) += ".damaged";
    fs::create_directories(kept / "inside");
    LoadConfigAt(file, *coordinator);
    EXPECT_TRUE(coordinator->AllowCheats) << "the game plays on what it could read";
    coordinator->AllowCheats = false;
    SaveConfig(*coordinator);
    EXPECT_EQ(Read(), text);
    ASSERT_EQ(boxes.size(), 1u);
    const std::string what =
        "\"Camera Sensitivity\" is out of range: reads as its default.\nIt cannot be kept as " +
        kept.string() + " (it is a folder";
    EXPECT_NE(boxes[0].find(what), std::string::npos) << boxes[0];
    const std::string stays = "), so the game saves no settings this run: the file stays as it is at " + file.string();
    EXPECT_NE(boxes[0].find(stays + "."), std::string::npos)
        << boxes[0];
}

TEST_F(SettingsTest, AFailedSaveSaysWhyOnceAndTheNextSaveTriesAgain)
{
    struct Case
    {
        const char* name;
        std::function<void()> make;
        std::function<void()> mend;
        // What the box says after "The settings cannot be saved to <file>: ".
        std::string why;
    };
    const fs::path settingsFolder = file.parent_path();
    const Case cases[] = {
        {"a folder the player cannot write",
         [&] { MakeReadOnly(settingsFolder); },
         [&] { fs::permissions(settingsFolder, fs::perms::owner_all); },
         "cannot create a file in " + settingsFolder.string() + ": Permission denied"},
        {"a link into a folder that is gone",
         [&] {
             fs::rename(file, folder / "elsewhere.json");
             fs::create_symlink("../gone/settings.json", file);
         },
         [&] { fs::create_directories(folder / "gone"); },
         "cannot create a file in " + (settingsFolder / "../gone").string() + ": No such file or directory"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StartOnPlayedText();
        test.make();
        const std::set<std::string> names = Names(settingsFolder);
        {
            const UnprivilegedFiles player;
            ASSERT_TRUE(player.Unprivileged());
            coordinator->AllowCheats = false;
            SaveConfig(*coordinator);
            SaveConfig(*coordinator);
        }
        ASSERT_EQ(boxes.size(), 1u) << "one box for saves failing in a row";
        EXPECT_EQ(boxes[0], "SETTINGS ERROR\nThe settings cannot be saved to " + file.string() + ": " + test.why +
                                ".\nThe game plays on and tries again at the next save; the file keeps what it held "
                                "before.");
        EXPECT_EQ(Names(settingsFolder), names);
        if (!fs::is_symlink(file))
        {
            EXPECT_EQ(Read(), PlayedText);
        }

        test.mend();
        SaveConfig(*coordinator);
        EXPECT_NE(Read().find("\"Allow Cheats\": false"), std::string::npos);
        EXPECT_EQ(boxes.size(), 1u);
    }
}

TEST_F(SettingsTest, AFileOverAMegabyteIsNoSettingsFile)
{
    for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1})
    {
        SCOPED_TRACE(size);
        NewGame();
        std::string text = PlayedText;
        text.resize(size, ' ');
        Write(text);
        LoadConfigAt(file, *coordinator);
        if (size == std::size_t{1} << 20)
        {
            EXPECT_TRUE(coordinator->AllowCheats);
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_FALSE(coordinator->AllowCheats);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "SETTINGS ERROR\nThe settings file " + file.string() +
                                " is larger than 1048576 bytes: the game starts on the default settings.\nThe file "
                                "as it was is kept as " + file.string() + ".damaged.");
        EXPECT_EQ(fs::file_size(fs::path(file) += ".damaged"), size) << "kept whole";
    }
}

TEST_F(SettingsTest, ADeadGamesTemporaryFilesAreRemovedAtTheNextStart)
{
    const fs::path settingsFolder = file.parent_path();
    const fs::path dotfiles = folder / "dotfiles";
    // Left by games killed mid-save, and names that only look alike (which stay).
    const std::set<std::string> dead = {"config.json.tmp.4242.0", "config.json.tmp.7.12"};
    const std::set<std::string> others = {"config.json.damaged", "config.json.tmp", "config.json.tmp.7",
                                          "config.json.tmp.x.1", "other.json.tmp.7.0", "config.json.tmpl"};
    for (const bool linked : {false, true})
    {
        SCOPED_TRACE(linked ? "a linked file" : "a plain file");
        fs::remove_all(folder);
        fs::create_directories(settingsFolder);
        fs::create_directories(dotfiles);
        const fs::path target = linked ? dotfiles / "settings.json" : file;
        if (linked)
            fs::create_symlink("../dotfiles/settings.json", file);
        std::ofstream(target, std::ios::binary) << PlayedText;
        const std::string base = target.filename().string();
        for (const std::string& name : dead)
            std::ofstream(target.parent_path() / (base + name.substr(std::string("config.json").size()))) << "{\"wWi";
        for (const std::string& name : others)
            std::ofstream(settingsFolder / name) << "kept";

        // Another game holding the folder may be writing them: they stay.
        {
            FolderLock otherGame;
            std::string reason;
            ASSERT_EQ(otherGame.Take(settingsFolder, reason), FolderLock::Outcome::Held);
            Reset();
            coordinator = NewCoordinator();
            LoadConfigAt(file, *coordinator);
            EXPECT_TRUE(coordinator->Settings.heldByAnotherGame);
            EXPECT_EQ(Names(target.parent_path()).size(), (linked ? 1u : 1u + others.size()) + dead.size());
        }

        NewGame();
        LoadConfigAt(file, *coordinator);
        EXPECT_TRUE(coordinator->AllowCheats);
        std::set<std::string> expected = others;
        expected.insert("config.json");
        EXPECT_EQ(Names(settingsFolder), expected);
        if (linked)
        {
            EXPECT_EQ(Names(dotfiles), std::set<std::string>{"settings.json"});
        }
        EXPECT_TRUE(boxes.empty());
    }
}

// A quit whose save fails says what it loses: progress that is not on the disk always gets its
// box (even after the failures before it were told), anything else as failed saves are told.
TEST_F(SettingsTest, AQuitThatCannotSaveSaysWhatProgressIsLost)
{
    const fs::path settingsFolder = file.parent_path();
    const std::string failed = "SETTINGS ERROR\nThe settings cannot be saved to " + file.string() +
                               ": cannot create a file in " + settingsFolder.string() + ": Permission denied.\n";
    const struct Case
    {
        const char* name;
        std::function<void(Coordinator&)> play;
        // Whether a save failed (and was told) before the quit.
        bool savedBefore;
        // The quit's box; none when empty.
        std::string quitBox;
    } cases[] = {
        {"a win after a failed save",
         [](Coordinator& c) {
             c.LevelUnlocked[3] = true;
             c.HighestUnlockedLevel = 3;
         },
         true,
         failed + "The game ends without it: the win that unlocked the Town Hall is not saved, and the file keeps "
                  "what it held before."},
        {"progress gained and reset",
         [](Coordinator& c) {
             c.CutsceneCleared["Second Cutscene"] = true;
             c.TutorialCleared[1] = false;
         },
         false,
         failed + "The game ends without it: the new game's reset of your progress and the second cutscene seen are "
                  "not saved, and the file keeps what it held before."},
        // A new game resets many flags at once: it is named once, in a player's words.
        {"a new game after a failed save",
         [](Coordinator& c) {
             for (const ProgressFlag& flag : ProgressFlags())
                 flag.held(c) = false;
             c.CutsceneCleared["First Cutscene"] = true;
         },
         true,
         failed + "The game ends without it: the new game's reset of your progress is not saved, and the file keeps "
                  "what it held before."},
        {"only a setting, after a failed save", [](Coordinator& c) { c.Settings.cameraSensitivity = 30.0f; },
         true, ""},
        {"only a setting, failing at the quit", [](Coordinator& c) { c.Settings.cameraSensitivity = 30.0f; },
         false, failed + "The game ends; the file keeps what it held before."},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StartOnPlayedText();
        MakeReadOnly(settingsFolder);
        {
            const UnprivilegedFiles player;
            ASSERT_TRUE(player.Unprivileged());
            test.play(*coordinator);
            if (test.savedBefore)
                SaveConfig(*coordinator);
            testing::internal::CaptureStderr();
            SaveConfigAtQuit(*coordinator);
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(said.empty(), !test.quitBox.empty() || !test.savedBefore) << said;
        }
        fs::permissions(settingsFolder, fs::perms::owner_all);
        const std::size_t before = test.savedBefore ? 1 : 0;
        ASSERT_EQ(boxes.size(), before + (test.quitBox.empty() ? 0 : 1));
        if (!test.quitBox.empty())
        {
            EXPECT_EQ(boxes.back(), test.quitBox);
        }
        EXPECT_EQ(Read(), PlayedText);
    }
}

// Every progress flag the file keeps, gained or reset and then lost at a quit whose save fails:
// the box names it in a player's words, never by a settings key.
TEST_F(SettingsTest, TheQuitBoxNamesEveryProgressFlagInAPlayersWords)
{
    ASSERT_FALSE(ProgressKeys.empty()) << "the game's table of progress flags";
    for (const ProgressFlag& flag : ProgressFlags())
        for (const bool gained : {true, false})
        {
            SCOPED_TRACE(std::string(flag.key) + (gained ? ", gained" : ", reset"));
            coordinator = NewCoordinator();
            boxes.clear();
            // Nothing on the disk but what the game started with; no folder to save into.
            for (const ProgressFlag& each : ProgressFlags())
                each.held(*coordinator) = !gained;
            coordinator->Settings.onDisk = ProgressOf(*coordinator);
            coordinator->Settings.path = folder / "gone" / "config.json";
            flag.held(*coordinator) = gained;
            SaveConfigAtQuit(*coordinator);

            ASSERT_EQ(boxes.size(), 1u);
            const std::string& box = boxes[0];
            const std::string words = gained ? flag.gained : ProgressResetWords;
            EXPECT_TRUE(HasLetters(words)) << "\"" << words << "\"";
            EXPECT_THAT(box, testing::HasSubstr("The game ends without it: " + words + " is not saved"));
            for (const ProgressFlag& each : ProgressFlags())
                EXPECT_THAT(box, testing::Not(testing::HasSubstr(each.key)));
        }
}
