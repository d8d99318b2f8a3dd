/*
 * Drives the main menu's settings page with the mouse and checks the sound and settings state that
 * results. OpenSettings starts the front end from a chosen set of stored settings members and
 * opens the page. After that, tests drag knobs with DragKnob or click buttons, then read the
 * volumes, knob places and the saved settings text. Track ends come from each knob's own
 * behaviour, so expected places follow from SliderMinPoint and SliderMaxPoint rather than fixed
 * numbers. A SaveWatch counts the saves over the frames it runs, which shows that a drag writes
 * the file once, on release.
 */
#include "ScreenElementTesting.h"
#include "support/game/FrontEndGame.h"

#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/platform/audio/AudioGroup.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/window/sInputSystem.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "game/flow/bUIButtonBehaviour.h"
#include "support/UnprivilegedFiles.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

// The main menu's settings page, used with the mouse: knobs dragged along their tracks, the plus,
// minus and reset buttons, the two toggles. Every place is read from the page's own entities.

namespace
{
const std::string MainMenu = "Resources/mainMenu.json";
// The button code passed to Hold and Release.
constexpr int LeftButton = 1;

// An empty set of members is a first run. The extra frame after the click lets the page show
// before the test acts on it.
std::unique_ptr<TestGame> OpenSettings(const SettingsMembers& saved = {})
{
    auto game = StartFrontEnd(MainMenu, saved);
    WaitForOpenDoors(*game);
    ClickOn(*game, "Settings_Menu_Button");
    game->RunFrames(1);
    return game;
}

// Missing entities get PlaceOf's (-1, -1), so the pixel is that point's and no failure is raised
// here.
CursorPoint PixelOf(TestGame& game, const std::string& name)
{
    const Vector2 place = PlaceOf(game, name);
    return game.WindowPointOf(place.x, place.y);
}

// Presses on the knob, drags it to the point over a few frames and lets go; every frame watched.
// A frame with the button up comes first: a press right after a completed click is not seen.
void DragKnob(TestGame& game, SaveWatch& watch, const std::string& knob, float toX)
{
    // The target keeps the knob's own y, so the drag is level.
    const CursorPoint from = PixelOf(game, knob);
    const CursorPoint to = game.WindowPointOf(toX, PlaceOf(game, knob).y);
    game.MoveCursor(from.x, from.y);
    watch.RunFrame();
    game.Hold(LeftButton);
    watch.RunFrame();
    // Each step moves a sixth of the way, and step 6 lands on the target. For example, from 100 to
    // 400 the cursor goes through 150, 200 and so on up to 400.
    for (int step = 1; step <= 6; ++step)
    {
        game.MoveCursor(from.x + (to.x - from.x) * step / 6, from.y);
        watch.RunFrame();
    }
    // No frame runs after the release, so callers still see Dragging true and must run frames for
    // the let-go to take effect.
    game.Release(LeftButton);
}

bUIButtonBehaviour& Knob(TestGame& game, const std::string& name)
{
    // Returns the knob's button behaviour, which holds its track ends and drag state.
    return *game.Behaviour<bUIButtonBehaviour>(name);
}
}

TEST(SettingsPage, AKnobDraggedAndLetGoSetsItsValueAndSavesOnce)
{
    const auto game = OpenSettings({{"BGM Vol", "0.5"}});
    sSoundSystem& sound = game->Sound();
    const bUIButtonBehaviour& knob = Knob(*game, "SliderButtonMusic");
    // A stored 0.5 puts the knob halfway along its track.
    EXPECT_FLOAT_EQ(PlaceOf(*game, "SliderButtonMusic").x, (knob.SliderMinPoint.x + knob.SliderMaxPoint.x) * 0.5f);

    // Past the end of the track: the knob stops there, and nothing changes until it is let go.
    SaveWatch watch(*game);
    DragKnob(*game, watch, "SliderButtonMusic", knob.SliderMaxPoint.x + 200.0f);
    EXPECT_TRUE(knob.Dragging);
    EXPECT_FLOAT_EQ(PlaceOf(*game, "SliderButtonMusic").x, knob.SliderMaxPoint.x);
    EXPECT_FLOAT_EQ(sound.MusicVolume, 0.5f);
    EXPECT_EQ(watch.Saves(), 0);
    // The let-go and its single save happen within these frames.
    watch.RunFrames(4);
    EXPECT_FALSE(knob.Dragging);
    EXPECT_EQ(watch.Saves(), 1);
    // The track's far end is a volume of 1.0, saved as the text "1.0". The game group follows the
    // master volume, not the music volume.
    EXPECT_FLOAT_EQ(sound.MusicVolume, 1.0f);
    EXPECT_FLOAT_EQ(sound.gameGroup->GetVolume(), sound.MasterVolume);
    EXPECT_EQ(SettingsMember(*game, "BGM Vol"), "1.0");

    // The fill reaches from the track's start to the knob, and the knob is picked where it is now.
    const float stretch = knob.SliderMaxPoint.x - knob.SliderMinPoint.x;
    EXPECT_FLOAT_EQ(PlaceOf(*game, "FillbarMusic").x, knob.SliderMinPoint.x + stretch * 0.5f);
    EXPECT_FLOAT_EQ(game->Component<Renderer>("FillbarMusic")->scaleX, stretch * 0.5f + 18.0f);
    const CursorPoint moved = PixelOf(*game, "SliderButtonMusic");
    game->MoveCursor(moved.x, moved.y);
    game->Hold(LeftButton);
    game->RunFrames(1);
    game->Release(LeftButton);
    // One frame with the button held at the knob's new place starts a drag, so the knob is picked
    // where it now is.
    EXPECT_TRUE(knob.Dragging);
    game->RunFrames(4);

    // Let go while muted: the volume stays, the settings are still written.
    ClickOn(*game, "MuteButton");
    SaveWatch muted(*game);
    DragKnob(*game, muted, "SliderButtonMusic", knob.SliderMinPoint.x);
    muted.RunFrames(4);
    EXPECT_EQ(muted.Saves(), 1);
    EXPECT_FLOAT_EQ(sound.MusicVolume, 1.0f);
    // The knob still follows the drag to the start of the track.
    EXPECT_FLOAT_EQ(PlaceOf(*game, "SliderButtonMusic").x, knob.SliderMinPoint.x);
}

TEST(SettingsPage, PlusMinusAndResetMoveTheKnobsAndSetTheValues)
{
    const struct
    {
        const char* button;
        const char* knob;
        const char* key;
        SettingsMembers saved;
        float (*value)(TestGame& game);
        float expected;
        float fraction; // where the knob ends on its track
    } cases[] = {
        {"PlusButtonMaster", "SliderButtonMaster", "All Vol", {{"All Vol", "0.98"}},
         [](TestGame& game) { return game.Sound().MasterVolume; }, 1.0f, 1.0f},
        {"PlusButtonMusic", "SliderButtonMusic", "BGM Vol", {{"BGM Vol", "0.5"}},
         [](TestGame& game) { return game.Sound().MusicVolume; }, 0.55f, 0.55f},
        {"MinusButtonSFX", "SliderButtonSFX", "SFX Vol", {{"SFX Vol", "0.03"}},
         [](TestGame& game) { return game.Sound().EffectsVolume; }, 0.0f, 0.0f},
        {"MinusButtonCameraSensitivity", "SliderButtonCameraSensitivity", "Camera Sensitivity", {{"Camera Sensitivity", "0.5"}},
         [](TestGame& game) { return game.coordinator->Settings.cameraSensitivity; }, 0.0f, 0.0f},
        {"PlusButtonCameraSensitivity", "SliderButtonCameraSensitivity", "Camera Sensitivity", {},
         [](TestGame& game) { return game.coordinator->Settings.cameraSensitivity; }, 21.0f, 0.7f},
        {"PlusButtonCameraSensitivity", "SliderButtonCameraSensitivity", "Camera Sensitivity", {{"Camera Sensitivity", "27"}},
         [](TestGame& game) { return game.coordinator->Settings.cameraSensitivity; }, 30.0f, 1.0f},
        {"MinusButtonCameraSensitivity", "SliderButtonCameraSensitivity", "Camera Sensitivity", {{"Camera Sensitivity", "40"}},
         [](TestGame& game) { return game.coordinator->Settings.cameraSensitivity; }, 24.0f, 0.8f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        // Each case opens its own game, so the stored values of one case do not reach the next.
        const auto game = OpenSettings(c.saved);
        ClickOn(*game, c.button);
        EXPECT_NEAR(c.value(*game), c.expected, 1e-5f);
        const bUIButtonBehaviour& knob = Knob(*game, c.knob);
        const float x = knob.SliderMinPoint.x + (knob.SliderMaxPoint.x - knob.SliderMinPoint.x) * c.fraction;
        EXPECT_NEAR(PlaceOf(*game, c.knob).x, x, 1e-3f);
        // The saved text is parsed back as a number for the comparison.
        EXPECT_NEAR(std::stod(SettingsMember(*game, c.key)), c.expected, 1e-5) << "saved";
    }

    // Every stored value is off the middle, so each knob's move to the midpoint is the reset's
    // doing.
    const auto game = OpenSettings({{"All Vol", "0.8"}, {"BGM Vol", "0.2"}, {"SFX Vol", "0.9"}, {"Camera Sensitivity", "4"}});
    ClickOn(*game, "ResetButton");
    game->RunFrames(1);
    EXPECT_FLOAT_EQ(game->Sound().MasterVolume, 0.5f);
    EXPECT_FLOAT_EQ(game->Sound().MusicVolume, 0.5f);
    EXPECT_FLOAT_EQ(game->Sound().EffectsVolume, 0.5f);
    EXPECT_FLOAT_EQ(game->coordinator->Settings.cameraSensitivity, 15.0f) << "the first run's speed, in the middle";
    EXPECT_EQ(SettingsMember(*game, "Camera Sensitivity"), "15.0");
    for (const char* name : {"SliderButtonMaster", "SliderButtonMusic", "SliderButtonSFX", "SliderButtonCameraSensitivity"})
    {
        const bUIButtonBehaviour& knob = Knob(*game, name);
        // Every reset value lies halfway along its track.
        EXPECT_FLOAT_EQ(PlaceOf(*game, name).x, (knob.SliderMinPoint.x + knob.SliderMaxPoint.x) * 0.5f) << name;
    }
}

TEST(SettingsPage, EveryKnobAndFillStaysOnItsTrackForAnyStoredValue)
{
    const struct
    {
        const char* what;
        SettingsMembers saved;
        float cameraFraction; // where the camera knob shows
    } cases[] = {
        {"a first run", {}, 0.5f},
        {"a speed beyond the track", {{"Camera Sensitivity", "75"}}, 1.0f},
        {"a speed below it", {{"Camera Sensitivity", "-3"}}, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto game = OpenSettings(c.saved);
        for (const char* name : {"Master", "Music", "SFX", "CameraSensitivity"})
        {
            SCOPED_TRACE(name);
            const std::string knobName = std::string("SliderButton") + name;
            const bUIButtonBehaviour& knob = Knob(*game, knobName);
            const float min = knob.SliderMinPoint.x;
            const float max = knob.SliderMaxPoint.x;
            const float x = PlaceOf(*game, knobName).x;
            // The knob is never drawn past either end of its track, whatever was stored.
            EXPECT_GE(x, min);
            EXPECT_LE(x, max);
            // The fill is centred between the track's start and the knob and no longer than the
            // stretch to the knob allows.
            const std::string fillName = std::string("Fillbar") + name;
            EXPECT_FLOAT_EQ(PlaceOf(*game, fillName).x, min + (x - min) * 0.5f);
            EXPECT_LE(game->Component<Renderer>(fillName)->scaleX, (max - min) * 0.5f + 18.0f);
        }
        const bUIButtonBehaviour& camera = Knob(*game, "SliderButtonCameraSensitivity");
        // The camera knob's place is checked against the fraction expected for each stored speed.
        EXPECT_NEAR(PlaceOf(*game, "SliderButtonCameraSensitivity").x,
                    camera.SliderMinPoint.x + (camera.SliderMaxPoint.x - camera.SliderMinPoint.x) * c.cameraFraction, 1e-3f);
    }

    // A stored speed off the track is kept (the edge pan uses it) until its knob is moved.
    const auto game = OpenSettings({{"Camera Sensitivity", "75"}});
    // The mute click saves the file, so the check below shows the off-track speed surviving a
    // save.
    ClickOn(*game, "MuteButton");
    EXPECT_EQ(SettingsMember(*game, "Camera Sensitivity"), "75.0");
    EXPECT_FLOAT_EQ(game->coordinator->Settings.cameraSensitivity, 75.0f);
    SaveWatch watch(*game);
    DragKnob(*game, watch, "SliderButtonCameraSensitivity", Knob(*game, "SliderButtonCameraSensitivity").SliderMinPoint.x);
    watch.RunFrames(4);
    // Dragging the knob to the track's start replaces the stored 75 with 0.
    EXPECT_FLOAT_EQ(game->coordinator->Settings.cameraSensitivity, 0.0f);
}

TEST(SettingsPage, WhileMutedTheMasterKnobHoldsTheVolumeTheUnmuteBringsBack)
{
    // Muted and quit at 0.8 in an earlier run: the page shows 0.8, and unmuting brings it back
    // to stay, as the file keeps it.
    {
        const auto game = OpenSettings({{"All Vol", "0.8"}, {"Mute", "true"}});
        sSoundSystem& sound = game->Sound();
        ASSERT_TRUE(sound.Muted);
        // While muted the master volume is 0, yet the knob shows the stored 0.8.
        EXPECT_EQ(sound.MasterVolume, 0.0f);
        const bUIButtonBehaviour& knob = Knob(*game, "SliderButtonMaster");
        const float width = knob.SliderMaxPoint.x - knob.SliderMinPoint.x;
        EXPECT_NEAR(PlaceOf(*game, "SliderButtonMaster").x, knob.SliderMinPoint.x + width * 0.8f, 1e-3f);

        ClickOn(*game, "MuteButton");
        // Frames run after the click before the unmuted state is checked.
        game->RunFrames(10);
        EXPECT_FALSE(sound.Muted);
        EXPECT_FLOAT_EQ(sound.MasterVolume, 0.8f);
        EXPECT_FLOAT_EQ(sound.gameGroup->GetVolume(), 0.8f);
        EXPECT_NEAR(std::stod(SettingsMember(*game, "All Vol")), 0.8, 1e-6);
        // The file records the unmute and keeps 0.8 as the volume.
        EXPECT_EQ(SettingsMember(*game, "Mute"), "false");
    }
    // Muting saves the volume beside the mute; a drag or a reset while muted changes the volume
    // to come back and keeps the game silent.
    {
        const auto game = OpenSettings({{"All Vol", "0.6"}});
        sSoundSystem& sound = game->Sound();
        ClickOn(*game, "MuteButton");
        EXPECT_EQ(SettingsMember(*game, "Mute"), "true");
        // Muting leaves the stored volume at 0.6.
        EXPECT_NEAR(std::stod(SettingsMember(*game, "All Vol")), 0.6, 1e-6);

        const bUIButtonBehaviour& knob = Knob(*game, "SliderButtonMaster");
        const float quarter = knob.SliderMinPoint.x + (knob.SliderMaxPoint.x - knob.SliderMinPoint.x) * 0.25f;
        SaveWatch watch(*game);
        DragKnob(*game, watch, "SliderButtonMaster", quarter);
        watch.RunFrames(4);
        EXPECT_EQ(sound.MasterVolume, 0.0f);
        EXPECT_EQ(sound.gameGroup->GetVolume(), 0.0f);
        // The 0.01 tolerance allows for the knob landing on a whole-unit position.
        EXPECT_NEAR(std::stod(SettingsMember(*game, "All Vol")), 0.25, 0.01) << "whole units along the track";

        ClickOn(*game, "ResetButton");
        game->RunFrames(1);
        EXPECT_EQ(sound.MasterVolume, 0.0f);
        // Reset while muted still leaves the effects group silent. Only the stored volume goes to
        // 0.5.
        EXPECT_EQ(sound.sfxGroup->GetVolume(), 0.0f);
        EXPECT_NEAR(std::stod(SettingsMember(*game, "All Vol")), 0.5, 1e-6);

        ClickOn(*game, "MuteButton");
        game->RunFrames(10);
        EXPECT_FLOAT_EQ(sound.MasterVolume, 0.5f);
        // Unmuting brings back the volume the reset stored, and the knob shows it at the middle.
        EXPECT_FLOAT_EQ(PlaceOf(*game, "SliderButtonMaster").x, (knob.SliderMinPoint.x + knob.SliderMaxPoint.x) * 0.5f);
    }
}

TEST(SettingsPage, TheTogglesShowAndSwitchFullScreenAndMute)
{
    const auto game = OpenSettings();
    const Renderer& fullScreen = *game->Component<Renderer>("FullscreenButton");
    const Renderer& mute = *game->Component<Renderer>("MuteButton");
    // Both toggles start off on a first run.
    EXPECT_EQ(fullScreen.textureName, "Toggle_Off");
    EXPECT_EQ(mute.textureName, "Toggle_Off");

    ClickOn(*game, "FullscreenButton");
    EXPECT_TRUE(game->coordinator->Settings.window.fullScreen);
    EXPECT_EQ(fullScreen.textureName, "Toggle_On");
    EXPECT_EQ(SettingsMember(*game, "EnableFullScreen"), "true");
    ClickOn(*game, "FullscreenButton");
    EXPECT_FALSE(game->coordinator->Settings.window.fullScreen);
    EXPECT_EQ(fullScreen.textureName, "Toggle_Off");

    ClickOn(*game, "MuteButton");
    EXPECT_TRUE(game->Sound().Muted);
    EXPECT_EQ(mute.textureName, "Toggle_On");
    EXPECT_EQ(SettingsMember(*game, "Mute"), "true");
    ClickOn(*game, "MuteButton");
    EXPECT_FALSE(game->Sound().Muted);
    EXPECT_EQ(mute.textureName, "Toggle_Off");
    EXPECT_EQ(SettingsMember(*game, "Mute"), "false");
    // With no stored volume, unmuting gives a master volume of 1.0.
    EXPECT_FLOAT_EQ(game->Sound().MasterVolume, 1.0f);
}

// A game that starts on the menu holding the page applies the stored mute only after the menu has
// started: the toggle still shows it.
TEST(SettingsPage, AStoredMuteShowsOnAPageOfTheFirstScene)
{
    const auto game = OpenSettings({{"Mute", "true"}});
    // The test requires the mute chosen by the player; the toggle must reflect that.
    ASSERT_TRUE(game->Sound().MutedByUser);
    EXPECT_EQ(game->Component<Renderer>("MuteButton")->textureName, "Toggle_On");
    ClickOn(*game, "MuteButton");
    EXPECT_FALSE(game->Sound().Muted);
    EXPECT_EQ(game->Component<Renderer>("MuteButton")->textureName, "Toggle_Off");
}

TEST(SettingsPage, AKnobWithoutATrackGivesNothingButZero)
{
    // The fixture holds a knob whose track has no length. The click at reference-view point (300,
    // 900) and the frame after it come before the drag.
    const auto game = StartFrontEnd(TestGame::Fixture("scenes/frontend/FlatSlider.json"), {{"BGM Vol", "0.5"}});
    ClickScreen(*game, 300, 900);
    game->RunFrames(1);

    SaveWatch watch(*game);
    DragKnob(*game, watch, "Flat_Knob", 1000.0f);
    watch.RunFrames(4);
    // The drag still saves once, but a track with no length gives a volume of 0.
    EXPECT_EQ(watch.Saves(), 1);
    EXPECT_EQ(game->Sound().MusicVolume, 0.0f);
    EXPECT_EQ(SettingsMember(*game, "BGM Vol"), "0.0");

    // Plus on that track gives 0 as well.
    ClickOn(*game, "Flat_Plus");
    EXPECT_EQ(game->Sound().MusicVolume, 0.0f);
    EXPECT_EQ(SettingsMember(*game, "BGM Vol"), "0.0");
}

TEST(SettingsPage, ASaveThatFailsDuringPlaySaysWhyOnceAndTheGamePlaysOn)
{
    const auto game = OpenSettings({{"All Vol", "0.5"}});
    const std::filesystem::path folder = game->SettingsFile().parent_path();
    const std::string before = game->SettingsText();
    std::vector<std::string> boxes;
    // The reporter collects each caption and message in place of showing them, so the test can
    // count them.
    SetAssertReporter([&](const std::string& caption, const std::string& message) {
        boxes.push_back(caption + "\n" + message);
    });
    // A settings folder the player may read but not write.
    using std::filesystem::perms;
    // Read and search permissions only, so the folder's contents can be read but no new file can
    // be created in it.
    std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read |
                                             perms::group_exec | perms::others_read | perms::others_exec);
    {
        const UnprivilegedFiles player;
        // If the process were not unprivileged it could write despite the permissions, and the
        // test would prove nothing.
        ASSERT_TRUE(player.Unprivileged());
        // Two saves fail here. The expectation below shows they produce one report between them.
        ClickOn(*game, "PlusButtonMaster");
        ClickOn(*game, "PlusButtonMaster");
        game->RunFrames(3);
    }
    // Permissions and the reporter are restored before any ASSERT, which would otherwise return
    // with the folder still read-only.
    std::filesystem::permissions(folder, perms::owner_all);
    SetAssertReporter([](const std::string&, const std::string&) {});
    // 0.5 + 2 × 0.05 = 0.6: both clicks changed the volume although neither was saved.
    EXPECT_FLOAT_EQ(game->Sound().MasterVolume, 0.6f) << "both clicks played on";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "SETTINGS ERROR\nThe settings cannot be saved to " + game->SettingsFile().string() +
                            ": cannot create a file in " + folder.string() +
                            ": Permission denied.\nThe game plays on and tries again at the next save; the file "
                            "keeps what it held before.");
    EXPECT_EQ(game->SettingsText(), before);

    // The next save, once the folder can be written, keeps what the player chose.
    ClickOn(*game, "PlusButtonMaster");
    // The third click gives 0.65 and is saved, carrying the two unsaved clicks with it.
    EXPECT_NEAR(std::stod(SettingsMember(*game, "All Vol")), 0.65, 1e-5);
}
