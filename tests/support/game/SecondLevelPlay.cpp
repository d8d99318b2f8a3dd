#include "support/game/SecondLevelPlay.h"

#include "support/game/FrontEndGame.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bTutorialLogic.h"

#include <gtest/gtest.h>

namespace
{
// Game time the level may take: a careful player needs minutes, not hours.
constexpr int MinutesOfPlay = 60 * 60;
}

void PlayTheFarmhouseByItsThrowingTutorial(TestGame& game, LevelPlayer& player)
{
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_EQ(player.TutorialStep(), 11);
    // 11: the panel on throwing closes by itself; 12: Q aims a grenade at the pen's pack.
    ASSERT_TRUE(player.RunUntil([&] { return player.TutorialStep() == 12; }, 1800)) << "the first panel";
    player.SelectAll();
    const Vector2 pack = player.NearestPack();
    player.AimThrow('Q', pack);
    ASSERT_EQ(player.TutorialStep(), 13) << "aiming began";
    // 13: clicks do nothing until the panel has closed; 14: the click throws.
    ASSERT_TRUE(player.RunUntil([&] { return player.TutorialStep() == 14; }, 1800)) << "the second panel";
    const std::size_t zombies = player.Zombies().size();
    player.ReleaseThrow();
    EXPECT_EQ(TutorialLogicInstance(), nullptr) << "the throw ends the tutorial";
    EXPECT_EQ(SettingsMember(game, "Tutorial 2 Cleared"), "true");
    player.RunUntil([&] { return player.Zombies().size() < zombies; }, 300);
    EXPECT_LT(player.Zombies().size(), zombies) << "the grenade killed";

    ASSERT_EQ(player.HuntZombies(MinutesOfPlay, {}, true), GameState::Win);
}
