/*
 * Calls the HUD's static and member entry points on HUDs built from fixture scenes and checks
 * timing, placement and visibility. Visibility is read two ways: IsActive through the entity's
 * behaviour and IsDrawnEntity through its name. The pause and end-pop-up tests first freeze every
 * named entity, so the HUD must work while the rest of the world is frozen. The marker tests pass
 * view edges and zoom by hand, so no camera movement is needed.
 */
#include "support/game/FrontEndGame.h"
#include "support/game/HudGame.h"

#include "engine/components/Font.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "game/flow/PublishedInstances.h"
#include "game/flow/bFontBehaviour.h"
#include "game/flow/bHUD.h"
#include "game/flow/bImageBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

// What the rest of the game does through the HUD: pop-up texts, death icons, off-screen markers,
// the pause menu, the title effects and the end pop-ups, on the real prefabs.

namespace
{
constexpr float Pi = std::numbers::pi_v<float>;

bHUD& Hud()
{
    return *HUDInstance();
}

// False both when the entity has no behaviour and when its behaviour is inactive.
bool IsActive(TestGame& game, Entity entity)
{
    std::shared_ptr<IBehaviour> behaviour;
    return game.coordinator->GetBehaviour(entity, behaviour) && behaviour->active;
}

// Entities with no Identifier count as not drawn; the others are checked by name.
bool IsDrawnEntity(TestGame& game, Entity entity)
{
    const Identifier* identifier = game.coordinator->GetComponent<Identifier>(entity);
    return identifier != nullptr && IsDrawn(game, identifier->name);
}

// Kept in PopUpTextEntities order, so frame-by-frame checks can compare prefixes.
std::vector<Entity> ActivePopUps(TestGame& game)
{
    std::vector<Entity> shown;
    for (Entity text : Hud().PopUpTextEntities)
        if (IsActive(game, text))
            shown.push_back(text);
    return shown;
}
}

TEST(HudPopUps, SixtyMessagesKeepFiftyOneAndShowOneAFrame)
{
    const auto game = HudGame("PopUpsOnly.json");
    for (int i = 0; i < 60; ++i)
        bHUD::PushPopUpText("Message " + std::to_string(i));
    EXPECT_EQ(Hud().PopUpMessages.size(), 51u);
    EXPECT_EQ(Hud().PopUpMessages.back(), "Message 50");

    // One a frame, each on the next free text by id.
    const std::vector<Entity> texts(Hud().PopUpTextEntities.begin(), Hud().PopUpTextEntities.end());
    // After frame k, texts 0 to k − 1 are shown, text k − 1 holds Message k − 1, and 51 − k remain
    // queued.
    for (int frame = 1; frame <= 6; ++frame)
    {
        game->RunFrames(1);
        SCOPED_TRACE(frame);
        const std::vector<Entity> shown = ActivePopUps(*game);
        EXPECT_EQ(shown, std::vector<Entity>(texts.begin(), texts.begin() + frame));
        EXPECT_EQ(game->coordinator->GetComponent<Font>(texts[frame - 1])->message,
                  "Message " + std::to_string(frame - 1));
        EXPECT_EQ(Hud().PopUpMessages.size(), 51u - frame);
    }

    // The seventh waits until the first text has hidden itself, then takes its place, back at the
    // start it rose from.
    const auto first = game->coordinator->GetBehaviourAs<bFontBehaviour>(texts[0]);
    int waited = 0;
    // 51 − 6 = 45 remain until the seventh is taken. The 400-frame cap ends the wait if it never
    // is.
    while (Hud().PopUpMessages.size() == 45u && waited < 400)
    {
        game->RunFrames(1);
        ++waited;
    }
    // A text stays up for more than 60 frames before it frees itself.
    EXPECT_GT(waited, 60);
    EXPECT_LT(waited, 400);
    EXPECT_EQ(game->coordinator->GetComponent<Font>(texts[0])->message, "Message 6");
    EXPECT_TRUE(first->active);
    // Within 5 of its start offset, so it was reset rather than still risen.
    EXPECT_LT(first->cameraOffset.y - first->StartCameraOffset.y, 5.0f);
}

// A soldier position off the view, the view edges in world units and the zoom scale. place and
// rotation are what the marker and icon must get.
struct MarkerCase
{
    const char* what;
    Vector2 soldier;
    float right, left, top, bottom, scale;
    Vector2 place;
    float rotation;
};

// The view 1920 x 1080 at scale 1 unless said otherwise; marker 30 and icon 22 pixels (the
// prefabs), so xLo = yLo = 30, xHi = 1890, yHi = 1050.
const MarkerCase MarkerCases[] = {
    {"left and below, in the corner", {-500, -500}, 1920, 0, 1080, 0, 1, {30, 30}, 1.25f * Pi},
    {"below the middle, over the bar", {960, -100}, 1920, 0, 1080, 0, 1, {960, 110}, 1.5f * Pi},
    {"below the bar's right ramp", {1246, -10}, 1920, 0, 1080, 0, 1, {1246, 110.0f - 31.0f * 1.258f}, 1.5f * Pi},
    {"below the bar's left ramp", {674, -10}, 1920, 0, 1080, 0, 1, {674, 30.0f + 31.0f * 1.258f}, 1.5f * Pi},
    {"above, near the top-left corner", {200, 1200}, 1920, 0, 1080, 0, 1, {200, 935}, 0.5f * Pi},
    {"above, near the top-right corner", {1800, 1200}, 1920, 0, 1080, 0, 1, {1800, 863}, 0.5f * Pi},
    {"right, high up", {2100, 1000}, 1920, 0, 1080, 0, 1, {1708, 1000}, 0.0f},
    {"left, high up", {-100, 1000}, 1920, 0, 1080, 0, 1, {390, 1000}, Pi},
    {"left, mid height", {-100, 500}, 1920, 0, 1080, 0, 1, {30, 500}, Pi},
    {"below the middle, zoomed out", {960, -1000}, 2880, -960, 1620, -540, 2, {960, -320}, 1.5f * Pi},
};

TEST(HudMarkers, SitOnTheViewEdgeClearOfTheHudAndPointAtTheSoldier)
{
    const auto game = HudGame("Squad4.json");
    Coordinator& coordinator = *game->coordinator;
    // Indices 2 and 3 are soldier 2's icon and marker, matching the soldier number 2 passed below.
    const Entity icon = Hud().OffscreenMarkers[2];
    const Entity marker = Hud().OffscreenMarkers[3];
    for (const MarkerCase& c : MarkerCases)
    {
        SCOPED_TRACE(c.what);
        bHUD::UpdateOffscreenMarker(coordinator, c.soldier, 2, c.right, c.left, c.top, c.bottom, c.scale);
        for (Entity entity : {icon, marker})
        {
            const Transform* place = coordinator.GetComponent<Transform>(entity);
            EXPECT_NEAR(place->position.x, c.place.x, 1e-3f);
            EXPECT_NEAR(place->position.y, c.place.y, 1e-3f);
        }
        EXPECT_NEAR(coordinator.GetComponent<Transform>(marker)->rotation, c.rotation, 1e-4f);
        // Both keep their screen size at every zoom.
        EXPECT_FLOAT_EQ(coordinator.GetComponent<Renderer>(marker)->scaleX, 30.0f * c.scale);
        EXPECT_FLOAT_EQ(coordinator.GetComponent<Renderer>(icon)->scaleY, 22.0f * c.scale);
    }

    // Soldier numbers outside the row change nothing.
    std::vector<Vector2> before;
    for (Entity entity : Hud().OffscreenMarkers)
        before.push_back(coordinator.GetComponent<Transform>(entity)->position);
    // For a squad of four, numbers 0, 5 and −1 must move nothing and queue no pause commands.
    const std::size_t commands = coordinator.PauseQueue.Commands().size();
    for (int number : {0, 5, -1})
    {
        bHUD::UpdateOffscreenMarker(coordinator, {-500, -500}, number, 1920, 0, 1080, 0, 1);
        bHUD::HideOffscreenMarker(coordinator, number);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ(coordinator.GetComponent<Transform>(Hud().OffscreenMarkers[i])->position.x, before[i].x);
    EXPECT_EQ(coordinator.PauseQueue.Commands().size(), commands);
}

TEST(HudMarkers, BelowTheViewTheHeightRunsOnWithoutAJumpAtEveryZoom)
{
    const auto game = HudGame("Squad4.json");
    Coordinator& coordinator = *game->coordinator;
    const Entity marker = Hud().OffscreenMarkers[3];
    for (const float s : {0.83f, 1.0f, 1.85f})
    {
        SCOPED_TRACE(s);
        // A view of 1920 x 1080 screen pixels around (960, 540) at scale s.
        const float left = 960.0f - 960.0f * s;
        const float right = 960.0f + 960.0f * s;
        const float bottom = 540.0f - 540.0f * s;
        const float top = 540.0f + 540.0f * s;
        const auto heightAt = [&](float x) {
            bHUD::UpdateOffscreenMarker(coordinator, {x, bottom - 100.0f}, 2, right, left, top, bottom, s);
            return coordinator.GetComponent<Transform>(marker)->position.y;
        };
        // Both ends of both ramps, in screen pixels from the view's left edge.
        for (const float pixel : {643.0f, 705.0f, 1920.0f - 705.0f, 1920.0f - 643.0f})
        {
            // Screen pixel to world x: left + pixel · s.
            const float x = left + pixel * s;
            const float step = 0.01f;
            // The ramps' slope leaves a gap of two pixels at most at their far ends.
            EXPECT_LT(std::fabs(heightAt(x + step) - heightAt(x - step)), 2.1f * s) << "at pixel " << pixel;
        }
        // In the middle the marker sits 80 screen pixels up, as on the plain view.
        EXPECT_NEAR(heightAt(960.0f) - bottom, (30.0f + 80.0f) * s, 1e-3f);
    }
}

TEST(HudDeathIcons, OnlyTheNamedSoldiersIconShows)
{
    const auto game = HudGame("Squad4.json");
    // The camera is not a soldier, so only Player_3's icon may show.
    bHUD::ShowPlayerDeathIcon(*game->coordinator, game->Find("Camera"));
    bHUD::ShowPlayerDeathIcon(*game->coordinator, game->Find("Player_3"));
    game->RunFrames(1);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(IsDrawnEntity(*game, Hud().DeathIcons[n - 1]), n == 3) << n;
}

TEST(HudTitles, TitleEffectsStartEveryEntryButTheFirst)
{
    for (const char* scene : {"Squad4.json", "Squad2Escape.json"})
    {
        SCOPED_TRACE(scene);
        const auto game = HudGame(scene);
        const std::vector<Entity> titles = Hud().LevelTitleEntities;
        // 40 frames pass before the effects start.
        game->RunFrames(40);
        bHUD::StartTitleEffects(*game->coordinator);
        for (std::size_t i = 0; i < titles.size(); ++i)
        {
            const auto image = game->coordinator->GetBehaviourAs<bImageBehaviour>(titles[i]);
            // Every entry after the first gets a full effect and hides when it ends. The first
            // gets no effect.
            EXPECT_EQ(image->HideWhenFXEnds, i > 0) << i;
            if (i > 0)
                EXPECT_FLOAT_EQ(image->FXRemaining, 1.0f) << i;
            else
                EXPECT_LE(image->FXRemaining, 0.0f);
        }
        // The bars slide back out over a second and hide; the first entry stays.
        game->RunFrames(65);
        for (std::size_t i = 0; i < titles.size(); ++i)
            EXPECT_EQ(IsActive(*game, titles[i]), i == 0) << i;
    }
}

// The HUD's part of a pause: the level rules freeze everything, the HUD shows its menu, and the
// menu's buttons and pages work with the mouse while the rest stays frozen.
TEST(HudPauseMenu, ShownOverAFrozenLevelAndClickedThrough)
{
    const auto game = HudGame("Squad4.json");
    Coordinator& coordinator = *game->coordinator;
    // Every entity with an Identifier is frozen, HUD elements included, up to MAX_ENTITIES.
    for (Entity entity = 0; entity < MAX_ENTITIES; ++entity)
        if (coordinator.GetComponent<Identifier>(entity) != nullptr)
            coordinator.PauseQueue.Freeze(entity, coordinator);
    bHUD::ShowPauseMenu(coordinator);
    game->RunFrames(2);
    const bHUD& hud = Hud();
    std::shared_ptr<IBehaviour> behaviour;
    for (Entity element : hud.PauseMenuEntities)
    {
        EXPECT_TRUE(IsDrawnEntity(*game, element));
        ASSERT_TRUE(coordinator.GetBehaviour(element, behaviour));
        // Shown menu elements run again although everything was frozen.
        EXPECT_EQ(behaviour->state, BehaviourRunning);
    }
    // Confirmation and page elements run too, but stay inactive until a click opens them.
    for (Entity element : hud.ConfirmationEntities)
        if (coordinator.GetBehaviour(element, behaviour))
        {
            EXPECT_EQ(behaviour->state, BehaviourRunning);
        }
    for (Entity element : hud.ConfirmationEntities)
        EXPECT_FALSE(IsActive(*game, element));
    EXPECT_FALSE(IsActive(*game, hud.LevelTitleEntities.front()));

    // Quit swaps the menu for its confirmation and keeps the overlay behind it.
    ClickOn(*game, "Quit_Game_Button");
    game->RunFrames(1);
    EXPECT_TRUE(IsDrawn(*game, "Quit_Confirmation"));
    EXPECT_TRUE(IsDrawn(*game, "Quit_Yes_Button"));
    EXPECT_FALSE(IsDrawn(*game, "Pause_Menu"));
    EXPECT_TRUE(IsDrawn(*game, "Pause_Overlay"));
    ClickOn(*game, "Quit_No_Button");
    game->RunFrames(1);
    EXPECT_FALSE(IsDrawn(*game, "Quit_Confirmation"));
    EXPECT_TRUE(IsDrawn(*game, "Pause_Menu"));

    // The how-to-play pages turn, and lead back.
    ClickOn(*game, "PHTP_Button");
    game->RunFrames(1);
    EXPECT_TRUE(IsDrawn(*game, "HTP_Page1"));
    ClickOn(*game, "HTP_Next_Button1");
    game->RunFrames(1);
    EXPECT_FALSE(IsDrawn(*game, "HTP_Page1"));
    EXPECT_TRUE(IsDrawn(*game, "HTP_Page2"));
    ClickOn(*game, "HTP_Back_Button");
    game->RunFrames(1);
    EXPECT_FALSE(IsDrawn(*game, "HTP_Page2"));
    // Back from the pages returns to the pause menu.
    EXPECT_TRUE(IsDrawn(*game, "Resume_Game_Button"));

    bHUD::HidePauseMenu(coordinator);
    game->RunFrames(1);
    for (Entity element : hud.PauseMenuEntities)
        EXPECT_FALSE(IsActive(*game, element));
}

TEST(HudEndPopups, TheOverlayFadesInThenThePopUpAndItsButtonsShow)
{
    const auto game = HudGame("Squad4.json");
    Coordinator& coordinator = *game->coordinator;
    // Frozen as in a level's end, so the pop-up has to run through a frozen world.
    for (Entity entity = 0; entity < MAX_ENTITIES; ++entity)
        if (coordinator.GetComponent<Identifier>(entity) != nullptr)
            coordinator.PauseQueue.Freeze(entity, coordinator);
    Hud().ShowEndPopup(coordinator, Hud().LosePopupEntities.front());
    bHUD::ResumeSoldierList(coordinator);
    // After 30 frames only the overlay shows. By 70 it has reached about 0.75 opacity and the
    // pop-up is drawn.
    game->RunFrames(30);
    EXPECT_TRUE(IsDrawn(*game, "FadeIn_Overlay"));
    EXPECT_FALSE(IsDrawn(*game, "LosePopup"));
    game->RunFrames(40);
    EXPECT_NEAR(game->Component<Renderer>("FadeIn_Overlay")->opacity, 0.75f, 0.02f);
    EXPECT_TRUE(IsDrawn(*game, "LosePopup"));
    EXPECT_TRUE(IsDrawn(*game, "Lose_Playagain"));
    EXPECT_FALSE(IsDrawn(*game, "WinPopup"));

    // Play again restarts the level from its file.
    ClickOn(*game, "Lose_Playagain");
    game->RunFrames(2);
    // The level reloads from the same fixture file, and a new HUD is published without the pop-up
    // showing.
    EXPECT_EQ(game->coordinator->CurrentScene, TestGame::Fixture("scenes/hud/Squad4.json"));
    ASSERT_NE(HUDInstance(), nullptr);
    EXPECT_FALSE(IsDrawn(*game, "LosePopup"));
}
