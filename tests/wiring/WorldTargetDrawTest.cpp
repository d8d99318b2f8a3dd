// The world drawn through the world target on a large framebuffer: real frames at 3840 by 2160,
// whose world is drawn 1080 lines high and scaled while what lies over it (camera-bound elements,
// and world draws above them) is drawn at the framebuffer's own pixels; the target follows the
// framebuffer's size, and the picture is the same drawn plainly or with every shortcut.
#include "support/GlTestContext.h"
#include "support/game/GameWorlds.h"
#include "support/TempWorkingFolder.h"
#include "support/DrawingAssets.h"

#include "game/flow/bImageBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// A colour and depth framebuffer of the size given, bound as the one the renderer draws into, as
// the window's would be.
struct LargeFramebuffer
{
    int width;
    int height;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};

    LargeFramebuffer(int w, int h) : width(w), height(h)
    {
        glCreateFramebuffers(1, &framebuffer);
        glCreateRenderbuffers(2, renderbuffers);
        glNamedRenderbufferStorage(renderbuffers[0], GL_RGBA8, width, height);
        glNamedRenderbufferStorage(renderbuffers[1], GL_DEPTH24_STENCIL8, width, height);
        glNamedFramebufferRenderbuffer(framebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glNamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    }
    ~LargeFramebuffer()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
        glViewport(0, 0, 1920, 1080);
    }
    LargeFramebuffer(const LargeFramebuffer&) = delete;
    LargeFramebuffer& operator=(const LargeFramebuffer&) = delete;

    // A box of pixels (y up), as RGBA.
    std::vector<std::uint8_t> Read(int x, int y, int w, int h) const
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

class WorldTargetDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GlTestContext::Get().Ready());
        DrawingAssets::Write();
        world = std::make_unique<GameRenderWorld>();
        world->behaviours->RegisterBehaviour<bImageBehaviour>();
    }

    void TearDown() override
    {
        world.reset();
        GlTestContext::TakeError();
    }

    // A frame into a framebuffer of that size, which the screen is measured at (a level's
    // picture: the whole framebuffer).
    void FrameInto(const LargeFramebuffer& into)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
        glViewport(0, 0, into.width, into.height);
        world->coordinator.Screen = FillFramebuffer(into.width, into.height);
        world->coordinator.Screen.measured = true;
        world->Frame();
        glFinish();
        EXPECT_EQ(GlTestContext::TakeError(), static_cast<unsigned int>(GL_NO_ERROR));
    }

    // A camera-bound image: its position and half size in reference units.
    Entity ScreenImage(const std::string& texture, Vector2 position, Vector2 half, float layer)
    {
        const Entity image = world->Sprite(texture, position, half, layer, {"IMAGE"});
        std::dynamic_pointer_cast<bImageBehaviour>(
            world->behaviours->AddBehaviour(TypeName<bImageBehaviour>(), image, world->coordinator))
            ->BindToCamera = true;
        return image;
    }

    TempWorkingFolder folder;
    std::unique_ptr<GameRenderWorld> world;
};

// The channel of every pixel of a row from x0 to x1 (one past the last).
std::vector<int> Channel(const std::vector<std::uint8_t>& row, int channel)
{
    std::vector<int> values;
    for (std::size_t i = static_cast<std::size_t>(channel); i < row.size(); i += 4)
        values.push_back(row[i]);
    return values;
}

// Values neither nearly off nor nearly full: what a filtered edge shows.
int HalfTones(const std::vector<int>& values)
{
    int count = 0;
    for (int value : values)
        count += value > 20 && value < 235 ? 1 : 0;
    return count;
}
}

TEST_F(WorldTargetDrawing, TheWorldIsScaledFromTenEightyLinesWhileWhatLiesOverItIsSharp)
{
    // The camera shows the reference view: a world unit is two pixels of the framebuffer and one
    // of the target. A red world square's left edge lies at 499.8 units, pixel 999.6; a green
    // camera-bound panel's at 1399.8 reference units, pixel 2799.6; a blue world square drawn over
    // the panel (a higher layer) at 1469.8 units, pixel 2939.6.
    world->Sprite("Red", {600.0f, 540.0f}, {100.2f, 100.0f}, 1.0f);
    ScreenImage("Green", {1500.0f, 540.0f}, {100.2f, 300.0f}, 5.0f);
    world->Sprite("Blue", {1500.0f, 540.0f}, {30.2f, 30.0f}, 10.0f);
    world->Load();
    const LargeFramebuffer large(3840, 2160);
    const int row = 1080;

    FrameInto(large);
    const WorldTarget::Size target = world->renderer->WorldTargetSize();
    EXPECT_EQ(target.width, 1920);
    EXPECT_EQ(target.height, 1080);
    EXPECT_EQ(world->renderer->SoftPicturesDrawnInTarget(), 0) << "the panel does not cover the screen";
    const std::vector<int> red = Channel(large.Read(990, row, 20, 1), 0);
    EXPECT_GE(HalfTones(red), 1) << "the world's edge is filtered up from the target's pixels";
    EXPECT_GT(red.back(), 235);
    const std::vector<int> green = Channel(large.Read(2790, row, 20, 1), 1);
    EXPECT_EQ(HalfTones(green), 0) << "the panel's edge is drawn at the framebuffer's pixels";
    EXPECT_LT(green[9], 20) << "pixel 2799 lies outside the panel";
    EXPECT_GT(green[10], 235) << "pixel 2800 lies inside it";
    const std::vector<std::uint8_t> blue = large.Read(2930, row, 20, 1);
    EXPECT_EQ(HalfTones(Channel(blue, 2)), 0) << "a world draw over the panel is drawn at the framebuffer's pixels";
    EXPECT_GT(blue[4 * 10 + 2], 235) << "and over the panel, as its layer says";
    EXPECT_LT(blue[4 * 10 + 1], 20);
    EXPECT_GT(blue[4 * 9 + 1], 235);

    // Without the target the world's edge is as sharp as the rest.
    world->renderer->options.useWorldTarget = false;
    FrameInto(large);
    EXPECT_EQ(world->renderer->WorldTargetSize().width, 0);
    EXPECT_EQ(HalfTones(Channel(large.Read(990, row, 20, 1), 0)), 0);
}

TEST_F(WorldTargetDrawing, TheTargetFollowsTheFramebuffersSizeAndOnlyLargeOnesHaveOne)
{
    world->Sprite("Red", {600.0f, 540.0f}, {100.0f, 100.0f}, 1.0f);
    world->Load();
    struct Case
    {
        int width;
        int height;
        int targetWidth;
    };
    // 2560 by 1080 has 1.33 times the reference picture's pixels; 3440 by 1440, 2.39.
    for (const Case& c : {Case{3840, 2160, 1920}, Case{3440, 1440, 2580}, Case{1920, 1080, 0}, Case{2560, 1080, 0}})
    {
        const LargeFramebuffer framebuffer(c.width, c.height);
        FrameInto(framebuffer);
        const WorldTarget::Size target = world->renderer->WorldTargetSize();
        EXPECT_EQ(target.width, c.targetWidth) << c.width << "x" << c.height;
        EXPECT_EQ(target.height, c.targetWidth > 0 ? 1080 : 0) << c.width << "x" << c.height;
        // The square's middle shows through (or without) the target: the view's middle is the
        // camera's (960, 540), and a world unit is height / 1080 pixels.
        const std::vector<std::uint8_t> middle =
            framebuffer.Read(c.width / 2 + (600 - 960) * c.height / 1080, c.height / 2, 1, 1);
        EXPECT_GT(middle[0], 235) << c.width << "x" << c.height;
    }
}

TEST_F(WorldTargetDrawing, ThePictureIsTheSameDrawnPlainly)
{
    // A lit floor with a lamp, a world square wholly under an opaque camera-bound panel (skipped
    // but for the plain drawing) and one across its edge, a half-clear panel, a lit world sprite
    // over both panels' layers, and puffs of smoke.
    const Entity floor = world->Sprite("White", {960.0f, 540.0f}, {960.0f, 540.0f}, 0.0f);
    world->RendererOf(floor).lightingFactor = 0.3f;
    world->Light("AMBIENTLIGHT", {700.0f, 500.0f}, 500.0f);
    world->Sprite("Red", {1500.0f, 500.0f}, {60.0f, 60.0f}, 1.0f);
    world->Sprite("Blue", {1200.0f, 500.0f}, {60.0f, 60.0f}, 1.0f);
    // A soft picture over the whole screen, drawn into the target (see the next test).
    ScreenImage("Frame", {960.0f, 540.0f}, {960.0f, 540.0f}, 4.0f);
    ScreenImage("Green", {1500.0f, 500.0f}, {260.0f, 200.0f}, 5.0f);
    const Entity veil = ScreenImage("Blue", {400.0f, 300.0f}, {200.0f, 150.0f}, 6.0f);
    world->RendererOf(veil).opacity = 0.5f;
    // A lit world sprite over the panels' layers: drawn at the framebuffer's pixels, lit there.
    const Entity sign = world->Sprite("White", {700.0f, 800.0f}, {80.0f, 60.0f}, 7.0f);
    world->RendererOf(sign).lightingFactor = 0.3f;
    // Puffs clear around a soft disc, each drawn only over the box where it shows: a lit one in
    // the world, a faded one bound to the camera, and a lit one over the panels' layers.
    const Entity puff = world->Sprite("Puff", {300.0f, 800.0f}, {150.0f, 150.0f}, 2.0f);
    world->RendererOf(puff).lightingFactor = 0.4f;
    const Entity screenPuff = ScreenImage("Puff", {1600.0f, 900.0f}, {120.0f, 120.0f}, 6.5f);
    world->RendererOf(screenPuff).opacity = 0.42f;
    const Entity highPuff = world->Sprite("Puff", {1700.0f, 300.0f}, {100.0f, 100.0f}, 8.0f);
    world->RendererOf(highPuff).lightingFactor = 0.4f;
    world->Load();
    const LargeFramebuffer large(3840, 2160);

    auto picture = [&](bool plainly) {
        world->renderer->options.drawPlainly = plainly;
        // Enough frames for the light cache to be drawn and read.
        for (int frame = 0; frame < LightCache::StillFramesBeforeDrawing + 2; ++frame)
            FrameInto(large);
        return large.Read(0, 0, large.width, large.height);
    };
    const std::vector<std::uint8_t> tailored = picture(false);
    EXPECT_NE(world->renderer->LightCacheUse(), LightCache::Use::None);
    EXPECT_EQ(world->renderer->SoftPicturesDrawnInTarget(), 1);
    EXPECT_GT(world->renderer->ClearPixelsLeftOut(), 0);
    const std::vector<std::uint8_t> plain = picture(true);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
        differing += plain[i] != tailored[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);

    // The lit sprite over the panels takes the light of the framebuffer's own pixels, as it does
    // with the world drawn straight into the framebuffer (its inside, away from filtered edges).
    auto signPixels = [&](bool throughTarget) {
        world->renderer->options.drawPlainly = false;
        world->renderer->options.useWorldTarget = throughTarget;
        FrameInto(large);
        return large.Read(1260, 1500, 280, 200);
    };
    const std::vector<std::uint8_t> signThrough = signPixels(true);
    EXPECT_TRUE(signThrough == signPixels(false));
    EXPECT_GT(signThrough.front(), signThrough[4 * 280 * 199]) << "the lamp lights the sign's near side more";
}

TEST_F(WorldTargetDrawing, ASoftPictureOverTheWholeScreenFirstOverTheWorldIsDrawnInTheTarget)
{
    // "Frame" (64 by 64 texels, clear inside a band along its edges) over the whole screen shows
    // each texel over 30 target pixels; a red world square below it, a green panel and a blue
    // world square above it.
    DrawingAssets::WritePixels("Resources/images/Test/Solid/Large.png", 1024, 576,
                               std::vector<unsigned int>(1024 * 576, 0x20C04080u));
    world->Sprite("Red", {600.0f, 540.0f}, {100.2f, 100.0f}, 1.0f);
    const Entity soft = ScreenImage("Frame", {960.0f, 540.0f}, {960.0f, 540.0f}, 4.0f);
    const Entity panel = ScreenImage("Green", {1500.0f, 540.0f}, {100.2f, 300.0f}, 5.0f);
    world->Sprite("Blue", {1500.0f, 540.0f}, {30.2f, 30.0f}, 10.0f);
    world->Load();
    const LargeFramebuffer large(3840, 2160);
    const int row = 1080;

    auto frame = [&](bool inTarget) {
        world->renderer->options.softPicturesInTarget = inTarget;
        FrameInto(large);
        return large.Read(0, 0, large.width, large.height);
    };
    const std::vector<std::uint8_t> throughTarget = frame(true);
    EXPECT_EQ(world->renderer->SoftPicturesDrawnInTarget(), 1);
    // What lies over it is still drawn at the framebuffer's pixels, the world below still scaled.
    EXPECT_GE(HalfTones(Channel(large.Read(990, row, 20, 1), 0)), 1);
    const std::vector<int> green = Channel(large.Read(2790, row, 20, 1), 1);
    EXPECT_EQ(HalfTones(green), 0);
    EXPECT_LT(green[9], 20);
    EXPECT_GT(green[10], 235);
    EXPECT_EQ(HalfTones(Channel(large.Read(2930, row, 20, 1), 2)), 0);

    // Drawn at the framebuffer's size instead, it looks the same: no pixel differs by more than
    // the filtering twice over can make it.
    const std::vector<std::uint8_t> atWindowSize = frame(false);
    EXPECT_EQ(world->renderer->SoftPicturesDrawnInTarget(), 0);
    int most = 0;
    for (std::size_t i = 0; i < atWindowSize.size(); ++i)
        most = std::max(most, std::abs(static_cast<int>(atWindowSize[i]) - static_cast<int>(throughTarget[i])));
    EXPECT_LE(most, 4);

    // Only a picture magnified at least twice, over the whole screen (but for its very corners, as
    // when the camera shakes it a little), first over the world.
    struct Case
    {
        const char* name;
        const char* texture;
        float panelLayer;
        float turn;
        int inTarget;
    };
    for (const Case& c : {Case{"soft and first", "Frame", 5.0f, 0.0f, 1}, Case{"not magnified twice", "Large", 5.0f, 0.0f, 0},
                          Case{"after the panel", "Frame", 3.0f, 0.0f, 0}, Case{"turned a little", "Frame", 5.0f, 0.005f, 1},
                          Case{"turned so that its edges show", "Frame", 5.0f, 0.1f, 0}})
    {
        world->RendererOf(soft).textureName = c.texture;
        world->RendererOf(panel).layer = c.panelLayer;
        world->TransformOf(soft).rotation = c.turn;
        frame(true);
        EXPECT_EQ(world->renderer->SoftPicturesDrawnInTarget(), c.inTarget) << c.name;
    }
}
