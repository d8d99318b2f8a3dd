/*
 * Tests scene and prefab loading into a Coordinator that has the game services, the engine and
 * RecordingBehaviour registered, on the scripted platform. Each test loads a scene text or
 * instantiates a prefab, then checks entity ids, components, systems, the behaviour call order
 * kept in the journal, and the cursor prefab that every load adds last. Faulty files must end in
 * the "JSON ERROR" assert, with stderr naming the file and the offending key. The prefab cache
 * lasts the whole run, so it is reset on both sides of every test, and again wherever a test
 * changes the prefab file.
 */
#include "engine/components/Lighting.h"
#include "engine/components/Renderer.h"
#include "engine/components/Transform.h"
#include "engine/core/Identifier.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/os/seam/Platform.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/datafiles/SceneFile.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"
#include "game/flow/bCameraBehaviour.h"
#include "game/flow/bFontBehaviour.h"
#include "support/AssertCapture.h"
#include "support/RecordingBehaviour.h"
#include "support/ScriptedPlatform.h"
#include "support/game/TestGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// A registered game that has not loaded anything, on the scripted platform, with the fixture
// prefab file; scene texts can be written to a temporary folder.
struct SceneFileTest : testing::Test
{
    // Installed as a member initializer, so it exists before SetUp runs; TearDown undoes it
    // through ResetPlatform, and tests read state from it such as cursorHidden.
    ScriptedPlatform& platform = ScriptedPlatform::Install();
    Coordinator coordinator;
    // The folder name carries the process id, so two test processes running at once do not
    // overwrite each other's scene files.
    fs::path folder = fs::temp_directory_path() / ("duskvane_scenes_" + std::to_string(getpid()));
    // RecordingBehaviour appends lines such as "Awake 0" here while the Journal pointer is set to
    // it.
    std::vector<std::string> journal;

    void SetUp() override
    {
        // The prefab cache outlives a single load, so a file read by an earlier test would
        // otherwise be reused here.
        ResetPrefabCache();
        coordinator.UseGame(std::make_unique<GameServices>());
        RegisterEngine(coordinator);
        coordinator.BehaviourSystem->RegisterBehaviour<RecordingBehaviour>();
        // Every scene load adds the cursor prefab from this file, so it must be set before any
        // LoadScene call.
        coordinator.PrefabPath = TestGame::Fixture("Prefab.json");
        // The pointer is static; TearDown clears it so later behaviours never write into this
        // destroyed vector.
        RecordingBehaviour::Journal() = &journal;
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        RecordingBehaviour::Journal() = nullptr;
        ResetPrefabCache();
        ResetPlatform();
        fs::remove_all(folder);
    }

    // Opened in binary mode so the text is written byte for byte, including the embedded NUL
    // cases; writing the same name again replaces the earlier file.
    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // With entities "" this writes {"entities": []}, a scene that holds no entities of its own.
    std::string Scene(const std::string& entities) const
    {
        return WriteFile("scene.json", R"({"entities": [)" + entities + "]}");
    }

    Entity Named(const std::string& name)
    {
        // FindEntityByName returns a pair; only its entity, the second member, is used here.
        return coordinator.GetSystem<sIdentifierSystem>()->FindEntityByName(coordinator, name).second;
    }
    std::vector<std::string> Systems(Entity entity) { return coordinator.GetSystemsOfEntity(entity); }
};

// The assert's message, and what went to stderr on the way.
struct Failure
{
    std::string message;
    std::string stderrText;
};

// Stderr capture has to begin before the statement runs, so the explanation the loader prints
// ahead of the assert ends up in stderrText.
template <class Statement>
Failure FailureOf(Statement&& statement)
{
    testing::internal::CaptureStderr();
    Failure failure;
    failure.message = AssertMessageOf(statement);
    failure.stderrText = testing::internal::GetCapturedStderr();
    return failure;
}
}

TEST_F(SceneFileTest, ASceneBuildsComponentsBehavioursAndSystems)
{
    LoadScene(TestGame::Fixture("scenes/MenuScene.json"), coordinator);

    // The fixture's four entities plus the cursor prefab.
    EXPECT_EQ(coordinator.EntityManager.LivingCount(), 5);
    const Entity camera = Named("Camera");
    // Ids follow the order of the file, starting at 0.
    EXPECT_EQ(camera, 0);
    EXPECT_EQ(coordinator.CameraEntity, 0);
    EXPECT_EQ(coordinator.GetComponent<Transform>(camera)->position.x, 960.0f);
    EXPECT_NE(coordinator.GetBehaviourAs<bCameraBehaviour>(camera), nullptr);

    const Entity backdrop = Named("Backdrop");
    EXPECT_EQ(backdrop, 1);
    const Renderer& renderer = *coordinator.GetComponent<Renderer>(backdrop);
    EXPECT_EQ(renderer.textureName, "MainMenu_Background");
    EXPECT_EQ(renderer.opacity, 0.5f);
    EXPECT_THAT(coordinator.GetComponent<Identifier>(backdrop)->tags, ElementsAre("UI", "MENU"));
    // This is π/2 as a float; FLOAT_EQ allows a few units in the last place.
    EXPECT_FLOAT_EQ(coordinator.GetComponent<Transform>(backdrop)->rotation, 1.5707964f);
    // System names are reported with the "class " prefix.
    EXPECT_THAT(Systems(backdrop), ElementsAre("class sIdentifierSystem", "class sRendererSystem"));

    // An entity without an Identifier stays out of the identifier system; its own components
    // and behaviour are there.
    EXPECT_TRUE(Systems(2).empty());
    EXPECT_EQ(coordinator.GetComponent<Lighting>(2)->radius, 300.0f);
    EXPECT_NE(coordinator.GetBehaviourAs<bFontBehaviour>(2), nullptr);

    // Names are made unique, then the cursor prefab comes last and hides the system cursor.
    EXPECT_EQ(Named("Backdrop1"), 3);
    // The cursor is instantiated after the scene's four entities, so it takes id 4.
    EXPECT_EQ(coordinator.CursorEntity, 4);
    EXPECT_EQ(Named("Cursor"), 4);
    EXPECT_EQ(coordinator.GetComponent<Renderer>(4)->textureName, "Cursor");
    EXPECT_TRUE(platform.cursorHidden);

    // Every behaviour of the scene was woken and started by the load.
    std::shared_ptr<IBehaviour> behaviour;
    ASSERT_TRUE(coordinator.GetBehaviour(camera, behaviour));
    EXPECT_EQ(behaviour->state, BehaviourRunning);
    EXPECT_TRUE(coordinator.BehaviourSystem->Started());
}

TEST_F(SceneFileTest, AnEmptySceneHoldsOnlyTheCursor)
{
    // An empty entities array still gets the cursor, which takes id 0.
    LoadScene(Scene(""), coordinator);
    EXPECT_EQ(coordinator.EntityManager.LivingCount(), 1);
    EXPECT_EQ(coordinator.CursorEntity, 0);
    EXPECT_EQ(Named("Cursor"), 0);
}

namespace
{
// A scene of that many empty entities.
std::string ManyEntities(std::size_t count)
{
    // For example, a count of 3 yields {"entities": [{}, {}, {}]}.
    std::string text = R"({"entities": [{})";
    for (std::size_t i = 1; i < count; ++i)
        text += ", {}";
    return text + "]}";
}
}

TEST_F(SceneFileTest, TheLargestSceneFillsTheEngineWithTheCursor)
{
    // 999 entities plus the cursor reach the 1000 that the "more entities" error case below names
    // as the limit.
    LoadScene(WriteFile("full.json", ManyEntities(999)), coordinator);
    EXPECT_EQ(coordinator.EntityManager.LivingCount(), 1000);
    EXPECT_EQ(coordinator.CursorEntity, 999);
}

TEST_F(SceneFileTest, APathInTheWrongCaseStillFindsTheScene)
{
    // This path differs from the fixture's only in the letter case of the folder, the name and the
    // extension.
    LoadScene(std::string(DUSKVANE_FIXTURES) + "/SCENES/menuscene.JSON", coordinator);
    EXPECT_EQ(Named("Backdrop"), 1);
}

TEST_F(SceneFileTest, BehavioursOfASceneWakeAfterEveryEntityIsComplete)
{
    LoadScene(Scene(R"({"Identifier": {"type": "A"}, "Behaviour": {"NameOfThisBehaviour": "RecordingBehaviour"}},
                       {"Identifier": {"type": "B"}, "Behaviour": {"NameOfThisBehaviour": "RecordingBehaviour"}})"),
              coordinator);
    // Every Deserialize comes before any Awake, and every Awake before any Start, each in entity
    // order.
    EXPECT_THAT(journal, ElementsAre("Deserialize 0", "Deserialize 1", "Awake 0", "Awake 1", "Start 0", "Start 1"));
}

TEST_F(SceneFileTest, WronglyShapedScenesEndInTheJsonErrorNamingTheKey)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* named; // what stderr must name
    };
    const Case cases[] = {
        {"unparsable", R"({"entities": [)", "does not parse"},
        {"150,000 opening brackets", std::string(150000, '['), "deeper than 256 levels"},
        {"bytes after a NUL", std::string(R"({"entities": []})") + '\0' + R"({"entities": [5]})",
         "NUL byte at offset 16"},
        {"a number beyond float range", R"({"entities": [{"Transform": {"yPos": 1e39}}]})", "beyond the range of a float"},
        {"root array", R"([{"Identifier": {"type": "A"}}])", "\"entities\" is missing"},
        {"entities not an array", R"({"entities": {"Identifier": {"type": "A"}}})", "\"entities\" must be an array"},
        {"element not an object", R"({"entities": [{"Identifier": {"type": "A"}}, 5]})", "\"entities\" element 1"},
        {"Identifier without type", R"({"entities": [{"Identifier": {"tags": "UI"}}]})", "\"type\" is missing"},
        {"type not a string", R"({"entities": [{"Identifier": {"type": 7}}]})", "\"type\" must be a string"},
        {"component not an object", R"({"entities": [{"Transform": 3}]})", "\"Transform\" must be an object"},
        {"shaderName missing",
         R"({"entities": [{"Renderer": {"modelID": 1, "textureName": "t", "layer": 0}}]})",
         "\"shaderName\" is missing"},
        {"shaderName not a string",
         R"({"entities": [{"Renderer": {"shaderName": 1, "modelID": 1, "textureName": "t", "layer": 0}}]})",
         "\"shaderName\" must be a string"},
        {"Behaviour not an object", R"({"entities": [{"Behaviour": "bCameraBehaviour"}]})",
         "\"Behaviour\" must be an object"},
        {"Behaviour without a name", R"({"entities": [{"Behaviour": {"Name": "bCameraBehaviour"}}]})",
         "\"NameOfThisBehaviour\" is missing"},
        {"Behaviour name not a string", R"({"entities": [{"Behaviour": {"NameOfThisBehaviour": null}}]})",
         "\"NameOfThisBehaviour\" must be a string"},
        {"Systems not an array", R"({"entities": [{"Systems": "sIdentifierSystem"}]})", "\"Systems\" must be an array"},
        {"a system name not a string", R"({"entities": [{"Systems": ["sIdentifierSystem", 2]}]})",
         "\"Systems\" must be a string"},
        {"more entities than the engine holds beside the cursor", ManyEntities(1000),
         "\"entities\" holds 1000 entities; a scene's entities, its cursor and what its behaviours make while "
         "it loads are at most 1000 together"},
        // A misspelt system would leave the entity undrawn or unmoved, unseen.
        {"an unknown system",
         R"({"entities": [{}, {"Identifier": {"type": "Backdrop"}, "Systems": ["sRendererSystem", "sNoSuchSystem"]}]})",
         "bad.json: \"Systems\" names the system \"sNoSuchSystem\", which does not exist\nIn entity \"Backdrop\" of "
         "scene "},
        {"a fault in an entity's data names the entity, by its id before its name is read",
         R"({"entities": [{}, {"Identifier": {"type": "Wall"}, "Transform": {"yPos": "up"}}]})",
         "\"yPos\" must be a number\nIn entity 1 of scene "},
    };
    // Each case gets a fresh Coordinator, so entities left behind by an earlier failed load cannot
    // shift ids or names; only the prefab path is copied over.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Coordinator fresh;
        fresh.UseGame(std::make_unique<GameServices>());
        RegisterEngine(fresh);
        fresh.PrefabPath = coordinator.PrefabPath;
        // Every case rewrites the same bad.json, which is the name each stderr check looks for.
        const std::string path = WriteFile("bad.json", c.text);
        const Failure failure = FailureOf([&] { LoadScene(path, fresh); });
        EXPECT_EQ(failure.message, "JSON ERROR");
        EXPECT_THAT(failure.stderrText, HasSubstr(c.named));
        EXPECT_THAT(failure.stderrText, HasSubstr("bad.json"));
    }

    // A missing file ends in the same assert, with the reason given on stderr.
    const Failure missing = FailureOf([&] { LoadScene((folder / "NoSuchScene.json").string(), coordinator); });
    EXPECT_EQ(missing.message, "JSON ERROR");
    EXPECT_THAT(missing.stderrText, HasSubstr("NoSuchScene.json: does not exist"));

    // A pipe would wait for a writer forever.
    const fs::path pipe = folder / "pipe.json";
    // ASSERT stops the test here if the pipe cannot be made, since the check below would otherwise
    // read a missing file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const Failure piped = FailureOf([&] { LoadScene(pipe.string(), coordinator); });
    EXPECT_EQ(piped.message, "JSON ERROR");
    EXPECT_THAT(piped.stderrText, HasSubstr("pipe.json: is not a regular file"));
}

TEST_F(SceneFileTest, EntitiesBeforeABadElementStay)
{
    // Element 0 is built; element 1 is an array and raises the assert.
    EXPECT_EQ(AssertMessageOf([&] { LoadScene(Scene(R"({"Identifier": {"type": "Kept"}}, [])"), coordinator); }),
              "JSON ERROR");
    // The entity made before the fault is not removed.
    EXPECT_TRUE(coordinator.IsAlive(0));
    EXPECT_EQ(coordinator.GetComponent<Identifier>(0)->name, "Kept");
}

TEST_F(SceneFileTest, AnUnknownBehaviourIsTheBehaviourSystemsAssert)
{
    // An unknown behaviour name gets past the scene parser and fails in the behaviour system
    // instead, with the type name prefixed "class ".
    EXPECT_EQ(AssertMessageOf([&] { LoadScene(Scene(R"({"Behaviour": {"NameOfThisBehaviour": "bNope"}})"), coordinator); }),
              "ADDING BEHAVIOUR OF TYPE : class bNope WHEN IT WAS NOT REGISTERED");
}

TEST_F(SceneFileTest, ThePrefabFileGivesItsFirstEntryOfAName)
{
    LoadScene(Scene(""), coordinator);
    // The fixture holds two PopUpText entries; the first, tagged "first" with x 5, is the one
    // used.
    const Entity first = InstantiatePrefab(coordinator, "PopUpText");
    EXPECT_THAT(coordinator.GetComponent<Identifier>(first)->tags, ElementsAre("first"));
    EXPECT_EQ(coordinator.GetComponent<Transform>(first)->position.x, 5.0f);
    const Entity second = InstantiatePrefab(coordinator, "PopUpText");
    EXPECT_THAT(coordinator.GetComponent<Identifier>(second)->tags, ElementsAre("first"));
    EXPECT_EQ(coordinator.GetComponent<Identifier>(first)->name, "PopUpText");
    // The second instance goes through the same unique naming as scene entities.
    EXPECT_EQ(coordinator.GetComponent<Identifier>(second)->name, "PopUpText1");

    // The names come back in file order, duplicates included.
    EXPECT_THAT(GetPrefabNames(coordinator), ElementsAre("Cursor", "PopUpText", "PopUpText", "Marker"));
    EXPECT_EQ(AssertMessageOf([&] { InstantiatePrefab(coordinator, "Ghost"); }), "PREFAB \"Ghost\" NOT FOUND");
    // Prefab lookup matches letter case exactly, unlike the scene path above.
    EXPECT_EQ(AssertMessageOf([&] { InstantiatePrefab(coordinator, "popuptext"); }), "PREFAB \"popuptext\" NOT FOUND");
}

TEST_F(SceneFileTest, APrefabDuringPlayIsAwakeAndStartedBeforeItsDataIsRead)
{
    LoadScene(Scene(""), coordinator);
    // This drops the scene load's lines, so only the prefab's remain.
    journal.clear();
    const Entity marker = InstantiatePrefab(coordinator, "Marker");
    const std::string id = std::to_string(marker);
    // During play the order is reversed from a scene load: Awake and Start run before Deserialize.
    EXPECT_THAT(journal, ElementsAre("Awake " + id, "Start " + id, "Deserialize " + id));
    EXPECT_THAT(Systems(marker), ElementsAre("class sIdentifierSystem"));
}

TEST_F(SceneFileTest, ThePrefabFileIsReadOnceForTheWholeRun)
{
    LoadScene(Scene(""), coordinator);
    // A new path (or a changed file) has no effect until the next start.
    coordinator.PrefabPath = WriteFile("other.json", R"({"prefab": []})");
    EXPECT_NO_THROW(InstantiatePrefab(coordinator, "PopUpText"));
}

TEST_F(SceneFileTest, WronglyShapedPrefabFilesEndInTheJsonError)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* named;
    };
    const Case cases[] = {
        {"unparsable", R"({"prefab": [)", "does not parse"},
        {"150,000 opening brackets", R"({"prefab": )" + std::string(150000, '['), "deeper than 256 levels"},
        {"bytes after a NUL", std::string(R"({"prefab": []})") + '\0', "NUL byte at offset 14"},
        {"no prefab array", R"({"prefabs": []})", "\"prefab\" is missing"},
        {"prefab not an array", R"({"prefab": {}})", "\"prefab\" must be an array"},
        {"entry not an object", R"({"prefab": [3, {"Identifier": {"type": "Cursor"}}]})", "\"prefab\" entries must be objects"},
        {"entry without Identifier", R"({"prefab": [{"Transform": {}}, {"Identifier": {"type": "Cursor"}}]})",
         "\"Identifier\" is missing"},
        {"Identifier without type", R"({"prefab": [{"Identifier": {}}, {"Identifier": {"type": "Cursor"}}]})",
         "\"type\" is missing"},
        {"20 MB", R"({"prefab": [)" + std::string(20'000'000, ' ') + "]}",
         "holds 20000014 bytes and is larger than the 16 MiB a game data file may hold"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this reset the file read by the previous case would stay cached and this case's
        // text would go unread.
        ResetPrefabCache();
        coordinator.PrefabPath = WriteFile("prefabs.json", c.text);
        // Instantiating is what triggers the read of the uncached file.
        const Failure failure = FailureOf([&] { InstantiatePrefab(coordinator, "Cursor"); });
        EXPECT_EQ(failure.message, "JSON ERROR");
        EXPECT_THAT(failure.stderrText, HasSubstr(c.named));
        EXPECT_THAT(failure.stderrText, HasSubstr("prefabs.json"));
    }

    ResetPrefabCache();
    coordinator.PrefabPath = (folder / "Missing.json").string();
    // GetPrefabNames also reads the file when the cache is empty.
    const Failure missing = FailureOf([&] { GetPrefabNames(coordinator); });
    EXPECT_EQ(missing.message, "JSON ERROR");
    EXPECT_THAT(missing.stderrText, HasSubstr("Missing.json: does not exist"));
}
