/*
 * Tests a soldier's weapon against a zombie that records its hits, checking behaviour frame by
 * frame. The fire timeline covers shots, reloads and the empty-gun click. Each weapon must fire at
 * its own rate, damage and sound, and an unarmed soldier aims but never fires. Other tests cover
 * when a reload is accepted, that a throw ends with its clip, that a kill frees every soldier's
 * target, and healing with packs, including the tutorial panel that healing closes. SoundProbe
 * watches named sounds, and FramesPerShot repeats the fire timer's float arithmetic to predict
 * shot spacing.
 */
#include "support/SoundProbe.h"
#include "support/game/SquadGame.h"
#include "support/game/TestCharacter.h"
#include "support/WorldSanity.h"

#include "engine/components/Animation.h"
#include "engine/components/PhysicsMovement.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bImageBehaviour.h"
#include "game/flow/bTutorialLogic.h"
#include "game/squad/EntityPlacement.h"
#include "game/squad/bPlayerBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A soldier at (400, 400) and a zombie that does not die, in clear view 150 units ahead.
struct SoldierWeapon : testing::Test
{
    std::unique_ptr<TestGame> game = SquadGame("Sight.json");
    Coordinator& coordinator = *game->coordinator;
    std::shared_ptr<bPlayerBehaviour> soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    std::shared_ptr<TestCharacter> zombie = game->Behaviour<TestCharacter>("Zombie_1");

    void SetUp() override
    {
        ASSERT_TRUE(soldier && zombie);
        // (550, 400) is 150 units straight ahead of the soldier at (400, 400).
        PlaceEntityAt(coordinator, zombie->entity, {550.0f, 400.0f});
    }
    void TearDown() override { EXPECT_TRUE(WorldIsSane(coordinator)); }

    void Arm(WeaponType weapon)
    {
        // Takes a fresh record for the type, which also clears both cheat flags, then fills the
        // magazine.
        soldier->WeaponStats = WeaponFiguresOf(weapon);
        soldier->ClipRounds = soldier->WeaponStats.ClipSize;
    }

    // Frames between two shots: the fire timer gains 1/60 a step and fires once it reaches
    // 2 / FireRate, in single precision.
    static int FramesPerShot(int fireRate)
    {
        // Adds 1/60 in float exactly as the timer does, so rounding matches the game frame for
        // frame.
        float timer = 0.0f;
        int frames = 0;
        while (timer < 2.0f / static_cast<float>(fireRate))
        {
            timer += 1.0f / 60.0f;
            ++frames;
        }
        return frames;
    }
};
}

// One magazine after another: shots at the weapon's rate and damage, the reload when the
// magazine is empty, and the click of an empty gun every 3 s once nothing is left.
TEST_F(SoldierWeapon, FireTimelineOfAnM4A1)
{
    // Two rounds in the magazine and 45 spare: 2 shots, a reload, 30 shots, a reload, then 15
    // shots.
    soldier->ClipRounds = 2;
    soldier->AmmoTotal = 45;
    SoundProbe shot(game->Sound(), "Rifle_false_SFX_");
    SoundProbe reload(game->Sound(), "ReloadRifle_false_SFX_");
    SoundProbe click(game->Sound(), "EmptyGun_false_SFX_");

    struct Event
    {
        int frame;
        std::string what;
    };
    std::vector<Event> shots;
    std::vector<Event> reloads;
    std::vector<int> clicks;
    std::size_t hitsSeen = 0;
    for (int frame = 1; frame <= 1000; ++frame)
    {
        game->RunFrames(1);
        // Each new hit counts as one shot, noted with the magazine and spare rounds left after it.
        for (; hitsSeen < zombie->hits.size(); ++hitsSeen)
        {
            EXPECT_EQ(zombie->hits[hitsSeen].amount, 9.0f) << "6 x 1.5";
            EXPECT_EQ(zombie->hits[hitsSeen].attacker, soldier->entity);
            shots.push_back({frame, std::to_string(soldier->ClipRounds) + "/" + std::to_string(soldier->AmmoTotal)});
            EXPECT_TRUE(shot.Played()) << "frame " << frame;
        }
        // Any shot sound left unmatched by a hit this frame fails here.
        EXPECT_FALSE(shot.Played()) << "a shot sound without a shot, frame " << frame;
        if (reload.Played())
            reloads.push_back({frame, std::to_string(soldier->ClipRounds) + "/" + std::to_string(soldier->AmmoTotal)});
        if (click.Played())
            clicks.push_back(frame);
    }

    // 2 + 30 + 15 = 47 shots.
    ASSERT_EQ(shots.size(), 2u + 30u + 15u);
    const int period = FramesPerShot(16);
    EXPECT_EQ(period, 8) << "2 / 16 s: 7.5 frames, rounded up by the timer";
    // Gaps before shots 2 and 32 hold a reload, so they are not one period.
    for (std::size_t i = 1; i < shots.size(); ++i)
        if (i != 2 && i != 32) // the reloads come between
        {
            EXPECT_EQ(shots[i].frame - shots[i - 1].frame, period) << "shot " << i;
        }
    EXPECT_EQ(shots[1].what, "0/45");
    // The reload puts 0 back and takes 30 of the 45 spare, leaving 15; one shot then leaves 29/15.
    EXPECT_EQ(shots[2].what, "29/15") << "the reload filled the magazine from the spare rounds";
    EXPECT_EQ(shots[31].what, "0/15");
    // The second reload takes the last 15 spare, and one shot leaves 14/0.
    EXPECT_EQ(shots[32].what, "14/0");
    EXPECT_EQ(shots.back().what, "0/0");

    // Each reload starts when the magazine runs dry (its rounds go back to the spare ones) and
    // takes 20 / 13 s.
    ASSERT_EQ(reloads.size(), 2u);
    EXPECT_EQ(reloads[0].what, "0/45");
    EXPECT_EQ(reloads[1].what, "0/15");
    // 20 / 13 s at 60 frames per second is 92.3 frames, so at least 93; the next shot may wait up
    // to one more period.
    EXPECT_GE(shots[2].frame - reloads[0].frame, 93) << "20 / 13 s is 92.3 frames";
    EXPECT_LE(shots[2].frame - reloads[0].frame, 93 + period);

    // Dry: a click 3 s after the last shot, then every 3 s.
    ASSERT_EQ(clicks.size(), 2u);
    // 3 s is 180 frames; 1000 frames leave room for exactly two clicks after the last shot.
    EXPECT_NEAR(clicks[0] - shots.back().frame, 180, 1);
    EXPECT_NEAR(clicks[1] - clicks[0], 180, 1);
    EXPECT_TRUE(soldier->OutOfAmmo);
    EXPECT_EQ(soldier->Target, zombie->entity) << "an empty gun keeps its target";
    EXPECT_EQ(soldier->ActionState, bPlayerBehaviour::ActionIdle);
}

TEST_F(SoldierWeapon, EachWeaponFiresAtItsRateWithItsDamageAndSound)
{
    const struct
    {
        WeaponType weapon;
        bool infiniteAmmo;
        bool instantKill;
        float damage;
        const char* sound; // null: silent
    } cases[] = {
        {WeaponType::M4A1, false, false, 9.0f, "Rifle_false_SFX_"},
        {WeaponType::AK_47, false, false, 15.0f, "Rifle_false_SFX_"},
        {WeaponType::Glock, false, false, 12.0f, "Pistol_false_SFX_"},
        {WeaponType::Barrett, false, false, 150.0f, nullptr},
        {WeaponType::USP_S, false, true, 20000.0f, "Pistol_false_SFX_"},
        {WeaponType::AK_47, true, false, 15.0f, "Rifle_false_SFX_"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.weapon));
        Arm(c.weapon);
        soldier->WeaponStats.InfiniteAmmo = c.infiniteAmmo;
        soldier->WeaponStats.InstantKill = c.instantKill;
        soldier->FireTimer = 0.0f;
        zombie->hits.clear();
        zombie->CurrentHealth = 1.0e6f;
        // The silent Barrett watches the rifle probe and the pistol probe, and neither may play.
        SoundProbe shot(game->Sound(), c.sound == nullptr ? "Rifle_false_SFX_" : c.sound);
        SoundProbe pistol(game->Sound(), "Pistol_false_SFX_");
        const int period = FramesPerShot(soldier->WeaponStats.FireRate);
        std::vector<int> frames;
        bool soundEveryShot = true;
        // 2 * period + 2 frames always leave room for at least two shots.
        for (int frame = 1; frame <= 2 * period + 2; ++frame)
        {
            const std::size_t before = zombie->hits.size();
            game->RunFrames(1);
            const bool fired = zombie->hits.size() > before;
            if (fired)
                frames.push_back(frame);
            const bool sounded = c.sound == nullptr ? shot.Played() || pistol.Played() : shot.Played();
            // Every frame, a sound must play exactly when a hit lands and the weapon has a sound.
            soundEveryShot = soundEveryShot && (sounded == (fired && c.sound != nullptr));
        }
        ASSERT_GE(frames.size(), 2u);
        EXPECT_EQ(frames[1] - frames[0], period);
        EXPECT_EQ(zombie->hits.front().amount, c.damage);
        EXPECT_TRUE(soundEveryShot);
        const int clip = soldier->WeaponStats.ClipSize;
        // Infinite ammunition keeps the magazine full; otherwise one round goes per shot.
        EXPECT_EQ(soldier->ClipRounds, c.infiniteAmmo ? clip : clip - static_cast<int>(frames.size()));
    }
}

TEST_F(SoldierWeapon, AnUnarmedSoldierTakesAimButNeverFires)
{
    Arm(WeaponType::None);
    soldier->WeaponStats.InfiniteAmmo = true; // so it holds its aim
    game->RunFrames(200);
    EXPECT_EQ(soldier->Target, zombie->entity);
    EXPECT_EQ(soldier->ActionState, bPlayerBehaviour::ActionShooting);
    EXPECT_TRUE(zombie->hits.empty());
}

TEST_F(SoldierWeapon, ReloadIsRefusedWhileAimingAThrowOrFullAndTakenWhileShooting)
{
    game->RunFrames(5);
    ASSERT_EQ(soldier->ActionState, bPlayerBehaviour::ActionShooting);
    const struct
    {
        const char* what;
        int state;
        std::uint16_t clip;
        std::uint16_t spare;
        bool starts;
    } cases[] = {
        {"while shooting", bPlayerBehaviour::ActionShooting, 10, 45, true},
        {"while aiming a throw", bPlayerBehaviour::ActionAiming, 10, 45, false},
        {"while aiming on the move", bPlayerBehaviour::ActionAimingMoving, 10, 45, false},
        {"while reloading", bPlayerBehaviour::ActionReloading, 10, 45, false},
        {"with a full magazine", bPlayerBehaviour::ActionIdle, 30, 45, false},
        {"without spare rounds", bPlayerBehaviour::ActionIdle, 10, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The state is forced for each case; in the 10/45 case a started reload gives 0 in the
        // magazine and 55 spare.
        soldier->ActionState = c.state;
        soldier->ClipRounds = c.clip;
        soldier->AmmoTotal = c.spare;
        soldier->Reload(coordinator);
        EXPECT_EQ(soldier->ActionState == bPlayerBehaviour::ActionReloading,
                  c.starts || c.state == bPlayerBehaviour::ActionReloading);
        EXPECT_EQ(soldier->ClipRounds, c.starts ? 0 : c.clip);
        EXPECT_EQ(soldier->AmmoTotal, c.starts ? c.spare + c.clip : c.spare);
    }
}

// The throw plays its clip: the aim clip, held on its last frame, leaves the finished flag set;
// the throw clears it, so the soldier stays in the throwing state until its own clip has played.
TEST(SoldierThrow, AThrowEndsWhenItsClipHasPlayed)
{
    auto game = SquadGame("Sight.json", true);
    Coordinator& coordinator = *game->coordinator;
    auto soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    // 30 frames in the aim state, so the aim clip plays to its end and holds its last frame.
    soldier->ActionState = bPlayerBehaviour::ActionAiming;
    game->RunFrames(30);
    Animation* animation = coordinator.GetComponent<Animation>(soldier->entity);
    ASSERT_EQ(animation->GetStateName(), "Aim");
    ASSERT_TRUE(animation->finished) << "the held aim clip has ended";

    // Launched along the soldier's facing (+x) over 200 units.
    soldier->Throw(coordinator, "Danger_Icon", 200.0f, {{600.0f, 400.0f}}, {{-1.0f, 0.0f}});
    const Entity thrown = game->Find("Danger_Icon");
    ASSERT_NE(thrown, NO_ENTITY);
    const PhysicsMovement* flight = coordinator.GetComponent<PhysicsMovement>(thrown);
    // The expected velocity is 300 along +x, the soldier's facing.
    EXPECT_EQ(flight->velocity.x, 300.0f);
    EXPECT_EQ(flight->velocity.y, 0.0f);
    ASSERT_EQ(flight->forces.size(), 1u);
    EXPECT_EQ(flight->forces[0].name, "throw");
    // (sqrt(60000) - 200) / 50 comes to about 0.899 s of force.
    EXPECT_FLOAT_EQ(flight->forces[0].duration, (std::sqrt(200.0f * 200.0f + 100.0f * 200.0f) - 200.0f) / 50.0f);
    EXPECT_EQ(flight->forces[0].magnitude, 50.0f);

    soldier->ActionState = bPlayerBehaviour::ActionThrowing; // as the squad controller does after the throw
    int frames = 0;
    // The 120-frame cap ends the wait if the state never leaves throwing.
    while (soldier->ActionState == bPlayerBehaviour::ActionThrowing && frames < 120)
    {
        game->RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(soldier->ActionState, bPlayerBehaviour::ActionIdle);
    // Six frames of 0.07 s: about 25 frames, not the one frame a stale flag would give.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 40);
    EXPECT_TRUE(WorldIsSane(coordinator));
}

TEST(SoldierCrossfire, TheShotThatKillsReleasesTheTargetOfEverySoldier)
{
    auto game = SquadGame("Crossfire.json");
    auto first = game->Behaviour<bPlayerBehaviour>("Player_1");
    auto second = game->Behaviour<bPlayerBehaviour>("Player_2");
    auto zombie = game->Behaviour<TestCharacter>("Zombie_1");
    ASSERT_TRUE(first && second && zombie);
    bool bothAimed = false;
    int frame = 0;
    // Runs until the zombie's health reaches zero, at most 120 frames.
    while (zombie->CurrentHealth > 0.0f && frame++ < 120)
    {
        game->RunFrames(1);
        bothAimed = bothAimed || (first->Target == zombie->entity && second->Target == zombie->entity);
    }
    ASSERT_LE(zombie->CurrentHealth, 0.0f);
    EXPECT_TRUE(bothAimed);
    EXPECT_EQ(first->Target, NO_ENTITY) << "dropped in the frame of the kill";
    EXPECT_EQ(second->Target, NO_ENTITY);
    game->RunFrames(2);
    // Two soldiers shot at the zombie, yet its death is counted once.
    EXPECT_EQ(zombie->deaths, 1);
    EXPECT_EQ(first->Target, NO_ENTITY);
    EXPECT_EQ(first->ActionState, bPlayerBehaviour::ActionIdle);
    EXPECT_TRUE(WorldIsSane(*game->coordinator));
}

TEST_F(SoldierWeapon, HealUsesAPackUpToFullHealth)
{
    const struct
    {
        const char* what;
        std::uint16_t packs;
        float health;
        float healed;
        std::uint16_t packsLeft;
    } cases[] = {
        {"a pack adds 50", 1, 40, 90, 0},
        {"up to full health", 2, 80, 100, 1},
        {"not at full health", 1, 100, 100, 1},
        {"not without a pack", 0, 40, 40, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SoundProbe medkit(game->Sound(), "MedKit_false_SFX_");
        // The icon found before the heal is what must still be found when no heal happens.
        const Entity before = game->Find("Plus_Icon");
        soldier->HealthPacks = c.packs;
        soldier->CurrentHealth = c.health;
        soldier->Heal(coordinator);
        EXPECT_EQ(soldier->CurrentHealth, c.healed);
        EXPECT_EQ(soldier->HealthPacks, c.packsLeft);
        // A heal counts only when health changed; the sound and a Plus_Icon bound to the soldier
        // must go with it.
        const bool healed = c.healed != c.health;
        EXPECT_EQ(medkit.Played(), healed);
        if (healed)
        {
            const Entity icon = game->Find("Plus_Icon");
            ASSERT_NE(icon, NO_ENTITY);
            std::shared_ptr<IBehaviour> plus;
            ASSERT_TRUE(coordinator.GetBehaviour(icon, plus));
            EXPECT_EQ(plus->boundEntity, soldier->entity);
            // The icon is removed and a frame run, so the next case's Find sees no leftover.
            coordinator.DestroyEntity(icon);
            game->RunFrames(1);
        }
        else
            EXPECT_EQ(game->Find("Plus_Icon"), before);
    }
}

// The heal lesson's panel closes when a soldier heals; the panel's index is counted from the
// tutorial's first step, and a tutorial whose count falls before its list reads nothing.
TEST_F(SoldierWeapon, HealingClosesTheHealLessonsPanel)
{
    bTutorialLogic tutorial;
    TutorialLogicInstance() = &tutorial;
    // Step 9 with ten open panels; only panel 8 may close.
    tutorial.TutorialStep = 9;
    std::vector<std::shared_ptr<bImageBehaviour>> panels;
    for (int i = 0; i < 10; ++i)
    {
        tutorial.Panels.push_back(InstantiatePrefab(coordinator, "Bullet_Line"));
        panels.push_back(coordinator.GetBehaviourAs<bImageBehaviour>(tutorial.Panels.back()));
        panels.back()->active = true;
    }
    // Level 2 first, where healing must close nothing, then level 1, where panel 8 closes and
    // starts its show timer.
    for (int level : {2, 1})
    {
        SCOPED_TRACE(level);
        tutorial.TutorialLevel = level;
        soldier->HealthPacks = 1;
        soldier->CurrentHealth = 50.0f;
        soldier->Heal(coordinator);
        for (int i = 0; i < 10; ++i)
        {
            const bool closed = level == 1 && i == 8;
            EXPECT_EQ(panels[i]->active, !closed) << "panel " << i;
            EXPECT_EQ(panels[i]->ShowTimerStarted, closed) << "panel " << i;
        }
    }
    // Unpublished before the local tutorial goes out of scope.
    TutorialLogicInstance() = nullptr;
}
