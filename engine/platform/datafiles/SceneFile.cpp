#include "engine/platform/datafiles/SceneFile.h"

#include "engine/core/Assert.h"
#include "engine/core/Coordinator.h"
#include "engine/core/EntityAtWork.h"
#include "engine/core/ISerializable.h"
#include "engine/core/Json.h"
#include "engine/core/LoadingPlace.h"
#include "engine/core/sBehaviourSystem.h"
#include "engine/core/sIdentifierSystem.h"
#include "engine/os/files/CaseInsensitivePath.h"
#include "engine/os/seam/Platform.h"
#include "engine/platform/datafiles/EditorHierarchy.h"
#include "engine/platform/datafiles/EditorState.h"
#include "engine/platform/datafiles/PrefabFile.h"

namespace
{
// Scene data names classes without the registry's "class " prefix.
const std::string ClassPrefix = "class ";

void AddComponents(Coordinator& coordinator, Entity entity, const rapidjson::Value& object)
{
    coordinator.ComponentManager.ForEachContainer([&](const std::string& typeName, cComponentContainerBase&) {
        const std::string key = typeName.substr(ClassPrefix.size());
        const rapidjson::Value* data = Json::Find(object, key.c_str());
        if (data == nullptr)
            return;
        if (!data->IsObject())
            Json::Error(key, "must be an object");
        coordinator.AddComponentByName(typeName, entity)->Deserialize(*data);
    });
}

void AddBehaviour(Coordinator& coordinator, Entity entity, const rapidjson::Value& object)
{
    const rapidjson::Value* data = Json::Find(object, "Behaviour");
    if (data == nullptr)
        return;
    if (!data->IsObject())
        Json::Error("Behaviour", "must be an object");
    const std::string name = Json::String(*data, "NameOfThisBehaviour");
    if (coordinator.BehaviourSystem == nullptr)
        coordinator.ResolveBehaviourSystem();
    // The behaviour system's own message names neither the entity nor its file.
    if (coordinator.BehaviourSystem->Registry().count(ClassPrefix + name) == 0)
        Assert("ADDING BEHAVIOUR OF TYPE : " + ClassPrefix + name + " WHEN IT WAS NOT REGISTERED",
               "The " + DescribeEntity(coordinator, entity) + " names the behaviour \"" + name +
                   "\", which the game does not have.");
    std::shared_ptr<IBehaviour> behaviour = coordinator.BehaviourSystem->AddBehaviour(ClassPrefix + name, entity, coordinator);
    if (auto* serializable = dynamic_cast<ISerializable*>(behaviour.get()))
        serializable->Deserialize(*data);
}

void JoinSystems(Coordinator& coordinator, Entity entity, const rapidjson::Value& object)
{
    const rapidjson::Value* systems = Json::OptionalArray(object, "Systems");
    if (systems == nullptr)
        return;
    for (const rapidjson::Value& name : systems->GetArray())
    {
        const std::string system = Json::AsString(name, "Systems");
        // A misspelt system would leave the entity out of it, undrawn or never moved, unseen.
        if (coordinator.SystemManager.FindSystemByName(ClassPrefix + system) == nullptr)
            Json::Error("Systems", "names the system \"" + system + "\", which does not exist");
        coordinator.AddEntityToSystemByName(entity, ClassPrefix + system);
    }
}
}

Entity EntityFromJson(Coordinator& coordinator, const rapidjson::Value& object)
{
    const std::string& file = JsonFileScope::Current();
    return EntityFromJson(coordinator, object, file.empty() ? std::string() : "file " + file);
}

Entity EntityFromJson(Coordinator& coordinator, const rapidjson::Value& object, const std::string& origin)
{
    const Entity entity = coordinator.CreateEntity();
    coordinator.EntityOrigins[entity] = origin;
    // A fault in the entity's data names it, once its name is read.
    EntityAtWork mark(coordinator, entity);
    AddComponents(coordinator, entity, object);
    AddBehaviour(coordinator, entity, object);
    JoinSystems(coordinator, entity, object);
    return entity;
}

namespace
{
// Reads and parses the scene file; a file that cannot be read or parsed is the JSON error, naming
// the scene that asked for it when there is one.
void ReadSceneFile(const std::string& file, const std::string& askingScene, rapidjson::Document& document)
{
    JsonFileScope scope(file);
    std::string text;
    std::string problem = Json::ReadFileText(file, text);
    if (problem.empty())
        problem = Json::ParseText(text, document);
    if (problem.empty())
        return;
    document.SetNull();
    if (!askingScene.empty())
        problem += "\nAsked for by the scene " + askingScene;
    JsonAssertFail(problem);
}
}

void LoadScene(const std::string& path, Coordinator& coordinator, const std::string& askingScene)
{
    const std::string file = ResolvePathIgnoringCase(path);
    // Memory running out, or another error that is not the engine's own, then names the scene
    // and how far its loading came.
    LoadingPlace scene("the scene " + file);
    rapidjson::Document document;
    {
        LoadingPlace stage("reading it");
        ReadSceneFile(file, askingScene, document);
    }
    {
        LoadingPlace stage("building its entities");
        JsonFileScope scope(file);
        const rapidjson::Value& entities = Json::Array(document, "entities");
        // A scene that can never fit is refused before any entity is made. The cursor takes one
        // more, and what the behaviours make while the scene loads counts too: running out then
        // is "eID is out of range", naming the scene and the limit.
        constexpr std::size_t MostSceneEntities = MAX_ENTITIES - 1;
        if (entities.Size() > MostSceneEntities)
            Json::Error("entities", "holds " + std::to_string(entities.Size()) + " entities; a scene's entities, its "
                                    "cursor and what its behaviours make while it loads are at most " +
                                        std::to_string(MAX_ENTITIES) + " together");
        for (rapidjson::SizeType i = 0; i < entities.Size(); ++i)
        {
            if (!entities[i].IsObject())
                Json::Error("entities", "element " + std::to_string(i) + " must be an object");
            EntityFromJson(coordinator, entities[i], "scene " + file);
        }
    }
    coordinator.GetSystem<sIdentifierSystem>()->MakeNamesUnique(coordinator);
    {
        LoadingPlace stage("waking and starting its behaviours");
        coordinator.OnSceneLoaded();
    }
    if (EditorStateInstance() != nullptr)
        RebuildEditorHierarchy();
    {
        // A missing cursor prefab is then said to be this scene's request.
        LoadingPlace stage("placing its cursor");
        JsonFileScope scope(file);
        coordinator.CursorEntity = InstantiatePrefab(coordinator, "Cursor");
    }
    // The game draws the cursor entity instead.
    CurrentPlatform().HideSystemCursor();
}
