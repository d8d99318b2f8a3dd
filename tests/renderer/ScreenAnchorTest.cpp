/*
 * Checks where screen elements land once the 1920 by 1080 reference layout is fitted to a window
 * of another shape. AnchorPlacement turns a ScreenFit and an anchor into a shift and a stretch.
 * PlaceScreenElement follows AnchorTo names through a lookup to the anchor at the end of the
 * chain. ReadScreenAnchoring and WriteScreenAnchoring carry the settings to and from JSON, and bad
 * data is reported in an assert box whose text BoxTextOf captures.
 */
#include "engine/core/ScreenAnchoring.h"
#include "engine/core/ScreenFit.h"
#include "support/AssertCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Screen elements placed by the anchoring their data declares, on windows of every shape.

namespace
{
// Each helper sets one field and leaves the other at the ScreenAnchoring default.
ScreenAnchoring Anchored(ScreenAnchor anchor)
{
    ScreenAnchoring anchoring;
    anchoring.anchor = anchor;
    return anchoring;
}

ScreenAnchoring AnchoredTo(const std::string& name)
{
    ScreenAnchoring anchoring;
    anchoring.anchorTo = name;
    return anchoring;
}

// ReadScreenAnchoring fills a default-built ScreenAnchoring, so any key the JSON leaves out keeps
// its default.
ScreenAnchoring Read(const std::string& json)
{
    rapidjson::Document document;
    document.Parse(json.c_str());
    ScreenAnchoring anchoring;
    ReadScreenAnchoring(document, anchoring);
    return anchoring;
}
}

// The reference stays whole and the spare axis grows: 1440 high scaled to 1080 turns 3440 wide
// into 2580, and 1280 wide scaled to 1920 turns 1024 high into 1536. Shifts go outward by half the
// spare with y up, so Top moves +228, and a stretch scales by the visible size over the reference
// size.
TEST(ScreenAnchor, EachAnchorKeepsItsEdgeOrCornerAndAStretchCoversTheWindow)
{
    const ScreenFit wide = FillFramebuffer(3440, 1440);   // 2580 x 1080 units: 330 spare each side
    const ScreenFit narrow = FillFramebuffer(1280, 1024); // 1920 x 1536 units: 228 spare above and below
    const struct
    {
        ScreenAnchor anchor;
        Vector2 wideShift, narrowShift, wideStretch, narrowStretch;
    } cases[] = {
        {ScreenAnchor::Centre, {0, 0}, {0, 0}, {1, 1}, {1, 1}},
        {ScreenAnchor::Left, {-330, 0}, {0, 0}, {1, 1}, {1, 1}},
        {ScreenAnchor::Right, {330, 0}, {0, 0}, {1, 1}, {1, 1}},
        {ScreenAnchor::Top, {0, 0}, {0, 228}, {1, 1}, {1, 1}},
        {ScreenAnchor::Bottom, {0, 0}, {0, -228}, {1, 1}, {1, 1}},
        {ScreenAnchor::TopLeft, {-330, 0}, {0, 228}, {1, 1}, {1, 1}},
        {ScreenAnchor::BottomRight, {330, 0}, {0, -228}, {1, 1}, {1, 1}},
        {ScreenAnchor::StretchWidth, {0, 0}, {0, 0}, {2580.0f / 1920, 1}, {1, 1}},
        {ScreenAnchor::StretchHeight, {0, 0}, {0, 0}, {1, 1}, {1, 1536.0f / 1080}},
        {ScreenAnchor::Stretch, {0, 0}, {0, 0}, {2580.0f / 1920, 1}, {1, 1536.0f / 1080}},
    };
    for (const auto& c : cases)
    {
        const char* what = ScreenAnchorName(c.anchor);
        const ScreenPlacement w = AnchorPlacement(wide, c.anchor);
        const ScreenPlacement n = AnchorPlacement(narrow, c.anchor);
        EXPECT_FLOAT_EQ(w.shift.x, c.wideShift.x) << what;
        EXPECT_FLOAT_EQ(w.shift.y, c.wideShift.y) << what;
        EXPECT_FLOAT_EQ(n.shift.x, c.narrowShift.x) << what;
        EXPECT_FLOAT_EQ(n.shift.y, c.narrowShift.y) << what;
        EXPECT_FLOAT_EQ(w.stretch.x, c.wideStretch.x) << what;
        EXPECT_FLOAT_EQ(w.stretch.y, c.wideStretch.y) << what;
        EXPECT_FLOAT_EQ(n.stretch.x, c.narrowStretch.x) << what;
        EXPECT_FLOAT_EQ(n.stretch.y, c.narrowStretch.y) << what;
        // Nothing moves on a 16:9 screen, nor on a 16:9 picture with bars.
        EXPECT_FALSE(AnchorPlacement(FillFramebuffer(1366, 768), c.anchor).Moves()) << what;
        // 1366 by 768 is a shade wider than 16:9 and is still expected not to move.
        // FitReferencePicture keeps the 16:9 picture and adds bars, so no anchor moves there
        // either.
        EXPECT_FALSE(AnchorPlacement(FitReferencePicture(3440, 1440), c.anchor).Moves()) << what;
    }
    // A full-view picture stretched over everything reaches the window's corners.
    const Vector2 corner = AnchorPlacement(wide, ScreenAnchor::Stretch).Place({960.0f, -540.0f});
    EXPECT_FLOAT_EQ(corner.x, 1290.0f);
    EXPECT_FLOAT_EQ(corner.y, -540.0f);
    const ScreenPlacement stretched = AnchorPlacement(narrow, ScreenAnchor::Stretch);
    EXPECT_FLOAT_EQ(stretched.Unplace(stretched.Place({100.0f, -300.0f})).y, -300.0f);
}

TEST(ScreenAnchor, AnElementAnchoredToAnotherTakesItsPlacementThroughAChainButNotThroughACycle)
{
    const ScreenFit wide = FillFramebuffer(3440, 1440);
    std::map<std::string, ScreenAnchoring> named = {
        {"Panel", Anchored(ScreenAnchor::Right)},
        {"Label", AnchoredTo("Panel")},
        {"Loop_A", AnchoredTo("Loop_B")},
        {"Loop_B", AnchoredTo("Loop_A")},
    };
    // Resolves an anchoring's AnchorTo name in the map, or returns nullptr for a name the map
    // lacks.
    const AnchorLookup lookup = [&](const ScreenAnchoring& from) -> const ScreenAnchoring* {
        const auto found = named.find(from.anchorTo);
        return found == named.end() ? nullptr : &found->second;
    };
    // AnchorChainLength counts the links followed to a real anchor: Label to Panel to Right is 2
    // and an anchor of its own is 0. A missing name or a loop gives -1, and its placement does not
    // move.
    EXPECT_FLOAT_EQ(PlaceScreenElement(wide, AnchoredTo("Panel"), lookup).shift.x, 330.0f);
    EXPECT_FLOAT_EQ(PlaceScreenElement(wide, AnchoredTo("Label"), lookup).shift.x, 330.0f) << "through a chain";
    EXPECT_EQ(AnchorChainLength(AnchoredTo("Label"), lookup), 2);
    EXPECT_FALSE(PlaceScreenElement(wide, AnchoredTo("Nobody"), lookup).Moves()) << "a name leading nowhere";
    EXPECT_EQ(AnchorChainLength(AnchoredTo("Nobody"), lookup), -1);
    EXPECT_FALSE(PlaceScreenElement(wide, AnchoredTo("Loop_A"), lookup).Moves()) << "a cycle";
    EXPECT_EQ(AnchorChainLength(AnchoredTo("Loop_A"), lookup), -1);
    EXPECT_EQ(AnchorChainLength(Anchored(ScreenAnchor::Top), lookup), 0);
}

TEST(ScreenAnchor, TheDataNamesAnAnchorOrAnElementAndNothingElse)
{
    EXPECT_EQ(Read("{}").anchor, ScreenAnchor::Centre) << "files without the key stay centred";
    EXPECT_EQ(Read(R"({"Anchor": "BottomLeft"})").anchor, ScreenAnchor::BottomLeft);
    EXPECT_EQ(Read(R"({"AnchorTo": "Pause_Menu"})").anchorTo, "Pause_Menu");
    // Each broken case must raise a box whose text contains its fragment: an unknown anchor name,
    // a non-string, an empty AnchorTo, or both keys together.
    const struct
    {
        const char* json;
        const char* names;
    } broken[] = {
        {R"({"Anchor": "Middle"})", "\"Anchor\" is \"Middle\""},
        {R"({"Anchor": 3})", "Anchor"},
        {R"({"AnchorTo": ""})", "\"AnchorTo\" is empty"},
        {R"({"Anchor": "Top", "AnchorTo": "Panel"})", "\"AnchorTo\" is given with \"Anchor\""},
    };
    for (const auto& c : broken)
    {
        const std::string message = BoxTextOf([&] { Read(c.json); });
        EXPECT_NE(message.find(c.names), std::string::npos) << c.json << ": " << message;
    }
    // Written back as read.
    for (const ScreenAnchoring& anchoring : {Anchored(ScreenAnchor::StretchHeight), AnchoredTo("Panel"), ScreenAnchoring{}})
    {
        // Each case is written into an empty object and read back, covering an anchor, an AnchorTo
        // and the defaults.
        rapidjson::Document document;
        document.SetObject();
        WriteScreenAnchoring(document, anchoring, document.GetAllocator());
        ScreenAnchoring back;
        ReadScreenAnchoring(document, back);
        EXPECT_EQ(back.anchor, anchoring.anchor);
        EXPECT_EQ(back.anchorTo, anchoring.anchorTo);
    }
}
