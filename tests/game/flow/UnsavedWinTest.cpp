#include "support/BoxRecorder.h"
#include "support/UnprivilegedFiles.h"
#include "support/game/FrontEndGame.h"
#include "support/game/LevelRulesGame.h"
#include "support/game/TestCharacter.h"

#include "engine/platform/window/Window.h"
#include "game/flow/bGameLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

// A level won while the settings folder cannot be written, then the game closed (its window's
// close button; the level's own buttons are frozen under the win): the win is lost, and the last
// box says so.

namespace fs = std::filesystem;

TEST(UnsavedWin, AWinTheDiskNeverGotIsNamedInTheBoxAtTheQuit)
{
    BoxRecorder shown;
    const auto game = LevelRulesGame("Level.json");
    game->RunFrames(1);
    Coordinator& world = *game->coordinator;
    bGameLogic& rules = RulesOf(*game);
    rules.SetState(GameState::Playing);
    game->RunFrames(1);
    WaitForOpenDoors(*game);

    const fs::path file = game->SettingsFile();
    const std::string before = game->SettingsText();
    using fs::perms;
    fs::permissions(file.parent_path(), perms::owner_read | perms::owner_exec | perms::group_read |
                                            perms::group_exec | perms::others_read | perms::others_exec);
    {
        // As a player, also where the tests run as the superuser, who writes any folder.
        const UnprivilegedFiles player;
        ASSERT_TRUE(player.Unprivileged());
        // The fixture is no level of the game: its win is taken as the Abandoned House's, which
        // opens the Farmhouse.
        const std::string fixture = world.CurrentScene;
        world.CurrentScene = "Resources/Level_AbandonedHouse.json";
        for (int zombie = 1; zombie <= 10; ++zombie)
        {
            const auto stand = game->Behaviour<TestCharacter>("Zombie_" + std::to_string(zombie));
            stand->CurrentHealth = 0.0f;
            stand->OnDeath(world);
            bGameLogic::OnZombieKilled();
        }
        game->RunFrames(1);
        world.CurrentScene = fixture;
        ASSERT_EQ(rules.CurrentState, GameState::Win);
        ASSERT_TRUE(world.LevelUnlocked[1]);
        ASSERT_EQ(shown.boxes.size(), 1u) << "the failed save at the win";

        RequestWindowClose();
        EXPECT_TRUE(game->ShutDown());
    }
    fs::permissions(file.parent_path(), perms::owner_all);
    EXPECT_EQ(game->SettingsText(), before);
    ASSERT_EQ(shown.boxes.size(), 2u);
    EXPECT_EQ(shown.boxes[1].first, "SETTINGS ERROR");
    EXPECT_THAT(shown.boxes[1].second, testing::StartsWith("The settings cannot be saved to " + file.string()));
    EXPECT_THAT(shown.boxes[1].second,
                testing::HasSubstr("\nThe game ends without it: the win that unlocked the Farmhouse is not saved"));
}
