#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The engineers' map (docs/ARCHITECTURE.md) is only worth reading while every file and folder it
// names is where it says. These tests read the names out of its code spans and blocks and look
// each one up in the source tree.

namespace
{
// Top-level folders of the repository whose files the map may name. Anything else in a code span
// (build/ outputs, commands, class names, a user's home) is not a path of the source tree.
const std::vector<std::string> SourceFolders = {"engine", "game", "entry", "tests", "bench", "tools",
                                                "scripts", "Resources", "docs", ".ci"};
// A bare file name with one of these endings must be some file of the tree.
const std::vector<std::string> SourceEndings = {".h", ".cpp", ".cmake", ".py", ".sh"};

bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool IsPathCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::string("_./*<>+-").find(c) != std::string::npos;
}

// "tests/fixtures/fuzz/<loader>/" names every folder there: a placeholder is a wildcard.
std::string PlaceholdersAsWildcards(const std::string& token)
{
    std::string pattern;
    bool inPlaceholder = false;
    for (char c : token)
    {
        if (c == '<')
        {
            inPlaceholder = true;
            pattern += '*';
        }
        else if (c == '>')
            inPlaceholder = false;
        else if (!inPlaceholder)
            pattern += c;
    }
    return pattern;
}

bool NamesSourcePath(const std::string& token)
{
    if (token.find('/') != std::string::npos)
        return std::any_of(SourceFolders.begin(), SourceFolders.end(),
                           [&](const std::string& folder) { return token.rfind(folder + "/", 0) == 0; });
    return std::any_of(SourceEndings.begin(), SourceEndings.end(),
                       [&](const std::string& ending) { return EndsWith(token, ending); });
}

// The paths a stretch of code names: runs of path characters, cut free of the sentence's dots.
void CollectPaths(const std::string& code, std::set<std::string>& paths)
{
    std::size_t at = 0;
    while (at < code.size())
    {
        if (!IsPathCharacter(code[at]))
        {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < code.size() && IsPathCharacter(code[end]))
            ++end;
        std::string token = code.substr(at, end - at);
        while (!token.empty() && token.back() == '.')
            token.pop_back();
        if (NamesSourcePath(token))
            paths.insert(PlaceholdersAsWildcards(token));
        at = end;
    }
}

// Every path named in the text's code: inline `spans` and ``` fenced blocks.
std::set<std::string> PathsNamedIn(const std::string& markdown)
{
    std::set<std::string> paths;
    std::istringstream lines(markdown);
    std::string line;
    bool fenced = false;
    while (std::getline(lines, line))
    {
        if (line.rfind("```", 0) == 0)
        {
            fenced = !fenced;
            continue;
        }
        if (fenced)
        {
            CollectPaths(line, paths);
            continue;
        }
        std::size_t open = line.find('`');
        while (open != std::string::npos)
        {
            const std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos)
                break;
            CollectPaths(line.substr(open + 1, close - open - 1), paths);
            open = line.find('`', close + 1);
        }
    }
    return paths;
}

// Every file and folder of the source tree, relative to its root ('/' separated, folders with a
// trailing '/'); build folders and git's own are not part of it.
std::vector<std::string> SourceTree(const fs::path& root)
{
    std::vector<std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        const std::string name = it->path().filename().string();
        if (it.depth() == 0 && it->is_directory() && (name.rfind("build", 0) == 0 || name == ".git"))
        {
            it.disable_recursion_pending();
            continue;
        }
        std::string relative = fs::relative(it->path(), root).generic_string();
        if (it->is_directory())
            relative += '/';
        entries.push_back(relative);
    }
    return entries;
}

bool Exists(const std::string& path, const std::vector<std::string>& tree)
{
    const bool bareName = path.find('/') == std::string::npos;
    return std::any_of(tree.begin(), tree.end(), [&](const std::string& entry) {
        if (bareName)
        {
            const std::string name = entry.substr(entry.find_last_of('/', entry.size() - 2) + 1);
            return fnmatch(path.c_str(), name.c_str(), 0) == 0;
        }
        // "engine/core" and "engine/core/" both name the folder.
        const std::string folder = EndsWith(path, "/") ? path : path + "/";
        return fnmatch(path.c_str(), entry.c_str(), FNM_PATHNAME) == 0 ||
               fnmatch(folder.c_str(), entry.c_str(), FNM_PATHNAME) == 0;
    });
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}

TEST(ArchitectureMap, ReadsPathsFromCodeAndLeavesTheRestAlone)
{
    const std::string markdown = "The frame starts in `entry/main.cpp`, then `engine/core/Coordinator.cpp`.\n"
                                 "Run `cmake --build build --target test_tools` and `build/duskvane`.\n"
                                 "Prose engine/core/NotInCode.h is not checked; nor is `Coordinator::Update`.\n"
                                 "Fuzz seeds: `tests/fixtures/fuzz/<loader>/`; players `tests/support/game/*LevelPlay*`;\n"
                                 "split as `sRendererSystem*.cpp`, settings at `~/Documents/Duskvane/config.json`.\n"
                                 "```\n"
                                 "engine/renderer/        the renderer\n"
                                 "```\n";
    EXPECT_THAT(PathsNamedIn(markdown),
                testing::UnorderedElementsAre("entry/main.cpp", "engine/core/Coordinator.cpp", "tests/fixtures/fuzz/*/",
                                              "tests/support/game/*LevelPlay*", "sRendererSystem*.cpp",
                                              "engine/renderer/"));
}

TEST(ArchitectureMap, LooksUpFilesFoldersPatternsAndBareNames)
{
    const std::vector<std::string> tree = {"engine/", "engine/core/", "engine/core/Coordinator.cpp",
                                           "engine/renderer/", "engine/renderer/sRendererSystemDraws.cpp",
                                           "tests/", "tests/fixtures/", "tests/fixtures/fuzz/",
                                           "tests/fixtures/fuzz/scene/"};
    const struct
    {
        std::string path;
        bool exists;
    } cases[] = {
        {"engine/core/Coordinator.cpp", true},
        {"engine/core", true},
        {"engine/core/", true},
        {"engine/core/Coordinator.h", false},
        {"engine/Coordinator.cpp", false},
        {"engine/*/Coordinator.cpp", true},
        {"engine/renderer/sRendererSystem*.cpp", true},
        {"tests/fixtures/fuzz/*/", true},
        {"tests/fixtures/scenes/*/", false},
        {"sRendererSystem*.cpp", true},
        {"Coordinator.cpp", true},
        {"GameServices.cpp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Exists(c.path, tree), c.exists) << c.path;
}

TEST(ArchitectureMap, EveryPathTheMapNamesExists)
{
    const fs::path root = DUSKVANE_SOURCE_DIR;
    const std::string map = ReadFile(root / "docs/ARCHITECTURE.md");
    ASSERT_FALSE(map.empty()) << "docs/ARCHITECTURE.md is missing or empty";
    const std::set<std::string> named = PathsNamedIn(map);
    ASSERT_GT(named.size(), 20u) << "the map names hardly any files: is it still a map of the code?";

    const std::vector<std::string> tree = SourceTree(root);
    std::vector<std::string> missing;
    for (const std::string& path : named)
        if (!Exists(path, tree))
            missing.push_back(path);
    std::string list;
    for (const std::string& path : missing)
        list += "\n  " + path;
    EXPECT_TRUE(missing.empty()) << "docs/ARCHITECTURE.md names " << missing.size()
                                 << " paths that are not in the source tree:" << list;
}
