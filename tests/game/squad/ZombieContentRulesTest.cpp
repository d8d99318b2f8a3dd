/*
 * Runs only the zombie rules over a fixture scene and a prefab file that break them, and checks
 * each finding's text: the file, the entity when there is one, and what would go wrong in play.
 */
#include "support/game/content/EngineContentRules.h"
#include "support/game/content/RulesAlone.h"
#include "support/game/content/ZombieContentRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing::UnorderedElementsAre;

// The zombies' data rules, alone, over a prefab file and a scene that break them. (The shipped
// data passes them: the content test runs every game rule.)
TEST(ZombieContentRules, ReportWhatZombiesNeedOfTheirData)
{
    // The scene list holds just the charger fixture, and the broken prefab file stands apart as
    // the prefab source; the findings come back as plain texts.
    const std::vector<std::string> texts =
        FindingsOfRulesAlone(AddZombieRules, {fs::path(DUSKVANE_FIXTURES) / "content" / "ChargerWithoutGrid.json"},
                             fs::path(DUSKVANE_FIXTURES) / "content" / "BrokenZombiePrefab.json");
    // Findings name a file by its path below the fixtures folder, not by the full path built
    // above.
    const std::string prefabs = "content/BrokenZombiePrefab.json";
    // Order does not matter, but a missing or extra finding fails; "Zombie" appears in three
    // findings, so one entity can break several rules at once.
    EXPECT_THAT(
        texts,
        UnorderedElementsAre(
            prefabs + ", entity \"Zombie\": is a zombie without the tag \"ENEMY\": the level rules do not count it, "
                      "so a level could be won while it walks",
            prefabs + ", entity \"Scarecrow\": carries the tag \"ENEMY\" but is no zombie: the level rules would "
                      "wait for its death to win \"Kill_All_Zombies\"",
            prefabs + ", entity \"Zombie\": is a zombie without an Animation, so its states show no clips",
            prefabs + ", entity \"Zombie\": is a zombie outside sPhysicsMovement: it never moves",
            "content/ChargerWithoutGrid.json, entity \"Charger_1\": follows paths, but its scene has no entity named "
            "\"PathfindingGrid\", so the game stops when the zombie starts",
            prefabs + ": has no prefab \"Charger_Block\", which the charging zombie instantiates",
            prefabs + ", entity \"Spit_Projectile\": has no PhysicsMovement, which the spitting zombie needs",
            prefabs + ": has no prefab \"Spit_Puddle\", which the spitting zombie instantiates",
            prefabs + ": has no prefab \"SpitterExplosion\", which the spitting zombie's death instantiates"));
}
