/*
 * Adds two data rules that check scene entity order and the contents of level files, reading
 * behaviour class names from the raw JSON. RulesBeforeHudRule reports every bHUD entity that
 * precedes the first bGameLogic entity in a scene that has one. LevelContentsRule applies only to
 * scenes LevelFiles() recognises; it counts the required behaviours and looks for the "TRANSITION"
 * tag.
 */
#include "support/game/content/LevelRulesContentRules.h"

#include "engine/core/Json.h"
#include "game/definitions/LevelFiles.h"

#include <string>

namespace
{
std::string BehaviourClass(const DataEntity& entity)
{
    const rapidjson::Value* behaviour = Json::Find(*entity.json, "Behaviour");
    const rapidjson::Value* name = behaviour == nullptr ? nullptr : Json::Find(*behaviour, "NameOfThisBehaviour");
    return name != nullptr && name->IsString() ? name->GetString() : "";
}

// A linear scan over the scene on each call; RulesBeforeHudRule makes one call per bHUD entity
// seen before the rules.
int CountHolding(const DataFile& scene, const std::string& behaviour)
{
    int count = 0;
    for (const DataEntity& entity : scene.entities)
        count += BehaviourClass(entity) == behaviour ? 1 : 0;
    return count;
}

void RulesBeforeHudRule(ContentReport& report)
{
    for (const DataFile* scene : report.Data().Scenes())
    {
        bool rulesSeen = false;
        for (const DataEntity& entity : scene->entities)
        {
            const std::string behaviour = BehaviourClass(entity);
            rulesSeen = rulesSeen || behaviour == "bGameLogic";
            // Only bHUD entities before the first bGameLogic fault, and only when the scene holds
            // one later; a scene with a HUD and no level rules passes.
            if (behaviour == "bHUD" && !rulesSeen && CountHolding(*scene, "bGameLogic") != 0)
                report.Fault(entity, "holds the HUD before the level rules (bGameLogic): the HUD would build only its "
                                     "pop-ups and the level would never leave its opening");
        }
    }
}

void LevelContentsRule(ContentReport& report)
{
    // Behaviours every level must hold, each paired with the wording used in its fault.
    const struct
    {
        const char* behaviour;
        const char* what;
    } needs[] = {
        {"bGameLogic", "the level rules"},
        {"bCameraBehaviour", "a camera behaviour"},
        {"bHUD", "the HUD"},
        {"bGameController", "the squad controller"},
    };
    for (const DataFile* scene : report.Data().Scenes())
    {
        // Scenes whose label LevelFiles() does not find are not levels and are skipped.
        if (!LevelFiles().Find(scene->label).has_value())
            continue;
        for (const auto& need : needs)
            if (CountHolding(*scene, need.behaviour) == 0)
                report.Fault(scene->label, std::string("is a level without ") + need.what + " (" + need.behaviour + ")");
        // Two or more bGameLogic entities give one fault carrying the count; zero is already
        // reported by the loop above.
        if (const int rules = CountHolding(*scene, "bGameLogic"); rules > 1)
            report.Fault(scene->label, "is a level with " + std::to_string(rules) +
                                           " level rules (bGameLogic); the last to wake would keep the level");
        // Any single entity tagged "TRANSITION" satisfies the check.
        bool transition = false;
        for (const DataEntity& entity : scene->entities)
            transition = transition || entity.HasTag("TRANSITION");
        if (!transition)
            report.Fault(scene->label, "is a level without the transition entity (tagged \"TRANSITION\"): its "
                                       "pause menu and end pop-ups would change scenes without the doors");
    }
}
}

void AddLevelRulesRules(ContentCheck& check)
{
    check.AddDataRule(RulesBeforeHudRule);
    check.AddDataRule(LevelContentsRule);
}
