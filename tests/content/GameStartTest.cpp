#include "support/BoxRecorder.h"
#include "support/game/TestGame.h"
#include "support/game/content/WorkingDirectory.h"

#include "support/GlTestContext.h"

#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/os/window/WindowState.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/renderer/sRendererSystem.h"
#include "game/flow/bLogoDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The game as the entry starts it, from its build folder, with the settings of a first run (no
// key set, so the defaults name the starting scene and the prefab file): the committed logo
// scene and prefab file over the generated assets.
TEST(GameStart, AFirstRunStartsIntoTheLogoSceneWithTheCursor)
{
    WorkingDirectory inBuild(DUSKVANE_BUILD_DIR);
    const auto game = TestGame::WithSettings("{}");
    Coordinator& coordinator = *game->coordinator;
    EXPECT_EQ(coordinator.CurrentScene, "Resources/LogoScene.json");
    EXPECT_EQ(coordinator.PrefabPath, "Resources/Prefab.json");

    const Entity camera = game->Find("Camera");
    ASSERT_NE(camera, NO_ENTITY);
    EXPECT_EQ(camera, 0);
    EXPECT_EQ(coordinator.CameraEntity, camera);
    const Transform& cameraPlace = *coordinator.GetComponent<Transform>(camera);
    EXPECT_EQ(cameraPlace.position.x, 960.0f);
    EXPECT_EQ(cameraPlace.position.y, 540.0f);
    EXPECT_NE(game->Find("LogoBackground"), NO_ENTITY);
    EXPECT_NE(game->Find("Logo"), NO_ENTITY);

    // Spawned after the scene's own entities (and after what they spawn as the scene starts).
    const Entity cursor = coordinator.CursorEntity;
    EXPECT_EQ(cursor, *coordinator.GetSystem<sIdentifierSystem>()->entities.rbegin());
    EXPECT_EQ(game->Find("Cursor"), cursor);
    ASSERT_NE(coordinator.GetComponent<Renderer>(cursor), nullptr);
    EXPECT_EQ(coordinator.GetComponent<Renderer>(cursor)->textureName, "Cursor");
    EXPECT_TRUE(game->platform.cursorHidden);

    // Only the first resource stage is loaded at start: everything shown here must be in it
    // (a picture of a later stage would be the assert at the first frame's draw).
    game->RunFrames(1);
    for (const Entity entity : coordinator.GetSystem<sRendererSystem>()->entities)
    {
        const Renderer* renderer = coordinator.GetComponent<Renderer>(entity);
        if (renderer == nullptr || renderer->textureName.empty())
            continue;
        EXPECT_EQ(coordinator.ResourceManager.Textures().count(renderer->textureName), 1u)
            << coordinator.GetComponent<Identifier>(entity)->name << " shows " << renderer->textureName;
    }

    // The input system carries the cursor entity to the world cursor. (The logo's opening zoom
    // may have begun, so the world point is near the pixel's, not on it.)
    game->platform.SetCursor(100, 100);
    game->RunFrames(2);
    const Transform& cursorPlace = *coordinator.GetComponent<Transform>(cursor);
    EXPECT_EQ(cursorPlace.position.x, static_cast<float>(coordinator.WorldCursor->x));
    EXPECT_EQ(cursorPlace.position.y, static_cast<float>(coordinator.WorldCursor->y));
    EXPECT_NEAR(cursorPlace.position.x, 100.0f, 5.0f);
    EXPECT_NEAR(cursorPlace.position.y, 980.0f, 5.0f);
}

// Any scene of the game can be named as the starting scene: the start gives it the resource
// stages a transition would, and a scene that no longer exists starts the logo scene instead.
TEST(GameStart, AnySceneOfTheGameCanBeTheStartingScene)
{
    WorkingDirectory inBuild(DUSKVANE_BUILD_DIR);
    const struct
    {
        const char* named;
        const char* started;
    } cases[] = {
        {"Resources/LevelSelect.json", "Resources/LevelSelect.json"},
        {"Resources/Level_Farmhouse.json", "Resources/Level_Farmhouse.json"},
        // Named in other letter case, it is still the level, with the level's stages.
        {"Resources/level_farmhouse.json", "Resources/level_farmhouse.json"},
        {"RESOURCES/LEVELSELECT.JSON", "RESOURCES/LEVELSELECT.JSON"},
        {"Resources/Level_Gone.json", "Resources/LogoScene.json"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.named);
        std::unique_ptr<TestGame> game;
        ASSERT_NO_THROW(game = TestGame::WithSettings(std::string(R"({"StartingLevel": ")") + c.named + "\"}"));
        Coordinator& coordinator = *game->coordinator;
        EXPECT_EQ(coordinator.CurrentScene, c.started);
        // A texture of a stage not loaded would be the assert at its first draw.
        ASSERT_NO_THROW(game->RunFrames(2));
    }
}

// A prefab file named in the settings that no longer exists would end every start: the game's
// own file is used instead, one box says so, naming the key and both files, and the settings
// keep the name as the player wrote it.
TEST(GameStart, AMissingPrefabFileFallsBackToTheGamesOwnWithOneBox)
{
    WorkingDirectory inBuild(DUSKVANE_BUILD_DIR);
    BoxRecorder shown;
    std::unique_ptr<TestGame> game;
    ASSERT_NO_THROW(game = TestGame::WithSettings(R"({"PrefabJSON": "Resources/Gone_Prefab.json"})"));
    Coordinator& coordinator = *game->coordinator;
    EXPECT_EQ(coordinator.PrefabPath, "Resources/Prefab.json");
    EXPECT_EQ(game->Find("Cursor"), coordinator.CursorEntity);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].first, "SETTINGS ERROR");
    EXPECT_EQ(shown.boxes[0].second,
              "The settings file " + game->SettingsFile().string() +
                  " names files that do not exist:\n\"PrefabJSON\" names \"Resources/Gone_Prefab.json\", which does "
                  "not exist: this run uses \"Resources/Prefab.json\" and the file keeps the name.");
    EXPECT_TRUE(game->ShutDown());
    EXPECT_THAT(game->SettingsText(), testing::HasSubstr("\"PrefabJSON\": \"Resources/Gone_Prefab.json\""));
}

// The first frame waits only for what the logo draws: when its picture is shown, the first
// stage's other pictures and its fonts are still to come. They follow over the next frames, and
// the main menu finds all of them whether the logo runs its time or a key skips it at once.
namespace
{
struct FirstShow
{
    int shown = 0;
    std::size_t textures = 0;
    std::size_t fonts = 0;
    bool owed = false;
};
FirstShow firstShow;

// The renderer shows each frame as the next one begins to draw: the first show is of an empty
// buffer, the second of the first drawn frame.
void NoteFirstShow(GLFWwindow*)
{
    if (++firstShow.shown != 2)
        return;
    const ResourceManager& resources = *ResourceManagerInstance();
    firstShow.textures = resources.Textures().size();
    firstShow.fonts = resources.Fonts().size();
    firstShow.owed = resources.Stage1Owed();
}

// The names of the first stage's images and fonts, as the scan listed them.
std::vector<std::string> FirstStageImages(const ResourceManager& resources)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < resources.PendingImages.size() && i < 92; ++i)
        names.push_back(resources.PendingImages[i].name);
    return names;
}

void ExpectTheWholeFirstStage(const ResourceManager& resources, const std::vector<std::string>& images,
                              std::size_t fonts)
{
    EXPECT_FALSE(resources.Stage1Owed());
    for (const std::string& name : images)
        EXPECT_EQ(resources.Textures().count(name), 1u) << name;
    EXPECT_EQ(resources.Fonts().size(), fonts);
}
}

TEST(GameStart, TheLogoIsShownBeforeTheRestOfTheFirstStageAndTheMenuFindsAllOfIt)
{
    WorkingDirectory inBuild(DUSKVANE_BUILD_DIR);
    constexpr int SpaceKey = 32;
    const std::size_t fonts = std::distance(std::filesystem::directory_iterator("Resources/fonts"),
                                            std::filesystem::directory_iterator());
    ASSERT_GT(fonts, 0u);
    for (const bool skipAtOnce : {false, true})
    {
        SCOPED_TRACE(skipAtOnce ? "a key as soon as the logo listens" : "the logo's own time");
        const auto game = TestGame::WithSettings("{}");
        ResourceManager& resources = game->coordinator->ResourceManager;
        const std::vector<std::string> images = FirstStageImages(resources);
        ASSERT_GT(images.size(), 50u) << "the generated assets are missing";
        game->RasteriseSmall();
        firstShow = {};
        WindowState::window = GlTestContext::Get().Window();
        WindowState::showLastFrame = NoteFirstShow;

        game->RunFrames(2);
        ASSERT_EQ(firstShow.shown, 2);
        EXPECT_TRUE(firstShow.owed);
        EXPECT_EQ(firstShow.fonts, 0u);
        // The logo, its background and the cursor.
        EXPECT_LE(firstShow.textures, 4u);
        for (const char* drawn : {"Logo_Duskvane", "Fade_Overlay", "Cursor"})
            EXPECT_EQ(resources.Textures().count(drawn), 1u) << drawn;

        if (skipAtOnce)
        {
            // The logo ignores keys for its first tenth of a second (six frames here), fewer
            // frames than the rest of the stage takes (from the second frame's end, four fonts
            // one a frame, then 89 images at 16 a frame).
            const auto logo = game->Behaviour<bLogoDisplay>("Logo");
            ASSERT_NE(logo, nullptr);
            ASSERT_GT(game->RunFramesUntil([&] { return logo->LogoTimer >= 0.1f; }, 20), 0);
            ASSERT_TRUE(resources.Stage1Owed());
            game->Press(SpaceKey);
        }
        bool owedBeforeTheMenu = resources.Stage1Owed();
        const int frames = game->RunFramesUntil(
            [&] {
                const bool menu = game->coordinator->CurrentScene == "Resources/mainMenu.json";
                if (!menu)
                    owedBeforeTheMenu = resources.Stage1Owed();
                return menu;
            },
            600);
        ASSERT_GT(frames, 0);
        EXPECT_EQ(owedBeforeTheMenu, skipAtOnce);
        ExpectTheWholeFirstStage(resources, images, fonts);
    }
}
