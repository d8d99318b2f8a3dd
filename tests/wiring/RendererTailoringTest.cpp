// Each draw is made with only what it needs: its own lights and walls (a large sprite tile by
// tile, and without the lights a wall hides from all of it), a program without the parts it
// cannot use, no blend for an opaque backdrop, no depth test while draws come in layer order, no
// draw at all under a later opaque rectangle or where the picture is clear, a clear in place
// of a first draw of one colour, and no clear where opaque draws paint the whole view.
// None of that may change a pixel: random lit scenes drawn that way and the plain way compare
// equal.
#include "support/GlTestContext.h"
#include "support/game/GameWorlds.h"
#include "support/TempWorkingFolder.h"
#include "support/DrawingAssets.h"

#include "game/flow/bImageBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace
{
class Tailoring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GlTestContext::Get().Ready());
        DrawingAssets::Write();
        world = std::make_unique<GameRenderWorld>();
        world->behaviours->RegisterBehaviour<bImageBehaviour>();
        target = std::make_unique<OffscreenTarget>();
        ASSERT_TRUE(target->Complete());
    }

    void TearDown() override
    {
        target.reset();
        world.reset();
        GlTestContext::TakeError();
    }

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

    // A level's worth of everything that draws: a backdrop, a large lit floor, lit, unlit, turned,
    // tinted, faded and animated sprites on several layers, text, lamps, spot lights and walls.
    enum class Under
    {
        Nothing,
        // An image of one colour over the whole view: the clear can paint it.
        Backdrop,
        // A lit ground over the whole view at the nearer zoom, not at the farther: the clear is
        // needed only at the farther one.
        Ground
    };

    void BuildScene(Under under)
    {
        const char* textures[] = {"Red", "Green", "Blue", "White", "Halves"};
        if (under == Under::Backdrop)
        {
            const Entity back = world->Sprite("Blue", {960, 540}, {1100, 700}, 0, {"IMAGE"});
            world->RendererOf(back).ignoreLighting = true;
        }
        if (under == Under::Ground)
        {
            const Entity ground = world->Sprite("Halves", {960, 540}, {1000, 600}, 0.5f);
            world->RendererOf(ground).lightingFactor = 0.5f;
        }
        const Entity floor = world->Sprite("Halves", {960, 540}, {900, 480}, 1);
        Renderer& ground = world->RendererOf(floor);
        ground.lightingFactor = 0.25f;
        ground.tileMode = true;
        ground.tileSizeX = 7.0f;
        ground.tileSizeY = 4.0f;
        // Opaque rooms hide the floor's tiles below them and the sprites of lower layers; a turned
        // one and a faded one hide nothing.
        const Vector2 roomHalves[] = {{450, 280}, {300, 200}, {250, 150}, {250, 150}};
        for (int i = 0; i < 4; ++i)
        {
            const Entity room = world->Sprite(i % 2 == 0 ? "White" : "Halves", {Uniform(500, 1400), Uniform(300, 780)},
                                              roomHalves[i], i == 0 ? 1.5f : 4.5f);
            world->RendererOf(room).lightingFactor = 0.3f;
            world->TransformOf(room).rotation = i == 2 ? 0.4f : 0.0f;
            world->RendererOf(room).opacity = i == 3 ? 0.8f : 1.0f;
        }
        for (int i = 0; i < 90; ++i)
        {
            const Vector2 at = {Uniform(0, 1920), Uniform(0, 1080)};
            const float size = Uniform(15, 70);
            const bool animated = i % 9 == 0;
            const Entity e = animated ? world->Sprite("Sheet", at, {size, size}, 4, {"Sheet", "ANIMATED"})
                                      : world->Sprite(textures[i % 5], at, {size, size * Uniform(0.5f, 1.5f)},
                                                      static_cast<float>(2 + i % 4));
            Renderer& drawn = world->RendererOf(e);
            drawn.lightingFactor = Uniform(0.1f, 0.6f);
            drawn.ignoreLighting = i % 11 == 0;
            drawn.opacity = i % 7 == 0 ? Uniform(0.3f, 0.9f) : 1.0f;
            drawn.tint[0] = drawn.baseTint[0] = Uniform(0.5f, 1.0f);
            world->TransformOf(e).rotation = i % 3 == 0 ? Uniform(0.0f, 6.28f) : 0.0f;
            if (animated)
            {
                Animation* animation = world->coordinator.AddComponent<Animation>(e);
                animation->AnimationTag = "Sheet";
                animation->frameIndex = i % 4;
                world->coordinator.AddEntityToSystem<sAnimationSystem>(e);
            }
        }
        // Pictures clear in their middle leave out the tiles there: a lit one in the world and an
        // unlit one over the whole view, as a vignette is.
        const Entity frame = world->Sprite("Frame", {Uniform(700, 1200), Uniform(400, 700)}, {500, 320}, 5.5f);
        world->RendererOf(frame).lightingFactor = 0.4f;
        const Entity vignette = world->Sprite("Frame", {960, 540}, {960, 540}, 7, {"IMAGE"});
        world->RendererOf(vignette).ignoreLighting = true;
        const float gold[3] = {1.0f, 0.8f, 0.3f};
        world->Text("Tailored draws", {700, 900}, 1.2f, gold, 6, "DejaVuSans");
        for (int i = 0; i < 20; ++i)
            world->Light("AMBIENTLIGHT", {Uniform(0, 1920), Uniform(0, 1080)}, Uniform(100, 500), Uniform(0.6f, 1.6f));
        for (int i = 0; i < 4; ++i)
        {
            const Entity spot = world->Light("SPOTLIGHT", {Uniform(200, 1700), Uniform(200, 900)}, Uniform(400, 800));
            world->TransformOf(spot).rotation = Uniform(0.0f, 6.28f);
        }
        for (int i = 0; i < 40; ++i)
        {
            const Entity wall = world->Wall({Uniform(0, 1920), Uniform(0, 1080)}, {Uniform(4, 120), Uniform(4, 20)});
            world->TransformOf(wall).rotation = i % 4 == 0 ? Uniform(0.0f, 3.14f) : 0.0f;
        }
        // Long walls, as rooms have, hide whole sprites and tiles from the lamps beyond them.
        for (int i = 0; i < 6; ++i)
        {
            const Entity wall = world->Wall({Uniform(200, 1700), Uniform(150, 900)}, {Uniform(100, 300), 5});
            world->TransformOf(wall).rotation = i % 2 == 0 ? 1.5708f : Uniform(0.0f, 3.14f);
        }
    }

    std::vector<unsigned char> Draw(bool plainly)
    {
        world->renderer->options.drawPlainly = plainly;
        target->Bind();
        world->Frame();
        EXPECT_EQ(GlTestContext::TakeError(), static_cast<unsigned int>(GL_NO_ERROR));
        return target->ReadAll();
    }

    void CompareAtTwoZooms()
    {
        world->Load();
        // Frames do not move on: the animation holds its frame.
        world->coordinator.DeltaTime = 0.0f;
        for (float zoom : {1080.0f, 1400.0f})
        {
            world->coordinator.ViewHeight = zoom;
            const std::vector<unsigned char> tailored = Draw(false);
            const std::vector<unsigned char> plain = Draw(true);
            int largest = 0;
            EXPECT_EQ(Differing(tailored, plain, largest), 0) << "zoom " << zoom << ", largest difference " << largest;
            // And back: nothing of the plain frame stays behind.
            EXPECT_EQ(Draw(false), tailored) << "zoom " << zoom;
        }
    }

    // Draws the frame tailored, then plainly: the two must agree to the bit, and the tailored one
    // must have used the light cache as expected. The tiles of the cache that frame drew.
    int FrameLooksPlain(LightCache::Use expected, const std::string& step)
    {
        const std::vector<unsigned char> tailored = Draw(false);
        EXPECT_EQ(world->renderer->LightCacheUse(), expected) << step;
        const int drawn = world->renderer->LightCacheTilesDrawn();
        int largest = 0;
        EXPECT_EQ(Differing(tailored, Draw(true), largest), 0) << step << ", largest difference " << largest;
        return drawn;
    }

    // After the first frame of a change, the still frames the cache waits for, the last of which
    // draws it; the frames after it read it.
    void SettleUntilTheCacheIsRead(const std::string& change)
    {
        for (int frame = 2; frame < LightCache::StillFramesBeforeDrawing; ++frame)
            Draw(false);
        FrameLooksPlain(LightCache::Use::Draw, change + ", still long enough");
        FrameLooksPlain(LightCache::Use::Read, change + ", still after the cache");
    }

    // Pixels whose colour differs at all between the two pictures.
    static int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int& largest)
    {
        int differing = 0;
        largest = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
        {
            int most = 0;
            for (std::size_t c = 0; c < 3; ++c)
                most = std::max(most, std::abs(a[i + c] - b[i + c]));
            largest = std::max(largest, most);
            differing += most > 0 ? 1 : 0;
        }
        return differing;
    }

    TempWorkingFolder folder;
    std::unique_ptr<GameRenderWorld> world;
    std::unique_ptr<OffscreenTarget> target;
    std::mt19937 random{3};
};
}

TEST_F(Tailoring, ASceneWithoutLightsKeepsNoLightCache)
{
    // Lit pictures and walls, but no lamp: the cache would hold no light.
    for (int i = 0; i < 10; ++i)
        world->Sprite("White", {Uniform(0, 1920), Uniform(0, 1080)}, {60, 40}, 1);
    world->Wall({960, 540}, {200, 10});
    world->Load();
    world->coordinator.DeltaTime = 0.0f;
    for (int frame = 0; frame < 2 * LightCache::StillFramesBeforeDrawing; ++frame)
        FrameLooksPlain(LightCache::Use::None, "still frame " + std::to_string(frame));
    EXPECT_FALSE(world->renderer->LightCacheHeld());
}

TEST_F(Tailoring, LitScenesLookTheSameDrawnPlainly)
{
    BuildScene(Under::Nothing);
    CompareAtTwoZooms();
}

TEST_F(Tailoring, AOneColouredBackdropPaintedByTheClearLooksTheSame)
{
    BuildScene(Under::Backdrop);
    CompareAtTwoZooms();
}

// Left uncleared under a ground that covers the view, the frame must still be cleared where the
// ground leaves the view's edges: there nothing of the frame before may show.
TEST_F(Tailoring, AGroundOverTheWholeViewLooksTheSameUncleared)
{
    BuildScene(Under::Ground);
    CompareAtTwoZooms();
}

// Draws partly under the opaque rooms (the ground, the floor's tiles) are drawn only where the rooms
// leave them showing, whether they work their light out or read it from the cache: the frame
// writes fewer fragments than with every draw made whole, and the picture is the same to the bit.
TEST_F(Tailoring, DrawsPartlyUnderOpaqueRoomsAreShadedOnlyWhereTheyShow)
{
    BuildScene(Under::Ground);
    world->Load();
    world->coordinator.DeltaTime = 0.0f;
    GLuint query = 0;
    glCreateQueries(GL_SAMPLES_PASSED, 1, &query);
    auto drawCounting = [&](bool cut, std::uint64_t& written) {
        world->renderer->options.cutCoveredParts = cut;
        glBeginQuery(GL_SAMPLES_PASSED, query);
        const std::vector<unsigned char> picture = Draw(false);
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 samples = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
        written = samples;
        return picture;
    };
    int cacheFrames = 0;
    for (int frame = 1; frame <= LightCache::StillFramesBeforeDrawing + 2; ++frame)
    {
        std::uint64_t cutWritten = 0;
        std::uint64_t wholeWritten = 0;
        const std::vector<unsigned char> cut = drawCounting(true, cutWritten);
        const LightCache::Use use = world->renderer->LightCacheUse();
        const std::vector<unsigned char> whole = drawCounting(false, wholeWritten);
        int largest = 0;
        EXPECT_EQ(Differing(cut, whole, largest), 0) << "frame " << frame << ", largest difference " << largest;
        EXPECT_EQ(Differing(cut, Draw(true), largest), 0) << "frame " << frame << " against the plain picture";
        EXPECT_LE(cutWritten, wholeWritten) << "frame " << frame;
        // Read from the cache, the ground and the floor are drawn whole, not tile by tile: the
        // largest room alone hides some 14 000 pixels of each.
        if (use != LightCache::Use::None)
        {
            ++cacheFrames;
            EXPECT_LT(cutWritten + 20000, wholeWritten) << "frame " << frame;
        }
    }
    EXPECT_GE(cacheFrames, 2);
    glDeleteQueries(1, &query);
    world->renderer->options.cutCoveredParts = true;
}

// Puffs of smoke, clear around a soft disc, are drawn only over the box where their pictures can
// show anything: lit and unlit, large (tile by tile) and small, turned, faded and under a vignette,
// the picture is the same to the bit with that on and off, and the plain one, while thousands of
// pixels are left out.
TEST_F(Tailoring, PuffsAreShadedOnlyWhereTheirPicturesShow)
{
    const Entity ground = world->Sprite("Halves", {960, 540}, {1000, 600}, 0.5f);
    world->RendererOf(ground).lightingFactor = 0.5f;
    for (int i = 0; i < 16; ++i)
    {
        const float half = Uniform(60.0f, 420.0f);
        const Entity puff = world->Sprite("Puff", {Uniform(0, 1920), Uniform(0, 1080)}, {half, half * Uniform(0.7f, 1.3f)},
                                          static_cast<float>(2 + i % 3), i % 5 == 4 ? std::vector<std::string>{"IMAGE"}
                                                                                   : std::vector<std::string>{});
        Renderer& drawn = world->RendererOf(puff);
        drawn.lightingFactor = Uniform(0.2f, 0.7f);
        drawn.ignoreLighting = i % 5 == 4;
        drawn.opacity = i % 2 == 0 ? 0.42f : 1.0f;
        world->TransformOf(puff).rotation = i % 4 == 1 ? Uniform(0.0f, 6.28f) : 0.0f;
    }
    const Entity vignette = world->Sprite("Frame", {960, 540}, {960, 540}, 7, {"IMAGE"});
    world->RendererOf(vignette).ignoreLighting = true;
    for (int i = 0; i < 6; ++i)
        world->Light("AMBIENTLIGHT", {Uniform(0, 1920), Uniform(0, 1080)}, Uniform(200, 600), Uniform(0.6f, 1.6f));
    world->Load();
    world->coordinator.DeltaTime = 0.0f;
    int cacheFrames = 0;
    for (int frame = 1; frame <= LightCache::StillFramesBeforeDrawing + 2; ++frame)
    {
        world->renderer->options.shrinkToShowingParts = true;
        const std::vector<unsigned char> held = Draw(false);
        const long long leftOut = world->renderer->ClearPixelsLeftOut();
        cacheFrames += world->renderer->LightCacheUse() != LightCache::Use::None ? 1 : 0;
        world->renderer->options.shrinkToShowingParts = false;
        const std::vector<unsigned char> full = Draw(false);
        EXPECT_EQ(world->renderer->ClearPixelsLeftOut(), 0);
        int largest = 0;
        EXPECT_EQ(Differing(held, full, largest), 0) << "frame " << frame << ", largest difference " << largest;
        EXPECT_EQ(Differing(held, Draw(true), largest), 0) << "frame " << frame << " against the plain picture";
        // The puffs' squares are some 50 000 pixels of the 320 by 180 target, a quarter of them
        // clear, and the vignette's clear middle.
        EXPECT_GT(leftOut, 5000) << "frame " << frame;
    }
    EXPECT_GE(cacheFrames, 2);
    world->renderer->options.shrinkToShowingParts = true;
}

// A card over an unlit ground hides the ground where it shows only its opaque middle: there the
// ground is not drawn, and the picture stays the same to the bit, the card's and a lit one's beside
// it; its half-clear rim and clear corners hide nothing.
TEST_F(Tailoring, ACardHidesTheGroundUnderItsOpaqueMiddle)
{
    const Entity ground = world->Sprite("Halves", {960, 540}, {1100, 700}, 0, {"IMAGE"});
    world->RendererOf(ground).ignoreLighting = true;
    const Entity card = world->Sprite("Card", {900, 520}, {600, 420}, 2, {"IMAGE"});
    world->RendererOf(card).ignoreLighting = true;
    const Entity litCard = world->Sprite("Card", {1350, 600}, {300, 280}, 3);
    world->RendererOf(litCard).lightingFactor = 0.4f;
    world->Light("AMBIENTLIGHT", {1300, 650}, 400, 1.2f);
    world->Load();
    world->coordinator.DeltaTime = 0.0f;
    GLuint query = 0;
    glCreateQueries(GL_SAMPLES_PASSED, 1, &query);
    std::vector<unsigned char> pictures[2];
    std::uint64_t written[2] = {0, 0};
    for (const bool cut : {true, false})
    {
        world->renderer->options.cutCoveredParts = cut;
        glBeginQuery(GL_SAMPLES_PASSED, query);
        pictures[cut ? 1 : 0] = Draw(false);
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 samples = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
        written[cut ? 1 : 0] = samples;
    }
    glDeleteQueries(1, &query);
    world->renderer->options.cutCoveredParts = true;
    int largest = 0;
    EXPECT_EQ(Differing(pictures[1], pictures[0], largest), 0) << "largest difference " << largest;
    EXPECT_EQ(Differing(pictures[1], Draw(true), largest), 0) << "against the plain picture, largest " << largest;
    // On the 320 by 180 target the image is some 200 by 140 pixels, its middle less a texel and
    // a pixel all round some 160 by 110: over 15 000 pixels of the ground are left out under it.
    // (The lit card, drawn tile by tile while it works its light out, covers nothing.)
    EXPECT_GT(written[0], written[1] + 15000) << written[0] << " fragments whole, " << written[1] << " cut";
}

// Once the lattice and the walls have stayed the same for a while the light cache is drawn, and
// the next frames read it. A lamp moved, dimmed or put out, or a spot light turned, is seen in the
// very next frame, which draws again only the tiles that lamp lit or lights; a pan draws only the
// tiles newly in view. A wall moved or the camera zoomed changes the light everywhere: those frames
// work their light out again until they have been still long enough to draw the cache anew.
TEST_F(Tailoring, TheLightCacheIsReadAndEveryChangeIsSeenAtOnce)
{
    using Use = LightCache::Use;
    // Made first, so that they are among the lights packed (the scene has full blocks of them).
    const Entity lamp = world->Light("AMBIENTLIGHT", {900, 500}, 150, 1.2f);
    const Entity spot = world->Light("SPOTLIGHT", {700, 600}, 300);
    const Entity wall = world->Wall({1200, 400}, {80, 6});
    BuildScene(Under::Ground);
    world->Load();
    world->coordinator.DeltaTime = 0.0f;
    auto frameLooksPlain = [&](Use expected, const std::string& step) { return FrameLooksPlain(expected, step); };
    // The first frame after a change, then still ones up to the cache, which the next reads.
    int wholeView = 0;
    auto settle = [&](const std::string& change) {
        frameLooksPlain(Use::None, change);
        for (int frame = 2; frame < LightCache::StillFramesBeforeDrawing; ++frame)
        {
            Draw(false);
            EXPECT_EQ(world->renderer->LightCacheUse(), Use::None) << change << ", still frame " << frame;
        }
        wholeView = frameLooksPlain(Use::Draw, change + ", still long enough");
        frameLooksPlain(Use::Read, change + ", still after the cache");
    };
    // A change that draws some tiles again, not all of them.
    auto redrawsSome = [&](const std::string& change) {
        const int drawn = frameLooksPlain(Use::Draw, change);
        EXPECT_GT(drawn, 0) << change;
        EXPECT_LT(drawn, wholeView) << change;
        frameLooksPlain(Use::Read, change + ", still after");
    };
    settle("first frame");
    frameLooksPlain(Use::Read, "still again");
    world->TransformOf(lamp).position = {1010, 560};
    redrawsSome("lamp moved");
    Lighting& light = *world->coordinator.GetComponent<Lighting>(lamp);
    for (int i = 0; i < 3; ++i)
        light.intensity[i] = light.baseIntensity[i] = 0.7f;
    redrawsSome("lamp dimmed");
    world->TransformOf(spot).rotation += 0.5f;
    redrawsSome("spot light turned");
    light.enabled = false;
    redrawsSome("lamp put out");
    light.enabled = true;
    redrawsSome("lamp lit again");
    // A pan by a part of a pixel, and pans by many pixels there and back.
    for (const Vector2 position : {Vector2{963, 541}, Vector2{1000, 520}, Vector2{760, 610}})
    {
        world->TransformOf(world->camera).position = position;
        const std::string step = "camera panned to " + std::to_string(position.x) + ", " + std::to_string(position.y);
        frameLooksPlain(Use::Draw, step);
        frameLooksPlain(Use::Read, step + ", still after");
    }
    world->TransformOf(wall).position.x += 40.0f;
    world->Refresh();
    settle("wall moved");
    world->coordinator.ViewHeight = 1400.0f;
    settle("camera zoomed out");
}

// A camera shake or a zoom changes the light everywhere for a few frames, and the cache is not
// read then; a lamp that goes out, moves or dims meanwhile (an explosion's light ends while its
// shake plays) must still have the tiles it lit drawn again once the view is as it was, or its
// light stays on the ground.
TEST_F(Tailoring, ALampThatChangesWhileTheViewIsShakenLeavesNoLightInTheCache)
{
    using Use = LightCache::Use;
    const Entity lamp = world->Light("AMBIENTLIGHT", {900, 500}, 250, 2.2f);
    BuildScene(Under::Ground);
    world->Load();
    world->coordinator.DeltaTime = 0.0f;
    Lighting& light = *world->coordinator.GetComponent<Lighting>(lamp);
    light.enabled = false;
    FrameLooksPlain(Use::None, "first frame");
    SettleUntilTheCacheIsRead("first frame");

    struct Change
    {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"put out", [&] { light.enabled = false; }},
        {"moved", [&] { world->TransformOf(lamp).position = {1100, 640}; }},
        {"dimmed", [&] { std::fill(std::begin(light.baseIntensity), std::end(light.baseIntensity), 0.5f); }},
    };
    for (const Change& change : changes)
    {
        // The lamp lights up, as an explosion's light does, and is drawn into the cache.
        light.enabled = true;
        world->TransformOf(lamp).position = {900, 500};
        std::fill(std::begin(light.baseIntensity), std::end(light.baseIntensity), 2.2f);
        FrameLooksPlain(Use::Draw, std::string("lamp lit before it is ") + change.name);
        FrameLooksPlain(Use::Read, std::string("lamp lit, still, before it is ") + change.name);
        // Three frames shaken (the camera turned a little, never twice alike), the lamp changing
        // in the second.
        for (int frame = 0; frame < 3; ++frame)
        {
            if (frame == 1)
                change.apply();
            world->TransformOf(world->camera).rotation = 0.01f + 0.001f * static_cast<float>(frame + 3 * (&change - changes));
            Draw(false);
            EXPECT_EQ(world->renderer->LightCacheUse(), Use::None) << change.name << ", shaken frame " << frame;
        }
        world->TransformOf(world->camera).rotation = 0.0f;
        FrameLooksPlain(Use::Draw, std::string("at rest after the lamp was ") + change.name);
        FrameLooksPlain(Use::Read, std::string("still after the lamp was ") + change.name);
    }
}
