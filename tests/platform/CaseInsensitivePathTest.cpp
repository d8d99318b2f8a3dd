/*
 * Checks ResolvePathIgnoringCase against a small temporary tree. SetUp builds the tree and makes
 * it the working directory, so relative paths resolve against it. TearDown clears GameFolder,
 * returns to the old working directory and deletes the tree. The tests cover relative paths (from
 * the working directory and from the game folder), absolute paths, and which spelling wins when
 * several entries match.
 */
#include "engine/os/files/CaseInsensitivePath.h"
#include "engine/os/files/GameFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// A temp folder holding Resources/Credits.json and Resources/Levels/Level_Farmhouse.json,
// used as the working directory while the test runs.
struct CaseInsensitivePathTest : testing::Test
{
    fs::path root;
    fs::path previous;

    void SetUp() override
    {
        // The process id in the name keeps test processes running at the same time from sharing
        // one folder.
        root = fs::temp_directory_path() / ("duskvane_paths_" + std::to_string(getpid()));
        // Clears what a run that ended before its TearDown left behind, so the tree starts with
        // only the two files below.
        fs::remove_all(root);
        fs::create_directories(root / "Resources" / "Levels");
        std::ofstream(root / "Resources" / "Credits.json") << "{}";
        std::ofstream(root / "Resources" / "Levels" / "Level_Farmhouse.json") << "{}";
        // The old working directory is saved before the switch so TearDown can leave root before
        // deleting it.
        previous = fs::current_path();
        fs::current_path(root);
    }

    void TearDown() override
    {
        // Reset before root is removed, because a test may have pointed the game folder at it.
        GameFolder().clear();
        fs::current_path(previous);
        fs::remove_all(root);
    }
};
}

TEST_F(CaseInsensitivePathTest, ResolvesEachComponentIgnoringCase)
{
    struct Case
    {
        const char* written;
        const char* resolved;
    } cases[] = {
        {"Resources/Credits.json", "Resources/Credits.json"},
        {"Resources/credits.json", "Resources/Credits.json"},
        {"resources/CREDITS.JSON", "Resources/Credits.json"},
        {"RESOURCES/levels/level_farmhouse.json", "Resources/Levels/Level_Farmhouse.json"},
        {"./Resources/LEVELS/Level_Farmhouse.json", "./Resources/Levels/Level_Farmhouse.json"},
        // Unresolvable paths come back as written, so the caller's error names them.
        {"Resources/Missing.json", "Resources/Missing.json"},
        {"Resources/Nowhere/credits.json", "Resources/Nowhere/credits.json"},
        {"Resources/credits.json/more", "Resources/credits.json/more"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePathIgnoringCase(c.written), c.resolved) << c.written;

    // The same inside the game folder, from another working directory; the answer stays
    // relative, as written.
    GameFolder() = root;
    // Away from root, only the game folder can make these relative paths resolve. The answers stay
    // relative, e.g. "resources/CREDITS.JSON" still gives "Resources/Credits.json".
    fs::current_path(fs::temp_directory_path());
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePathIgnoringCase(c.written), c.resolved) << "in the game folder: " << c.written;
}

TEST_F(CaseInsensitivePathTest, ResolvesAbsolutePaths)
{
    const std::string written = (root / "resources" / "credits.JSON").string();
    // The expected value uses generic_string, so the result carries forward slashes; only the last
    // two components differ in case from what was written.
    EXPECT_EQ(ResolvePathIgnoringCase(written), (root / "Resources" / "Credits.json").generic_string());
}

TEST_F(CaseInsensitivePathTest, ExactSpellingWinsOverOtherCases)
{
    // With these two files, three entries in Resources match "credits.json" when case is ignored.
    std::ofstream(root / "Resources" / "credits.json") << "{}";
    std::ofstream(root / "Resources" / "CREDITS.json") << "{}";
    // An entry spelled exactly as written is returned unchanged, although others match ignoring
    // case.
    EXPECT_EQ(ResolvePathIgnoringCase("Resources/credits.json"), "Resources/credits.json");
    EXPECT_EQ(ResolvePathIgnoringCase("Resources/Credits.json"), "Resources/Credits.json");
    // No exact entry: the first by raw bytes among the matches.
    EXPECT_EQ(ResolvePathIgnoringCase("Resources/cREDITS.json"), "Resources/CREDITS.json");
}
