/*
 * Registers what the squad controller needs from the data: prefab entries for the markers it
 * spawns, plus two whole-data rules. One rule reads the bImageBehaviour of three marker prefabs;
 * the other counts bGameController entities per scene. Neither keeps state between calls.
 */
#include "support/game/content/SquadControlContentRules.h"
#include "support/game/content/EngineContentRules.h"

#include "game/flow/bImageBehaviour.h"
#include "game/squad/bGameController.h"

#include <string>

namespace
{
// Markers whose display ends by itself.
void SelfHidingMarkersRule(ContentReport& report)
{
    // Only these three markers must time out; "Throw_Trajectory" and "AOE_Indicator" are not
    // checked here.
    for (const char* name : {"SelectionMovement", "Dir_ArrowBody", "Dir_ArrowHead"})
    {
        const DataEntity* prefab = report.Data().FindPrefab(name);
        const auto image = prefab == nullptr ? nullptr : prefab->Behaviour<bImageBehaviour>();
        // A missing prefab or behaviour is skipped; the negated test also fails a NaN timer.
        if (image != nullptr && !(image->ShowTimer > 0.0f))
            report.Fault(*prefab, "Behaviour ShowTimer is not above 0: the squad controller shows this marker "
                                  "but never hides it");
    }
}

void OneControllerPerSquadRule(ContentReport& report)
{
    for (const DataFile* scene : report.Data().Scenes())
    {
        bool soldiers = false;
        int controllers = 0;
        for (const DataEntity& entity : scene->entities)
        {
            // A scene without any "PLAYER" tag is never faulted, however many controllers it has;
            // one soldier with two controllers reports the count 2.
            soldiers = soldiers || entity.HasTag("PLAYER");
            if (entity.Behaviour<bGameController>() != nullptr)
                ++controllers;
        }
        if (soldiers && controllers != 1)
            report.Fault(scene->label, "has soldiers (tag \"PLAYER\") and " + std::to_string(controllers) +
                                           " bGameController entities; it needs exactly one to command them");
    }
}
} // namespace

void AddSquadControlRules(ContentCheck& check)
{
    const std::string spawner = "bGameController";
    RequirePrefab(check, {"SelectionMarker", spawner, {"Transform", "Renderer"}, "", "", ""});
    RequirePrefab(check, {"selectionArea", spawner, {"Transform", "Renderer"}, "", "", ""});
    for (const char* shown : {"SelectionMovement", "Dir_ArrowBody", "Dir_ArrowHead", "Throw_Trajectory", "AOE_Indicator"})
        RequirePrefab(check, {shown, spawner, {"Transform", "Renderer"}, "bImageBehaviour", "", ""});
    check.AddDataRule(SelfHidingMarkersRule);
    check.AddDataRule(OneControllerPerSquadRule);
}
