#include "support/BoxRecorder.h"
#include "support/UnprivilegedFiles.h"
#include "support/game/FrontEndGame.h"
#include "support/game/HudGame.h"

#include "engine/components/Renderer.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

// The quit confirmation tells the truth about saving: after a save has failed it does not say
// that the progress is saved, and once a save succeeds again it does. In the main menu and in a
// level's pause menu, used with the mouse.

namespace fs = std::filesystem;

namespace
{
struct Screen
{
    const char* name;
    // The game on the screen whose buttons are named below, with them shown.
    std::function<std::unique_ptr<TestGame>()> start;
    const char* settingsButton;
    const char* quitButton;
    // The confirmation's picture while saves succeed, and after one failed.
    const char* saved;
    const char* unsaved;
};

std::unique_ptr<TestGame> MainMenu()
{
    auto game = StartFrontEnd("Resources/mainMenu.json");
    WaitForOpenDoors(*game);
    return game;
}

std::unique_ptr<TestGame> PausedLevel()
{
    auto game = HudGame("RealRules.json");
    for (int frame = 0; frame < 600 && GameLogicInstance() != nullptr &&
                        GameLogicInstance()->CurrentState != GameState::Playing;
         ++frame)
        game->RunFrames(1);
    game->RunFrames(2);
    ClickOn(*game, "Pause_Button");
    game->RunFrames(2);
    return game;
}

// The picture of the quit confirmation the quit button opens; No closes it again.
std::string QuitPicture(TestGame& game, const Screen& screen)
{
    ClickOn(game, screen.quitButton);
    game.RunFrames(1);
    EXPECT_TRUE(IsDrawn(game, "Quit_Confirmation"));
    const Renderer* picture = game.Component<Renderer>("Quit_Confirmation");
    const std::string texture = picture != nullptr ? picture->textureName : "";
    ClickOn(game, "Quit_No_Button");
    game.RunFrames(1);
    EXPECT_FALSE(IsDrawn(game, "Quit_Confirmation"));
    return texture;
}

// A volume step on the settings page, which saves at once, and back.
void StepTheVolume(TestGame& game, const Screen& screen)
{
    ClickOn(game, screen.settingsButton);
    game.RunFrames(1);
    ClickOn(game, "PlusButtonMaster");
    ClickOn(game, "Settings_Back_Button");
    game.RunFrames(1);
}
}

TEST(QuitConfirmation, AfterAFailedSaveItDoesNotSayTheProgressIsSaved)
{
    const Screen screens[] = {
        {"main menu", MainMenu, "Settings_Menu_Button", "Quit_Button", "Confirm_Quit", "Confirm_Quit_Unsaved"},
        {"pause menu", PausedLevel, "Settings_Button", "Quit_Game_Button", "Confirm_QuitLevel",
         "Confirm_QuitLevel_Unsaved"},
    };
    for (const Screen& screen : screens)
    {
        SCOPED_TRACE(screen.name);
        BoxRecorder shown;
        const auto game = screen.start();
        EXPECT_EQ(QuitPicture(*game, screen), screen.saved);

        const fs::path folder = game->SettingsFile().parent_path();
        using fs::perms;
        fs::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                    perms::others_read | perms::others_exec);
        {
            // As a player, also where the tests run as the superuser, who writes any folder.
            const UnprivilegedFiles player;
            ASSERT_TRUE(player.Unprivileged());
            StepTheVolume(*game, screen);
            ASSERT_EQ(shown.boxes.size(), 1u) << "the failed save is told";
            EXPECT_EQ(QuitPicture(*game, screen), screen.unsaved);
        }
        fs::permissions(folder, perms::owner_all);

        // The next save succeeds: the words hold again.
        StepTheVolume(*game, screen);
        EXPECT_EQ(shown.boxes.size(), 1u);
        EXPECT_EQ(QuitPicture(*game, screen), screen.saved);
    }
}
