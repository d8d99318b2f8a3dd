/*
 * Exercises the settings file as the game uses it. LoadConfigAt or LoadConfig fills a coordinator
 * and its sound system, SaveConfig writes them back, and the tests compare the written text with
 * DefaultsText or PlayedText from the shared fixture. The cases cover a first run, the folder
 * chosen from HOME, a full round trip including the mute, level unlocks, unusable values, damaged
 * or unreadable files, a write cut short by a file-size limit, and a folder that cannot be made.
 * Messages shown to the player are collected in boxes.
 */
#include "SettingsTesting.h"
#include "support/AssertCapture.h"
#include "support/ChildProcess.h"
#include "support/UnprivilegedFiles.h"

#include <rapidjson/document.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

TEST_F(SettingsTest, AFirstRunCreatesTheFolderTakesTheDefaultsAndWritesOnlyWhenSaved)
{
    // A first run creates the settings folder but not the file; the defaults exist only in memory
    // until SaveConfig.
    LoadConfigAt(file, *coordinator);
    const WindowSettings& size = coordinator->Settings.window;
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(size.width, 1920);
    EXPECT_EQ(size.height, 1080);
    EXPECT_EQ(coordinator->CurrentScene, "Resources/LogoScene.json");
    EXPECT_EQ(coordinator->PrefabPath, "Resources/Prefab.json");
    EXPECT_TRUE(coordinator->Settings.window.fullScreen);
    EXPECT_EQ(Sound().MasterVolume, 1.0f);
    EXPECT_EQ(coordinator->Settings.cameraSensitivity, 15.0f);
    EXPECT_EQ(coordinator->HighestUnlockedLevel, 0);
    EXPECT_FALSE(Sound().StartMuted);

    // The saved text must equal DefaultsText exactly, and only config.json may remain in the
    // folder.
    SaveConfig(*coordinator);
    EXPECT_EQ(Read(), DefaultsText);
    EXPECT_EQ(Names(file.parent_path()), std::set<std::string>{"config.json"}) << "no temporary file is left";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SettingsTest, TheFileLivesInTheDocumentsFolder)
{
    // The pointer from getenv may not survive setenv, so the old value is copied first. HOME is
    // put back before the checks, so a failing check cannot skip the restore.
    const char* oldHome = std::getenv("HOME");
    const std::string saved = oldHome != nullptr ? oldHome : "";
    setenv("HOME", folder.c_str(), 1);
    LoadConfig("config.json", *coordinator);
    const fs::path chosen = coordinator->Settings.path;
    if (oldHome != nullptr)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    // Given only a file name, LoadConfig places the file in the game's own folder under HOME's
    // Documents folder and creates that folder.
    EXPECT_EQ(chosen, folder / "Documents" / "Duskvane" / "config.json");
    EXPECT_TRUE(fs::is_directory(folder / "Documents" / "Duskvane"));
}

TEST_F(SettingsTest, WithoutAChosenPathNothingIsWritten)
{
    // Working inside the empty folder would catch a save that fell back to a relative path.
    const fs::path here = fs::current_path();
    fs::create_directories(folder);
    fs::current_path(folder);
    SaveConfig(*coordinator);
    const bool empty = fs::is_empty(folder);
    fs::current_path(here);
    EXPECT_TRUE(empty);
}

TEST_F(SettingsTest, EveryValueIsWrittenInItsPlaceAndReadBack)
{
    // Every setting gets a value other than its default, so each one's place in the written text
    // is checked.
    coordinator->Settings.window.width = 1280;
    coordinator->Settings.window.height = 720;
    coordinator->Settings.window.fullScreen = false;
    coordinator->StartingLevel = "Resources/Level_Farmhouse.json";
    coordinator->PrefabPath = "Resources/Other_Prefab.json";
    coordinator->PeformanceOutput = true;
    Sound().SetMasterVolume(0.8f);
    Sound().SetMusicVolume(0.25f);
    Sound().SetEffectsVolume(0.5f);
    // Levels 1 and 2 are unlocked, which the reload below reads as HighestUnlockedLevel 2.
    coordinator->LevelUnlocked[1] = coordinator->LevelUnlocked[2] = true;
    coordinator->CutsceneCleared["First Cutscene"] = coordinator->CutsceneCleared["Third Cutscene"] = true;
    coordinator->TutorialCleared[1] = true;
    coordinator->AllowCheats = true;
    coordinator->Settings.cameraSensitivity = 22.5f;
    coordinator->Settings.path = file;
    fs::create_directories(file.parent_path());
    SaveConfig(*coordinator);
    // Floats are widened to double: 0.8f is written as the double nearest to it.
    EXPECT_EQ(Read(), PlayedWith("Mute", "false"));

    // A muted player's file, read into a fresh game.
    Write(PlayedText);
    // Reset and a new coordinator stand for a restarted game; the file now holds PlayedText, whose
    // Mute is true.
    Reset();
    auto again = NewCoordinator();
    LoadConfigAt(file, *again);
    const WindowSettings& size = again->Settings.window;
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(size.height, 720);
    EXPECT_FALSE(again->Settings.window.fullScreen);
    // CurrentScene starts as the saved StartingLevel.
    EXPECT_EQ(again->CurrentScene, "Resources/Level_Farmhouse.json");
    EXPECT_EQ(again->StartingLevel, "Resources/Level_Farmhouse.json");
    EXPECT_EQ(again->PrefabPath, "Resources/Other_Prefab.json");
    EXPECT_TRUE(again->PeformanceOutput);
    EXPECT_EQ(again->HighestUnlockedLevel, 2);
    EXPECT_TRUE(again->CutsceneCleared["Third Cutscene"]);
    EXPECT_FALSE(again->CutsceneCleared["Fourth Cutscene"]);
    EXPECT_TRUE(again->TutorialCleared[1]);
    sSoundSystem& sound = *again->GetSystem<sSoundSystem>();
    EXPECT_TRUE(sound.StartMuted);
    EXPECT_EQ(sound.MasterVolume, 0.8f);
    EXPECT_EQ(sound.MusicVolume, 0.25f);
    EXPECT_EQ(again->Settings.cameraSensitivity, 22.5f);

    // The sound system's Init mutes it as the user's mute; written back, it is that mute beside
    // the volume it silenced, not a master of 0 that would be lost.
    sound.Init(*again);
    EXPECT_EQ(sound.MasterVolume, 0.0f);
    SaveConfig(*again);
    // Writing PlayedText again shows that the 0.8 behind the mute was kept.
    EXPECT_EQ(Read(), PlayedText);
    sound.Unmute(true);
    EXPECT_EQ(sound.MasterVolume, 0.8f);
}

TEST_F(SettingsTest, LevelsUnlockedGiveTheHighestLevel)
{
    // PlayedText unlocks levels 1 and 2. Locking Farmhouse leaves the highest at 2, while locking
    // Warehouse drops it to 1, so Warehouse is level 2.
    Write(PlayedWith("Unlocked Farmhouse", "false"));
    LoadConfigAt(file, *coordinator);
    EXPECT_EQ(coordinator->HighestUnlockedLevel, 2);

    // Each next game starts once the last one has ended (and left the folder's lock).
    Reset();
    coordinator = NewCoordinator();
    Write(PlayedWith("Unlocked Warehouse", "false"));
    LoadConfigAt(file, *coordinator);
    EXPECT_EQ(coordinator->HighestUnlockedLevel, 1);

    // The last level's unlock is kept like the others, and outranks them.
    Reset();
    coordinator = NewCoordinator();
    Write(PlayedWith("Unlocked TownHall", "true"));
    LoadConfigAt(file, *coordinator);
    EXPECT_TRUE(coordinator->LevelUnlocked[3]);
    EXPECT_EQ(coordinator->HighestUnlockedLevel, 3);
    // Saving keeps TownHall's key, written right after Warehouse's.
    SaveConfig(*coordinator);
    EXPECT_NE(Read().find("    \"Unlocked Warehouse\": true,\n    \"Unlocked TownHall\": true,\n"), std::string::npos);

    // A file written before the key existed reads the last level as locked.
    Reset();
    coordinator = NewCoordinator();
    // Presetting the level to true shows that a missing key locks the level instead of leaving the
    // old value.
    coordinator->LevelUnlocked[3] = true;
    Write(PlayedWithout("Unlocked TownHall"));
    LoadConfigAt(file, *coordinator);
    EXPECT_FALSE(coordinator->LevelUnlocked[3]);
    EXPECT_EQ(coordinator->HighestUnlockedLevel, 2);
}

TEST_F(SettingsTest, AValueThatIsNotFiniteIsWrittenAsTheFirstRunDefault)
{
    LoadConfigAt(file, *coordinator);
    // NaN and infinity cannot be written as JSON numbers, so each is written as its first-run
    // default. Every other value is also at its default, so the whole file equals DefaultsText.
    Sound().SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    coordinator->Settings.cameraSensitivity = std::numeric_limits<float>::infinity();
    SaveConfig(*coordinator);
    EXPECT_EQ(Read(), DefaultsText);
}

TEST_F(SettingsTest, DamagedFilesStartWithDefaultsAndLoseNothingElse)
{
    struct Damage
    {
        const char* name;
        std::string text;
        // What the read must show; everything not named keeps the played value.
        std::function<void(Coordinator&, const WindowSettings&)> check;
        // True for text that cannot be used at all. All values are then checked against the
        // first-run defaults, and check stays null.
        bool allDefaults = false;
    };
    // These PlayedText values are touched by no damaged row, so every partly damaged file must
    // still yield them.
    const auto keepsPlayed = [](Coordinator& c) {
        EXPECT_TRUE(c.AllowCheats);
        EXPECT_TRUE(c.TutorialCleared[1]);
        EXPECT_EQ(c.GetSystem<sSoundSystem>()->MusicVolume, 0.25f);
        EXPECT_EQ(c.Settings.cameraSensitivity, 22.5f);
    };
    const Damage damages[] = {
        {"not JSON", "{\"wWidth\": 1280, \"All Vol\": ", nullptr, true},
        {"empty", "", nullptr, true},
        {"an array at the root", "[1280, 720]", nullptr, true},
        {"a string at the root", "\"settings\"", nullptr, true},
        // Deep enough to overflow a recursive parser's stack.
        {"150,000 opening brackets", std::string(150000, '['), nullptr, true},
        {"bytes after a NUL", std::string("{\"wWidth\": 1280}") + '\0' + "garbage", nullptr, true},
        {"master volume beyond float range", PlayedWith("All Vol", "1e39"),
         [](Coordinator& c, const WindowSettings&) { EXPECT_EQ(c.GetSystem<sSoundSystem>()->MasterVolume, 1.0f); }},
        {"master volume above one", PlayedWith("All Vol", "7"),
         [](Coordinator& c, const WindowSettings&) { EXPECT_EQ(c.GetSystem<sSoundSystem>()->MasterVolume, 1.0f); }},
        {"negative master volume", PlayedWith("All Vol", "-2.5"),
         [](Coordinator& c, const WindowSettings&) { EXPECT_EQ(c.GetSystem<sSoundSystem>()->MasterVolume, 0.0f); }},
        // A side that cannot be used takes the other with it: the default size, never half of it.
        {"width as text", PlayedWith("wWidth", "\"1280\""),
         [](Coordinator&, const WindowSettings& s) {
             EXPECT_EQ(s.width, 1920);
             EXPECT_EQ(s.height, 1080);
         }},
        {"fractional width", PlayedWith("wWidth", "1280.5"),
         [](Coordinator&, const WindowSettings& s) {
             EXPECT_EQ(s.width, 1920);
             EXPECT_EQ(s.height, 1080);
         }},
        {"zero height", PlayedWith("wHeight", "0"),
         [](Coordinator&, const WindowSettings& s) {
             EXPECT_EQ(s.width, 1920);
             EXPECT_EQ(s.height, 1080);
         }},
        {"negative height", PlayedWith("wHeight", "-720"),
         [](Coordinator&, const WindowSettings& s) {
             EXPECT_EQ(s.width, 1920);
             EXPECT_EQ(s.height, 1080);
         }},
        {"no size", PlayedWithout("wHeight"),
         [](Coordinator&, const WindowSettings& s) {
             EXPECT_EQ(s.width, 1920);
             EXPECT_EQ(s.height, 1080);
         }},
        {"starting level as a number", PlayedWith("StartingLevel", "3"),
         [](Coordinator& c, const WindowSettings&) {
             // A starting level that is not text falls back to the logo scene for both the current
             // scene and the stored level, while the prefab path is still read.
             EXPECT_EQ(c.CurrentScene, "Resources/LogoScene.json");
             EXPECT_EQ(c.StartingLevel, "Resources/LogoScene.json");
             EXPECT_EQ(c.PrefabPath, "Resources/Other_Prefab.json");
         }},
        {"no starting level", PlayedWithout("StartingLevel"),
         [](Coordinator& c, const WindowSettings&) { EXPECT_EQ(c.CurrentScene, "Resources/LogoScene.json"); }},
        {"prefab file as null", PlayedWith("PrefabJSON", "null"),
         [](Coordinator& c, const WindowSettings&) {
             // A null prefab path takes its default, while everything else, such as the current
             // scene, still comes from the file.
             EXPECT_EQ(c.PrefabPath, "Resources/Prefab.json");
             EXPECT_EQ(c.CurrentScene, "Resources/Level_Farmhouse.json");
         }},
        {"full screen as text", PlayedWith("EnableFullScreen", "\"yes\""),
         [](Coordinator&, const WindowSettings& window) { EXPECT_TRUE(window.fullScreen); }},
    };
    for (const Damage& damage : damages)
    {
        // Each row starts a fresh game and writes its own text, so no damage carries into the next
        // row.
        SCOPED_TRACE(damage.name);
        Reset();
        coordinator = NewCoordinator();
        Write(damage.text);
        LoadConfigAt(file, *coordinator);
        const WindowSettings& size = coordinator->Settings.window;
        // Unparseable text, or a root that is not an object, reads as all defaults; this covers
        // the bracket-flood and NUL rows too.
        if (damage.allDefaults)
        {
            EXPECT_EQ(size.width, 1920);
            EXPECT_EQ(size.height, 1080);
            EXPECT_EQ(coordinator->CurrentScene, "Resources/LogoScene.json");
            EXPECT_TRUE(coordinator->Settings.window.fullScreen);
            EXPECT_EQ(Sound().MasterVolume, 1.0f);
            EXPECT_EQ(coordinator->Settings.cameraSensitivity, 15.0f);
            continue;
        }
        damage.check(*coordinator, size);
        keepsPlayed(*coordinator);
        // Written back whole: the damaged key repaired, every other value as it was.
        SaveConfig(*coordinator);
        rapidjson::Document written;
        written.Parse(Read().c_str());
        ASSERT_TRUE(written.IsObject());
        // The file has 21 keys: the save writes every key, the repaired one included, whatever the
        // damaged file held.
        EXPECT_EQ(written.MemberCount(), 21u);
        EXPECT_TRUE(written["Allow Cheats"].IsTrue());
        EXPECT_TRUE(written["Third Cutscene Cleared"].IsTrue());
        EXPECT_EQ(written["SFX Vol"].GetDouble(), 0.5);
    }
}

TEST_F(SettingsTest, AWriteCutShortLeavesTheOldFileWhole)
{
    Write(PlayedText);
    LoadConfigAt(file, *coordinator);
    coordinator->AllowCheats = false;
    Sound().SetMasterVolume(0.1f);

    // The child may write no more than 64 bytes into any file: the first time with the signal
    // that kills it mid-write, the second time with the failing write reported in one box.
    for (bool killed : {true, false})
    {
        SCOPED_TRACE(killed ? "killed" : "write fails");
        ChildProcess child([&] {
            // Ignoring SIGXFSZ turns the write past the limit into a failing call instead of a
            // killed process.
            if (!killed)
                std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits of 64 bytes per written file, applied to this child only.
            rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::string message = AssertMessageOf([&] { SaveConfig(*coordinator); });
            const bool said = boxes.size() == 1 && boxes[0].find("File too large") != std::string::npos;
            // The child exits with 3 only if SaveConfig raised no assertion and left exactly one
            // box naming the file-too-large error.
            return message.empty() && said ? 3 : 4;
        });
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(child.Wait(std::chrono::minutes(1))) << "the save never ended";
        const int status = *child.ExitStatus();
        if (killed)
        {
            // With SIGXFSZ at its default action, the child dies in the middle of the save.
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        }
        else
        {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 3) << "the save ends nothing and says why once";
        }
        // In both cases the file still holds PlayedText byte for byte.
        EXPECT_EQ(Read(), PlayedText);
    }

    // Nothing is stuck: the next save replaces the file.
    SaveConfig(*coordinator);
    // The parent, with no limit, saves its changes. 0.1f is written as 0.10000000149011612, the
    // double nearest that float.
    EXPECT_NE(Read().find("\"Allow Cheats\": false"), std::string::npos);
    EXPECT_NE(Read().find("\"All Vol\": 0.10000000149011612"), std::string::npos);
}

TEST_F(SettingsTest, KeysMissingOrOfTheWrongKindReadAsTheirDefaults)
{
    // Every key of the file, each of a kind it cannot be.
    std::string wrongKinds = "{";
    rapidjson::Document defaults;
    defaults.Parse(DefaultsText.c_str());
    // Each default key gets a value of another kind: [] where the default is text, and "text" for
    // any other kind, for example "wWidth": "text" and "StartingLevel": [].
    for (const auto& member : defaults.GetObject())
        wrongKinds += std::string(wrongKinds.size() > 1 ? ", " : "") + "\"" + member.name.GetString() + "\": " +
                      (member.value.IsString() ? "[]" : "\"text\"");
    wrongKinds += "}";
    for (const std::string& text : {std::string("{}"), wrongKinds})
    {
        SCOPED_TRACE(text);
        // Removes the kept copy from the previous round, so the "{}" round can show that none is
        // made.
        fs::remove(fs::path(file) += ".damaged");
        NewGame();
        Write(text);
        LoadConfigAt(file, *coordinator);
        EXPECT_EQ(Sound().MasterVolume, 1.0f);
        EXPECT_EQ(coordinator->Settings.cameraSensitivity, 15.0f);
        SaveConfig(*coordinator);
        // Both texts save as DefaultsText, since every key reads as its default.
        EXPECT_EQ(Read(), DefaultsText);
        if (text == "{}")
        {
            // Nothing is lost by writing the defaults of missing keys.
            EXPECT_FALSE(fs::exists(fs::path(file) += ".damaged"));
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        // Values the save drops: the file as it was is kept, and one box names the first few.
        EXPECT_EQ(ReadFile(fs::path(file) += ".damaged"), text);
        ASSERT_EQ(boxes.size(), 1u);
        // The box names the first eight bad keys in file order and counts the rest: 8 + 13 = 21,
        // every key in the file.
        EXPECT_EQ(boxes[0], "SETTINGS ERROR\nThe settings file " + file.string() +
                                " holds what the game cannot use:\n"
                                "\"wWidth\" is not a whole number from 1 to 16384: both sides read as 1920x1080.\n"
                                "\"wHeight\" is not a whole number from 1 to 16384: both sides read as 1920x1080.\n"
                                "\"StartingLevel\" is not text: reads as its default.\n"
                                "\"PrefabJSON\" is not text: reads as its default.\n"
                                "\"PeformanceOutput\" is not true or false: reads as its default.\n"
                                "\"EnableFullScreen\" is not true or false: reads as its default.\n"
                                "\"All Vol\" is not a number: reads as its default.\n"
                                "\"BGM Vol\" is not a number: reads as its default.\n"
                                "And 13 more.\n"
                                "The file as it was is kept as " + file.string() + ".damaged.");
    }
}

TEST_F(SettingsTest, AStartingSceneThatDoesNotExistStartsTheLogoAndStaysInTheFile)
{
    Write(PlayedWith("StartingLevel", "\"Resources/Level_Gone.json\""));
    // The warning goes to stderr and must end with a newline.
    testing::internal::CaptureStderr();
    LoadConfigAt(file, *coordinator);
    const std::string said = testing::internal::GetCapturedStderr();
    // The game opens on the logo scene, while StartingLevel keeps the missing name.
    EXPECT_EQ(coordinator->CurrentScene, "Resources/LogoScene.json");
    EXPECT_EQ(coordinator->StartingLevel, "Resources/Level_Gone.json");
    EXPECT_NE(said.find("\"Resources/Level_Gone.json\", which does not exist"), std::string::npos) << said;
    EXPECT_EQ(said.back(), '\n');

    // The next save keeps the name as the player wrote it, and everything else.
    SaveConfig(*coordinator);
    EXPECT_NE(Read().find("\"StartingLevel\": \"Resources/Level_Gone.json\""), std::string::npos);
    EXPECT_NE(Read().find("\"Allow Cheats\": true"), std::string::npos);
}

TEST_F(SettingsTest, ADamagedFileIsKeptBesideTheSettingsBeforeTheFirstSaveOverIt)
{
    const fs::path kept = fs::path(file) += ".damaged";
    // Progress in a file cut short mid-write; an older damaged copy is already there.
    const std::string cut = PlayedText.substr(0, PlayedText.find("\"Camera Sensitivity\""));
    Write(cut);
    std::ofstream(kept, std::ios::binary) << "older";
    LoadConfigAt(file, *coordinator);
    // Nothing from a file that fails to parse is used, so its unlocks give way to the defaults.
    EXPECT_EQ(coordinator->HighestUnlockedLevel, 0);
    EXPECT_EQ(ReadFile(kept), cut) << "the newest damaged file is the one kept";
    EXPECT_EQ(Read(), cut) << "nothing is written over it before a save";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "SETTINGS ERROR\nThe settings file " + file.string() +
                            " does not parse: Missing a name for object member at offset " +
                            std::to_string(cut.size()) +
                            ": the game starts on the default settings.\nThe file as it was is kept as " +
                            kept.string() + ".");

    SaveConfig(*coordinator);
    // The first save writes the defaults over the damaged file, whose text now survives in the
    // kept copy.
    EXPECT_EQ(Read(), DefaultsText);
    // Later saves replace only the settings: the kept copy stays as it was.
    coordinator->AllowCheats = true;
    SaveConfig(*coordinator);
    // Later saves leave the kept copy alone and add no box.
    EXPECT_EQ(ReadFile(kept), cut);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    struct Unreadable
    {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // Each case leaves a settings path that a read cannot open, along with the reason the box must
    // give.
    std::vector<Unreadable> cases = {
        {"a link to itself", [&] { fs::create_symlink(file.filename(), file); }, "Too many levels of symbolic links"},
        {"a folder", [&] { fs::create_directories(file / "inside"); }, "it is a folder"},
        // Opening a pipe to read would wait for a writer that never comes.
        {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "it is not a regular file"},
        {"no read permission",
         [&] {
             std::ofstream(file) << PlayedText;
             fs::permissions(file, fs::perms::none);
         },
         "Permission denied"},
    };
    for (const Unreadable& unreadable : cases)
    {
        SCOPED_TRACE(unreadable.name);
        fs::remove_all(folder);
        Reset();
        coordinator = NewCoordinator();
        fs::create_directories(file.parent_path());
        // make runs once the folder exists. The boxes are cleared after it, and the listing and
        // lstat taken now are what the save must leave as they are.
        unreadable.make();
        boxes.clear();
        const std::set<std::string> names = Names(file.parent_path());
        struct stat before{};
        lstat(file.c_str(), &before);
        {
            // As a player, also where the tests run as the superuser, who reads any file.
            const UnprivilegedFiles player;
            ASSERT_TRUE(player.Unprivileged());
            // Load and save both run as the unprivileged player, so the no-permission file really
            // cannot be read.
            LoadConfigAt(file, *coordinator);
            coordinator->AllowCheats = true;
            SaveConfig(*coordinator);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(file.string() + " cannot be read: " + unreadable.reason), std::string::npos)
            << boxes[0];
        EXPECT_TRUE(coordinator->Settings.window.fullScreen);
        EXPECT_EQ(Sound().MasterVolume, 1.0f);
        struct stat after{};
        lstat(file.c_str(), &after);
        // Inode, mode and size must be unchanged, so the file was neither replaced by a rename nor
        // written in place. lstat examines the link itself in the self-link case.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(Names(file.parent_path()), names);
        std::error_code ignored;
        // Gives owner access back. The error-code overload keeps cases where this fails, such as
        // the self-link, from throwing.
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

TEST_F(SettingsTest, AFolderThatCannotBeCreatedSaysWhyAndNothingIsWritten)
{
    // A file where the folder should be, and a parent that a player cannot write.
    const std::vector<std::pair<fs::path, std::string>> cases = {{folder / "blocked" / "Duskvane", ""},
                                                                 {folder / "locked" / "Duskvane", "Permission denied"}};
    // blocked is a plain file, so no folder can be made under it; locked allows only read and
    // search, so the player cannot create entries in it.
    fs::create_directories(folder);
    std::ofstream(folder / "blocked") << "not a folder";
    fs::create_directories(folder / "locked");
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    for (const auto& [settingsFolder, reason] : cases)
    {
        SCOPED_TRACE(settingsFolder.string());
        Reset();
        boxes.clear();
        {
            const UnprivilegedFiles player;
            ASSERT_TRUE(player.Unprivileged());
            LoadConfigAt(settingsFolder / "config.json", *coordinator);
            SaveConfig(*coordinator);
        }
        ASSERT_EQ(boxes.size(), 1u);
        const std::string expected =
            "SETTINGS ERROR\nSettings folder cannot create " + settingsFolder.string() + ": " + reason;
        // Only the start of the message is fixed, and for blocked the reason is left open. No case
        // may blame a missing file.
        EXPECT_EQ(boxes[0].rfind(expected, 0), 0u) << boxes[0];
        EXPECT_EQ(boxes[0].find("No such file"), std::string::npos) << boxes[0];
        std::error_code ignored;
        // The save must not make the folder that the load failed to make.
        EXPECT_FALSE(fs::exists(settingsFolder, ignored));
    }
    // Gives write access back so the locked folder can be removed afterwards.
    fs::permissions(folder / "locked", fs::perms::owner_all);
}
