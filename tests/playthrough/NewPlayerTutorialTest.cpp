#include "support/game/FirstLevelPlay.h"
#include "support/game/FrontEndGame.h"
#include "support/game/LevelGame.h"
#include "support/game/LevelPlayer.h"

#include "engine/core/Coordinator.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/bPlayerBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The first tutorial as a new player met it: the squad waits at the front door it has just
// kicked in until a zombie hurts a soldier, heals, and from then on goes only where the panels
// and signs on the screen send it. Whatever comes first, something on the screen says what to do.

namespace
{
constexpr int SecondsOfPlay = 60;

// The first tutorial's panels and the sign of the spot the squad is sent to: one of them is on
// the screen while the tutorial waits for the player.
bool SaysWhatToDoNext(TestGame& game)
{
    const char* guides[] = {"Lvl1Tutorial_06_DoorReach", "Lvl1Tutorial_07_Breach", "Lvl1Tutorial_08_Supplies",
                            "Lvl1Tutorial_09_Heal", "Lvl1Tutorial_10_Reload", "Tutorial_Trigger"};
    for (const char* guide : guides)
        if (IsDrawn(game, guide))
            return true;
    return false;
}

// The hint markers drawn on the screen: the places the tutorial points at.
std::vector<Entity> ShownHints(TestGame& game, LevelPlayer& player)
{
    std::vector<Entity> shown;
    const auto& drawn = game.coordinator->GetSystem<sRendererSystem>()->entities;
    for (Entity hint : player.Tagged("HINTMARKER"))
        if (drawn.count(hint) != 0)
            shown.push_back(hint);
    return shown;
}
}

TEST(NewPlayerTutorial, HurtAtTheFrontDoorThenLedByThePanelsToItsEnd)
{
    const auto game = StartOnLevelSelect(ProgressUpTo(0, false));
    if (!EnterLevel(*game, Levels[0]))
        FAIL() << Levels[0].file << " did not load";
    if (const std::string missing = MissingForPlay(); !missing.empty())
        FAIL() << missing;
    LevelPlayer player(*game);
    ASSERT_NO_FATAL_FAILURE(BreachTheFrontDoorByTheTutorial(*game, player));

    // 8: the squad holds the doorway; the zombies of the living room come to it. The supplies
    // panel stays up meanwhile, however long that takes.
    bool guided = true;
    const bool hurt = player.RunUntil(
        [&] {
            guided = guided && (player.TutorialStep() != 8 || SaysWhatToDoNext(*game));
            return player.TutorialStep() != 8;
        },
        SecondsOfPlay * 60);
    ASSERT_TRUE(hurt) << "no zombie reached the squad at the door";
    EXPECT_TRUE(guided) << "the supplies step went without a panel";
    ASSERT_EQ(player.TutorialStep(), 9) << "a soldier hurt at the door";
    ASSERT_TRUE(player.RunUntil([&] { return IsDrawn(*game, "Lvl1Tutorial_09_Heal"); }, 30));

    // 9: E heals the hurt soldier; the panel gives way to the sign of where to go next.
    Entity wounded = NO_ENTITY;
    for (Entity soldier : player.Soldiers())
        if (wounded == NO_ENTITY || player.HealthShare(soldier) < player.HealthShare(wounded))
            wounded = soldier;
    player.SelectOne(wounded);
    player.Key('E');
    player.SelectAll();
    ASSERT_TRUE(player.RunUntil([&] { return !ShownHints(*game, player).empty(); }, 30))
        << "after the heal nothing shows where to go";
    EXPECT_FALSE(IsDrawn(*game, "Lvl1Tutorial_09_Heal"));

    // Only where the sign stands, fighting on the way.
    for (int order = 0; order < 60 && player.TutorialStep() == 9 && !player.Soldiers().empty(); ++order)
    {
        const std::vector<Entity> hints = ShownHints(*game, player);
        ASSERT_FALSE(hints.empty()) << "the sign went before the squad got there";
        player.LookAfterSquad();
        player.WalkTo(player.PositionOf(hints.front()), 40.0f, 300);
    }
    ASSERT_TRUE(player.RunUntil([&] { return player.TutorialStep() == 10; }, 120))
        << "the squad at " << player.SquadCentre().x << ", " << player.SquadCentre().y;
    EXPECT_TRUE(player.RunUntil([&] { return IsDrawn(*game, "Lvl1Tutorial_10_Reload"); }, 30));
    EXPECT_FALSE(IsDrawn(*game, "Tutorial_Trigger")) << "the sign goes once the squad is there";

    // 10: R ends it, saved as cleared.
    player.Key('R');
    EXPECT_EQ(TutorialLogicInstance(), nullptr);
    EXPECT_EQ(SettingsMember(*game, "Tutorial 1 Cleared"), "true");
}

// A player who reads and does nothing is waited for: two minutes without input leave the first
// lesson up. Then a soldier bitten at the front door before it is kicked in (a zombie's claws
// through the gap; the bite is what no input gives) is still taught to heal: the supplies are
// shown, then the heal panel, before the squad has taken a step toward the hall.
TEST(NewPlayerTutorial, WaitsForAnIdlePlayerAndTeachesTheHealToASquadBittenBeforeTheBreach)
{
    const auto game = StartOnLevelSelect(ProgressUpTo(0, false));
    if (!EnterLevel(*game, Levels[0]))
        FAIL() << Levels[0].file << " did not load";
    if (const std::string missing = MissingForPlay(); !missing.empty())
        FAIL() << missing;
    LevelPlayer player(*game);
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_EQ(player.TutorialStep(), 1);

    // Frames of 0.02 s, the longest the clock takes: 120 s of play in the fewest frames.
    game->platform.SetFrameLength(0.02);
    const int steps = 120 * 60;
    int run = 0;
    while (run < steps)
    {
        game->RunFrames(1);
        run += game->coordinator->StepCount;
        ASSERT_EQ(player.TutorialStep(), 1) << "after " << run / 60 << " s without input";
    }
    EXPECT_TRUE(IsDrawn(*game, "Lvl1Tutorial_01_Select")) << "the first lesson is still up";
    game->platform.SetFrameLength(ScriptedPlatform::FrameSeconds);

    // Steps 1 to 6 as taught; at 7 the squad stands at the closed door, and one soldier is bitten.
    // From then on no zombie's claws reach the squad (a player who holds them off; the
    // invulnerability of the debug keys): only the bite before the breach can lead to the heal.
    bool bitten = false;
    const auto biteAtTheDoor = [&] {
        if (bitten || player.TutorialStep() != 7)
            return;
        for (Entity soldier : player.Soldiers())
            if (const auto behaviour = game->coordinator->GetBehaviourAs<bPlayerBehaviour>(soldier))
            {
                if (!bitten)
                    behaviour->TakeDamage(*game->coordinator, 12.0f, NO_ENTITY);
                behaviour->Invulnerable = true;
                bitten = true;
            }
    };
    const std::function<void()> finishFrame = game->afterFrame;
    game->afterFrame = [&] {
        if (finishFrame)
            finishFrame();
        biteAtTheDoor();
    };
    ASSERT_NO_FATAL_FAILURE(BreachTheFrontDoorByTheTutorial(*game, player));
    game->afterFrame = finishFrame;
    ASSERT_TRUE(bitten) << "the squad never stood at the door at step 7";

    // 8: the tour of the supplies, then the heal lesson, with the squad still at the door: the
    // bite before the step counts.
    const Vector2 atTheDoor = player.SquadCentre();
    const auto squadHealth = [&] {
        float sum = 0.0f;
        for (Entity soldier : player.Soldiers())
            sum += player.HealthShare(soldier);
        return sum;
    };
    const float healthAtTheBreach = squadHealth();
    bool suppliesShown = false;
    ASSERT_TRUE(player.RunUntil(
        [&] {
            suppliesShown = suppliesShown || IsDrawn(*game, "Lvl1Tutorial_08_Supplies");
            return player.TutorialStep() != 8;
        },
        60 * 60));
    EXPECT_TRUE(suppliesShown);
    ASSERT_EQ(player.TutorialStep(), 9) << "the heal lesson comes, not the hall's";
    EXPECT_EQ(squadHealth(), healthAtTheBreach);
    EXPECT_TRUE(player.RunUntil([&] { return IsDrawn(*game, "Lvl1Tutorial_09_Heal"); }, 30));
    EXPECT_LT(std::hypot(player.SquadCentre().x - atTheDoor.x, player.SquadCentre().y - atTheDoor.y), 200.0f);
}
