/*
 * Builds a temporary Resources folder of animation states, each a PNG plus layout.json and
 * format.json, and loads it through the ResourceManager under a GL context with a registered sound
 * system. The tests then check how GetSpritesheet moves the caller's frame index and finished flag
 * past the end: it wraps, holds, or finishes a one-shot. They also check when a state counts as
 * found, and that every answer comes back in one shared record.
 */
#include "engine/core/Coordinator.h"
#include "engine/platform/sound/sSoundSystem.h"
#include "engine/platform/assets/AssetScan.h"
#include "engine/platform/assets/ResourceManager.h"
#include "support/GlTestContext.h"
#include "support/TempWorkingFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Four 16×16 frames side by side across the 64-wide sheet, so frame 3 starts at x 48.
const char* FourFrames = R"([{"x":0,"y":0,"width":16,"height":16},{"x":16,"y":0,"width":16,"height":16},
                             {"x":32,"y":0,"width":16,"height":16},{"x":48,"y":0,"width":16,"height":16}])";
// One 0.125 frame delay and a 64×16 sheet size, matching the PNG that WriteState writes.
const char* SheetFormat = R"([{"frameDelay":0.125,"ssWidth":64,"ssHeight":16}])";

// Writes one state under Resources/animation/tag/state/. withSheet false leaves out the PNG, so
// the state has a layout but no image.
void WriteState(const std::string& tag, const std::string& state, const char* layout, const char* format,
                bool withSheet = true)
{
    const std::string folder = "Resources/animation/" + tag + "/" + state + "/";
    if (withSheet)
        TempWorkingFolder::WritePng(folder + state + ".png", 64, 16);
    TempWorkingFolder::WriteText(folder + "layout.json", layout);
    TempWorkingFolder::WriteText(folder + "format.json", format);
}

class SpritesheetLookup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GlTestContext::Get().Ready());
        WriteState("Player", "Run", FourFrames, SheetFormat);
        // Three tags differing only in case or a trailing S. Only the exact ONESHOT tag finishes
        // instead of wrapping.
        WriteState("ONESHOT", "Blood", FourFrames, SheetFormat);
        WriteState("Oneshot", "Blood", FourFrames, SheetFormat);
        WriteState("ONESHOTS", "Blood", FourFrames, SheetFormat);
        // An empty frame list, and below it a zero sheet height; the lookup reports both as not
        // found.
        WriteState("Player", "Empty", "[]", SheetFormat);
        WriteState("Player", "Flat", FourFrames, R"([{"frameDelay":0.1,"ssWidth":64,"ssHeight":0}])");
        WriteState("Player", "NoSheet", FourFrames, SheetFormat, false);
        coordinator = std::make_unique<Coordinator>();
        coordinator->SystemManager.RegisterSystem<sSoundSystem>();
        // ScanAssets reads the files just written, so every WriteState call must come before it.
        ScanAssets(Resources());
        Resources().InitSoundAndLoad(*coordinator);
        Resources().LoadStage3(*coordinator);
    }
    void TearDown() override
    {
        // If SetUp stopped before the coordinator was made, Resources() would dereference a null
        // pointer.
        if (coordinator)
            Resources().ReleaseAll();
    }
    ResourceManager& Resources() { return coordinator->ResourceManager; }

    TempWorkingFolder folder;
    std::unique_ptr<Coordinator> coordinator;
};
}

TEST_F(SpritesheetLookup, FramesWrapHoldOrFinishPastTheEnd)
{
    // Each row gives the frame and finished flag going in, the hold flag, and what GetSpritesheet
    // must leave. For the four-frame Run, index 4 or any negative index is past the end. It wraps
    // to 0 and clears finished, or with hold stops at 3 and sets finished. ONESHOT sets finished
    // and keeps the index. Rows that are not found leave both values as they came.
    const struct
    {
        const char* tag;
        const char* state;
        int frameIn;
        bool finishedIn;
        bool hold;
        bool found;
        int frameOut;
        bool finishedOut;
    } cases[] = {
        {"Player", "Jump", 7, true, false, false, 7, true},   // not stored: untouched
        {"Player", "Run", 2, true, false, true, 2, true},     // inside: untouched
        {"Player", "Run", 4, true, false, true, 0, false},    // wraps
        {"Player", "Run", -1, true, false, true, 0, false},   // negative counts as past the end
        {"Player", "Run", 4, false, true, true, 3, true},     // held on the last frame
        {"Player", "Run", -1, false, true, true, 3, true},
        {"ONESHOT", "Blood", 4, false, true, true, 4, true},  // finishes and keeps its index
        {"ONESHOT", "Blood", -1, false, false, true, -1, true},
        {"Oneshot", "Blood", 4, true, false, true, 0, false}, // the tag is compared exactly
        {"ONESHOTS", "Blood", 5, false, true, true, 3, true},
        {"Player", "Empty", 0, false, true, false, 0, false}, // no frames: not found, no index -1
        {"Player", "Flat", 9, false, false, false, 9, false}, // no sheet size: not found
        {"Player", "NoSheet", 1, false, false, false, 1, false}, // its image did not load
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.tag) + "/" + c.state + " frame " + std::to_string(c.frameIn));
        int frame = c.frameIn;
        bool finished = c.finishedIn;
        // frame and finished are passed by reference and are rewritten only in the cases above.
        const SpritesheetResult* result = Resources().GetSpritesheet({c.tag, c.state}, frame, finished, c.hold);
        // A record comes back even when the state is missing; its found field tells which.
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->found, c.found);
        EXPECT_EQ(frame, c.frameOut);
        EXPECT_EQ(finished, c.finishedOut);
    }
}

TEST_F(SpritesheetLookup, TheAnswerCarriesTheSheetAndItsFrames)
{
    int frame = 1;
    bool finished = false;
    const SpritesheetResult* result = Resources().GetSpritesheet({"Player", "Run"}, frame, finished, false);
    ASSERT_TRUE(result->found);
    EXPECT_EQ(result->texture, Resources().SpritesheetKeys().at({"Player", "Run"}));
    EXPECT_NE(result->texture, 0u);
    ASSERT_EQ(result->data.frames.size(), 4u);
    EXPECT_EQ(result->data.frames[3].x, 48.0f);
    EXPECT_EQ(result->data.frameDelay, 0.125f);
    EXPECT_EQ(result->data.ssWidth, 64.0f);

    // One answer record, overwritten by every call.
    const SpritesheetResult* again = Resources().GetSpritesheet({"Player", "Missing"}, frame, finished, false);
    EXPECT_EQ(again, result);
    EXPECT_FALSE(result->found);
}
