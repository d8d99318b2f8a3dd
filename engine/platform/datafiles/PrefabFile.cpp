/*
 * Serves prefabs from one cache for the whole process. LoadPrefabFile fills in its path and text,
 * LoadedCache parses that text once, and InstantiatePrefab and GetPrefabNames walk its "prefab"
 * array inside a JsonFileScope, so JSON errors name the prefab file. If nothing has loaded the
 * file yet, the first lookup loads the coordinator's PrefabPath. ResetPrefabCache puts every field
 * back to its starting value, so the next lookup reads and parses again.
 */
#include "engine/platform/datafiles/PrefabFile.h"

#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/EntityAtWork.h"
#include "engine/core/Json.h"
#include "engine/core/LoadingPlace.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/os/files/CaseInsensitivePath.h"
#include "engine/os/files/GameFolder.h"
#include "engine/platform/datafiles/SceneFile.h"
#include <cstdio>
#include <filesystem>


namespace
{
// problem is the parse error text, empty on success; parsed turns true after one parse attempt,
// whether it worked or not.
struct PrefabCache
{
    std::string path;
    std::string text;
    rapidjson::Document document;
    std::string problem;
    bool parsed = false;
};

PrefabCache& Cache()
{
    static PrefabCache cache;
    return cache;
}

// The cached file, read and parsed at the first call.
PrefabCache& LoadedCache(Coordinator& coordinator)
{
    PrefabCache& cache = Cache();
    if (!cache.parsed)
    {
        // Empty text means nothing was loaded; a file loaded earlier is used as is, whatever
        // PrefabPath names now.
        if (cache.text.empty())
            LoadPrefabFile(coordinator.PrefabPath);
        cache.problem = Json::ParseText(cache.text, cache.document);
        // Set even after a failed parse, so a bad file is not parsed again and its problem is
        // raised at each use instead.
        cache.parsed = true;
    }
    return cache;
}

// The "prefab" array; the caller holds the file's JsonFileScope.
const rapidjson::Value& Entries(const PrefabCache& cache)
{
    // Raised here rather than at parse time, so the error falls inside the caller's JsonFileScope.
    if (!cache.problem.empty())
        JsonAssertFail(cache.problem);
    return Json::Array(cache.document, "prefab");
}

std::string PrefabName(const rapidjson::Value& entry)
{
    if (!entry.IsObject())
        Json::Error("prefab", "entries must be objects");
    return Json::String(Json::Object(entry, "Identifier"), "type");
}
}

Entity InstantiatePrefab(Coordinator& coordinator, const std::string& name)
{
    // The file being read when the request came: the scene placing its cursor.
    const std::string askingFile = JsonFileScope::Current();
    LoadingPlace place("the prefab \"" + name + "\" of " + coordinator.PrefabPath);
    PrefabCache& cache = LoadedCache(coordinator);
    {
        // The block ends the prefab file's scope before the not-found assert below is built.
        JsonFileScope scope(cache.path);
        for (const rapidjson::Value& entry : Entries(cache).GetArray())
        {
            if (PrefabName(entry) != name)
                continue;
            const Entity entity = EntityFromJson(coordinator, entry, "prefab \"" + name + "\" in " + cache.path);
            // A prefab's name can repeat one already in the scene, so names are made unique after
            // each instantiation.
            coordinator.GetSystem<sIdentifierSystem>()->MakeNamesUnique(coordinator);
            return entity;
        }
    }
    // The message names the entity being worked on first, then the scene file read when the
    // request came, captured before the prefab scope opened, then the running scene.
    std::string askedBy = EntityAtWork::AskedBy();
    if (askedBy.empty())
        askedBy = askingFile.empty() ? "Asked for while the scene " + coordinator.CurrentScene + " ran"
                                     : "Asked for by the scene " + askingFile;
    Assert("PREFAB \"" + name + "\" NOT FOUND",
           "The prefab file " + cache.path + " holds no prefab named \"" + name + "\".\n" + askedBy + ".");
}

std::vector<std::string> GetPrefabNames(Coordinator& coordinator)
{
    PrefabCache& cache = LoadedCache(coordinator);
    JsonFileScope scope(cache.path);
    std::vector<std::string> names;
    // A parse problem is raised before any name is collected.
    for (const rapidjson::Value& entry : Entries(cache).GetArray())
        names.push_back(PrefabName(entry));
    return names;
}

void LoadPrefabFile(const std::string& path)
{
    PrefabCache& cache = Cache();
    // The resolved path is stored before reading, so a read error names the file actually looked
    // up.
    cache.path = ResolvePathIgnoringCase(path);
    const std::string problem = Json::ReadFileText(cache.path, cache.text);
    if (!problem.empty())
    {
        JsonFileScope scope(cache.path);
        JsonAssertFail(problem);
    }
}

void ResetPrefabCache()
{
    PrefabCache& cache = Cache();
    cache.path.clear();
    cache.text.clear();
    // A fresh Document drops the parsed content along with any error state.
    cache.document = rapidjson::Document();
    cache.problem.clear();
    cache.parsed = false;
}
