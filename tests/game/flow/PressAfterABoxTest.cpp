#include "support/game/FrontEndGame.h"

#include "engine/components/Transform.h"
#include "engine/core/Assert.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "support/UnprivilegedFiles.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// A box the game opens inside a click or key (a save that fails) takes the focus, and a desktop
// without a window manager does not give it back. The press that opened the box must not act
// again on the frames after it, focused or not: only a new press acts.

namespace
{
const std::string MainMenu = "Resources/mainMenu.json";
constexpr int LeftButton = 1;
constexpr int AltKey = 18;
constexpr int SevenKey = 55;

// How often the game tried to save while it lived: the first failure is told in a box, every
// later one on the standard error output.
class SaveAttempts
{
public:
    explicit SaveAttempts(TestGame& game) : game(game)
    {
        // Boxes go to the scripted platform, as the game's own go to the screen.
        ResetAssertReporter();
        testing::internal::CaptureStderr();
    }
    ~SaveAttempts()
    {
        if (capturing)
            testing::internal::GetCapturedStderr();
        SetAssertReporter([](const std::string&, const std::string&) {});
    }
    SaveAttempts(const SaveAttempts&) = delete;
    SaveAttempts& operator=(const SaveAttempts&) = delete;

    // The attempts so far; ends the capture.
    int Count()
    {
        const std::string told = testing::internal::GetCapturedStderr();
        capturing = false;
        int lines = 0;
        for (std::size_t at = told.find("cannot be saved"); at != std::string::npos;
             at = told.find("cannot be saved", at + 1))
            ++lines;
        return static_cast<int>(game.platform.messageBoxes.size()) + lines;
    }

private:
    TestGame& game;
    bool capturing = true;
};

// A settings folder the player may read but not write, for as long as the object lives.
class ReadOnlySettingsFolder
{
public:
    explicit ReadOnlySettingsFolder(const TestGame& game) : folder(game.SettingsFile().parent_path())
    {
        using std::filesystem::perms;
        std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read |
                                                 perms::group_exec | perms::others_read | perms::others_exec);
    }
    ~ReadOnlySettingsFolder() { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); }
    ReadOnlySettingsFolder(const ReadOnlySettingsFolder&) = delete;
    ReadOnlySettingsFolder& operator=(const ReadOnlySettingsFolder&) = delete;

private:
    std::filesystem::path folder;
};

void PressAltSeven(TestGame& game)
{
    game.Hold(AltKey);
    game.RunFrames(2);
    game.Press(SevenKey);
    game.Release(AltKey);
}

struct Case
{
    const char* name;
    // The player's press that saves; the save fails and opens the box.
    std::function<void(TestGame&)> press;
    // What the press changed, read after every frame: it must change once in all.
    std::function<float(TestGame&)> effect;
};
}

TEST(PressAfterABox, APressThatOpenedABoxActsOnceWhileTheFocusStaysAway)
{
    const Case cases[] = {
        // The knob, not the volume: the focus lost mutes the sound.
        {"volume plus", [](TestGame& game) { ClickOn(game, "PlusButtonMaster"); },
         [](TestGame& game) { return game.Component<Transform>("SliderButtonMaster")->position.x; }},
        {"mute toggle", [](TestGame& game) { ClickOn(game, "MuteButton"); },
         [](TestGame& game) { return game.Sound().MutedByUser ? 1.0f : 0.0f; }},
        {"Alt+7 with cheats", PressAltSeven,
         [](TestGame& game) { return static_cast<float>(game.coordinator->HighestUnlockedLevel); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto game = StartFrontEnd(MainMenu, {{"All Vol", "0.5"}, {"Mute", "false"}, {"Allow Cheats", "true"}});
        WaitForOpenDoors(*game);
        ClickOn(*game, "Settings_Menu_Button");
        game->RunFrames(1);
        game->platform.boxesKeepTheFocus = true;
        const float before = c.effect(*game);

        int attempts = 0;
        int changes = 0;
        {
            const ReadOnlySettingsFolder folder(*game);
            const UnprivilegedFiles player;
            ASSERT_TRUE(player.Unprivileged());
            SaveAttempts saves(*game);
            c.press(*game);
            // The player lets go while the box is up; the focus stays away.
            game->Release(LeftButton);
            game->Release(AltKey);
            float last = c.effect(*game);
            changes = last != before ? 1 : 0;
            for (int frame = 0; frame < 60; ++frame)
            {
                game->RunFrames(1);
                changes += c.effect(*game) != last ? 1 : 0;
                last = c.effect(*game);
            }
            attempts = saves.Count();
        }
        EXPECT_EQ(game->platform.messageBoxes.size(), 1u);
        EXPECT_EQ(attempts, 1);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(game->coordinator->Unfocused);
    }
}

TEST(PressAfterABox, OnceTheFocusIsBackOnlyANewPressActs)
{
    auto game = StartFrontEnd(MainMenu, {{"All Vol", "0.5"}});
    WaitForOpenDoors(*game);
    ClickOn(*game, "Settings_Menu_Button");
    game->RunFrames(1);
    game->platform.boxesKeepTheFocus = true;
    {
        const ReadOnlySettingsFolder folder(*game);
        const UnprivilegedFiles player;
        ASSERT_TRUE(player.Unprivileged());
        SaveAttempts saves(*game);
        ClickOn(*game, "PlusButtonMaster");
        ASSERT_EQ(game->platform.messageBoxes.size(), 1u);
        // Pressed while the window was away and still held when the focus returns: letting go of
        // it is no click.
        game->Hold(LeftButton);
        game->RunFrames(5);
        game->platform.SetFocused(true);
        game->RunFrames(5);
        game->Release(LeftButton);
        game->RunFrames(10);
        EXPECT_FLOAT_EQ(game->Sound().MasterVolume, 0.55f);

        // A new click acts, once.
        ClickOn(*game, "PlusButtonMaster");
        game->RunFrames(30);
        EXPECT_EQ(saves.Count(), 2);
    }
    EXPECT_FLOAT_EQ(game->Sound().MasterVolume, 0.6f);
}
