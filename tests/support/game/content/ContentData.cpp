/*
 * Reads each data file into a rapidjson document and gives it a world of its own with the game
 * services and engine registrations. It builds each entity object there through EntityFromJson and
 * turns every failure into a ContentFinding instead of stopping. DataEntity keeps raw pointers
 * into its DataFile's document and world, so the DataFile must outlive its entities. ContentData
 * then gives rules views over the files: the scenes, the prefab file, prefab lookup by name and
 * one flat entity list.
 */
#include "support/game/content/ContentData.h"

#include "engine/core/Assert.h"
#include "engine/core/Identifier.h"
#include "engine/core/Json.h"
#include "engine/platform/datafiles/SceneFile.h"
#include "engine/startup/GameStartUp.h"
#include "game/flow/GameServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The JSON error's line naming the file and the key, else the last line.
std::string ComplaintLine(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::string last;
    // Empty lines are skipped, and the first matching line wins: "warn\nJSON ERROR in a.json
    // x\nend" gives the middle line, "a\nb\n\n" gives "b", and text with no line gives an empty
    // string.
    while (std::getline(lines, line))
    {
        if (line.rfind("JSON ERROR in ", 0) == 0)
            return line;
        if (!line.empty())
            last = line;
    }
    return last;
}

// Builds the entity as the scene loader does. The engine's complaint is an assert (the JSON
// error names the file and key on stderr only); it becomes the finding's text.
bool Build(DataFile& file, DataEntity& entity, std::vector<ContentFinding>& findings)
{
    // Saved before building, since a failed build may raise the engine's error flag; the old value
    // is put back afterwards.
    const bool errorFlag = ErrorFlag();
    std::string complaint;
    // Capture is ended after the try block, so both the normal path and the throwing path release
    // stderr before the finding is made.
    testing::internal::CaptureStderr();
    try
    {
        JsonFileScope scope(file.label);
        entity.id = EntityFromJson(*file.world, *entity.json);
    }
    catch (const std::exception& error)
    {
        complaint = error.what();
    }
    const std::string stderrText = testing::internal::GetCapturedStderr();
    // A complaint found here is a finding, not the end of the program.
    ErrorFlag() = errorFlag;
    // Success means nothing was thrown. Only then does the entity get its world, which is what
    // Built() tests, so a failed entity keeps a null world and every Get on it returns null.
    if (complaint.empty())
    {
        entity.world = file.world.get();
        return true;
    }
    // The text reads "the engine cannot build it: <what()> (<JSON error line>)", and the
    // parenthesis is dropped when stderr held nothing.
    const std::string detail = ComplaintLine(stderrText);
    findings.push_back({file.label, entity.Label(),
                        "the engine cannot build it: " + complaint + (detail.empty() ? "" : " (" + detail + ")")});
    return false;
}

// Reads the name straight from the JSON, without building, so an entity the engine rejects still
// has a name for its label and for FindPrefab.
std::string NameInJson(const rapidjson::Value& object)
{
    const rapidjson::Value* identifier = Json::Find(object, "Identifier");
    const rapidjson::Value* type = identifier == nullptr ? nullptr : Json::Find(*identifier, "type");
    return type != nullptr && type->IsString() ? type->GetString() : "";
}

// Always returns a DataFile, even on failure, so every file keeps its label and its place in
// ContentData. A file that cannot be opened or parsed, or that lacks its array, has no world and
// no entities, which is how CameraRule knows to skip it.
std::unique_ptr<DataFile> ReadFile(const fs::path& path, bool prefabFile, std::vector<ContentFinding>& findings)
{
    auto file = std::make_unique<DataFile>();
    file->label = DataFileLabel(path);
    file->prefabFile = prefabFile;
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        findings.push_back({file->label, "", "cannot be opened"});
        return file;
    }
    std::stringstream text;
    text << stream.rdbuf();
    // Parse is not in situ, so it keeps no pointer into this temporary string.
    file->document.Parse(text.str().c_str());
    if (file->document.HasParseError())
    {
        findings.push_back(
            {file->label, "", Json::ParseFailure(file->document.GetParseError(), file->document.GetErrorOffset())});
        return file;
    }
    const char* arrayKey = prefabFile ? "prefab" : "entities";
    const rapidjson::Value* entities = Json::Find(file->document, arrayKey);
    if (entities == nullptr || !entities->IsArray())
    {
        findings.push_back({file->label, "", std::string("has no \"") + arrayKey + "\" array"});
        return file;
    }
    // The world is made only once the array is found, one per file, so entities of different files
    // never share ids or registries.
    file->world = std::make_unique<Coordinator>();
    file->world->UseGame(std::make_unique<GameServices>());
    RegisterEngine(*file->world);
    for (rapidjson::SizeType i = 0; i < entities->Size(); ++i)
    {
        DataEntity entity;
        entity.file = file->label;
        entity.index = i;
        // Points into the document's array; it stays valid because the document is not changed
        // after parsing.
        entity.json = &(*entities)[i];
        // Non-object elements are left out of the entities, so rules never see them, but index
        // still counts them, so "entity 3" is the fourth element as written.
        if (!entity.json->IsObject())
        {
            findings.push_back({file->label, entity.Label(), std::string("\"") + arrayKey + "\" element is not an object"});
            continue;
        }
        entity.name = NameInJson(*entity.json);
        // Build's result is ignored: the entity is kept either way, so rules that read only its
        // JSON still check entities the engine rejected.
        Build(*file, entity, findings);
        file->entities.push_back(entity);
    }
    return file;
}
}

std::vector<std::string> DataEntity::Tags() const
{
    // Tags come from the built Identifier component, not from the JSON, so an unbuilt entity has
    // none even if its data lists some.
    const Identifier* identifier = Get<Identifier>();
    return identifier == nullptr ? std::vector<std::string>{} : identifier->tags;
}

bool DataEntity::HasTag(const std::string& tag) const
{
    const std::vector<std::string> tags = Tags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::vector<std::string> DataEntity::Systems() const
{
    std::vector<std::string> names;
    // Systems come from the JSON, so they are known even for unbuilt entities; non-string elements
    // are dropped without a finding.
    const rapidjson::Value* systems = Json::Find(*json, "Systems");
    if (systems == nullptr || !systems->IsArray())
        return names;
    for (const rapidjson::Value& name : systems->GetArray())
        if (name.IsString())
            names.emplace_back(name.GetString());
    return names;
}

bool DataEntity::ListsSystem(const std::string& system) const
{
    const std::vector<std::string> names = Systems();
    return std::find(names.begin(), names.end(), system) != names.end();
}

std::string DataEntity::Label() const
{
    // A name "Logo" gives entity "Logo"; no name at index 3 gives entity 3.
    return name.empty() ? "entity " + std::to_string(index) : "entity \"" + name + "\"";
}

std::vector<const DataFile*> ContentData::Scenes() const
{
    std::vector<const DataFile*> scenes;
    for (const auto& file : files)
        if (!file->prefabFile)
            scenes.push_back(file.get());
    return scenes;
}

// Returns the first file flagged as the prefab file.
const DataFile* ContentData::PrefabFile() const
{
    for (const auto& file : files)
        if (file->prefabFile)
            return file.get();
    return nullptr;
}

// Searches the prefab file in file order, so with duplicate names the first wins. Matching goes by
// the JSON name, so an unbuilt prefab is found too.
const DataEntity* ContentData::FindPrefab(const std::string& name) const
{
    const DataFile* prefabs = PrefabFile();
    if (prefabs == nullptr)
        return nullptr;
    for (const DataEntity& entity : prefabs->entities)
        if (entity.name == name)
            return &entity;
    return nullptr;
}

// Returns the scenes' entities in file order, then the prefab file's, as pointers into each
// DataFile's entities; they stay valid while this ContentData lives unchanged.
std::vector<const DataEntity*> ContentData::Entities() const
{
    std::vector<const DataEntity*> entities;
    for (const auto& file : files)
        for (const DataEntity& entity : file->entities)
            entities.push_back(&entity);
    return entities;
}

std::string DataFileLabel(const fs::path& path)
{
    // "/src/Resources/Level1.json" gives "Resources/Level1.json"; generic_string writes forward
    // slashes on every platform.
    return (path.parent_path().filename() / path.filename()).generic_string();
}

ContentData ReadContentData(const std::vector<fs::path>& scenes, const fs::path& prefabFile,
                            std::vector<ContentFinding>& findings)
{
    // Reads the scenes first and the prefab file last, so read findings follow that order.
    ContentData data;
    for (const fs::path& scene : scenes)
        data.files.push_back(ReadFile(scene, false, findings));
    data.files.push_back(ReadFile(prefabFile, true, findings));
    return data;
}
