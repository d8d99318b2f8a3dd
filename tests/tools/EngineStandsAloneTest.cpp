#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The engine asks the game only through the services it declares itself: no engine file may
// include a game header, or the engine could no longer be built, tested or reused on its own.
TEST(EngineStandsAlone, NoEngineFileIncludesAGameHeader)
{
    const fs::path engine = fs::path(DUSKVANE_SOURCE_DIR) / "engine";
    ASSERT_TRUE(fs::is_directory(engine)) << engine;
    const std::regex gameInclude(R"(^\s*#\s*include\s*[<"]game/)");
    std::vector<std::string> offenders;
    std::size_t filesRead = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(engine))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        ++filesRead;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, gameInclude))
                offenders.push_back(fs::relative(entry.path(), DUSKVANE_SOURCE_DIR).string() + ":" +
                                    std::to_string(number) + ": " + line);
    }
    EXPECT_GT(filesRead, 50u) << "the walk found the engine's sources";
    std::string list;
    for (const std::string& offender : offenders)
        list += "\n  " + offender;
    EXPECT_TRUE(offenders.empty()) << "engine files that include game headers:" << list;
}
