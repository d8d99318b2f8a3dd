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
                                 HasSubstr("out of the window at 1280 x 1024, 1920 x 1200, 1920 x 1080, 1000 x 1000, "
                                           "1024 x 576"))));
}

// The same rules through the elements' anchoring, at every window shape: a button anchored to the
// right leaves its centred panel on the widest window only, a key anchored to the left runs into
// a centred key's hit box on a 21:9 window only, and an "AnchorTo" naming no element is found. A
// button anchored to its panel moves with it and passes.
TEST(ScreenLayoutContentRules, PlaceElementsByTheirAnchoringAtEveryWindowShape)
{
    const std::vector<std::string> texts = FindingsOfRulesAlone(
        [](ContentCheck& check) { AddScreenLayoutRules(check, GameContent().assetRoot); }, {},
        fs::path(DUSKVANE_FIXTURES) / "content" / "layout" / "AnchoredLayoutPrefab.json");

    const std::string file = "layout/AnchoredLayoutPrefab.json, entity ";
    EXPECT_THAT(texts, UnorderedElementsAre(
                           AllOf(HasSubstr(file + "\"Button_Anchored_Right\": its picture is drawn over"),
                                 HasSubstr("not within its panel entity \"Shaped_Panel\""),
                                 testing::EndsWith("units at 5120 x 1440")),
                           AllOf(HasSubstr(file + "\"Key_Anchored_Left\": its hit box"),
                                 HasSubstr("overlaps the hit box (350, 70)-(450, 130) of entity \"Key_Centred\""),
                                 testing::EndsWith("at 3440 x 1440")),
                           AllOf(HasSubstr(file + "\"Label_Anchored_To_Nobody\": its \"AnchorTo\" \"No_Such_Panel\""),
                                 HasSubstr("leads to no screen element's anchor"))));
}
