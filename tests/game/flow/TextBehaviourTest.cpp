/*
 * These tests check text behaviours on screen scenes: typewriter captions, a rising pop-up, a
 * hidden text, texts bound to a soldier's figures, and the flash clock that flashing texts share.
 * Each test starts a scene from a JSON fixture and runs frames one at a time. It then reads the
 * Font component and the bFontBehaviour state that those frames leave behind. The helpers compare
 * colours and record the frames in which a text turned to or from red. The flash tests rely on
 * FlashOwner being handed from one text to another as texts update, recover, are destroyed or
 * their scene unloads.
 */
#include "ScreenElementTesting.h"

#include "engine/components/Font.h"
#include "engine/renderer/sFontSystem.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/ScreenElements.h"
#include "game/flow/TextFlash.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/squad/bPlayerBehaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using testing::ElementsAre;

namespace
{
const float White[3] = {1.0f, 1.0f, 1.0f};
const float Red[3] = {1.0f, 0.0f, 0.0f};

// The three channels are compared exactly, so a colour partway between white and red matches
// neither White nor Red.
bool HasColour(const Font& text, const float (&colour)[3])
{
    return std::equal(std::begin(colour), std::end(colour), std::begin(text.color));
}

// The soldier's figures, none of them low for the fixture's thresholds.
void PlentifulSoldier(bPlayerBehaviour& soldier)
{
    // The soldier is marked active because an inactive soldier's low figure never flashes (see the
    // dead soldier's case). Resetting every figure keeps one case's change from leaking into the
    // next.
    soldier.active = true;
    soldier.ClipRounds = 30;
    soldier.AmmoTotal = 90;
    soldier.HealthPacks = 1;
    soldier.Grenades = 3;
    soldier.Molotovs = 3;
    soldier.WeaponStats.InfiniteAmmo = false;
    soldier.InfiniteExplosives = false;
}

// Frames (counted from 1) in which the text's colour turned, over `frames` frames.
std::vector<int> ColourTurns(TestGame& game, const Font& text, int frames)
{
    std::vector<int> turns;
    // The colour is taken before the first frame so that a turn in frame 1 is counted. For
    // example, red before and white after frame 1 gives {1}.
    bool flashColour = HasColour(text, Red);
    for (int frame = 1; frame <= frames; ++frame)
    {
        game.RunFrames(1);
        if (HasColour(text, Red) != flashColour)
            turns.push_back(frame);
        // The previous state is refreshed every frame, so each change is recorded once.
        flashColour = HasColour(text, Red);
    }
    return turns;
}
}

TEST(TextBehaviour, ATypewriterTypesFifteenCharactersASecondThenShowsTheNextText)
{
    const auto game = StartScreenScene("Texts.json");
    const Font* caption = game->Component<Font>("Caption");
    const auto next = game->Behaviour<bFontBehaviour>("Next_Caption");
    // Nothing is typed before the first frame runs.
    EXPECT_EQ(caption->message, "");

    // One fixed step a frame: the timer reaches 1/15 after four steps and is tested before the
    // frame's step is added, so a character shows every fourth frame from the fifth.
    std::vector<int> typed;
    std::string shown;
    for (int frame = 1; frame <= 24; ++frame)
    {
        game->RunFrames(1);
        if (caption->message != shown)
            typed.push_back(frame);
        shown = caption->message;
        // The next caption activates in the same frame as the last character, frame 21, and not
        // before.
        EXPECT_EQ(next->active, frame >= 21) << "frame " << frame;
    }
    EXPECT_THAT(typed, ElementsAre(5, 9, 13, 17, 21));
    EXPECT_EQ(caption->message, "HELLO");
    EXPECT_TRUE(IsInSystem<sFontSystem>(*game->coordinator, game->Find("Next_Caption")));
}

TEST(TextBehaviour, APopUpRisesHidesItselfAndGoesBackToItsStart)
{
    const auto game = StartScreenScene("Texts.json");
    Coordinator& coordinator = *game->coordinator;
    const Entity entity = game->Find("Rising");
    const auto popUp = game->Behaviour<bFontBehaviour>("Rising");
    const Font* text = game->Component<Font>("Rising");
    EXPECT_FALSE(IsInSystem<sFontSystem>(coordinator, entity));

    // In this fixture, the click at (1700, 100) starts the pop-up.
    ClickWorld(*game, 1700, 100);
    int shownFrames = 0;
    float offset = -240.0f;
    // A frame runs before each check of active. The cap of 200 stops the loop if the pop-up never
    // hides.
    for (game->RunFrames(1); popUp->active && shownFrames < 200; game->RunFrames(1))
    {
        ++shownFrames;
        // The pop-up moves 200 units over 120 steps, which is about 1.6667 a step. Starting at
        // -240, it stands near -40 after 120 frames, so the check below uses -45.
        offset += 1.6666667f;
        EXPECT_FLOAT_EQ(popUp->cameraOffset.y, offset);
        // Worked example: after the first frame, the text sits at 540 - 238.33 = 301.67.
        EXPECT_FLOAT_EQ(text->worldYPos, 540.0f + offset) << "it stays in front of the camera";
        EXPECT_TRUE(IsInSystem<sFontSystem>(coordinator, entity));
    }
    // "ShowTimer" 2: about 120 fixed steps, about 200 units up; the next frame puts it back.
    EXPECT_GE(shownFrames, 120);
    EXPECT_LE(shownFrames, 121);
    EXPECT_GT(popUp->cameraOffset.y, -45.0f);
    game->RunFrames(1);
    // The pop-up returns to -240 and leaves both the font and the renderer systems in one frame.
    EXPECT_FLOAT_EQ(popUp->cameraOffset.y, -240.0f);
    EXPECT_FALSE(IsInSystem<sFontSystem>(coordinator, entity));
    EXPECT_FALSE(IsInSystem<sRendererSystem>(coordinator, entity));
}

TEST(TextBehaviour, AHiddenTextKeepsItsPlace)
{
    const auto game = StartScreenScene("Texts.json");
    const Font* note = game->Component<Font>("Plain_Note");
    // This click hides Plain_Note. Its world position must still be the one it was shown at.
    ClickWorld(*game, 1400, 100);
    game->RunFrames(1);
    EXPECT_FALSE(IsInSystem<sFontSystem>(*game->coordinator, game->Find("Plain_Note")));
    EXPECT_FLOAT_EQ(note->worldXPos, 300.0f) << "not moved to the world's origin";
    EXPECT_FLOAT_EQ(note->worldYPos, 900.0f);
}

TEST(TextBehaviour, BoundTextsShowTheSoldiersFiguresAndFlashWhenLow)
{
    const auto game = StartScreenScene("Squad.json");
    const auto soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    // The test asserts here because every case below dereferences the soldier.
    ASSERT_NE(soldier, nullptr);

    // The soldier's own data is read by its class; the figures are set here as play would.
    const struct
    {
        const char* what;
        const char* text;
        // Each change is applied on top of PlentifulSoldier, so a case names only the figures it
        // moves.
        std::function<void(bPlayerBehaviour&)> change;
        const char* message;
        TextEffect effect;
    } cases[] = {
        {"health packs", "Packs_Text", [](bPlayerBehaviour& s) { s.HealthPacks = 3; }, "3", TextEffect::NoFX},
        {"health packs never flash", "Packs_Text", [](bPlayerBehaviour& s) { s.HealthPacks = 0; }, "0",
         TextEffect::NoFX},
        {"rounds in the clip", "Clip_Text", [](bPlayerBehaviour& s) { s.ClipRounds = 12; }, "12", TextEffect::NoFX},
        {"a low clip flashes", "Clip_Text", [](bPlayerBehaviour& s) { s.ClipRounds = 4; }, "4", TextEffect::Flashing},
        {"unlimited ammunition", "Clip_Text",
         [](bPlayerBehaviour& s) {
             s.ClipRounds = 4;
             s.WeaponStats.InfiniteAmmo = true;
         },
         "INF", TextEffect::NoFX},
        {"a dead soldier's low figure", "Clip_Text",
         [](bPlayerBehaviour& s) {
             s.ClipRounds = 1;
             s.active = false;
         },
         "1", TextEffect::NoFX},
        {"spare rounds", "Spare_Text", [](bPlayerBehaviour& s) { s.AmmoTotal = 90; }, "90", TextEffect::NoFX},
        {"few spare rounds flash", "Spare_Text", [](bPlayerBehaviour& s) { s.AmmoTotal = 6; }, "6",
         TextEffect::Flashing},
        {"unlimited spare rounds", "Spare_Text",
         [](bPlayerBehaviour& s) {
             s.AmmoTotal = 6;
             s.WeaponStats.InfiniteAmmo = true;
         },
         "INF", TextEffect::NoFX},
        {"grenades", "Grenade_Text", [](bPlayerBehaviour& s) { s.Grenades = 2; }, "2", TextEffect::NoFX},
        {"the last grenade flashes", "Grenade_Text", [](bPlayerBehaviour& s) { s.Grenades = 1; }, "1",
         TextEffect::Flashing},
        {"unlimited grenades never flash", "Grenade_Text",
         [](bPlayerBehaviour& s) {
             s.Grenades = 0;
             s.InfiniteExplosives = true;
         },
         "INF", TextEffect::NoFX},
        {"molotovs", "Molotov_Text", [](bPlayerBehaviour& s) { s.Molotovs = 5; }, "5", TextEffect::NoFX},
        {"no molotov left flashes", "Molotov_Text", [](bPlayerBehaviour& s) { s.Molotovs = 0; }, "0",
         TextEffect::Flashing},
        {"unlimited molotovs", "Molotov_Text",
         [](bPlayerBehaviour& s) {
             s.Molotovs = 0;
             s.InfiniteExplosives = true;
         },
         "INF", TextEffect::NoFX},
    };
    // One frame is enough for each bound text to read the new figures and pick its effect.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlentifulSoldier(*soldier);
        c.change(*soldier);
        game->RunFrames(1);
        const Font* text = game->Component<Font>(c.text);
        EXPECT_EQ(text->message, c.message);
        EXPECT_EQ(game->Behaviour<bFontBehaviour>(c.text)->FontFX, c.effect);
        // The test checks NoFX texts for white, which catches a flash that stopped while the text
        // was still red.
        if (c.effect == TextEffect::NoFX)
        {
            EXPECT_TRUE(HasColour(*text, White)) << "back to its own colour";
        }
    }

    // The remaining zombies come from the level rules, when the scene has them.
    const Font* zombies = game->Component<Font>("Zombie_Text");
    // A question mark stands while no level rules are published.
    EXPECT_EQ(zombies->message, "?");
    bGameLogic level;
    level.RemainingEnemies = 7;
    // A stack object is published here. It is cleared below, before `level` goes out of scope, so
    // no pointer to it outlives the test.
    GameLogicInstance() = &level;
    game->RunFrames(1);
    EXPECT_EQ(zombies->message, "7");
    GameLogicInstance() = nullptr;
    // This change would show as "3" if the text still read the level rules after they were
    // withdrawn.
    level.RemainingEnemies = 3;
    game->RunFrames(1);
    EXPECT_EQ(zombies->message, "7") << "no level rules: the text is left alone";
    EXPECT_TRUE(WorldIsSane(*game->coordinator));
}

TEST(TextBehaviour, FlashingTextsShareOnePhaseAndHandTheClockOver)
{
    const auto game = StartScreenScene("Squad.json");
    const auto soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    PlentifulSoldier(*soldier);
    soldier->Grenades = 1;
    soldier->Molotovs = 1;
    game->RunFrames(1);
    const Font* grenades = game->Component<Font>("Grenade_Text");
    const Font* molotovs = game->Component<Font>("Molotov_Text");
    // The first to update drives the clock at its own speed (1 a second).
    EXPECT_EQ(FlashOwner(), game->Find("Grenade_Text"));
    std::vector<int> turns[2];
    // The starting colours are taken after the setup frame, so the first recorded turns come from
    // the clock.
    bool flashColour[2] = {HasColour(*grenades, Red), HasColour(*molotovs, Red)};
    for (int frame = 1; frame <= 130; ++frame)
    {
        game->RunFrames(1);
        for (int i = 0; i < 2; ++i)
        {
            const bool red = HasColour(i == 0 ? *grenades : *molotovs, Red);
            if (red != flashColour[i])
                turns[i].push_back(frame);
            flashColour[i] = red;
        }
    }
    // Over 130 frames, a turn once a second yields exactly two turns.
    ASSERT_EQ(turns[0].size(), 2u);
    // The typewriter shows that a step is 1/60 s, so one second is about 60 frames.
    EXPECT_NEAR(turns[0][1] - turns[0][0], 60, 1);
    // In step: a text that updates after the driver turns in the frame the phase flips, the
    // driver itself shows it from its next frame.
    ASSERT_EQ(turns[1].size(), 2u);
    for (std::size_t turn = 0; turn < 2; ++turn)
        EXPECT_EQ(turns[0][turn] - turns[1][turn], 1);

    // The driver's figure recovers: it lets the clock go, and the other drives it at its speed
    // (4 a second).
    soldier->Grenades = 5;
    game->RunFrames(1);
    // The grenade figure is no longer low, so the clock passes to the other flashing text.
    EXPECT_EQ(FlashOwner(), game->Find("Molotov_Text"));
    EXPECT_TRUE(HasColour(*grenades, White));
    const std::vector<int> quicker = ColourTurns(*game, *molotovs, 40);
    ASSERT_GE(quicker.size(), 3u);
    // At 4 turns a second, 60 / 4 gives 15 frames between turns. The first turn is skipped because
    // it may come from the clock's remaining phase.
    EXPECT_NEAR(quicker[2] - quicker[1], 15, 1);
    EXPECT_TRUE(WorldIsSane(*game->coordinator));
}

TEST(TextBehaviour, TheFlashClockIsFreedWhenItsDriverIsDestroyedOrItsSceneUnloads)
{
    const auto game = StartScreenScene("FlashFirst.json");
    // Old_Flash holds the clock from the scene's start, before any frame runs.
    EXPECT_EQ(FlashOwner(), game->Find("Old_Flash"));

    // Nothing on these screens destroys a text, so the test does.
    game->coordinator->DestroyEntity(game->Find("Old_Flash"));
    game->RunFrames(2);
    EXPECT_EQ(FlashOwner(), game->Find("Other_Flash"));
    // The clock still turns the colour of the new owner within 40 frames.
    EXPECT_FALSE(ColourTurns(*game, *game->Component<Font>("Other_Flash"), 40).empty());

    // The swap happens in the next frame. The new text claims the clock in the frame after that.
    game->coordinator->PendingScene = ScreenScene("FlashSecond.json");
    game->RunFrames(1);
    ASSERT_NE(game->Find("New_Flash"), NO_ENTITY);
    game->RunFrames(1);
    EXPECT_EQ(FlashOwner(), game->Find("New_Flash"));
    EXPECT_GE(ColourTurns(*game, *game->Component<Font>("New_Flash"), 40).size(), 2u) << "the phase still turns";
}
