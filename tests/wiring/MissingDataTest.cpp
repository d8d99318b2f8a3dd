#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "support/AssertCapture.h"
#include "support/BoxRecorder.h"
#include "support/BoxWords.h"
#include "support/TempWorkingFolder.h"
#include "support/game/TestGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The game's own data with one file missing or damaged: what the player is told names the file,
// and the game ends or plays on as the file's kind calls for.

namespace fs = std::filesystem;

namespace
{
const std::string LogoScene = "Resources/LogoScene.json";
const std::string Prefabs = "Resources/Prefab.json";

// The build's data in the working folder, as a link to the build's own folder.
void LinkGameData()
{
    fs::create_directory_symlink(fs::path(DUSKVANE_BUILD_DIR) / "Resources", "Resources");
}

// The path, with every linked folder on the way to it made a folder of links: the file can then
// be removed or replaced alone, cheaply, and the build's data is never touched.
fs::path Unshared(const fs::path& path)
{
    fs::path at;
    for (const fs::path& part : path.parent_path())
    {
        at /= part;
        if (!fs::is_symlink(at))
            continue;
        const fs::path linked = fs::read_symlink(at);
        fs::remove(at);
        fs::create_directory(at);
        for (const fs::directory_entry& entry : fs::directory_iterator(linked))
            fs::create_symlink(entry.path(), at / entry.path().filename());
    }
    return path;
}

// The data file of that name inside the folder, wherever it lies, ready to be removed or
// replaced; empty (a failure) when there is none.
fs::path Find(const std::string& folder, const std::string& fileName)
{
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink))
        if (entry.path().filename() == fileName)
            return Unshared(entry.path());
    ADD_FAILURE() << "the game's data holds no " << fileName << " in " << folder;
    return {};
}

void Remove(const fs::path& path)
{
    EXPECT_TRUE(fs::remove(path)) << path;
}

// Replaces the link with a copy of its first part.
void CutShort(const fs::path& path, double keptShare)
{
    const fs::path original = fs::read_symlink(path);
    fs::remove(path);
    fs::copy_file(original, path);
    fs::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(path)) * keptShare));
}

// From the start, through the first stage's loading (the last of its pictures and fonts load a
// few frames after the first), past the logo into the main menu, which starts its music.
void IntoTheMainMenu(TestGame& game)
{
    ResourceManager& resources = game.coordinator->ResourceManager;
    game.RunFramesUntil([&] { return !resources.Stage1Owed(); }, 60);
    game.RunFrames(10);
    // Any key passes the logo once it listens.
    game.Tap(32);
    game.RunFrames(10);
    EXPECT_NE(game.Find("MainMenu_Background"), NO_ENTITY) << "the main menu did not open";
}

// What a run told: the boxes shown while the game played on, and the box it ended with (empty
// when it did not end).
struct Told
{
    std::vector<std::string> whilePlaying;
    std::string ending;
};

enum class Ending
{
    PlaysOnWithOneBox,
    EndsWithItsBox
};

struct Row;
using Runner = std::function<Told(const Row&)>;
Told InTheEngine(const Row& row);

struct Row
{
    const char* file; // what is missing or damaged, in words
    std::function<void()> damage;
    // From the start to past the file's loading (and its use, where the game plays on).
    std::function<void(TestGame&)> play;
    Ending ending;
    std::string heading;            // the box's first line
    std::vector<std::string> lines; // found in lines below it, in this order
    // How the game is run and what it told. A row that needs the real program gives a runner
    // that starts a copy of it beside the data in the working folder.
    Runner run = InTheEngine;
};

// The game built as the entry builds it, started on the logo and played as the row says; the
// box the entry would end with is the assert's own.
Told InTheEngine(const Row& row)
{
    BoxRecorder shown;
    Told told;
    told.ending = BoxTextOf([&] {
        const std::unique_ptr<TestGame> game = TestGame::WithSettings(TestGame::SettingsFor(LogoScene, Prefabs));
        row.play(*game);
    });
    for (const auto& [caption, text] : shown.boxes)
        told.whilePlaying.push_back(caption + ": " + text);
    if (!told.ending.empty() && !told.whilePlaying.empty())
    {
        EXPECT_EQ(told.whilePlaying.back(), "ASSERT ERROR: " + told.ending);
        told.whilePlaying.pop_back();
    }
    return told;
}
}

TEST(MissingData, EachFileIsNamedInWordsAndTheGameEndsOrPlaysOnAsItsKindCallsFor)
{
    const std::vector<Row> rows = {
        {"a spritesheet's picture",
         [] { Remove(Find("Resources/animation/Zombie/Idle", "Zombie_Idle.png")); },
         [](TestGame& game) {
             IntoTheMainMenu(game);
             // A level's stage, as the transition into one asks for it.
             game.coordinator->ResourceManager.LoadStage3(*game.coordinator);
             game.RunFrames(2);
         },
         Ending::PlaysOnWithOneBox, "IMAGES SKIPPED",
         {"Spritesheet picture of Resources/animation/Zombie/Idle is missing: the folder holds no .png or .bmp file",
          "They show as nothing; the game plays on."}},
        {"a picture the first scene draws",
         [] { Remove(Find("Resources/images", "Logo_Duskvane.png")); },
         [](TestGame& game) { game.RunFrames(2); },
         Ending::EndsWithItsBox, "Failed to get texture: Logo_Duskvane",
         {"No image named \"Logo_Duskvane\" is loaded, and no picture file Logo_Duskvane.png is in a folder of "
          "Resources/images"}},
        {"the fragment shader",
         [] { Remove(Unshared("Resources/shaders/All/All.frag")); },
         [](TestGame& game) { game.RunFrames(2); },
         Ending::EndsWithItsBox, "Failed to get shader Prog",
         {"The shader file Resources/shaders/All/All.frag does not exist"}},
        {"the menu music",
         [] { Remove(Find("Resources/audio", "BGM1_true_gameBGM_.wav")); },
         [](TestGame& game) {
             IntoTheMainMenu(game);
             EXPECT_FALSE(game.Sound().IsBgmPlaying("BGM1_true_gameBGM_"));
         },
         Ending::PlaysOnWithOneBox, "SOUNDS MISSING",
         {"Sound file BGM1_true_gameBGM_.wav (or .ogg) is in no folder of Resources/audio",
          "They stay silent; the game plays on."}},
        {"a sound effect",
         [] { Remove(Find("Resources/audio", "Click9_false_SFX_.wav")); },
         [](TestGame& game) {
             IntoTheMainMenu(game);
             EXPECT_FALSE(game.Sound().PlaySfx("Click9_false_SFX_", *game.coordinator).IsPlaying());
         },
         Ending::PlaysOnWithOneBox, "SOUNDS MISSING",
         {"Sound file Click9_false_SFX_.wav (or .ogg) is in no folder of Resources/audio"}},
        {"a sound effect cut short",
         [] { CutShort(Find("Resources/audio", "Click9_false_SFX_.wav"), 0.5); },
         [](TestGame& game) { IntoTheMainMenu(game); },
         Ending::EndsWithItsBox, "Failed to create sound",
         {"Click9_false_SFX_.wav: it is cut short"}},
        {"the game's font cut short",
         [] { CutShort(Unshared("Resources/fonts/BebasNeue-Regular.otf"), 0.5); },
         [](TestGame& game) { IntoTheMainMenu(game); },
         Ending::EndsWithItsBox, "Freetype error: Failed to create font face",
         {"The font file Resources/fonts/BebasNeue-Regular.otf is damaged or cut short: a table the font needs is "
          "missing."}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        TempWorkingFolder folder;
        LinkGameData();
        row.damage();
        const Told told = row.run(row);
        // Each row is checked whole, whatever an earlier one showed.
        if (row.ending == Ending::PlaysOnWithOneBox)
        {
            EXPECT_EQ(told.ending, "") << "the game ended";
            EXPECT_EQ(told.whilePlaying.size(), 1u);
            const std::string caption = "ASSET ERROR: ";
            if (told.whilePlaying.empty() || told.whilePlaying[0].rfind(caption, 0) != 0)
            {
                ADD_FAILURE() << "no box of the files left out: "
                              << (told.whilePlaying.empty() ? "" : told.whilePlaying[0]);
                continue;
            }
            ExpectHeadingThenPieces(told.whilePlaying[0].substr(caption.size()), row.heading, row.lines);
        }
        else
        {
            EXPECT_EQ(told.whilePlaying.size(), 0u) << told.whilePlaying.front();
            EXPECT_NE(told.ending, "") << "the game played on";
            if (!told.ending.empty())
                ExpectHeadingThenPieces(told.ending, row.heading, row.lines);
        }
    }
}
