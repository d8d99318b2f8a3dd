#include "engine/core/ScreenFit.h"

#include <gtest/gtest.h>

#include <string>

// The picture's place in the framebuffer, and the mappings of a pointer pixel through it.

TEST(ScreenFit, TheReferencePictureKeepsSixteenByNineWithBarsWhereTheWindowDiffers)
{
    const struct
    {
        const char* what;
        int width;
        int height;
        PixelRect picture;
    } cases[] = {
        {"16:9, scaled down", 1280, 720, {0, 0, 1280, 720}},
        {"nearly 16:9", 1366, 768, {0, 0, 1365, 768}},
        {"16:9, scaled up", 2560, 1440, {0, 0, 2560, 1440}},
        {"21:9: bars at the sides", 3440, 1440, {440, 0, 2560, 1440}},
        {"5:4: bars above and below", 1280, 1024, {0, 152, 1280, 720}},
        {"a minimised window counts as the reference size", 0, 0, {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases)
    {
        const ScreenFit fit = FitReferencePicture(c.width, c.height);
        EXPECT_EQ(fit.picture.x, c.picture.x) << c.what;
        EXPECT_EQ(fit.picture.y, c.picture.y) << c.what;
        EXPECT_EQ(fit.picture.width, c.picture.width) << c.what;
        EXPECT_EQ(fit.picture.height, c.picture.height) << c.what;
        // The 1920 by 1080 layout fills the picture exactly.
        EXPECT_FLOAT_EQ(fit.InterfaceWidth(), 1920.0f) << c.what;
        EXPECT_FLOAT_EQ(fit.InterfaceHeight(), 1080.0f) << c.what;
    }
}

TEST(ScreenFit, ALevelFillsTheWindowAndItsScreenLayoutShowsMoreUnitsOnTheLongerSide)
{
    // 21:9: the layout is scaled to the height, 2580 units wide.
    const ScreenFit wide = FillFramebuffer(3440, 1440);
    EXPECT_FLOAT_EQ(wide.Aspect(), 3440.0f / 1440.0f);
    EXPECT_FLOAT_EQ(wide.InterfaceWidth(), 2580.0f);
    EXPECT_FLOAT_EQ(wide.InterfaceHeight(), 1080.0f);
    // 5:4: scaled to the width, the spare room is above and below.
    const ScreenFit narrow = FillFramebuffer(1280, 1024);
    EXPECT_FLOAT_EQ(narrow.InterfaceWidth(), 1920.0f);
    EXPECT_FLOAT_EQ(narrow.InterfaceHeight(), 1536.0f);
}

TEST(ScreenFit, APointerPixelMapsOntoWhatIsDrawnUnderIt)
{
    // Bars at the sides: the picture's left edge is the reference view's left edge.
    const ScreenFit bars = FitReferencePicture(3440, 1440);
    EXPECT_NEAR(PixelToInterface(bars, 440.0f, 0.0f).x, 0.0f, 1e-3f);
    EXPECT_NEAR(PixelToInterface(bars, 1720.0f, 720.0f).x, 960.0f, 1e-3f);
    EXPECT_NEAR(PixelToInterface(bars, 1720.0f, 720.0f).y, 540.0f, 1e-3f);
    EXPECT_NEAR(PixelToInterface(bars, 3000.0f, 1440.0f).x, 1920.0f, 1e-3f);
    EXPECT_NEAR(PixelToInterface(bars, 3000.0f, 1440.0f).y, 1080.0f, 1e-3f);
    const Vector2 world = PixelToWorld(bars, {960.0f, 540.0f}, 1080.0f, 440.0f, 0.0f);
    EXPECT_FLOAT_EQ(world.x, 0.0f);
    EXPECT_FLOAT_EQ(world.y, 0.0f);

    // A level at a zoom: the world point and its pixel map back and forth.
    const ScreenFit level = FillFramebuffer(1366, 768);
    const Vector2 camera = {4000.0f, -250.0f};
    const Vector2 point = PixelToWorld(level, camera, 1500.0f, 1000.0f, 100.0f);
    EXPECT_FLOAT_EQ(point.y, camera.y - 750.0f + 100.0f / 768.0f * 1500.0f);
    const Vector2 pixel = WorldToPixel(level, camera, 1500.0f, point);
    EXPECT_NEAR(pixel.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(pixel.y, 100.0f, 1e-3f);
}
