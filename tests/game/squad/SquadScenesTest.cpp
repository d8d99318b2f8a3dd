/*
 * Checks three scene-level behaviours on the shared SquadControlTest fixture, where Start loads a
 * fixture scene and Key taps a key and runs one frame. SceneMusic is a pure function of the scene
 * entered and the scene left, checked against a table. A left press in a cutscene finishes the
 * typed story and stops untimed images while timed effects run on. Debug chords of Alt and a digit
 * act only with AllowCheats set and the game not paused.
 */
#include "SquadControlScenes.h"

#include "engine/components/Font.h"
#include "engine/renderer/sFontSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bImageBehaviour.h"
#include "game/squad/SceneMusic.h"

#include <functional>

TEST(SceneMusic, IsChosenByTheSceneEnteredAndTheSceneLeft)
{
    // Each row gives the scene entered, the scene left and the music expected. Level_Farmhouse
    // entered from LogoScene gets the BGM1 track but from LevelSelect an Ambient2 one, so the
    // scene left matters; Credits.json and credits.json get different results.
    const struct
    {
        const char* entering;
        const char* leaving;
        const char* music;
    } cases[] = {
        {"Resources/mainMenu.json", "Resources/LevelSelect.json", "BGM1_true_gameBGM_"},
        {"Resources/Credits.json", "Resources/mainMenu.json", "BGM1_true_gameBGM_"},
        {"", "Resources/LogoScene.json", "BGM1_true_gameBGM_"},
        {"Resources/Level_Farmhouse.json", "Resources/LogoScene.json", "BGM1_true_gameBGM_"},
        {"Resources/Level_Farmhouse.json", "Resources/LevelSelect.json", "Ambient2_true_gameBGM_"},
        {"Resources/CutsceneLevel1.json", "Resources/LevelSelect.json", "Ambient3_true_gameBGM_"},
        {"Resources/Cutscene.json", "Resources/mainMenu.json", "Ambient3_true_gameBGM_"},
        {"Resources/LevelSelect.json", "Resources/mainMenu.json", "Ambient3_true_gameBGM_"},
        {"Resources/credits.json", "Resources/mainMenu.json", ""},
        {"Resources/LogoScene.json", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SceneMusic(c.entering, c.leaving), c.music) << c.entering << " from " << c.leaving;
}

TEST_F(SquadControlTest, ALeftPressInACutsceneCompletesTypingAndHidesUntimedImages)
{
    Start("CutsceneSkip.json");
    // The cutscene has no soldiers, so the controller builds no squad markers, yet it still
    // creates the selection area entity and keeps it undrawn.
    EXPECT_FALSE(bGameController::SquadPresent());
    EXPECT_TRUE(controller->SquadMarkers.empty());
    EXPECT_NE(controller->SelectionArea, 0);
    EXPECT_FALSE(IsDrawn(controller->SelectionArea));
    game->RunFrames(3);
    auto story = game->Behaviour<bFontBehaviour>("Story");
    // Both preconditions must hold, or the press below would prove nothing.
    ASSERT_LT(story->TypedCount, story->FullText.size()) << "still typing";
    ASSERT_FALSE(game->Behaviour<bImageBehaviour>("AfterFlicker")->active) << "waits for the flicker";

    game->Press(LeftButton);
    // These checks follow the press with no RunFrames call between them.
    EXPECT_EQ(game->Component<Font>("Story")->message, "THE NIGHT THEY CAME");
    EXPECT_EQ(story->TypedCount, story->FullText.size());
    EXPECT_FALSE(game->Behaviour<bImageBehaviour>("Still")->active);
    EXPECT_TRUE(game->Behaviour<bImageBehaviour>("Fading")->active) << "a timed effect plays on";
    EXPECT_TRUE(game->Behaviour<bImageBehaviour>("Flickering")->active);
    // The flicker is run out, not stopped: its FXDuration reads zero, so three frames later it is
    // drawn and has switched on AfterFlicker.
    EXPECT_EQ(game->Behaviour<bImageBehaviour>("Flickering")->FXDuration, 0.0f);
    game->RunFrames(3);
    EXPECT_EQ(game->Component<Font>("Story")->message, "THE NIGHT THEY CAME");
    // The flicker is over, not frozen: it shows, and what it hands on to follows.
    EXPECT_TRUE(IsDrawn(game->Find("Flickering")));
    EXPECT_TRUE(game->Behaviour<bImageBehaviour>("AfterFlicker")->active);
    EXPECT_TRUE(IsDrawn(game->Find("AfterFlicker")));
}

TEST_F(SquadControlTest, DebugKeysActOnlyWithCheatsAllowed)
{
    Start("ControlRules.json");
    GameLogicInstance()->CurrentState = GameState::Playing;
    auto first = SoldierBehaviour(1);
    auto second = SoldierBehaviour(2);
    // Soldier 2 starts invulnerable so that Alt+1 below, with all three selected, shows each flag
    // inverted on its own: soldier 1 goes from false to true, soldier 2 from true to false.
    second->Invulnerable = true;
    // Holds key 18 (Alt) for two frames before the digit is tapped, so the digit arrives while Alt
    // is down.
    const auto altWith = [&](int digit) {
        game->Hold(18);
        game->RunFrames(2);
        Key(digit);
        game->Release(18);
        game->RunFrames(2);
    };

    // Without cheats Alt changes nothing: the digits select as they always do.
    altWith('1');
    EXPECT_FALSE(first->Invulnerable);
    EXPECT_EQ(Selection(), (std::vector<int>{1}));
    altWith('7');
    EXPECT_FALSE(World().LevelUnlocked[3]);

    World().AllowCheats = true;
    Key('5');
    // Each soldier's flag is flipped on its own; a toggle does not also select.
    altWith('1');
    EXPECT_TRUE(first->Invulnerable);
    EXPECT_FALSE(second->Invulnerable);
    EXPECT_EQ(Selection(), (std::vector<int>{1, 2, 3}));
    const struct
    {
        int digit;
        std::function<bool(const bPlayerBehaviour&)> flag;
    } toggles[] = {
        {'2', [](const bPlayerBehaviour& s) { return s.WeaponStats.InfiniteAmmo; }},
        {'3', [](const bPlayerBehaviour& s) { return s.WeaponStats.InstantKill; }},
        {'4', [](const bPlayerBehaviour& s) { return s.InfiniteExplosives; }},
    };
    // Each flag starts off, so the first chord turns it on for all three selected soldiers and the
    // second turns it off again; only soldier 1 is checked after the second.
    for (const auto& toggle : toggles)
    {
        altWith(toggle.digit);
        for (int number = 1; number <= 3; ++number)
            EXPECT_TRUE(toggle.flag(*SoldierBehaviour(number))) << char(toggle.digit) << " soldier " << number;
        altWith(toggle.digit);
        EXPECT_FALSE(toggle.flag(*first)) << char(toggle.digit) << " flips back";
    }

    // The unlock key opens every level and cutscene and writes the settings at once.
    altWith('7');
    for (const auto& level : World().LevelUnlocked)
        EXPECT_TRUE(level.second) << "level " << level.first;
    for (const auto& cutscene : World().CutsceneCleared)
        EXPECT_TRUE(cutscene.second) << cutscene.first;
    EXPECT_EQ(World().HighestUnlockedLevel, 3);
    EXPECT_TRUE(World().LevelsChanged);
    const std::string written = game->SettingsText();
    for (const char* key : {"\"Unlocked TownHall\"", "\"Fourth Cutscene Cleared\""})
    {
        const std::size_t at = written.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        // From the key, the search skips to the next colon and then to the first t or f after it;
        // those four characters must read true.
        EXPECT_EQ(written.compare(written.find_first_of("tf", written.find(':', at)), 4, "true"), 0) << key;
    }

    // Paused: the toggles wait.
    GameLogicInstance()->CurrentState = GameState::Paused;
    altWith('1');
    EXPECT_TRUE(first->Invulnerable);
}
