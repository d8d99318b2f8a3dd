#include "engine/startup/GameStartUp.h"
#include "engine/platform/datafiles/PrefabFile.h"
#include "engine/platform/datafiles/SceneFile.h"
#include "engine/platform/settings/SettingsFile.h"
#include "engine/os/window/WindowState.h"
#include "engine/os/files/GameFolder.h"
#include "engine/os/messagebox/MessageBox.h"
#include "engine/os/seam/Platform.h"
#include "game/flow/GameServices.h"
#include "support/AssertCapture.h"
#include "support/BoxRecorder.h"
#include "support/ChildProcess.h"
#include "support/MachineSkip.h"
#include "support/ScriptedPlatform.h"
#include "support/TempWorkingFolder.h"
#include "support/game/TestGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <rapidjson/document.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What the boxes about damaged data show: every line reaches the box whole, for the box's own
// wrapping between words; no byte counts; and the file at fault is named where the box shows it.

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
// The fewest characters a box line holds (760 pixels of its widest letters), and the lines a box
// shows before it says the rest is on stderr.
constexpr std::size_t NarrowestBoxLine = 50;
constexpr std::size_t LinesShown = 29;

std::size_t CharactersOf(const std::string& word)
{
    std::size_t count = 0;
    for (const char byte : word)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The word as a box should be handed it: whole up to 200 characters, else its first 80, "…" and
// its length.
std::string Handed(const std::string& word)
{
    const std::size_t characters = CharactersOf(word);
    if (characters <= 200)
        return word;
    std::size_t end = 0;
    for (std::size_t kept = 0; kept <= 80; ++end)
        kept += (static_cast<unsigned char>(word[end]) & 0xC0) != 0x80 ? 1 : 0;
    return word.substr(0, end - 1) + "\xE2\x80\xA6 (" + std::to_string(characters) + " characters)";
}

// Checks what the box is handed for the text, and that the file is named among the lines it shows.
void ExpectReadableBox(const std::string& text, const std::string& file)
{
    SCOPED_TRACE(text.substr(0, 400));
    std::string expected;
    std::string word;
    for (const char byte : text + '\n')
    {
        if (byte != ' ' && byte != '\n' && byte != '\t')
        {
            word += byte;
            continue;
        }
        expected += Handed(word) + byte;
        word.clear();
    }
    expected.pop_back();
    const std::string shown = TextABoxCanShow(text);
    EXPECT_EQ(shown, expected) << "a line was cut between words";
    EXPECT_EQ(shown.find("bytes in all"), std::string::npos);
    const std::size_t named = shown.find(file);
    ASSERT_NE(named, std::string::npos) << "the file is not named";
    // Lines of the box up to the file, wrapped at the narrowest the box's lines are.
    std::size_t lines = 0;
    std::istringstream before(shown.substr(0, named + file.size()));
    for (std::string line; std::getline(before, line);)
        lines += 1 + CharactersOf(line) / NarrowestBoxLine;
    EXPECT_LE(lines, LinesShown) << "the file is named below the lines a box shows";
}

// A registered game on the scripted platform with the fixture prefab file, and a folder for files.
struct BoxLinesTest : testing::Test
{
    ScriptedPlatform& platform = ScriptedPlatform::Install();
    TempWorkingFolder temporary;
    const fs::path& folder = temporary.Path();
    std::unique_ptr<Coordinator> coordinator = NewCoordinator();
    BoxRecorder recorder;

    static std::unique_ptr<Coordinator> NewCoordinator()
    {
        auto made = std::make_unique<Coordinator>();
        made->UseGame(std::make_unique<GameServices>());
        RegisterEngine(*made);
        made->PrefabPath = TestGame::Fixture("Prefab.json");
        return made;
    }
    void SetUp() override
    {
        ResetPrefabCache();
    }
    void TearDown() override
    {
        ResetPrefabCache();
        WindowState::Reset();
        GameFolder().clear();
        ResetPlatform();
    }
    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        TempWorkingFolder::WriteText(name, text);
        return (folder / name).string();
    }
};

// The settings a first run writes, every key at its default.
const char* const DefaultSettings = R"({"wWidth": 1920, "wHeight": 1080, "StartingLevel": "Resources/LogoScene.json",
    "PrefabJSON": "Resources/Prefab.json", "PeformanceOutput": false, "EnableFullScreen": true, "All Vol": 1.0,
    "BGM Vol": 1.0, "SFX Vol": 1.0, "Mute": false, "Unlocked Farmhouse": false, "Unlocked Warehouse": false,
    "Unlocked TownHall": false, "First Cutscene Cleared": false, "Second Cutscene Cleared": false,
    "Third Cutscene Cleared": false, "Fourth Cutscene Cleared": false, "Tutorial 1 Cleared": false,
    "Tutorial 2 Cleared": false, "Allow Cheats": false, "Camera Sensitivity": 15.0})";
}

TEST_F(BoxLinesTest, EveryKeyOfTheWrongTypeGivesABoxThatNamesTheFile)
{
    // The starting scene the files name is looked up among the built data.
    GameFolder() = DUSKVANE_BUILD_DIR;
    rapidjson::Document defaults;
    defaults.Parse(DefaultSettings);
    ASSERT_FALSE(defaults.HasParseError());
    // One row for each key of a kind it cannot be, and one with all of them at once.
    std::vector<std::pair<std::string, std::string>> rows;
    std::string allWrong = "{";
    for (const auto& member : defaults.GetObject())
    {
        const std::string key = member.name.GetString();
        const std::string wrong = "\"" + key + "\": " + (member.value.IsString() ? "[]" : "\"text\"");
        allWrong += (allWrong.size() > 1 ? ", " : "") + wrong;
        std::string text = DefaultSettings;
        const std::string right = "\"" + key + "\": ";
        const std::size_t at = text.find(right);
        const std::size_t end = text.find_first_of(",}", at);
        text.replace(at, end - at, wrong);
        rows.emplace_back(key, text);
    }
    rows.emplace_back("every key", allWrong + "}");
    for (const auto& [name, text] : rows)
    {
        SCOPED_TRACE(name);
        recorder.boxes.clear();
        const fs::path file = folder / name / "config.json";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        auto game = NewCoordinator();
        LoadConfigAt(file, *game);
        ASSERT_FALSE(recorder.boxes.empty()) << "a value the save drops goes without a word";
        for (const auto& [caption, message] : recorder.boxes)
            ExpectReadableBox(message, file.string());
    }
}

TEST_F(BoxLinesTest, ANameOf200001CharactersLeavesTheFileInSight)
{
    const std::string longName(200001, 'n');
    struct Case
    {
        const char* name;
        std::string entity;
    };
    const Case cases[] = {
        {"a behaviour", R"({"Behaviour": {"NameOfThisBehaviour": ")" + longName + R"("}})"},
        {"a system", R"({"Systems": [")" + longName + R"("]})"},
        {"an entity's name", R"({"Identifier": {"type": ")" + longName + R"("}, "Systems": ["sNoSuchSystem"]})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.boxes.clear();
        auto game = NewCoordinator();
        const std::string scene = WriteFile("long.json", R"({"entities": [)" + c.entity + "]}");
        testing::internal::CaptureStderr();
        const std::string box = BoxTextOf([&] { LoadScene(scene, *game); });
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(box.empty());
        ExpectReadableBox(box, scene);
    }

    // A prefab of that name, asked for by the scene being read.
    auto game = NewCoordinator();
    LoadScene(WriteFile("empty.json", R"({"entities": []})"), *game);
    const std::string box = BoxTextOf([&] { InstantiatePrefab(*game, longName); });
    EXPECT_THAT(box, HasSubstr("PREFAB \"" + longName + "\" NOT FOUND"));
    ExpectReadableBox(box, game->PrefabPath);
}

TEST_F(BoxLinesTest, AnUnknownSystemEndsTheLoadNamingTheSceneAndTheEntity)
{
    const std::string scene = WriteFile("systems.json", R"({"entities": [
        {"Identifier": {"type": "Camera"}, "Systems": ["sIdentifierSystem"]},
        {"Identifier": {"type": "Backdrop"}, "Systems": ["sRendererSystem", "sRenderSystem"]}]})");
    testing::internal::CaptureStderr();
    EXPECT_EQ(AssertMessageOf([&] { LoadScene(scene, *coordinator); }), "JSON ERROR");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, "ASSERT ERROR");
    EXPECT_EQ(recorder.boxes[0].second, "JSON ERROR\n" + scene +
                                            ": \"Systems\" names the system \"sRenderSystem\", which does not exist\n"
                                            "In entity \"Backdrop\" of scene " + scene);
    ExpectReadableBox(recorder.boxes[0].second, scene);
    // The load ended there: no cursor was placed.
    EXPECT_EQ(coordinator->EntityManager.LivingCount(), 2);
}

// Memory running out while a scene loads: the box that ends the game names the scene and how far
// its loading came, not only "std::bad_alloc". The address space of a child is cut to a little
// above what it uses, and the scene's file is larger than that.
TEST_F(BoxLinesTest, RunningOutOfMemoryWhileLoadingASceneNamesTheSceneAndTheStage)
{
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "it reserves address space beyond any limit set here");
    std::string entities;
    const std::string name(12000, 'e');
    for (int i = 0; i < 999; ++i)
        entities += std::string(i == 0 ? "" : ", ") + R"({"Identifier": {"type": ")" + name + R"("}})";
    const std::string scene = WriteFile("big.json", R"({"entities": [)" + entities + "]}");
    const std::string report = (folder / "box.txt").string();

    ChildProcess child(
        [&]
        {
            // VmSize in kB, then a limit 4 MiB above it: far below the scene's 12 MB.
            std::ifstream status("/proc/self/status");
            std::string line;
            rlim_t used = 0;
            while (std::getline(status, line))
                if (line.rfind("VmSize:", 0) == 0)
                    used = std::stoull(line.substr(7)) * 1024;
            const rlimit limit{used + (rlim_t{4} << 20), used + (rlim_t{4} << 20)};
            setrlimit(RLIMIT_AS, &limit);
            std::string box = "no error";
            try
            {
                LoadScene(scene, *coordinator);
            }
            catch (const std::exception& error)
            {
                box = BoxText(error);
            }
            const int out = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const ssize_t written = write(out, box.data(), box.size());
            close(out);
            return written == static_cast<ssize_t>(box.size()) ? 0 : 1;
        });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.Wait(std::chrono::minutes(5))) << "the child did not end";
    ASSERT_TRUE(child.ExitedWith(0)) << "the child did not report";
    std::ifstream in(report, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string box = text.str();
    EXPECT_THAT(box, testing::StartsWith("OUT OF MEMORY\nThe game ran out of memory while loading the scene " +
                                         scene + ", "));
    EXPECT_THAT(box, testing::AnyOf(HasSubstr(", reading it."), HasSubstr(", building its entities.")));
    ExpectReadableBox(box, scene);
}
