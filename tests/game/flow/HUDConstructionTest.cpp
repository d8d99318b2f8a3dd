/*
 * Checks the HUD that the prefab spawns on fixture scenes, as ordered name lists, camera offsets,
 * bindings and drawn pixels. HudSpawnList runs one test over SpawnCase rows: scene, squad size,
 * expected hud-bar names, title names and slot x positions. Helpers read the published HUD
 * instance, so the tests assert it exists before using it. Name lists are compared whole, so order
 * and count both matter. The last test draws the health bar and measures it in pixels.
 */
#include "support/game/HudGame.h"

#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bHUD.h"
#include "game/flow/bImageBehaviour.h"
#include "game/squad/bPlayerBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// The HUD built out of the real prefab file on small fixture levels: what it spawns for each
// objective, squad size and level, in spawn order, and where the soldier row stands.

namespace
{
using Names = std::vector<std::string>;

// Expected base names in spawn order. Comparisons are whole-vector, so a missing, extra or
// reordered element fails.
const Names PauseMenu = {"Pause_Overlay", "Pause_Menu", "Resume_Game_Button", "Restart_Game_Button", "PHTP_Button",
                         "Back_Main_Menu_Button", "Quit_Game_Button", "Settings_Button"};
const Names Confirmations = {"Quit_No_Button", "Quit_to_Menu_Yes_Button", "Quit_to_Menu_Confirmation",
                             "Quit_Yes_Button", "Quit_Confirmation", "Restart_Yes_Button", "Restart_Confirmation"};
const Names SettingsPage = {
    "Settings_Back_Button", "SettingsIcon", "SoundSetting", "ResetButton", "FullscreenButton", "MuteButton",
    "SliderButtonMusic", "SliderButtonSFX", "SliderButtonMaster", "SliderButtonCameraSensitivity", "FillbarMusic",
    "FillbarSFX", "FillbarMaster", "FillbarCameraSensitivity", "PlusButtonMaster", "PlusButtonMusic", "PlusButtonSFX",
    "PlusButtonCameraSensitivity", "MinusButtonMaster", "MinusButtonMusic", "MinusButtonSFX",
    "MinusButtonCameraSensitivity"};

// Dereferences the published instance. Tests assert it is non-null first wherever it could be
// missing.
bHUD& Hud()
{
    return *HUDInstance();
}

// slots holds each soldier's expected x in the 1920 x 1080 reference view. It is empty when there
// are no soldiers.
struct SpawnCase
{
    const char* scene;
    int soldiers;
    Names hudBar;
    Names titles;
    std::vector<float> slots;
};

// Each element keeps its place as an offset from the camera, taken from its reference-view
// position.
Vector2 CameraOffsetOf(TestGame& game, Entity entity)
{
    std::shared_ptr<IBehaviour> behaviour;
    // An entity without a behaviour yields (-1, -1), so the offset checks fail instead of
    // dereferencing null.
    return game.coordinator->GetBehaviour(entity, behaviour) ? behaviour->cameraOffset : Vector2{-1.0f, -1.0f};
}

// Slot width is twice the first portrait's scaleX (150); the row is centred on the reference
// view's middle, whatever the window's width.
void ExpectRow(TestGame& game, const std::vector<float>& slots)
{
    const bHUD& hud = Hud();
    ASSERT_EQ(hud.SoldierPortraits.size(), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        SCOPED_TRACE(i + 1);
        // Offsets are taken from the reference view's middle (960, 540). Slot 735 gives x −225,
        // and the card height 95 gives y −445.
        const float x = slots[i] - 960.0f;
        // A soldier's portrait, selection frame, death icon and card (first panel piece) all share
        // one offset.
        for (Entity entity : {hud.SoldierPortraits[i], hud.SelectionEntities[i], hud.DeathIcons[i],
                              hud.SoldierPanelEntities[i * hud.PanelStride]})
        {
            EXPECT_FLOAT_EQ(CameraOffsetOf(game, entity).x, x);
            EXPECT_FLOAT_EQ(CameraOffsetOf(game, entity).y, 95.0f - 540.0f);
        }
        // The health bar keeps its place on the card.
        const Vector2 bar = CameraOffsetOf(game, hud.SoldierPanelEntities[i * hud.PanelStride + 1]);
        EXPECT_FLOAT_EQ(bar.x, x);
        EXPECT_FLOAT_EQ(bar.y, 95.0f - 29.0f - 540.0f);
    }
}

// Health bars and stat texts show their own soldier; death icons and off-screen pairs wait hidden.
void ExpectSoldierBindings(TestGame& game, int soldiers)
{
    const bHUD& hud = Hud();
    Coordinator& coordinator = *game.coordinator;
    for (int n = 1; n <= soldiers; ++n)
    {
        SCOPED_TRACE(n);
        const Entity soldier = game.Find("Player_" + std::to_string(n));
        const Entity portrait = hud.SoldierPortraits[n - 1];
        // The literal 7 matches PanelStride whenever there are soldiers.
        const auto bar = coordinator.GetBehaviourAs<bImageBehaviour>(hud.SoldierPanelEntities[(n - 1) * 7 + 1]);
        EXPECT_EQ(bar->LinkedCharacter, soldier);
        // Pieces 2 to 6 are the five stat texts, in panel order: ammo clip, ammo total, health
        // packs, grenades, molotovs.
        for (std::size_t stat = 2; stat < 7; ++stat)
        {
            const auto text = coordinator.GetBehaviourAs<bFontBehaviour>(hud.SoldierPanelEntities[(n - 1) * 7 + stat]);
            ASSERT_NE(text, nullptr);
            // A text is bound to its portrait but takes its data from the soldier named in
            // DataFromEntity.
            EXPECT_EQ(text->boundEntity, portrait);
            EXPECT_EQ(text->DataFromEntity, "Player_" + std::to_string(n));
            EXPECT_EQ(text->DataEntity, soldier);
        }
        std::shared_ptr<IBehaviour> death;
        ASSERT_TRUE(coordinator.GetBehaviour(hud.DeathIcons[n - 1], death));
        EXPECT_FALSE(death->active);
        EXPECT_EQ(death->boundEntity, NO_ENTITY);
        const auto& drawn = coordinator.GetSystem<sRendererSystem>()->entities;
        // Two markers per soldier, the icon at 2n − 2 and the marker at 2n − 1. Neither may be in
        // the renderer's entity set yet.
        EXPECT_EQ(drawn.count(hud.OffscreenMarkers[2 * n - 2]), 0u);
        EXPECT_EQ(drawn.count(hud.OffscreenMarkers[2 * n - 1]), 0u);
    }
}

class HudSpawnList : public testing::TestWithParam<SpawnCase>
{
};

TEST_P(HudSpawnList, FollowsObjectiveSquadAndLevel)
{
    const SpawnCase& expected = GetParam();
    const auto game = HudGame(expected.scene);
    ASSERT_NE(HUDInstance(), nullptr);
    const bHUD& hud = Hud();

    // Six pop-up texts exist in every case, including a squad of zero.
    EXPECT_EQ(hud.PopUpTextEntities.size(), 6u);
    EXPECT_EQ(BaseNames(*game, hud.HudBarEntities), expected.hudBar);
    EXPECT_EQ(BaseName(game->coordinator->GetComponent<Identifier>(hud.VignetteEntity)->name), "Vignette");

    Names selection, portraits, deaths, panels, markers;
    // Per soldier, in spawn order: one selection frame, portrait, death icon, seven panel pieces,
    // then icon and marker.
    for (int n = 1; n <= expected.soldiers; ++n)
    {
        const std::string number = std::to_string(n);
        selection.push_back("Selected_Unit_HUD");
        portraits.push_back(BaseName("Player" + number + "_DP"));
        deaths.push_back(BaseName("Player" + number + "_Death"));
        for (const char* panel : {"Player_HUD", "HealthBar", "Player_AmmoClip", "Player_AmmoTotal",
                                  "Player_HealthPacks", "Player_Grenades", "Player_Molotovs"})
            panels.push_back(panel);
        markers.push_back("P" + number + "_Icon");
        markers.push_back("Icon_Marker");
    }
    EXPECT_EQ(BaseNames(*game, hud.SelectionEntities), selection);
    EXPECT_EQ(BaseNames(*game, hud.SoldierPortraits), portraits);
    EXPECT_EQ(BaseNames(*game, hud.DeathIcons), deaths);
    EXPECT_EQ(BaseNames(*game, hud.SoldierPanelEntities), panels);
    EXPECT_EQ(BaseNames(*game, hud.OffscreenMarkers), markers);
    // The stride is 0 for an empty squad, so no panel index is ever formed.
    EXPECT_EQ(hud.PanelStride, expected.soldiers == 0 ? 0u : 7u);

    // The menus and pop-ups come whatever the squad.
    EXPECT_EQ(BaseNames(*game, {hud.PauseButton, hud.FadeOverlay}), (Names{"Pause_Button", "FadeIn_Overlay"}));
    EXPECT_EQ(BaseNames(*game, hud.PauseMenuEntities), PauseMenu);
    Names confirmations = Confirmations;
    // Five pages, four next buttons, four previous buttons and one back button, all by base name.
    // They come after the confirmations and before the settings page.
    for (const char* page : {"HTP_Page", "HTP_Page", "HTP_Page", "HTP_Page", "HTP_Page", "HTP_Next_Button",
                             "HTP_Next_Button", "HTP_Next_Button", "HTP_Next_Button", "HTP_Prev_Button",
                             "HTP_Prev_Button", "HTP_Prev_Button", "HTP_Prev_Button", "HTP_Back_Button"})
        confirmations.push_back(page);
    confirmations.insert(confirmations.end(), SettingsPage.begin(), SettingsPage.end());
    EXPECT_EQ(BaseNames(*game, hud.ConfirmationEntities), confirmations);
    EXPECT_EQ(BaseNames(*game, hud.WinPopupEntities), (Names{"WinPopup", "Win_Continue", "Win_Playagain"}));
    EXPECT_EQ(BaseNames(*game, hud.LosePopupEntities), (Names{"LosePopup", "Lose_Continue", "Lose_Playagain"}));
    EXPECT_EQ(BaseNames(*game, hud.LevelTitleEntities), expected.titles);

    ExpectRow(*game, expected.slots);
    ExpectSoldierBindings(*game, expected.soldiers);
    // Marker and icon sizes are only checked when there are soldiers to mark.
    if (expected.soldiers > 0)
    {
        EXPECT_FLOAT_EQ(hud.MarkerSize.x, 30.0f);
        EXPECT_FLOAT_EQ(hud.IconSize.x, 22.0f);
    }
}

// The key hint and the order buttons follow in prefab-file order.
const Names KillAllBar = {"ZombieCounter", "Zombies_Remaining", "Objective_KillAll", "HUD_Bar", "HUD_Key_Pause",
                          "HUD_Key_Reload", "HUD_Key_Heal", "HUD_Key_Grenade", "HUD_Key_Molotov", "HUD_Key_Breach",
                          "HUD_Key_Stop", "HUD_Key_CenterCam"};
// Drops the first three names (counter, remaining text, kill-all objective), keeping HUD_Bar and
// the key hints.
const Names EscapeBar(KillAllBar.begin() + 3, KillAllBar.end());

INSTANTIATE_TEST_SUITE_P(
    Levels, HudSpawnList,
    testing::Values(SpawnCase{"Squad4.json", 4, KillAllBar, {"AHouse_Title", "Letterbox_Top", "Letterbox_Bottom"},
                              {735.0f, 885.0f, 1035.0f, 1185.0f}},
                    // With no gap the slots touch.
                    SpawnCase{"Squad3Touching.json", 3, KillAllBar, {"Farmhouse_Title", "Letterbox_Top", "Letterbox_Bottom"},
                              {660.0f, 960.0f, 1260.0f}},
                    SpawnCase{"Squad2Escape.json", 2, EscapeBar, {"Letterbox_Top", "Letterbox_Bottom"}, {885.0f, 1035.0f}},
                    SpawnCase{"NoSquad.json", 0, KillAllBar, {"Letterbox_Top", "Letterbox_Bottom"}, {}}));

TEST(HudConstruction, WithoutLevelRulesOnlyThePopUpTextsExist)
{
    const auto game = HudGame("PopUpsOnly.json");
    ASSERT_NE(HUDInstance(), nullptr);
    const bHUD& hud = Hud();
    EXPECT_EQ(hud.PopUpTextEntities.size(), 6u);
    EXPECT_TRUE(hud.HudBarEntities.empty());
    EXPECT_TRUE(hud.PauseMenuEntities.empty());
    EXPECT_TRUE(hud.LevelTitleEntities.empty());
    EXPECT_EQ(hud.PauseButton, NO_ENTITY);

    // A scene without a HUD leaves no instance behind.
    game->coordinator->PendingScene = TestGame::Fixture("scenes/EmptyScene.json");
    game->RunFrames(2);
    EXPECT_EQ(HUDInstance(), nullptr);
}

// Positions are reference-view coordinates: a window 1280 wide keeps the row where a 1920 one has
// it (centring on half the window's width would shift it 320 to the left).
TEST(HudConstruction, TheRowStaysCentredInANarrowerWindow)
{
    // Window 1280 wide. The expected slots are the same as in Squad2Escape's 1920-wide row.
    const auto game = HudGameInWindow("Squad2Escape.json", 1280);
    ExpectRow(*game, {885.0f, 1035.0f});
}
}

// The health bar as the player sees it: the pixels it changes along its middle, against the same
// row with the bar made clear. Each health shows as that share of the full bar, from its left end.
TEST(HudConstruction, AWoundedSoldiersBarShowsItsHealthAsAShareOfTheFullBar)
{
    // A window half the reference size. Coverage is measured as a share of the drawn box, so the
    // size cancels out.
    constexpr int Width = 960, Height = 540;
    const auto game = HudGameInWindow("WoundedSoldier.json", Width);
    const auto soldier = game->Behaviour<bPlayerBehaviour>("Player_1");
    ASSERT_NE(soldier, nullptr);
    const Entity barEntity = Hud().SoldierPanelEntities[1];
    const auto bar = game->coordinator->GetBehaviourAs<bImageBehaviour>(barEntity);
    Renderer* look = game->coordinator->GetComponent<Renderer>(barEntity);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->LinkedCharacter, game->Find("Player_1"));
    game->RunFrames(2);
    TestGame::PixelBox full;
    ASSERT_TRUE(game->DrawnBox(barEntity, full));
    // floor and ceil widen the box to whole pixels so neither end of the bar is cut off.
    const int left = static_cast<int>(std::floor(full.left)), right = static_cast<int>(std::ceil(full.right));
    // The box's vertical middle, mirrored: a box from 20 to 40 gives row 539 − 30 = 509.
    const int row = Height - 1 - static_cast<int>((full.top + full.bottom) * 0.5f);
    const auto readRow = [&] {
        std::vector<std::uint32_t> pixels;
        for (int x = left; x < right; ++x)
            pixels.push_back(game->PixelAt(x, row));
        return pixels;
    };

    for (const float health : {100.0f, 75.0f, 50.0f, 25.0f, 10.0f, 1.0f})
    {
        SCOPED_TRACE(health);
        // The easing has its own test: here the bar shows the health at once.
        soldier->CurrentHealth = health;
        bar->HealthShown = health;
        // Drawing at opacity 0 gives the background alone. Pixels that change at opacity 1 are the
        // bar's.
        look->opacity = 0.0f;
        game->RunFrames(1);
        const std::vector<std::uint32_t> without = readRow();
        look->opacity = 1.0f;
        game->RunFrames(1);
        const std::vector<std::uint32_t> with = readRow();
        int changed = 0, first = -1;
        for (std::size_t i = 0; i < with.size(); ++i)
            if (with[i] != without[i])
            {
                ++changed;
                first = first < 0 ? static_cast<int>(i) : first;
            }
        ASSERT_GT(changed, 0) << "a living soldier's bar is never empty";
        // Changed pixels as a percentage of the full width. For example, 150 of 200 pixels is 75,
        // matching health 75 within 5.
        EXPECT_NEAR(100.0f * changed / (full.right - full.left), health, 5.0f);
        // The first changed pixel at index 0 or 1 allows for one pixel of edge rounding.
        EXPECT_LE(first, 1) << "the bar keeps its left end";
    }
}
