/*
 * Adds the zombie checks to a ContentCheck: two rules run on each entity, one runs over all
 * scenes, and four prefabs must exist. An entity counts as a zombie only when its Behaviour's
 * "NameOfThisBehaviour" string matches one of three entries in a fixed table. Each entry also
 * lists the clips that zombie's spritesheet must hold. Both entity rules look kinds up through
 * KindOf. An entity missing from the table is skipped by the body rule, and the tag rule requires
 * that it not carry "ENEMY".
 */
#include "support/game/content/ZombieContentRules.h"
#include "support/game/content/EngineContentRules.h"

#include "engine/components/Animation.h"
#include "engine/core/Json.h"

#include <set>
#include <string>
#include <vector>

namespace
{
const char* const EnemyTag = "ENEMY";

struct ZombieKind
{
    const char* behaviour;
    std::vector<const char*> clips;
};

const std::vector<ZombieKind>& ZombieKinds()
{
    // A function-local static built on the first call, so the pointers KindOf returns into it stay
    // valid for the rest of the program.
    static const std::vector<ZombieKind> kinds = {
        {"bZombieBehaviour", {"Idle", "Shooting", "Death"}},
        {"bChargerZombie", {"Idle", "Aim", "Shooting", "Block", "Death", "Melee"}},
        {"bSpitterZombie", {"Idle", "Shooting", "Explosion", "Death"}},
    };
    return kinds;
}

// Yields an empty string when the Behaviour, its name, or a string value is absent; no table entry
// matches that.
std::string BehaviourName(const DataEntity& entity)
{
    const rapidjson::Value* behaviour = Json::Find(*entity.json, "Behaviour");
    const rapidjson::Value* name = behaviour == nullptr ? nullptr : Json::Find(*behaviour, "NameOfThisBehaviour");
    return name != nullptr && name->IsString() ? name->GetString() : std::string();
}

const ZombieKind* KindOf(const DataEntity& entity)
{
    const std::string name = BehaviourName(entity);
    // Linear scan where the first match wins, e.g. "bChargerZombie" yields the second entry and
    // its six clips.
    for (const ZombieKind& kind : ZombieKinds())
        if (name == kind.behaviour)
            return &kind;
    return nullptr;
}

void EnemyTagRule(const DataEntity& entity, ContentReport& report)
{
    // Only two of the four cases pass: a zombie with the tag and a non-zombie without it.
    const bool zombie = KindOf(entity) != nullptr;
    if (zombie && !entity.HasTag(EnemyTag))
        report.Fault(entity, "is a zombie without the tag \"ENEMY\": the level rules do not count it, so a level "
                             "could be won while it walks");
    else if (!zombie && entity.HasTag(EnemyTag))
        report.Fault(entity, "carries the tag \"ENEMY\" but is no zombie: the level rules would wait for its death "
                             "to win \"Kill_All_Zombies\"");
}

void ZombieBodyRule(const DataEntity& entity, ContentReport& report)
{
    const ZombieKind* kind = KindOf(entity);
    if (kind == nullptr)
        return;
    const Animation* animation = entity.Get<Animation>();
    if (animation == nullptr)
        report.Fault(entity, "is a zombie without an Animation, so its states show no clips");
    else
        for (const char* clip : kind->clips)
            report.ExpectSpritesheet(entity, animation->AnimationTag, clip, std::string("a ") + kind->behaviour);
    // Checked whether or not an Animation exists, so one entity can gather several faults.
    if (!entity.ListsSystem("sPhysicsCollision"))
        report.Fault(entity, "is a zombie outside sPhysicsCollision: no soldier sees or shoots it");
    if (!entity.ListsSystem("sPhysicsMovement"))
        report.Fault(entity, "is a zombie outside sPhysicsMovement: it never moves");
}

void PathGridRule(ContentReport& report)
{
    for (const DataFile* scene : report.Data().Scenes())
    {
        bool grid = false;
        const DataEntity* pathFinder = nullptr;
        for (const DataEntity& entity : scene->entities)
        {
            // The grid is matched by name anywhere in the scene, so entity order does not matter.
            grid = grid || entity.name == "PathfindingGrid";
            const std::string behaviour = BehaviourName(entity);
            // Only the first charger or spitter is kept, so a scene reports at most one fault;
            // plain bZombieBehaviour zombies need no grid.
            if (pathFinder == nullptr && (behaviour == "bChargerZombie" || behaviour == "bSpitterZombie"))
                pathFinder = &entity;
        }
        if (pathFinder != nullptr && !grid)
            report.Fault(*pathFinder, "follows paths, but its scene has no entity named \"PathfindingGrid\", so the "
                                      "game stops when the zombie starts");
    }
}
}

void AddZombieRules(ContentCheck& check)
{
    check.AddEntityRule(EnemyTagRule);
    check.AddEntityRule(ZombieBodyRule);
    // A data rule, not an entity rule, because a grid is judged against the whole scene.
    check.AddDataRule(PathGridRule);
    // Bound to the charger and shown through its active flag; sized like the charger.
    RequirePrefab(check, {"Charger_Block", "the charging zombie", {"Transform", "Renderer"}, "bImageBehaviour", "", ""});
    // Flies from the spitter (its speed limit is the flight speed) and switches the puddle on.
    RequirePrefab(check, {"Spit_Projectile", "the spitting zombie", {"Transform", "PhysicsMovement"},
                          "bImageBehaviour", "", ""});
    // Placed where the soldier stood and held back until the projectile arrives.
    RequirePrefab(check, {"Spit_Puddle", "the spitting zombie", {"Transform", "Renderer"}, "bAOEdamage", "", ""});
    // Unlike the other three prefabs, no behaviour is required here.
    RequirePrefab(check, {"SpitterExplosion", "the spitting zombie's death", {"Transform", "Renderer"}, "", "", ""});
}
