#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The engine's folders include one way. The engineers' map (docs/ARCHITECTURE.md) lists, under
// "What each engine folder may include", every engine folder followed by the folders its files
// may include; these tests read that list and hold every include of the engine to it.

namespace
{
const std::string ListHeading = "### What each engine folder may include";

// Folder -> the folders it may include. Folders are written "engine/core/" (with the slash).
using IncludeRules = std::map<std::string, std::set<std::string>>;

// One include of the engine: the file, its line, and the engine file it names.
struct Include
{
    std::string file;
    int line = 0;
    std::string target;
};

std::string AsFolder(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The first fenced block after the heading: each line names a folder, then the folders it may
// include; words that are not engine folders ("nothing") are read past.
IncludeRules ReadIncludeRules(const std::string& markdown, std::string& error)
{
    IncludeRules rules;
    const std::size_t heading = markdown.find(ListHeading);
    if (heading == std::string::npos)
    {
        error = "no heading \"" + ListHeading + "\"";
        return rules;
    }
    std::istringstream lines(markdown.substr(heading + ListHeading.size()));
    std::string line;
    bool fenced = false;
    while (std::getline(lines, line))
    {
        if (line.rfind("```", 0) == 0)
        {
            if (fenced)
                return rules;
            fenced = true;
            continue;
        }
        if (!fenced)
        {
            if (line.rfind("#", 0) == 0)
                break;
            continue;
        }
        std::istringstream words(line);
        std::string word;
        std::string folder;
        while (words >> word)
        {
            if (word.rfind("engine/", 0) != 0)
                continue;
            if (folder.empty())
            {
                folder = AsFolder(word);
                if (rules.count(folder) != 0)
                {
                    error = folder + " is listed twice";
                    return {};
                }
                rules[folder];
            }
            else
                rules[folder].insert(AsFolder(word));
        }
    }
    error = fenced ? "the list's block is not closed" : "no list in a ``` block after the heading";
    return {};
}

// The listed folder a file of the engine lies in: the longest that holds it ("" for none).
std::string FolderOf(const std::string& file, const IncludeRules& rules)
{
    std::string best;
    for (const auto& [folder, allowed] : rules)
        if (file.rfind(folder, 0) == 0 && folder.size() > best.size())
            best = folder;
    return best;
}

// The top-level engine folder that holds a listed folder: "engine/platform/" for
// "engine/platform/window/", "engine/core/" for itself.
std::string TopLevelOf(const std::string& folder)
{
    return folder.substr(0, folder.find('/', std::string("engine/").size()) + 1);
}

// The rules with every folder counted as its top-level folder: what the folders inside one may
// include, gathered, less their includes of each other.
IncludeRules ByTopLevel(const IncludeRules& rules)
{
    IncludeRules top;
    for (const auto& [folder, allowed] : rules)
    {
        std::set<std::string>& into = top[TopLevelOf(folder)];
        for (const std::string& other : allowed)
            if (TopLevelOf(other) != TopLevelOf(folder))
                into.insert(TopLevelOf(other));
    }
    return top;
}

// Every cycle among the allowed includes, written "a -> b -> a": a walk over them that comes back
// to a folder on its own path.
std::vector<std::string> CyclesOf(const IncludeRules& rules)
{
    std::vector<std::string> cycles;
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : rules.at(folder))
        {
            if (rules.count(next) == 0)
                continue;
            if (state[next] == 1)
            {
                std::string cycle;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    cycle += *it + " -> ";
                cycles.push_back(cycle + next);
            }
            else if (state[next] == 0)
                visit(next);
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, allowed] : rules)
        if (state[folder] == 0)
            visit(folder);
    return cycles;
}

// Every fault of the includes against the rules, one line each: a folder allowed to include one
// the map does not list, a file in no listed folder, an include the map does not allow, two
// folders that include each other, a cycle among the allowed includes themselves, and the same
// two faults between top-level folders (engine/<name>/), whichever folders inside them include
// or are allowed to include the other. Where the listed folders themselves already include each
// other, or the list already has a cycle, that fault is not told again for their top-level folders.
std::vector<std::string> CheckIncludes(const IncludeRules& rules, const std::vector<std::string>& files,
                                       const std::vector<Include>& includes)
{
    std::vector<std::string> faults;
    for (const auto& [folder, allowed] : rules)
        for (const std::string& other : allowed)
            if (rules.count(other) == 0)
                faults.push_back(folder + " may include " + other + ", which the list does not name");

    for (const std::string& file : files)
        if (FolderOf(file, rules).empty())
            faults.push_back(file + " lies in no folder the list names");

    std::set<std::pair<std::string, std::string>> used;
    for (const Include& include : includes)
    {
        const std::string from = FolderOf(include.file, rules);
        const std::string to = FolderOf(include.target, rules);
        if (from.empty() || to.empty() || from == to)
            continue;
        used.insert({from, to});
        if (rules.at(from).count(to) == 0)
            faults.push_back(include.file + ":" + std::to_string(include.line) + " includes " + include.target + " (" +
                             from + " may not include " + to + ")");
    }
    std::set<std::pair<std::string, std::string>> usedTop;
    std::set<std::pair<std::string, std::string>> toldTop;
    for (const auto& [from, to] : used)
    {
        const std::string fromTop = TopLevelOf(from);
        const std::string toTop = TopLevelOf(to);
        if (fromTop != toTop)
            usedTop.insert({fromTop, toTop});
        if (from < to && used.count({to, from}) != 0)
        {
            faults.push_back(from + " and " + to + " include each other");
            toldTop.insert({std::min(fromTop, toTop), std::max(fromTop, toTop)});
        }
    }
    for (const auto& [from, to] : usedTop)
        if (from < to && usedTop.count({to, from}) != 0 && toldTop.count({from, to}) == 0)
            faults.push_back(from + " and " + to + " include each other through the folders inside them");

    const std::vector<std::string> cycles = CyclesOf(rules);
    for (const std::string& cycle : cycles)
        faults.push_back("the list allows a cycle: " + cycle);
    if (cycles.empty())
        for (const std::string& cycle : CyclesOf(ByTopLevel(rules)))
            faults.push_back("the list allows a cycle between top-level folders: " + cycle);
    return faults;
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every source file of the engine (relative to the root) and every include of it that names an
// engine file, written from the root ("engine/...") or from the including file's folder.
void ReadEngine(const fs::path& root, std::vector<std::string>& files, std::vector<Include>& includes)
{
    const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "engine"))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        files.push_back(file);
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        for (int number = 1; std::getline(in, line); ++number)
        {
            if (!std::regex_search(line, match, includeLine))
                continue;
            std::string target = match[1].str();
            if (target.rfind("engine/", 0) != 0)
            {
                const fs::path beside = (fs::path(file).parent_path() / target).lexically_normal();
                if (!fs::exists(root / beside))
                    continue;
                target = beside.generic_string();
            }
            includes.push_back({file, number, target});
        }
    }
}

// One object file of the engine: the source it was made from ("engine/core/Assert.cpp"), the
// symbols it defines for the others (weak ones, which every object using an inline function
// holds, are not counted) and those it needs from elsewhere.
struct EngineObject
{
    std::string source;
    std::set<std::string> defines;
    std::set<std::string> needs;
};

std::string Demangled(const std::string& symbol)
{
    int status = 0;
    char* const demangled = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
    const std::unique_ptr<char, decltype(&std::free)> name(demangled, &std::free);
    return status == 0 && name != nullptr ? std::string(name.get()) : symbol;
}

// Every fault of the objects of the folders given against the rules, at link time: a symbol one
// of them needs that only an object of a folder it may not include defines.
std::vector<std::string> CheckLinks(const IncludeRules& rules, const std::vector<EngineObject>& objects,
                                    const std::vector<std::string>& checked)
{
    std::map<std::string, std::vector<const EngineObject*>> definers;
    for (const EngineObject& object : objects)
        for (const std::string& symbol : object.defines)
            definers[symbol].push_back(&object);
    std::vector<std::string> faults;
    for (const EngineObject& object : objects)
    {
        const std::string from = FolderOf(object.source, rules);
        if (std::none_of(checked.begin(), checked.end(),
                         [&](const std::string& folder) { return from.rfind(folder, 0) == 0; }))
            continue;
        for (const std::string& symbol : object.needs)
        {
            const auto found = definers.find(symbol);
            if (found == definers.end())
                continue;
            for (const EngineObject* definer : found->second)
            {
                const std::string to = FolderOf(definer->source, rules);
                if (to != from && rules.at(from).count(to) == 0)
                    faults.push_back(object.source + " needs " + Demangled(symbol) + ", defined in " + definer->source +
                                     " (" + from + " may not include " + to + ")");
            }
        }
    }
    return faults;
}

// The engine's objects named one a line in the file (the build writes it), read through one nm.
std::vector<EngineObject> ReadEngineObjects(const fs::path& list, std::string& error)
{
    std::ifstream in(list);
    if (!in)
    {
        error = "cannot read " + list.string();
        return {};
    }
    const std::string marker = "duskvane_engine.dir/";
    std::vector<EngineObject> objects;
    std::map<std::string, std::size_t> byPath;
    std::string command = "nm -P -A";
    for (std::string path; std::getline(in, path);)
    {
        if (path.empty())
            continue;
        const std::size_t at = path.find(marker);
        if (at == std::string::npos || path.size() < 2 || path.compare(path.size() - 2, 2, ".o") != 0 ||
            path.find('\'') != std::string::npos)
        {
            error = "not an object of the engine: " + path;
            return {};
        }
        EngineObject object;
        const std::string inside = path.substr(at + marker.size(), path.size() - at - marker.size() - 2);
        object.source = fs::path(inside).lexically_normal().generic_string();
        byPath[path] = objects.size();
        objects.push_back(std::move(object));
        command += " '" + path + "'";
    }
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
    {
        error = "cannot run nm";
        return {};
    }
    std::string output;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    if (pclose(pipe) != 0)
    {
        error = "nm: " + output.substr(0, 2000);
        return {};
    }
    // "object: symbol type value size", one symbol a line.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        const std::size_t colon = line.find(": ");
        const auto object = colon == std::string::npos ? byPath.end() : byPath.find(line.substr(0, colon));
        if (object == byPath.end())
            continue;
        std::istringstream words(line.substr(colon + 2));
        std::string symbol;
        std::string type;
        if (!(words >> symbol >> type) || type.size() != 1)
            continue;
        if (type == "U")
            objects[object->second].needs.insert(symbol);
        else if (std::string("TDBRGS").find(type[0]) != std::string::npos)
            objects[object->second].defines.insert(symbol);
    }
    return objects;
}

std::string Lines(const std::vector<std::string>& faults)
{
    std::string list;
    for (const std::string& fault : faults)
        list += "\n  " + fault;
    return list;
}
}

TEST(EngineLayers, ReadsTheListUnderItsHeading)
{
    const std::string markdown = "## Layers\n"
                                 "```\nengine/elsewhere/  engine/core/\n```\n" + ListHeading + "\n\n"
                                 "Each folder, then what it may include:\n\n"
                                 "```\n"
                                 "engine/os/seam/   nothing\n"
                                 "engine/core/      engine/os/seam/\n"
                                 "engine/renderer   engine/core engine/os/seam/\n"
                                 "```\n"
                                 "```\nengine/later/  engine/core/\n```\n";
    std::string error;
    const IncludeRules rules = ReadIncludeRules(markdown, error);
    EXPECT_EQ(error, "");
    const IncludeRules expected = {{"engine/os/seam/", {}},
                                   {"engine/core/", {"engine/os/seam/"}},
                                   {"engine/renderer/", {"engine/core/", "engine/os/seam/"}}};
    EXPECT_EQ(rules, expected);
}

TEST(EngineLayers, ASpoiledListIsNamed)
{
    const struct
    {
        std::string markdown;
        std::string error;
    } cases[] = {
        {"## Layers\n```\nengine/core/\n```\n", "no heading \"" + ListHeading + "\""},
        {ListHeading + "\nno block\n## Next\n```\nengine/core/\n```\n", "no list in a ``` block after the heading"},
        {ListHeading + "\n```\nengine/core/\n", "the list's block is not closed"},
        {ListHeading + "\n```\nengine/core/\nengine/core  engine/paths/\n```\n", "engine/core/ is listed twice"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_TRUE(ReadIncludeRules(c.markdown, error).empty()) << c.markdown;
        EXPECT_EQ(error, c.error) << c.markdown;
    }
}

TEST(EngineLayers, FindsEveryKindOfFault)
{
    const IncludeRules rules = {{"engine/core/", {"engine/os/seam/"}},
                                {"engine/os/seam/", {}},
                                {"engine/platform/", {"engine/core/", "engine/os/seam/"}},
                                {"engine/platform/sound/", {"engine/platform/"}},
                                {"engine/renderer/", {"engine/core/", "engine/platform/"}}};
    const std::vector<std::string> files = {"engine/core/Coordinator.h", "engine/os/seam/Platform.h",
                                            "engine/platform/window/Window.cpp", "engine/platform/sound/Voices.cpp",
                                            "engine/renderer/Draw.cpp"};
    // The tree as it once stood: core on a folder inside the platform's, which stands on core.
    const IncludeRules coreInsidePlatform = {{"engine/core/", {"engine/platform/native/"}},
                                             {"engine/platform/native/", {}},
                                             {"engine/platform/window/", {"engine/core/", "engine/platform/native/"}}};
    const struct
    {
        std::string name;
        IncludeRules rules;
        std::vector<std::string> files;
        std::vector<Include> includes;
        std::vector<std::string> faults;
    } cases[] = {
        {"allowed includes, the longest folder counts",
         rules,
         files,
         {{"engine/platform/window/Window.cpp", 3, "engine/os/seam/Platform.h"},
          {"engine/platform/sound/Voices.cpp", 2, "engine/platform/window/Window.h"},
          {"engine/renderer/Draw.cpp", 4, "engine/platform/window/Window.h"},
          {"engine/core/Coordinator.h", 5, "engine/core/Json.h"}},
         {}},
        {"an include the list does not allow",
         rules,
         files,
         {{"engine/core/Coordinator.h", 7, "engine/renderer/ScreenFit.h"},
          {"engine/platform/sound/Voices.cpp", 2, "engine/os/seam/Platform.h"}},
         {"engine/core/Coordinator.h:7 includes engine/renderer/ScreenFit.h (engine/core/ may not include "
          "engine/renderer/)",
          "engine/platform/sound/Voices.cpp:2 includes engine/os/seam/Platform.h (engine/platform/sound/ may not "
          "include engine/os/seam/)"}},
        {"two folders that include each other: the bottom one including core",
         rules,
         files,
         {{"engine/os/seam/Platform.h", 2, "engine/core/Assert.h"},
          {"engine/core/Coordinator.h", 3, "engine/os/seam/Platform.h"}},
         {"engine/os/seam/Platform.h:2 includes engine/core/Assert.h (engine/os/seam/ may not include engine/core/)",
          "engine/core/ and engine/os/seam/ include each other"}},
        {"two top-level folders that include each other through the folders inside them",
         rules,
         files,
         {{"engine/platform/sound/Voices.cpp", 2, "engine/renderer/Draw.h"},
          {"engine/renderer/Draw.cpp", 4, "engine/platform/window/Window.h"}},
         {"engine/platform/sound/Voices.cpp:2 includes engine/renderer/Draw.h (engine/platform/sound/ may not "
          "include engine/renderer/)",
          "engine/platform/ and engine/renderer/ include each other through the folders inside them"}},
        {"includes each allowed, between top-level folders that include each other",
         coreInsidePlatform,
         {"engine/core/GameSettings.h", "engine/platform/native/FolderLock.h", "engine/platform/window/Window.cpp"},
         {{"engine/core/GameSettings.h", 2, "engine/platform/native/FolderLock.h"},
          {"engine/platform/window/Window.cpp", 9, "engine/core/Assert.h"}},
         {"engine/core/ and engine/platform/ include each other through the folders inside them",
          "the list allows a cycle between top-level folders: engine/core/ -> engine/platform/ -> engine/core/"}},
        {"a file in no listed folder",
         rules,
         {"engine/core/Coordinator.h", "engine/editor/Panel.cpp"},
         {},
         {"engine/editor/Panel.cpp lies in no folder the list names"}},
        {"a list that allows a cycle or names an unlisted folder",
         {{"engine/core/", {"engine/platform/"}},
          {"engine/platform/", {"engine/renderer/"}},
          {"engine/renderer/", {"engine/core/", "engine/editor/"}}},
         {},
         {},
         {"engine/renderer/ may include engine/editor/, which the list does not name",
          "the list allows a cycle: engine/core/ -> engine/platform/ -> engine/renderer/ -> engine/core/"}},
        {"a list whose bottom folder may include core",
         {{"engine/core/", {"engine/os/seam/"}}, {"engine/os/seam/", {"engine/core/"}}},
         {},
         {},
         {"the list allows a cycle: engine/core/ -> engine/os/seam/ -> engine/core/"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckIncludes(c.rules, c.files, c.includes), c.faults) << c.name;
}

TEST(EngineLayers, EveryEngineIncludeIsOneTheMapAllows)
{
    const fs::path root = DUSKVANE_SOURCE_DIR;
    std::string error;
    const IncludeRules rules = ReadIncludeRules(ReadFile(root / "docs/ARCHITECTURE.md"), error);
    ASSERT_EQ(error, "") << "docs/ARCHITECTURE.md";
    ASSERT_GE(rules.size(), 8u) << "the list names hardly any folders";

    std::vector<std::string> files;
    std::vector<Include> includes;
    ReadEngine(root, files, includes);
    ASSERT_GT(files.size(), 100u) << "the walk found the engine's sources";
    ASSERT_GT(includes.size(), 300u) << "the walk found the engine's includes";

    const std::vector<std::string> faults = CheckIncludes(rules, files, includes);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults against the map's list of includes:" << Lines(faults);
}

TEST(EngineLayers, FindsSymbolsNeededFromAFolderNotAllowed)
{
    const IncludeRules rules = {{"engine/os/seam/", {}},
                                {"engine/core/", {"engine/os/seam/"}},
                                {"engine/platform/window/", {"engine/core/", "engine/os/seam/"}}};
    // _Z15CurrentPlatformv is CurrentPlatform().
    const EngineObject assertObject{"engine/core/Assert.cpp", {"_Z10AssertFailbRKSs"}, {"_Z15CurrentPlatformv"}};
    const struct
    {
        std::string name;
        std::vector<EngineObject> objects;
        std::vector<std::string> faults;
    } cases[] = {
        {"defined in the seam below",
         {assertObject, {"engine/os/seam/Platform.cpp", {"_Z15CurrentPlatformv"}, {}}},
         {}},
        {"defined above, in the window",
         {assertObject, {"engine/platform/window/CurrentPlatform.cpp", {"_Z15CurrentPlatformv"}, {}}},
         {"engine/core/Assert.cpp needs CurrentPlatform(), defined in engine/platform/window/CurrentPlatform.cpp "
          "(engine/core/ may not include engine/platform/window/)"}},
        {"a folder not checked needs core",
         {assertObject, {"engine/platform/window/Window.cpp", {}, {"_Z10AssertFailbRKSs"}}},
         {}},
        {"defined by nobody in the engine (a library)", {assertObject}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckLinks(rules, c.objects, {"engine/core/", "engine/os/"}), c.faults) << c.name;
}

// The bottom of the engine stands on what the map lets it include at link time too: one static
// library holds every folder, so a symbol defined above would link today and leave core unable to
// be built or tested without the folders above it.
TEST(EngineLayers, CoreAndTheOsFoldersNeedNothingDefinedAboveThem)
{
    const fs::path root = DUSKVANE_SOURCE_DIR;
    std::string error;
    const IncludeRules rules = ReadIncludeRules(ReadFile(root / "docs/ARCHITECTURE.md"), error);
    ASSERT_EQ(error, "") << "docs/ARCHITECTURE.md";
    const std::vector<EngineObject> objects = ReadEngineObjects(DUSKVANE_ENGINE_OBJECTS, error);
    ASSERT_EQ(error, "");
    ASSERT_GT(objects.size(), 100u) << "the engine's objects were read";
    const auto core = std::find_if(objects.begin(), objects.end(), [](const EngineObject& object) {
        return object.source == "engine/core/Assert.cpp";
    });
    ASSERT_NE(core, objects.end());
    ASSERT_FALSE(core->needs.empty()) << "nm read the symbols of engine/core/Assert.cpp";

    const std::vector<std::string> faults = CheckLinks(rules, objects, {"engine/core/", "engine/os/"});
    EXPECT_TRUE(faults.empty()) << faults.size() << " symbols needed from above:" << Lines(faults);
}
