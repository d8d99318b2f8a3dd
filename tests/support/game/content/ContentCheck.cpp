/*
 * Runs the content check: ReadContentData reads and builds every file, and its findings seed a
 * ContentReport. Then the entity rules, the behaviour rules and the data rules run in that order,
 * each kind in the order it was added. The entity and behaviour loops go rule by rule, so all
 * findings of one rule come before the next rule's. SceneFilesIn supplies the scene list Run
 * expects, sorted so that findings come out in a fixed order.
 */
#include "support/game/content/ContentCheck.h"

#include "engine/core/Json.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace
{
// Reads the class name from "Behaviour" "NameOfThisBehaviour" in the JSON, not from the built
// entity. It is empty when either key is missing or the name is not a string, so such an entity
// matches no rule registered under a non-empty name.
std::string BehaviourOf(const DataEntity& entity)
{
    const rapidjson::Value* behaviour = Json::Find(*entity.json, "Behaviour");
    const rapidjson::Value* name = behaviour == nullptr ? nullptr : Json::Find(*behaviour, "NameOfThisBehaviour");
    return name != nullptr && name->IsString() ? name->GetString() : "";
}
}

void ContentCheck::AddEntityRule(EntityRule rule)
{
    entityRules.push_back(std::move(rule));
}

void ContentCheck::AddBehaviourRule(const std::string& behaviour, EntityRule rule)
{
    behaviourRules.push_back({behaviour, std::move(rule)});
}

void ContentCheck::AddDataRule(DataRule rule)
{
    dataRules.push_back(std::move(rule));
}

std::vector<ContentFinding> ContentCheck::Run(const std::vector<fs::path>& scenes, const fs::path& prefabFile) const
{
    std::vector<ContentFinding> readFindings;
    const ContentData data = ReadContentData(scenes, prefabFile, readFindings);
    // The report holds references to names and data, so both must outlive it; the findings are
    // copied out before the local data goes away.
    ContentReport report(names, data);
    report.Add(std::move(readFindings));
    const std::vector<const DataEntity*> entities = data.Entities();
    // Rules also run on entities the engine could not build; for those, Get and Behaviour return
    // null, so rules must allow for it.
    for (const EntityRule& rule : entityRules)
        for (const DataEntity* entity : entities)
            rule(*entity, report);
    for (const BehaviourRule& rule : behaviourRules)
        for (const DataEntity* entity : entities)
            if (BehaviourOf(*entity) == rule.behaviour)
                rule.rule(*entity, report);
    for (const DataRule& rule : dataRules)
        rule(report);
    return report.Findings();
}

std::vector<fs::path> SceneFilesIn(const fs::path& resourcesFolder)
{
    std::vector<fs::path> scenes;
    // Lists only the folder's direct entries, and a missing folder makes the iterator throw; the
    // extension test is case-sensitive, so ".JSON" files are left out.
    for (const fs::directory_entry& entry : fs::directory_iterator(resourcesFolder))
        if (entry.is_regular_file() && entry.path().extension() == ".json" && entry.path().filename() != "Prefab.json")
            scenes.push_back(entry.path());
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}
