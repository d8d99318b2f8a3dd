/*
 * Builds the whole content check. The engine's rules come first, then each game topic's rules,
 * then the screen layout rules, which measure the generated art and fonts under the asset root.
 */
#include "support/game/content/GameContentRules.h"
#include "support/game/content/DamageContentRules.h"
#include "support/game/content/EngineContentRules.h"
#include "support/game/content/FrontEndContentRules.h"
#include "support/game/content/LevelLayoutContentRules.h"
#include "support/game/content/LevelRulesContentRules.h"
#include "support/game/content/HUDContentRules.h"
#include "support/game/content/ScreenElementContentRules.h"
#include "support/game/content/ScreenLayoutContentRules.h"
#include "support/game/content/SoldierContentRules.h"
#include "support/game/content/SquadControlContentRules.h"
#include "support/game/content/TutorialContentRules.h"
#include "support/game/content/ZombieContentRules.h"

// `AddScreenLayoutRules` is absent here because it needs the asset root; `GameContentCheck` adds
// it.
void AddGameRules(ContentCheck& check)
{
    AddDamageRules(check);
    AddFrontEndRules(check);
    AddLevelLayoutRules(check);
    AddLevelRulesRules(check);
    AddHUDRules(check);
    AddScreenElementRules(check);
    AddSoldierRules(check);
    AddSquadControlRules(check);
    AddTutorialRules(check);
    AddZombieRules(check);
}

ContentCheck GameContentCheck(const std::filesystem::path& assetRoot)
{
    // Starting from the engine check puts the engine's rules ahead of the game's in the returned
    // check.
    ContentCheck check = EngineContentCheck(assetRoot);
    AddGameRules(check);
    AddScreenLayoutRules(check, assetRoot);
    return check;
}
