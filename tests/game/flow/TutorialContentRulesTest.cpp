#include "support/game/content/EngineContentRules.h"
#include "support/game/content/RulesAlone.h"
#include "support/game/content/TutorialContentRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing::UnorderedElementsAre;

// The data rules of the tutorial, doors, smoke, fog and one-shots, alone over a prefab file that
// breaks each of them once. (The shipped data passes them: the content test runs every game rule.)
TEST(TutorialContentRules, ReportWhatTheTutorialDoorsAndEffectsNeedOfTheirData)
{
    const std::vector<std::string> texts =
        FindingsOfRulesAlone(AddTutorialRules, SceneFilesIn(GameContent().resources),
                             fs::path(DUSKVANE_FIXTURES) / "content" / "tutorial" / "BrokenTutorialPrefab.json");

    const std::string file = "tutorial/BrokenTutorialPrefab.json";
    EXPECT_THAT(texts, UnorderedElementsAre(
                           file + ": has no prefab \"SkipTutorial_Button\", which bTutorialLogic instantiates",
                           file + ": has no prefab \"FogEdgeV\", which bSmokeFill (columns) instantiates",
                           file + ", entity \"Circle_Indicator\": has no Renderer, which bTutorialLogic (hint markers) "
                                  "needs",
                           file + ", entity \"Door_Button\": Behaviour UniqueBehaviour is not \"Breach\", so a click on "
                                  "it does nothing it promises",
                           file + ", entity \"FogEdge\": Renderer scaleX is not above 0, so no row of fog can cover an "
                                  "edge",
                           file + ", entity \"Lvl1Tutorial_01_Select\": is the panel of a step that waits for the "
                                  "player, yet is shown at first or has a ShowTimer, so it may close before the player "
                                  "has done what it asks",
                           file + ": 1 tutorial panels named with \"Lvl1Tutorial_\" where the tutorial has 10 steps",
                           file + ": 0 tutorial panels named with \"Lvl2Tutorial_\" where the tutorial has 4 steps",
                           file + ", entity \"Tutorial\": Behaviour TutorialLevel is 3: there are only tutorials 1 and 2",
                           file + ", entity \"Door_Plain\": is a bDoorBehaviour without the tag \"DOOR\", so no soldier "
                                  "can reach or breach it",
                           file + ", entity \"Still_Blast\": is a bOneShot without an Animation, so its clip never "
                                  "ends and it is never removed"));
}

// A step that teaches a deed ends only by it: its panel stays up until it comes, and the heal
// panel's queue (the sign where the squad goes next) starts when it closes. A step that only
// informs closes by itself, once there was time to read it. Panels 1 and 6 closing by themselves,
// panel 4 closing too soon and panel 9 starting its queue at once are the faults.
TEST(TutorialContentRules, KeepThePanelsOfStepsThatWaitForThePlayerUp)
{
    const std::vector<std::string> texts =
        FindingsOfRulesAlone(AddTutorialRules, SceneFilesIn(GameContent().resources),
                             fs::path(DUSKVANE_FIXTURES) / "content" / "tutorial" / "WaitingPanelsPrefab.json");

    std::vector<std::string> panelFindings;
    for (const std::string& text : texts)
        if (text.find("Tutorial_") != std::string::npos && text.find("entity \"Lvl") != std::string::npos)
            panelFindings.push_back(text);
    const std::string file = "tutorial/WaitingPanelsPrefab.json";
    const std::string waiting = "is the panel of a step that waits for the player, yet is shown at first or has a "
                                "ShowTimer, so it may close before the player has done what it asks";
    EXPECT_THAT(panelFindings,
                UnorderedElementsAre(file + ", entity \"Lvl1Tutorial_01_Select\": " + waiting,
                                     file + ", entity \"Lvl1Tutorial_06_DoorReach\": " + waiting,
                                     file + ", entity \"Lvl1Tutorial_04_Windows\": is a panel that only informs, yet "
                                            "its ShowTimer is under 8 seconds, too short to read it",
                                     file + ", entity \"Lvl1Tutorial_09_Heal\": is a waiting step's panel whose queue "
                                            "starts as soon as it shows (its FXDuration is not endless), not once the "
                                            "player has done what it asks"));
}

// The first level's windows (step 4, the camera at their mean) and supplies (step 8, the camera
// at each in turn) against panels standing over the upper window and, at the right middle, over
// the supplies further along the kitchen.
TEST(TutorialContentRules, KeepEachPanelClearOfTheMarkersOfItsStep)
{
    const std::vector<std::string> texts =
        FindingsOfRulesAlone(AddTutorialRules, SceneFilesIn(GameContent().resources),
                             fs::path(DUSKVANE_FIXTURES) / "content" / "tutorial" / "PanelsOverMarkersPrefab.json");

    std::vector<std::string> covering;
    for (const std::string& text : texts)
        if (text.find("covers a hint marker") != std::string::npos)
            covering.push_back(text);
    const std::string file = "tutorial/PanelsOverMarkersPrefab.json";
    const std::string where = " in Resources/Level_AbandonedHouse.json where the camera stands for it, so the panel "
                              "hides where the player is sent";
    EXPECT_THAT(covering,
                UnorderedElementsAre(file + ", entity \"Lvl1Tutorial_04_Windows\": covers a hint marker of step 4" + where,
                                     file + ", entity \"Lvl1Tutorial_08_Supplies\": covers a hint marker of step 8" + where));
}
