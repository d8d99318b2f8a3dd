/*
 * Tests the screen-element rules on their own, over one fixture scene and one fixture prefab file
 * that break each rule once. Each finding is rendered with Text(), which puts the file label and
 * the entity before the problem. The whole list must match the expected one exactly, in any order.
 * The expected findings fall into five groups: words missing from a behaviour's table, missing
 * components or tags, elements drawn while hidden, keys read too late on prefabs spawned during
 * play, and the picture shown while saves fail.
 */
#include "support/game/content/ContentCheck.h"
#include "support/game/content/EngineContentRules.h"
#include "support/game/content/GameContentRules.h"
#include "support/game/content/ScreenElementContentRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing::UnorderedElementsAre;

// The screen elements' rules alone, over a fixture scene and prefab file that break each of them
// once and keep to them elsewhere.
TEST(ScreenElementContent, ReportsEveryFaultOfTheScreenElementsData)
{
    // The check takes only Names() from the full game check, and the rules added next are the
    // screen-element rules, so other game rules add no findings here.
    ContentCheck check(GameContentCheck(GameContent().assetRoot).Names());
    AddScreenElementRules(check);
    // Both the scene and the prefab file come from content/screen in the fixtures, so labels read
    // "screen/…".
    const fs::path fixtures = fs::path(DUSKVANE_FIXTURES) / "content" / "screen";
    std::vector<std::string> texts;
    // The scene list holds only the fixture scene; no shipped scene is checked, so every finding
    // is about a fixture file.
    for (const ContentFinding& finding : check.Run({fixtures / "ScreenElements.json"}, fixtures / "ScreenPrefabs.json"))
        texts.push_back(finding.Text());

    // Text() yields, for example, "screen/ScreenElements.json, entity \"Typo_Image\": …"; these
    // prefixes rebuild that form.
    const std::string scene = "screen/ScreenElements.json, ";
    const std::string prefabs = "screen/ScreenPrefabs.json, ";
    // Exactly 25 texts. Table words must match exactly, so the case ("reload", "horizontal") and a
    // trailing space ("Flicker ") each count as unknown. One entity gives one finding per drawing
    // system it lists: Hidden_Text lists sRendererSystem and sFontSystem, so it gives two.
    // Burning_Note shows up in two groups, since a spawned prefab starts hidden whatever its
    // "OnInitialScreen" says. "Unsaved_Late" fails because stage 2 comes after stage 1, where
    // "Confirm_Quit" loads.
    EXPECT_THAT(
        texts,
        UnorderedElementsAre(
            // Words their tables lack.
            scene + "entity \"Typo_Image\": Behaviour \"ImageFX\" names \"Fadeto\", which is not one of the "
                    "ImageEffects, so the game ignores it",
            scene + "entity \"Typo_Image\": Behaviour \"QueueToFX\" names \"Flicker \", which is not one of the "
                    "ImageEffects, so the game ignores it",
            scene + "entity \"Typo_Button\": Behaviour \"UniqueBehaviour\" names \"reload\", which is not one of "
                    "the ButtonActions, so the game ignores it",
            scene + "entity \"Typo_Button\": Behaviour \"ChangeGameState\" names \"Pause\", which is not one of the "
                    "GameStates, so the game ignores it",
            scene + "entity \"Typo_Button\": Behaviour \"SliderType\" names \"horizontal\", which is not one of the "
                    "Orientations, so the game ignores it",
            scene + "entity \"Typo_Button\": Behaviour \"SliderBehaviour\" names \"Music\", which is not one of the "
                    "SettingKeys, so the game ignores it",
            scene + "entity \"Typo_Text\": Behaviour \"FontFX\" names \"Typewritter\", which is not one of the "
                    "TextEffects, so the game ignores it",
            scene + "entity \"Typo_Text\": Behaviour \"Data\" names \"Ammo_clip\", which is not one of the figures "
                    "a text shows, so the game ignores it",
            scene + "entity \"Player_1\": Behaviour \"Weapon\" names \"m4a1\", which is not one of the WeaponTypes, "
                    "so the game ignores it",
            scene + "entity \"Level\": Behaviour \"GameObjective\" names \"KillAll\", which is not one of the "
                    "ObjectiveTypes, so the game ignores it",
            // Components and tags.
            scene + "entity \"Bare_Button\": has a bUIButtonBehaviour, which joins sPhysicsCollision when shown, "
                    "but no PhysicsCollision",
            scene + "entity \"Bare_Button\": has a bUIButtonBehaviour, which joins sPhysicsCollision when shown, "
                    "but no PhysicsMovement",
            scene + "entity \"Bare_Button\": has a bUIButtonBehaviour but no \"UIBUTTON\" tag, so the cursor never "
                    "picks it",
            // Hidden at start, yet drawn.
            scene + "entity \"Hidden_Text\": starts hidden (\"OnInitialScreen\" is not true) but \"Systems\" lists "
                    "sRendererSystem, so it is drawn while hidden until it is first shown",
            scene + "entity \"Hidden_Text\": starts hidden (\"OnInitialScreen\" is not true) but \"Systems\" lists "
                    "sFontSystem, so it is drawn while hidden until it is first shown",
            prefabs + "entity \"Burning_Note\": is spawned during play, so it starts hidden whatever its "
                      "\"OnInitialScreen\" says, but \"Systems\" lists sRendererSystem, so it is drawn while hidden "
                      "until it is first shown",
            prefabs + "entity \"Burning_Note\": is spawned during play, so it starts hidden whatever its "
                      "\"OnInitialScreen\" says, but \"Systems\" lists sFontSystem, so it is drawn while hidden "
                      "until it is first shown",
            // Keys that only Awake or Start use, on prefabs spawned during play. The icons' spawners
            // bind them themselves and the burning area sets its marker's effect up itself; the
            // HUD's pop-up text is spawned while the level loads and reads its data first.
            prefabs + "entity \"Danger_Icon\": is spawned during play by bCharacterBehaviour::ShowDangerIcon: its "
                      "behaviour wakes and starts before its data is read, so Behaviour \"BindToCamera\" (used by "
                      "Awake) does nothing",
            prefabs + "entity \"Plus_Icon\": is spawned during play by a soldier's heal or health pickup: its "
                      "behaviour wakes and starts before its data is read, so Behaviour \"OnInitialScreen\" (used "
                      "by Start) does nothing",
            prefabs + "entity \"Plus_Icon\": is spawned during play by a soldier's heal or health pickup: its "
                      "behaviour wakes and starts before its data is read, so Behaviour \"QueueToEntity\" (used by "
                      "Start) does nothing",
            prefabs + "entity \"Fire_AOE_Indicator\": is spawned during play by a burning damage area: its "
                      "behaviour wakes and starts before its data is read, so Behaviour \"RotationForce\" (used by "
                      "Start) does nothing",
            prefabs + "entity \"Burning_Note\": is spawned during play by the destruction of entity \"Barrel\" of "
                      "screen/ScreenElements.json: its behaviour wakes and starts before its data is read, so "
                      "Behaviour \"QueueToEntity\" (used by Start) does nothing",
            prefabs + "entity \"Burning_Note\": is spawned during play by the destruction of entity \"Barrel\" of "
                      "screen/ScreenElements.json: its behaviour wakes and starts before its data is read, so "
                      "Behaviour \"FontFX\" (used by Start) does nothing",
            // The picture shown while saves fail: missing, and loaded later than the one it replaces.
            scene + "entity \"Unsaved_Gone\": Behaviour \"SaveFailedTexture\" names texture \"Confirm_Quit_Gone\", "
                    "which the generated assets do not have",
            scene + "entity \"Unsaved_Late\": Behaviour \"SaveFailedTexture\" names \"Confirm_QuitLevel_Unsaved\", "
                    "which loads in stage 2, after \"Confirm_Quit\" (stage 1), so while saves fail the picture can "
                    "show as nothing"));
}
