#include "support/MachineSkip.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// A test skips only for a reason of the machine, through SKIP_FOR_MACHINE
// (tests/support/MachineSkip.h): ctest counts a program whose cases skipped as passed, so a skip
// for anything else (a level that did not load, a missing scene) would hide a failure. This reads
// every source file under tests/ and fails on any other way to skip a case.

namespace
{
bool IsSource(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".cpp" || extension == ".h" || extension == ".cmake" || path.filename() == "CMakeLists.txt";
}

// Each line of the source files under the folder that holds one of the words, as
// "file:line: text" with the file relative to the folder.
std::vector<std::string> LinesHolding(const fs::path& folder, const std::vector<std::string>& words)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file() || !IsSource(entry.path()))
            continue;
        std::ifstream file(entry.path());
        std::string line;
        for (int number = 1; std::getline(file, line); ++number)
            for (const std::string& word : words)
                if (line.find(word) != std::string::npos)
                {
                    found.push_back(fs::relative(entry.path(), folder).string() + ":" + std::to_string(number) +
                                    ": " + line);
                    break;
                }
    }
    return found;
}
}

TEST(Skips, NoTestSkipsOtherThanThroughTheMachineReasonHelper)
{
    // GoogleTest's skip (also its skip result, which a hand-made skip would report) and a case
    // disabled by its name. The words are put together here, so that this file does not hold them.
    const std::vector<std::string> words = {std::string("GTEST_") + "SKIP", std::string("k") + "Skip",
                                            std::string("DISABLED") + "_"};
    const std::string helper = "support/MachineSkip.h:";
    bool helperSkips = false;
    std::ostringstream elsewhere;
    for (const std::string& line : LinesHolding(fs::path(DUSKVANE_SOURCE_DIR) / "tests", words))
    {
        if (line.rfind(helper, 0) == 0)
            helperSkips = true;
        else
            elsewhere << "  " << line << "\n";
    }
    // The helper's own skip is found, so nothing else is missed for want of reading.
    EXPECT_TRUE(helperSkips) << "no skip found in tests/" << helper;
    EXPECT_TRUE(elsewhere.str().empty()) << "a test skips only through SKIP_FOR_MACHINE "
                                            "(tests/support/MachineSkip.h), naming a reason of the machine:\n"
                                         << elsewhere.str();
}

namespace
{
// What SKIP_FOR_MACHINE made of the running test, caught before it reached the test.
struct SkipOutcome
{
    int parts = 0;
    bool skipped = false;
    bool failed = false;
    std::string message;
};

void SkipForLevelMissing(MachineReason reason)
{
    SKIP_FOR_MACHINE(reason, "level missing");
}

SkipOutcome OutcomeOf(MachineReason reason)
{
    testing::TestPartResultArray results;
    {
        const testing::ScopedFakeTestPartResultReporter catcher(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        SkipForLevelMissing(reason);
    }
    SkipOutcome outcome;
    outcome.parts = results.size();
    if (results.size() > 0)
    {
        const testing::TestPartResult& result = results.GetTestPartResult(0);
        outcome.skipped = result.skipped();
        outcome.failed = result.fatally_failed();
        outcome.message = result.message();
    }
    return outcome;
}
}

// A skip stands only for a reason the machine has: the helper probes it, and where the machine
// does not have it the test fails, naming the reason asked for and what the probe saw.
TEST(Skips, ASkipForAReasonTheMachineDoesNotHaveFails)
{
    for (const MachineReason reason : {MachineReason::SanitizerBuild, MachineReason::NoLargePages,
                                       MachineReason::NoMountNamespace, MachineReason::AccountFolderSettings})
    {
        const std::string text = MachineReasonText(reason);
        SCOPED_TRACE(text);
        std::string seen;
        const bool holds = MachineHasReason(reason, seen);
        EXPECT_FALSE(seen.empty());
        const SkipOutcome outcome = OutcomeOf(reason);
        ASSERT_EQ(outcome.parts, 1);
        if (holds)
        {
            EXPECT_TRUE(outcome.skipped);
            EXPECT_THAT(outcome.message, testing::StartsWith(text + ": level missing"));
        }
        else
        {
            EXPECT_TRUE(outcome.failed);
            EXPECT_THAT(outcome.message, testing::StartsWith("the reason given for the skip, " + text +
                                                             ", does not hold on this machine (" + seen +
                                                             "); the test found: level missing"));
        }
    }
    // The compiler's own word on the build, which the probe does not read: a build without a
    // sanitizer has no skip for one.
    EXPECT_EQ(OutcomeOf(MachineReason::SanitizerBuild).skipped, SanitizerBuild());
}

TEST(Skips, EachProbeReadsWhatTheMachineSays)
{
    const fs::path folder = fs::temp_directory_path() / ("duskvane_probes_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / ".config");
    const struct
    {
        const char* what;
        std::function<bool(std::string&)> probe;
        bool holds;
        std::string seen;
    } cases[] = {
        {"address and undefined",
         [](std::string& seen) { return SanitizerFlagsOwnTheHeap("-fsanitize=undefined,address", seen); }, true,
         "the build's flags hold -fsanitize=undefined,address"},
        {"thread", [](std::string& seen) { return SanitizerFlagsOwnTheHeap("-O2 -fsanitize=thread", seen); }, true,
         "the build's flags hold -fsanitize=thread"},
        {"undefined behaviour alone",
         [](std::string& seen) { return SanitizerFlagsOwnTheHeap("-fsanitize=undefined", seen); }, false,
         "the build's flags name no sanitizer of the heap (-fsanitize=undefined)"},
        {"no flags", [](std::string& seen) { return SanitizerFlagsOwnTheHeap("", seen); }, false,
         "the build's flags name no sanitizer of the heap"},
        {"large pages on advice",
         [&](std::string& seen) {
             std::ofstream(folder / "enabled") << "always [madvise] never\n";
             return LargePagesFileSaysNone(folder / "enabled", seen);
         },
         false, (folder / "enabled").string() + " reads \"always [madvise] never\""},
        {"large pages never",
         [&](std::string& seen) {
             std::ofstream(folder / "enabled") << "always madvise [never]\n";
             return LargePagesFileSaysNone(folder / "enabled", seen);
         },
         true, (folder / "enabled").string() + " reads \"always madvise [never]\""},
        {"no large-page file", [&](std::string& seen) { return LargePagesFileSaysNone(folder / "absent", seen); }, true,
         "no " + (folder / "absent").string()},
        {"no user-dirs.dirs", [&](std::string& seen) { return HomeHoldsFolderSettings(folder, seen); }, false,
         "no " + (folder / ".config" / "user-dirs.dirs").string()},
        {"a user-dirs.dirs of comments",
         [&](std::string& seen) {
             std::ofstream(folder / ".config" / "user-dirs.dirs") << "# XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n\n";
             return HomeHoldsFolderSettings(folder, seen);
         },
         false, (folder / ".config" / "user-dirs.dirs").string() + " sets no folder"},
        {"a user-dirs.dirs that sets a folder",
         [&](std::string& seen) {
             std::ofstream(folder / ".config" / "user-dirs.dirs")
                 << "# written by hand\nXDG_MUSIC_DIR=\"$HOME/Music\"\n";
             return HomeHoldsFolderSettings(folder, seen);
         },
         true, (folder / ".config" / "user-dirs.dirs").string() + " sets XDG_MUSIC_DIR"},
    };
    for (const auto& c : cases)
    {
        std::string seen;
        EXPECT_EQ(c.probe(seen), c.holds) << c.what;
        EXPECT_EQ(seen, c.seen) << c.what;
    }
    fs::remove_all(folder);
}
