#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
