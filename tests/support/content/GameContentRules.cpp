/*
 * Builds the game's content check by starting from the engine's check for the asset root and
 * adding every game rule group to it. Screen layout rules are added apart from AddGameRules
 * because they also need the asset root.
 */
#include "support/content/GameContentRules.h"
#include "support/content/DamageContentRules.h"
#include "support/content/EngineContentRules.h"
#include "support/content/FrontEndContentRules.h"
#include "support/content/LevelLayoutContentRules.h"
#include "support/content/LevelRulesContentRules.h"
#include "support/content/HUDContentRules.h"
#include "support/content/ScreenElementContentRules.h"
#include "support/content/ScreenLayoutContentRules.h"
#include "support/content/SoldierContentRules.h"
#include "support/content/SquadControlContentRules.h"
#include "support/content/TutorialContentRules.h"
#include "support/content/ZombieContentRules.h"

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
    // Engine rules go in first, so the game's groups add to them.
    ContentCheck check = EngineContentCheck(assetRoot);
    AddGameRules(check);
    AddScreenLayoutRules(check, assetRoot);
    return check;
}
