#include "support/game/FrontEndGame.h"
#include "support/game/LevelGame.h"
#include "support/game/LevelPlayer.h"

#include "engine/collision/sUIButtonSystem.h"
#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bGameLogic.h"
#include "game/flow/bUIButtonBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

// The front end and a level played at the window sizes players have, wide and narrow: every
// button shown lies wholly in the window, the pointer at its drawn middle is over it, a click there
// does what the button says, and the game's cursor stands under the pointer.

namespace
{
const std::string Logo = "Resources/LogoScene.json";
const std::string MainMenu = "Resources/mainMenu.json";
constexpr int SpaceKey = 32;

struct WindowSize
{
    int width;
    int height;
};

std::string NameOf(TestGame& game, Entity entity)
{
    const Identifier* identifier = game.coordinator->GetComponent<Identifier>(entity);
    return identifier != nullptr ? identifier->name : "?";
}

// The buttons drawn now (a name can also belong to a hidden copy).
std::vector<Entity> ShownButtons(TestGame& game)
{
    std::vector<Entity> shown;
    for (Entity entity : game.coordinator->GetSystem<sRendererSystem>()->entities)
        if (const auto button = game.coordinator->GetBehaviourAs<bUIButtonBehaviour>(entity); button && button->active)
            shown.push_back(entity);
    return shown;
}

Entity ShownButtonNamed(TestGame& game, const std::string& name)
{
    for (Entity entity : ShownButtons(game))
        if (NameOf(game, entity) == name)
            return entity;
    return NO_ENTITY;
}

// The entity the button system finds under the pointer this frame; NO_ENTITY for none.
Entity UnderPointer(TestGame& game)
{
    const auto& hits = game.coordinator->GetSystem<sUIButtonSystem>()->hits;
    return hits.empty() ? NO_ENTITY : hits.rbegin()->second;
}

// The game's cursor stands where the pointer is: within the whole world unit the game keeps it
// to, under two pixels on these screens.
void ExpectCursorUnderPointer(TestGame& game, long x, long y, const std::string& where)
{
    const Transform* cursor = game.coordinator->GetComponent<Transform>(game.coordinator->CursorEntity);
    if (game.coordinator->CursorEntity == 0 || cursor == nullptr)
        return;
    const CursorPoint shown = game.WindowPointOf(cursor->position.x, cursor->position.y);
    EXPECT_LE(std::abs(shown.x - x), 2) << where << ": cursor drawn at " << shown.x << "," << shown.y;
    EXPECT_LE(std::abs(shown.y - y), 2) << where << ": cursor drawn at " << shown.x << "," << shown.y;
}

// Every button shown is wholly inside the window, and with the pointer at its drawn middle the
// game finds that button there.
// Whether the layout puts the button wholly on a 1920 by 1080 screen: the HUD has pieces that
// reach past the screen's edge there (a portrait slot's lower half), and in a level a button in
// the world shows only while the view holds it.
bool WhollyOnTheReferenceScreen(TestGame& game, Entity button)
{
    std::shared_ptr<IBehaviour> behaviour;
    const bool bound = game.coordinator->GetBehaviour(button, behaviour) && behaviour->BindToCamera;
    const bool level = GameLogicInstance() != nullptr;
    if (level && !bound)
        return false;
    const ScreenFit measured = game.coordinator->Screen;
    game.coordinator->Screen = level ? FillFramebuffer(1920, 1080) : FitReferencePicture(1920, 1080);
    TestGame::PixelBox box;
    const bool placed = game.DrawnBox(button, box);
    game.coordinator->Screen = measured;
    return placed && box.left >= -0.5f && box.top >= -0.5f && box.right <= 1920.5f && box.bottom <= 1080.5f;
}

// In a level, the buttons checked already (the HUD's stay shown under each screen the pause menu
// opens, where they stand): each is checked once.
std::set<Entity>& CheckedInTheLevel()
{
    static std::set<Entity> checked;
    return checked;
}

void ExpectButtonsUsable(TestGame& game, const std::string& where, const std::vector<std::string>& only = {})
{
    std::vector<Entity> buttons = ShownButtons(game);
    std::erase_if(buttons, [&](Entity button) {
        return !WhollyOnTheReferenceScreen(game, button) ||
               (!only.empty() && std::find(only.begin(), only.end(), NameOf(game, button)) == only.end());
    });
    EXPECT_FALSE(buttons.empty()) << where;
    if (GameLogicInstance() != nullptr)
        std::erase_if(buttons, [](Entity button) { return !CheckedInTheLevel().insert(button).second; });
    const float width = static_cast<float>(game.coordinator->Screen.framebufferWidth);
    const float height = static_cast<float>(game.coordinator->Screen.framebufferHeight);
    for (const Entity button : buttons)
    {
        const std::string name = NameOf(game, button);
        TestGame::PixelBox box;
        ASSERT_TRUE(game.DrawnBox(button, box)) << where << ": " << name;
        EXPECT_TRUE(box.left >= -0.5f && box.top >= -0.5f && box.right <= width + 0.5f && box.bottom <= height + 0.5f)
            << where << ": " << name << " drawn at " << box.left << "," << box.top << " to " << box.right << ","
            << box.bottom;
        const CursorPoint centre = game.DrawnCentre(button);
        game.MoveCursor(centre.x, centre.y);
        game.RunFrames(1);
        EXPECT_EQ(UnderPointer(game), button) << where << ": " << name << " not under the pointer at " << centre.x << ","
                                              << centre.y << " (" << NameOf(game, UnderPointer(game)) << " is)";
        ExpectCursorUnderPointer(game, centre.x, centre.y, where + ", over " + name);
    }
}

void ClickWhereDrawn(TestGame& game, const std::string& name)
{
    const Entity button = ShownButtonNamed(game, name);
    ASSERT_NE(button, NO_ENTITY) << name << " is not shown";
    const CursorPoint centre = game.DrawnCentre(button);
    game.ClickAndSettle(centre.x, centre.y);
}

bool Shown(TestGame& game, const std::string& name)
{
    return ShownButtonNamed(game, name) != NO_ENTITY;
}

// A knob's place along its track: its offset from the camera, in reference units.
float KnobPlace(TestGame& game, const std::string& knob)
{
    const auto slider = game.coordinator->GetBehaviourAs<bUIButtonBehaviour>(ShownButtonNamed(game, knob));
    return slider != nullptr ? slider->cameraOffset.x : std::nanf("");
}

float TrackMiddle(TestGame& game, const std::string& knob)
{
    const auto slider = game.coordinator->GetBehaviourAs<bUIButtonBehaviour>(ShownButtonNamed(game, knob));
    return slider != nullptr ? (slider->MinPosX + slider->MaxPosX) * 0.5f : std::nanf("");
}

// Clicks the button where it is drawn; the screen the click leads to shows `next`.
void ClickLeadsTo(TestGame& game, const std::string& name, const std::string& next, const std::string& where)
{
    ClickWhereDrawn(game, name);
    game.RunFrames(1);
    EXPECT_TRUE(Shown(game, next)) << where << ": " << name << " did not lead to " << next;
}

// Each of the pause menu's confirmations opens from its button and goes back with "No".
void WalkTheConfirmations(TestGame& game)
{
    for (const auto& [button, yes] : {std::pair{"Restart_Game_Button", "Restart_Yes_Button"},
                                      std::pair{"Back_Main_Menu_Button", "Quit_to_Menu_Yes_Button"},
                                      std::pair{"Quit_Game_Button", "Quit_Yes_Button"}})
    {
        ClickLeadsTo(game, button, yes, "pause menu");
        ExpectButtonsUsable(game, std::string("confirmation of ") + button);
        ClickLeadsTo(game, "Quit_No_Button", "Resume_Game_Button", std::string("confirmation of ") + button);
    }
}

// Every knob dragged, every - and +, both toggles, Reset and Back.
void WalkTheSettings(TestGame& game)
{
    ClickLeadsTo(game, "Settings_Button", "Settings_Back_Button", "pause menu");
    ExpectButtonsUsable(game, "settings page");
    for (const char* setting : {"Master", "Music", "SFX", "CameraSensitivity"})
    {
        const std::string knob = std::string("SliderButton") + setting;
        const float start = KnobPlace(game, knob);
        const CursorPoint centre = game.DrawnCentre(ShownButtonNamed(game, knob));
        game.Drag(1, centre.x, centre.y, centre.x - game.coordinator->Screen.framebufferWidth / 20, centre.y, 4);
        const float dragged = KnobPlace(game, knob);
        EXPECT_LT(dragged, start - 10.0f) << knob << " follows the pointer";
        ClickWhereDrawn(game, std::string("PlusButton") + setting);
        game.RunFrames(1);
        EXPECT_GT(KnobPlace(game, knob), dragged) << "+ of " << setting;
        const float raised = KnobPlace(game, knob);
        ClickWhereDrawn(game, std::string("MinusButton") + setting);
        game.RunFrames(1);
        EXPECT_LT(KnobPlace(game, knob), raised) << "- of " << setting;
    }
    const bool muted = game.coordinator->GetSystem<sSoundSystem>()->Muted;
    ClickWhereDrawn(game, "MuteButton");
    EXPECT_NE(game.coordinator->GetSystem<sSoundSystem>()->Muted, muted) << "the mute toggle";
    for (int time = 0; time < 2; ++time)
    {
        const bool fullScreen = game.coordinator->Settings.window.fullScreen;
        ClickWhereDrawn(game, "FullscreenButton");
        EXPECT_NE(game.coordinator->Settings.window.fullScreen, fullScreen) << "the full-screen toggle";
    }
    ClickWhereDrawn(game, "ResetButton");
    game.RunFrames(1);
    for (const char* knob : {"SliderButtonMaster", "SliderButtonMusic", "SliderButtonSFX"})
        EXPECT_NEAR(KnobPlace(game, knob), TrackMiddle(game, knob), 1.0f) << "Reset puts " << knob << " mid-track";
    ClickLeadsTo(game, "Settings_Back_Button", "Resume_Game_Button", "settings page");
}

// Page 1 to 4 by the arrows and back again, then Back.
void WalkHowToPlay(TestGame& game)
{
    ClickLeadsTo(game, "PHTP_Button", "HTP_Next_Button1", "pause menu");
    ExpectButtonsUsable(game, "How to Play page 1");
    const char* const steps[][2] = {{"HTP_Next_Button1", "HTP_Prev_Button2"}, {"HTP_Next_Button2", "HTP_Prev_Button3"},
                                    {"HTP_Next_Button3", "HTP_Prev_Button4"}, {"HTP_Prev_Button4", "HTP_Next_Button3"},
                                    {"HTP_Prev_Button3", "HTP_Next_Button2"}, {"HTP_Prev_Button2", "HTP_Next_Button1"}};
    for (const auto& [arrow, next] : steps)
    {
        ClickLeadsTo(game, arrow, next, "How to Play");
        if (std::string(arrow).find("Next") != std::string::npos)
            ExpectButtonsUsable(game, std::string("How to Play after ") + arrow);
    }
    ClickLeadsTo(game, "HTP_Back_Button", "Resume_Game_Button", "How to Play");
}

class FrontEndScreenSizes : public testing::TestWithParam<WindowSize>
{
};

class ScreenSizes : public testing::TestWithParam<WindowSize>
{
};

std::string SizeName(const testing::TestParamInfo<WindowSize>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
}

TEST_P(FrontEndScreenSizes, EveryScreenIsWhollyShownAndItsButtonsTakeClicksWhereTheyAreDrawn)
{
    const WindowSize size = GetParam();
    // The camera sensitivity within its slider's range (15 is the slider's middle).
    const auto game = TestGame::WithSettings(FrontEndSettings(Logo, {{"Unlocked Farmhouse", "true"},
                                                                      {"First Cutscene Cleared", "true"},
                                                                      {"Second Cutscene Cleared", "true"},
                                                                      {"Tutorial 1 Cleared", "true"},
                                                                      {"Camera Sensitivity", "2.5"}}));
    // The game is told the window's size and places everything for it; what this test checks is
    // read from that placing and from the button system, never from the pixels, so only a small
    // corner of the picture is shaded (the software renderer's cost grows with the pixels).
    game->UseFramebufferDrawingCorner(size.width, size.height);
    game->RunFrames(10);
    game->Tap(SpaceKey);
    ASSERT_EQ(game->coordinator->CurrentScene, MainMenu);
    EXPECT_EQ(game->coordinator->WindowWidth, size.width);
    EXPECT_EQ(game->coordinator->WindowHeight, size.height);

    ExpectButtonsUsable(*game, "main menu");
    ClickWhereDrawn(*game, "Settings_Menu_Button");
    game->RunFrames(1);
    ASSERT_TRUE(Shown(*game, "Settings_Back_Button")) << "the settings page opens";
    ExpectButtonsUsable(*game, "settings page");
    ClickWhereDrawn(*game, "Settings_Back_Button");
    game->RunFrames(1);
    ASSERT_TRUE(Shown(*game, "NewGame_Button")) << "back on the main menu";

    ClickWhereDrawn(*game, "NewGame_Button");
    game->RunFrames(1);
    ASSERT_TRUE(Shown(*game, "NewGame_Yes_Button"));
    ClickWhereDrawn(*game, "NewGame_Yes_Button");
    ASSERT_GE(RunUntilScene(*game, "Resources/Cutscene.json", 150), 0);
    // The cutscene's opening: its doors open and its first line starts.
    game->RunFrames(120);
    ExpectButtonsUsable(*game, "cutscene");
    // A click finishes the line being typed; Skip then leads on.
    game->ClickAndSettle(size.width / 2, size.height / 2);
    ClickWhereDrawn(*game, "Cutscene_Skip_Button");
    ASSERT_GE(RunUntilScene(*game, "Resources/LevelSelect.json", 150), 0);
    // The scene's first frames place what it shows.
    game->RunFrames(2);
    WaitForOpenDoors(*game);

    ExpectButtonsUsable(*game, "level select");
    ClickWhereDrawn(*game, "AbandonedHouse_Button");
    EXPECT_GE(RunUntilScene(*game, "Resources/Level_AbandonedHouse.json", 150), 0);
}

INSTANTIATE_TEST_SUITE_P(PlayersScreens, FrontEndScreenSizes,
                         testing::Values(WindowSize{1280, 720}, WindowSize{1366, 768}, WindowSize{1920, 1080},
                                         WindowSize{2560, 1440}, WindowSize{3440, 1440}, WindowSize{1280, 1024}),
                         SizeName);

TEST_P(ScreenSizes, InALevelEveryButtonOfThePauseMenuAndWhatItOpensActsWhereItIsDrawn)
{
    const WindowSize size = GetParam();
    // The camera sensitivity within its slider's range (15 is the slider's middle).
    SettingsMembers progress = ProgressUpTo(0, true);
    progress["Camera Sensitivity"] = "2.5";
    const auto game = StartOnLevelSelect(progress);
    // Placing and clicking are read from the layout and the button system, never from pixels:
    // only a small corner of the picture is shaded.
    game->UseFramebufferDrawingCorner(size.width, size.height);
    game->RunFrames(2);
    ClickWhereDrawn(*game, "AbandonedHouse_Button");
    ASSERT_GE(RunUntilScene(*game, "Resources/Level_AbandonedHouse.json", 150), 0);
    EXPECT_EQ(game->coordinator->WindowWidth, size.width);
    EXPECT_EQ(game->coordinator->WindowHeight, size.height);
    LevelPlayer player(*game);
    ASSERT_TRUE(player.WaitUntilPlaying());
    ASSERT_GE(game->RunFramesUntil([&] { return Shown(*game, "Pause_Button"); }, 600), 0) << "the HUD shows";
    // The HUD slides in from the edges: the pause button stands in its corner once it is in.
    const auto pauseInCorner = [&] {
        TestGame::PixelBox box;
        return game->DrawnBox(ShownButtonNamed(*game, "Pause_Button"), box) && box.right <= size.width + 0.5f &&
               box.top >= -0.5f;
    };
    ASSERT_GE(game->RunFramesUntil(pauseInCorner, 600), 0);
    CheckedInTheLevel().clear();
    game->RunFrames(30);
    // The level's view fills the window: its height is the reference zoom, its width follows the
    // window's proportions.
    EXPECT_FLOAT_EQ(game->coordinator->AspectRatio, static_cast<float>(size.width) / static_cast<float>(size.height));
    ExpectButtonsUsable(*game, "level");

    // Every button of the pause menu, of the screens it opens and of the win pop-up acts where
    // it is drawn.
    ClickWhereDrawn(*game, "Pause_Button");
    game->RunFrames(1);
    ASSERT_EQ(player.State(), GameState::Paused);
    ExpectButtonsUsable(*game, "pause menu");
    WalkTheConfirmations(*game);
    WalkTheSettings(*game);
    WalkHowToPlay(*game);
    ClickWhereDrawn(*game, "Resume_Game_Button");
    game->RunFrames(2);
    EXPECT_EQ(player.State(), GameState::Playing);

    // A win takes minutes of play: the level is told it is won.
    GameLogicInstance()->Win(*game->coordinator);
    const auto popUpStill = [&, last = CursorPoint{-1, -1}]() mutable {
        const CursorPoint now = Shown(*game, "Win_Continue") ? game->DrawnCentre("Win_Continue") : CursorPoint{-1, -1};
        const bool still = now.x >= 0 && now.x == last.x && now.y == last.y;
        last = now;
        return still;
    };
    ASSERT_GE(game->RunFramesUntil(popUpStill, 600), 0) << "the win pop-up comes up";
    // The HUD under the pop-up takes no clicks once the level is over.
    ExpectButtonsUsable(*game, "win pop-up", {"Win_Continue", "Win_Playagain"});
    const std::string level = game->coordinator->CurrentScene;
    ClickWhereDrawn(*game, "Win_Continue");
    EXPECT_GE(game->RunFramesUntil([&] { return game->coordinator->CurrentScene != level; }, 300), 0)
        << "Continue leaves the level";
}

INSTANTIATE_TEST_SUITE_P(PlayersScreens, ScreenSizes,
                         testing::Values(WindowSize{1280, 720}, WindowSize{1366, 768}, WindowSize{1920, 1080},
                                         WindowSize{2560, 1440}, WindowSize{3440, 1440}, WindowSize{1280, 1024},
                                         WindowSize{1920, 1200}, WindowSize{5120, 1440}, WindowSize{1000, 1000},
                                         WindowSize{1024, 576}),
                         SizeName);
