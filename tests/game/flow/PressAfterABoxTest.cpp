#include "support/game/FrontEndGame.h"
#include "support/game/LevelRulesGame.h"

#include "engine/components/Transform.h"
#include "engine/core/Assert.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/flow/bGameLogic.h"
#include "game/squad/bGameController.h"
#include "game/squad/bPlayerBehaviour.h"
#include "support/UnprivilegedFiles.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// A box the game opens inside a click or key (a save that fails) takes the focus, and a desktop
// without a window manager does not give it back. The press that opened the box must not act
// again on the frames after it, focused or not: only a new press acts. A press in progress when a
// box opens or the focus leaves is given up, also when the box leaves the focus with the game or
// no box comes with the focus lost: letting go of it afterwards does nothing.

namespace
{
const std::string MainMenu = "Resources/mainMenu.json";
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int EscapeKey = 27;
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

// A desktop that hands the focus straight back after the box: the press held while the box opened
// is given up all the same.
TEST(PressAfterABox, AButtonHeldWhileABoxOpensDoesNotActWhenLetGoAlsoWhenTheGameKeepsTheFocus)
{
    auto game = StartFrontEnd(MainMenu, {{"All Vol", "0.5"}, {"Allow Cheats", "true"}});
    WaitForOpenDoors(*game);
    ClickOn(*game, "Settings_Menu_Button");
    game->RunFrames(1);
    const Transform* plus = game->Component<Transform>("PlusButtonMaster");
    ASSERT_NE(plus, nullptr);
    const CursorPoint pixel = game->WindowPointOf(plus->position.x, plus->position.y);
    {
        const ReadOnlySettingsFolder folder(*game);
        const UnprivilegedFiles player;
        ASSERT_TRUE(player.Unprivileged());
        SaveAttempts saves(*game);
        // The volume plus pressed and held; Alt+7 meanwhile unlocks every level, whose save fails.
        game->MoveCursor(pixel.x, pixel.y);
        game->Hold(LeftButton);
        game->RunFrames(2);
        PressAltSeven(*game);
        ASSERT_EQ(game->platform.messageBoxes.size(), 1u);
        game->Release(LeftButton);
        game->RunFrames(30);
        EXPECT_EQ(saves.Count(), 1) << "only the unlock tried to save";
    }
    EXPECT_EQ(game->coordinator->HighestUnlockedLevel, 3);
    EXPECT_FLOAT_EQ(game->Sound().MasterVolume, 0.5f);
    EXPECT_FALSE(game->coordinator->Unfocused);
}

// The player switches to another window in the middle of a facing drag (the right button held, the
// arrow shown), lets go there and comes back, with no box at all: the level waits in its pause
// menu, and once Escape resumes the play the drag has given no order, and the next right click
// is the move order it asks for, not the cut drag's facing.
TEST(PressAfterAFocusLoss, AFacingDragCutByTheFocusLossGivesNoOrderWhenThePlayResumes)
{
    const auto game = LevelRulesGame("Level.json");
    game->RunFrames(1);
    bGameLogic& rules = RulesOf(*game);
    // Past the opening, where a button of the level would take it.
    rules.SetState(GameState::Playing);
    game->RunFrames(1);
    game->Tap('1');
    game->RunFrames(1);
    const auto soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    const auto controller = game->Behaviour<bGameController>("SquadControl");
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->Players.at(game->Find("Player_1"))) << "the soldier is selected";

    // 150 pixels up the screen: the arrow shows while the button is held.
    const CursorPoint from = game->WindowPointOf(600.0f, 400.0f);
    game->MoveCursor(from.x, from.y);
    game->Hold(RightButton);
    game->RunFrames(1);
    game->MoveCursor(from.x, from.y - 150);
    game->RunFrames(1);
    ASSERT_TRUE(controller->ArrowShown);
    game->platform.SetFocused(false);
    game->RunFrames(2);
    game->Release(RightButton);
    game->RunFrames(2);
    game->platform.SetFocused(true);
    game->RunFrames(2);
    ASSERT_EQ(rules.CurrentState, GameState::Paused);

    game->Tap(EscapeKey);
    game->RunFrames(3);
    ASSERT_EQ(rules.CurrentState, GameState::Playing);
    EXPECT_FALSE(soldier->FacingLocked) << "no facing order";
    EXPECT_FALSE(soldier->IsMoving(*game->coordinator)) << "no move order";

    const CursorPoint target = game->WindowPointOf(700.0f, 300.0f);
    game->RightClick(target.x, target.y);
    game->RunFrames(1);
    EXPECT_EQ(soldier->MoveTarget.x, 700.0f);
    EXPECT_EQ(soldier->MoveTarget.y, 300.0f);
    EXPECT_FALSE(soldier->FacingLocked);
}
