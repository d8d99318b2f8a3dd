/*
 * Checks the shared character behaviour through a zombie of Characters.json: how TakeDamage
 * changes health, that death waits for the character's next update, and how a danger icon is
 * spawned, bound, moved and removed. Each test builds a fresh game, runs one frame before its body
 * and ends by checking that the world is sane. Entities queued for destruction are only gone after
 * a further frame, so the tests run one before looking for them.
 */
#include "support/WorldSanity.h"
#include "support/game/SquadGame.h"
#include "support/game/TestCharacter.h"

#include "engine/components/Transform.h"
#include "engine/core/sIdentifierSystem.h"
#include "game/flow/bImageBehaviour.h"
#include "game/squad/EntityPlacement.h"

#include <gtest/gtest.h>

namespace
{
struct CharacterBase : testing::Test
{
    // Members are set in declaration order: the game must exist before the coordinator reference
    // and the zombie are taken from it.
    std::unique_ptr<TestGame> game = SquadGame("Characters.json");
    Coordinator& coordinator = *game->coordinator;
    std::shared_ptr<TestCharacter> zombie = game->Behaviour<TestCharacter>("Zombie_1");

    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so a zombie missing from the scene ends
        // the test here, before any frame runs.
        ASSERT_TRUE(zombie);
        game->RunFrames(1);
    }
    void TearDown() override { EXPECT_TRUE(WorldIsSane(coordinator)); }

    std::size_t IconsAlive()
    {
        // Icons are counted as the live entities tagged DANGER.
        return coordinator.GetSystem<sIdentifierSystem>()->FindEntitiesWithTag(coordinator, "DANGER").size();
    }
};
}

TEST_F(CharacterBase, TakeDamageSubtractsUnclampedUnlessZeroOrInvulnerable)
{
    const struct
    {
        const char* what;
        float amount;
        bool invulnerable;
        float health;
    } cases[] = {
        {"a hit", 30.0f, false, 70.0f},
        {"exactly 0 is ignored", 0.0f, false, 100.0f},
        {"invulnerable ignores everything", 30.0f, true, 100.0f},
        {"invulnerable ignores healing too", -30.0f, true, 100.0f},
        {"a negative amount heals", -20.0f, false, 120.0f},
        {"more than the health goes below 0", 150.0f, false, -50.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Health and the flag are reset before every case, so each expected value is measured from
        // 100.
        zombie->CurrentHealth = 100.0f;
        zombie->Invulnerable = c.invulnerable;
        // The qualified call bypasses virtual dispatch, so the base rule is tested even where the
        // test character overrides TakeDamage.
        zombie->bCharacterBehaviour::TakeDamage(coordinator, c.amount, NO_ENTITY);
        EXPECT_EQ(zombie->CurrentHealth, c.health);
    }
}

TEST_F(CharacterBase, DeathFollowsInTheCharactersNextUpdateNotInsideTakeDamage)
{
    // 150 against 100 leaves -50, yet no death is counted until the next frame's update.
    zombie->TakeDamage(coordinator, 150.0f, NO_ENTITY);
    EXPECT_EQ(zombie->CurrentHealth, -50.0f);
    EXPECT_EQ(zombie->deaths, 0);
    game->RunFrames(1);
    EXPECT_EQ(zombie->deaths, 1);
}

TEST_F(CharacterBase, ADangerIconIsSpawnedOnceBoundToTheCharacterAndFollowsItsMoves)
{
    zombie->ShowDangerIcon(coordinator);
    const Entity icon = zombie->DangerIcon;
    ASSERT_NE(icon, NO_ENTITY);
    EXPECT_TRUE(zombie->DangerIconShown);
    EXPECT_EQ(coordinator.GetComponent<Transform>(icon)->position.x, 500.0f);
    auto image = coordinator.GetBehaviourAs<bImageBehaviour>(icon);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->boundEntity, zombie->entity) << "bound, so it follows the character";
    EXPECT_EQ(image->LinkedCharacter, zombie->entity) << "linked, so it is cleared through the character";

    PlaceEntityAt(coordinator, zombie->entity, {700.0f, 620.0f});
    // After the move, the second call only places the existing icon on the character's new
    // position.
    zombie->ShowDangerIcon(coordinator);
    EXPECT_EQ(zombie->DangerIcon, icon) << "a second call spawns nothing";
    const Transform* placed = coordinator.GetComponent<Transform>(icon);
    EXPECT_EQ(placed->position.x, 700.0f);
    EXPECT_EQ(placed->position.y, 620.0f);
    game->RunFrames(1);
    EXPECT_EQ(IconsAlive(), 1u);
}

TEST_F(CharacterBase, ARemovedIconIsNotShownAgainUntilTheFlagIsCleared)
{
    // With no icon shown, removal reports false and queues nothing for destruction.
    EXPECT_FALSE(zombie->RemoveDangerIcon(coordinator)) << "nothing shown, nothing queued";
    EXPECT_TRUE(coordinator.PendingDestroy.empty());

    zombie->ShowDangerIcon(coordinator);
    const Entity icon = zombie->DangerIcon;
    EXPECT_TRUE(zombie->RemoveDangerIcon(coordinator));
    EXPECT_EQ(zombie->DangerIcon, NO_ENTITY);
    // Removal clears the icon but leaves DangerIconShown set; that flag is what stops the later
    // call from spawning again.
    EXPECT_TRUE(zombie->DangerIconShown);
    game->RunFrames(1);
    EXPECT_FALSE(coordinator.IsAlive(icon));

    zombie->ShowDangerIcon(coordinator);
    EXPECT_EQ(zombie->DangerIcon, NO_ENTITY) << "the flag still stands: no new icon";
    EXPECT_EQ(IconsAlive(), 0u);

    zombie->DangerIconShown = false; // as a soldier that lost sight of it does
    zombie->ShowDangerIcon(coordinator);
    EXPECT_NE(zombie->DangerIcon, NO_ENTITY);
    game->RunFrames(1);
    EXPECT_EQ(IconsAlive(), 1u);
}
