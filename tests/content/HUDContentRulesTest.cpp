/*
 * Tests the HUD content rules through a check that joins the engine's rules with the HUD rules and
 * runs over a list of scene files and one prefab file. The first test expects the shipped scenes
 * and prefab file to give no findings at all. The second adds a faulty fixture scene to the
 * shipped scenes and swaps in a fixture prefab file. It then compares only the findings whose file
 * label names a fixture.
 */
#include "support/game/content/ContentCheck.h"
#include "support/game/content/EngineContentRules.h"
#include "support/game/content/HUDContentRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing::Contains;
using testing::IsEmpty;

namespace
{
const ContentCheck& Check()
{
    // A function-local static, so the check is built on the first call and both tests share it
    // without rereading the asset root.
    static const ContentCheck check = [] {
        ContentCheck hud = EngineContentCheck(GameContent().assetRoot);
        // The HUD rules go into the same check after the engine's, so one Run applies both sets.
        AddHUDRules(hud);
        return hud;
    }();
    return check;
}

fs::path Fixture(const std::string& name)
{
    // For example, Fixture("Prefab.json") gives DUSKVANE_FIXTURES/content/hud/Prefab.json.
    return fs::path(DUSKVANE_FIXTURES) / "content" / "hud" / name;
}

// Findings in the file of that label (an entity's findings as "entity: problem").
std::vector<std::string> FindingsIn(const std::vector<ContentFinding>& findings, const std::string& file)
{
    // A finding with an empty entity is about the whole file and keeps its bare problem text, as
    // the missing "PopUpText" prefab does below.
    std::vector<std::string> texts;
    for (const ContentFinding& finding : findings)
        if (finding.file == file)
            texts.push_back(finding.entity.empty() ? finding.problem : finding.entity + ": " + finding.problem);
    return texts;
}
}

TEST(HUDContentRules, TheGamesScenesAndPrefabsPass)
{
    EXPECT_THAT(Check().Run(SceneFilesIn(GameContent().resources), GameContent().resources / "Prefab.json"), IsEmpty());
}

TEST(HUDContentRules, EachFaultIsNamed)
{
    std::vector<fs::path> scenes = SceneFilesIn(GameContent().resources);
    // The shipped scenes stay in the list so the fixture scene is checked beside them; FindingsIn
    // then drops whatever the check says about the shipped files.
    scenes.push_back(Fixture("HudBeforeRules.json"));
    const std::vector<ContentFinding> findings = Check().Run(scenes, Fixture("Prefab.json"));

    // File labels are relative to the fixtures' content folder ("hud/…"). ElementsAre requires
    // exactly this one finding in the scene.
    EXPECT_THAT(FindingsIn(findings, "hud/HudBeforeRules.json"),
                testing::ElementsAre("entity \"GameLogic\": holds the level rules after the HUD \"HUD\", which then "
                                     "builds only its pop-up texts; the level never leaves its opening"));
    const std::vector<std::string> prefabs = FindingsIn(findings, "hud/Prefab.json");
    // Contains lets the fixture prefab file carry other findings; only these four must be among
    // them.
    EXPECT_THAT(prefabs, Contains("entity \"Pause_Menu\": starts shown (\"OnInitialScreen\"), but the HUD never hides "
                                  "it: it would stand over the level from its first frame"));
    EXPECT_THAT(prefabs, Contains("entity \"Pause_Overlay\": has no screen-element behaviour to keep it hidden until "
                                  "it is shown"));
    EXPECT_THAT(prefabs, Contains("entity \"Quit_No_Button\": Behaviour \"SubScreen\" names \"Pause_Manu\", which is "
                                  "no element the HUD spawns"));
    EXPECT_THAT(prefabs, Contains("has no prefab \"PopUpText\", which the HUD (its pop-up texts) instantiates"));
}
