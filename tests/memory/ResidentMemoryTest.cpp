// Each case runs in a fresh process of its own (see tests/CMakeLists.txt), so that the resident
// size it reads is that of a process that did nothing but what the case does.
#include "engine/platform/assets/ResourceManager.h"
#include "support/MachineSkip.h"
#include "support/game/LevelGame.h"
#include "support/game/TestGame.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Every picture of the game decoded at once is most of this. The full credits roll (900 by 2907)
// and the fifth How to Play page added 8.4 MB of pixels to the 256 MB this bound held before.
constexpr long MostResidentKilobytes = 272 * 1024;

// As a player meets the game: the main menu, and the busiest level entered from the level select,
// at most these. The game holds about 156 MB and 237 MB there at 1920 by 1080 (this process a
// little more; scripts/measure-memory.sh splits it by what holds it). The margin of 12 MB or so takes the drift of
// the driver's own memory between machines and versions, while a stage the scene does not draw
// (the credits and the How to Play pages are 28 MB) crosses it.
constexpr long MostInTheMenuKilobytes = 170 * 1024;
constexpr long MostInTheBusiestLevelKilobytes = 250 * 1024;

// A "VmHWM:" (peak) or "VmRSS:" (now) line of /proc/self/status, in kilobytes.
long StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    return -1;
}

std::size_t FilesBelow(const fs::path& folder, const std::string& extension)
{
    std::size_t count = 0;
    if (fs::exists(folder))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                ++count;
    return count;
}

// The generated game data in the build folder, where the game runs.
struct InBuildFolder
{
    fs::path previous = fs::current_path();
    InBuildFolder() { fs::current_path(DUSKVANE_BUILD_DIR); }
    ~InBuildFolder() { fs::current_path(previous); }
};
}

TEST(ResidentMemory, TheGameWithEveryStageLoadedStaysUnder272Megabytes)
{
    InBuildFolder buildFolder;
    ASSERT_GT(FilesBelow("Resources/images", ".png"), 200u) << "the generated assets are missing";
    TestGame game("Resources/LogoScene.json", "Resources/Prefab.json");
    game.RunFrames(3);
    ResourceManager& resources = game.coordinator->ResourceManager;
    resources.LoadStage2(*game.coordinator);
    resources.LoadStage3(*game.coordinator);
    game.RunFrames(3);

    // Every image, sound, font, shader program and spritesheet of the game is in memory.
    const std::size_t images = FilesBelow("Resources/images", ".png") + FilesBelow("Editor_Resources", ".png");
    EXPECT_TRUE(resources.PendingImages.empty());
    EXPECT_EQ(resources.Textures().size(), images);
    EXPECT_EQ(resources.Sounds().size(), FilesBelow("Resources/audio", ".wav") + FilesBelow("Resources/audio", ".ogg"));
    EXPECT_EQ(resources.Fonts().size(), FilesBelow("Resources/fonts", ".ttf") + FilesBelow("Resources/fonts", ".otf"));
    EXPECT_EQ(resources.SpritesheetKeys().size(), FilesBelow("Resources/animation", ".png"));
    EXPECT_EQ(resources.ShaderPrograms().count("All"), 1u);

    const long peak = StatusKilobytes("VmHWM:");
    const long now = StatusKilobytes("VmRSS:");
    RecordProperty("PeakResidentKilobytes", std::to_string(peak));
    RecordProperty("ResidentKilobytes", std::to_string(now));
    ASSERT_GT(peak, 0) << "no VmHWM in /proc/self/status";
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "the resident size is mostly its shadow memory");
    EXPECT_LT(peak, MostResidentKilobytes) << "peak resident size " << peak << " kB, now " << now << " kB";
}

namespace
{
// Frames as the game runs them: each finished before the next, as the buffer swap finishes it
// (a hidden test window has no swap, and the driver would queue the frames' drawing unbounded).
void RunFinishedFrames(TestGame& game, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        game.RunFrames(1);
        glFinish();
    }
}

bool RunFinishedFramesUntilScene(TestGame& game, const std::string& scene)
{
    for (int i = 0; i < 600 && game.coordinator->CurrentScene != scene; ++i)
        RunFinishedFrames(game, 1);
    return game.coordinator->CurrentScene == scene;
}
}

// The way a player goes into the busiest level: past the logo to the main menu, Continue to the
// level select, and a click on the Town Hall, ten seconds of whose play are run.
TEST(ResidentMemory, TheMenuAndTheBusiestLevelHoldOnlyWhatTheirScenesDraw)
{
    InBuildFolder buildFolder;
    ASSERT_GT(FilesBelow("Resources/images", ".png"), 200u) << "the generated assets are missing";
    constexpr int SpaceKey = 32;
    const auto game = StartFrontEnd("Resources/LogoScene.json", ProgressUpTo(3, true));
    RunFinishedFrames(*game, 10);
    game->Tap(SpaceKey);
    ASSERT_TRUE(RunFinishedFramesUntilScene(*game, "Resources/mainMenu.json"));
    RunFinishedFrames(*game, 120);
    const long menu = StatusKilobytes("VmRSS:");

    ClickOn(*game, "Continue_Button");
    ASSERT_TRUE(RunFinishedFramesUntilScene(*game, "Resources/LevelSelect.json"));
    RunFinishedFrames(*game, 120);
    ClickOn(*game, std::string(Levels[3].name) + "_Button");
    ASSERT_TRUE(RunFinishedFramesUntilScene(*game, Levels[3].file));
    RunFinishedFrames(*game, 600);
    const long level = StatusKilobytes("VmRSS:");

    RecordProperty("MenuResidentKilobytes", std::to_string(menu));
    RecordProperty("LevelResidentKilobytes", std::to_string(level));
    if (SanitizerBuild())
        SKIP_FOR_MACHINE(MachineReason::SanitizerBuild, "the resident size is mostly its shadow memory");
    EXPECT_LT(menu, MostInTheMenuKilobytes) << "resident size in the main menu " << menu << " kB";
    EXPECT_LT(level, MostInTheBusiestLevelKilobytes) << "resident size in the Town Hall " << level << " kB";
}
