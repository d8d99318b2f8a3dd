#include "support/game/content/EngineContentRules.h"
#include "support/game/content/RulesAlone.h"
#include "support/game/content/ScreenLayoutContentRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// The layout rules alone, measured on the generated art and the real font, over a prefab file
// with one text below its box, one button on its panel's edge and one camera-bound picture past
// the view's corner; a button well within the same panel and a world picture (not on the screen)
// pass.
TEST(ScreenLayoutContentRules, FindTextsOutOfTheirBoxButtonsOutOfTheirPanelsAndPicturesOutOfTheView)
{
    const std::vector<std::string> texts = FindingsOfRulesAlone(
        [](ContentCheck& check) { AddScreenLayoutRules(check, GameContent().assetRoot); }, {},
        fs::path(DUSKVANE_FIXTURES) / "content" / "layout" / "BrokenLayoutPrefab.json");

    const std::string file = "layout/BrokenLayoutPrefab.json, entity ";
    EXPECT_THAT(texts, UnorderedElementsAre(
                           AllOf(HasSubstr(file + "\"Digits_Below_Their_Box\": its text is drawn over"),
                                 HasSubstr("not within its box entity \"Counter_Box\"")),
                           AllOf(HasSubstr(file + "\"Button_On_The_Panel_Edge\": its picture is drawn over"),
                                 HasSubstr("not within its panel entity \"Popup_Panel\"")),
                           AllOf(HasSubstr(file + "\"Badge_Past_The_Corner\": its picture is drawn over"),
                                 HasSubstr("out of the 1920 x 1080 view"))));
}
