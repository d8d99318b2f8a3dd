#include "engine/os/files/GameFolder.h"
#include "engine/os/messagebox/MessageBox.h"
#include "engine/platform/assets/ResourceManager.h"
#include "engine/platform/datafiles/SceneFile.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"
#include "support/AssertCapture.h"
#include "support/BoxRecorder.h"
#include "support/BoxWords.h"
#include "support/GeneratedAssets.h"
#include "support/TempWorkingFolder.h"
#include "support/game/TestGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
const std::string Scene = "Resources/scene.json";
const std::string Prefabs = "Resources/Prefab.json";

std::string Sprite(const std::string& name, const std::string& texture, const std::string& extra = "")
{
    return R"({"Transform": {"xPos": 960, "yPos": 540, "xScale": 100, "yScale": 100, "rot": 0},
               "Renderer": {"shaderName": "All", "modelID": 1, "textureName": ")" +
           texture + R"(", "layer": 1}, "Identifier": {"type": ")" + name + "\"}" + extra +
           R"(, "Systems": ["sTransformSystem", "sRendererSystem", "sIdentifierSystem"]})";
}

std::string Text(const std::string& name, const std::string& font)
{
    return R"({"Transform": {"xPos": 960, "yPos": 540, "xScale": 1, "yScale": 1, "rot": 0},
               "Renderer": {"shaderName": "All", "modelID": 1, "textureName": "", "layer": 5},
               "Font": {"message": "HELLO", "screenXPos": 0, "screenYPos": 0, "worldXPos": 960, "worldYPos": 540,
                        "xScale": 1, "yScale": 1, "colorR": 1, "colorG": 1, "colorB": 1, "layout": "Horizontal",
                        "type": ")" +
           font + R"("}, "Identifier": {"type": ")" + name + R"(", "tags": "TEXT"},
               "Systems": ["sTransformSystem", "sFontSystem", "sRendererSystem", "sIdentifierSystem"]})";
}

const std::string Camera = R"({"Transform": {"xPos": 960, "yPos": 540, "xScale": 1, "yScale": 1, "rot": 0},
                              "Identifier": {"type": "Camera"}, "Systems": ["sTransformSystem", "sIdentifierSystem"]})";

void WriteScene(const std::vector<std::string>& entities)
{
    std::string text = R"({"entities": [)" + Camera;
    for (const std::string& entity : entities)
        text += ",\n" + entity;
    TempWorkingFolder::WriteText(Scene, text + "]}");
}

void WritePrefabs(const std::string& cursorTexture = "Cursor")
{
    TempWorkingFolder::WriteText(Prefabs, R"({"prefab": [)" + Sprite("Cursor", cursorTexture) + "]}");
}

void CopyFromBuild(const std::string& relativePath)
{
    fs::create_directories(fs::path(relativePath).parent_path());
    fs::copy_file(fs::path(DUSKVANE_BUILD_DIR) / relativePath, relativePath, fs::copy_options::overwrite_existing);
}

void CutShort(const std::string& relativePath, double keptShare)
{
    fs::resize_file(relativePath, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(relativePath)) * keptShare));
}
}

// Damaged game data, started as the game starts and run for a few frames: the box keeps the
// engine's own first line, and the lines below it (as the box program is handed them) name the
// file and say what is wrong.
TEST(DamagedData, EveryBoxNamesTheFileAndWhatIsWrongBelowItsOwnFirstLine)
{
    const std::string driverLog = "error"; // every driver's compile log says "error" somewhere
    struct Case
    {
        const char* name;
        std::function<void()> damage;
        std::string heading;
        std::vector<std::string> lines; // each found in a line below the heading, in this order
    };
    const std::string longName(200001, 'N');
    const std::vector<Case> cases = {
        {"an unknown behaviour",
         [] { WriteScene({Sprite("Crate", "Crate", R"(, "Behaviour": {"NameOfThisBehaviour": "bNoSuchBehaviour"})")}); },
         "ADDING BEHAVIOUR OF TYPE : class bNoSuchBehaviour WHEN IT WAS NOT REGISTERED",
         {"The entity \"Crate\" of scene Resources/scene.json names the behaviour \"bNoSuchBehaviour\", which the game "
          "does not have."}},
        {"a 200,001-character name",
         [&] { WriteScene({Sprite(longName, "Crate", R"(, "Behaviour": {"NameOfThisBehaviour": "bNoSuchBehaviour"})")}); },
         "ADDING BEHAVIOUR OF TYPE : class bNoSuchBehaviour WHEN IT WAS NOT REGISTERED",
         {"The entity \"" + std::string(80, 'N') + "\xE2\x80\xA6\" (a name of 200001 characters) of scene Resources/scene.json "
          "names the behaviour \"bNoSuchBehaviour\""}},
        {"a missing prefab",
         [] { TempWorkingFolder::WriteText(Prefabs, R"({"prefab": []})"); },
         "PREFAB \"Cursor\" NOT FOUND",
         {"The prefab file Resources/Prefab.json holds no prefab named \"Cursor\".",
          "Asked for by the scene Resources/scene.json."}},
        {"a missing texture in a scene",
         [] { WriteScene({Sprite("Crate", "Nowhere")}); },
         "Failed to get texture: Nowhere",
         {"No image named \"Nowhere\" is loaded", "Asked for by entity \"Crate\" of scene Resources/scene.json."}},
        {"a missing texture in a prefab",
         [] { WritePrefabs("Nowhere"); },
         "Failed to get texture: Nowhere",
         {"No image named \"Nowhere\" is loaded",
          "Asked for by entity \"Cursor\" of prefab \"Cursor\" in Resources/Prefab.json."}},
        {"a missing font",
         [] { WriteScene({Text("Title", "NoSuchFont")}); },
         "Failed to get font info",
         {"No font named \"NoSuchFont\" is loaded (loaded: none).",
          "Asked for by entity \"Title\" of scene Resources/scene.json."}},
        {"a damaged font file",
         [] { TempWorkingFolder::WriteText("Resources/fonts/Broken.ttf", "not a font at all"); },
         "Freetype error: Failed to create font face",
         {"The font file Resources/fonts/Broken.ttf is not a font file."}},
        {"an error in the vertex shader",
         [] { TempWorkingFolder::WriteText("Resources/shaders/All/All.vert", "#version 450 core\nvoid main() { oops }\n"); },
         "Unable to compile/link/validate shader programs",
         {"The shader file Resources/shaders/All/All.vert:", "Vertex shader compilation failed", driverLog}},
        {"an error in the fragment shader",
         [] { TempWorkingFolder::WriteText("Resources/shaders/All/All.frag", "#version 450 core\nvoid main() { oops }\n"); },
         "Unable to compile/link/validate shader programs",
         {"The shader file Resources/shaders/All/All.frag:", "Fragment shader compilation failed", driverLog}},
        {"a 20 MB prefab file",
         [] { TempWorkingFolder::WriteText(Prefabs, R"({"prefab": [)" + std::string(20'000'000, ' ') + "]}"); },
         "JSON ERROR",
         {"Resources/Prefab.json: holds 20000014 bytes and is larger than the 16 MiB a game data file may hold"}},
        {"a WAV cut short",
         [] {
             TempWorkingFolder::WriteSound("Resources/audio/sfx/Click9_false_SFX_.wav");
             CutShort("Resources/audio/sfx/Click9_false_SFX_.wav", 0.5);
         },
         "Failed to create sound",
         {"cannot use Resources/audio/sfx/Click9_false_SFX_.wav: it is cut short"}},
        {"an Ogg cut short",
         [] {
             TempWorkingFolder::WriteSound("Resources/audio/bgm/BGM1_true_gameBGM_.ogg");
             CutShort("Resources/audio/bgm/BGM1_true_gameBGM_.ogg", 0.5);
         },
         "Failed to create sound",
         {"cannot use Resources/audio/bgm/BGM1_true_gameBGM_.ogg: it is cut short"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempWorkingFolder folder;
        // A sound game: a camera and a crate over two images, the shaders and a cursor.
        CopyFromBuild("Resources/shaders/All/All.vert");
        CopyFromBuild("Resources/shaders/All/All.frag");
        TempWorkingFolder::WritePng("Resources/images/G/S/Cursor.png", 2, 2);
        TempWorkingFolder::WritePng("Resources/images/G/S/Crate.png", 2, 2);
        WriteScene({Sprite("Crate", "Crate")});
        WritePrefabs();
        c.damage();

        const std::string shown = BoxTextOf([&] {
            const std::unique_ptr<TestGame> game = TestGame::WithSettings(TestGame::SettingsFor(Scene, Prefabs));
            game->RunFrames(2);
        });
        ExpectHeadingThenPieces(TextABoxCanShow(shown), c.heading, c.lines);
    }

    // Undamaged, the same game starts and draws.
    TempWorkingFolder folder;
    CopyFromBuild("Resources/shaders/All/All.vert");
    CopyFromBuild("Resources/shaders/All/All.frag");
    TempWorkingFolder::WritePng("Resources/images/G/S/Cursor.png", 2, 2);
    TempWorkingFolder::WritePng("Resources/images/G/S/Crate.png", 2, 2);
    WriteScene({Sprite("Crate", "Crate")});
    WritePrefabs();
    EXPECT_EQ(BoxTextOf([&] {
                  const std::unique_ptr<TestGame> game = TestGame::WithSettings(TestGame::SettingsFor(Scene, Prefabs));
                  game->RunFrames(2);
              }),
              "");
}

// Start-up leaves the first stage's pictures that the first scene does not draw for the frames
// after the first: one that cannot be used is still named in the one box, and keeps its key.
TEST(DamagedData, AFirstStageImageTheFirstSceneDoesNotDrawIsNamedInOneBoxOnceLoaded)
{
    TempWorkingFolder folder;
    CopyFromBuild("Resources/shaders/All/All.vert");
    CopyFromBuild("Resources/shaders/All/All.frag");
    // The game's sounds: without them, the loading would tell them missing in a box of their own.
    fs::create_directory_symlink(fs::path(DUSKVANE_BUILD_DIR) / "Resources/audio", "Resources/audio");
    TempWorkingFolder::WritePng("Resources/images/G/S/Cursor.png", 2, 2);
    TempWorkingFolder::WritePng("Resources/images/G/S/Crate.png", 2, 2);
    // A JPEG under a PNG name.
    TempWorkingFolder::WriteText("Resources/images/G/S/Jpeg.png", std::string("\xFF\xD8\xFF\xC4\x00\x05\x00\xFF\xFF\xFF", 10));
    WriteScene({Sprite("Crate", "Crate")});
    WritePrefabs();

    BoxRecorder shown;
    const std::unique_ptr<TestGame> game = TestGame::WithSettings(TestGame::SettingsFor(Scene, Prefabs));
    ResourceManager& resources = game->coordinator->ResourceManager;
    ASSERT_GT(game->RunFramesUntil([&] { return !resources.Stage1Owed(); }, 20), 0);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].first, "ASSET ERROR");
    EXPECT_THAT(shown.boxes[0].second, testing::StartsWith("IMAGES SKIPPED\n"));
    EXPECT_THAT(shown.boxes[0].second, HasSubstr("\nImage Resources/images/G/S/Jpeg.png is not a PNG image\n"));
    EXPECT_EQ(resources.Textures().count("Jpeg"), 1u);
    EXPECT_EQ(resources.GetTexture("Jpeg").texture, 0u);
    game->RunFrames(2);
    EXPECT_EQ(shown.boxes.size(), 1u);
}

// The game's own main menu padded to 999 entities: with its cursor and the transition's doors,
// which its behaviours make while it loads, it needs more than the 1000 the engine holds. The box
// keeps the engine's own first line and names the scene and the limit below it; the entry's box
// says the same.
TEST(DamagedData, AMainMenuOfTooManyEntitiesNamesTheSceneAndTheLimit)
{
    rapidjson::Document menu;
    menu.Parse(ReadWholeFile(fs::path(DUSKVANE_BUILD_DIR) / "Resources/mainMenu.json").c_str());
    ASSERT_TRUE(menu.IsObject() && menu.HasMember("entities") && menu["entities"].IsArray());
    rapidjson::Value& entities = menu["entities"];
    ASSERT_LT(entities.Size(), 999u);
    while (entities.Size() < 999)
    {
        rapidjson::Value identifier(rapidjson::kObjectType);
        identifier.AddMember("type", "Padding", menu.GetAllocator());
        rapidjson::Value padding(rapidjson::kObjectType);
        padding.AddMember("Identifier", identifier, menu.GetAllocator());
        entities.PushBack(padding, menu.GetAllocator());
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    menu.Accept(writer);
    const fs::path folder = fs::temp_directory_path() / ("duskvane_padded_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string scene = (folder / "mainMenu.json").string();
    std::ofstream(scene, std::ios::binary) << text.GetString();

    BoxRecorder shown;
    const std::string ended = BoxTextOf([&] {
        const std::unique_ptr<TestGame> game = TestGame::WithSettings(TestGame::SettingsFor(scene, "Resources/Prefab.json"));
        game->RunFrames(2);
    });
    fs::remove_all(folder);
    ASSERT_EQ(shown.boxes.size(), 1u) << ended;
    EXPECT_EQ(shown.boxes[0].first, "ASSERT ERROR");
    const std::vector<std::string> lines = LinesOf(shown.boxes[0].second);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "eID is out of range");
    EXPECT_EQ(lines[1].rfind("The game holds at most 1000 entities at once, and all were in use while loading the "
                             "scene " + scene + ", waking and starting its behaviours, the prefab ",
                             0),
              0u)
        << lines[1];
    EXPECT_EQ(ended, shown.boxes[0].second);
}

// A scene that asks for one whose file is missing: the logo leading to a main menu that is not
// there. The error names the missing file and the scene that asked for it.
TEST(DamagedData, AMissingSceneNamesTheSceneThatAskedForIt)
{
    TempWorkingFolder folder;
    // The game's own data, all but the main menu.
    fs::create_directories("Resources");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(DUSKVANE_BUILD_DIR) / "Resources"))
        if (entry.path().filename() != "mainMenu.json")
            fs::create_symlink(entry.path(), fs::path("Resources") / entry.path().filename());

    BoxRecorder shown;
    const std::string ended = BoxTextOf([&] {
        const std::unique_ptr<TestGame> game =
            TestGame::WithSettings(TestGame::SettingsFor("Resources/LogoScene.json", "Resources/Prefab.json"));
        game->RunFrames(10);
        // Any key passes the logo once it listens.
        game->Tap(32);
        game->RunFrames(2);
    });
    const std::string expected = "JSON ERROR\nResources/mainMenu.json: does not exist\n"
                                 "Asked for by the scene Resources/LogoScene.json";
    ASSERT_EQ(shown.boxes.size(), 1u) << ended;
    EXPECT_EQ(shown.boxes[0].second, expected);
    EXPECT_EQ(ended, expected);
}

// No data folder beside the program: the first file the game reads says so, not only that the
// file does not exist.
TEST(DamagedData, AMissingDataFolderIsNamedBesideTheProgram)
{
    TempWorkingFolder folder;
    const fs::path usual = GameFolder();
    ASSERT_TRUE(UseProgramFolderAsGameFolder());
    const fs::path program = fs::read_symlink("/proc/self/exe");
    // The test program's own folder holds no Resources.
    ASSERT_FALSE(fs::exists(program.parent_path() / "Resources"));
    Coordinator coordinator;
    coordinator.UseGame(std::make_unique<GameServices>());
    RegisterEngine(coordinator);
    const std::string shown = BoxTextOf([&] { LoadScene("Resources/LogoScene.json", coordinator); });
    GameFolder() = usual;
    EXPECT_EQ(shown, "JSON ERROR\nResources/LogoScene.json: does not exist, because the game's data folder " +
                         (program.parent_path() / "Resources").string() + " is missing beside the program " +
                         program.string());
}
